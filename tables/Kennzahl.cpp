/*
 * Keeps one field's metadata as owned copies of the texts it is built from. The constructor fills
 * every member, and without setters only assignment changes a record later. The getters return
 * copies; getMaxLaenge instead parses its text on each call, and the two length methods measure
 * members in place so that a caller can size the target record before filling it.
 */
#include "tables/Kennzahl.h"

#include <algorithm>
#include <limits>

namespace feldstamm {

namespace {

// White space as the C locale knows it.
bool istLeerraum(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool istZiffer(char c) { return c >= '0' && c <= '9'; }

// The value of the leading number of `text`, saturated to the int range.
int fuehrendeZahl(std::string_view text) {
  std::size_t position = 0;
  while (position < text.size() && istLeerraum(text[position])) {
    ++position;
  }
  bool negativ = false;
  // At most one sign is taken. In "--5" the second minus is no digit, so the result is 0.
  if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
    negativ = text[position] == '-';
    ++position;
  }
  // The magnitude stops growing one above INT_MAX, which is enough to tell
  // INT_MIN from an overflow and keeps the sum far from the int64 limits.
  constexpr std::int64_t obergrenze = std::int64_t{std::numeric_limits<int>::max()} + 1;
  std::int64_t betrag = 0;
  for (; position < text.size() && istZiffer(text[position]); ++position) {
    // For "2147483650" the last step gives 2147483650, which is cut to 2147483648. Without a sign
    // the clamp below turns that into 2147483647; with a minus it is exactly INT_MIN. Further
    // digits multiply the capped value only, so even a very long text stays within int64.
    betrag = std::min(betrag * 10 + (text[position] - '0'), obergrenze);
  }
  const std::int64_t wert = negativ ? -betrag : betrag;
  return static_cast<int>(
      std::clamp<std::int64_t>(wert, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A view need not end in a NUL, so its length is passed along.
KovaString hostText(std::string_view text) { return KovaString(text.data(), text.size()); }

}  // namespace

// Inside the parentheses of the initializers a name means the parameter, not the member it
// shadows. The views need to stay valid only during construction.
Kennzahl::Kennzahl(const Veranlagungszeitraum& veranlagungszeitraum, std::string_view feldName,
                   const std::uint32_t& lfdNrVordruck, std::int32_t zeilenindex, std::string_view sachbereich,
                   std::string_view untersachbereich, std::string_view kennzahl, std::string_view format,
                   bool hatFuehrende0, std::string_view sonderDruck, std::string_view maxLaenge,
                   std::string_view eingefKZ, std::string_view maxMZI)
    : veranlagungszeitraum(veranlagungszeitraum), feldName(hostText(feldName)), zeilenindex(zeilenindex),
      lfdNrVordruck(lfdNrVordruck), sachbereich(hostText(sachbereich)), untersachbereich(hostText(untersachbereich)),
      kennzahl(hostText(kennzahl)), format(format), hatFuehrende0(hatFuehrende0), sonderDruck(hostText(sonderDruck)),
      maxLaenge(maxLaenge), eingefKZ(eingefKZ), maxMZI(hostText(maxMZI)) {}

Kennzahl::Kennzahl(const Kennzahl& other) = default;
Kennzahl& Kennzahl::operator=(const Kennzahl& other) = default;
Kennzahl::~Kennzahl() = default;

Veranlagungszeitraum Kennzahl::getVeranlagungszeitraum() const { return veranlagungszeitraum; }
std::string Kennzahl::getFeldName() const { return feldName.str(); }
std::int32_t Kennzahl::getZeilenindex() const { return zeilenindex; }
std::uint32_t Kennzahl::getLfdNrVordruck() const { return lfdNrVordruck; }
std::string Kennzahl::getSachbereich() const { return sachbereich.str(); }
std::string Kennzahl::getUntersachbereich() const { return untersachbereich.str(); }
std::string Kennzahl::getKennzahl() const { return kennzahl.str(); }
std::string Kennzahl::getFormat() const { return format; }
bool Kennzahl::getHatFuehrende0() const { return hatFuehrende0; }
std::string Kennzahl::getSonderDruck() const { return sonderDruck.str(); }
std::string Kennzahl::getMaxLaengeText() const { return maxLaenge; }
std::string Kennzahl::getEingefKZ() const { return eingefKZ; }
std::string Kennzahl::getMaxMZI() const { return maxMZI.str(); }

// "12abc" gives 12, while getMaxLaengeText still returns the whole text.
int Kennzahl::getMaxLaenge() const { return fuehrendeZahl(maxLaenge); }

std::size_t Kennzahl::feldNameLaenge() const { return feldName.length(); }

std::size_t Kennzahl::laengsterWertText() const {
  std::size_t laengster = veranlagungszeitraum.getText().length();
  // The list holds pointers so that no string is copied. A period text of four characters, a
  // Kennzahl "9" and three empty texts give 4. Any further text that the fill sets into the host's
  // record must be added here, or the reported room may be too small.
  for (const KovaString* text : {&sonderDruck, &sachbereich, &untersachbereich, &kennzahl}) {
    laengster = std::max(laengster, text->length());
  }
  return laengster;
}

}  // namespace feldstamm
