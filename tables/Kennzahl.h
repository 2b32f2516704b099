#pragma once

// The record of a field's Kennzahl metadata that the Kennzahl table hands out.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/interface/KennzahlMetaInformation.h"
#include "host/interface/KovaObject.h"
#include "host/interface/KovaString.h"
#include "host/interface/Veranlagungszeitraum.h"

namespace feldstamm {

// The metadata of one field in one period and for one running form number,
// as the Kennzahl table hands it out. Every record holds data: the KovaObject
// flag stays clear.
class Kennzahl : public KovaObject {
 public:
  // Each text is copied once, straight into its member. The texts that the
  // fill hands to the host's setters are kept as host strings, so that it
  // hands over the members themselves.
  Kennzahl(const Veranlagungszeitraum& veranlagungszeitraum, std::string_view feldName,
           const std::uint32_t& lfdNrVordruck, std::int32_t zeilenindex, std::string_view sachbereich,
           std::string_view untersachbereich, std::string_view kennzahl, std::string_view format, bool hatFuehrende0,
           std::string_view sonderDruck, std::string_view maxLaenge, std::string_view eingefKZ,
           std::string_view maxMZI);
  Kennzahl(const Kennzahl& other);
  Kennzahl& operator=(const Kennzahl& other);
  ~Kennzahl() override;

  Veranlagungszeitraum getVeranlagungszeitraum() const;
  std::string getFeldName() const;
  std::int32_t getZeilenindex() const;
  std::uint32_t getLfdNrVordruck() const;
  std::string getSachbereich() const;
  std::string getUntersachbereich() const;
  std::string getKennzahl() const;
  std::string getFormat() const;
  bool getHatFuehrende0() const;
  std::string getSonderDruck() const;
  std::string getMaxLaengeText() const;
  std::string getEingefKZ() const;
  std::string getMaxMZI() const;

  // The leading number of the maximum-length text: white space skipped, an
  // optional sign, then the digits up to the first non-digit. 0 for an empty
  // text and for one without such digits. A number beyond the int range gives
  // the nearest int (INT_MAX or INT_MIN), so no text can overflow.
  int getMaxLaenge() const;

  // The length of the field name, and the length of the longest of the other
  // texts that the fill sets into the host's record (Sonderdruck,
  // Sachbereich, Untersachbereich, Kennzahl and the period's text): what a
  // record needs room for to take this Kennzahl's values.
  std::size_t feldNameLaenge() const;
  std::size_t laengsterWertText() const;

 private:
  // The fill reads the members in place rather than through the getters'
  // copies.
  friend void fillKennzahlMetaInformation(const Kennzahl& kennzahl, kova::data::KennzahlMetaInformation& info);

  Veranlagungszeitraum veranlagungszeitraum;  // the period asked for
  KovaString feldName;                        // field name, as in "09" or "BERATER_ORT"
  std::int32_t zeilenindex;                   // line index of the field
  std::uint32_t lfdNrVordruck;                // running form number asked for
  KovaString sachbereich;                     // Sachbereich text
  KovaString untersachbereich;                // Untersachbereich text
  KovaString kennzahl;                        // Kennzahl number as text, as in "9"
  std::string format;                         // one-character format code, empty for none
  bool hatFuehrende0;                         // the value keeps leading zeros
  KovaString sonderDruck;                     // Sonderdruck text
  std::string maxLaenge;                      // maximum length as decimal text
  std::string eingefKZ;                       // inserted-Kennzahl code, one upper-case character
  KovaString maxMZI;                          // maximum MZI as decimal text
};

}  // namespace feldstamm
