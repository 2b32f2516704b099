// The service's five operations on any year, sub-case type, field bytes,
// running number and line index, each checked against what the plug-in's
// own tables answer to the same question: true fills the caller's object
// consistently with the table's records, false leaves it untouched, and the
// only exception is the Kennzahl table's one for a year it does not serve.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "feldinfo/FeldInfoServiceErweiterungImpl.h"
#include "fuzz/Pruefung.h"
#include "host/schnittstelle/StringUtil.h"
#include "tables/FeldTabelle.h"
#include "tables/FormularTabelle.h"
#include "tables/KennzahlTabelle.h"

namespace {

using feldstamm::FeldTabelle;
using feldstamm::FormularTabelle;
using feldstamm::Kennzahl;
using feldstamm::KennzahlTabelle;
using feldstamm::feldinfo::FeldInfoServiceErweiterungImpl;

struct Tabellen {
  FeldInfoServiceErweiterungImpl service;
  FeldTabelle felder;
  KennzahlTabelle kennzahlen;
  FormularTabelle formulare;
};

const Tabellen& tabellen() {
  static const Tabellen t;
  return t;
}

// The caller's objects, holding values that no answer gives.
struct Ausgaben {
  kova::data::KennzahlMetaInformation info;
  FeldFormat format{'?'};
  kova::common::Formular formular{Veranlagungszeitraum(1999, "YYYY"), Unterfallart(99), "VORHER", 4711, 7, 8};

  Ausgaben() {
    info.setFeldName("VORHER");
    info.setKennzahl("KZ");
    info.setZeilenindex(77);
    info.setLfdNrVordruck(66);
    info.setFormat(FeldFormat('%'));
  }
};

bool unberuehrt(const kova::data::KennzahlMetaInformation& i) {
  const Ausgaben frisch;
  return i.getFeldName() == frisch.info.getFeldName() && i.getKennzahl() == frisch.info.getKennzahl() &&
         i.getZeilenindex() == 77 && i.getLfdNrVordruck() == 66 && i.getFormat().getCode() == '%' &&
         i.getSachbereich().empty() && i.getVeranlagungszeitraum().getUngueltig() == 1;
}

bool unberuehrt(const kova::common::Formular& f) {
  return f.getSortId() == 4711 && f.getName().str() == "VORHER" && f.getWert1() == 7 && f.getWert2() == 8 &&
         f.getUnterfallart().getNummer() == 99 && f.getVeranlagungszeitraum().getJahr() == 1999;
}

bool jahrMitKennzahlen(int jahr) { return jahr >= 2002 && jahr <= 2010; }

std::string nichtUnterstuetzt(int jahr) { return "Jahr: " + int2String(jahr).str() + " wird nicht unterst\xFCtzt!"; }

// The table's records for the key, or the text of the table's exception.
struct KennzahlAntwort {
  std::vector<Kennzahl> kennzahlen;
  std::optional<std::string> fehler;
};

KennzahlAntwort frageTabelle(const Veranlagungszeitraum& vz, std::uint32_t lfdNr, const KovaString& feld) {
  KennzahlAntwort a;
  try {
    a.kennzahlen = tabellen().kennzahlen.findAllByJahrFeldLfdNrVordruck(vz, lfdNr, feld);
  } catch (const std::logic_error& e) {
    a.fehler = e.what();
  }
  return a;
}

// The record that the answer comes from: the first with the line index asked
// for, else the first.
const Kennzahl& gewaehlt(const std::vector<Kennzahl>& liste, std::uint32_t zeilenindex) {
  for (const Kennzahl& k : liste) {
    if (static_cast<std::uint32_t>(k.getZeilenindex()) == zeilenindex) {
      return k;
    }
  }
  return liste.front();
}

char formatCode(const Kennzahl& k) { return k.getFormat().empty() ? '\0' : k.getFormat().front(); }

void pruefeKennzahlMeta(const Unterfallart& ua, const Veranlagungszeitraum& vz, const FeldSchluessel& schluessel) {
  const KennzahlAntwort tabelle = frageTabelle(vz, schluessel.getLfdNrVordruck(), schluessel.getFeldkennung());
  Ausgaben a;
  std::optional<std::string> fehler;
  bool gefunden = false;
  try {
    gefunden = tabellen().service.getKennzahlMetaInformation(ua, vz, schluessel, a.info);
  } catch (const std::logic_error& e) {
    fehler = e.what();
  }
  FUZZ_PRUEFE(fehler == tabelle.fehler);
  FUZZ_PRUEFE(fehler.has_value() != jahrMitKennzahlen(vz.getJahr()));
  if (fehler) {
    FUZZ_PRUEFE(*fehler == nichtUnterstuetzt(vz.getJahr()));
    FUZZ_PRUEFE(unberuehrt(a.info));
    return;
  }
  FUZZ_PRUEFE(gefunden == !tabelle.kennzahlen.empty());
  if (!gefunden) {
    FUZZ_PRUEFE(unberuehrt(a.info));
    return;
  }
  const Kennzahl& k = gewaehlt(tabelle.kennzahlen, schluessel.getZeilenindex());
  FUZZ_PRUEFE(a.info.getFeldName().str() == k.getFeldName());
  FUZZ_PRUEFE(k.getFeldName() == schluessel.getFeldkennung().str());
  FUZZ_PRUEFE(a.info.getVeranlagungszeitraum() == vz);
  FUZZ_PRUEFE(a.info.getLfdNrVordruck() == schluessel.getLfdNrVordruck());
  FUZZ_PRUEFE(a.info.getZeilenindex() == static_cast<unsigned long>(k.getZeilenindex()));
  FUZZ_PRUEFE(a.info.getSachbereich().str() == k.getSachbereich());
  FUZZ_PRUEFE(a.info.getUntersachbereich().str() == k.getUntersachbereich());
  FUZZ_PRUEFE(a.info.getSonderDruck().str() == k.getSonderDruck());
  FUZZ_PRUEFE(a.info.getMaxLaenge() == k.getMaxLaenge());
  FUZZ_PRUEFE(a.info.getHatFuehrende0() == k.getHatFuehrende0());
  FUZZ_PRUEFE(a.info.getFormat().getCode() == formatCode(k));
  const std::string kennzahl = k.getKennzahl().size() == 1 ? "0" + k.getKennzahl() : k.getKennzahl();
  FUZZ_PRUEFE(a.info.getKennzahl().str() == kennzahl);
}

void pruefeFeldFormat(const Unterfallart& ua, const Veranlagungszeitraum& vz, const KovaString& feld) {
  const KennzahlAntwort tabelle = frageTabelle(vz, 1, feld);
  Ausgaben a;
  std::optional<std::string> fehler;
  bool gefunden = false;
  try {
    gefunden = tabellen().service.getFeldFormat(ua, vz, feld, a.format);
  } catch (const std::logic_error& e) {
    fehler = e.what();
  }
  FUZZ_PRUEFE(fehler == tabelle.fehler);
  if (fehler) {
    FUZZ_PRUEFE(*fehler == nichtUnterstuetzt(vz.getJahr()));
    FUZZ_PRUEFE(a.format.getCode() == '?');
    return;
  }
  FUZZ_PRUEFE(gefunden == !tabelle.kennzahlen.empty());
  FUZZ_PRUEFE(a.format.getCode() == (gefunden ? formatCode(gewaehlt(tabelle.kennzahlen, 1)) : '?'));
}

// The forms of the sub-case type's number that carry the field, in the
// field table's order.
std::vector<feldstamm::Formular> passendeFormulare(const Unterfallart& ua, const Veranlagungszeitraum& vz,
                                                   const KovaString& feld) {
  std::vector<feldstamm::Formular> result;
  for (const auto& [kennung, sortId] : tabellen().felder.findVordruckSortIdByFeldkennung(vz, {feld})) {
    FUZZ_PRUEFE(kennung == feld);
    const feldstamm::Formular form = tabellen().formulare.findByJahrAndSortId(vz, static_cast<std::uint32_t>(sortId));
    if (!form.hatKeineDaten() && form.getUnterfallArt() == ua.getNummer()) {
      result.push_back(form);
    }
  }
  return result;
}

void pruefeFormularFuerFeld(const Unterfallart& ua, const Veranlagungszeitraum& vz, const KovaString& feld) {
  const std::vector<feldstamm::Formular> passend = passendeFormulare(ua, vz, feld);
  Ausgaben a;
  const bool gefunden = tabellen().service.getFormularFuerFeld(ua, vz, feld, a.formular);
  FUZZ_PRUEFE(gefunden == !passend.empty());
  FUZZ_PRUEFE(tabellen().service.hatFormularFuerFeld(ua, vz, feld) == gefunden);
  if (!gefunden) {
    FUZZ_PRUEFE(unberuehrt(a.formular));
    return;
  }
  const feldstamm::Formular& letztes = passend.back();
  FUZZ_PRUEFE(a.formular.getSortId() == letztes.getSortId());
  FUZZ_PRUEFE(a.formular.getName() == letztes.getVordruckName());
  FUZZ_PRUEFE(a.formular.getVeranlagungszeitraum().getJahr() == letztes.getJahr());
  FUZZ_PRUEFE(letztes.getJahr() == vz.getJahr());
  FUZZ_PRUEFE(a.formular.getUnterfallart().getNummer() == ua.getNummer());
  FUZZ_PRUEFE(a.formular.getWert1() == letztes.getWert1() && a.formular.getWert2() == letztes.getWert2());
}

void pruefeFormulare(const Unterfallart& ua, const Veranlagungszeitraum& vz) {
  std::multiset<unsigned long> erwartet;
  for (const feldstamm::Formular& form : tabellen().formulare.findByJahrAndUnterfallArt(vz, ua)) {
    if (!form.hatKeineDaten()) {
      erwartet.insert(form.getSortId());
    }
  }
  const std::list<kova::common::Formular> liste = tabellen().service.getFormulare(ua, vz);
  FUZZ_PRUEFE(liste.size() == erwartet.size());
  std::multiset<unsigned long> erhalten;
  unsigned long vorige = 0;
  for (const kova::common::Formular& f : liste) {
    FUZZ_PRUEFE(f.getSortId() >= vorige);
    vorige = f.getSortId();
    erhalten.insert(f.getSortId());
    FUZZ_PRUEFE(f.getUnterfallart() == ua);
    FUZZ_PRUEFE(f.getVeranlagungszeitraum().getJahr() == vz.getJahr());
    FUZZ_PRUEFE(f.getWert1() == 1 && f.getWert2() == 0);
  }
  FUZZ_PRUEFE(erhalten == erwartet);
}

Unterfallart unterfallArt(FuzzedDataProvider& eingabe) {
  switch (eingabe.ConsumeIntegralInRange(0, 3)) {
    case 0: return Unterfallart(57);
    case 1: return Unterfallart(58);
    case 2: return Unterfallart(eingabe.ConsumeIntegral<int>());
    default: return Unterfallart(eingabe.ConsumeRandomLengthString(8).c_str());
  }
}

int jahr(FuzzedDataProvider& eingabe) {
  return eingabe.ConsumeBool() ? eingabe.ConsumeIntegralInRange(1998, 2014) : eingabe.ConsumeIntegral<int>();
}

std::uint32_t kleineOderBeliebige(FuzzedDataProvider& eingabe) {
  return eingabe.ConsumeBool() ? eingabe.ConsumeIntegralInRange<std::uint32_t>(0, 3)
                               : eingabe.ConsumeIntegral<std::uint32_t>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  FuzzedDataProvider eingabe(daten, groesse);
  const int operation = eingabe.ConsumeIntegralInRange(0, 4);
  const Unterfallart ua = unterfallArt(eingabe);
  const Veranlagungszeitraum vz(jahr(eingabe), "YYYY");
  const std::uint32_t lfdNr = kleineOderBeliebige(eingabe);
  const std::uint32_t zeile = kleineOderBeliebige(eingabe);
  const std::string bytes = eingabe.ConsumeRemainingBytesAsString();  // NUL bytes included
  const KovaString feld(bytes.data(), bytes.size());

  switch (operation) {
    case 0: pruefeKennzahlMeta(ua, vz, FeldSchluessel(feld, lfdNr, zeile)); break;
    case 1: pruefeFeldFormat(ua, vz, feld); break;
    case 2: pruefeFormularFuerFeld(ua, vz, feld); break;
    case 3: pruefeFormulare(ua, vz); break;
    default:
      // Every operation on the same question, as a host asks them in turn.
      pruefeKennzahlMeta(ua, vz, FeldSchluessel(feld, lfdNr, zeile));
      pruefeFeldFormat(ua, vz, feld);
      pruefeFormularFuerFeld(ua, vz, feld);
      pruefeFormulare(ua, vz);
  }
  return 0;
}
