/*
 * Builds field records, empty or filled, and derives their lookup key from year and field id.
 */
#include "tables/Feld.h"

namespace feldstamm {

Feld::Feld() : vordruckSortId(0) { setKeineDaten(true); }

Feld::Feld(const KovaString& jahr, const KovaString& feldkennung)
    : Jahr(jahr), Feldkennung(feldkennung), vordruckSortId(0) {
  // The constructor chosen decides the flag, not the content: two empty texts still clear it.
  setKeineDaten(false);
}

Feld::Feld(const Feld& other) = default;
Feld& Feld::operator=(const Feld& other) = default;
Feld::~Feld() = default;

// Each call returns a new key whose hash code is not yet computed.
FeldJahrKey Feld::getKey() const { return FeldJahrKey(Jahr, Feldkennung); }

const KovaString& Feld::getJahr() const { return Jahr; }
const KovaString& Feld::getFeldkennung() const { return Feldkennung; }
std::int32_t Feld::getVordruckSortId() const { return vordruckSortId; }
void Feld::setVordruckSortId(std::int32_t value) { vordruckSortId = value; }

}  // namespace feldstamm
