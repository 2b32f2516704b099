/*
 * Pins the exact text and JSON that feldinfo prints for registration results, form records,
 * Kennzahl meta data, format codes and versions. The tests build these values in memory with the
 * small helpers at the top, pass them to a rendering function and compare the complete string, so
 * a change of key order, column width or line end fails. Data texts go in with single-byte umlauts
 * such as \xFC and are expected back as UTF-8, here \xC3\xBC, while error messages are handed over
 * in UTF-8 already. The tests share only constants and helpers, so their order does not matter.
 */
#include "tools/feldinfo_cli/FeldinfoOutput.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/interface/KovaErweiterung.h"

namespace {

using feldstamm::feldinfo_cli::Answer;
using feldstamm::feldinfo_cli::FormsAnswer;
using feldstamm::feldinfo_cli::Query;
using feldstamm::feldinfo_cli::RegistrationResult;
using kova::common::Formular;
using kova::data::KennzahlMetaInformation;

// A service extension that names no sub-case types, and an extension that
// offers no service: the host knows other kinds than the plug-in registers.
class ServiceOnly : public KovaServiceErweiterung {
 public:
  // Has a factory name but no map of sub-case types, so the JSON must show the name beside an
  // empty "unterfallarten" list.
  ServiceOnly() : KovaServiceErweiterung(KOVA_ERWEITERUNG_TYP_SERVICE) { setServiceFactoryName("andere_fabrik"); }
};
// Without a factory name the JSON must give null and the text output "(no service)", not an empty
// name.
class NoService : public KovaErweiterung {
 public:
  NoService() : KovaErweiterung(KOVA_ERWEITERUNG_TYP_UNBEKANNT) {}
};

// The pattern makes the period's text the plain year, so year(2010) appears as "2010" in the
// expected outputs.
Veranlagungszeitraum year(int value) { return Veranlagungszeitraum(value, "YYYY"); }

Formular ust1a2010() { return Formular(year(2010), Unterfallart(58), "USt1A", 58001, 1, 0); }

// The numbers and texts differ from each other and from the defaults, so two swapped members or a
// forgotten one change the expected string.
KennzahlMetaInformation fullMeta() {
  KennzahlMetaInformation info;
  // The literal is split because a hex escape takes in each hex digit that follows: written in one
  // piece, \xDF and the e would be read as the single value DFE, which does not fit a char.
  info.setFeldName(
      "Stra\xDF"
      "e");
  info.setVeranlagungszeitraum(year(2010));
  info.setSonderDruck("S");
  info.setSachbereich("1");
  info.setUntersachbereich("2");
  info.setKennzahl("09");
  info.setZeilenindex(3);
  info.setHatFuehrende0(true);
  info.setLfdNrVordruck(4);
  info.setMaxLaenge(95);
  info.setMaxMZI(5);
  // The JSON and the table both show this enumerator as its number, 2, and not by name.
  info.setEingefKZ(KOVA_EINGEF_KZ_J);
  info.setFormat(FeldFormat('C'));
  return info;
}

// Already UTF-8, unlike the data texts, and expected unchanged in the output; converting it a
// second time would garble the umlaut.
const char* const errorUtf8 = "Jahr: 2011 wird nicht unterst\xC3\xBCtzt!";
// The first two members hold the same sub-case type, in UTF-8 and in single-byte form. They are
// equal here because "58" is ASCII; MetaAnswersAsJsonAndText has a pair that differs.
const Query query58{"58", "58", 2010, {}, 0, 0};

// Comparing the dumped string rather than a parsed object also pins the types: the period 2005 and
// the sub-case type 57 are quoted texts, while sortId 57001 is a bare number.
TEST(Output, RecordsAsJsonWithTheirKeysInOrder) {
  EXPECT_EQ(feldstamm::feldinfo_cli::formJson(Formular(year(2005), Unterfallart(57), "USt1H", 57001, 1, 0)).dump(),
            R"({"veranlagungszeitraum":"2005","unterfallart":"57","name":"USt1H","sortId":57001,"wert1":1,"wert2":0})");
  EXPECT_EQ(feldstamm::feldinfo_cli::metaJson(fullMeta()).dump(),
            "{\"feldName\":\"Stra\xC3\x9F"
            "e\",\"veranlagungszeitraum\":\"2010\",\"sonderDruck\":\"S\","
            "\"sachbereich\":\"1\",\"untersachbereich\":\"2\",\"kennzahl\":\"09\",\"zeilenindex\":3,"
            "\"hatFuehrende0\":true,\"lfdNrVordruck\":4,\"maxLaenge\":95,\"maxMZI\":5,\"eingefKZ\":2,"
            "\"format\":\"C\"}");
  // An empty record: empty texts, an invalid period without text, format NUL.
  EXPECT_EQ(feldstamm::feldinfo_cli::metaJson(KennzahlMetaInformation()).dump(),
            R"({"feldName":"","veranlagungszeitraum":"","sonderDruck":"","sachbereich":"","untersachbereich":"",)"
            R"("kennzahl":"","zeilenindex":0,"hatFuehrende0":false,"lfdNrVordruck":0,"maxLaenge":0,"maxMZI":0,)"
            R"("eingefKZ":0,"format":""})");
}

// A code above ASCII becomes two bytes, and NUL becomes an empty text rather than a string that
// holds one NUL character.
TEST(Output, FormatCodeIsOneCharacterInUtf8) {
  const struct {
    char code;
    const char* expected;
  } cases[] = {{'C', "C"}, {'%', "%"}, {'\xFC', "\xC3\xBC"}, {'\0', ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(feldstamm::feldinfo_cli::formatCode(FeldFormat(c.code)), c.expected) << c.expected;
  }
}

// The three extensions cover a service with sub-case types, a service without them and no service
// at all. Their order in the list must be kept.
TEST(Output, RegistrationAsJson) {
  KovaUaVzServiceErweiterung::UnterfallartMap map;
  // The later year stands first on purpose: the output must read 2008, 2002, so sorting the years
  // upwards would fail here.
  map[Unterfallart(57)] = {year(2008), year(2002)};
  map[Unterfallart("B\xFC")] = {year(2010)};
  auto fieldInfo = std::make_shared<KovaFeldInfoDatenServiceErweiterung>(map);
  fieldInfo->setServiceFactoryName("fabrik_\xE4");
  // The same plug-in type is given twice and must come out as [1,1], so duplicates are not merged.
  const RegistrationResult registration{{KOVA_PLUGIN_TYP_STAMMDATEN, KOVA_PLUGIN_TYP_STAMMDATEN},
                                        "11, 5, 10, 29969",
                                        "2010, 1, 28, 0",
                                        {fieldInfo, std::make_shared<ServiceOnly>(), std::make_shared<NoService>()}};
  EXPECT_EQ(feldstamm::feldinfo_cli::registrationJson(registration).dump(),
            "{\"types\":[1,1],\"produktVersion\":\"11, 5, 10, 29969\",\"fileVersion\":\"2010, 1, 28, 0\","
            "\"extensions\":[{\"serviceFactoryName\":\"fabrik_\xC3\xA4\",\"unterfallarten\":["
            "{\"unterfallart\":\"57\",\"veranlagungszeitraeume\":[\"2008\",\"2002\"]},"
            "{\"unterfallart\":\"B\xC3\xBC\",\"veranlagungszeitraeume\":[\"2010\"]}]},"
            "{\"serviceFactoryName\":\"andere_fabrik\",\"unterfallarten\":[]},"
            "{\"serviceFactoryName\":null,\"unterfallarten\":[]}]}");
}

// Extensions are numbered from 1. The longest label, "  unterfallart 57", has 17 characters, so
// with two blanks between the columns the values start after 19, which is why "types" is followed
// by 14 blanks.
TEST(Output, RegistrationAsText) {
  KovaUaVzServiceErweiterung::UnterfallartMap map;
  map[Unterfallart(57)] = {year(2008), year(2002)};
  auto fieldInfo = std::make_shared<KovaFeldInfoDatenServiceErweiterung>(map);
  fieldInfo->setServiceFactoryName("fabrik");
  const RegistrationResult registration{
      {KOVA_PLUGIN_TYP_STAMMDATEN}, "11, 5, 10, 29969", "2010, 1, 28, 0", {fieldInfo, std::make_shared<NoService>()}};
  EXPECT_EQ(feldstamm::feldinfo_cli::registrationText(registration),
            "types              1\n"
            "produktVersion     11, 5, 10, 29969\n"
            "fileVersion        2010, 1, 28, 0\n"
            "extension 1        fabrik\n"
            "  unterfallart 57  2008 2002\n"
            "extension 2        (no service)\n");
}

TEST(Output, FormsAsJsonAndText) {
  const Query query{"57", "57", 2005, {}, 0, 0};
  // The second record is of another year and sub-case type than the query. It must still be
  // printed, since rendering shows the answer as it is and does not filter it.
  const FormsAnswer two{{Formular(year(2005), Unterfallart(57), "USt1H", 57001, 1, 0), ust1a2010()}, {}};
  EXPECT_EQ(
      feldstamm::feldinfo_cli::formsJson(query, two).dump(),
      R"({"unterfallart":"57","jahr":2005,"forms":[)"
      R"({"veranlagungszeitraum":"2005","unterfallart":"57","name":"USt1H","sortId":57001,"wert1":1,"wert2":0},)"
      R"({"veranlagungszeitraum":"2010","unterfallart":"58","name":"USt1A","sortId":58001,"wert1":1,"wert2":0}]})");
  EXPECT_EQ(feldstamm::feldinfo_cli::formsText(two),
            "veranlagungszeitraum  unterfallart  name   sortId  wert1  wert2\n"
            "2005                  57            USt1H  57001   1      0\n"
            "2010                  58            USt1A  58001   1      0\n");

  // No forms is a valid answer: the JSON keeps an empty "forms" list and the text keeps its
  // header. That header has one blank less after "name", because no "USt1A" widens the column.
  const FormsAnswer none_{{}, {}};
  EXPECT_EQ(feldstamm::feldinfo_cli::formsJson(query, none_).dump(), R"({"unterfallart":"57","jahr":2005,"forms":[]})");
  EXPECT_EQ(feldstamm::feldinfo_cli::formsText(none_),
            "veranlagungszeitraum  unterfallart  name  sortId  wert1  wert2\n");

  // With an error the "forms" key gives way to "error", and the text is one line without a header,
  // so a reader can tell a failure from an empty answer.
  const FormsAnswer error{{}, errorUtf8};
  EXPECT_EQ(feldstamm::feldinfo_cli::formsJson(query, error).dump(),
            std::string(R"({"unterfallart":"57","jahr":2005,"error":")") + errorUtf8 + "\"}");
  EXPECT_EQ(feldstamm::feldinfo_cli::formsText(error), std::string("error: ") + errorUtf8 + "\n");
}

TEST(Output, FormAnswersAsJsonAndText) {
  // The members are the field, the value and the error. The three entries stand for found, not
  // found and failed; a failed one gets no "found" key in the JSON.
  const std::vector<Answer<Formular>> answers = {
      {"38", ust1a2010(), std::nullopt}, {"35", std::nullopt, std::nullopt}, {"09", std::nullopt, errorUtf8}};
  EXPECT_EQ(feldstamm::feldinfo_cli::formAnswersJson(query58, answers).dump(),
            std::string(R"({"unterfallart":"58","jahr":2010,"results":[)"
                        R"({"field":"38","found":true,"form":{"veranlagungszeitraum":"2010","unterfallart":"58",)"
                        R"("name":"USt1A","sortId":58001,"wert1":1,"wert2":0}},)"
                        R"({"field":"35","found":false},{"field":"09","error":")") +
                errorUtf8 + "\"}]}");
  // The error message starts in the third column and has 34 characters, more than the 20 of
  // "veranlagungszeitraum". As the last cell of its row it must not push the other columns apart.
  EXPECT_EQ(feldstamm::feldinfo_cli::formText(answers),
            std::string("field  found  veranlagungszeitraum  unterfallart  name   sortId  wert1  wert2\n"
                        "38     yes    2010                  58            USt1A  58001   1      0\n"
                        "35     no\n"
                        "09     error  ") +
                errorUtf8 + "\n");
}

TEST(Output, FormatAnswersAsJsonAndText) {
  const std::vector<Answer<FeldFormat>> answers = {{"09", FeldFormat('C'), std::nullopt},
                                                   {"XY", std::nullopt, std::nullopt}};
  EXPECT_EQ(feldstamm::feldinfo_cli::formatAnswersJson(query58, answers).dump(),
            R"({"unterfallart":"58","jahr":2010,"results":[{"field":"09","found":true,"format":"C"},)"
            R"({"field":"XY","found":false}]})");
  EXPECT_EQ(feldstamm::feldinfo_cli::formatText(answers),
            "field  found  format\n"
            "09     yes    C\n"
            "XY     no\n");
}

TEST(Output, MetaAnswersAsJsonAndText) {
  // The same field id is answered twice and must give two results, one with data and one with the
  // error.
  const std::vector<Answer<KennzahlMetaInformation>> answers = {{"09", fullMeta(), std::nullopt},
                                                                {"09", std::nullopt, errorUtf8}};
  const Query query{"B\xC3\xBC", "B\xFC", -5, {}, 0, 0};
  // The nested record is taken from metaJson, whose exact text RecordsAsJsonWithTheirKeysInOrder
  // pins, so this test checks only what is put around it.
  EXPECT_EQ(feldstamm::feldinfo_cli::metaAnswersJson(query, answers).dump(),
            std::string("{\"unterfallart\":\"B\xC3\xBC\",\"jahr\":-5,\"results\":[{\"field\":\"09\",\"found\":true,"
                        "\"meta\":") +
                feldstamm::feldinfo_cli::metaJson(fullMeta()).dump() + "},{\"field\":\"09\",\"error\":\"" + errorUtf8 +
                "\"}]}");
  // "feldName" is 8 characters wide and the value has 6 characters in 7 bytes, so 4 blanks follow
  // it: 2 to fill the column and 2 between columns. Counting bytes would give 3.
  EXPECT_EQ(feldstamm::feldinfo_cli::metaText(answers),
            std::string("field  found  feldName  veranlagungszeitraum  sonderDruck  sachbereich  untersachbereich  "
                        "kennzahl  zeilenindex  hatFuehrende0  lfdNrVordruck  maxLaenge  maxMZI  eingefKZ  format\n"
                        "09     yes    Stra\xC3\x9F"
                        "e    2010                  S            1            2            "
                        "     09        3            true           4              95         5       2         C\n"
                        "09     error  ") +
                errorUtf8 + "\n");
}

// A column is as wide as its longest cell that is not the last of its row, plus two blanks. In the
// escape case "a\nb" is printed with four characters, so the "c" below it gets 3 + 2 = 5 blanks.
TEST(Output, TableAlignsColumnsByCharacters) {
  const struct {
    std::vector<std::vector<std::string>> lines;
    const char* expected;
    // clang-format off
  } cases[] = {
      {{}, ""},
      {{{"a"}}, "a\n"},
      {{{"ab", "c"}, {"a", "dd"}}, "ab  c\na   dd\n"},
      {{{"\xC3\xBC", "x"}, {"ab", "y"}}, "\xC3\xBC   x\nab  y\n"},  // one character, two bytes
      {{{"a", "b", "c"}, {"long text"}}, "a  b  c\nlong text\n"},  // a last cell does not widen its column
      {{{"a", "b", "c"}, {"abc", "d"}}, "a    b  c\nabc  d\n"},
      {{{"a", ""}, {"b", "c"}}, "a\nb  c\n"},  // no trailing blanks
      {{{}, {"a"}}, "\na\n"},
      // control characters are escaped, and the escape is what is measured
      {{{"a\nb", "x"}, {"c", "\x1B[31m"}}, "a\\nb  x\nc     \\x1B[31m\n"},
      {{{"09\r\n"}}, "09\\r\\n\n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(feldstamm::cli::textTable(c.lines), c.expected) << c.expected;
  }
}

TEST(Output, VersionAsJsonAndText) {
  // Types and extensions stay empty, and neither output mentions them: the version needs only the
  // two version texts.
  RegistrationResult registration;
  registration.produktVersion = "11, 5, 10, 29969";
  registration.fileVersion = "2010, 1, 28, 0 \xFC";
  EXPECT_EQ(feldstamm::feldinfo_cli::versionJson("1.2.3", registration).dump(),
            "{\"feldinfo\":\"1.2.3\",\"produktVersion\":\"11, 5, 10, 29969\","
            "\"fileVersion\":\"2010, 1, 28, 0 \xC3\xBC\"}");
  EXPECT_EQ(feldstamm::feldinfo_cli::versionText("1.2.3", registration),
            "feldinfo 1.2.3\n"
            "produktVersion  11, 5, 10, 29969\n"
            "fileVersion     2010, 1, 28, 0 \xC3\xBC\n");
}

TEST(Output, ControlCharactersOfFieldIdsAndMessagesStayOnTheirRow) {
  // Both entries start without a value and without an error, which prints as "no"; only the second
  // is then given an error.
  std::vector<Answer<FeldFormat>> answers(2);
  answers[0].field = "a\nb";
  answers[1].field = "c";
  answers[1].error = "zwei\nZeilen";
  EXPECT_EQ(feldstamm::feldinfo_cli::formatText(answers),
            "field  found  format\n"
            "a\\nb   no\n"
            "c      error  zwei\\nZeilen\n");
  FormsAnswer error;
  // An escape character printed raw could clear the user's terminal. The table code is not the
  // only place that must escape, since this message is printed without a table.
  error.error = "a\x1B[2Jb";
  EXPECT_EQ(feldstamm::feldinfo_cli::formsText(error), "error: a\\x1B[2Jb\n");
}

}  // namespace
