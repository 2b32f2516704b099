#pragma once

// The host's interface: the record of a field's Kennzahl metadata.

#include "host/interface/LanguageVersion.h"

#include "host/interface/FeldFormat.h"
#include "host/interface/KovaString.h"
#include "host/interface/Veranlagungszeitraum.h"
#include "host/interface/kova_export.h"

// The inserted-Kennzahl code of a field, by the character of the master
// data: blank, P, J, E, S. The meaning of each belongs to the host.
enum kova_eingef_kennzahl_t : int {
  KOVA_EINGEF_KZ_LEER = 0,
  KOVA_EINGEF_KZ_P = 1,
  KOVA_EINGEF_KZ_J = 2,
  KOVA_EINGEF_KZ_E = 3,
  KOVA_EINGEF_KZ_S = 4,
};

namespace kova::data {

// The host's record of a field's metadata, which the plug-in fills through
// the thirteen setters. An empty record has empty texts, numbers 0, the
// inserted-Kennzahl code 0 and the format code NUL.
class KOVABASIS_API KennzahlMetaInformation {
 public:
  KennzahlMetaInformation();
  KennzahlMetaInformation(const KennzahlMetaInformation& other);
  KennzahlMetaInformation& operator=(const KennzahlMetaInformation& other);
  virtual ~KennzahlMetaInformation();

  void setFeldName(const KovaString& value);
  void setVeranlagungszeitraum(const Veranlagungszeitraum& value);
  void setSonderDruck(const KovaString& value);
  void setSachbereich(const KovaString& value);
  void setUntersachbereich(const KovaString& value);
  void setKennzahl(const KovaString& value);
  void setZeilenindex(unsigned long value);
  void setHatFuehrende0(bool value);
  void setLfdNrVordruck(unsigned long value);
  void setMaxLaenge(int value);
  void setMaxMZI(unsigned int value);
  void setEingefKZ(kova_eingef_kennzahl_t value);
  void setFormat(const FeldFormat& value);

  KovaString getFeldName() const { return feldName; }
  Veranlagungszeitraum getVeranlagungszeitraum() const { return veranlagungszeitraum; }
  KovaString getSonderDruck() const { return sonderDruck; }
  KovaString getSachbereich() const { return sachbereich; }
  KovaString getUntersachbereich() const { return untersachbereich; }
  KovaString getKennzahl() const { return kennzahl; }
  unsigned long getZeilenindex() const { return zeilenindex; }
  bool getHatFuehrende0() const { return hatFuehrende0; }
  unsigned long getLfdNrVordruck() const { return lfdNrVordruck; }
  int getMaxLaenge() const { return maxLaenge; }
  unsigned int getMaxMZI() const { return maxMZI; }
  kova_eingef_kennzahl_t getEingefKZ() const { return eingefKZ; }
  FeldFormat getFormat() const { return format; }

 private:
  KovaString feldName;
  Veranlagungszeitraum veranlagungszeitraum;
  KovaString sonderDruck;
  KovaString sachbereich;
  KovaString untersachbereich;
  KovaString kennzahl;
  unsigned long zeilenindex;
  bool hatFuehrende0;
  unsigned long lfdNrVordruck;
  int maxLaenge;
  unsigned int maxMZI;
  kova_eingef_kennzahl_t eingefKZ;
  FeldFormat format;
};

}  // namespace kova::data
