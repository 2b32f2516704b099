/*
 * Puts the query functions to a fake service and checks both what reaches it and what becomes of
 * its answers. The fake notes each question before it chooses by the field id whether to find,
 * miss or throw, so calls that throw are counted too. Answers must keep the order of the fields,
 * and an exception must stay with the field that caused it. Texts go to the service in
 * Windows-1252 and come back in the answers as UTF-8.
 */
#include "tools/feldinfo_cli/Queries.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "host/interface/FeldSchluessel.h"

namespace {

using feldstamm::feldinfo_cli::Answer;
using feldstamm::feldinfo_cli::askForm;
using feldstamm::feldinfo_cli::askFormat;
using feldstamm::feldinfo_cli::askForms;
using feldstamm::feldinfo_cli::askMeta;
using feldstamm::feldinfo_cli::FieldArgument;
using feldstamm::feldinfo_cli::hasError;
using feldstamm::feldinfo_cli::Query;
using kova::common::Formular;
using kova::data::KennzahlMetaInformation;

// What the service was asked, one entry per call.
struct Question {
  int unterfallartNumber;        // as the sub-case type was built
  std::string unterfallartText;  // its text
  int year;                      // the period's year
  std::int32_t invalid;          // the period's invalid flag
  std::string field;             // the field id (empty for getFormulare)
  std::uint32_t lfdNr;           // the key's running number (meta only)
  std::uint32_t line;            // the key's line index (meta only)
};

// A service that answers by the field id: "da" is found, "wirft" throws a
// standard exception with a Windows-1252 text, "fremd" throws something that
// is no std::exception, everything else is not found.
class FakeService : public kova::service::FeldInfoDatenService {
 public:
  // Mutable because the service's methods are const and still have to note what they were asked.
  mutable std::vector<Question> questions;
  // Makes getFormulare throw. It needs a switch of its own, as it gets no field id to choose by.
  bool formsThrows = false;

  bool getFeldFormat(const Unterfallart& ua, const Veranlagungszeitraum& vz, const KovaString& field,
                     FeldFormat& format) const override {
    // Noted before answerFound, which may throw; otherwise the questions for "wirft" and "fremd"
    // would be missing from the count.
    record(ua, vz, field, 0, 0);
    if (answerFound(field)) {
      format = FeldFormat('N');
      return true;
    }
    return false;
  }
  bool getKennzahlMetaInformation(const Unterfallart& ua, const Veranlagungszeitraum& vz, const FeldSchluessel& key_,
                                  KennzahlMetaInformation& info) const override {
    record(ua, vz, key_.getFeldkennung(), key_.getLfdNrVordruck(), key_.getZeilenindex());
    if (answerFound(key_.getFeldkennung())) {
      // The value is made from the id, "Kzda" for "da", so a test can tell that the answer belongs
      // to its field.
      info.setKennzahl("Kz" + key_.getFeldkennung());
      return true;
    }
    return false;
  }
  bool hatFormularFuerFeld(const Unterfallart&, const Veranlagungszeitraum&, const KovaString&) const override {
    // ADD_FAILURE marks the test as failed but does not leave the function, so a return value is
    // still needed.
    ADD_FAILURE() << "the tool never asks hatFormularFuerFeld";
    return false;
  }
  std::list<Formular> getFormulare(const Unterfallart& ua, const Veranlagungszeitraum& vz) const override {
    record(ua, vz, "", 0, 0);
    if (formsThrows) {
      // FC is ü in Windows-1252. The text is the one answerFound throws, so both can be compared
      // with errorUtf8.
      throw std::logic_error("Jahr: 2011 wird nicht unterst\xFCtzt!");
    }
    return {Formular(vz, ua, "USt1H", 57001, 1, 0)};
  }
  bool getFormularFuerFeld(const Unterfallart& ua, const Veranlagungszeitraum& vz, const KovaString& field,
                           Formular& form) const override {
    record(ua, vz, field, 0, 0);
    if (answerFound(field)) {
      form = Formular(vz, ua, "USt1A", 58001, 1, 0);
      return true;
    }
    return false;
  }

 private:
  void record(const Unterfallart& ua, const Veranlagungszeitraum& vz, const KovaString& field, std::uint32_t lfdNr,
              std::uint32_t line) const {
    // The order of the entries is the order of the calls, which the tests rely on when they index
    // questions.
    questions.push_back(
        {ua.getNummer(), ua.getText().str(), vz.getJahr(), vz.getUngueltig(), field.str(), lfdNr, line});
  }
  // Decides the outcome for the three methods that ask about one field. Its exceptions pass
  // through them to the query function under test.
  static bool answerFound(const KovaString& field) {
    if (field.str() == "wirft") {
      throw std::logic_error("Jahr: 2011 wird nicht unterst\xFCtzt!");
    }
    if (field.str() == "fremd") {
      throw 42;
    }
    return field.str() == "da";
  }
};

// Each pair holds the id as UTF-8 and as Windows-1252, which are the same for ASCII. Both ids that
// throw have an id before them, and "weg" follows "wirft", so the query has to go on after an
// exception.
const std::vector<FieldArgument> fields = {{"da", "da"}, {"wirft", "wirft"}, {"weg", "weg"}, {"fremd", "fremd"}};
// What the fake throws, after conversion: the single byte FC has become C3 BC.
const char* const errorUtf8 = "Jahr: 2011 wird nicht unterst\xC3\xBCtzt!";

// The pattern every per-field query must give for `fields`.
template <typename Value>
void checkPattern(const std::vector<Answer<Value>>& answers) {
  // Leaves this helper at once on a wrong size, so the loop never reads past the four expected
  // entries.
  ASSERT_EQ(answers.size(), 4u);
  const struct {
    const char* field;
    bool found;
    // Tells a field that was not found from one that failed: neither has a value, but only the
    // failed one has an error.
    std::optional<std::string> error;
  } expected[] = {
      {"da", true, std::nullopt},
      {"wirft", false, errorUtf8},
      {"weg", false, std::nullopt},
      {"fremd", false, "unknown exception"},
  };
  for (std::size_t i = 0; i < answers.size(); ++i) {
    EXPECT_EQ(answers[i].field, expected[i].field);
    EXPECT_EQ(answers[i].value.has_value(), expected[i].found) << expected[i].field;
    EXPECT_EQ(answers[i].error, expected[i].error) << expected[i].field;
  }
  EXPECT_TRUE(hasError(answers));
}

TEST(Queries, EachFieldIsAskedAndAnExceptionStaysWithItsField) {
  FakeService service;
  const Query query{"58", "58", 2010, {}, 0, 0};

  const auto forms = askForm(service, query, fields);
  checkPattern(forms);
  EXPECT_EQ(forms[0].value->getName().str(), "USt1A");

  const auto formats = askFormat(service, query, fields);
  checkPattern(formats);
  EXPECT_EQ(formats[0].value->getCode(), 'N');

  const auto metas = askMeta(service, query, fields);
  checkPattern(metas);
  EXPECT_EQ(metas[0].value->getKennzahl().str(), "Kzda");

  // One call for each field and query, 3 * 4 = 12, with those that threw included.
  EXPECT_EQ(service.questions.size(), 3 * fields.size());
}

TEST(Queries, TheServiceGetsTheQuerysValues) {
  const struct {
    Query query;
    // The number the sub-case type takes from its text: 58 for "58", and keineNummer for a text
    // that is no number.
    int number;
    std::int32_t invalid;
  } cases[] = {
      {{"58", "58", 2010, {}, 0, 0}, 58, 0},
      {{"B\xC3\xBC", "B\xFC", 2005, {}, 0, 0}, Unterfallart::keineNummer, 0},
      {{"57", "57", -5, {}, 0, 0}, 57, 1},  // a negative year makes an invalid period
  };
  for (const auto& c : cases) {
    FakeService service;
    // This call comes first and askFormat second; the checks on questions[0] and questions[1]
    // depend on that order.
    askForms(service, c.query);
    // The two forms of the id differ on purpose, so that handing over the UTF-8 one would show.
    askFormat(service, c.query, {{"x", "\xFC"}});
    ASSERT_EQ(service.questions.size(), 2u);
    for (const auto& question : service.questions) {
      EXPECT_EQ(question.unterfallartNumber, c.number) << c.query.unterfallartUtf8;
      EXPECT_EQ(question.unterfallartText, c.query.unterfallart) << c.query.unterfallartUtf8;
      EXPECT_EQ(question.invalid, c.invalid) << c.query.year;
    }
    EXPECT_EQ(service.questions[0].field, "");
    EXPECT_EQ(service.questions[1].field, "\xFC");  // the Windows-1252 form
  }
}

TEST(Queries, MetaAsksWithTheKeysNumbers) {
  FakeService service;
  // The last two values are the running number and the line index. They differ from each other and
  // from 0, so a swapped or dropped one is noticed.
  const Query query{"58", "58", 2010, {}, 3, 7};
  askMeta(service, query, {{"09", "09"}});
  ASSERT_EQ(service.questions.size(), 1u);
  EXPECT_EQ(service.questions[0].field, "09");
  EXPECT_EQ(service.questions[0].lfdNr, 3u);
  EXPECT_EQ(service.questions[0].line, 7u);
  EXPECT_EQ(service.questions[0].year, 2010);
}

TEST(Queries, FormsKeepTheListOrAnError) {
  FakeService service;
  const Query query{"57", "57", 2005, {}, 0, 0};
  const auto answer = askForms(service, query);
  EXPECT_FALSE(answer.error);
  ASSERT_EQ(answer.forms.size(), 1u);
  EXPECT_EQ(answer.forms.front().getSortId(), 57001u);

  // The same service and query now fail, so the change in the answer comes from the exception
  // alone.
  service.formsThrows = true;
  const auto error = askForms(service, query);
  EXPECT_EQ(error.error, errorUtf8);
  // With an error the list stays empty, so no form is given beside it.
  EXPECT_TRUE(error.forms.empty());
}

TEST(Queries, NoErrorWhenEveryFieldIsAnswered) {
  FakeService service;
  // "weg" is not found, which is an answer and not an error.
  const auto answers = askFormat(service, {"58", "58", 2010, {}, 0, 0}, {{"da", "da"}, {"weg", "weg"}});
  EXPECT_FALSE(hasError(answers));
  // An empty list of fields gives no answers and therefore no error.
  EXPECT_FALSE(hasError(askFormat(service, {"58", "58", 2010, {}, 0, 0}, {})));
}

}  // namespace
