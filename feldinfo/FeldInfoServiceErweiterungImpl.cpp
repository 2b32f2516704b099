#include "feldinfo/FeldInfoServiceErweiterungImpl.h"

#include <set>

namespace feldstamm::feldinfo {

namespace {

// The host form of a plug-in form, with the given further numbers.
kova::common::Formular hostFormular(const Formular& formular, unsigned long wert1, unsigned long wert2) {
  return kova::common::Formular(Veranlagungszeitraum(formular.getJahr(), "YYYY"),
                                Unterfallart(formular.getUnterfallArt()), formular.getVordruckName(),
                                formular.getSortId(), wert1, wert2);
}

}  // namespace

FeldInfoServiceErweiterungImpl::FeldInfoServiceErweiterungImpl() = default;
FeldInfoServiceErweiterungImpl::FeldInfoServiceErweiterungImpl(const t_formular_daten& formulare)
    : formularTabelle(formulare) {}
FeldInfoServiceErweiterungImpl::~FeldInfoServiceErweiterungImpl() = default;

bool FeldInfoServiceErweiterungImpl::getKennzahlMetaInformation(const Unterfallart& unterfallArt,
                                                                const Veranlagungszeitraum& vz,
                                                                const FeldSchluessel& schluessel,
                                                                kova::data::KennzahlMetaInformation& info) const {
  const std::uint32_t lfdNr = schluessel.getLfdNrVordruck();
  const std::vector<Kennzahl> kennzahlen =
      kennzahlTabelle.findAllByJahrFeldLfdNrVordruck(vz, lfdNr, schluessel.getFeldkennung());
  if (kennzahlen.empty()) {
    return false;
  }
  // Filled aside, starting from the caller's values (a fill may leave some
  // unset), and handed over only once complete: an allocation that fails on
  // the way leaves the caller's record as it was.
  kova::data::KennzahlMetaInformation neu(info);
  fillKennzahlMetaInformation(kennzahlen.front(), neu);
  const std::uint32_t zeilenindex = schluessel.getZeilenindex();
  for (const Kennzahl& kennzahl : kennzahlen) {
    if (static_cast<std::uint32_t>(kennzahl.getZeilenindex()) == zeilenindex) {
      fillKennzahlMetaInformation(kennzahl, neu);
      break;
    }
  }
  normalizeKennzahl(unterfallArt, vz, schluessel.getFeldkennung(), neu);
  info.swap(neu);
  return true;
}

kova::data::KennzahlMetaInformation& FeldInfoServiceErweiterungImpl::normalizeKennzahl(
    const Unterfallart& /*unterfallArt*/, const Veranlagungszeitraum& /*vz*/, const KovaString& /*feldkennung*/,
    kova::data::KennzahlMetaInformation& info) const {
  const KovaString kennzahl = info.getKennzahl();
  if (kennzahl.length() == 1) {
    info.setKennzahl(KovaString("0") + kennzahl);
  }
  return info;
}

bool FeldInfoServiceErweiterungImpl::getFeldFormat(const Unterfallart& unterfallArt, const Veranlagungszeitraum& vz,
                                                   const KovaString& feldkennung, FeldFormat& format) const {
  kova::data::KennzahlMetaInformation info;
  const FeldSchluessel schluessel(feldkennung, 0, 0);
  // Through the virtual slot, so that a derived service's version is used.
  const bool gefunden = getKennzahlMetaInformation(unterfallArt, vz, schluessel, info);
  if (gefunden) {
    format = info.getFormat();
  }
  return gefunden;
}

bool FeldInfoServiceErweiterungImpl::getFormularFuerFeld(const Unterfallart& unterfallArt,
                                                         const Veranlagungszeitraum& vz,
                                                         const KovaString& feldkennung,
                                                         kova::common::Formular& formular) const {
  bool gefunden = false;
  // Built aside and handed over at the end, so that a failure in a later
  // lookup leaves the caller's form as it was.
  kova::common::Formular neu;
  const std::set<KovaString> feldkennungen = {feldkennung};
  for (const auto& [kennung, sortId] : feldTabelle.findVordruckSortIdByFeldkennung(vz, feldkennungen)) {
    const Formular form = formularTabelle.findByJahrAndSortId(vz, static_cast<std::uint32_t>(sortId));
    if (form.hatKeineDaten()) {
      continue;
    }
    // A plain number comparison: a sub-case type given by a name matches none.
    if (form.getUnterfallArt() == unterfallArt.getNummer()) {
      // When several forms match, the last one stays.
      neu = hostFormular(form, form.getWert1(), form.getWert2());
      gefunden = true;
    }
  }
  if (gefunden) {
    formular.swap(neu);
  }
  return gefunden;
}

bool FeldInfoServiceErweiterungImpl::hatFormularFuerFeld(const Unterfallart& unterfallArt,
                                                         const Veranlagungszeitraum& vz,
                                                         const KovaString& feldkennung) const {
  kova::common::Formular formular;
  // Through the virtual slot, so that a derived service's version is used.
  return getFormularFuerFeld(unterfallArt, vz, feldkennung, formular);
}

std::list<kova::common::Formular> FeldInfoServiceErweiterungImpl::getFormulare(const Unterfallart& unterfallArt,
                                                                               const Veranlagungszeitraum& vz) const {
  const std::vector<Formular> formulare = formularTabelle.findByJahrAndUnterfallArt(vz, unterfallArt);
  std::list<kova::common::Formular> result;
  if (!formulare.empty()) {
    for (const Formular& form : formulare) {
      if (!form.hatKeineDaten()) {
        result.push_back(hostFormular(form, 1, 0));
      }
    }
    // std::list::sort is stable: equal sort ids keep the table's order.
    result.sort([](const kova::common::Formular& a, const kova::common::Formular& b) { return a < b; });
  }
  return result;
}

}  // namespace feldstamm::feldinfo
