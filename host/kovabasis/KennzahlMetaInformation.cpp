/*
 * Fills a metadata record setter by setter, storing each value as given, with no check of range or
 * of agreement between members.
 */
#include "host/interface/KennzahlMetaInformation.h"

namespace kova::data {

// The numbers and the flag need explicit start values, else they would be indeterminate; the
// period starts out invalid through its own default constructor.
KennzahlMetaInformation::KennzahlMetaInformation()
    : zeilenindex(0), hatFuehrende0(false), lfdNrVordruck(0), maxLaenge(0), maxMZI(0), eingefKZ(KOVA_EINGEF_KZ_LEER),
      format('\0') {}
// The period's copy constructor resets its reserviert to 0, so a copied record can differ from its
// source there.
KennzahlMetaInformation::KennzahlMetaInformation(const KennzahlMetaInformation& other) = default;
// Unlike copying, this keeps the target period's reserviert: 7 stays 7 even if the source holds 3.
KennzahlMetaInformation& KennzahlMetaInformation::operator=(const KennzahlMetaInformation& other) = default;
KennzahlMetaInformation::~KennzahlMetaInformation() = default;

void KennzahlMetaInformation::setFeldName(const KovaString& value) { feldName = value; }
void KennzahlMetaInformation::setVeranlagungszeitraum(const Veranlagungszeitraum& value) {
  veranlagungszeitraum = value;
}
void KennzahlMetaInformation::setSonderDruck(const KovaString& value) { sonderDruck = value; }
void KennzahlMetaInformation::setSachbereich(const KovaString& value) { sachbereich = value; }
void KennzahlMetaInformation::setUntersachbereich(const KovaString& value) { untersachbereich = value; }
void KennzahlMetaInformation::setKennzahl(const KovaString& value) { kennzahl = value; }
void KennzahlMetaInformation::setZeilenindex(unsigned long value) { zeilenindex = value; }
void KennzahlMetaInformation::setHatFuehrende0(bool value) { hatFuehrende0 = value; }
void KennzahlMetaInformation::setLfdNrVordruck(unsigned long value) { lfdNrVordruck = value; }
void KennzahlMetaInformation::setMaxLaenge(int value) { maxLaenge = value; }
void KennzahlMetaInformation::setMaxMZI(unsigned int value) { maxMZI = value; }
void KennzahlMetaInformation::setEingefKZ(kova_eingef_kennzahl_t value) { eingefKZ = value; }
// Replaces zusatz along with the code, so a format built from a bare code sets it to 0.
void KennzahlMetaInformation::setFormat(const FeldFormat& value) { format = value; }

}  // namespace kova::data
