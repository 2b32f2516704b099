#include "feldinfo/FeldInfoServiceErweiterungImpl.h"

#include <array>
#include <cstddef>
#include <functional>
#include <list>
#include <memory_resource>
#include <new>
#include <set>
#include <typeinfo>

#include "data/Jahre.h"
#include "feldinfo/Uebergabe.h"

namespace feldstamm::feldinfo {

namespace {

// Builds the host form of a plug-in form, with the given further numbers,
// through `baue`, which gets the host form's six constructor arguments: so
// that a list or a BeiseiteFormular can build it in place.
template <typename Bauen>
decltype(auto) mitHostFormularWerten(const Formular& formular, unsigned long wert1, unsigned long wert2, Bauen&& baue) {
  return baue(Veranlagungszeitraum(formular.getJahr(), daten::jahresFormat), Unterfallart(formular.getUnterfallArt()),
              formular.getVordruckName(), static_cast<unsigned long>(formular.getSortId()), wert1, wert2);
}

// Room for a host form built aside, which holds a form only once one is
// built: a miss builds none and leaves the room as it is. (std::optional
// would do the same, but GCC fills its empty state with zeros, the whole
// form's size, on every call.)
class BeiseiteFormular {
 public:
  // Not "= default": the union's form is to stay unbuilt.
  BeiseiteFormular() {}
  BeiseiteFormular(const BeiseiteFormular&) = delete;
  BeiseiteFormular& operator=(const BeiseiteFormular&) = delete;
  ~BeiseiteFormular() { leere(); }

  // Builds the form from the six constructor arguments, in place of the one
  // built before, if any. When the constructor throws, the room is empty.
  template <typename... Werte>
  void baue(const Werte&... werte) {
    leere();
    ::new (static_cast<void*>(&formular)) kova::common::Formular(werte...);
    gebaut = true;
  }

  bool hatFormular() const { return gebaut; }
  const kova::common::Formular& get() const { return formular; }

 private:
  void leere() {
    if (gebaut) {
      gebaut = false;
      formular.~Formular();
    }
  }

  union {
    kova::common::Formular formular;
  };
  bool gebaut = false;
};

}  // namespace

FeldInfoServiceErweiterungImpl::FeldInfoServiceErweiterungImpl() = default;
FeldInfoServiceErweiterungImpl::FeldInfoServiceErweiterungImpl(const t_formular_daten& formulare)
    : formularTabelle(formulare) {}
FeldInfoServiceErweiterungImpl::~FeldInfoServiceErweiterungImpl() = default;

bool FeldInfoServiceErweiterungImpl::getKennzahlMetaInformation(const Unterfallart& unterfallArt,
                                                                const Veranlagungszeitraum& vz,
                                                                const FeldSchluessel& schluessel,
                                                                kova::data::KennzahlMetaInformation& info) const {
  return kennzahlMetaInformation(unterfallArt, vz, schluessel.getFeldkennung(), schluessel.getLfdNrVordruck(),
                                 schluessel.getZeilenindex(), info);
}

bool FeldInfoServiceErweiterungImpl::kennzahlMetaInformation(const Unterfallart& unterfallArt,
                                                             const Veranlagungszeitraum& vz,
                                                             const KovaString& feldkennung, std::uint32_t lfdNr,
                                                             std::uint32_t zeilenindex,
                                                             kova::data::KennzahlMetaInformation& info) const {
  const std::vector<Kennzahl> kennzahlen = kennzahlTabelle.findAllByJahrFeldLfdNrVordruck(vz, lfdNr, feldkennung);
  if (kennzahlen.empty()) {
    return false;
  }
  fuelleAusKennzahlen(kennzahlen, zeilenindex, info, [&](kova::data::KennzahlMetaInformation& satz) {
    normalizeKennzahl(unterfallArt, vz, feldkennung, satz);
  });
  return true;
}

kova::data::KennzahlMetaInformation& FeldInfoServiceErweiterungImpl::normalizeKennzahl(
    const Unterfallart& /*unterfallArt*/, const Veranlagungszeitraum& /*vz*/, const KovaString& /*feldkennung*/,
    kova::data::KennzahlMetaInformation& info) const {
  const KovaString kennzahl = info.getKennzahl();
  if (const std::string& text = kennzahl.str(); text.size() == 1) {
    const char zweistellig[] = {'0', text.front()};
    info.setKennzahl(KovaString(zweistellig, sizeof zweistellig));
  }
  return info;
}

bool FeldInfoServiceErweiterungImpl::getFeldFormat(const Unterfallart& unterfallArt, const Veranlagungszeitraum& vz,
                                                   const KovaString& feldkennung, FeldFormat& format) const {
  kova::data::KennzahlMetaInformation info;
  bool gefunden = false;
  if (typeid(*this) == typeid(FeldInfoServiceErweiterungImpl)) {
    // This class's own version: asked straight, with the running number and
    // line index that a key of 0 and 0 gives, the field id is not copied
    // into a key.
    gefunden = kennzahlMetaInformation(unterfallArt, vz, feldkennung, 1, 1, info);
  } else {
    // Through the virtual slot, so that a derived service's version is used.
    const FeldSchluessel schluessel(feldkennung, 0, 0);
    gefunden = getKennzahlMetaInformation(unterfallArt, vz, schluessel, info);
  }
  if (gefunden) {
    format = info.getFormat();
  }
  return gefunden;
}

bool FeldInfoServiceErweiterungImpl::getFormularFuerFeld(const Unterfallart& unterfallArt,
                                                         const Veranlagungszeitraum& vz, const KovaString& feldkennung,
                                                         kova::common::Formular& formular) const {
  // The host form of the last matching form, built where it is found and
  // handed over at the end, so that a failure in a later lookup leaves the
  // caller's form as it was. Empty while no form matched: a miss builds no
  // host form at all.
  BeiseiteFormular neu;
  // The one-element set holds the caller's field id itself, not a copy, and
  // keeps its node, like the list its pairs, in a buffer of the call: so
  // that the lookup allocates nothing but the texts of long field ids it
  // finds.
  std::array<std::byte, 256> puffer;
  std::pmr::monotonic_buffer_resource speicher(puffer.data(), puffer.size());
  std::pmr::set<std::reference_wrapper<const KovaString>, std::less<KovaString>> feldkennungen(&speicher);
  feldkennungen.insert(std::cref(feldkennung));
  for (const auto& [kennung, sortId] : feldTabelle.findVordruckSortIdByFeldkennung(
           vz, feldkennungen, std::pmr::polymorphic_allocator<FeldSortIdListe::value_type>(&speicher))) {
    const Formular form = formularTabelle.findByJahrAndSortId(vz, static_cast<std::uint32_t>(sortId));
    if (form.hatKeineDaten()) {
      continue;
    }
    // A plain number comparison: a sub-case type given by a name matches none.
    if (form.getUnterfallArt() == unterfallArt.getNummer()) {
      // When several forms match, the last one stays.
      mitHostFormularWerten(form, form.getWert1(), form.getWert2(),
                            [&neu](const auto&... werte) { neu.baue(werte...); });
    }
  }
  if (!neu.hatFormular()) {
    return false;
  }
  uebergibFormular(formular, neu.get());
  return true;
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
        mitHostFormularWerten(form, 1, 0, [&result](const auto&... werte) { result.emplace_back(werte...); });
      }
    }
    // std::list::sort is stable: equal sort ids keep the table's order.
    result.sort([](const kova::common::Formular& a, const kova::common::Formular& b) { return a < b; });
  }
  return result;
}

}  // namespace feldstamm::feldinfo
