#include "host/interface/Veranlagungszeitraum.h"

#include <cstring>
#include <limits>
#include <ostream>

#include "host/interface/InvalidFormatException.h"
#include "host/interface/StringUtil.h"

using kova::exception::InvalidFormatException;

namespace {

const char* const meldungLaenge = "Ung\xFCltige String L\xE4nge";
const char* const meldungNichtNumerisch = "Zeitraum nicht numerisch.";
const char* const meldungFormat = "Ung\xFCltige Formatangabe: ";
// A letter whose digits no longer fit a 32-bit number.
const char* const meldungZuGross = "Zeitraum zu gro\xDF.";

// Quarter code 41 to 44 of a month; months outside 1 to 12 are taken as the
// nearest month, so the code always lies in the quarter range.
std::int32_t quartalDesMonats(std::int32_t monat) {
  const std::int32_t begrenzt = monat < 1 ? 1 : (monat > 12 ? 12 : monat);
  return 41 + (begrenzt - 1) / 3;
}

// member = member * 10 + digit, unless that leaves the int32 range.
void ziffernAnhaengen(std::int32_t& member, std::int32_t ziffer) {
  if (member > (std::numeric_limits<std::int32_t>::max() - ziffer) / 10) {
    throw InvalidFormatException(meldungZuGross);
  }
  member = member * 10 + ziffer;
}

}  // namespace

Veranlagungszeitraum::Veranlagungszeitraum()
    : reserviert(0), art(artUnbestimmt), jahr(0), zeitraum(0), tag(0), quartal(-1), text(), ungueltig(1) {}

Veranlagungszeitraum::Veranlagungszeitraum(int zahl, const char* format)
    : reserviert(0), art(artUnbestimmt), jahr(0), zeitraum(0), tag(0), quartal(-1), text(int2String(zahl)),
      ungueltig(0) {
  if (format == nullptr) {
    format = "";
  }
  const auto breite = static_cast<unsigned int>(std::strlen(format));
  const KovaString ziffern = formatNumeric(int2String(zahl), breite);
  try {
    parse(ziffern, format);
  } catch (const InvalidFormatException&) {
    ungueltig = 1;
  }
}

Veranlagungszeitraum::Veranlagungszeitraum(const Veranlagungszeitraum& other)
    : reserviert(0), art(other.art), jahr(other.jahr), zeitraum(other.zeitraum), tag(other.tag), quartal(other.quartal),
      text(other.text), ungueltig(other.ungueltig) {}

Veranlagungszeitraum& Veranlagungszeitraum::operator=(const Veranlagungszeitraum& other) {
  art = other.art;
  jahr = other.jahr;
  zeitraum = other.zeitraum;
  tag = other.tag;
  quartal = other.quartal;
  text = other.text;
  ungueltig = other.ungueltig;
  return *this;
}

Veranlagungszeitraum::~Veranlagungszeitraum() = default;

// Each character of the text must be a digit; the format letter at the same
// position says which member takes it: Y the year, M and Z the month or
// quarter number, T the day. Then the kind is set and a year below 1000 is
// widened: 98 and 99 to 1998 and 1999, any other by adding 2000.
void Veranlagungszeitraum::parse(const KovaString& ziffern, const char* format) {
  if (format == nullptr) {
    format = "";
  }
  const std::size_t breite = std::strlen(format);
  if (breite != ziffern.length()) {
    throw InvalidFormatException(meldungLaenge);
  }
  for (std::size_t i = 0; i < breite; ++i) {
    const char zeichen = ziffern[i];
    if (zeichen < '0' || zeichen > '9') {
      throw InvalidFormatException(meldungNichtNumerisch);
    }
    const std::int32_t ziffer = zeichen - '0';
    switch (format[i]) {
      case 'Y': ziffernAnhaengen(jahr, ziffer); break;
      case 'M':
      case 'Z': ziffernAnhaengen(zeitraum, ziffer); break;
      case 'T': ziffernAnhaengen(tag, ziffer); break;
      default: throw InvalidFormatException(KovaString(meldungFormat) + KovaString(format));
    }
  }

  if (tag != 0) {
    art = artTag;
    quartal = quartalDesMonats(zeitraum);
  } else if (zeitraum == 0 || zeitraum == 19) {
    art = artJahr;
  } else if (zeitraum >= 41 && zeitraum <= 44) {
    art = artQuartal;
    quartal = zeitraum;
  } else {
    art = artMonat;
    quartal = quartalDesMonats(zeitraum);
  }

  if (jahr / 1000 == 0) {
    if (jahr == 98 || jahr == 99) {
      jahr += 1900;
    } else {
      jahr += 2000;
    }
  }
}

int Veranlagungszeitraum::compare(const Veranlagungszeitraum& other) const {
  const std::int32_t links[] = {jahr, quartal, zeitraum, tag};
  const std::int32_t rechts[] = {other.jahr, other.quartal, other.zeitraum, other.tag};
  for (std::size_t i = 0; i < 4; ++i) {
    if (links[i] != rechts[i]) {
      return links[i] < rechts[i] ? -1 : 1;
    }
  }
  return 0;
}

bool Veranlagungszeitraum::operator==(const Veranlagungszeitraum& other) const { return compare(other) == 0; }

std::int32_t Veranlagungszeitraum::getJahr() const { return jahr; }
std::int32_t Veranlagungszeitraum::getArt() const { return art; }
std::int32_t Veranlagungszeitraum::getZeitraum() const { return zeitraum; }
std::int32_t Veranlagungszeitraum::getTag() const { return tag; }
std::int32_t Veranlagungszeitraum::getQuartal() const { return quartal; }
const KovaString& Veranlagungszeitraum::getText() const { return text; }
std::int32_t Veranlagungszeitraum::getUngueltig() const { return ungueltig; }
std::uint32_t Veranlagungszeitraum::getReserviert() const { return reserviert; }
void Veranlagungszeitraum::setReserviert(std::uint32_t value) { reserviert = value; }

std::ostream& operator<<(std::ostream& out, const Veranlagungszeitraum& zeitraum) { return out << zeitraum.getText(); }
