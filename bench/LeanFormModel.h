// The lean bound of the two form lookups, getFormularFuerFeld and
// hatFormularFuerFeld, which the mix benchmark divides the service's times by.
#pragma once

#include "host/interface/KovaFormular.h"
#include "host/interface/KovaHashmap.h"
#include "host/interface/KovaString.h"
#include "host/interface/Logger.h"
#include "host/interface/Unterfallart.h"
#include "host/interface/Veranlagungszeitraum.h"
#include "tables/Formular.h"
#include "tables/FormularKey.h"

namespace feldstamm::bench {

// The two operations' prescribed steps and nothing else, with the same host
// calls over the same data: the one-element ordered set of the field id and
// the list of (field id, sort id) pairs, both in a buffer of the call; the
// field lookup in the process's field index and the form lookup in a map of
// the forms, each asking its table's logger before each of its two log
// calls; for a matching form the host form built by its six-argument
// constructor and assigned to the caller's form. It takes no care of the
// caller's form when something fails; what that care costs the service is
// part of what the ratio to this model shows.
class LeanFormModel {
 public:
  // Builds a field table, which fills the process's field index unless a
  // service did so before, and a form table, whose lookup by year and sort
  // id gives each built-in form for the model's own map.
  LeanFormModel();

  bool getFormularFuerFeld(const Unterfallart& subcaseType, const Veranlagungszeitraum& period,
                           const KovaString& fieldId, kova::common::Formular& hostForm) const;
  // A default host form, and getFormularFuerFeld into it.
  bool hatFormularFuerFeld(const Unterfallart& subcaseType, const Veranlagungszeitraum& period,
                           const KovaString& fieldId) const;

 private:
  Logger* fieldLogger;
  Logger* formLogger;
  kova::common::KovaHashmap<FormularKey, Formular, FormularKey> forms;
};

}  // namespace feldstamm::bench
