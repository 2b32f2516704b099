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
int alsZahl(const std::string& maxLaenge) { return maxLaenge.empty() ? 0 : std::stoi(maxLaenge); }

struct Form {
  const char* unterfallart;
  const char* name;
  std::uint32_t sortId;
  std::vector<std::string> fields::ExpectedLists::*liste;
};
const Form forms[] = {
    {"57", "USt1H", fields::ust1h, &fields::ExpectedLists::ust1h},
    {"58", "USt1A", fields::ust1a, &fields::ExpectedLists::ust1a},
};

TEST(FeldpflegeList, YearsAndSubCaseTypesComeFromTheData) {
  const DataSet bestand;
  std::vector<int> jahre;
  for (const auto& [jahr, listen] : fields::expectedLists()) {
    jahre.push_back(jahr);
  }
  EXPECT_EQ(bestand.getYears(), jahre);
  std::vector<std::string> arten;
  for (const Unterfallart& art : bestand.getUnterfallArten()) {
    arten.push_back(art.getText().str());
  }
  EXPECT_EQ(arten, (std::vector<std::string>{"57", "58"}));
}

TEST(FeldpflegeList, EveryYearAndSubCaseTypeAsTold) {
  const auto saetze = kennzahlen::expectedRecords();
  for (const auto& [jahr, listen] : fields::expectedLists()) {
    std::size_t imJahr = 0;
    for (const Form& form : forms) {
      SCOPED_TRACE(std::string(form.unterfallart) + " " + std::to_string(jahr));
      const ordered_json antwort = jsonOf({"list", form.unterfallart, std::to_string(jahr)});
      const auto& erwartet = listen.*form.liste;
      const auto& liste = antwort["fields"];
      ASSERT_EQ(liste.size(), erwartet.size());
      EXPECT_EQ(antwort["count"], erwartet.size());
      imJahr += liste.size();
      for (std::size_t i = 0; i < erwartet.size(); ++i) {
        const auto& zeile = liste[i];
        SCOPED_TRACE(erwartet[i]);
        EXPECT_EQ(zeile["form"], form.name);
        EXPECT_EQ(zeile["sortId"], form.sortId);
        EXPECT_EQ(zeile["field"], erwartet[i]);
        const kennzahlen::Expected* satz = kennzahlen::recordIn(saetze, erwartet[i], jahr);
        ASSERT_NE(satz, nullptr);
        EXPECT_EQ(zeile["kennzahl"], satz->kennzahl);
        EXPECT_EQ(zeile["format"], std::string(1, satz->format));
        EXPECT_EQ(zeile["maxLaenge"], alsZahl(satz->maxLaenge));
        EXPECT_EQ(zeile["fuehrende0"], satz->hatFuehrende0);
        EXPECT_EQ(zeile["sachbereich"], satz->sachbereich);
        // The same in every record of the data.
        EXPECT_EQ(zeile["zeilenindex"], 1);
        EXPECT_EQ(zeile["lfdNrBis"], 1);
      }
    }
    EXPECT_EQ(imJahr, listen.ust1h.size() + listen.ust1a.size());
    if (jahr == 2002) {
      EXPECT_EQ(imJahr, 154u);
    }
  }
}

TEST(FeldpflegeList, TableAndCsvHaveAHeaderAndOneRowPerField) {
  const ProgramRun tabelle = runFeldpflege({"list", "58", "2010"});
  const ProgramRun csv = runFeldpflege({"--csv", "list", "58", "2010"});
  ASSERT_EQ(tabelle.status, statusAnswered) << tabelle.fehler;
  ASSERT_EQ(csv.status, statusAnswered) << csv.fehler;
  const auto tabellenZeilen = zeilen(tabelle.ausgabe);
  const auto csvZeilen = zeilen(csv.ausgabe);
  ASSERT_EQ(tabellenZeilen.size(), 1 + fields::expectedLists()[2010].ust1a.size());
  ASSERT_EQ(csvZeilen.size(), tabellenZeilen.size());
  EXPECT_EQ(csvZeilen[0], "form,sortId,field,kennzahl,format,maxLaenge,fuehrende0,sachbereich,zeilenindex,lfdNrBis");
  EXPECT_EQ(csvZeilen[1], "USt1A,58001,09,9,C,95,yes,1,1,1");
  EXPECT_EQ(tabellenZeilen[0].rfind("form   sortId  field", 0), 0u) << tabellenZeilen[0];
  // DATENLIEFERANT_STRASSE has no maximum length: the host gets 0.
  EXPECT_NE(csv.ausgabe.find("\nUSt1A,58001,DATENLIEFERANT_STRASSE,,C,0,yes,,1,1\n"), std::string::npos);
}

}  // namespace
}  // namespace feldstamm::feldpflege_cli::test
