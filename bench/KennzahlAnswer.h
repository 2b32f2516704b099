#pragma once

// The benchmark's floor of a Kennzahl lookup: an answer found once, copied into the
// host's record as the service's fill would, and a comparison of two records.

#include "host/interface/KennzahlMetaInformation.h"

namespace feldstamm::bench {

using kova::data::KennzahlMetaInformation;

// An answer already found, as the floor copies it into the host's record.
struct KennzahlAnswer {
  KovaString feldName, sonderDruck, sachbereich, untersachbereich, kennzahl;
  Veranlagungszeitraum vz;
  unsigned long zeilenindex, lfdNrVordruck;
  bool hatFuehrende0;
  int maxLaenge;
  unsigned int maxMZI;
  kova_eingef_kennzahl_t eingefKZ;
  FeldFormat format;

  explicit KennzahlAnswer(const KennzahlMetaInformation& info)
      : feldName(info.getFeldName()), sonderDruck(info.getSonderDruck()), sachbereich(info.getSachbereich()),
        untersachbereich(info.getUntersachbereich()), kennzahl(info.getKennzahl()), vz(info.getVeranlagungszeitraum()),
        zeilenindex(info.getZeilenindex()), lfdNrVordruck(info.getLfdNrVordruck()),
        hatFuehrende0(info.getHatFuehrende0()), maxLaenge(info.getMaxLaenge()), maxMZI(info.getMaxMZI()),
        eingefKZ(info.getEingefKZ()), format(info.getFormat()) {}

  // The thirteen setters, in the fill's order.
  void fuelle(KennzahlMetaInformation& info) const {
    info.setFeldName(feldName);
    info.setVeranlagungszeitraum(vz);
    info.setSonderDruck(sonderDruck);
    info.setSachbereich(sachbereich);
    info.setUntersachbereich(untersachbereich);
    info.setKennzahl(kennzahl);
    info.setZeilenindex(zeilenindex);
    info.setHatFuehrende0(hatFuehrende0);
    info.setLfdNrVordruck(lfdNrVordruck);
    info.setMaxLaenge(maxLaenge);
    info.setMaxMZI(maxMZI);
    info.setEingefKZ(eingefKZ);
    info.setFormat(format);
  }
};

// Whether two records hold the same values.
inline bool gleich(const KennzahlMetaInformation& a, const KennzahlMetaInformation& b) {
  return a.getFeldName() == b.getFeldName() && a.getVeranlagungszeitraum() == b.getVeranlagungszeitraum() &&
         a.getSonderDruck() == b.getSonderDruck() && a.getSachbereich() == b.getSachbereich() &&
         a.getUntersachbereich() == b.getUntersachbereich() && a.getKennzahl() == b.getKennzahl() &&
         a.getZeilenindex() == b.getZeilenindex() && a.getHatFuehrende0() == b.getHatFuehrende0() &&
         a.getLfdNrVordruck() == b.getLfdNrVordruck() && a.getMaxLaenge() == b.getMaxLaenge() &&
         a.getMaxMZI() == b.getMaxMZI() && a.getEingefKZ() == b.getEingefKZ() &&
         a.getFormat().getCode() == b.getFormat().getCode();
}

}  // namespace feldstamm::bench
