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
  // Per year the field ids of each of the two forms, ust1h and ust1a.
  std::map<int, fields::ExpectedLists> lists = fields::expectedLists();
  kennzahlen::Records records = kennzahlen::expectedRecords();

  // Both ends are included. The bounds are those of the forms' history, while the loops below run
  // over feldstamm::daten's years and one more on each side.
  static bool supported(int year) { return year >= years::firstYear && year <= years::lastYear; }

  // Gives false for a year without lists and for each number other than 57 and 58, so "Bilanz"
  // (-99) and 59 are expected to match no form.
  bool onFormular(int year, int number, const std::string& field) const {
    const auto it = lists.find(year);
    if (it == lists.end() || (number != 57 && number != 58)) {
      return false;
    }
    const auto& list = number == 57 ? it->second.ust1h : it->second.ust1a;
    return std::find(list.begin(), list.end(), field) != list.end();
  }

  // Null means that the service should find nothing for this field in this year.
  const kennzahlen::Expected* record(int year, const std::string& field) const {
    return kennzahlen::recordIn(records, field, year);
  }

  // Every field id that any year of the data knows, and some it does not.
  std::set<std::string> allFields() const {
    // Near misses show that ids are compared whole and exactly: other case, a trailing blank, a
    // shortened id, a missing leading zero. What is expected of them still comes from the model,
    // not from this list.
    std::set<std::string> result = {"", "99", "00", "9", "berater_plz", "BERATER_PLZ ", "09 ", "BERATER", "X"};
    // The ids of all years are joined, so each is also asked in years that lack it: "21", on its
    // form only from 2010 on, must be refused for 2009. The set keeps an id that several years
    // carry from being asked twice.
    for (const auto& [year, l] : lists) {
      result.insert(l.ust1h.begin(), l.ust1h.end());
      result.insert(l.ust1a.begin(), l.ust1a.end());
    }
    for (const auto& [name, s] : records) {
      result.insert(name);
    }
    return result;
  }
};

// Pairs the key given to the service with the number expected to count: the text "57" behaves as
// the number 57, while a name such as "Bilanz" gets -99 and matches no form.
struct Type {
  Unterfallart unterfallart;
  int number;  // the number the forms are matched by
};

// clang-format off
const Type types[] = {
    {Unterfallart(57), 57}, {Unterfallart(58), 58}, {Unterfallart("57"), 57},
    {Unterfallart("58"), 58}, {Unterfallart("Bilanz"), -99}, {Unterfallart(59), 59},
};
// clang-format on

// Collects the mismatches, so that one check names every failing case.
class Deviations {
 public:
  // Takes two types so that, for example, a size can be compared with an unsigned literal; they
  // need only == and a form that googletest can print. The printing happens on a mismatch alone.
  template <typename A, typename B>
  void comparisons(const std::string& testCase, const A& actual, const B& want) {
    if (!(actual == want)) {
      std::ostringstream out;
      out << testCase << ": " << ::testing::PrintToString(actual) << " instead of " << ::testing::PrintToString(want);
      list.push_back(out.str());
    }
  }
  std::vector<std::string> list;
};

::testing::AssertionResult keine(const Deviations& a) {
  if (a.list.empty()) {
    return ::testing::AssertionSuccess();
  }
  auto failure = ::testing::AssertionFailure() << a.list.size() << " mismatches, the first ones:\n";
  // Stops after 30 entries to keep the output readable when one error breaks thousands of cases;
  // the line above still gives the full number.
  for (std::size_t i = 0; i < a.list.size() && i < 30; ++i) {
    failure << "  " << a.list[i] << "\n";
  }
  return failure;
}

class Matrix : public ServiceSourceTest {
 protected:
  // Built anew for each test and each source, and const, so no check can alter the expectations of
  // a later one.
  const Model model{};
};

TEST_P(Matrix, FormulareAndTheFormOfEachField) {
  Deviations ab;
  // Fetched once, as the same ids are asked for each combination of year and type.
  const auto fieldList = model.allFields();
  for (int year = feldstamm::daten::erstesJahr - 1; year <= feldstamm::daten::letztesJahr + 1; ++year) {
    const Veranlagungszeitraum vz(year, "YYYY");
    for (const Type& type : types) {
      const std::string base = std::to_string(year) + "/" + type.unterfallart.getText().str();
      // A form is expected only if both the year and the type fit; each of the two alone must give
      // an empty list.
      const bool hatFormular = Model::supported(year) && (type.number == 57 || type.number == 58);
      // Types other than 57 and 58 fall to the USt1A values here, which does not matter: no form
      // is expected for them, so the field checks below take the preset values instead.
      const char* name = type.number == 57 ? "USt1H" : "USt1A";
      const unsigned long sortId = type.number == 57 ? 57001 : 58001;

      const auto forms = service().getFormulare(type.unterfallart, vz);
      ab.comparisons(base + " forms", forms.size(), hatFormular ? 1u : 0u);
      for (const Formular& f : forms) {
        ab.comparisons(base + " forms name", f.getName().str(), std::string(name));
        ab.comparisons(base + " forms sortId", f.getSortId(), sortId);
        ab.comparisons(base + " forms year", f.getVeranlagungszeitraum().getJahr(), year);
        ab.comparisons(base + " forms type", f.getUnterfallart().getNummer(), type.number);
        // Checks both numbers in one step: wert1 1 and wert2 0 give 1 * 10 + 0 = 10.
        ab.comparisons(base + " forms wert1/2", f.getWert1() * 10 + f.getWert2(), 10ul);
      }

      for (const std::string& field : fieldList) {
        const std::string testCase = base + "/\"" + field + "\"";
        const bool want = model.onFormular(year, type.number, field);
        // A fresh form for each field, so an earlier hit cannot pass for a result. Its year 1999,
        // name "vorher" and sort id 1 occur in no expected answer and must survive a miss.
        Formular form(Veranlagungszeitraum(1999, "YYYY"), Unterfallart("vorher"), "vorher", 1, 2, 3);
        ab.comparisons(testCase + " form", service().getFormularFuerFeld(type.unterfallart, vz, field, form), want);
        // Has to agree with the lookup above for hits and misses alike.
        ab.comparisons(testCase + " hatForm", service().hatFormularFuerFeld(type.unterfallart, vz, field), want);
        ab.comparisons(testCase + " form name", form.getName().str(), std::string(want ? name : "vorher"));
        // 1 is the sort id that the form was created with.
        ab.comparisons(testCase + " form sortId", form.getSortId(), want ? sortId : 1ul);
        ab.comparisons(testCase + " form year", form.getVeranlagungszeitraum().getJahr(), want ? year : 1999);
      }
    }
  }
  EXPECT_TRUE(keine(ab));
}

TEST_P(Matrix, MetaInformationAndFormatOfEachField) {
  Deviations ab;
  const auto fieldList = model.allFields();
  for (int year = feldstamm::daten::erstesJahr - 1; year <= feldstamm::daten::letztesJahr + 1; ++year) {
    const Veranlagungszeitraum vz(year, "YYYY");
    // \xFC is a single byte, the Latin-1 code of the u with umlaut. A hex escape takes in all hex
    // digits that follow it; the t after it is none, so the literal needs no split here.
    const std::string message = "Jahr: " + std::to_string(year) + " wird nicht unterst\xFCtzt!";
    // Picks by position 58, which has forms, and "Bilanz", which has none; reordering types
    // changes what is tested.
    for (const Type& type : {types[1], types[4]}) {  // the type plays no part here
      for (const std::string& field : fieldList) {
        const std::string testCase =
            std::to_string(year) + "/" + type.unterfallart.getText().str() + "/\"" + field + "\"";
        KennzahlMetaInformation info;
        // Marks the record, so that a miss or an exception that had already written to it would
        // show.
        info.setKennzahl("vorher");
        FeldFormat format('?');
        // An unsupported year has to throw for each field id, known or not, and not merely report
        // a miss.
        if (!Model::supported(year)) {
          for (int operation = 0; operation < 2; ++operation) {
            // Stays as it is if the call does not throw, so a missing exception appears as a
            // mismatch of texts.
            std::string caught = "nothing";
            try {
              if (operation == 0) {
                service().getKennzahlMetaInformation(type.unterfallart, vz, FeldSchluessel(field, 0, 0), info);
              } else {
                service().getFeldFormat(type.unterfallart, vz, field, format);
              }
            } catch (const std::logic_error& e) {
              caught = e.what();
            }
            ab.comparisons(testCase + (operation == 0 ? " meta throws" : " format throws"), caught, message);
          }
          ab.comparisons(testCase + " meta untouched", info.getKennzahl().str(), std::string("vorher"));
          ab.comparisons(testCase + " format untouched", format.getCode(), '?');
          // There is no record to compare with in such a year, so the remaining checks are
          // skipped.
          continue;
        }
        const kennzahlen::Expected* want = model.record(year, field);
        ab.comparisons(testCase + " meta",
                       service().getKennzahlMetaInformation(type.unterfallart, vz, FeldSchluessel(field, 0, 0), info),
                       want != nullptr);
        ab.comparisons(testCase + " format", service().getFeldFormat(type.unterfallart, vz, field, format),
                       want != nullptr);
        if (want == nullptr) {
          ab.comparisons(testCase + " meta untouched", info.getKennzahl().str(), std::string("vorher"));
          ab.comparisons(testCase + " format untouched", format.getCode(), '?');
          continue;
        }
        // The data keep the Kennzahl without padding and the service pads a single character: "9"
        // becomes "09", while "21" and an empty text stay.
        const std::string kennzahl = want->kennzahl.size() == 1 ? "0" + want->kennzahl : want->kennzahl;
        ab.comparisons(testCase + " feldName", info.getFeldName().str(), field);
        ab.comparisons(testCase + " year", info.getVeranlagungszeitraum().getJahr(), year);
        ab.comparisons(testCase + " sonderDruck", info.getSonderDruck().str(), std::string());
        ab.comparisons(testCase + " sachbereich", info.getSachbereich().str(), want->sachbereich);
        ab.comparisons(testCase + " untersachbereich", info.getUntersachbereich().str(), std::string());
        ab.comparisons(testCase + " kennzahl", info.getKennzahl().str(), kennzahl);
        ab.comparisons(testCase + " zeilenindex", info.getZeilenindex(), 1ul);
        ab.comparisons(testCase + " hatFuehrende0", info.getHatFuehrende0(), want->hatFuehrende0);
        // The key asked for copy 0, yet the answer carries the record's own number, 1.
        ab.comparisons(testCase + " lfdNrVordruck", info.getLfdNrVordruck(), 1ul);
        // The data hold the length as text and the service gives a number, with 0 for an empty
        // text.
        ab.comparisons(testCase + " maxLaenge", info.getMaxLaenge(),
                       want->maxLaenge.empty() ? 0 : std::stoi(want->maxLaenge));
        ab.comparisons(testCase + " maxMZI", info.getMaxMZI(), 1u);
        // The records hold a blank here, which the service reports as 0. The cast makes the
        // comparison one of plain numbers.
        ab.comparisons(testCase + " eingefKZ", static_cast<int>(info.getEingefKZ()), 0);
        ab.comparisons(testCase + " format", info.getFormat().getCode(), want->format);
        // The same format has to arrive by both calls, within the full record and alone.
        ab.comparisons(testCase + " getFeldFormat", format.getCode(), want->format);
        // Form copy 2 is served by no record; the line index does not matter.
        KennzahlMetaInformation two;
        ab.comparisons(testCase + " lfdNr 2",
                       service().getKennzahlMetaInformation(type.unterfallart, vz, FeldSchluessel(field, 2, 0), two),
                       false);
        KennzahlMetaInformation line;
        service().getKennzahlMetaInformation(type.unterfallart, vz, FeldSchluessel(field, 1, 5), line);
        ab.comparisons(testCase + " zeile 5", line.getKennzahl().str(), kennzahl);
      }
    }
  }
  EXPECT_TRUE(keine(ab));
}

// Runs each test once per source. sourceName turns every value but direct into "Loaded", so a
// further source needs a name of its own there: googletest rejects duplicate test names.
INSTANTIATE_TEST_SUITE_P(Service, Matrix, ::testing::Values(Source::direct, Source::geladen),
                         feldstamm::test::sourceName);

}  // namespace
