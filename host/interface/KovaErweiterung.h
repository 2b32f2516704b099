#pragma once

// The host's interface: the extensions through which a plug-in contributes its
// services.

#include "host/interface/LanguageVersion.h"

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <stdexcept>

#include "host/interface/Abhaengigkeit.h"
#include "host/interface/KovaPluginTypen.h"
#include "host/interface/KovaString.h"
#include "host/interface/Unterfallart.h"
#include "host/interface/Veranlagungszeitraum.h"
#include "host/interface/kova_export.h"

class KovaPlugin;

// What a plug-in contributes to the host. The inline members are marked used,
// so that every library that includes this carries them; constructors from
// values, the setters and the destructors that are only declared here belong
// to the host's kovaplugin library.
class KOVAPLUGIN_API KovaErweiterung {
 public:
  // Member by member; each member copes with being assigned to itself.
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
  KOVAPLUGIN_INLINE KovaErweiterung& operator=(const KovaErweiterung& other) {
    typ = other.typ;
    plugin = other.plugin;
    flags = other.flags;
    abhaengigkeiten = other.abhaengigkeiten;
    hostWert = other.hostWert;
    return *this;
  }
  KOVAPLUGIN_INLINE virtual ~KovaErweiterung() {}

  KOVAPLUGIN_INLINE tag_erweiterung_typ getTyp() const { return typ; }
  KOVAPLUGIN_INLINE KovaPlugin* getPlugin() const { return plugin; }
  KOVAPLUGIN_INLINE const std::list<Abhaengigkeit>& getAbhaengigkeiten() const { return abhaengigkeiten; }

  // True when some dependency of the list has that type.
  KOVAPLUGIN_INLINE bool hatAbhaengigkeit(const kova_plugin_abhaengigkeit_typ_t& gesucht) const {
    for (const Abhaengigkeit& abhaengigkeit : abhaengigkeiten) {
      if (abhaengigkeit.getTyp() == gesucht) {
        return true;
      }
    }
    return false;
  }

  // The flag at a position 0 to 4; any other position throws out_of_range.
  KOVAPLUGIN_INLINE bool istFlagGesetzt(kova_erweiterung_flag_t flag) const {
    const auto position = static_cast<std::uint32_t>(flag);
    if (position >= anzahlFlags) {
      throw std::out_of_range("invalid bitset<N> position");
    }
    return ((flags >> position) & 1u) != 0;
  }
  KOVAPLUGIN_INLINE bool needsCleanup() const { return (flags & 1u) != 0; }
  KOVAPLUGIN_INLINE bool istThreadSafe() const { return (flags & 2u) != 0; }

  // The host's side: the host sets up its extensions with these.
  void setPlugin(KovaPlugin* value);
  void setFlag(kova_erweiterung_flag_t flag, bool value);
  void addAbhaengigkeit(const Abhaengigkeit& abhaengigkeit);

 protected:
  // typ as given, no plug-in, all flags clear, no dependencies.
  KOVAPLUGIN_INLINE explicit KovaErweiterung(tag_erweiterung_typ wert)
      : typ(wert), plugin(nullptr), flags(0), abhaengigkeiten(), hostWert(0) {}
  KOVAPLUGIN_INLINE KovaErweiterung(const KovaErweiterung& other)
      : typ(other.typ), plugin(other.plugin), flags(other.flags), abhaengigkeiten(other.abhaengigkeiten),
        hostWert(other.hostWert) {}

 private:
  static constexpr std::uint32_t anzahlFlags = 5;

  // Never called: an extension always has a type.
  KOVAPLUGIN_INLINE KovaErweiterung()
      : typ(KOVA_ERWEITERUNG_TYP_UNBEKANNT), plugin(nullptr), flags(0), abhaengigkeiten(), hostWert(0) {}

  tag_erweiterung_typ typ;
  KovaPlugin* plugin;
  std::uint32_t flags;  // bits 0 to 4
  std::list<Abhaengigkeit> abhaengigkeiten;
  std::int32_t hostWert;
};

// An extension that offers a service through a factory export of the plug-in.
class KOVAPLUGIN_API KovaServiceErweiterung : public KovaErweiterung {
 public:
  KOVAPLUGIN_INLINE KovaServiceErweiterung& operator=(const KovaServiceErweiterung& other) {
    KovaErweiterung::operator=(other);
    hostEintraege = other.hostEintraege;
    serviceFactoryName = other.serviceFactoryName;
    hostWert = other.hostWert;
    return *this;
  }
  KOVAPLUGIN_INLINE ~KovaServiceErweiterung() override {}

  // The export name of the service's factory.
  KOVAPLUGIN_INLINE KovaString getServiceFactoryName() const { return serviceFactoryName; }
  void setServiceFactoryName(const KovaString& value);

 protected:
  explicit KovaServiceErweiterung(tag_erweiterung_typ typ);
  KovaServiceErweiterung(const KovaServiceErweiterung& other) = default;

 private:
  std::set<std::uint64_t> hostEintraege;
  KovaString serviceFactoryName;
  std::int32_t hostWert;
};

// A service extension that names the sub-case types it serves and, for each,
// the assessment periods.
class KOVAPLUGIN_API KovaUaVzServiceErweiterung : public KovaServiceErweiterung {
 public:
  using ZeitraumListe = std::list<Veranlagungszeitraum>;
  using UnterfallartMap = std::map<Unterfallart, ZeitraumListe>;

  KOVAPLUGIN_INLINE KovaUaVzServiceErweiterung& operator=(const KovaUaVzServiceErweiterung& other) {
    KovaServiceErweiterung::operator=(other);
    unterfallArten = other.unterfallArten;
    veranlagungszeitraumUnterfallartMap = other.veranlagungszeitraumUnterfallartMap;
    hostWert = other.hostWert;
    return *this;
  }
  ~KovaUaVzServiceErweiterung() override;

  KOVAPLUGIN_INLINE virtual const std::set<Unterfallart>& getUnterfallArten() const { return unterfallArten; }
  KOVAPLUGIN_INLINE virtual const UnterfallartMap& getVeranlagungszeitraumUnterfallartMap() const {
    return veranlagungszeitraumUnterfallartMap;
  }
  // The periods of the sub-case type equivalent to the given one, or null.
  // Valid while this extension and its map are unchanged.
  KOVAPLUGIN_INLINE virtual const ZeitraumListe* getVeranlagungszeitraeumeFuerUnterfallArt(
      const Unterfallart& unterfallart) const {
    const auto found = veranlagungszeitraumUnterfallartMap.find(unterfallart);
    return found == veranlagungszeitraumUnterfallartMap.end() ? nullptr : &found->second;
  }

 protected:
  KovaUaVzServiceErweiterung(tag_erweiterung_typ typ, const UnterfallartMap& map);
  KovaUaVzServiceErweiterung(const KovaUaVzServiceErweiterung& other) = default;

 private:
  std::set<Unterfallart> unterfallArten;
  UnterfallartMap veranlagungszeitraumUnterfallartMap;
  std::int32_t hostWert;
};

// The extension of a field-info data service.
class KOVAPLUGIN_API KovaFeldInfoDatenServiceErweiterung : public KovaUaVzServiceErweiterung {
 public:
  // Keeps a copy of the map; its keys become the set of sub-case types.
  explicit KovaFeldInfoDatenServiceErweiterung(const UnterfallartMap& map);
  KovaFeldInfoDatenServiceErweiterung(const KovaFeldInfoDatenServiceErweiterung& other) = default;
  KOVAPLUGIN_INLINE KovaFeldInfoDatenServiceErweiterung& operator=(const KovaFeldInfoDatenServiceErweiterung& other) {
    KovaUaVzServiceErweiterung::operator=(other);
    hostWert = other.hostWert;
    return *this;
  }
  ~KovaFeldInfoDatenServiceErweiterung() override;

 private:
  std::int32_t hostWert;
};
