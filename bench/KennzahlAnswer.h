#pragma once

// The benchmark's floor of a Kennzahl lookup: an answer found once, copied into the
// host's record as the service's fill would, and a comparison of two records.

#include "host/interface/KennzahlMetaInformation.h"

namespace feldstamm::bench {

using kova::data::KennzahlMetaInformation;

// An answer already found, as the floor copies it into the host's record.
struct KennzahlAnswer {
  KovaString fieldName, specialPrint, subjectArea, subArea, kennzahl;
  Veranlagungszeitraum period;
  unsigned long lineIndex, formNumber;
  bool leadingZero;
  int maxLength;
  unsigned int maxLines;
  kova_eingef_kennzahl_t insertedKz;
  FeldFormat format;

  explicit KennzahlAnswer(const KennzahlMetaInformation& info)
      : fieldName(info.getFeldName()), specialPrint(info.getSonderDruck()), subjectArea(info.getSachbereich()),
        subArea(info.getUntersachbereich()), kennzahl(info.getKennzahl()), period(info.getVeranlagungszeitraum()),
        lineIndex(info.getZeilenindex()), formNumber(info.getLfdNrVordruck()), leadingZero(info.getHatFuehrende0()),
        maxLength(info.getMaxLaenge()), maxLines(info.getMaxMZI()), insertedKz(info.getEingefKZ()),
        format(info.getFormat()) {}

  // The thirteen setters, in the fill's order.
  void fill(KennzahlMetaInformation& info) const {
    info.setFeldName(fieldName);
    info.setVeranlagungszeitraum(period);
    info.setSonderDruck(specialPrint);
    info.setSachbereich(subjectArea);
    info.setUntersachbereich(subArea);
    info.setKennzahl(kennzahl);
    info.setZeilenindex(lineIndex);
    info.setHatFuehrende0(leadingZero);
    info.setLfdNrVordruck(formNumber);
    info.setMaxLaenge(maxLength);
    info.setMaxMZI(maxLines);
    info.setEingefKZ(insertedKz);
    info.setFormat(format);
  }
};

// Whether two records hold the same values.
inline bool sameValues(const KennzahlMetaInformation& a, const KennzahlMetaInformation& b) {
  return a.getFeldName() == b.getFeldName() && a.getVeranlagungszeitraum() == b.getVeranlagungszeitraum() &&
         a.getSonderDruck() == b.getSonderDruck() && a.getSachbereich() == b.getSachbereich() &&
         a.getUntersachbereich() == b.getUntersachbereich() && a.getKennzahl() == b.getKennzahl() &&
         a.getZeilenindex() == b.getZeilenindex() && a.getHatFuehrende0() == b.getHatFuehrende0() &&
         a.getLfdNrVordruck() == b.getLfdNrVordruck() && a.getMaxLaenge() == b.getMaxLaenge() &&
         a.getMaxMZI() == b.getMaxMZI() && a.getEingefKZ() == b.getEingefKZ() &&
         a.getFormat().getCode() == b.getFormat().getCode();
}

}  // namespace feldstamm::bench
