#pragma once

// The host's interface: the form record.

#include "host/interface/LanguageVersion.h"

#include "host/interface/KovaString.h"
#include "host/interface/Unterfallart.h"
#include "host/interface/Veranlagungszeitraum.h"
#include "host/interface/kova_export.h"

namespace kova::common {

// The host's form record: period, sub-case type, name, sort id and two
// further numbers of the host's. Its comparisons order by sort id alone.
// Copying, assignment and the comparisons are inline: every library that uses
// the record carries them.
class KOVABASIS_API Formular {
 public:
  // An empty form: invalid period, sub-case type with the empty name, empty
  // name, numbers 0.
  Formular();
  Formular(const Veranlagungszeitraum& veranlagungszeitraum, const Unterfallart& unterfallart, const KovaString& name,
           unsigned long sortId, const unsigned long& wert1, const unsigned long& wert2);
  Formular(const Formular& other)
      : veranlagungszeitraum(other.veranlagungszeitraum), unterfallart(other.unterfallart), name(other.name),
        sortId(other.sortId), wert1(other.wert1), wert2(other.wert2) {}
  Formular& operator=(const Formular& other) {
    veranlagungszeitraum = other.veranlagungszeitraum;
    unterfallart = other.unterfallart;
    name = other.name;
    sortId = other.sortId;
    wert1 = other.wert1;
    wert2 = other.wert2;
    return *this;
  }
  virtual ~Formular();

  bool operator<(const Formular& other) const { return sortId < other.sortId; }
  bool operator>(const Formular& other) const { return sortId > other.sortId; }
  bool operator==(const Formular& other) const { return sortId == other.sortId; }

  const Veranlagungszeitraum& getVeranlagungszeitraum() const { return veranlagungszeitraum; }
  const Unterfallart& getUnterfallart() const { return unterfallart; }
  const KovaString& getName() const { return name; }
  unsigned long getSortId() const { return sortId; }
  unsigned long getWert1() const { return wert1; }
  unsigned long getWert2() const { return wert2; }

 private:
  Veranlagungszeitraum veranlagungszeitraum;
  Unterfallart unterfallart;
  KovaString name;
  unsigned long sortId;
  unsigned long wert1;
  unsigned long wert2;
};

}  // namespace kova::common
