// diff and history: on the built-in data against the forms' changes as they
// are told, and on small fixtures for what the built-in data never does.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/ExpectedFields.h"
#include "tests/tools/feldpflege_cli/Run.h"
#include "tools/feldpflege_cli/Changes.h"
#include "tools/feldpflege_cli/DataSet.h"
#include "tools/feldpflege_cli/FeldpflegeOutput.h"

namespace feldstamm::feldpflege_cli::test {
namespace {

namespace felder = feldstamm::test::felder;
using nlohmann::ordered_json;

std::vector<std::string> fieldIds(const ordered_json& eintraege) {
  std::vector<std::string> ids;
  for (const auto& e : eintraege) {
    ids.push_back(e["field"].get<std::string>());
  }
  return ids;
}

// What is in `a` and not in `b`, in the order of `a`.
std::vector<std::string> ohne(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::string> ergebnis;
  std::copy_if(a.begin(), a.end(), std::back_inserter(ergebnis),
               [&](const std::string& id) { return std::find(b.begin(), b.end(), id) == b.end(); });
  return ergebnis;
}

TEST(FeldpflegeDiff, Ust1aFrom2009To2010AddsTheThreeNewFields) {
  const ordered_json antwort = jsonOf({"diff", "58", "2009", "2010"});
  EXPECT_EQ(fieldIds(antwort["added"]), (std::vector<std::string>{"21", "46", "47"}));
  EXPECT_TRUE(antwort["removed"].empty());
  EXPECT_TRUE(antwort["changed"].empty());
  EXPECT_EQ(antwort["added"][0]["format"], "N");
  EXPECT_EQ(antwort["added"][2]["format"], "P");

  const ProgramRun tabelle = runFeldpflege({"diff", "58", "2009", "2010"});
  const auto z = zeilen(tabelle.ausgabe);
  ASSERT_EQ(z.size(), 4u) << tabelle.ausgabe;
  EXPECT_EQ(z[0],
            "change  form   sortId  field  kennzahl  format  maxLaenge  fuehrende0  sachbereich  zeilenindex  "
            "lfdNrBis  column  old  new");
  // An added field with its whole entry.
  EXPECT_EQ(z[1], "added   USt1A  58001   21     21        N       13         no          1            1            1");
}

// Every pair of years, both ways, for both sub-case types, against the lists
// as told: the added and removed fields are the lists' differences.
TEST(FeldpflegeDiff, EveryPairOfYearsAsTold) {
  const auto listen = felder::expectedLists();
  const struct {
    const char* unterfallart;
    std::vector<std::string> felder::ExpectedLists::*liste;
  } forms[] = {{"57", &felder::ExpectedLists::ust1h}, {"58", &felder::ExpectedLists::ust1a}};
  for (const auto& form : forms) {
    for (const auto& [jahr1, listen1] : listen) {
      for (const auto& [jahr2, listen2] : listen) {
        SCOPED_TRACE(std::string(form.unterfallart) + " " + std::to_string(jahr1) + " " + std::to_string(jahr2));
        const ordered_json antwort = jsonOf({"diff", form.unterfallart, std::to_string(jahr1), std::to_string(jahr2)});
        EXPECT_EQ(fieldIds(antwort["added"]), ohne(listen2.*form.liste, listen1.*form.liste));
        EXPECT_EQ(fieldIds(antwort["removed"]), ohne(listen1.*form.liste, listen2.*form.liste));
        // A field keeps its record in every year that lists it.
        EXPECT_TRUE(antwort["changed"].empty());
      }
    }
  }
}

FieldEntry eintrag(const char* formular, std::uint32_t sortId, const char* feld, const char* format, int maxLaenge) {
  return {formular, sortId, feld, Metadata{"", format, maxLaenge, false, "", 1, 1}};
}

TEST(FeldpflegeDiff, AChangedFieldNamesEveryColumnThatDiffers) {
  const std::vector<FieldEntry> alt = {eintrag("A", 1, "01", "N", 13), eintrag("A", 1, "02", "N", 13),
                                       eintrag("A", 1, "03", "N", 13)};
  std::vector<FieldEntry> neu = {eintrag("A", 1, "01", "P", 12), eintrag("A", 1, "02", "N", 13),
                                 eintrag("B", 2, "03", "N", 13)};
  neu[1].meta.reset();
  const auto aenderungen = compareFields(alt, neu);
  ASSERT_EQ(aenderungen.size(), 4u);
  // A field that moves to another form leaves the one and joins the other.
  EXPECT_EQ(aenderungen[0].art, ChangeKind::removed);
  EXPECT_EQ(aenderungen[0].eintrag.formular, "A");
  EXPECT_EQ(aenderungen[0].eintrag.feldkennung, "03");

  EXPECT_EQ(aenderungen[1].art, ChangeKind::changed);
  EXPECT_EQ(aenderungen[1].eintrag.feldkennung, "01");
  ASSERT_EQ(aenderungen[1].wechsel.size(), 2u);
  EXPECT_EQ(aenderungen[1].wechsel[0].spalte, "format");
  EXPECT_EQ(aenderungen[1].wechsel[0].alt, "N");
  EXPECT_EQ(aenderungen[1].wechsel[0].neu, "P");
  EXPECT_EQ(aenderungen[1].wechsel[1].spalte, "maxLaenge");
  EXPECT_EQ(aenderungen[1].wechsel[1].alt, 13);
  EXPECT_EQ(aenderungen[1].wechsel[1].neu, 12);

  // A field that loses its Kennzahl record: every metadata column becomes null.
  EXPECT_EQ(aenderungen[2].art, ChangeKind::changed);
  ASSERT_EQ(aenderungen[2].wechsel.size(), 7u);
  EXPECT_TRUE(aenderungen[2].wechsel[0].neu.is_null());

  EXPECT_EQ(aenderungen[3].art, ChangeKind::added);
  EXPECT_EQ(aenderungen[3].eintrag.formular, "B");

  EXPECT_TRUE(compareFields(alt, alt).empty());
}

TEST(FeldpflegeDiff, WhatBecameOfAField) {
  const FieldEntry e = eintrag("A", 1, "01", "N", 13);
  const FieldEntry anders = eintrag("A", 1, "01", "N", 14);
  const struct {
    const FieldEntry* alt;
    const FieldEntry* neu;
    std::optional<ChangeKind> art;
  } faelle[] = {
      {nullptr, nullptr, std::nullopt}, {nullptr, &e, ChangeKind::added},   {&e, nullptr, ChangeKind::removed},
      {&e, &e, std::nullopt},           {&e, &anders, ChangeKind::changed},
  };
  for (const auto& fall : faelle) {
    EXPECT_EQ(changeKind(fall.alt, fall.neu), fall.art);
  }
}

// The table and CSV rows of a diff: every row as wide as the head, an added
// or removed field with its entry, a changed one a row per column.
TEST(FeldpflegeDiff, RowsCarryTheWholeEntry) {
  const std::vector<FieldEntry> alt = {eintrag("A", 1, "01", "N", 13), eintrag("A", 1, "02", "N", 13)};
  const std::vector<FieldEntry> neu = {eintrag("A", 1, "01", "P", 12), eintrag("A", 1, "03", "C", 5)};
  const Result ergebnis = diffResult("7", 2001, 2002, compareFields(alt, neu));
  const std::vector<std::vector<std::string>> erwartet = {
      {"change", "form", "sortId", "field", "kennzahl", "format", "maxLaenge", "fuehrende0", "sachbereich",
       "zeilenindex", "lfdNrBis", "column", "old", "new"},
      {"removed", "A", "1", "02", "", "N", "13", "no", "", "1", "1", "", "", ""},
      {"changed", "A", "1", "01", "", "P", "12", "no", "", "1", "1", "format", "N", "P"},
      {"changed", "A", "1", "01", "", "P", "12", "no", "", "1", "1", "maxLaenge", "13", "12"},
      {"added", "A", "1", "03", "", "C", "5", "no", "", "1", "1", "", "", ""},
  };
  EXPECT_EQ(ergebnis.zeilen, erwartet);
  EXPECT_EQ(ergebnis.json["removed"][0]["maxLaenge"], 13);
  EXPECT_EQ(ergebnis.json["changed"][0]["changes"][1]["new"], 12);
}

std::vector<std::string> formAndField(const ordered_json& eintraege) {
  std::vector<std::string> ids;
  for (const auto& e : eintraege) {
    ids.push_back(e["form"].get<std::string>() + " " + e["field"].get<std::string>());
  }
  return ids;
}

// What the lists as told add and remove from one year to the next, USt1H
// before USt1A.
std::vector<std::string> erwarteteWechsel(const felder::ExpectedLists& vorher, const felder::ExpectedLists& jetzt,
                                          bool hinzu) {
  std::vector<std::string> ergebnis;
  const struct {
    const char* name;
    std::vector<std::string> felder::ExpectedLists::*liste;
  } forms[] = {{"USt1H", &felder::ExpectedLists::ust1h}, {"USt1A", &felder::ExpectedLists::ust1a}};
  for (const auto& form : forms) {
    const auto& a = vorher.*form.liste;
    const auto& b = jetzt.*form.liste;
    for (const std::string& id : hinzu ? ohne(b, a) : ohne(a, b)) {
      ergebnis.push_back(std::string(form.name) + " " + id);
    }
  }
  return ergebnis;
}

TEST(FeldpflegeChanges, EveryStepOfBothFormsAsTold) {
  const auto listen = felder::expectedLists();
  const ordered_json antwort = jsonOf({"changes"});
  EXPECT_EQ(antwort["jahr1"], listen.begin()->first);
  EXPECT_EQ(antwort["jahr2"], listen.rbegin()->first);
  ASSERT_EQ(antwort["years"].size(), listen.size() - 1);
  auto vorher = listen.begin();
  for (const auto& schritt : antwort["years"]) {
    const auto jetzt = std::next(vorher);
    SCOPED_TRACE(jetzt->first);
    EXPECT_EQ(schritt["jahr1"], vorher->first);
    EXPECT_EQ(schritt["jahr2"], jetzt->first);
    EXPECT_EQ(formAndField(schritt["added"]), erwarteteWechsel(vorher->second, jetzt->second, true));
    EXPECT_EQ(formAndField(schritt["removed"]), erwarteteWechsel(vorher->second, jetzt->second, false));
    EXPECT_TRUE(schritt["changed"].empty());
    vorher = jetzt;
  }
}

TEST(FeldpflegeChanges, ARangeOfYearsAndItsTable) {
  const ordered_json bereich = jsonOf({"changes", "2004", "2007"});
  std::vector<int> schritte;
  for (const auto& schritt : bereich["years"]) {
    schritte.push_back(schritt["jahr2"].get<int>());
  }
  EXPECT_EQ(schritte, (std::vector<int>{2005, 2006, 2007}));
  EXPECT_EQ(jsonOf({"changes", "2010"})["years"].size(), 0u);
  EXPECT_EQ(jsonOf({"changes", "2009"})["years"].size(), 1u);

  const ProgramRun tabelle = runFeldpflege({"changes", "2009", "2010"});
  ASSERT_EQ(tabelle.status, statusAnswered) << tabelle.fehler;
  const auto z = zeilen(tabelle.ausgabe);
  ASSERT_EQ(z.size(), 4u) << tabelle.ausgabe;
  EXPECT_EQ(z[0].rfind("year  change  form   sortId  field  kennzahl", 0), 0u) << z[0];
  EXPECT_EQ(z[1],
            "2010  added   USt1A  58001   21     21        N       13         no          1            1            1");

  const ProgramRun csv = runFeldpflege({"--csv", "changes", "2009", "2010"});
  EXPECT_EQ(zeilen(csv.ausgabe).at(1), "2010,added,USt1A,58001,21,21,N,13,no,1,1,1,,,");
}

TEST(FeldpflegeChanges, NoStepsWithoutTwoYears) {
  const DataSet bestand;
  EXPECT_TRUE(yearChanges(bestand, {}).empty());
  EXPECT_TRUE(yearChanges(bestand, {2005}).empty());
  const auto zwei = yearChanges(bestand, {2002, 2010});
  ASSERT_EQ(zwei.size(), 1u);
  EXPECT_EQ(zwei[0].jahr1, 2002);
  EXPECT_EQ(zwei[0].jahr2, 2010);
}

struct HistoryCase {
  const char* feld;
  std::set<int> ust1hJahre;  // the years it is on USt1H
  std::set<int> ust1aJahre;  // the years it is on USt1A
  std::set<int> geaendert;   // the years marked as changed
};

const HistoryCase historyCases[] = {
    {"21", {}, {2010}, {2010}},
    {"38", {2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2010}, {}, {}},
    {"09",
     {2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2010},
     {2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2010},
     {}},
    {"54", {}, {2002, 2003, 2004}, {2005}},
    {"45", {}, {2003, 2004, 2005, 2006, 2007, 2008, 2009, 2010}, {2003}},
    {"51", {}, {2002, 2003, 2004, 2005, 2006}, {2007}},
    {"BERATER_PLZ",
     {2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2010},
     {2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2010},
     {}},
};

TEST(FeldpflegeHistory, KnownChanges) {
  for (const HistoryCase& fall : historyCases) {
    SCOPED_TRACE(fall.feld);
    const ordered_json antwort = jsonOf({"history", fall.feld});
    EXPECT_EQ(antwort["field"], fall.feld);
    ASSERT_EQ(antwort["years"].size(), 9u);
    int jahr = 2002;
    for (const auto& eintrag : antwort["years"]) {
      SCOPED_TRACE(jahr);
      EXPECT_EQ(eintrag["jahr"], jahr);
      EXPECT_EQ(eintrag["changed"], fall.geaendert.count(jahr) == 1);
      std::vector<std::string> formulare;
      for (const auto& f : eintrag["forms"]) {
        formulare.push_back(f["form"].get<std::string>());
        EXPECT_EQ(f["field"], fall.feld);
        EXPECT_FALSE(f["format"].is_null());
      }
      std::vector<std::string> erwartet;
      if (fall.ust1hJahre.count(jahr) == 1) {
        erwartet.emplace_back("USt1H");
      }
      if (fall.ust1aJahre.count(jahr) == 1) {
        erwartet.emplace_back("USt1A");
      }
      EXPECT_EQ(formulare, erwartet);
      ++jahr;
    }
  }
}

TEST(FeldpflegeHistory, TableMarksTheChangedYearsAndShowsAbsentOnes) {
  const ProgramRun lauf = runFeldpflege({"history", "54"});
  ASSERT_EQ(lauf.status, statusAnswered) << lauf.fehler;
  const auto z = zeilen(lauf.ausgabe);
  ASSERT_EQ(z.size(), 10u) << lauf.ausgabe;
  EXPECT_EQ(z[1].rfind("2002           USt1A  58001   54     54        N       13", 0), 0u) << z[1];
  EXPECT_EQ(z[4], "2005  *");
  EXPECT_EQ(z[5], "2006");
}

}  // namespace
}  // namespace feldstamm::feldpflege_cli::test
