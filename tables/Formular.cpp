#include "tables/Formular.h"

#include "host/interface/StringUtil.h"

namespace feldstamm {

// The year plays no part here: sort id 58001 of 2010 equals 58001 of 2011, although their getKey()
// results differ.
bool Formular::operator>(const Formular& other) const { return sortId > other.sortId; }
bool Formular::operator<(const Formular& other) const { return sortId < other.sortId; }
bool Formular::operator==(const Formular& other) const { return sortId == other.sortId; }

FormularKey Formular::getKey() const { return FormularKey(jahr, sortId); }
KovaString Formular::getTextKey() const { return formularTextKey(jahr, vordruckName); }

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
