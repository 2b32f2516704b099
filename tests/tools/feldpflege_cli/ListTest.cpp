// list for every year and sub-case type against the forms' lists and the
// Kennzahl data as they are told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ExpectedFields.h"
#include "tests/support/ExpectedKennzahlen.h"
#include "tests/tools/feldpflege_cli/Run.h"
#include "tools/feldpflege_cli/DataSet.h"

namespace feldstamm::feldpflege_cli::test {
namespace {

namespace fields = feldstamm::test::fields;
namespace kennzahlen = feldstamm::test::kennzahlen;
using nlohmann::ordered_json;

// The host's integer of a maximum-length text: 0 for an empty one.
int asNumber(const std::string& maxLaenge) { return maxLaenge.empty() ? 0 : std::stoi(maxLaenge); }

// Ties a sub-case type to its form. The pointer to member lets one loop pick the matching list out
// of each year's ExpectedLists, as in lists.*form.fieldList, without a branch per form.
struct Form {
  const char* unterfallart;
  const char* name;
  std::uint32_t sortId;
  std::vector<std::string> fields::ExpectedLists::*fieldList;
};
const Form forms[] = {
    {"57", "USt1H", fields::ust1h, &fields::ExpectedLists::ust1h},
    {"58", "USt1A", fields::ust1a, &fields::ExpectedLists::ust1a},
};

TEST(FeldpflegeList, YearsAndSubCaseTypesComeFromTheData) {
  const DataSet data;
  std::vector<int> years;
  for (const auto& [year, lists] : fields::expectedLists()) {
    years.push_back(year);
  }
  // Vectors compare in order, so getYears() must give each year once and in the order in which
  // expectedLists() runs.
  EXPECT_EQ(data.getYears(), years);
  std::vector<std::string> arten;
  for (const Unterfallart& art : data.getUnterfallArten()) {
    arten.push_back(art.getText().str());
  }
  EXPECT_EQ(arten, (std::vector<std::string>{"57", "58"}));
}

TEST(FeldpflegeList, EveryYearAndSubCaseTypeAsTold) {
  const auto records = kennzahlen::expectedRecords();
  for (const auto& [year, lists] : fields::expectedLists()) {
    std::size_t inYear = 0;
    for (const Form& form : forms) {
      SCOPED_TRACE(std::string(form.unterfallart) + " " + std::to_string(year));
      const ordered_json answer = jsonOf({"list", form.unterfallart, std::to_string(year)});
      const auto& want = lists.*form.fieldList;
      const auto& fieldList = answer["fields"];
      // The loop below indexes the answer by the positions of want, so a wrong size has to end the
      // test here.
      ASSERT_EQ(fieldList.size(), want.size());
      EXPECT_EQ(answer["count"], want.size());
      inYear += fieldList.size();
      for (std::size_t i = 0; i < want.size(); ++i) {
        const auto& line = fieldList[i];
        SCOPED_TRACE(want[i]);
        EXPECT_EQ(line["form"], form.name);
        EXPECT_EQ(line["sortId"], form.sortId);
        EXPECT_EQ(line["field"], want[i]);
        // The record is looked up by field and year, since the metadata of one field can differ
        // between years.
        const kennzahlen::Expected* record = kennzahlen::recordIn(records, want[i], year);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(line["kennzahl"], record->kennzahl);
        // The answer holds the format as text, while the record keeps a char. A bare char would
        // reach the JSON comparison as a number.
        EXPECT_EQ(line["format"], std::string(1, record->format));
        EXPECT_EQ(line["maxLaenge"], asNumber(record->maxLaenge));
        EXPECT_EQ(line["fuehrende0"], record->hatFuehrende0);
        EXPECT_EQ(line["sachbereich"], record->sachbereich);
        // The same in every record of the data.
        EXPECT_EQ(line["zeilenindex"], 1);
        EXPECT_EQ(line["lfdNrBis"], 1);
      }
    }
    EXPECT_EQ(inYear, lists.ust1h.size() + lists.ust1a.size());
    // A number written out here, so that one year is also checked against something not computed
    // from the expected lists.
    if (year == 2002) {
      EXPECT_EQ(inYear, 154u);
    }
  }
}

TEST(FeldpflegeList, TableAndCsvHaveAHeaderAndOneRowPerField) {
  const ProgramRun table = runFeldpflege({"list", "58", "2010"});
  const ProgramRun csv = runFeldpflege({"--csv", "list", "58", "2010"});
  ASSERT_EQ(table.status, statusAnswered) << table.error;
  ASSERT_EQ(csv.status, statusAnswered) << csv.error;
  const auto tableLines = lines(table.output);
  const auto csvLines = lines(csv.output);
  // The 1 is the header line. The CSV must have as many lines as the table.
  ASSERT_EQ(tableLines.size(), 1 + fields::expectedLists()[2010].ust1a.size());
  ASSERT_EQ(csvLines.size(), tableLines.size());
  EXPECT_EQ(csvLines[0], "form,sortId,field,kennzahl,format,maxLaenge,fuehrende0,sachbereich,zeilenindex,lfdNrBis");
  // Field 09 has the Kennzahl 9, without the zero, and the flag for leading zeros reads yes here,
  // where the JSON answer is compared with the record's own value.
  EXPECT_EQ(csvLines[1], "USt1A,58001,09,9,C,95,yes,1,1,1");
  // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
  // remaining column widths open.
  EXPECT_EQ(tableLines[0].rfind("form   sortId  field", 0), 0u) << tableLines[0];
  // DATENLIEFERANT_STRASSE has no maximum length: the host gets 0.
  EXPECT_NE(csv.output.find("\nUSt1A,58001,DATENLIEFERANT_STRASSE,,C,0,yes,,1,1\n"), std::string::npos);
}

}  // namespace
}  // namespace feldstamm::feldpflege_cli::test
