#pragma once

// The plug-in's registration with the host: its versions and the field-info
// extension with its sub-case types and periods.

#include <list>

#include "host/interface/KovaErweiterung.h"
#include "host/interface/KovaPlugin.h"
#include "host/interface/Veranlagungszeitraum.h"
#include "tables/FormularTabelle.h"

namespace feldstamm {

// The version texts that the registration sets on the plug-in object.
extern const char* const produktVersionText;
extern const char* const fileVersionText;

// The list without every period that equals the one just before it: a run of
// equal periods keeps its first. Not sorted.
std::list<Veranlagungszeitraum> ohneDirekteWiederholungen(std::list<Veranlagungszeitraum> zeitraeume);

// For each sub-case type of the table, in ascending order, the periods in
// which it has forms, in the table's order and without direct repeats.
KovaUaVzServiceErweiterung::UnterfallartMap registrierungsMap(const FormularTabelle& tabelle);

// The whole registration on a plug-in object: versions, then the field-info
// extension with the map of a temporary form table and the factory's name.
// Nothing is kept; what the host needs lives in its copy of the extension.
void registriere(KovaPluginV1& plugin);

}  // namespace feldstamm
