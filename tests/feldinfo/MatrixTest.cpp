// Every year of the data and the one on each side of it, sub-case types
// given as numbers, as texts and as a name, and every field id of the data
// plus unknown ones: each answer of the service against the forms and
// Kennzahl data as they are told.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/Jahre.h"
#include "tests/feldinfo/ServiceSource.h"
#include "tests/support/ExpectedFields.h"
#include "tests/support/ExpectedKennzahlen.h"

namespace {

using feldstamm::test::ServiceSourceTest;
using feldstamm::test::Source;
using kova::common::Formular;
using kova::data::KennzahlMetaInformation;

namespace fields = feldstamm::test::fields;
namespace kennzahlen = feldstamm::test::kennzahlen;
namespace years = feldstamm::test::years;

// The expected world: the forms' lists by year and the Kennzahl records.
struct Model {
  std::map<int, fields::ExpectedLists> listen = fields::expectedLists();
  kennzahlen::Records saetze = kennzahlen::expectedRecords();

  static bool supported(int jahr) { return jahr >= years::firstYear && jahr <= years::lastYear; }

  bool onFormular(int jahr, int nummer, const std::string& feld) const {
    const auto it = listen.find(jahr);
    if (it == listen.end() || (nummer != 57 && nummer != 58)) {
      return false;
    }
    const auto& liste = nummer == 57 ? it->second.ust1h : it->second.ust1a;
    return std::find(liste.begin(), liste.end(), feld) != liste.end();
  }

  const kennzahlen::Expected* satz(int jahr, const std::string& feld) const {
    return kennzahlen::recordIn(saetze, feld, jahr);
  }

  // Every field id that any year of the data knows, and some it does not.
  std::set<std::string> allFields() const {
    std::set<std::string> result = {"", "99", "00", "9", "berater_plz", "BERATER_PLZ ", "09 ", "BERATER", "X"};
    for (const auto& [jahr, l] : listen) {
      result.insert(l.ust1h.begin(), l.ust1h.end());
      result.insert(l.ust1a.begin(), l.ust1a.end());
    }
    for (const auto& [name, s] : saetze) {
      result.insert(name);
    }
    return result;
  }
};

struct Type {
  Unterfallart unterfallart;
  int nummer;  // the number the forms are matched by
};

// clang-format off
const Type typen[] = {
    {Unterfallart(57), 57}, {Unterfallart(58), 58}, {Unterfallart("57"), 57},
    {Unterfallart("58"), 58}, {Unterfallart("Bilanz"), -99}, {Unterfallart(59), 59},
};
// clang-format on

// Collects the mismatches, so that one check names every failing case.
class Deviations {
 public:
  template <typename A, typename B>
  void vergleiche(const std::string& testCase, const A& actual, const B& want) {
    if (!(actual == want)) {
      std::ostringstream out;
      out << testCase << ": " << ::testing::PrintToString(actual) << " instead of " << ::testing::PrintToString(want);
      liste.push_back(out.str());
    }
  }
  std::vector<std::string> liste;
};

::testing::AssertionResult keine(const Deviations& a) {
  if (a.liste.empty()) {
    return ::testing::AssertionSuccess();
  }
  auto failure = ::testing::AssertionFailure() << a.liste.size() << " mismatches, the first ones:\n";
  for (std::size_t i = 0; i < a.liste.size() && i < 30; ++i) {
    failure << "  " << a.liste[i] << "\n";
  }
  return failure;
}

class Matrix : public ServiceSourceTest {
 protected:
  const Model model{};
};

TEST_P(Matrix, FormulareAndTheFormOfEachField) {
  Deviations ab;
  const auto fieldList = model.allFields();
  for (int jahr = feldstamm::daten::erstesJahr - 1; jahr <= feldstamm::daten::letztesJahr + 1; ++jahr) {
    const Veranlagungszeitraum vz(jahr, "YYYY");
    for (const Type& typ : typen) {
      const std::string base = std::to_string(jahr) + "/" + typ.unterfallart.getText().str();
      const bool hatFormular = Model::supported(jahr) && (typ.nummer == 57 || typ.nummer == 58);
      const char* name = typ.nummer == 57 ? "USt1H" : "USt1A";
      const unsigned long sortId = typ.nummer == 57 ? 57001 : 58001;

      const auto forms = service().getFormulare(typ.unterfallart, vz);
      ab.vergleiche(base + " forms", forms.size(), hatFormular ? 1u : 0u);
      for (const Formular& f : forms) {
        ab.vergleiche(base + " forms name", f.getName().str(), std::string(name));
        ab.vergleiche(base + " forms sortId", f.getSortId(), sortId);
        ab.vergleiche(base + " forms year", f.getVeranlagungszeitraum().getJahr(), jahr);
        ab.vergleiche(base + " forms type", f.getUnterfallart().getNummer(), typ.nummer);
        ab.vergleiche(base + " forms wert1/2", f.getWert1() * 10 + f.getWert2(), 10ul);
      }

      for (const std::string& feld : fieldList) {
        const std::string testCase = base + "/\"" + feld + "\"";
        const bool want = model.onFormular(jahr, typ.nummer, feld);
        Formular formular(Veranlagungszeitraum(1999, "YYYY"), Unterfallart("vorher"), "vorher", 1, 2, 3);
        ab.vergleiche(testCase + " form", service().getFormularFuerFeld(typ.unterfallart, vz, feld, formular), want);
        ab.vergleiche(testCase + " hatForm", service().hatFormularFuerFeld(typ.unterfallart, vz, feld), want);
        ab.vergleiche(testCase + " form name", formular.getName().str(), std::string(want ? name : "vorher"));
        ab.vergleiche(testCase + " form sortId", formular.getSortId(), want ? sortId : 1ul);
        ab.vergleiche(testCase + " form year", formular.getVeranlagungszeitraum().getJahr(), want ? jahr : 1999);
      }
    }
  }
  EXPECT_TRUE(keine(ab));
}

TEST_P(Matrix, MetaInformationAndFormatOfEachField) {
  Deviations ab;
  const auto fieldList = model.allFields();
  for (int jahr = feldstamm::daten::erstesJahr - 1; jahr <= feldstamm::daten::letztesJahr + 1; ++jahr) {
    const Veranlagungszeitraum vz(jahr, "YYYY");
    const std::string meldung = "Jahr: " + std::to_string(jahr) + " wird nicht unterst\xFCtzt!";
    for (const Type& typ : {typen[1], typen[4]}) {  // the type plays no part here
      for (const std::string& feld : fieldList) {
        const std::string testCase =
            std::to_string(jahr) + "/" + typ.unterfallart.getText().str() + "/\"" + feld + "\"";
        KennzahlMetaInformation info;
        info.setKennzahl("vorher");
        FeldFormat format('?');
        if (!Model::supported(jahr)) {
          for (int operation = 0; operation < 2; ++operation) {
            std::string caught = "nothing";
            try {
              if (operation == 0) {
                service().getKennzahlMetaInformation(typ.unterfallart, vz, FeldSchluessel(feld, 0, 0), info);
              } else {
                service().getFeldFormat(typ.unterfallart, vz, feld, format);
              }
            } catch (const std::logic_error& e) {
              caught = e.what();
            }
            ab.vergleiche(testCase + (operation == 0 ? " meta throws" : " format throws"), caught, meldung);
          }
          ab.vergleiche(testCase + " meta untouched", info.getKennzahl().str(), std::string("vorher"));
          ab.vergleiche(testCase + " format untouched", format.getCode(), '?');
          continue;
        }
        const kennzahlen::Expected* want = model.satz(jahr, feld);
        ab.vergleiche(testCase + " meta",
                      service().getKennzahlMetaInformation(typ.unterfallart, vz, FeldSchluessel(feld, 0, 0), info),
                      want != nullptr);
        ab.vergleiche(testCase + " format", service().getFeldFormat(typ.unterfallart, vz, feld, format),
                      want != nullptr);
        if (want == nullptr) {
          ab.vergleiche(testCase + " meta untouched", info.getKennzahl().str(), std::string("vorher"));
          ab.vergleiche(testCase + " format untouched", format.getCode(), '?');
          continue;
        }
        const std::string kennzahl = want->kennzahl.size() == 1 ? "0" + want->kennzahl : want->kennzahl;
        ab.vergleiche(testCase + " feldName", info.getFeldName().str(), feld);
        ab.vergleiche(testCase + " year", info.getVeranlagungszeitraum().getJahr(), jahr);
        ab.vergleiche(testCase + " sonderDruck", info.getSonderDruck().str(), std::string());
        ab.vergleiche(testCase + " sachbereich", info.getSachbereich().str(), want->sachbereich);
        ab.vergleiche(testCase + " untersachbereich", info.getUntersachbereich().str(), std::string());
        ab.vergleiche(testCase + " kennzahl", info.getKennzahl().str(), kennzahl);
        ab.vergleiche(testCase + " zeilenindex", info.getZeilenindex(), 1ul);
        ab.vergleiche(testCase + " hatFuehrende0", info.getHatFuehrende0(), want->hatFuehrende0);
        ab.vergleiche(testCase + " lfdNrVordruck", info.getLfdNrVordruck(), 1ul);
        ab.vergleiche(testCase + " maxLaenge", info.getMaxLaenge(),
                      want->maxLaenge.empty() ? 0 : std::stoi(want->maxLaenge));
        ab.vergleiche(testCase + " maxMZI", info.getMaxMZI(), 1u);
        ab.vergleiche(testCase + " eingefKZ", static_cast<int>(info.getEingefKZ()), 0);
        ab.vergleiche(testCase + " format", info.getFormat().getCode(), want->format);
        ab.vergleiche(testCase + " getFeldFormat", format.getCode(), want->format);
        // Form copy 2 is served by no record; the line index does not matter.
        KennzahlMetaInformation two;
        ab.vergleiche(testCase + " lfdNr 2",
                      service().getKennzahlMetaInformation(typ.unterfallart, vz, FeldSchluessel(feld, 2, 0), two),
                      false);
        KennzahlMetaInformation zeile;
        service().getKennzahlMetaInformation(typ.unterfallart, vz, FeldSchluessel(feld, 1, 5), zeile);
        ab.vergleiche(testCase + " zeile 5", zeile.getKennzahl().str(), kennzahl);
      }
    }
  }
  EXPECT_TRUE(keine(ab));
}

INSTANTIATE_TEST_SUITE_P(Service, Matrix, ::testing::Values(Source::direct, Source::geladen),
                         feldstamm::test::sourceName);

}  // namespace
