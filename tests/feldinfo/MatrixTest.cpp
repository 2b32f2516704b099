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
  void vergleiche(const std::string& fall, const A& ist, const B& soll) {
    if (!(ist == soll)) {
      std::ostringstream out;
      out << fall << ": " << ::testing::PrintToString(ist) << " instead of " << ::testing::PrintToString(soll);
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
  const Model modell{};
};

TEST_P(Matrix, FormulareAndTheFormOfEachField) {
  Deviations ab;
  const auto felderListe = modell.allFields();
  for (int jahr = feldstamm::daten::erstesJahr - 1; jahr <= feldstamm::daten::letztesJahr + 1; ++jahr) {
    const Veranlagungszeitraum vz(jahr, "YYYY");
    for (const Type& typ : typen) {
      const std::string basis = std::to_string(jahr) + "/" + typ.unterfallart.getText().str();
      const bool hatFormular = Model::supported(jahr) && (typ.nummer == 57 || typ.nummer == 58);
      const char* name = typ.nummer == 57 ? "USt1H" : "USt1A";
      const unsigned long sortId = typ.nummer == 57 ? 57001 : 58001;

      const auto forms = service().getFormulare(typ.unterfallart, vz);
      ab.vergleiche(basis + " forms", forms.size(), hatFormular ? 1u : 0u);
      for (const Formular& f : forms) {
        ab.vergleiche(basis + " forms name", f.getName().str(), std::string(name));
        ab.vergleiche(basis + " forms sortId", f.getSortId(), sortId);
        ab.vergleiche(basis + " forms year", f.getVeranlagungszeitraum().getJahr(), jahr);
        ab.vergleiche(basis + " forms type", f.getUnterfallart().getNummer(), typ.nummer);
        ab.vergleiche(basis + " forms wert1/2", f.getWert1() * 10 + f.getWert2(), 10ul);
      }

      for (const std::string& feld : felderListe) {
        const std::string fall = basis + "/\"" + feld + "\"";
        const bool soll = modell.onFormular(jahr, typ.nummer, feld);
        Formular formular(Veranlagungszeitraum(1999, "YYYY"), Unterfallart("vorher"), "vorher", 1, 2, 3);
        ab.vergleiche(fall + " form", service().getFormularFuerFeld(typ.unterfallart, vz, feld, formular), soll);
        ab.vergleiche(fall + " hatForm", service().hatFormularFuerFeld(typ.unterfallart, vz, feld), soll);
        ab.vergleiche(fall + " form name", formular.getName().str(), std::string(soll ? name : "vorher"));
        ab.vergleiche(fall + " form sortId", formular.getSortId(), soll ? sortId : 1ul);
        ab.vergleiche(fall + " form year", formular.getVeranlagungszeitraum().getJahr(), soll ? jahr : 1999);
      }
    }
  }
  EXPECT_TRUE(keine(ab));
}

TEST_P(Matrix, MetaInformationAndFormatOfEachField) {
  Deviations ab;
  const auto felderListe = modell.allFields();
  for (int jahr = feldstamm::daten::erstesJahr - 1; jahr <= feldstamm::daten::letztesJahr + 1; ++jahr) {
    const Veranlagungszeitraum vz(jahr, "YYYY");
    const std::string meldung = "Jahr: " + std::to_string(jahr) + " wird nicht unterst\xFCtzt!";
    for (const Type& typ : {typen[1], typen[4]}) {  // the type plays no part here
      for (const std::string& feld : felderListe) {
        const std::string fall = std::to_string(jahr) + "/" + typ.unterfallart.getText().str() + "/\"" + feld + "\"";
        KennzahlMetaInformation info;
        info.setKennzahl("vorher");
        FeldFormat format('?');
        if (!Model::supported(jahr)) {
          for (int operation = 0; operation < 2; ++operation) {
            std::string gefangen = "nothing";
            try {
              if (operation == 0) {
                service().getKennzahlMetaInformation(typ.unterfallart, vz, FeldSchluessel(feld, 0, 0), info);
              } else {
                service().getFeldFormat(typ.unterfallart, vz, feld, format);
              }
            } catch (const std::logic_error& e) {
              gefangen = e.what();
            }
            ab.vergleiche(fall + (operation == 0 ? " meta throws" : " format throws"), gefangen, meldung);
          }
          ab.vergleiche(fall + " meta untouched", info.getKennzahl().str(), std::string("vorher"));
          ab.vergleiche(fall + " format untouched", format.getCode(), '?');
          continue;
        }
        const kennzahlen::Expected* soll = modell.satz(jahr, feld);
        ab.vergleiche(fall + " meta",
                      service().getKennzahlMetaInformation(typ.unterfallart, vz, FeldSchluessel(feld, 0, 0), info),
                      soll != nullptr);
        ab.vergleiche(fall + " format", service().getFeldFormat(typ.unterfallart, vz, feld, format), soll != nullptr);
        if (soll == nullptr) {
          ab.vergleiche(fall + " meta untouched", info.getKennzahl().str(), std::string("vorher"));
          ab.vergleiche(fall + " format untouched", format.getCode(), '?');
          continue;
        }
        const std::string kennzahl = soll->kennzahl.size() == 1 ? "0" + soll->kennzahl : soll->kennzahl;
        ab.vergleiche(fall + " feldName", info.getFeldName().str(), feld);
        ab.vergleiche(fall + " year", info.getVeranlagungszeitraum().getJahr(), jahr);
        ab.vergleiche(fall + " sonderDruck", info.getSonderDruck().str(), std::string());
        ab.vergleiche(fall + " sachbereich", info.getSachbereich().str(), soll->sachbereich);
        ab.vergleiche(fall + " untersachbereich", info.getUntersachbereich().str(), std::string());
        ab.vergleiche(fall + " kennzahl", info.getKennzahl().str(), kennzahl);
        ab.vergleiche(fall + " zeilenindex", info.getZeilenindex(), 1ul);
        ab.vergleiche(fall + " hatFuehrende0", info.getHatFuehrende0(), soll->hatFuehrende0);
        ab.vergleiche(fall + " lfdNrVordruck", info.getLfdNrVordruck(), 1ul);
        ab.vergleiche(fall + " maxLaenge", info.getMaxLaenge(),
                      soll->maxLaenge.empty() ? 0 : std::stoi(soll->maxLaenge));
        ab.vergleiche(fall + " maxMZI", info.getMaxMZI(), 1u);
        ab.vergleiche(fall + " eingefKZ", static_cast<int>(info.getEingefKZ()), 0);
        ab.vergleiche(fall + " format", info.getFormat().getCode(), soll->format);
        ab.vergleiche(fall + " getFeldFormat", format.getCode(), soll->format);
        // Form copy 2 is served by no record; the line index does not matter.
        KennzahlMetaInformation zwei;
        ab.vergleiche(fall + " lfdNr 2",
                      service().getKennzahlMetaInformation(typ.unterfallart, vz, FeldSchluessel(feld, 2, 0), zwei),
                      false);
        KennzahlMetaInformation zeile;
        service().getKennzahlMetaInformation(typ.unterfallart, vz, FeldSchluessel(feld, 1, 5), zeile);
        ab.vergleiche(fall + " zeile 5", zeile.getKennzahl().str(), kennzahl);
      }
    }
  }
  EXPECT_TRUE(keine(ab));
}

INSTANTIATE_TEST_SUITE_P(Service, Matrix, ::testing::Values(Source::direkt, Source::geladen),
                         feldstamm::test::sourceName);

}  // namespace
