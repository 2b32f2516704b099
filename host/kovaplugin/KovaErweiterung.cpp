/*
 * Builds extension descriptions along a chain of classes, each constructor handing the extension
 * type up to KovaErweiterung. The setters then add the plug-in pointer, flags, dependencies and
 * factory name.
 */
#include "host/interface/KovaErweiterung.h"

void KovaErweiterung::setPlugin(KovaPlugin* value) { plugin = value; }

void KovaErweiterung::setFlag(kova_erweiterung_flag_t flag, bool value) {
  const auto position = static_cast<std::uint32_t>(flag);
  // The flag's value is a bit position, not a mask: position 3 sets or clears the bit worth 8. The
  // range check comes first because shifting by the type's width or more is undefined.
  if (position >= anzahlFlags) {
    throw std::out_of_range("invalid bitset<N> position");
  }
  if (value) {
    flags |= 1u << position;
  } else {
    flags &= ~(1u << position);
  }
}

void KovaErweiterung::addAbhaengigkeit(const Abhaengigkeit& abhaengigkeit) { abhaengigkeiten.push_back(abhaengigkeit); }

KovaServiceErweiterung::KovaServiceErweiterung(tag_erweiterung_typ typ) : KovaErweiterung(typ), hostWert(0) {}

void KovaServiceErweiterung::setServiceFactoryName(const KovaString& value) { serviceFactoryName = value; }

KovaUaVzServiceErweiterung::KovaUaVzServiceErweiterung(tag_erweiterung_typ typ, const UnterfallartMap& map)
    : KovaServiceErweiterung(typ), veranlagungszeitraumUnterfallartMap(map), hostWert(0) {
  // The keys are also collected in unterfallArten, so the set and the map agree once construction
  // ends.
  for (const auto& eintrag : map) {
    unterfallArten.insert(eintrag.first);
  }
}

KovaUaVzServiceErweiterung::~KovaUaVzServiceErweiterung() = default;

KovaFeldInfoDatenServiceErweiterung::KovaFeldInfoDatenServiceErweiterung(const UnterfallartMap& map)
    : KovaUaVzServiceErweiterung(KOVA_ERWEITERUNG_TYP_FELDINFO_DATEN_SERVICE, map), hostWert(0) {}

KovaFeldInfoDatenServiceErweiterung::~KovaFeldInfoDatenServiceErweiterung() = default;
