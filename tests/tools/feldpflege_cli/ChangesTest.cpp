// diff and history: on the built-in data against the forms' changes as they
// are told, and on small fixtures for what the built-in data never does.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/Jahre.h"
#include "tests/support/ExpectedFields.h"
#include "tests/support/ExpectedKennzahlen.h"
#include "tests/support/ExpectedYears.h"
#include "tests/tools/feldpflege_cli/Run.h"
#include "tools/feldpflege_cli/Changes.h"
#include "tools/feldpflege_cli/DataSet.h"
#include "tools/feldpflege_cli/FeldpflegeOutput.h"

namespace feldstamm::feldpflege_cli::test {
namespace {

namespace fields = feldstamm::test::fields;
namespace kennzahlen = feldstamm::test::kennzahlen;
namespace years = feldstamm::test::years;
using nlohmann::ordered_json;

std::vector<std::string> fieldIds(const ordered_json& fieldEntries) {
  std::vector<std::string> ids;
  for (const auto& e : fieldEntries) {
    ids.push_back(e["field"].get<std::string>());
  }
  return ids;
}

// What is in `a` and not in `b`, in the order of `a`.
std::vector<std::string> minus(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::string> result;
  std::copy_if(a.begin(), a.end(), std::back_inserter(result),
               [&](const std::string& id) { return std::find(b.begin(), b.end(), id) == b.end(); });
  return result;
}

// The fields of `b` that `a` has too and whose Kennzahl record, as told,
// says other in the year `jahrB` than in `jahrA`; in the order of `b`.
std::vector<std::string> changedOnes(const std::vector<std::string>& a, int yearA, const std::vector<std::string>& b,
                                     int yearB) {
  const auto records = kennzahlen::expectedRecords();
  std::vector<std::string> result;
  for (const std::string& id : b) {
    if (std::find(a.begin(), a.end(), id) != a.end() && kennzahlen::changesFrom(records, id, yearA, yearB)) {
      result.push_back(id);
    }
  }
  return result;
}

TEST(FeldpflegeDiff, Ust1aFrom2009To2010AddsTheThreeNewFields) {
  const ordered_json answer = jsonOf({"diff", "58", "2009", "2010"});
  EXPECT_EQ(fieldIds(answer["added"]), (std::vector<std::string>{"21", "46", "47"}));
  EXPECT_TRUE(answer["removed"].empty());
  EXPECT_TRUE(answer["changed"].empty());
  EXPECT_EQ(answer["added"][0]["format"], "N");
  EXPECT_EQ(answer["added"][2]["format"], "P");

  const ProgramRun table = runFeldpflege({"diff", "58", "2009", "2010"});
  const auto z = lines(table.output);
  ASSERT_EQ(z.size(), 4u) << table.output;
  EXPECT_EQ(z[0],
            "change  form   sortId  field  kennzahl  format  maxLaenge  fuehrende0  sachbereich  zeilenindex  "
            "lfdNrBis  column  old  new");
  // An added field with its whole entry.
  EXPECT_EQ(z[1], "added   USt1A  58001   21     21        N       13         no          1            1            1");
}

// Every pair of years, both ways, for both sub-case types, against the lists
// as told: the added and removed fields are the lists' differences, the
// changed ones those whose Kennzahl record says other.
TEST(FeldpflegeDiff, EveryPairOfYearsAsTold) {
  const auto lists = fields::expectedLists();
  const struct {
    const char* unterfallart;
    std::vector<std::string> fields::ExpectedLists::*fieldList;
  } forms[] = {{"57", &fields::ExpectedLists::ust1h}, {"58", &fields::ExpectedLists::ust1a}};
  for (const auto& form : forms) {
    for (const auto& [firstYear, listen1] : lists) {
      for (const auto& [secondYear, listen2] : lists) {
        SCOPED_TRACE(std::string(form.unterfallart) + " " + std::to_string(firstYear) + " " +
                     std::to_string(secondYear));
        const ordered_json answer =
            jsonOf({"diff", form.unterfallart, std::to_string(firstYear), std::to_string(secondYear)});
        EXPECT_EQ(fieldIds(answer["added"]), minus(listen2.*form.fieldList, listen1.*form.fieldList));
        EXPECT_EQ(fieldIds(answer["removed"]), minus(listen1.*form.fieldList, listen2.*form.fieldList));
        EXPECT_EQ(fieldIds(answer["changed"]),
                  changedOnes(listen1.*form.fieldList, firstYear, listen2.*form.fieldList, secondYear));
      }
    }
  }
}

FieldEntry entry(const char* form, std::uint32_t sortId, const char* field, const char* format, int maxLaenge) {
  return {form, sortId, field, Metadata{"", format, maxLaenge, false, "", 1, 1}};
}

TEST(FeldpflegeDiff, AChangedFieldNamesEveryColumnThatDiffers) {
  const std::vector<FieldEntry> older = {entry("A", 1, "01", "N", 13), entry("A", 1, "02", "N", 13),
                                         entry("A", 1, "03", "N", 13)};
  std::vector<FieldEntry> newer = {entry("A", 1, "01", "P", 12), entry("A", 1, "02", "N", 13),
                                   entry("B", 2, "03", "N", 13)};
  newer[1].meta.reset();
  const auto fieldChanges = compareFields(older, newer);
  ASSERT_EQ(fieldChanges.size(), 4u);
  // A field that moves to another form leaves the one and joins the other.
  EXPECT_EQ(fieldChanges[0].kind, ChangeKind::removed);
  EXPECT_EQ(fieldChanges[0].entry.form, "A");
  EXPECT_EQ(fieldChanges[0].entry.fieldId, "03");

  EXPECT_EQ(fieldChanges[1].kind, ChangeKind::changed);
  EXPECT_EQ(fieldChanges[1].entry.fieldId, "01");
  ASSERT_EQ(fieldChanges[1].differences.size(), 2u);
  EXPECT_EQ(fieldChanges[1].differences[0].column, "format");
  EXPECT_EQ(fieldChanges[1].differences[0].before, "N");
  EXPECT_EQ(fieldChanges[1].differences[0].after, "P");
  EXPECT_EQ(fieldChanges[1].differences[1].column, "maxLaenge");
  EXPECT_EQ(fieldChanges[1].differences[1].before, 13);
  EXPECT_EQ(fieldChanges[1].differences[1].after, 12);

  // A field that loses its Kennzahl record: every metadata column becomes null.
  EXPECT_EQ(fieldChanges[2].kind, ChangeKind::changed);
  ASSERT_EQ(fieldChanges[2].differences.size(), 7u);
  EXPECT_TRUE(fieldChanges[2].differences[0].after.is_null());

  EXPECT_EQ(fieldChanges[3].kind, ChangeKind::added);
  EXPECT_EQ(fieldChanges[3].entry.form, "B");

  EXPECT_TRUE(compareFields(older, older).empty());
}

TEST(FeldpflegeDiff, WhatBecameOfAField) {
  const FieldEntry e = entry("A", 1, "01", "N", 13);
  const FieldEntry anders = entry("A", 1, "01", "N", 14);
  const struct {
    const FieldEntry* older;
    const FieldEntry* newer;
    std::optional<ChangeKind> art;
  } testCases[] = {
      {nullptr, nullptr, std::nullopt}, {nullptr, &e, ChangeKind::added},   {&e, nullptr, ChangeKind::removed},
      {&e, &e, std::nullopt},           {&e, &anders, ChangeKind::changed},
  };
  for (const auto& testCase : testCases) {
    EXPECT_EQ(changeKind(testCase.older, testCase.newer), testCase.art);
  }
}

// The table and CSV rows of a diff: every row as wide as the head, an added
// or removed field with its entry, a changed one a row per column.
TEST(FeldpflegeDiff, RowsCarryTheWholeEntry) {
  const std::vector<FieldEntry> older = {entry("A", 1, "01", "N", 13), entry("A", 1, "02", "N", 13)};
  const std::vector<FieldEntry> newer = {entry("A", 1, "01", "P", 12), entry("A", 1, "03", "C", 5)};
  const Result result = diffResult("7", 2001, 2002, compareFields(older, newer));
  const std::vector<std::vector<std::string>> want = {
      {"change", "form", "sortId", "field", "kennzahl", "format", "maxLaenge", "fuehrende0", "sachbereich",
       "zeilenindex", "lfdNrBis", "column", "old", "new"},
      {"removed", "A", "1", "02", "", "N", "13", "no", "", "1", "1", "", "", ""},
      {"changed", "A", "1", "01", "", "P", "12", "no", "", "1", "1", "format", "N", "P"},
      {"changed", "A", "1", "01", "", "P", "12", "no", "", "1", "1", "maxLaenge", "13", "12"},
      {"added", "A", "1", "03", "", "C", "5", "no", "", "1", "1", "", "", ""},
  };
  EXPECT_EQ(result.rows, want);
  EXPECT_EQ(result.json["removed"][0]["maxLaenge"], 13);
  EXPECT_EQ(result.json["changed"][0]["changes"][1]["new"], 12);
}

std::vector<std::string> formAndField(const ordered_json& fieldEntries) {
  std::vector<std::string> ids;
  for (const auto& e : fieldEntries) {
    ids.push_back(e["form"].get<std::string>() + " " + e["field"].get<std::string>());
  }
  return ids;
}

// What the lists as told add, remove or change from one year to the next,
// USt1H before USt1A.
enum class Change { added, removed, changed };
std::vector<std::string> expectedChanges(int year, const fields::ExpectedLists& previous,
                                         const fields::ExpectedLists& jetzt, Change art) {
  std::vector<std::string> result;
  const struct {
    const char* name;
    std::vector<std::string> fields::ExpectedLists::*fieldList;
  } forms[] = {{"USt1H", &fields::ExpectedLists::ust1h}, {"USt1A", &fields::ExpectedLists::ust1a}};
  for (const auto& form : forms) {
    const auto& a = previous.*form.fieldList;
    const auto& b = jetzt.*form.fieldList;
    const auto ids = art == Change::added     ? minus(b, a)
                     : art == Change::removed ? minus(a, b)
                                              : changedOnes(a, year - 1, b, year);
    for (const std::string& id : ids) {
      result.push_back(std::string(form.name) + " " + id);
    }
  }
  return result;
}

TEST(FeldpflegeChanges, EveryStepOfBothFormsAsTold) {
  const auto lists = fields::expectedLists();
  const ordered_json answer = jsonOf({"changes"});
  EXPECT_EQ(answer["jahr1"], lists.begin()->first);
  EXPECT_EQ(answer["jahr2"], lists.rbegin()->first);
  ASSERT_EQ(answer["years"].size(), lists.size() - 1);
  auto previous = lists.begin();
  for (const auto& schritt : answer["years"]) {
    const auto jetzt = std::next(previous);
    SCOPED_TRACE(jetzt->first);
    EXPECT_EQ(schritt["jahr1"], previous->first);
    EXPECT_EQ(schritt["jahr2"], jetzt->first);
    const int year = jetzt->first;
    EXPECT_EQ(formAndField(schritt["added"]), expectedChanges(year, previous->second, jetzt->second, Change::added));
    EXPECT_EQ(formAndField(schritt["removed"]),
              expectedChanges(year, previous->second, jetzt->second, Change::removed));
    EXPECT_EQ(formAndField(schritt["changed"]),
              expectedChanges(year, previous->second, jetzt->second, Change::changed));
    previous = jetzt;
  }
}

TEST(FeldpflegeChanges, ARangeOfYearsAndItsTable) {
  const ordered_json bereich = jsonOf({"changes", "2004", "2007"});
  std::vector<int> schritte;
  for (const auto& schritt : bereich["years"]) {
    schritte.push_back(schritt["jahr2"].get<int>());
  }
  EXPECT_EQ(schritte, (std::vector<int>{2005, 2006, 2007}));
  // From the one year before the last on, one step.
  EXPECT_EQ(jsonOf({"changes", std::to_string(feldstamm::daten::letztesJahr - 1)})["years"].size(), 1u);

  const ProgramRun table = runFeldpflege({"changes", "2009", "2010"});
  ASSERT_EQ(table.status, statusAnswered) << table.error;
  const auto z = lines(table.output);
  ASSERT_EQ(z.size(), 4u) << table.output;
  EXPECT_EQ(z[0].rfind("year  change  form   sortId  field  kennzahl", 0), 0u) << z[0];
  EXPECT_EQ(z[1],
            "2010  added   USt1A  58001   21     21        N       13         no          1            1            1");

  const ProgramRun csv = runFeldpflege({"--csv", "changes", "2009", "2010"});
  EXPECT_EQ(lines(csv.output).at(1), "2010,added,USt1A,58001,21,21,N,13,no,1,1,1,,,");
}

// A range of one year has no step: the header alone, status 0, and a hint
// on standard error that names a range with a step, in the data's years.
TEST(FeldpflegeChanges, ARangeOfOneYearGivesAHint) {
  const std::string last = std::to_string(feldstamm::daten::letztesJahr);
  const std::string beforeLast = std::to_string(feldstamm::daten::letztesJahr - 1);
  const std::string first = std::to_string(feldstamm::daten::erstesJahr);
  const std::string second = std::to_string(feldstamm::daten::erstesJahr + 1);
  const std::string lastHint = "feldpflege: hint: changes compares each year with the next; " + last +
                               " is the last year of the data: give an earlier JAHR1, as in changes " + beforeLast +
                               " " + last + "\n";
  const struct {
    std::vector<std::string> arguments;
    std::string hint;
  } cases[] = {
      {{"changes", last}, lastHint},
      {{"changes", last, last}, lastHint},
      {{"--csv", "changes", last}, lastHint},
      {{"changes", first, first},
       "feldpflege: hint: changes compares each year with the next; JAHR1 and JAHR2 are both " + first +
           ": give a later JAHR2, as in changes " + first + " " + second + "\n"},
      // Two years or more: no hint.
      {{"changes", beforeLast, last}, ""},
      {{"changes"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const ProgramRun outcome = runFeldpflege(c.arguments);
    EXPECT_EQ(outcome.status, statusAnswered);
    EXPECT_EQ(outcome.error, c.hint);
    if (!c.hint.empty() && c.arguments.front() == "changes") {
      // The header alone.
      const auto z = lines(outcome.output);
      ASSERT_EQ(z.size(), 1u) << outcome.output;
      EXPECT_EQ(z[0].rfind("year  change  form  sortId  field", 0), 0u) << z[0];
    }
  }
  // The JSON holds no step, as before.
  std::vector<std::string> json = {"--json", "changes", last};
  const ProgramRun outcome = runFeldpflege(json);
  EXPECT_EQ(outcome.error, lastHint);
  EXPECT_EQ(ordered_json::parse(outcome.output)["years"].size(), 0u);
}

TEST(FeldpflegeChanges, NoStepsWithoutTwoYears) {
  const DataSet data;
  EXPECT_TRUE(yearChanges(data, {}).empty());
  EXPECT_TRUE(yearChanges(data, {2005}).empty());
  const auto two = yearChanges(data, {2002, 2010});
  ASSERT_EQ(two.size(), 1u);
  EXPECT_EQ(two[0].fromYear, 2002);
  EXPECT_EQ(two[0].toYear, 2010);
}

// Fields that come, go, stay on one form or on both: their history from
// feldpflege against the lists and records as told.
const char* const historyFields[] = {"21", "38", "09", "54", "45", "51", "BERATER_PLZ"};

TEST(FeldpflegeHistory, KnownChanges) {
  const auto lists = fields::expectedLists();
  const auto records = kennzahlen::expectedRecords();
  for (const char* field : historyFields) {
    SCOPED_TRACE(field);
    const ordered_json answer = jsonOf({"history", field});
    EXPECT_EQ(answer["field"], field);
    ASSERT_EQ(answer["years"].size(), lists.size());
    auto year = lists.begin();
    std::vector<std::string> davor;
    for (const auto& entry : answer["years"]) {
      SCOPED_TRACE(year->first);
      EXPECT_EQ(entry["jahr"], year->first);
      std::vector<std::string> forms;
      for (const auto& f : entry["forms"]) {
        forms.push_back(f["form"].get<std::string>());
        EXPECT_EQ(f["field"], field);
        EXPECT_FALSE(f["format"].is_null());
      }
      std::vector<std::string> want;
      for (const auto& [name, fieldList] : {std::pair{"USt1H", &year->second.ust1h}, {"USt1A", &year->second.ust1a}}) {
        if (std::find(fieldList->begin(), fieldList->end(), field) != fieldList->end()) {
          want.emplace_back(name);
        }
      }
      EXPECT_EQ(forms, want);
      // Changed: other forms than the year before, or other columns.
      const bool changed = year != lists.begin() &&
                           (want != davor || kennzahlen::changesFrom(records, field, year->first - 1, year->first));
      EXPECT_EQ(entry["changed"], changed);
      davor = want;
      ++year;
    }
  }
}

TEST(FeldpflegeHistory, TableMarksTheChangedYearsAndShowsAbsentOnes) {
  const ProgramRun outcome = runFeldpflege({"history", "54"});
  ASSERT_EQ(outcome.status, statusAnswered) << outcome.error;
  const auto z = lines(outcome.output);
  ASSERT_EQ(z.size(), 1 + years::allYears().size()) << outcome.output;
  EXPECT_EQ(z[1].rfind("2002           USt1A            58001   54     54        N       13", 0), 0u) << z[1];
  // A year without the field says whether it went that year.
  EXPECT_EQ(z[4], "2005  *        removed");
  EXPECT_EQ(z[5], "2006           not on any form");

  // The same words in the form's cell of the CSV, before a field came too.
  const ProgramRun csv = runFeldpflege({"--csv", "history", "21"});
  ASSERT_EQ(csv.status, statusAnswered) << csv.error;
  EXPECT_EQ(lines(csv.output).at(1), "2002,,not on any form,,,,,,,,,");
}

}  // namespace
}  // namespace feldstamm::feldpflege_cli::test
