/*
 * Holds one form's values and derives two keys from them. The constructors fix year and sort id,
 * the setters add the rest, and getKey and getTextKey build their result anew from the current
 * members on each call. The name must therefore be set before getTextKey is used to index the
 * record.
 */
#include "tables/Formular.h"

#include "host/interface/StringUtil.h"

namespace feldstamm {

Formular::Formular() : jahr(0), sortId(0), unterfallArt(0), wert1(0), wert2(0) { setKeineDaten(true); }

Formular::Formular(std::int32_t jahr, std::uint32_t sortId)
    : jahr(jahr), sortId(sortId), unterfallArt(0), wert1(0), wert2(0) {
  setKeineDaten(false);
}

Formular::Formular(const Formular& other) = default;
Formular& Formular::operator=(const Formular& other) = default;
Formular::~Formular() = default;

// The year plays no part here: sort id 58001 of 2010 equals 58001 of 2011, although their getKey()
// results differ.
bool Formular::operator>(const Formular& other) const { return sortId > other.sortId; }
bool Formular::operator<(const Formular& other) const { return sortId < other.sortId; }
bool Formular::operator==(const Formular& other) const { return sortId == other.sortId; }

FormularKey Formular::getKey() const { return FormularKey(jahr, sortId); }
KovaString Formular::getTextKey() const { return formularTextKey(jahr, vordruckName); }

std::int32_t Formular::getJahr() const { return jahr; }
std::uint32_t Formular::getSortId() const { return sortId; }
const KovaString& Formular::getVordruckName() const { return vordruckName; }
std::int32_t Formular::getUnterfallArt() const { return unterfallArt; }
std::uint32_t Formular::getWert1() const { return wert1; }
std::uint32_t Formular::getWert2() const { return wert2; }

void Formular::setVordruckName(const KovaString& value) { vordruckName = value; }
void Formular::setUnterfallArt(std::int32_t value) { unterfallArt = value; }
void Formular::setWert1(std::uint32_t value) { wert1 = value; }
void Formular::setWert2(std::uint32_t value) { wert2 = value; }

// Both the record's own key and the table's lookup by name come through here, so stored and
// searched texts cannot drift apart.
KovaString formularTextKey(std::int32_t jahr, const KovaString& vordruckName) {
  return int2String(jahr) + KovaString("#") + vordruckName;
}

}  // namespace feldstamm
