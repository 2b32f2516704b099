/*
 * Checks how the questions for a data service are gathered, put to it and written as sorted JSON
 * lines. The questions form a QuerySpace, built from a plugin's registration, an older dump or
 * both, with extra field ids from a file. A fake service with known answers and exceptions stands
 * in for the plugin, so a line's content can be told from its query alone. The tests of the line
 * writing hand dumpLines a space made by hand, apart from the registration, which is then needed
 * just for the register line. The remaining tests cover what is read back: field files, older
 * dumps and the longest line.
 */
#include "tools/dump/Dump.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>

#include "host/interface/FeldSchluessel.h"
#include "host/interface/KovaErweiterung.h"
#include "tests/support/ExpectThrow.h"
#include "tests/support/ScratchFolder.h"
#include "tools/cli/UsageError.h"
#include "tools/dump/DumpReader.h"
#include "tools/dump/FieldFile.h"
#include "tools/dump/QuerySpace.h"

namespace {

using feldstamm::cli::UsageError;
using feldstamm::dump::dumpLines;
using feldstamm::dump::QuerySpace;
using feldstamm::dump::querySpaceOf;
using feldstamm::dump::querySpaceOfDump;
using feldstamm::dump::querySpaceToAsk;
using feldstamm::dump::readFieldFile;
using feldstamm::dump::RegistrationResult;
using feldstamm::dump::wrongFieldIds;
using feldstamm::test::throwsWithMessage;
using kova::common::Formular;
using kova::data::KennzahlMetaInformation;
using nlohmann::json;

// The field ids of a small data set, in byte order.
constexpr std::string_view dataIds[] = {"09", "10", "BERATER_ORT"};

Veranlagungszeitraum year(int j) { return Veranlagungszeitraum(j, "YYYY"); }

// A registration of the sub-case types 57 and 58 with the given years each.
RegistrationResult registration(const std::map<int, std::list<Veranlagungszeitraum>>& years) {
  // An empty map, or a type with an empty list, goes through as it is; the test of the
  // registrations that cannot be dumped relies on that.
  KovaUaVzServiceErweiterung::UnterfallartMap map;
  for (const auto& [number, periods] : years) {
    map[Unterfallart(number)] = periods;
  }
  // The name, the type and both version texts set here come back in the expected answer to the
  // register query, so a change here needs one there.
  auto fieldInfo = std::make_shared<KovaFeldInfoDatenServiceErweiterung>(map);
  fieldInfo->setServiceFactoryName("fabrik");
  return {{KOVA_PLUGIN_TYP_STAMMDATEN}, "1, 2", "3, 4", {fieldInfo}};
}

// One wrong id of each kind is made, from the first id that suits: lower case, a leading zero
// dropped, a zero appended, and last the empty id. From "09", "10" and "BERATER_ORT" come
// "berater_ort", "9", "090" and "". The vectors are compared whole, so the order counts too.
TEST(Dump, FalseFieldIds) {
  struct Case {
    std::vector<std::string_view> ids;
    std::vector<std::string> expected_;
  };
  // The appended zero goes to the first id alone: "10" gives "100", but "Ab_1" gives no "Ab_10".
  // Without any ids the empty one is still asked for.
  const Case cases_[] = {
      {{"09", "10", "BERATER_ORT"}, {"berater_ort", "9", "090", ""}},
      {{"10", "Ab_1"}, {"ab_1", "100", ""}},  // no leading zero to drop
      {{"0", "12"}, {"00", ""}},              // "0" alone has no zero to drop, no letter
      {{}, {""}},
  };
  for (const Case& case_ : cases_) {
    EXPECT_EQ(wrongFieldIds(case_.ids), case_.expected_) << ::testing::PrintToString(case_.ids);
  }
}

// The space goes a little past what is registered, so that a dump also shows the answers to
// unknown input: one number after the highest type, one sub-case given by name, and a year on
// either side.
TEST(Dump, QuerySpaceFollowsTheRegistration) {
  const QuerySpace space =
      querySpaceOf(registration({{57, {year(2005), year(2003)}}, {58, {year(2004)}}}), dataIds, {"zusatz", "09"});
  // An assertion that ends the test, since the lines below index the four entries.
  ASSERT_EQ(space.subCases.size(), 4u);
  EXPECT_EQ(space.subCases[0].number, 57);
  EXPECT_EQ(space.subCases[1].number, 58);
  EXPECT_EQ(space.subCases[2].number, 59);
  EXPECT_FALSE(space.subCases[2].isName);
  EXPECT_TRUE(space.subCases[3].isName);
  EXPECT_EQ(space.subCases[3].name, feldstamm::dump::subCaseName);
  // The registered years 2005, 2003 and 2004 come unsorted and spread over two types; the result
  // is one ascending list with 2002 and 2006 added at its ends.
  EXPECT_EQ(space.years, (std::vector<std::int32_t>{2002, 2003, 2004, 2005, 2006}));
  EXPECT_EQ(space.lfdNrn, (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(space.lines, (std::vector<std::uint32_t>{0, 1, 2}));

  std::vector<std::string> fields;
  for (const auto& field : space.fields) {
    fields.push_back(field.utf8);
  }
  // The search for doubles below compares neighbours only, so it proves something just when the
  // list is sorted.
  EXPECT_TRUE(std::is_sorted(fields.begin(), fields.end()));
  EXPECT_EQ(std::adjacent_find(fields.begin(), fields.end()), fields.end()) << "a field id twice";
  for (const std::string_view id : {"", "9", "090", "zusatz", "BERATER_ORT"}) {
    EXPECT_NE(std::find(fields.begin(), fields.end(), id), fields.end()) << id;
  }
  // Three ids of the data set, four wrong ones made from them, and "zusatz". The "09" given
  // besides is already in the data set and must not count again: 3 + 4 + 1 = 8.
  EXPECT_EQ(fields.size(), std::size(dataIds) + 4 + 1);
}

// Either no type at all or a type without periods is an error, not an empty dump.
TEST(Dump, RegistrationWithoutSubCaseTypesOrPeriodsCannotBeDumped) {
  EXPECT_THROW(querySpaceOf(registration({}), dataIds, {}), feldstamm::loader::LoadError);
  EXPECT_THROW(querySpaceOf(registration({{57, {}}}), dataIds, {}), feldstamm::loader::LoadError);
}

// A service that answers by field id and year: in 2003 the Kennzahl lookups
// throw the standard exception and getFormulare something that is none; "da"
// is found; "kritzelt" is not found but its caller's object is changed all
// the same; everything else is not found.
class FakeService : public kova::service::FeldInfoDatenService {
 public:
  // The year is checked before the field, so 2003 throws for any id, "kritzelt" included. In other
  // years "kritzelt" gets its format written and then still falls into the branch that returns
  // false.
  bool getFeldFormat(const Unterfallart&, const Veranlagungszeitraum& vz, const KovaString& field,
                     FeldFormat& format) const override {
    checkYear(vz);
    if (field.str() == "kritzelt") {
      format = FeldFormat('X');
    }
    if (field.str() != "da") {
      return false;
    }
    format = FeldFormat('N');
    return true;
  }
  bool getKennzahlMetaInformation(const Unterfallart&, const Veranlagungszeitraum& vz, const FeldSchluessel& key_,
                                  KennzahlMetaInformation& info) const override {
    checkYear(vz);
    if (key_.getFeldkennung().str() != "da") {
      return false;
    }
    // The two numbers take different decimal places, so that a mix-up shows: running number 2 and
    // line index 1 give 21, swapped they would give 12.
    info.setMaxLaenge(static_cast<int>(key_.getLfdNrVordruck() * 10 + key_.getZeilenindex()));
    return true;
  }
  // There is no year check on this path, so 2003 gets a plain answer here while getFeldFormat
  // throws. The inner call is virtual and reaches the override of a derived class.
  bool hatFormularFuerFeld(const Unterfallart& ua, const Veranlagungszeitraum& vz,
                           const KovaString& field) const override {
    Formular form;
    return getFormularFuerFeld(ua, vz, field, form);
  }
  std::list<Formular> getFormulare(const Unterfallart& ua, const Veranlagungszeitraum& vz) const override {
    // The year comes before the sub-case type, so in 2003 a type other than 57 throws as well
    // instead of getting an empty list.
    if (vz.getJahr() == 2003) {
      throw 7;
    }
    if (ua.getNummer() != 57) {
      return {};
    }
    // The name holds the single byte FC, which is ü in Windows-1252. The expected answer has it in
    // UTF-8, so the dump must convert the texts it gets from the service.
    return {Formular(vz, ua, "F\xFC", 57001, 1, 0)};
  }
  bool getFormularFuerFeld(const Unterfallart& ua, const Veranlagungszeitraum& vz, const KovaString& field,
                           Formular& form) const override {
    // On a miss the caller's form stays untouched, and the expected answer then has "returned"
    // without a "form" member.
    if (field.str() != "da" || ua.getNummer() != 57) {
      return false;
    }
    form = Formular(vz, ua, "F", 57001, 1, 0);
    return true;
  }

 private:
  // The message carries a Windows-1252 byte as well, so that the text of an exception is seen to
  // be converted like a name.
  static void checkYear(const Veranlagungszeitraum& vz) {
    if (vz.getJahr() == 2003) {
      throw std::logic_error("Jahr: 2003 wird nicht unterst\xFCtzt!");
    }
  }
};

// The fake service, counting the questions put to it.
class CountingService : public FakeService {
 public:
  // Each override counts before it passes the question on, so a question that ends in an exception
  // counts too. The call names FakeService explicitly; without that it would dispatch to this same
  // override and recurse without end.
  bool getFeldFormat(const Unterfallart& ua, const Veranlagungszeitraum& vz, const KovaString& field,
                     FeldFormat& format) const override {
    ++asked;
    return FakeService::getFeldFormat(ua, vz, field, format);
  }
  bool getKennzahlMetaInformation(const Unterfallart& ua, const Veranlagungszeitraum& vz, const FeldSchluessel& key_,
                                  KennzahlMetaInformation& info) const override {
    ++asked;
    return FakeService::getKennzahlMetaInformation(ua, vz, key_, info);
  }
  bool hatFormularFuerFeld(const Unterfallart& ua, const Veranlagungszeitraum& vz,
                           const KovaString& field) const override {
    ++asked;
    return FakeService::hatFormularFuerFeld(ua, vz, field);
  }
  std::list<Formular> getFormulare(const Unterfallart& ua, const Veranlagungszeitraum& vz) const override {
    ++asked;
    return FakeService::getFormulare(ua, vz);
  }
  bool getFormularFuerFeld(const Unterfallart& ua, const Veranlagungszeitraum& vz, const KovaString& field,
                           Formular& form) const override {
    ++asked;
    return FakeService::getFormularFuerFeld(ua, vz, field, form);
  }
  // Mutable because the service's methods are const, and the test holds the service itself as
  // const.
  mutable std::size_t asked = 0;
};

struct Line {
  json query;
  json answer;
};

// Runs a whole dump of the space against a fresh fake and parses each line back into query and
// answer. The order is checked on the raw text, before parsing loses the order of the members.
std::vector<Line> dump(const QuerySpace& space) {
  const FakeService service;
  std::vector<std::string> lines;
  dumpLines(service, registration({{57, {year(2003)}}}), space,
            [&](const std::string& line) { lines.push_back(line); });
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
  std::vector<Line> read_;
  for (const std::string& text : lines) {
    const json object = json::parse(text);
    // A third member would otherwise be dropped unseen, since Line keeps only these two.
    EXPECT_EQ(object.size(), 2u) << text;
    read_.push_back({object.at("query"), object.at("answer")});
  }
  return read_;
}

// The one answer of the dump to the query.
json answer(const std::vector<Line>& lines, const json& query) {
  // Queries are compared as JSON values, so the order in which a test lists the members does not
  // matter.
  const auto found = std::find_if(lines.begin(), lines.end(), [&](const Line& line) { return line.query == query; });
  EXPECT_NE(found, lines.end()) << query.dump();
  // The expectation above does not end the test on a miss, so a null value is returned rather than
  // reading past the end.
  return found == lines.end() ? json() : found->answer;
}

// Small enough to count by hand, yet with each kind of outcome: a numbered and a named sub-case, a
// year that answers and one that throws, and fields that are found, not found, and not found but
// written to.
QuerySpace smallSpace() {
  QuerySpace space;
  space.subCases = {{false, 57, {}}, {true, 0, "Name"}};
  space.years = {2002, 2003};
  space.fields = {{"da", "da"}, {"kritzelt", "kritzelt"}, {"nicht", "nicht"}};
  space.lfdNrn = {0, 2};
  space.lines = {1};
  return space;
}

// The lines come in the order of their bytes as they are made, also where
// that is not the order of the numbers or of the ids' own bytes: numbers of
// other lengths, ids that JSON escapes, a space that sorts before the
// closing quote.
TEST(Dump, LinesAreMadeInTheOrderOfTheirBytes) {
  QuerySpace space;
  // In the text of a line the quote of a name sorts before the minus sign, and that before the
  // digits, so the names come first, then -1, 10 and 9. "A b" precedes "A" because a space is
  // lower than the closing quote.
  space.subCases = {{false, 10, {}}, {false, 9, {}}, {false, -1, {}}, {true, 0, "A b"}, {true, 0, "A"}};
  // As text 1000 and 1001 come before 998 and 999, so going through the years as numbers would
  // break the order.
  space.years = {998, 999, 1000, 1001};
  for (const std::string& field :
       std::vector<std::string>{"a", "a b", "a\x01", std::string("a\x7F"), std::string("a\""), std::string("a\\"),
                                std::string(""), std::string("\xC2\x85"), std::string("ab")}) {
    space.fields.push_back({field, field});
  }
  // What follows a number decides too. After a running number comes a comma, lower than any digit,
  // giving 0, 10, 2. The line index stands last in the query, and the closing brace is higher than
  // any digit, so there 11 comes before 1: 0, 11, 1.
  space.lfdNrn = {10, 2, 0};
  space.lines = {1, 0, 11};
  const CountingService service;
  std::vector<std::string> lines;
  std::vector<std::size_t> askedBefore;  // per line, the questions asked before it came
  dumpLines(service, registration({{57, {year(2003)}}}), space, [&](const std::string& line) {
    lines.push_back(line);
    askedBefore.push_back(service.asked);
  });
  // With greater_equal the search stops at the first pair that does not rise, so two equal lines
  // fail as well as two in the wrong order.
  EXPECT_EQ(std::adjacent_find(lines.begin(), lines.end(), std::greater_equal<>()), lines.end());
  // Each line is written as soon as its question is answered, not after
  // all of them: nothing but the query space is held. (The fake's
  // hatFormularFuerFeld asks its getFormularFuerFeld, two counts a line.)
  for (std::size_t i = 1; i < askedBefore.size(); ++i) {
    EXPECT_LE(askedBefore[i], askedBefore[i - 1] + 2) << lines[i];
  }
  // register; per sub-case type and year getFormulare, then per field three
  // queries and nine Kennzahl lookups
  EXPECT_EQ(lines.size(), 1u + 5u * 4u * (1u + 9u * (3u + 9u)));
}

TEST(Dump, EveryQueryOnceWithItsAnswer) {
  const auto lines = dump(smallSpace());
  std::map<std::string, std::size_t> perOperation;
  for (const Line& line : lines) {
    ++perOperation[line.query.at("op").get<std::string>()];
  }
  // 2 sub-case types, 2 years, 3 fields, 2 running numbers, 1 line index.
  EXPECT_EQ(perOperation, (std::map<std::string, std::size_t>{{"getFeldFormat", 12},
                                                              {"getFormularFuerFeld", 12},
                                                              {"getFormulare", 4},
                                                              {"getKennzahlMetaInformation", 24},
                                                              {"hatFormularFuerFeld", 12},
                                                              {"register", 1}}));

  // The nested braces become a JSON object because each inner pair starts with a string; otherwise
  // the library would make an array of them.
  struct Case {
    json query;
    json expected_;
  };
  const Case cases_[] = {
      {{{"op", "register"}}, json::parse(R"({"types":[1],"produktVersion":"1, 2","fileVersion":"3, 4",
           "extensions":[{"serviceFactoryName":"fabrik",
             "unterfallarten":[{"unterfallart":"57","veranlagungszeitraeume":["2003"]}]}]})")},
      {{{"op", "getFormulare"}, {"unterfallart", 57}, {"jahr", 2002}},
       json::parse(R"({"forms":[{"veranlagungszeitraum":"2002","unterfallart":"57","name":"Fü","sortId":57001,
           "wert1":1,"wert2":0}]})")},
      {{{"op", "getFormulare"}, {"unterfallart", "Name"}, {"jahr", 2002}}, json::parse(R"({"forms":[]})")},
      // A thrown object that is no standard exception: its type, no text.
      {{{"op", "getFormulare"}, {"unterfallart", 57}, {"jahr", 2003}}, json::parse(R"({"exception":{"type":"int"}})")},
      {{{"op", "getFeldFormat"}, {"unterfallart", 57}, {"jahr", 2002}, {"field", "da"}},
       json::parse(R"({"returned":true,"format":"N"})")},
      {{{"op", "getFeldFormat"}, {"unterfallart", 57}, {"jahr", 2002}, {"field", "nicht"}},
       json::parse(R"({"returned":false})")},
      // false, but the caller's object changed: that shows.
      {{{"op", "getFeldFormat"}, {"unterfallart", 57}, {"jahr", 2002}, {"field", "kritzelt"}},
       json::parse(R"({"returned":false,"format":"X"})")},
      {{{"op", "getFeldFormat"}, {"unterfallart", 57}, {"jahr", 2003}, {"field", "da"}},
       json::parse(R"({"exception":{"type":"std::logic_error","what":"Jahr: 2003 wird nicht unterstützt!"}})")},
      {{{"op", "getFormularFuerFeld"}, {"unterfallart", 57}, {"jahr", 2002}, {"field", "da"}},
       json::parse(R"({"returned":true,"form":{"veranlagungszeitraum":"2002","unterfallart":"57","name":"F",
           "sortId":57001,"wert1":1,"wert2":0}})")},
      {{{"op", "getFormularFuerFeld"}, {"unterfallart", "Name"}, {"jahr", 2002}, {"field", "da"}},
       json::parse(R"({"returned":false})")},
      {{{"op", "hatFormularFuerFeld"}, {"unterfallart", 57}, {"jahr", 2003}, {"field", "da"}},
       json::parse(R"({"returned":true})")},
      {{{"op", "hatFormularFuerFeld"}, {"unterfallart", 57}, {"jahr", 2003}, {"field", "nicht"}},
       json::parse(R"({"returned":false})")},
      {{{"op", "getKennzahlMetaInformation"},
        {"unterfallart", 57},
        {"jahr", 2003},
        {"field", "da"},
        {"lfdNr", 2},
        {"zeile", 1}},
       json::parse(R"({"exception":{"type":"std::logic_error","what":"Jahr: 2003 wird nicht unterstützt!"}})")},
      {{{"op", "getKennzahlMetaInformation"},
        {"unterfallart", 57},
        {"jahr", 2002},
        {"field", "nicht"},
        {"lfdNr", 0},
        {"zeile", 1}},
       json::parse(R"({"returned":false})")},
  };
  for (const Case& case_ : cases_) {
    EXPECT_EQ(answer(lines, case_.query), case_.expected_) << case_.query.dump();
  }
  // The running number and line index reach the key.
  const json meta = answer(lines, {{"op", "getKennzahlMetaInformation"},
                                   {"unterfallart", 57},
                                   {"jahr", 2002},
                                   {"field", "da"},
                                   {"lfdNr", 2},
                                   {"zeile", 1}});
  EXPECT_EQ(meta.at("returned"), true);
  // Running number 2 times 10 plus line index 1, as the fake computes it.
  EXPECT_EQ(meta.at("meta").at("maxLaenge"), 21);
}

// The longest line a dump can write, a meta query of the longest field id
// that --fields or standard input take, each of its bytes escaped as
// \u0001, is read back.
TEST(Dump, TheLongestLineADumpCanWriteIsReadBack) {
  // Byte 1 has no short escape in JSON, so each byte of the id takes six characters, the most a
  // single byte can need.
  const std::string field(feldstamm::dump::longestInputLine, '\x01');
  // The numbers are chosen for their length as text: -2147483647 has as many characters as the
  // lowest 32-bit number. The same query serves again at the end, where an answer of 200,000 such
  // bytes adds 1,200,000 characters and goes over the limit.
  nlohmann::ordered_json query = {{"op", "getKennzahlMetaInformation"},
                                  {"unterfallart", -2147483647},
                                  {"jahr", 9999},
                                  {"field", field},
                                  {"lfdNr", 4294967295u},
                                  {"zeile", 4294967295u}};
  const nlohmann::ordered_json answer = {
      {"exception", {{"type", std::string(200, 'T')}, {"what", std::string(2000, '\x7F')}}}};
  const std::string line = feldstamm::dump::dumpLine(query, answer);
  EXPECT_GT(line.size(), 6 * field.size());
  std::istringstream input(line + "\n");
  feldstamm::dump::DumpReader reader("OLD", "x", input);
  // The test must stop here if no line was read, because line() is used right after.
  ASSERT_FALSE(reader.atEnd());
  EXPECT_EQ(reader.line().query.at("field"), field);
  EXPECT_EQ(reader.line().answer, answer);

  // An answer that would make a line longer than can be read is not written.
  EXPECT_THROW(feldstamm::dump::dumpLine(query, {{"what", std::string(200'000, '\x01')}}),
               feldstamm::dump::DumpLineTooLong);
}

// One reader takes both forms, a plain list of ids or a dump whose queries name them. Either way
// the result is sorted and free of doubles.
TEST(Dump, FieldFileOfIdsOrOfADump) {
  const feldstamm::test::ScratchFolder scratch("abzug_felder");
  struct Case {
    const char* content;
    std::vector<std::string> expected_;
  };
  // In the plain list the carriage return is cut off, the blank line is no id, and the last line
  // needs no line end. In a dump the empty id is a real one and is kept, while the register query,
  // having no field, adds nothing. An empty file gives an empty list, not an error.
  const Case cases_[] = {
      {"09\r\n\nB\xC3\xBCRO\n10\n09", {"09", "10", "B\xC3\xBCRO"}},  // each once, in the order of their bytes
      {"", {}},
      {"{\"query\":{\"op\":\"register\"},\"answer\":{}}\n"
       "{\"query\":{\"op\":\"getFeldFormat\",\"unterfallart\":57,\"jahr\":2010,\"field\":\"\"},\"answer\":{}}\n"
       "{\"query\":{\"op\":\"getFeldFormat\",\"unterfallart\":57,\"jahr\":2010,\"field\":\"09\"},\"answer\":{}}\n",
       {"", "09"}},
  };
  for (const Case& case_ : cases_) {
    EXPECT_EQ(readFieldFile(scratch.file("felder", case_.content)), case_.expected_) << case_.content;
  }

  // Here expected_ holds the start of the error message after the file's name, not field ids.
  const Case error[] = {
      {"{\"query\":{\"op\":\"register\"},\"answer\":{}}\nkein json\n", {"line 2 is not a line of a dump"}},
      {"{\"query\":{\"field\":7},\"answer\":{}}\n", {"line 1: the query's field is not a text"}},
      {"09\n\xC4\x80\n", {"line 2: "}},  // U+0100: no Windows-1252 code
      {"09\n\xFF\n", {"line 2: "}},      // no UTF-8
  };
  // Longer ids than standard input takes: their lines could not be read back.
  const std::string longId(feldstamm::dump::longestInputLine + 1, '9');
  const std::string longErrors[] = {
      "09\n" + longId + "\n",
      R"({"query":{"op":"getFeldFormat","field":")" + longId + "\"},\"answer\":{}}\n",
  };
  for (const std::string& content : longErrors) {
    try {
      readFieldFile(scratch.file("lang", content));
      ADD_FAILURE() << "no error for an id of " << longId.size() << " bytes";
    } catch (const UsageError& e) {
      EXPECT_NE(std::string(e.what()).find("' line " + std::string(content[0] == '{' ? "1" : "2") +
                                           " holds a field id longer than 1048576 bytes"),
                std::string::npos)
          << e.what();
    }
  }
  for (const Case& case_ : error) {
    try {
      readFieldFile(scratch.file("falsch", case_.content));
      ADD_FAILURE() << "no error for " << case_.content;
    } catch (const UsageError& e) {
      EXPECT_NE(std::string(e.what()).find("--fields '" + scratch.path + "/falsch' " + case_.expected_.front()),
                std::string::npos)
          << e.what();
    }
  }
  try {
    readFieldFile(scratch.path + "/fehlt");
    ADD_FAILURE() << "no error for a missing file";
  } catch (const UsageError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot read --fields '" + scratch.path + "/fehlt': No such file or directory");
  }
  // A folder opens on Linux but cannot be read.
  EXPECT_THROW(readFieldFile(scratch.path), UsageError);
}

// --queries-of: the sub-case types, years, fields, running numbers and
// line indexes that a dump's queries name, and the fields given besides.
TEST(Dump, QuerySpaceOfADump) {
  const feldstamm::test::ScratchFolder scratch("abzug_raum");
  const std::string registerLine = R"({"query":{"op":"register"},"answer":{}})";
  // The queries are out of order and the register line comes last, so the result must be sorted by
  // the reader, and the register line may stand anywhere. The year 2003 is named twice and must
  // appear once.
  const std::string lines =
      std::string(R"({"query":{"op":"getFeldFormat","unterfallart":"USt1A","jahr":2011,"field":"09"},"answer":{}})") +
      "\n" + R"({"query":{"op":"getFormulare","unterfallart":59,"jahr":2003},"answer":{}})" + "\n" +
      R"({"query":{"op":"getKennzahlMetaInformation","unterfallart":57,"jahr":2003,"field":"B","lfdNr":2,"zeile":1},"answer":{}})" +
      "\n" + registerLine + "\n";
  // Unlike a space made from a registration, this one holds just what was asked: no neighbouring
  // years, no wrong ids, no further sub-case, and only the one running number and line index.
  const QuerySpace space = querySpaceOfDump(scratch.file("abzug", lines), {"NEU"});
  ASSERT_EQ(space.subCases.size(), 3u);
  EXPECT_EQ(space.subCases[0].number, 57);
  EXPECT_EQ(space.subCases[1].number, 59);
  EXPECT_TRUE(space.subCases[2].isName);
  EXPECT_EQ(space.subCases[2].name, "USt1A");
  EXPECT_EQ(space.years, (std::vector<std::int32_t>{2003, 2011}));
  std::vector<std::string> fields;
  for (const auto& field : space.fields) {
    fields.push_back(field.utf8);
  }
  EXPECT_EQ(fields, (std::vector<std::string>{"09", "B", "NEU"}));
  EXPECT_EQ(space.lfdNrn, (std::vector<std::uint32_t>{2}));
  EXPECT_EQ(space.lines, (std::vector<std::uint32_t>{1}));

  // Without a register line the file is no dump, even if its queries are well formed. A bad value
  // is reported with its line first, though these files have no register line either, and members
  // are checked whatever the operation is called.
  const struct {
    std::string content;
    std::string message_;  // after "--queries-of '<file>'"
  } cases_[] = {
      {"", " holds no dump: it has no register line (write it with feldinfo dump)"},
      {R"({"query":{"op":"getFormulare","unterfallart":57,"jahr":2003},"answer":{}})"
       "\n",
       " holds no dump: it has no register line (write it with feldinfo dump)"},
      {R"({"query":{"op":"getFormulare","unterfallart":57,"jahr":"2003"},"answer":{}})"
       "\n",
       " line 1: the query's jahr is not a year from 1000 to 9999 (as a dump asks)"},
      {R"({"query":{"op":"getFormulare","unterfallart":5000000000,"jahr":2003},"answer":{}})"
       "\n",
       " line 1: the query's unterfallart is not a name or a number from -2147483648 to 2147483647 (as a dump "
       "asks)"},
      {R"({"query":{"op":"x","field":"\u20ac\u2192","lfdNr":0},"answer":{}})"
       "\n",
       " line 1: the query's field: character U+2192 at byte 3 has no Windows-1252 code"},
      {R"({"query":{"op":"x","lfdNr":-1},"answer":{}})"
       "\n",
       " line 1: the query's lfdNr is not a number from 0 to 4294967295 (as a dump asks)"},
  };
  for (const auto& case_ : cases_) {
    // The file is written anew under the same name for each case, and its path is part of the
    // message expected.
    const std::string pfad = scratch.file("fehler", case_.content);
    EXPECT_TRUE(throwsWithMessage<UsageError>([&] { querySpaceOfDump(pfad, {}); },
                                              "--queries-of '" + pfad + "'" + case_.message_))
        << case_.content;
  }
}

// dump --queries-of: each part of the questions holds the older dump's
// values and the build's own, once each and in order; without an older dump
// the build's own alone.
TEST(Dump, TheQueriesOfADumpWidenTheBuildsOwn) {
  const feldstamm::test::ScratchFolder scratch("abzug_weiter");
  const std::string lines =
      std::string(R"({"query":{"op":"getFeldFormat","unterfallart":"USt1H","jahr":2011,"field":"09"},"answer":{}})") +
      "\n" + R"({"query":{"op":"getFormulare","unterfallart":57,"jahr":2001},"answer":{}})" + "\n" +
      R"({"query":{"op":"getKennzahlMetaInformation","unterfallart":60,"jahr":2003,"field":"ALT","lfdNr":7,"zeile":1},"answer":{}})" +
      "\n" + R"({"query":{"op":"register"},"answer":{}})" + "\n";
  // No extra fields are given here; "NEU" joins only when the two spaces are merged.
  const QuerySpace older = querySpaceOfDump(scratch.file("abzug", lines), {});
  // On its own this gives the types 57 to 59 and USt1A, and the years 2003 to 2005. The older dump
  // adds type 60, USt1H and the years 2001 and 2011.
  const RegistrationResult registered = registration({{57, {year(2004)}}, {58, {year(2004)}}});
  const QuerySpace space = querySpaceToAsk(registered, dataIds, {"NEU"}, &older);

  std::vector<std::string> subCases;
  for (const auto& subCase : space.subCases) {
    subCases.push_back(subCase.isName ? subCase.name : std::to_string(subCase.number));
  }
  EXPECT_EQ(subCases, (std::vector<std::string>{"57", "58", "59", "60", "USt1A", "USt1H"}));
  // The two sets are joined, not stretched to a range: 2002 lies between the older dump's 2001 and
  // 2003 and stays out.
  EXPECT_EQ(space.years, (std::vector<std::int32_t>{2001, 2003, 2004, 2005, 2011}));
  std::vector<std::string> fields;
  for (const auto& field : space.fields) {
    fields.push_back(field.utf8);
    // The ids here are plain ASCII, where both encodings have the same bytes, so any difference
    // means that the merge mixed up or lost one of them.
    EXPECT_EQ(field.cp1252, field.utf8);
  }
  // Byte order puts "090" before "10" and "10" before "9", and capitals before small letters, so
  // "berater_ort" comes last.
  EXPECT_EQ(fields, (std::vector<std::string>{"", "09", "090", "10", "9", "ALT", "BERATER_ORT", "NEU", "berater_ort"}));
  // 0, 1 and 2 are the build's own and 7 comes from the older dump. Its line index 1 is already
  // among the build's own and adds nothing below.
  EXPECT_EQ(space.lfdNrn, (std::vector<std::uint32_t>{0, 1, 2, 7}));
  EXPECT_EQ(space.lines, (std::vector<std::uint32_t>{0, 1, 2}));

  // A null pointer means that there is no older dump; the result must then match querySpaceOf with
  // the same arguments.
  const QuerySpace own = querySpaceToAsk(registered, dataIds, {"NEU"}, nullptr);
  const QuerySpace alone = querySpaceOf(registered, dataIds, {"NEU"});
  EXPECT_EQ(own.years, alone.years);
  EXPECT_EQ(own.fields.size(), alone.fields.size());
  EXPECT_EQ(own.subCases.size(), alone.subCases.size());
}

}  // namespace
