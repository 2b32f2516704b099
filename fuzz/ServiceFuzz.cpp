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
#include "fuzz/FuzzCheck.h"
#include "host/interface/StringUtil.h"
#include "tables/FeldTabelle.h"
#include "tables/FormularTabelle.h"
#include "tables/KennzahlTabelle.h"

namespace {

using feldstamm::FeldTabelle;
using feldstamm::FormularTabelle;
using feldstamm::Kennzahl;
using feldstamm::KennzahlTabelle;
using feldstamm::feldinfo::FeldInfoServiceErweiterungImpl;

// The service under test stands beside table objects of its own, so that an expected answer can be
// looked up without going through the service.
struct Tables {
  FeldInfoServiceErweiterungImpl service;
  FeldTabelle felder;
  KennzahlTabelle kennzahlen;
  FormularTabelle formulare;
};

const Tables& tables() {
  // Built at the first call and then shared by all later inputs of the process. Being const, it
  // lets the checks call const operations only.
  static const Tables t;
  return t;
}

// The caller's objects, holding values that no answer gives.
struct Outputs {
  kova::data::KennzahlMetaInformation info;
  FeldFormat format{'?'};
  kova::common::Formular formular{Veranlagungszeitraum(1999, "YYYY"), Unterfallart(99), "VORHER", 4711, 7, 8};

  // The values set here and in the initializers above are repeated as literals in both untouched
  // functions and, for '?', in checkFeldFormat; change them together.
  Outputs() {
    info.setFeldName("VORHER");
    info.setKennzahl("KZ");
    info.setZeilenindex(77);
    info.setLfdNrVordruck(66);
    info.setFormat(FeldFormat('%'));
  }
};

// The two texts are compared with a fresh Outputs, the numbers with the literals of its
// constructor. Sachbereich and period are not set there, so their default state is expected: an
// empty text and getUngueltig() of 1.
bool untouched(const kova::data::KennzahlMetaInformation& i) {
  const Outputs frisch;
  return i.getFeldName() == frisch.info.getFeldName() && i.getKennzahl() == frisch.info.getKennzahl() &&
         i.getZeilenindex() == 77 && i.getLfdNrVordruck() == 66 && i.getFormat().getCode() == '%' &&
         i.getSachbereich().empty() && i.getVeranlagungszeitraum().getUngueltig() == 1;
}

bool untouched(const kova::common::Formular& f) {
  return f.getSortId() == 4711 && f.getName().str() == "VORHER" && f.getWert1() == 7 && f.getWert2() == 8 &&
         f.getUnterfallart().getNummer() == 99 && f.getVeranlagungszeitraum().getJahr() == 1999;
}

// Both ends belong to the range: 2002 and 2010 must be answered, 2001 and 2011 must end in the
// exception.
bool yearWithKennzahlen(int jahr) { return jahr >= 2002 && jahr <= 2010; }

// The text is compared byte for byte, with the u umlaut as the single byte FC. The hex escape ends
// there because the t after it is no hex digit.
std::string nichtUnterstuetzt(int jahr) { return "Jahr: " + int2String(jahr).str() + " wird nicht unterst\xFCtzt!"; }

// The table's records for the key, or the text of the table's exception.
struct KennzahlAnswer {
  std::vector<Kennzahl> kennzahlen;
  // Empty when the table answered. An empty list without an error means that the year is served
  // but no record fits the key.
  std::optional<std::string> fehler;
};

// Catches std::logic_error alone; an exception of another kind leaves the target and so ends the
// run. The running number goes before the field id in the table's call.
KennzahlAnswer questionTable(const Veranlagungszeitraum& vz, std::uint32_t lfdNr, const KovaString& feld) {
  KennzahlAnswer a;
  try {
    a.kennzahlen = tables().kennzahlen.findAllByJahrFeldLfdNrVordruck(vz, lfdNr, feld);
  } catch (const std::logic_error& e) {
    a.fehler = e.what();
  }
  return a;
}

// The record that the answer comes from: the first with the line index asked
// for, else the first.
const Kennzahl& chosen(const std::vector<Kennzahl>& liste, std::uint32_t zeilenindex) {
  for (const Kennzahl& k : liste) {
    if (static_cast<std::uint32_t>(k.getZeilenindex()) == zeilenindex) {
      return k;
    }
  }
  // The list must not be empty, so callers first establish that something was found. For records
  // with line indexes 1 and 2, asking for 2 gives the second and asking for 9 gives the first. The
  // reference points into the caller's list.
  return liste.front();
}

// An empty format counts as the NUL character, since front() on an empty string is undefined. Of a
// longer one the first character counts.
char formatCode(const Kennzahl& k) { return k.getFormat().empty() ? '\0' : k.getFormat().front(); }

// The table is not given the sub-case type, so the expected answer is the same whatever type the
// service is asked with.
void checkKennzahlMeta(const Unterfallart& ua, const Veranlagungszeitraum& vz, const FeldSchluessel& schluessel) {
  const KennzahlAnswer table = questionTable(vz, schluessel.getLfdNrVordruck(), schluessel.getFeldkennung());
  Outputs a;
  std::optional<std::string> fehler;
  bool gefunden = false;
  try {
    gefunden = tables().service.getKennzahlMetaInformation(ua, vz, schluessel, a.info);
  } catch (const std::logic_error& e) {
    fehler = e.what();
  }
  // Equal when both answered or when both threw the same text.
  FUZZ_CHECK(fehler == table.fehler);
  // Exactly one of the two must hold: an error, or a year from 2002 to 2010. This ties the table
  // to the range too, where the line above only compares it with the service.
  FUZZ_CHECK(fehler.has_value() != yearWithKennzahlen(vz.getJahr()));
  if (fehler) {
    FUZZ_CHECK(*fehler == nichtUnterstuetzt(vz.getJahr()));
    FUZZ_CHECK(untouched(a.info));
    return;
  }
  FUZZ_CHECK(gefunden == !table.kennzahlen.empty());
  if (!gefunden) {
    FUZZ_CHECK(untouched(a.info));
    return;
  }
  // The list has a record here: gefunden is true and was checked against it above.
  const Kennzahl& k = chosen(table.kennzahlen, schluessel.getZeilenindex());
  FUZZ_CHECK(a.info.getFeldName().str() == k.getFeldName());
  FUZZ_CHECK(k.getFeldName() == schluessel.getFeldkennung().str());
  FUZZ_CHECK(a.info.getVeranlagungszeitraum() == vz);
  FUZZ_CHECK(a.info.getLfdNrVordruck() == schluessel.getLfdNrVordruck());
  // The record's index, not the one asked for: the two differ when chosen falls back to the first
  // record. The running number above must be the one asked for.
  FUZZ_CHECK(a.info.getZeilenindex() == static_cast<unsigned long>(k.getZeilenindex()));
  FUZZ_CHECK(a.info.getSachbereich().str() == k.getSachbereich());
  FUZZ_CHECK(a.info.getUntersachbereich().str() == k.getUntersachbereich());
  FUZZ_CHECK(a.info.getSonderDruck().str() == k.getSonderDruck());
  FUZZ_CHECK(a.info.getMaxLaenge() == k.getMaxLaenge());
  FUZZ_CHECK(a.info.getHatFuehrende0() == k.getHatFuehrende0());
  FUZZ_CHECK(a.info.getFormat().getCode() == formatCode(k));
  // A one-character Kennzahl is expected with a leading zero: "7" becomes "07", while "10" stays
  // as it is.
  const std::string kennzahl = k.getKennzahl().size() == 1 ? "0" + k.getKennzahl() : k.getKennzahl();
  FUZZ_CHECK(a.info.getKennzahl().str() == kennzahl);
}

void checkFeldFormat(const Unterfallart& ua, const Veranlagungszeitraum& vz, const KovaString& feld) {
  // This operation takes neither a running number nor a line index, so the expected record is the
  // one for running number 1 and, below, line index 1.
  const KennzahlAnswer table = questionTable(vz, 1, feld);
  Outputs a;
  std::optional<std::string> fehler;
  bool gefunden = false;
  try {
    gefunden = tables().service.getFeldFormat(ua, vz, feld, a.format);
  } catch (const std::logic_error& e) {
    fehler = e.what();
  }
  FUZZ_CHECK(fehler == table.fehler);
  if (fehler) {
    FUZZ_CHECK(*fehler == nichtUnterstuetzt(vz.getJahr()));
    FUZZ_CHECK(a.format.getCode() == '?');
    return;
  }
  FUZZ_CHECK(gefunden == !table.kennzahlen.empty());
  // Covers both outcomes: without a record the '?' from Outputs must still be there. The condition
  // also keeps chosen from being called on an empty list.
  FUZZ_CHECK(a.format.getCode() == (gefunden ? formatCode(chosen(table.kennzahlen, 1)) : '?'));
}

// The forms of the sub-case type's number that carry the field, in the
// field table's order.
std::vector<feldstamm::Formular> passendeFormulare(const Unterfallart& ua, const Veranlagungszeitraum& vz,
                                                   const KovaString& feld) {
  std::vector<feldstamm::Formular> result;
  for (const auto& [kennung, sortId] : tables().felder.findVordruckSortIdByFeldkennung(vz, {feld})) {
    FUZZ_CHECK(kennung == feld);
    const feldstamm::Formular form = tables().formulare.findByJahrAndSortId(vz, static_cast<std::uint32_t>(sortId));
    // A sort id whose form has no data for the year is passed over, as is a form of another
    // sub-case type.
    if (!form.hatKeineDaten() && form.getUnterfallArt() == ua.getNummer()) {
      result.push_back(form);
    }
  }
  return result;
}

void checkFormularFuerFeld(const Unterfallart& ua, const Veranlagungszeitraum& vz, const KovaString& feld) {
  const std::vector<feldstamm::Formular> passend = passendeFormulare(ua, vz, feld);
  Outputs a;
  const bool gefunden = tables().service.getFormularFuerFeld(ua, vz, feld, a.formular);
  FUZZ_CHECK(gefunden == !passend.empty());
  // The yes-or-no operation must agree with the one that fills an object.
  FUZZ_CHECK(tables().service.hatFormularFuerFeld(ua, vz, feld) == gefunden);
  if (!gefunden) {
    FUZZ_CHECK(untouched(a.formular));
    return;
  }
  // With several fitting forms the last in the field table's order must win: for A, then B, the
  // answer is B.
  const feldstamm::Formular& letztes = passend.back();
  FUZZ_CHECK(a.formular.getSortId() == letztes.getSortId());
  FUZZ_CHECK(a.formular.getName() == letztes.getVordruckName());
  FUZZ_CHECK(a.formular.getVeranlagungszeitraum().getJahr() == letztes.getJahr());
  FUZZ_CHECK(letztes.getJahr() == vz.getJahr());
  FUZZ_CHECK(a.formular.getUnterfallart().getNummer() == ua.getNummer());
  FUZZ_CHECK(a.formular.getWert1() == letztes.getWert1() && a.formular.getWert2() == letztes.getWert2());
}

void checkFormulare(const Unterfallart& ua, const Veranlagungszeitraum& vz) {
  // Multisets, so that a sort id occurring twice must also be returned twice, while the table's
  // own order does not matter.
  std::multiset<unsigned long> expected;
  for (const feldstamm::Formular& form : tables().formulare.findByJahrAndUnterfallArt(vz, ua)) {
    if (!form.hatKeineDaten()) {
      expected.insert(form.getSortId());
    }
  }
  const std::list<kova::common::Formular> liste = tables().service.getFormulare(ua, vz);
  FUZZ_CHECK(liste.size() == expected.size());
  std::multiset<unsigned long> received;
  unsigned long vorige = 0;
  for (const kova::common::Formular& f : liste) {
    // The list must be ascending by sort id; equal neighbours are allowed. Starting from 0 lets
    // any first id pass.
    FUZZ_CHECK(f.getSortId() >= vorige);
    vorige = f.getSortId();
    received.insert(f.getSortId());
    FUZZ_CHECK(f.getUnterfallart() == ua);
    FUZZ_CHECK(f.getVeranlagungszeitraum().getJahr() == vz.getJahr());
    // Here the two values are fixed at 1 and 0 for each form, unlike in checkFormularFuerFeld,
    // where they come from the table's record.
    FUZZ_CHECK(f.getWert1() == 1 && f.getWert2() == 0);
  }
  FUZZ_CHECK(received == expected);
}

// Two of the four draws give the fixed types 57 and 58, so that many inputs get past the sub-case
// comparison. A drawn text ends at its first NUL, as it is passed as a C string.
Unterfallart unterfallArt(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0: return Unterfallart(57);
    case 1: return Unterfallart(58);
    case 2: return Unterfallart(input.ConsumeIntegral<int>());
    default: return Unterfallart(input.ConsumeRandomLengthString(8).c_str());
  }
}

// The near range reaches four years beyond the served ones on each side, so both bounds are met
// often; the other branch gives any int, negative ones included.
int jahr(FuzzedDataProvider& input) {
  return input.ConsumeBool() ? input.ConsumeIntegralInRange(1998, 2014) : input.ConsumeIntegral<int>();
}

// Small numbers make a match with a record likely; the other branch reaches the whole 32-bit
// range.
std::uint32_t smallOrAny(FuzzedDataProvider& input) {
  return input.ConsumeBool() ? input.ConsumeIntegralInRange<std::uint32_t>(0, 3)
                             : input.ConsumeIntegral<std::uint32_t>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t sizeInBytes) {
  FuzzedDataProvider input(daten, sizeInBytes);
  const int operation = input.ConsumeIntegralInRange(0, 4);
  const Unterfallart ua = unterfallArt(input);
  // The checks ask the period for its year instead of using the drawn number, which need not have
  // four digits.
  const Veranlagungszeitraum vz(jahr(input), "YYYY");
  const std::uint32_t lfdNr = smallOrAny(input);
  const std::uint32_t zeile = smallOrAny(input);
  // Takes all that is left, so it has to come after the other draws. Reordering the draws would
  // change what inputs already kept by the fuzzer mean.
  const std::string bytes = input.ConsumeRemainingBytesAsString();  // NUL bytes included
  // The length is passed along so that the field id does not end at the first NUL.
  const KovaString feld(bytes.data(), bytes.size());

  switch (operation) {
    case 0: checkKennzahlMeta(ua, vz, FeldSchluessel(feld, lfdNr, zeile)); break;
    case 1: checkFeldFormat(ua, vz, feld); break;
    case 2: checkFormularFuerFeld(ua, vz, feld); break;
    case 3: checkFormulare(ua, vz); break;
    default:
      // Every operation on the same question, as a host asks them in turn.
      checkKennzahlMeta(ua, vz, FeldSchluessel(feld, lfdNr, zeile));
      checkFeldFormat(ua, vz, feld);
      checkFormularFuerFeld(ua, vz, feld);
      checkFormulare(ua, vz);
  }
  return 0;
}
