// The lean bound of the two form lookups, getFormularFuerFeld and
// hatFormularFuerFeld, which the mix benchmark divides the service's times by.
#pragma once

#include <cstdint>

#include "host/interface/KovaFormular.h"
#include "host/interface/KovaHashmap.h"
#include "host/interface/KovaObject.h"
#include "host/interface/KovaString.h"
#include "host/interface/Logger.h"
#include "host/interface/Unterfallart.h"
#include "host/interface/Veranlagungszeitraum.h"

namespace feldstamm::bench {

// The form table's key, with the same members, hash code and equality, and
// its bodies in line: what the model's lookup builds per pair.
class LeanFormKey {
 public:
  LeanFormKey() = default;
  LeanFormKey(std::int32_t year, std::uint32_t sortId) : year(year), sortId(sortId) {}
  LeanFormKey(const LeanFormKey&) = default;
  LeanFormKey& operator=(const LeanFormKey&) = default;
  virtual ~LeanFormKey() = default;

  std::uint32_t hashCode() const {
    if (!hashCodeSet) {
      code = sortId * 10000u + static_cast<std::uint32_t>(year);
      hashCodeSet = true;
    }
    return code;
  }
  bool operator==(const LeanFormKey& other) const { return sortId == other.sortId && year == other.year; }
  std::uint32_t operator()(const LeanFormKey& key) const { return key.hashCode(); }

 private:
  std::int32_t year = 0;
  std::uint32_t sortId = 0;
  mutable bool hashCodeSet = false;
  mutable std::uint32_t code = 0;
};

// The form table's record, with the same members and virtual operations,
// and its bodies in line: what the model's lookup copies out of its map.
// Its name is a host string, whose copy stays a call into the host.
class LeanForm : public KovaObject {
 public:
  // No form: flag set, numbers 0, empty name.
  LeanForm() { setKeineDaten(true); }
  LeanForm(std::int32_t year, std::uint32_t sortId, const KovaString& name, std::int32_t subcaseType,
           std::uint32_t value1, std::uint32_t value2)
      : year(year), sortId(sortId), name(name), subcaseType(subcaseType), value1(value1), value2(value2) {}
  LeanForm(const LeanForm&) = default;
  LeanForm& operator=(const LeanForm&) = default;
  ~LeanForm() override = default;

  virtual bool operator>(const LeanForm& other) const { return sortId > other.sortId; }
  virtual bool operator<(const LeanForm& other) const { return sortId < other.sortId; }
  virtual bool operator==(const LeanForm& other) const { return sortId == other.sortId; }

  std::int32_t year = 0;
  std::uint32_t sortId = 0;
  KovaString name;
  std::int32_t subcaseType = 0;
  std::uint32_t value1 = 0;
  std::uint32_t value2 = 0;
};

// The two operations' prescribed steps and nothing else, with the same host
// calls over the same data: the one-element ordered set of the field id and
// the list of (field id, sort id) pairs, both in a buffer of the call, each
// pair's field id built in its list node; the field lookup in the process's
// field index and the form lookup in a map of the forms, its key and the
// copy of its record built in line, each asking its table's logger before
// each of its two log calls; for a matching form the host form built by its
// six-argument constructor and assigned to the caller's form. It takes no care of the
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
  kova::common::KovaHashmap<LeanFormKey, LeanForm, LeanFormKey> forms;
};

}  // namespace feldstamm::bench
