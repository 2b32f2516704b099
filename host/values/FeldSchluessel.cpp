/*
 * Identifies a field entry by field id, form number, line and optional index. The getters replace
 * unset numbers with defaults on reading, while the members keep what was passed in.
 */
#include "host/interface/FeldSchluessel.h"

FeldSchluessel::FeldSchluessel(const KovaString& feldkennung, std::uint32_t lfdNrVordruck, std::uint32_t zeilenindex)
    : index(0), feldkennung(feldkennung), zeilenindex(zeilenindex), lfdNrVordruck(lfdNrVordruck) {}

FeldSchluessel::FeldSchluessel(const FeldSchluessel& other) = default;
FeldSchluessel& FeldSchluessel::operator=(const FeldSchluessel& other) = default;
FeldSchluessel::~FeldSchluessel() = default;

bool FeldSchluessel::equals(const FeldSchluessel& other) const {
  return lfdNrVordruck == other.lfdNrVordruck && zeilenindex == other.zeilenindex && feldkennung == other.feldkennung &&
         getIndex() == other.getIndex();
}

const KovaString& FeldSchluessel::getFeldkennung() const { return feldkennung; }
std::uint32_t FeldSchluessel::getZeilenindex() const { return zeilenindex == 0 ? 1 : zeilenindex; }
std::uint32_t FeldSchluessel::getLfdNrVordruck() const { return lfdNrVordruck == 0 ? 1 : lfdNrVordruck; }
// Both -1 and 0 stand for no index; another negative such as -2 counts as one.
bool FeldSchluessel::hatIndex() const { return index != -1 && index != 0; }
std::int32_t FeldSchluessel::getIndex() const { return hatIndex() ? index : 0; }
void FeldSchluessel::setIndex(std::int32_t value) { index = value; }
