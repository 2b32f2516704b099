/*
 * Runs the query functions against a fake service that answers by the field id and records what it
 * was asked, so no plug-in is needed. A test builds an `Abfrage`, passes it with a list of fields
 * to `askForm`, `askFormat` or `askMeta`, or without one to `askForms`, and then checks both
 * sides: the answers returned and the calls in `fragen`. The fake also throws, since a query
 * function must turn an exception into an error text and still go on to the next field.
 */
#include "tools/feldinfo_cli/Queries.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "host/interface/FeldSchluessel.h"

namespace {

using feldstamm::feldinfo_cli::Abfrage;
using feldstamm::feldinfo_cli::Answer;
using feldstamm::feldinfo_cli::askForm;
using feldstamm::feldinfo_cli::askFormat;
using feldstamm::feldinfo_cli::askForms;
using feldstamm::feldinfo_cli::askMeta;
using feldstamm::feldinfo_cli::FieldArgument;
using feldstamm::feldinfo_cli::hasError;
using kova::common::Formular;
using kova::data::KennzahlMetaInformation;

// What the service was asked, one entry per call.
struct Question {
  int unterfallartNumber;        // as the sub-case type was built
  std::string unterfallartText;  // its text
  int jahr;                      // the period's year
  std::int32_t ungueltig;        // the period's invalid flag
  std::string feld;              // the field id (empty for getFormulare)
  std::uint32_t lfdNr;           // the key's running number (meta only)
  std::uint32_t zeile;           // the key's line index (meta only)
};

// A service that answers by the field id: "da" is found, "wirft" throws a
// standard exception with a Windows-1252 text, "fremd" throws something that
// is no std::exception, everything else is not found.
class FakeService : public kova::service::FeldInfoDatenService {
 public:
  // Mutable because the service's methods are const and still have to note their calls.
  mutable std::vector<Question> fragen;
  // `getFormulare` gets no field id that could choose the answer, so a test switches its exception
  // on here.
  bool formsThrows = false;

  bool getFeldFormat(const Unterfallart& ua, const Veranlagungszeitraum& vz, const KovaString& feld,
                     FeldFormat& format) const override {
    // Recorded before `answerFound`, which may throw: a call that ends in an exception must count
    // as asked too.
    record(ua, vz, feld, 0, 0);
    if (answerFound(feld)) {
      format = FeldFormat('N');
      return true;
    }
    return false;
  }
  bool getKennzahlMetaInformation(const Unterfallart& ua, const Veranlagungszeitraum& vz,
                                  const FeldSchluessel& schluessel, KennzahlMetaInformation& info) const override {
    // The key is taken apart here, so a test can see which number ended up in which part of it.
    record(ua, vz, schluessel.getFeldkennung(), schluessel.getLfdNrVordruck(), schluessel.getZeilenindex());
    if (answerFound(schluessel.getFeldkennung())) {
      // The id is part of the value, so the answer for "da" is "Kzda" and can be traced back to
      // its field.
      info.setKennzahl("Kz" + schluessel.getFeldkennung());
      return true;
    }
    return false;
  }
  bool hatFormularFuerFeld(const Unterfallart&, const Veranlagungszeitraum&, const KovaString&) const override {
    // A call fails the running test at once, though the fake still returns normally.
    ADD_FAILURE() << "the tool never asks hatFormularFuerFeld";
    return false;
  }
  std::list<Formular> getFormulare(const Unterfallart& ua, const Veranlagungszeitraum& vz) const override {
    record(ua, vz, "", 0, 0);
    if (formsThrows) {
      throw std::logic_error("Jahr: 2011 wird nicht unterst\xFCtzt!");
    }
    // Sort id and name differ from those in `getFormularFuerFeld`, so the two answers can't be
    // mistaken for each other.
    return {Formular(vz, ua, "USt1H", 57001, 1, 0)};
  }
  bool getFormularFuerFeld(const Unterfallart& ua, const Veranlagungszeitraum& vz, const KovaString& feld,
                           Formular& formular) const override {
    record(ua, vz, feld, 0, 0);
    if (answerFound(feld)) {
      formular = Formular(vz, ua, "USt1A", 58001, 1, 0);
      return true;
    }
    return false;
  }

 private:
  void record(const Unterfallart& ua, const Veranlagungszeitraum& vz, const KovaString& feld, std::uint32_t lfdNr,
              std::uint32_t zeile) const {
    fragen.push_back({ua.getNummer(), ua.getText().str(), vz.getJahr(), vz.getUngueltig(), feld.str(), lfdNr, zeile});
  }
  // Decides for all three per-field methods, so one list of fields gives the same pattern with
  // each. The two exceptions pass through the calling method to the query function.
  static bool answerFound(const KovaString& feld) {
    if (feld.str() == "wirft") {
      throw std::logic_error("Jahr: 2011 wird nicht unterst\xFCtzt!");
    }
    if (feld.str() == "fremd") {
      // An int is not caught by a handler for `std::exception`; it has no text, so the answer can
      // only say "unknown exception".
      throw 42;
    }
    return feld.str() == "da";
  }
};

// Each entry holds the UTF-8 form and then the Windows-1252 form of an id. "wirft" stands before
// "weg" and "fremd", so the later answers prove that an exception does not end the loop.
const std::vector<FieldArgument> felder = {{"da", "da"}, {"wirft", "wirft"}, {"weg", "weg"}, {"fremd", "fremd"}};
// The fake's text after conversion: the single byte FC becomes the two bytes C3 BC.
const char* const errorUtf8 = "Jahr: 2011 wird nicht unterst\xC3\xBCtzt!";

// The pattern every per-field query must give for `felder`.
template <typename Wert>
void checkPattern(const std::vector<Answer<Wert>>& antworten) {
  // Must stop the check here on a wrong size, because the loop below uses the same index for
  // `expected`, which has four entries.
  ASSERT_EQ(antworten.size(), 4u);
  const struct {
    const char* feld;
    bool gefunden;
    // "weg" has neither value nor error: not found is an answer, and only an exception sets
    // `fehler`.
    std::optional<std::string> fehler;
  } expected[] = {
      {"da", true, std::nullopt},
      {"wirft", false, errorUtf8},
      {"weg", false, std::nullopt},
      {"fremd", false, "unknown exception"},
  };
  for (std::size_t i = 0; i < antworten.size(); ++i) {
    EXPECT_EQ(antworten[i].feld, expected[i].feld);
    EXPECT_EQ(antworten[i].wert.has_value(), expected[i].gefunden) << expected[i].feld;
    EXPECT_EQ(antworten[i].fehler, expected[i].fehler) << expected[i].feld;
  }
  EXPECT_TRUE(hasError(antworten));
}

// Passes the same four fields through the three per-field queries and looks at the value of "da"
// in each, as `checkPattern` tests only that there is one.
TEST(Queries, EachFieldIsAskedAndAnExceptionStaysWithItsField) {
  FakeService service;
  const Abfrage abfrage{"58", "58", 2010, {}, 0, 0};

  const auto formulare = askForm(service, abfrage, felder);
  checkPattern(formulare);
  EXPECT_EQ(formulare[0].wert->getName().str(), "USt1A");

  const auto formate = askFormat(service, abfrage, felder);
  checkPattern(formate);
  EXPECT_EQ(formate[0].wert->getCode(), 'N');

  const auto metas = askMeta(service, abfrage, felder);
  checkPattern(metas);
  EXPECT_EQ(metas[0].wert->getKennzahl().str(), "Kzda");

  // Three queries with four fields make 12 calls, so no field was skipped after an exception and
  // none was asked twice.
  EXPECT_EQ(service.fragen.size(), 3 * felder.size());
}

// The sub-case type has to reach the service in its Windows-1252 form. A text that is no number,
// as in the second case, still gets there, with `keineNummer` as its number.
TEST(Queries, TheServiceGetsTheQuerysValues) {
  const struct {
    Abfrage abfrage;
    int nummer;
    std::int32_t ungueltig;
  } cases[] = {
      {{"58", "58", 2010, {}, 0, 0}, 58, 0},
      {{"B\xC3\xBC", "B\xFC", 2005, {}, 0, 0}, Unterfallart::keineNummer, 0},
      {{"57", "57", -5, {}, 0, 0}, 57, 1},  // a negative year makes an invalid period
  };
  for (const auto& c : cases) {
    FakeService service;
    askForms(service, c.abfrage);
    // The two forms of the field differ on purpose; with equal ones the test could not tell which
    // was passed on.
    askFormat(service, c.abfrage, {{"x", "\xFC"}});
    ASSERT_EQ(service.fragen.size(), 2u);
    for (const auto& frage : service.fragen) {
      EXPECT_EQ(frage.unterfallartNumber, c.nummer) << c.abfrage.unterfallartUtf8;
      EXPECT_EQ(frage.unterfallartText, c.abfrage.unterfallart) << c.abfrage.unterfallartUtf8;
      EXPECT_EQ(frage.ungueltig, c.ungueltig) << c.abfrage.jahr;
    }
    // `askForms` ran first and records an empty field; entry 1 is the call of `askFormat`.
    EXPECT_EQ(service.fragen[0].feld, "");
    EXPECT_EQ(service.fragen[1].feld, "\xFC");  // the Windows-1252 form
  }
}

TEST(Queries, MetaAsksWithTheKeysNumbers) {
  FakeService service;
  // 3 and 7 are unequal and not zero, so swapped or dropped numbers would show.
  const Abfrage abfrage{"58", "58", 2010, {}, 3, 7};
  askMeta(service, abfrage, {{"09", "09"}});
  ASSERT_EQ(service.fragen.size(), 1u);
  EXPECT_EQ(service.fragen[0].feld, "09");
  EXPECT_EQ(service.fragen[0].lfdNr, 3u);
  EXPECT_EQ(service.fragen[0].zeile, 7u);
  EXPECT_EQ(service.fragen[0].jahr, 2010);
}

TEST(Queries, FormsKeepTheListOrAnError) {
  FakeService service;
  const Abfrage abfrage{"57", "57", 2005, {}, 0, 0};
  const auto antwort = askForms(service, abfrage);
  EXPECT_FALSE(antwort.fehler);
  ASSERT_EQ(antwort.formulare.size(), 1u);
  EXPECT_EQ(antwort.formulare.front().getSortId(), 57001u);

  // The same service and query now fail: the text lands in `fehler` and the list stays empty.
  service.formsThrows = true;
  const auto fehler = askForms(service, abfrage);
  EXPECT_EQ(fehler.fehler, errorUtf8);
  EXPECT_TRUE(fehler.formulare.empty());
}

// A field that was not found does not count as an error, and neither does an empty list of fields.
TEST(Queries, NoErrorWhenEveryFieldIsAnswered) {
  FakeService service;
  const auto antworten = askFormat(service, {"58", "58", 2010, {}, 0, 0}, {{"da", "da"}, {"weg", "weg"}});
  EXPECT_FALSE(hasError(antworten));
  EXPECT_FALSE(hasError(askFormat(service, {"58", "58", 2010, {}, 0, 0}, {})));
}

}  // namespace
