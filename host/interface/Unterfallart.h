#pragma once

// The host's interface: the sub-case type.

#include "host/interface/LanguageVersion.h"

#include <cstdint>

#include "host/interface/KovaString.h"
#include "host/interface/kova_export.h"

// A sub-case type: a number (57, 58) or a name. A name that is not a number
// gets the number keineNummer (-99). Two numbers compare as numbers; otherwise
// the lower-cased texts are compared byte by byte.
class KOVAWERTE_API Unterfallart {
 public:
  static constexpr std::int32_t keineNummer = -99;

  // The number and its decimal text.
  Unterfallart(const int& nummer);
  // The text unchanged; the number is the text's value when isNumeric
  // accepts it, else -99. A null text counts as empty.
  Unterfallart(const char* text);
  Unterfallart(const Unterfallart& other);
  Unterfallart& operator=(const Unterfallart& other);
  ~Unterfallart();

  int compare(const Unterfallart& other) const;
  bool operator==(const Unterfallart& other) const;
  bool operator<(const Unterfallart& other) const;

  std::int32_t getNummer() const;
  const KovaString& getText() const;

 private:
  std::int32_t nummer;
  KovaString text;
};
