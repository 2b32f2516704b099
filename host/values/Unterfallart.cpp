/*
 * Keeps a sub-case type as text and, where the text is numeric, as a number too; both comparison
 * operators rest on compare().
 */
#include "host/interface/Unterfallart.h"

#include "host/interface/StringUtil.h"

Unterfallart::Unterfallart(const int& nummer) : nummer(nummer), text(int2String(nummer)) {}

// Text that isNumeric() rejects gets keineNummer, which sends compare() to the texts.
Unterfallart::Unterfallart(const char* text)
    : nummer(isNumeric(KovaString(text)) ? string2Int(KovaString(text)) : keineNummer), text(text) {}

Unterfallart::Unterfallart(const Unterfallart& other) = default;
Unterfallart& Unterfallart::operator=(const Unterfallart& other) = default;
Unterfallart::~Unterfallart() = default;

// Two numbers compare by value, so 9 comes before 10, though as text "10" would come first. If
// either side has no number, the lower-cased texts decide, so case makes no difference.
int Unterfallart::compare(const Unterfallart& other) const {
  if (nummer != keineNummer && other.nummer != keineNummer) {
    return nummer < other.nummer ? -1 : (nummer == other.nummer ? 0 : 1);
  }
  return tolower(text).compare(tolower(other.text));
}

bool Unterfallart::operator==(const Unterfallart& other) const { return compare(other) == 0; }
bool Unterfallart::operator<(const Unterfallart& other) const { return compare(other) == -1; }

std::int32_t Unterfallart::getNummer() const { return nummer; }
const KovaString& Unterfallart::getText() const { return text; }
