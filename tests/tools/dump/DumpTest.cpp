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
using feldstamm::dump::readFieldFile;
using feldstamm::dump::RegistrationResult;
using feldstamm::dump::wrongFieldIds;
using feldstamm::test::throwsWithMessage;
using kova::common::Formular;
using kova::data::KennzahlMetaInformation;
using nlohmann::json;

// The field ids of a small data set, in byte order.
constexpr std::string_view dataIds[] = {"09", "10", "BERATER_ORT"};

Veranlagungszeitraum jahr(int j) { return Veranlagungszeitraum(j, "YYYY"); }

// A registration of the sub-case types 57 and 58 with the given years each.
RegistrationResult registration(const std::map<int, std::list<Veranlagungszeitraum>>& jahre) {
  KovaUaVzServiceErweiterung::UnterfallartMap map;
  for (const auto& [nummer, zeitraeume] : jahre) {
    map[Unterfallart(nummer)] = zeitraeume;
  }
  auto feldInfo = std::make_shared<KovaFeldInfoDatenServiceErweiterung>(map);
  feldInfo->setServiceFactoryName("fabrik");
  return {{KOVA_PLUGIN_TYP_STAMMDATEN}, "1, 2", "3, 4", {feldInfo}};
}

TEST(Dump, FalseFieldIds) {
  struct Fall {
    std::vector<std::string_view> ids;
    std::vector<std::string> erwartet;
  };
  const Fall faelle[] = {
      {{"09", "10", "BERATER_ORT"}, {"berater_ort", "9", "090", ""}},
      {{"10", "Ab_1"}, {"ab_1", "100", ""}},  // no leading zero to drop
      {{"0", "12"}, {"00", ""}},              // "0" alone has no zero to drop, no letter
      {{}, {""}},
  };
  for (const Fall& fall : faelle) {
    EXPECT_EQ(wrongFieldIds(fall.ids), fall.erwartet) << ::testing::PrintToString(fall.ids);
  }
}

TEST(Dump, QuerySpaceFollowsTheRegistration) {
  const QuerySpace raum =
      querySpaceOf(registration({{57, {jahr(2005), jahr(2003)}}, {58, {jahr(2004)}}}), dataIds, {"zusatz", "09"});
  ASSERT_EQ(raum.unterfaelle.size(), 4u);
  EXPECT_EQ(raum.unterfaelle[0].nummer, 57);
  EXPECT_EQ(raum.unterfaelle[1].nummer, 58);
  EXPECT_EQ(raum.unterfaelle[2].nummer, 59);
  EXPECT_FALSE(raum.unterfaelle[2].istName);
  EXPECT_TRUE(raum.unterfaelle[3].istName);
  EXPECT_EQ(raum.unterfaelle[3].name, feldstamm::dump::subCaseName);
  EXPECT_EQ(raum.jahre, (std::vector<std::int32_t>{2002, 2003, 2004, 2005, 2006}));
  EXPECT_EQ(raum.lfdNrn, (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(raum.zeilen, (std::vector<std::uint32_t>{0, 1, 2}));

  std::vector<std::string> felder;
  for (const auto& feld : raum.felder) {
    felder.push_back(feld.utf8);
  }
  EXPECT_TRUE(std::is_sorted(felder.begin(), felder.end()));
  EXPECT_EQ(std::adjacent_find(felder.begin(), felder.end()), felder.end()) << "a field id twice";
  for (const std::string_view id : {"", "9", "090", "zusatz", "BERATER_ORT"}) {
    EXPECT_NE(std::find(felder.begin(), felder.end(), id), felder.end()) << id;
  }
  EXPECT_EQ(felder.size(), std::size(dataIds) + 4 + 1);
}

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
  bool getFeldFormat(const Unterfallart&, const Veranlagungszeitraum& vz, const KovaString& feld,
                     FeldFormat& format) const override {
    checkYear(vz);
    if (feld.str() == "kritzelt") {
      format = FeldFormat('X');
    }
    if (feld.str() != "da") {
      return false;
    }
    format = FeldFormat('N');
    return true;
  }
  bool getKennzahlMetaInformation(const Unterfallart&, const Veranlagungszeitraum& vz, const FeldSchluessel& schluessel,
                                  KennzahlMetaInformation& info) const override {
    checkYear(vz);
    if (schluessel.getFeldkennung().str() != "da") {
      return false;
    }
    info.setMaxLaenge(static_cast<int>(schluessel.getLfdNrVordruck() * 10 + schluessel.getZeilenindex()));
    return true;
  }
  bool hatFormularFuerFeld(const Unterfallart& ua, const Veranlagungszeitraum& vz,
                           const KovaString& feld) const override {
    Formular formular;
    return getFormularFuerFeld(ua, vz, feld, formular);
  }
  std::list<Formular> getFormulare(const Unterfallart& ua, const Veranlagungszeitraum& vz) const override {
    if (vz.getJahr() == 2003) {
      throw 7;
    }
    if (ua.getNummer() != 57) {
      return {};
    }
    return {Formular(vz, ua, "F\xFC", 57001, 1, 0)};
  }
  bool getFormularFuerFeld(const Unterfallart& ua, const Veranlagungszeitraum& vz, const KovaString& feld,
                           Formular& formular) const override {
    if (feld.str() != "da" || ua.getNummer() != 57) {
      return false;
    }
    formular = Formular(vz, ua, "F", 57001, 1, 0);
    return true;
  }

 private:
  static void checkYear(const Veranlagungszeitraum& vz) {
    if (vz.getJahr() == 2003) {
      throw std::logic_error("Jahr: 2003 wird nicht unterst\xFCtzt!");
    }
  }
};

// The fake service, counting the questions put to it.
class CountingService : public FakeService {
 public:
  bool getFeldFormat(const Unterfallart& ua, const Veranlagungszeitraum& vz, const KovaString& feld,
                     FeldFormat& format) const override {
    ++asked;
    return FakeService::getFeldFormat(ua, vz, feld, format);
  }
  bool getKennzahlMetaInformation(const Unterfallart& ua, const Veranlagungszeitraum& vz,
                                  const FeldSchluessel& schluessel, KennzahlMetaInformation& info) const override {
    ++asked;
    return FakeService::getKennzahlMetaInformation(ua, vz, schluessel, info);
  }
  bool hatFormularFuerFeld(const Unterfallart& ua, const Veranlagungszeitraum& vz,
                           const KovaString& feld) const override {
    ++asked;
    return FakeService::hatFormularFuerFeld(ua, vz, feld);
  }
  std::list<Formular> getFormulare(const Unterfallart& ua, const Veranlagungszeitraum& vz) const override {
    ++asked;
    return FakeService::getFormulare(ua, vz);
  }
  bool getFormularFuerFeld(const Unterfallart& ua, const Veranlagungszeitraum& vz, const KovaString& feld,
                           Formular& formular) const override {
    ++asked;
    return FakeService::getFormularFuerFeld(ua, vz, feld, formular);
  }
  mutable std::size_t asked = 0;
};

struct Zeile {
  json query;
  json answer;
};

std::vector<Zeile> dump(const QuerySpace& raum) {
  const FakeService service;
  std::vector<std::string> zeilen;
  dumpLines(service, registration({{57, {jahr(2003)}}}), raum,
            [&](const std::string& line) { zeilen.push_back(line); });
  EXPECT_TRUE(std::is_sorted(zeilen.begin(), zeilen.end()));
  std::vector<Zeile> gelesen;
  for (const std::string& text : zeilen) {
    const json objekt = json::parse(text);
    EXPECT_EQ(objekt.size(), 2u) << text;
    gelesen.push_back({objekt.at("query"), objekt.at("answer")});
  }
  return gelesen;
}

// The one answer of the dump to the query.
json antwort(const std::vector<Zeile>& zeilen, const json& query) {
  const auto gefunden =
      std::find_if(zeilen.begin(), zeilen.end(), [&](const Zeile& zeile) { return zeile.query == query; });
  EXPECT_NE(gefunden, zeilen.end()) << query.dump();
  return gefunden == zeilen.end() ? json() : gefunden->answer;
}

QuerySpace smallSpace() {
  QuerySpace raum;
  raum.unterfaelle = {{false, 57, {}}, {true, 0, "Name"}};
  raum.jahre = {2002, 2003};
  raum.felder = {{"da", "da"}, {"kritzelt", "kritzelt"}, {"nicht", "nicht"}};
  raum.lfdNrn = {0, 2};
  raum.zeilen = {1};
  return raum;
}

// The lines come in the order of their bytes as they are made, also where
// that is not the order of the numbers or of the ids' own bytes: numbers of
// other lengths, ids that JSON escapes, a space that sorts before the
// closing quote.
TEST(Dump, LinesAreMadeInTheOrderOfTheirBytes) {
  QuerySpace raum;
  raum.unterfaelle = {{false, 10, {}}, {false, 9, {}}, {false, -1, {}}, {true, 0, "A b"}, {true, 0, "A"}};
  raum.jahre = {998, 999, 1000, 1001};
  for (const std::string& feld :
       std::vector<std::string>{"a", "a b", "a\x01", std::string("a\x7F"), std::string("a\""), std::string("a\\"),
                                std::string(""), std::string("\xC2\x85"), std::string("ab")}) {
    raum.felder.push_back({feld, feld});
  }
  raum.lfdNrn = {10, 2, 0};
  raum.zeilen = {1, 0, 11};
  const CountingService service;
  std::vector<std::string> zeilen;
  std::vector<std::size_t> askedBefore;  // per line, the questions asked before it came
  dumpLines(service, registration({{57, {jahr(2003)}}}), raum, [&](const std::string& line) {
    zeilen.push_back(line);
    askedBefore.push_back(service.asked);
  });
  EXPECT_EQ(std::adjacent_find(zeilen.begin(), zeilen.end(), std::greater_equal<>()), zeilen.end());
  // Each line is written as soon as its question is answered, not after
  // all of them: nothing but the query space is held. (The fake's
  // hatFormularFuerFeld asks its getFormularFuerFeld, two counts a line.)
  for (std::size_t i = 1; i < askedBefore.size(); ++i) {
    EXPECT_LE(askedBefore[i], askedBefore[i - 1] + 2) << zeilen[i];
  }
  // register; per sub-case type and year getFormulare, then per field three
  // queries and nine Kennzahl lookups
  EXPECT_EQ(zeilen.size(), 1u + 5u * 4u * (1u + 9u * (3u + 9u)));
}

TEST(Dump, EveryQueryOnceWithItsAnswer) {
  const auto zeilen = dump(smallSpace());
  std::map<std::string, std::size_t> jeOperation;
  for (const Zeile& zeile : zeilen) {
    ++jeOperation[zeile.query.at("op").get<std::string>()];
  }
  // 2 sub-case types, 2 years, 3 fields, 2 running numbers, 1 line index.
  EXPECT_EQ(jeOperation, (std::map<std::string, std::size_t>{{"getFeldFormat", 12},
                                                             {"getFormularFuerFeld", 12},
                                                             {"getFormulare", 4},
                                                             {"getKennzahlMetaInformation", 24},
                                                             {"hatFormularFuerFeld", 12},
                                                             {"register", 1}}));

  struct Fall {
    json query;
    json erwartet;
  };
  const Fall faelle[] = {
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
  for (const Fall& fall : faelle) {
    EXPECT_EQ(antwort(zeilen, fall.query), fall.erwartet) << fall.query.dump();
  }
  // The running number and line index reach the key.
  const json meta = antwort(zeilen, {{"op", "getKennzahlMetaInformation"},
                                     {"unterfallart", 57},
                                     {"jahr", 2002},
                                     {"field", "da"},
                                     {"lfdNr", 2},
                                     {"zeile", 1}});
  EXPECT_EQ(meta.at("returned"), true);
  EXPECT_EQ(meta.at("meta").at("maxLaenge"), 21);
}

// The longest line a dump can write, a meta query of the longest field id
// that --fields or standard input take, each of its bytes escaped as
// \u0001, is read back.
TEST(Dump, TheLongestLineADumpCanWriteIsReadBack) {
  const std::string feld(feldstamm::dump::longestInputLine, '\x01');
  nlohmann::ordered_json query = {{"op", "getKennzahlMetaInformation"},
                                  {"unterfallart", -2147483647},
                                  {"jahr", -2147483647},
                                  {"field", feld},
                                  {"lfdNr", 4294967295u},
                                  {"zeile", 4294967295u}};
  const nlohmann::ordered_json answer = {
      {"exception", {{"type", std::string(200, 'T')}, {"what", std::string(2000, '\x7F')}}}};
  const std::string line = feldstamm::dump::dumpLine(query, answer);
  EXPECT_GT(line.size(), 6 * feld.size());
  std::istringstream input(line + "\n");
  feldstamm::dump::DumpReader reader("OLD", "x", input);
  ASSERT_FALSE(reader.atEnd());
  EXPECT_EQ(reader.line().query.at("field"), feld);
  EXPECT_EQ(reader.line().answer, answer);

  // An answer that would make a line longer than can be read is not written.
  EXPECT_THROW(feldstamm::dump::dumpLine(query, {{"what", std::string(200'000, '\x01')}}),
               feldstamm::dump::DumpLineTooLong);
}

TEST(Dump, FieldFileOfIdsOrOfADump) {
  const feldstamm::test::ScratchFolder ordner("abzug_felder");
  struct Fall {
    const char* inhalt;
    std::vector<std::string> erwartet;
  };
  const Fall faelle[] = {
      {"09\r\n\nB\xC3\xBCRO\n10", {"09", "B\xC3\xBCRO", "10"}},
      {"", {}},
      {"{\"query\":{\"op\":\"register\"},\"answer\":{}}\n"
       "{\"query\":{\"op\":\"getFeldFormat\",\"unterfallart\":57,\"jahr\":2010,\"field\":\"\"},\"answer\":{}}\n"
       "{\"query\":{\"op\":\"getFeldFormat\",\"unterfallart\":57,\"jahr\":2010,\"field\":\"09\"},\"answer\":{}}\n",
       {"", "09"}},
  };
  for (const Fall& fall : faelle) {
    EXPECT_EQ(readFieldFile(ordner.datei("felder", fall.inhalt)), fall.erwartet) << fall.inhalt;
  }

  const Fall fehler[] = {
      {"{\"query\":{\"op\":\"register\"},\"answer\":{}}\nkein json\n", {"line 2 is not a line of a dump"}},
      {"{\"query\":{\"field\":7},\"answer\":{}}\n", {"line 1: the query's field is not a text"}},
      {"09\n\xC4\x80\n", {"line 2: "}},  // U+0100: no Windows-1252 code
      {"09\n\xFF\n", {"line 2: "}},      // no UTF-8
  };
  // Longer ids than standard input takes: their lines could not be read back.
  const std::string langeId(feldstamm::dump::longestInputLine + 1, '9');
  const std::string langeFehler[] = {
      "09\n" + langeId + "\n",
      R"({"query":{"op":"getFeldFormat","field":")" + langeId + "\"},\"answer\":{}}\n",
  };
  for (const std::string& inhalt : langeFehler) {
    try {
      readFieldFile(ordner.datei("lang", inhalt));
      ADD_FAILURE() << "no error for an id of " << langeId.size() << " bytes";
    } catch (const UsageError& e) {
      EXPECT_NE(std::string(e.what()).find("' line " + std::string(inhalt[0] == '{' ? "1" : "2") +
                                           " holds a field id longer than 1048576 bytes"),
                std::string::npos)
          << e.what();
    }
  }
  for (const Fall& fall : fehler) {
    try {
      readFieldFile(ordner.datei("falsch", fall.inhalt));
      ADD_FAILURE() << "no error for " << fall.inhalt;
    } catch (const UsageError& e) {
      EXPECT_NE(std::string(e.what()).find("--fields '" + ordner.pfad + "/falsch' " + fall.erwartet.front()),
                std::string::npos)
          << e.what();
    }
  }
  try {
    readFieldFile(ordner.pfad + "/fehlt");
    ADD_FAILURE() << "no error for a missing file";
  } catch (const UsageError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot read --fields '" + ordner.pfad + "/fehlt': No such file or directory");
  }
  // A folder opens on Linux but cannot be read.
  EXPECT_THROW(readFieldFile(ordner.pfad), UsageError);
}

// --queries-of: the sub-case types, years, fields, running numbers and
// line indexes that a dump's queries name, and the fields given besides.
TEST(Dump, QuerySpaceOfADump) {
  const feldstamm::test::ScratchFolder ordner("abzug_raum");
  const std::string registerZeile = R"({"query":{"op":"register"},"answer":{}})";
  const std::string zeilen =
      std::string(R"({"query":{"op":"getFeldFormat","unterfallart":"USt1A","jahr":2011,"field":"09"},"answer":{}})") +
      "\n" + R"({"query":{"op":"getFormulare","unterfallart":59,"jahr":2003},"answer":{}})" + "\n" +
      R"({"query":{"op":"getKennzahlMetaInformation","unterfallart":57,"jahr":2003,"field":"B","lfdNr":2,"zeile":1},"answer":{}})" +
      "\n" + registerZeile + "\n";
  const QuerySpace raum = querySpaceOfDump(ordner.datei("abzug", zeilen), {"NEU"});
  ASSERT_EQ(raum.unterfaelle.size(), 3u);
  EXPECT_EQ(raum.unterfaelle[0].nummer, 57);
  EXPECT_EQ(raum.unterfaelle[1].nummer, 59);
  EXPECT_TRUE(raum.unterfaelle[2].istName);
  EXPECT_EQ(raum.unterfaelle[2].name, "USt1A");
  EXPECT_EQ(raum.jahre, (std::vector<std::int32_t>{2003, 2011}));
  std::vector<std::string> felder;
  for (const auto& feld : raum.felder) {
    felder.push_back(feld.utf8);
  }
  EXPECT_EQ(felder, (std::vector<std::string>{"09", "B", "NEU"}));
  EXPECT_EQ(raum.lfdNrn, (std::vector<std::uint32_t>{2}));
  EXPECT_EQ(raum.zeilen, (std::vector<std::uint32_t>{1}));

  const struct {
    std::string inhalt;
    std::string meldung;  // after "--queries-of '<file>'"
  } faelle[] = {
      {"", " holds no dump: it has no register line (write it with feldinfo dump)"},
      {R"({"query":{"op":"getFormulare","unterfallart":57,"jahr":2003},"answer":{}})"
       "\n",
       " holds no dump: it has no register line (write it with feldinfo dump)"},
      {R"({"query":{"op":"getFormulare","unterfallart":57,"jahr":"2003"},"answer":{}})"
       "\n",
       " line 1: the query's jahr is not a number that a dump asks"},
      {R"({"query":{"op":"getFormulare","unterfallart":5000000000,"jahr":2003},"answer":{}})"
       "\n",
       " line 1: the query's unterfallart is not a number that a dump asks"},
      {R"({"query":{"op":"x","field":"\u20ac\u2192","lfdNr":0},"answer":{}})"
       "\n",
       " line 1: the query's field: character U+2192 at byte 3 has no Windows-1252 code"},
      {R"({"query":{"op":"x","lfdNr":-1},"answer":{}})"
       "\n",
       " line 1: the query's lfdNr is not a number that a dump asks"},
  };
  for (const auto& fall : faelle) {
    const std::string pfad = ordner.datei("fehler", fall.inhalt);
    EXPECT_TRUE(throwsWithMessage<UsageError>([&] { querySpaceOfDump(pfad, {}); },
                                              "--queries-of '" + pfad + "'" + fall.meldung))
        << fall.inhalt;
  }
}

}  // namespace
