#pragma once

#include "data/Vordrucke.h"

// The identities of the two forms as the design fixes them, written apart
// from the forms of data/Vordrucke.h on purpose: the build compares each
// form there with its identity here, so that a typo in a form's name or
// number stops the build with the line of the form instead of a table that
// finds no form. They change only with the plug-in's design, never with a
// new year of the data.
namespace feldstamm::daten {

// name, unterfallArt, sortId, wert1, wert2; in the order of data/Vordrucke.h
inline constexpr Vordruck erwarteteVordrucke[] = {
    {"USt1H", 57, 57001, 1, 0},
    {"USt1A", 58, 58001, 1, 0},
};

}  // namespace feldstamm::daten
