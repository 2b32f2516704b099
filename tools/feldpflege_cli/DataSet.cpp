#include "tools/feldpflege_cli/DataSet.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "host/interface/KovaFormular.h"

namespace feldstamm::feldpflege_cli {
namespace {

Veranlagungszeitraum period(int jahr) { return Veranlagungszeitraum(jahr, "YYYY"); }

}  // namespace

DataSet::DataSet() = default;

std::vector<int> DataSet::getYears() const {
  std::set<int> jahre;
  for (const Unterfallart& unterfallart : formTable.getUnterfallArten()) {
    for (const Veranlagungszeitraum& vz : formTable.getSupportedVeranlagungszeitraeume(unterfallart)) {
      jahre.insert(vz.getJahr());
    }
  }
  return {jahre.begin(), jahre.end()};
}

std::vector<Unterfallart> DataSet::getUnterfallArten() const {
  const auto kinds = formTable.getUnterfallArten();
  return {kinds.begin(), kinds.end()};
}

std::optional<Unterfallart> DataSet::findUnterfallart(const std::string& text) const {
  const Unterfallart wanted(text.c_str());
  for (const Unterfallart& known : formTable.getUnterfallArten()) {
    if (known == wanted) {
      return known;
    }
  }
  return std::nullopt;
}

std::vector<FieldEntry> DataSet::findFields(const Unterfallart& unterfallart, int jahr) const {
  const Veranlagungszeitraum vz = period(jahr);
  std::vector<FieldEntry> felder;
  for (const Formular& formular : formTable.findByJahrAndUnterfallArt(vz, unterfallart)) {
    const unsigned long value1 = formular.getWert1();
    const unsigned long value2 = formular.getWert2();
    const kova::common::Formular hostFormular(vz, unterfallart, formular.getVordruckName(), formular.getSortId(),
                                              value1, value2);
    auto ids = fieldTable.findFelderByJahrAndVordruckIndex(vz, hostFormular);
    std::sort(ids.begin(), ids.end(), [](const KovaString& a, const KovaString& b) { return a.str() < b.str(); });
    for (const KovaString& kennung : ids) {
      felder.push_back(entry(vz, formular.getVordruckName(), formular.getSortId(), kennung));
    }
  }
  return felder;
}

std::vector<FieldEntry> DataSet::findAllFields(int jahr) const {
  std::vector<FieldEntry> felder;
  for (const Unterfallart& unterfallart : getUnterfallArten()) {
    auto part = findFields(unterfallart, jahr);
    felder.insert(felder.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
  }
  return felder;
}

std::vector<FieldEntry> DataSet::findField(const std::string& feldkennung, int jahr) const {
  const Veranlagungszeitraum vz = period(jahr);
  std::vector<FieldEntry> felder;
  for (const auto& [kennung, sortId] : fieldTable.findVordruckSortIdByFeldkennung(vz, {KovaString(feldkennung)})) {
    const auto id = static_cast<std::uint32_t>(sortId);
    felder.push_back(entry(vz, formTable.findVordruckNameByJahrAndSortId(vz, id), id, kennung));
  }
  return felder;
}

FieldEntry DataSet::entry(const Veranlagungszeitraum& vz, const KovaString& formular, std::uint32_t sortId,
                          const KovaString& feldkennung) const {
  return {formular.str(), sortId, feldkennung.str(), metadata(vz, feldkennung)};
}

std::optional<Metadata> DataSet::metadata(const Veranlagungszeitraum& vz, const KovaString& feldkennung) const {
  const std::uint32_t lfdNr = 1;
  const auto kennzahlen = kennzahlTable.findAllByJahrFeldLfdNrVordruck(vz, lfdNr, feldkennung);
  if (kennzahlen.empty()) {
    return std::nullopt;
  }
  const Kennzahl& k = kennzahlen.front();
  return Metadata{k.getKennzahl(),
                  k.getFormat(),
                  k.getMaxLaenge(),
                  k.getHatFuehrende0(),
                  k.getSachbereich(),
                  k.getZeilenindex(),
                  kennzahlTable.findMaxLfNrByJahrFeld(vz, feldkennung)};
}

}  // namespace feldstamm::feldpflege_cli
