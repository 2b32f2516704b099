/*
 * Checks the rules for the field data table by damaging a small valid data set and comparing the
 * complete list of messages. A table of cases drives both tests: each case holds a change, applied
 * to a fresh data set, and the messages expected from datenFehler() in their order. The changed
 * lists are then joined with made-up line numbers into a Datenstand, so the change has to come
 * before that step. A second test runs the same cases through regelnGelten(), which must hold
 * exactly for the cases without messages, and checks the built-in data with both functions.
 */
#include "data/Datenregeln.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <numeric>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The rules of the built-in data, each broken on a copy of the data as a
// keeper might break it, with the message the build gives for it.
namespace {

using feldstamm::daten::Auf;
using feldstamm::daten::datenFehler;
using feldstamm::daten::Datenstand;
using feldstamm::daten::eingebauterDatenstand;
using feldstamm::daten::FeldAnzahl;
using feldstamm::daten::KennzahlAnzahl;
using feldstamm::daten::Vordruck;
using feldstamm::daten::Zeile;

// A small data set of three years that a case may change: four Kennzahl
// fields (21 entering in the last year, 54 leaving after the second, 38 on
// USt1H only) and two header fields, with the counts they come to, written
// from line 10 on, one row a line; the two forms, on lines 21 and 22; the
// counts of each year from line 30 (Kennzahl records) and 40 (field
// entries) on, one a line.
struct SmallDataSet {
  std::vector<Zeile> zeilen = {
      // clang-format off
      {"09",          "1", "9",  'C', 1, "95", 2002, 2004, Auf::beiden},
      {"10",          "1", "10", 'J', 0, "1",  2002, 2004, Auf::beiden},
      {"21",          "1", "21", 'N', 0, "13", 2004, 2004, Auf::ust1a},
      {"38",          "1", "38", 'U', 0, "13", 2002, 2004, Auf::ust1h},
      {"54",          "1", "54", 'N', 0, "13", 2002, 2003, Auf::ust1a},
      {"BERATER_ORT", "",  "",   'C', 1, "34", 2002, 2004, Auf::beiden},
      {"EDS_TYP",     "",  "",   'U', 0, "1",  2002, 2004, Auf::beiden},
      // clang-format on
  };
  // A row counts for a year that lies within its vonJahr and bisJahr. 2002 has 09, 10, 38, 54 and
  // the two header fields, which makes 6; in 2004 field 21 has come and 54 has gone, so it is 6
  // again.
  std::vector<KennzahlAnzahl> kennzahlSaetze = {{2002, 6}, {2003, 6}, {2004, 6}};
  // The year is followed by the USt1A and then the USt1H entries. For 2002 USt1A has 09, 10, 54
  // and two header fields, USt1H has 09, 10, 38 and the same two: 5 and 5. Three years of 10
  // entries give the 30 in stand.
  std::vector<FeldAnzahl> feldEintraege = {{2002, 5, 5}, {2003, 5, 5}, {2004, 5, 5}};
  // erstesJahr, letztesJahr, (the lists above), kennzahlPool, feldSaetzeUst1a, feldSaetzeUst1h,
  // feldEintraegeAllerJahre, formulare
  Datenstand stand = {2002, 2004, {}, {}, {}, 7, 6, 5, 30, 6, {}, {}, {}, {}};
  // The order matters, since the forms are checked by position against the fixed identities: index
  // 0 has to be USt1H and index 1 USt1A.
  std::vector<Vordruck> vordrucke = {feldstamm::daten::ust1h, feldstamm::daten::ust1a};
  // Kept by hand and not derived from vordrucke, so that a case can make the number of defining
  // lines differ from the number of listed forms.
  std::vector<std::int32_t> vordruckZeilen = {21, 22};
  // The lines the build reads: one for each row, unless a case says otherwise.
  std::ptrdiff_t rowLinesMissing = 0;
  // This list and the two below are filled by dataState(). They are members, not locals of that
  // method, so that they outlive the call together with the data set.
  std::vector<std::int32_t> zeilenNummern;
  std::vector<std::int32_t> kennzahlSaetzeZeilen;
  std::vector<std::int32_t> feldEintraegeZeilen;

  // Gives the first row with this name, so for a field with several rows it is the earliest in the
  // list. The name must exist: a missing one is recorded as a test failure, but end() is still
  // returned. An insert into zeilen makes the iterator invalid, which is why the cases finish
  // their work on it first.
  std::vector<Zeile>::iterator row(std::string_view name) {
    const auto found = std::find_if(zeilen.begin(), zeilen.end(), [&](const Zeile& z) { return z.name == name; });
    EXPECT_NE(found, zeilen.end()) << name;
    return found;
  }

  // Builds the state to be checked from the lists as they are now. Call it after the change,
  // because the line number lists take their lengths from the changed lists. The scalar values
  // come from stand, where a case can alter them directly.
  Datenstand dataState() {
    Datenstand d = stand;
    d.zeilen = zeilen;
    d.kennzahlSaetze = kennzahlSaetze;
    d.feldEintraege = feldEintraege;
    d.vordrucke = vordrucke;
    d.vordruckKennungen = feldstamm::daten::erwarteteVordrucke;
    d.vordruckZeilen = vordruckZeilen;
    // With rowLinesMissing at 1, seven rows get six line numbers. That mismatch stands for two
    // rows sharing a line.
    zeilenNummern.resize(zeilen.size() - static_cast<std::size_t>(rowLinesMissing));
    std::iota(zeilenNummern.begin(), zeilenNummern.end(), 10);
    d.zeilenNummern = zeilenNummern;
    kennzahlSaetzeZeilen.resize(kennzahlSaetze.size());
    std::iota(kennzahlSaetzeZeilen.begin(), kennzahlSaetzeZeilen.end(), 30);
    d.kennzahlSaetzeZeilen = kennzahlSaetzeZeilen;
    feldEintraegeZeilen.resize(feldEintraege.size());
    std::iota(feldEintraegeZeilen.begin(), feldEintraegeZeilen.end(), 40);
    d.feldEintraegeZeilen = feldEintraegeZeilen;
    return d;
  }
};

// One way to break or extend the data. An empty messages list means that the changed data must be
// accepted, and both tests rely on that meaning.
struct Case {
  // Also becomes the last part of the test's name in GoogleTest, so it has to be unique among the
  // cases and made of letters and digits.
  const char* name;
  std::function<void(SmallDataSet&)> change;
  std::vector<std::string> messages;
};

// GoogleTest finds this overload through the namespace of Case and uses it to show the parameter.
// Without it a failing case would be shown as a dump of the object's bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// The common ending of the messages for rows that overlap in their years. It is a std::string so
// that a literal can be joined to it with +, and it stands before cases because objects of one
// source file are initialized in the order of their definition.
const std::string twoRowsFix =
    "; keep one row for each year: where a field's columns change, its row ends the year before and its next row "
    "starts in that year";

// The messages are compared as a whole list, so their order here is part of the expectation: by
// row, then by column within a row, and not by the order in which a case makes its changes.
const std::vector<Case> cases = {
    {"TheSetKeepsEveryRule", [](SmallDataSet&) {}, {}},
    // The three mistakes a keeper made adding a year.
    {"ALengthThatDoesNotFitItsRecord",
     [](SmallDataSet& k) { k.row("09")->maxLaenge = "13000"; },
     {"data/FeldListe.h:10: field 09: maxLaenge \"13000\" does not fit the 4 characters of its record; write at most 4 "
      "characters"}},
    {"ARowWrittenTwiceIsNamedOnceWithoutCountNoise",
     [](SmallDataSet& k) {
       const auto z = k.row("10");
       k.zeilen.insert(z, *z);
     },
     {"data/FeldListe.h:12: field 10 is listed twice for 2002-2004: by this row, for 2002-2004, and by the row at line "
      "11, "
      "for 2002-2004" +
      twoRowsFix}},
    {"AFieldEnteringAYearEarlyNamesTheYearAndTheCounts",
     [](SmallDataSet& k) { k.row("21")->vonJahr = 2003; },
     {"data/Anzahlen.h:31: year 2003: 7 Kennzahl records, erwarteteKennzahlSaetze says 6; if the rows are right, write "
      "{2003, 7}",
      "data/Anzahlen.h:41: year 2003: 6 USt1A and 5 USt1H field entries, erwarteteFeldEintraege says 5 and 5; if the "
      "rows are right, write {2003, 6, 5}",
      "data/Anzahlen.h: 31 field entries of all years, erwarteteFeldEintraegeAllerJahre says 30; if the rows are "
      "right, set it to 31"}},

    // Every broken rule of the rows at once, each with its own row.
    {"EveryBrokenRuleOfTheRowsAtOnce",
     [](SmallDataSet& k) {
       k.row("38")->kennzahl = "038";
       k.row("54")->format = 'x';
       k.row("10")->hatFuehrende0 = 1;
     },
     {"data/FeldListe.h:11: field 10: hatFuehrende0 1 does not go with format 'J': the formats C and O keep leading "
      "zeros (1), the others do not (0); write 0",
      "data/FeldListe.h:13: field 38: kennzahl \"038\" is not \"38\", the field id without a leading zero; write "
      "\"38\"",
      "data/FeldListe.h:14: field 54: format 'x' is none of the codes C, N, P, O, J, U, %; write one of them"}},

    // The field id.
    {"AnEmptyFieldIdNamesTheRowByNumber",
     [](SmallDataSet& k) { k.zeilen.front().name = ""; },
     {"data/FeldListe.h:10: row 1: the field id is empty; give the row its field id"}},
    {"AFieldIdTooLongForItsRecords",
     [](SmallDataSet& k) { k.zeilen.back().name = "EDS_TYP_VERSION_UND_ERSTELLUNGS_DATUM"; },
     {"data/FeldListe.h:16: field EDS_TYP_VERSION_UND_ERSTELLUNGS_DATUM: the field id has 37 characters, its records "
      "hold at most 31; shorten it"}},
    {"AFieldIdOfNeitherKindEscapedAsItIsShown",
     [](SmallDataSet& k) { k.row("09")->name = "0\n"; },
     {"data/FeldListe.h:10: field 0\\x0A: the field id is neither two digits (a Kennzahl field, as 09) nor capitals, "
      "digits and '_' from a capital on (a header field, as BERATER_ORT); write it so"}},

    {"AFieldIdTypoIsNamedOnceWithoutAnOrderToFollow",
     [](SmallDataSet& k) { k.row("21")->name = "3O"; },
     {"data/FeldListe.h:12: field 3O: the field id is neither two digits (a Kennzahl field, as 09) nor capitals, "
      "digits and '_' from a capital on (a header field, as BERATER_ORT); write it so"}},

    // The Kennzahl columns.
    {"AKennzahlFieldOutsideSachbereich1",
     [](SmallDataSet& k) { k.row("21")->sachbereich = "2"; },
     {"data/FeldListe.h:12: field 21: sachbereich \"2\" is not \"1\", the Sachbereich of every Kennzahl field; write "
      "\"1\""}},
    {"AHeaderFieldWithAKennzahl",
     [](SmallDataSet& k) {
       // Two wrong columns in one row give two messages for the same line, sachbereich before
       // kennzahl.
       k.row("BERATER_ORT")->sachbereich = "1";
       k.row("BERATER_ORT")->kennzahl = "7";
     },
     {"data/FeldListe.h:15: field BERATER_ORT: sachbereich \"1\" is not empty, as it is for every header field; write "
      "\"\"",
      "data/FeldListe.h:15: field BERATER_ORT: kennzahl \"7\" is not empty, as it is for every header field; write "
      "\"\""}},
    {"ALengthThatIsNoNumber",
     [](SmallDataSet& k) { k.row("BERATER_ORT")->maxLaenge = "3\"4"; },
     {"data/FeldListe.h:15: field BERATER_ORT: maxLaenge \"3\\\"4\" is not a decimal number; write digits only, or "
      "\"\" "
      "for none"}},

    // The years of a row.
    {"YearsOutsideTheData",
     [](SmallDataSet& k) {
       // One year past each end of 2002-2004. The row of 21 stands before that of 54, so the
       // bisJahr message comes first.
       k.row("21")->bisJahr = 2005;
       k.row("54")->vonJahr = 2001;
     },
     {"data/FeldListe.h:12: field 21: bisJahr 2005 is after letztesJahr 2004 of data/Jahre.h; write a year of "
      "2002-2004 (letztesJahr for the last)",
      "data/FeldListe.h:14: field 54: vonJahr 2001 is before erstesJahr 2002 of data/Jahre.h; write a year of "
      "2002-2004 (erstesJahr for the first)"}},
    {"ARowThatListsNoYear",
     [](SmallDataSet& k) {
       // Both years lie within the data, so the limits of 2002-2004 are kept and what breaks is
       // their order: 2004 to 2003 covers no year.
       k.row("54")->vonJahr = 2004;
       k.row("54")->bisJahr = 2003;
     },
     {"data/FeldListe.h:14: field 54: vonJahr 2004 is after bisJahr 2003, so the row lists no year; write its first "
      "year as vonJahr and its last as bisJahr"}},
    {"AHeaderFieldEnteringLater",
     [](SmallDataSet& k) { k.row("EDS_TYP")->vonJahr = 2003; },
     {"data/FeldListe.h:16: field EDS_TYP: a header field is on the forms of every year, 2002-2004, but its rows leave "
      "out 2002; let them run from erstesJahr to letztesJahr"}},
    {"AHeaderFieldOnOneForm",
     [](SmallDataSet& k) { k.row("EDS_TYP")->vordrucke = Auf::ust1a; },
     {"data/FeldListe.h:16: field EDS_TYP: a header field is on both forms, but the row has it on one only; write "
      "Auf::beiden"}},

    // The order of the rows.
    {"ARowOutOfByteOrder",
     [](SmallDataSet& k) {
       const auto z10 = k.row("10");
       std::iter_swap(z10, std::next(z10));
     },
     {"data/FeldListe.h:12: field 10 stands after field 21, but the rows go in byte order of the field id (digits "
      "before capitals, an id before the longer ids it begins); move it before 21"}},

    {"ARowWithoutAFieldIdIsNamedByItsNumber",
     [](SmallDataSet& k) {
       Zeile ohneName = *k.row("10");
       ohneName.name = "";
       k.zeilen.insert(std::next(k.row("09")), ohneName);
     },
     {"data/FeldListe.h:11: row 2: the field id is empty; give the row its field id"}},

    // A field whose columns change in a year: a further row from that year on.
    {"AChangedLengthAsAFurtherRowIsAccepted",
     [](SmallDataSet& k) {
       // The copy is taken before the original is shortened, so it still has bisJahr 2004. The
       // result is 2002-2003 with length "95" and 2004 with length "99", which together cover the
       // same years as before.
       const auto z = k.row("09");
       Zeile later = *z;
       z->bisJahr = 2003;
       later.vonJahr = 2004;
       later.maxLaenge = "99";
       k.zeilen.insert(std::next(z), later);
       // The pool has one record for each row, so it grows from 7 to 8. The other counts stay: a
       // year still sees one row of field 09, and the field records go by field id.
       ++k.stand.kennzahlPool;
     },
     {}},
    {"TheRowsOfAFieldOverlapping",
     [](SmallDataSet& k) {
       // The rows become 2002-2003 and 2003-2004, which share 2003 alone; the message names that
       // year and not the whole span of either row.
       const auto z = k.row("09");
       Zeile later = *z;
       z->bisJahr = 2003;
       later.vonJahr = 2003;
       later.maxLaenge = "99";
       k.zeilen.insert(std::next(z), later);
     },
     {"data/FeldListe.h:11: field 09 is listed twice for 2003: by this row, for 2003-2004, and by the row at line 10, "
      "for "
      "2002-2003" +
      twoRowsFix}},
    {"TheRowsOfAFieldOutOfTheOrderOfTheirYears",
     [](SmallDataSet& k) {
       const auto z = k.row("09");
       Zeile earlier = *z;
       z->vonJahr = 2004;
       earlier.bisJahr = 2003;
       earlier.maxLaenge = "99";
       k.zeilen.insert(std::next(z), earlier);
     },
     {"data/FeldListe.h:11: field 09: the row for 2002-2003 stands after the row at line 10 for 2004; put the rows of "
      "a "
      "field in the order of their years"}},
    {"TheRowsOfAFieldThatDifferInTheirYearsOnly",
     [](SmallDataSet& k) {
       // No column but the years is changed in the copy, so the split has no purpose and the
       // message gives the joined span 2002-2004. The pool count is left at 7 for eight rows, yet
       // no count message is expected while a row rule is broken.
       const auto z = k.row("09");
       Zeile later = *z;
       z->bisJahr = 2003;
       later.vonJahr = 2004;
       k.zeilen.insert(std::next(z), later);
     },
     {"data/FeldListe.h:11: field 09: the rows for 2002-2003 (at line 10) and 2004 differ in their years only; join "
      "them into one row for 2002-2004"}},
    {"AColumnOfAFieldWithSeveralRowsNamesItsYears",
     [](SmallDataSet& k) {
       // Five characters in the second row exceed the limit of 4. Since field 09 now has two rows,
       // the message adds the year of the one meant, "(2004)".
       const auto z = k.row("09");
       Zeile later = *z;
       z->bisJahr = 2003;
       later.vonJahr = 2004;
       later.maxLaenge = "99999";
       k.zeilen.insert(std::next(z), later);
     },
     {"data/FeldListe.h:11: field 09 (2004): maxLaenge \"99999\" does not fit the 4 characters of its record; write at "
      "most 4 characters"}},

    // The lines: a row that does not begin a line of its own leaves the
    // messages with the file alone.
    {"ARowThatSharesALine",
     [](SmallDataSet& k) {
       k.rowLinesMissing = 1;
       k.row("54")->format = 'x';
     },
     {"data/FeldListe.h: the build finds 6 lines that begin a row with {\"NAME\", in zeilen[], but the list has 7 "
      "rows; write each row on a line of its own, beginning with {\"NAME\",",
      "data/FeldListe.h: field 54: format 'x' is none of the codes C, N, P, O, J, U, %; write one of them"}},

    // The forms, against the identities the design fixes.
    {"AFormNameTypo",
     [](SmallDataSet& k) { k.vordrucke[1].name = "UST1A"; },
     {"data/Vordrucke.h:22: form USt1A: name \"UST1A\" is not the \"USt1A\" that data/Vordruckkennungen.h fixes; "
      "write \"USt1A\""}},
    {"AFormsNumbers",
     [](SmallDataSet& k) {
       // Two wrong numbers in each form, one of them negative, show that the check goes on after
       // the first difference and reports form by form.
       k.vordrucke[0].unterfallArt = 58;
       k.vordrucke[0].sortId = 57002;
       k.vordrucke[1].wert1 = 2;
       k.vordrucke[1].wert2 = -1;
     },
     {"data/Vordrucke.h:21: form USt1H: unterfallArt 58 is not the 57 that data/Vordruckkennungen.h fixes; write 57",
      "data/Vordrucke.h:21: form USt1H: sortId 57002 is not the 57001 that data/Vordruckkennungen.h fixes; write "
      "57001",
      "data/Vordrucke.h:22: form USt1A: wert1 2 is not the 1 that data/Vordruckkennungen.h fixes; write 1",
      "data/Vordrucke.h:22: form USt1A: wert2 -1 is not the 0 that data/Vordruckkennungen.h fixes; write 0"}},
    {"TheFormsInAnotherOrder",
     [](SmallDataSet& k) { std::swap(k.vordrucke[0], k.vordrucke[1]); },
     {("data/Vordrucke.h:21: form USt1H: name \"USt1A\" is not the \"USt1H\" that data/Vordruckkennungen.h fixes; "
       "write \"USt1H\""),
      "data/Vordrucke.h:21: form USt1H: unterfallArt 58 is not the 57 that data/Vordruckkennungen.h fixes; write 57",
      ("data/Vordrucke.h:21: form USt1H: sortId 58001 is not the 57001 that data/Vordruckkennungen.h fixes; write "
       "57001"),
      ("data/Vordrucke.h:22: form USt1A: name \"USt1H\" is not the \"USt1A\" that data/Vordruckkennungen.h fixes; "
       "write \"USt1A\""),
      "data/Vordrucke.h:22: form USt1A: unterfallArt 57 is not the 58 that data/Vordruckkennungen.h fixes; write 58",
      ("data/Vordrucke.h:22: form USt1A: sortId 57001 is not the 58001 that data/Vordruckkennungen.h fixes; write "
       "58001")}},
    {"AFormLeftOut",
     [](SmallDataSet& k) {
       // The form and its line are removed together, so the lines still agree with the list and
       // one message remains. The next case removes the form alone and therefore expects two.
       k.vordrucke.pop_back();
       k.vordruckZeilen.pop_back();
     },
     {"data/Vordrucke.h: forms: 1 in vordrucke, 2 fixed by data/Vordruckkennungen.h; list the forms it fixes, in its "
      "order"}},
    {"AFormDefinedButNotListed",
     [](SmallDataSet& k) { k.vordrucke.pop_back(); },
     {"data/Vordrucke.h: the build finds 2 lines that define a form (inline constexpr Vordruck NAME{...};), but "
      "vordrucke lists 1; define each form on a line of its own and list each once",
      "data/Vordrucke.h: forms: 1 in vordrucke, 2 fixed by data/Vordruckkennungen.h; list the forms it fixes, in its "
      "order"}},

    // The counts, once the rows keep their rules.
    {"ANewYearWithoutItsCounts",
     [](SmallDataSet& k) {
       // Rows that ran to 2004 are carried on to 2005, while 54 still ends in 2003. The new year
       // has 6 records and 5 and 5 entries, so the total becomes 30 + 10 = 40 and the forms 2 * 4
       // = 8.
       k.stand.letztesJahr = 2005;
       for (Zeile& z : k.zeilen) {
         z.bisJahr = z.bisJahr == 2004 ? 2005 : z.bisJahr;
       }
     },
     {"data/Anzahlen.h: erwarteteKennzahlSaetze has no count for 2005, whose Kennzahl list has 6 records; add "
      "{2005, 6}",
      "data/Anzahlen.h: erwarteteFeldEintraege has no counts for 2005, whose field lists have 5 USt1A and 5 USt1H "
      "entries; add {2005, 5, 5}",
      "data/Anzahlen.h: 40 field entries of all years, erwarteteFeldEintraegeAllerJahre says 30; if the rows are "
      "right, set it to 40",
      "data/Anzahlen.h: 8 forms (2 in each of the 4 years 2002-2005), erwarteteFormulare says 6; if the years are "
      "right, set it to 8"}},
    {"CountsForAYearTwiceAndForNoYearOfTheData",
     [](SmallDataSet& k) {
       k.kennzahlSaetze.push_back({2002, 6});
       k.feldEintraege.push_back({2005, 5, 5});
     },
     {"data/Anzahlen.h:33: erwarteteKennzahlSaetze has 2 counts for 2002; keep one: {2002, 6}",
      "data/Anzahlen.h:43: erwarteteFeldEintraege has counts for 2005, which is not a year of data/Jahre.h "
      "(2002-2004); remove them"}},
    {"AKennzahlCountForAYearBeforeOrAfterTheData",
     [](SmallDataSet& k) {
       k.kennzahlSaetze.push_back({2001, 6});
       k.kennzahlSaetze.push_back({2005, 6});
     },
     {"data/Anzahlen.h:33: erwarteteKennzahlSaetze has a count for 2001, which is not a year of data/Jahre.h "
      "(2002-2004); remove it",
      "data/Anzahlen.h:34: erwarteteKennzahlSaetze has a count for 2005, which is not a year of data/Jahre.h "
      "(2002-2004); remove it"}},
    {"TheTotalsOfRecords",
     [](SmallDataSet& k) {
       // Field 37 is added on USt1H and 38 is put on both forms, so each form gains one field in
       // every year. The row is inserted before 38 to keep the byte order, and z is used before
       // the insert makes it invalid.
       const auto z = k.row("38");
       Zeile added = *z;
       added.name = "37";
       added.kennzahl = "37";
       z->vordrucke = Auf::beiden;
       k.zeilen.insert(z, added);
       // The yearly counts and their sum, 3 * 12 = 36, are adjusted to the new rows. That leaves
       // the three totals of records in stand too low by one: 7, 6 and 5 against 8, 7 and 6.
       k.kennzahlSaetze = {{2002, 7}, {2003, 7}, {2004, 7}};
       k.feldEintraege = {{2002, 6, 6}, {2003, 6, 6}, {2004, 6, 6}};
       k.stand.feldEintraegeAllerJahre = 36;
     },
     {"data/Anzahlen.h: 8 Kennzahl records in all (one for each row of data/FeldListe.h), erwarteteKennzahlPool "
      "says 7; if the rows are right, set it to 8",
      "data/Anzahlen.h: 7 USt1A field records (one for each field id on the form), erwarteteFeldSaetzeUst1a says 6; "
      "if the rows are right, set it to 7",
      "data/Anzahlen.h: 6 USt1H field records (one for each field id on the form), erwarteteFeldSaetzeUst1h says 5; "
      "if the rows are right, set it to 6"}},
};

// Adds nothing of its own; TEST_P needs a class that carries the parameter type.
class Datenregeln : public ::testing::TestWithParam<Case> {};

// Compares the lists for equality, so a surplus message fails a case just as a missing or
// differently worded one does.
TEST_P(Datenregeln, TheMessagesNameRowColumnValueLimitAndFix) {
  SmallDataSet data;
  GetParam().change(data);
  EXPECT_EQ(datenFehler(data.dataState()), GetParam().messages);
}

// Without the name function the cases would be numbered; with it a single case can be picked by
// its name in a test filter.
INSTANTIATE_TEST_SUITE_P(Cases, Datenregeln, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The built-in data keeps every rule; the compile-time guard of the data is
// the same rules, and holds exactly where no message is given.
TEST(DatenregelnGuard, TheGuardHoldsExactlyWithoutMessages) {
  EXPECT_EQ(datenFehler(eingebauterDatenstand()), std::vector<std::string>{});
  // Evaluated by the compiler, so built-in data that breaks a rule stops this test from compiling.
  // The line above it gives the messages at run time.
  static_assert(feldstamm::daten::regelnGelten(eingebauterDatenstand()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SmallDataSet data;
    c.change(data);
    // Checks both directions: the guard must reject a case that has messages and accept one that
    // has none. The trace above names the case, which a failure in this loop would not show
    // otherwise.
    EXPECT_EQ(feldstamm::daten::regelnGelten(data.dataState()), c.messages.empty());
  }
}

}  // namespace
