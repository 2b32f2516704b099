// The built program against hostile input: every byte as a field id, very
// long ids, invalid UTF-8, extreme numbers, plug-in files that cannot be
// used, and standard output that cannot be written. Each row names the exit
// status and the shape of what the program writes; every row also demands
// that it ends by itself, within the time, and writes no raw control
// character: one line is one line. In the sanitizer build a finding of the
// sanitizers breaks the shape of standard error.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchFolder.h"

namespace {

using feldstamm::test::OutputTarget;
using feldstamm::test::ProgramRun;
using feldstamm::test::runProgram;

struct Fall {
  std::string name;
  std::vector<std::string> argumente;
  int status = 0;
  std::size_t outputLines = 0;                           // lines on standard output
  std::size_t errorLines = 0;                            // lines on standard error, each "feldinfo: ..."
  bool hinweise = false;                                 // whether lines "feldinfo: hint: ..." may come too
  std::optional<std::size_t> ergebnisse = std::nullopt;  // --json: the number of "results"
  std::string eingabe = "";
  OutputTarget ziel = OutputTarget::file;
  std::string ordner = "";
};

std::vector<std::string> zeilen(const std::string& text) {
  std::vector<std::string> ergebnis;
  std::size_t anfang = 0;
  while (anfang < text.size()) {
    const std::size_t ende = text.find('\n', anfang);
    ergebnis.push_back(text.substr(anfang, ende == std::string::npos ? std::string::npos : ende - anfang));
    anfang = ende == std::string::npos ? text.size() : ende + 1;
  }
  return ergebnis;
}

// The first byte that a terminal would not show as text: a control
// character but the line end, DEL, a C1 control or a byte that is no part of
// valid UTF-8. npos if there is none.
std::size_t firstRawControlByte(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if ((byte < 0x20 && byte != '\n') || byte == 0x7F) {
        return i;
      }
      ++i;
      continue;
    }
    const std::size_t laenge = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
    if (laenge == 0 || byte > 0xF4 || i + laenge > text.size()) {
      return i;
    }
    char32_t zeichen = byte & (0x7F >> laenge);
    for (std::size_t j = 1; j < laenge; ++j) {
      const auto folge = static_cast<unsigned char>(text[i + j]);
      if ((folge & 0xC0) != 0x80) {
        return i;
      }
      zeichen = (zeichen << 6) | (folge & 0x3F);
    }
    const char32_t kleinstes = laenge == 2 ? 0x80 : laenge == 3 ? 0x800 : 0x10000;
    if (zeichen < kleinstes || zeichen > 0x10FFFF || (zeichen >= 0xD800 && zeichen <= 0xDFFF) ||
        (zeichen >= 0x80 && zeichen <= 0x9F)) {
      return i;
    }
    i += laenge;
  }
  return std::string::npos;
}

std::string visible(const std::string& text) {
  std::string ergebnis;
  for (const char c : text.substr(0, 300)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      ergebnis.push_back(c);
    } else {
      constexpr const char* ziffern = "0123456789ABCDEF";
      ergebnis += std::string("<") + ziffern[byte >> 4] + ziffern[byte & 0xF] + ">";
    }
  }
  return text.size() > 300 ? ergebnis + "..." : ergebnis;
}

void check(const Fall& fall) {
  const ProgramRun lauf = runProgram(FELDINFO_PATH, fall.argumente, fall.eingabe, fall.ziel, fall.ordner, 30);
  const std::string wo =
      fall.name + "\nstandard output: " + visible(lauf.output) + "\nstandard error: " + visible(lauf.error);
  ASSERT_FALSE(lauf.timedOut) << wo;
  ASSERT_EQ(lauf.signal, 0) << wo;
  EXPECT_EQ(lauf.status, fall.status) << wo;

  const auto errorLines = zeilen(lauf.error);
  std::size_t hinweisZeilen = 0;
  for (const auto& zeile : errorLines) {
    EXPECT_EQ(zeile.rfind("feldinfo: ", 0), 0u) << wo;
    hinweisZeilen += zeile.rfind("feldinfo: hint: ", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(errorLines.size() - hinweisZeilen, fall.errorLines) << wo;
  if (!fall.hinweise) {
    EXPECT_EQ(hinweisZeilen, 0u) << wo;
  }
  EXPECT_TRUE(lauf.error.empty() || lauf.error.back() == '\n') << wo;
  EXPECT_EQ(firstRawControlByte(lauf.error), std::string::npos) << wo;

  EXPECT_EQ(zeilen(lauf.output).size(), fall.outputLines) << wo;
  EXPECT_TRUE(lauf.output.empty() || lauf.output.back() == '\n') << wo;
  EXPECT_EQ(firstRawControlByte(lauf.output), std::string::npos) << wo;
  if (fall.ergebnisse) {
    const auto json = nlohmann::json::parse(lauf.output, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << wo;
    ASSERT_TRUE(json.contains("results")) << wo;
    EXPECT_EQ(json["results"].size(), *fall.ergebnisse) << wo;
  }
}

void checkAll(const std::vector<Fall>& faelle) {
  for (const auto& fall : faelle) {
    check(fall);
  }
}

std::string asByte(int wert) { return std::string(1, static_cast<char>(wert)); }

std::string hex(int wert) {
  constexpr const char* ziffern = "0123456789ABCDEF";
  return std::string("0x") + ziffern[wert >> 4] + ziffern[wert & 0xF];
}

TEST(FeldinfoInputs, EveryByteAsAFieldIdOnTheCommandLine) {
  std::vector<Fall> faelle;
  // NUL cannot be part of an argument; standard input brings it below.
  for (int byte = 1; byte < 256; ++byte) {
    Fall fall{.name = "meta, field id " + hex(byte), .argumente = {"meta", "58", "2010", asByte(byte)}};
    if (byte >= 0x80) {
      // alone no valid UTF-8: a usage error that does not echo the byte
      fall.status = 2;
      fall.errorLines = 1;
    } else {
      // the header, and a row for the field unless "-" read no fields
      fall.outputLines = byte == '-' ? 1 : 2;
      // a digit or a small letter that would be found with a leading zero or in upper case
      fall.hinweise = (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z');
    }
    faelle.push_back(fall);
  }
  checkAll(faelle);
}

TEST(FeldinfoInputs, EveryByteAsAFieldIdOnStandardInput) {
  std::vector<Fall> faelle;
  for (int byte = 0; byte < 256; ++byte) {
    Fall fall{.name = "format --json, standard input " + hex(byte),
              .argumente = {"--json", "format", "58", "2010", "-"},
              .eingabe = asByte(byte) + "\n"};
    if (byte >= 0x80) {
      fall.status = 2;
      fall.errorLines = 1;
    } else {
      fall.outputLines = 1;
      fall.hinweise = (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z');
      // a line of LF or of CR LF is empty and skipped
      fall.ergebnisse = byte == '\n' || byte == '\r' ? 0 : 1;
    }
    faelle.push_back(fall);
  }
  checkAll(faelle);
}

std::string repeated(const std::string& teil, std::size_t anzahl) {
  std::string text;
  for (std::size_t i = 0; i < anzahl; ++i) {
    text += teil;
  }
  return text;
}

TEST(FeldinfoInputs, LongIdsInvalidUtf8AndExtremeNumbers) {
  const std::string lang(100'000, 'A');
  const std::vector<Fall> faelle = {
      // very long ids, and very many
      {.name = "a 100000-byte field id", .argumente = {"meta", "58", "2010", lang}, .outputLines = 2},
      {.name = "50000 umlauts as a field id",
       .argumente = {"form", "58", "2010", repeated("\xC3\xBC", 50'000)},
       .outputLines = 2},
      {.name = "a field id of 1 MiB on standard input, the longest line taken",
       .argumente = {"--json", "format", "58", "2010", "-"},
       .outputLines = 1,
       .ergebnisse = 1,
       .eingabe = std::string(std::size_t{1024} * 1024, '9') + "\n"},
      {.name = "a field id of 4 MB on standard input, held whole no more",
       .argumente = {"--json", "format", "58", "2010", "-"},
       .status = 2,
       .errorLines = 1,
       .eingabe = std::string(4'000'000, '9') + "\n"},
      {.name = "20000 field ids on standard input",
       .argumente = {"--json", "meta", "58", "2010", "-"},
       .outputLines = 1,
       .ergebnisse = 20'000,
       .eingabe = repeated("09\n", 10'000) + repeated("X\x01\n", 10'000)},
      {.name = "a 100000-byte sub-case type", .argumente = {"forms", lang, "2010"}, .outputLines = 1, .hinweise = true},
      {.name = "a 100000-byte year",
       .argumente = {"forms", "58", std::string(100'000, '9')},
       .status = 2,
       .errorLines = 1},
      // invalid UTF-8 and characters without a Windows-1252 code, wherever text is read
      {.name = "field id cut short", .argumente = {"meta", "58", "2010", "09\xC3"}, .status = 2, .errorLines = 1},
      {.name = "field id overlong", .argumente = {"meta", "58", "2010", "\xC0\x8A"}, .status = 2, .errorLines = 1},
      {.name = "field id surrogate", .argumente = {"meta", "58", "2010", "\xED\xA0\x80"}, .status = 2, .errorLines = 1},
      {.name = "field id beyond U+10FFFF",
       .argumente = {"meta", "58", "2010", "\xF4\x90\x80\x80"},
       .status = 2,
       .errorLines = 1},
      {.name = "field id stray continuation byte",
       .argumente = {"meta", "58", "2010", "a\x80"},
       .status = 2,
       .errorLines = 1},
      {.name = "field id U+0100", .argumente = {"meta", "58", "2010", "\xC4\x80"}, .status = 2, .errorLines = 1},
      {.name = "field id U+0085, a C1 control",
       .argumente = {"meta", "58", "2010", "\xC2\x85"},
       .status = 2,
       .errorLines = 1},
      {.name = "field id emoji",
       .argumente = {"format", "58", "2010", "\xF0\x9F\x98\x80"},
       .status = 2,
       .errorLines = 1},
      {.name = "sub-case type invalid", .argumente = {"forms", "5\xFF", "2010"}, .status = 2, .errorLines = 1},
      {.name = "sub-case type U+20AD", .argumente = {"forms", "\xE2\x82\xAD", "2010"}, .status = 2, .errorLines = 1},
      {.name = "standard input invalid",
       .argumente = {"format", "58", "2010", "-"},
       .status = 2,
       .errorLines = 1,
       .eingabe = "09\n\xFE\xFF\n"},
      {.name = "command invalid UTF-8", .argumente = {"\xFF\xFE"}, .status = 2, .errorLines = 1},
      {.name = "option invalid UTF-8", .argumente = {"--\xFF", "register"}, .status = 2, .errorLines = 1},
      // a field id with the cp1252 bytes that have no character of their own
      {.name = "field id U+008D by way of Windows-1252",
       .argumente = {"--json", "meta", "58", "2010", "-"},
       .outputLines = 1,
       .ergebnisse = 1,
       .eingabe = "\xE2\x82\xAC\n"},
      // a year is four digits: nothing else reaches the plug-in
      {.name = "forms year INT_MIN", .argumente = {"forms", "58", "-2147483648"}, .status = 2, .errorLines = 1},
      {.name = "forms year INT_MAX", .argumente = {"forms", "58", "2147483647"}, .status = 2, .errorLines = 1},
      {.name = "form year INT_MIN", .argumente = {"form", "58", "-2147483648", "09"}, .status = 2, .errorLines = 1},
      {.name = "meta year INT_MAX", .argumente = {"meta", "58", "2147483647", "09"}, .status = 2, .errorLines = 1},
      {.name = "format year 0", .argumente = {"format", "57", "0", "09"}, .status = 2, .errorLines = 1},
      {.name = "meta year -1", .argumente = {"--json", "meta", "57", "-1", "09"}, .status = 2, .errorLines = 1},
      {.name = "meta year 10", .argumente = {"meta", "58", "10", "09"}, .status = 2, .errorLines = 1},
      {.name = "meta year -2010", .argumente = {"meta", "58", "-2010", "09"}, .status = 2, .errorLines = 1},
      {.name = "meta year 0999", .argumente = {"meta", "58", "0999", "09"}, .status = 2, .errorLines = 1},
      // years of four digits that the plug-in does not support: answered, with a hint
      {.name = "forms year 1000",
       .argumente = {"forms", "58", "1000"},
       .outputLines = 1,
       .errorLines = 0,
       .hinweise = true},
      {.name = "meta year 9999",
       .argumente = {"meta", "58", "9999", "09"},
       .status = 1,
       .outputLines = 2,
       .hinweise = true},
      {.name = "year INT_MAX + 1", .argumente = {"forms", "58", "2147483648"}, .status = 2, .errorLines = 1},
      {.name = "year INT_MIN - 1", .argumente = {"forms", "58", "-2147483649"}, .status = 2, .errorLines = 1},
      {.name = "year 2^64", .argumente = {"forms", "58", "18446744073709551616"}, .status = 2, .errorLines = 1},
      {.name = "year empty", .argumente = {"forms", "58", ""}, .status = 2, .errorLines = 1},
      {.name = "year with a newline", .argumente = {"forms", "58", "2010\n"}, .status = 2, .errorLines = 1},
      // running number and line index at and beyond 32 bits
      {.name = "lfdnr and zeile UINT32_MAX",
       .argumente = {"meta", "--lfdnr", "4294967295", "--zeile", "4294967295", "58", "2010", "09"},
       .outputLines = 2},
      {.name = "lfdnr and zeile 0 count as 1",
       .argumente = {"--json", "meta", "--lfdnr", "0", "--zeile", "0", "58", "2010", "09"},
       .outputLines = 1,
       .ergebnisse = 1},
      {.name = "lfdnr 2^32",
       .argumente = {"meta", "--lfdnr", "4294967296", "58", "2010", "09"},
       .status = 2,
       .errorLines = 1},
      {.name = "zeile -1", .argumente = {"meta", "--zeile", "-1", "58", "2010", "09"}, .status = 2, .errorLines = 1},
      {.name = "zeile 2^64 and more",
       .argumente = {"meta", "--zeile", "99999999999999999999999999", "58", "2010", "09"},
       .status = 2,
       .errorLines = 1},
      // sub-case types at the ends of int and names like numbers
      {.name = "sub-case type INT_MIN",
       .argumente = {"meta", "-2147483648", "2010", "09"},
       .outputLines = 2,
       .hinweise = true},
      {.name = "sub-case type INT_MAX + 1",
       .argumente = {"forms", "2147483648", "2010"},
       .outputLines = 1,
       .hinweise = true},
      {.name = "sub-case type -99", .argumente = {"form", "-99", "2010", "09"}, .outputLines = 2, .hinweise = true},
      {.name = "sub-case type empty", .argumente = {"format", "", "2010", "09"}, .outputLines = 2, .hinweise = true},
      {.name = "sub-case type 5x",
       .argumente = {"--json", "form", "5x", "2010", "09"},
       .outputLines = 1,
       .hinweise = true,
       .ergebnisse = 1},
  };
  checkAll(faelle);
}

TEST(FeldinfoInputs, ControlCharactersOnTheCommandLineAreEchoedEscaped) {
  const std::vector<Fall> faelle = {
      {.name = "a newline as the command", .argumente = {"\n"}, .status = 2, .errorLines = 1},
      {.name = "an escape sequence as the command", .argumente = {"\x1B[2J\x1B[31m"}, .status = 2, .errorLines = 1},
      {.name = "CSI as a C1 control",
       .argumente = {"\xC2\x9B"
                     "31m"},
       .status = 2,
       .errorLines = 1},
      {.name = "an unknown option with a newline", .argumente = {"--a\nb", "register"}, .status = 2, .errorLines = 1},
      {.name = "a surplus argument with CR", .argumente = {"register", "x\ry"}, .status = 2, .errorLines = 1},
      {.name = "a year with an escape",
       .argumente = {"forms", "58",
                     "20\x1B"
                     "10"},
       .status = 2,
       .errorLines = 1},
      {.name = "a plug-in path with a newline and an escape",
       .argumente = {"--plugin", "/nonexistent/a\nb\x1B[31m.so", "register"},
       .status = 2,
       .errorLines = 1},
      {.name = "a field id with a newline, as a table",
       .argumente = {"format", "58", "2010", "a\nb", "09"},
       .outputLines = 3},
      {.name = "a field id with DEL and a tab, as JSON",
       .argumente = {"--json", "format", "58", "2010", std::string("a\x7F") + "b\tc"},
       .outputLines = 1,
       .ergebnisse = 1},
      {.name = "a sub-case type with a newline",
       .argumente = {"meta", "5\n8", "2010", "09"},
       .outputLines = 2,
       .hinweise = true},
      {.name = "a newline as the sub-case type, with the log",
       .argumente = {"--debug", "format", "\n", "2010", "09\n"},
       .outputLines = 2,
       // the log lines of loading, the service's construction and the query and unloading
       .errorLines = 0},
  };
  // The last row's log lines are not "feldinfo: " lines; it is checked on its own.
  checkAll(std::vector<Fall>(faelle.begin(), faelle.end() - 1));
  const ProgramRun lauf = runProgram(FELDINFO_PATH, faelle.back().argumente);
  EXPECT_EQ(lauf.status, 0) << lauf.error;
  EXPECT_EQ(zeilen(lauf.output).size(), 2u) << visible(lauf.output);
  EXPECT_EQ(firstRawControlByte(lauf.output), std::string::npos) << visible(lauf.output);
  EXPECT_EQ(firstRawControlByte(lauf.error), std::string::npos) << visible(lauf.error);
  // The log lines, and the hint that the sub-case type is not registered.
  for (const auto& zeile : zeilen(lauf.error)) {
    EXPECT_TRUE(zeile.rfind("DEBUG ", 0) == 0 || zeile.rfind("feldinfo: hint: ", 0) == 0) << visible(zeile);
  }
}

// The test's folder, which also copies the start of a file.
class Folder : public feldstamm::test::ScratchFolder {
 public:
  Folder() : ScratchFolder("feldinfo_eingaben") {}

  // A file of the folder with the first `laenge` bytes of `quelle`.
  std::string kopie(const std::string& name, const std::string& quelle, std::size_t laenge) const {
    std::ifstream ein(quelle, std::ios::binary);
    std::string inhalt(laenge, '\0');
    ein.read(inhalt.data(), static_cast<std::streamsize>(laenge));
    inhalt.resize(static_cast<std::size_t>(ein.gcount()));
    return file(name, inhalt);
  }
};

std::size_t groesse(const std::string& pfad) { return static_cast<std::size_t>(std::filesystem::file_size(pfad)); }

TEST(FeldinfoInputs, UnusablePluginFilesAreRefusedOnOneLine) {
  const Folder ordner;
  const std::string plugin = FELDSTAMM_PLUGIN_PATH;
  const std::string fifo = ordner.path + "/fifo.so";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(mkdir((ordner.path + "/ordner.so").c_str(), 0700), 0);
  ordner.kopie("eigen.so", plugin, groesse(plugin));

  std::vector<Fall> faelle;
  const auto unbrauchbar = [&faelle](const std::string& name, const std::string& pfad) {
    faelle.push_back({.name = name, .argumente = {"--plugin", pfad, "register"}, .status = 2, .errorLines = 1});
  };
  unbrauchbar("empty", ordner.file("leer.so", ""));
  // Every cut lies within the loadable segments, which in each build reach
  // beyond 200 KB; the file's later part, the section headers and debug
  // information, is no concern of the loader.
  for (const std::size_t laenge : {std::size_t{3}, std::size_t{5}, std::size_t{63}, std::size_t{200}, std::size_t{4096},
                                   std::size_t{65536}, std::size_t{150'000}}) {
    unbrauchbar("cut off after " + std::to_string(laenge) + " bytes",
                ordner.kopie("kurz" + std::to_string(laenge) + ".so", plugin, laenge));
  }
  unbrauchbar("a FIFO", fifo);
  unbrauchbar("a directory", ordner.path + "/ordner.so");
  unbrauchbar("/dev/null", "/dev/null");
  unbrauchbar("/dev/zero", "/dev/zero");
  unbrauchbar("a text file", ordner.file("text.so", "#!/bin/sh\necho feldstamm\n"));
  unbrauchbar("missing", ordner.path + "/fehlt.so");
  unbrauchbar("a path too long", "/" + std::string(5000, 'x') + ".so");
  unbrauchbar("a library without the entry points", FELDINFO_KOVAUTIL_PATH);
  // The loader refuses it, or would end the process with its own status.
  unbrauchbar("a library that needs a symbol no library defines", FELDINFO_FAKE_SYMBOL_MISSING);
  unbrauchbar("a plug-in built with another sanitizer", FELDINFO_FAKE_FOREIGN_SANITIZER);
  // A name without a slash is a file in the current folder, not a library
  // the loader would find on its search path.
  faelle.push_back({.name = "a file name not in the current folder",
                    .argumente = {"--plugin", "feldstamm.so", "register"},
                    .status = 2,
                    .errorLines = 1,
                    .ordner = ordner.path});
  faelle.push_back({.name = "the system's libc by its name",
                    .argumente = {"--plugin", "libc.so.6", "register"},
                    .status = 2,
                    .errorLines = 1,
                    .ordner = ordner.path});
  faelle.push_back({.name = "a file name in the current folder",
                    .argumente = {"--plugin", "eigen.so", "--json", "register"},
                    .outputLines = 1,
                    .ordner = ordner.path});
  checkAll(faelle);

  // The file name counts: the refusal names the file the loader would get.
  const ProgramRun lauf =
      runProgram(FELDINFO_PATH, {"--plugin", "libc.so.6", "register"}, "", OutputTarget::file, ordner.path);
  EXPECT_EQ(lauf.error, "feldinfo: cannot load the plug-in: ./libc.so.6: No such file or directory\n");
}

TEST(FeldinfoInputs, OutputThatCannotBeWrittenIsAnError) {
  std::vector<Fall> faelle;
  const std::vector<std::vector<std::string>> befehle = {
      {"register"},
      {"--json", "register"},
      {"--version"},
      {"--help"},
      {"forms", "57", "2005"},
      {"--json", "meta", "58", "2010", "09"},
      {"format", "58", "2010", "-"},
      {"forms", "57", "20x0"},  // a usage error is reported as such
  };
  for (const auto ziel : {OutputTarget::full, OutputTarget::closed}) {
    for (const auto& befehl : befehle) {
      std::string name = ziel == OutputTarget::full ? "to /dev/full:" : "with standard output closed:";
      for (const auto& wort : befehl) {
        name += " " + wort;
      }
      faelle.push_back({.name = name,
                        .argumente = befehl,
                        .status = 2,
                        .errorLines = 1,
                        // more than one buffer's worth
                        .eingabe = repeated("09\n", 5000),
                        .ziel = ziel});
    }
  }
  checkAll(faelle);
}

// Standard input that cannot be read: given by the shell, which alone can
// hand over a folder or a closed descriptor.
TEST(FeldinfoInputs, StandardInputThatCannotBeReadIsAnError) {
  const struct {
    const char* umleitung;
    std::vector<std::string> argumente;
    const char* fehler;  // the line on standard error; none: status 0
  } cases[] = {
      {"< /", {"--json", "format", "58", "2010", "-"}, "feldinfo: cannot read standard input: Is a directory\n"},
      {"< /", {"meta", "58", "2010", "09", "-"}, "feldinfo: cannot read standard input: Is a directory\n"},
      {"<&-", {"--json", "format", "58", "2010", "-"}, "feldinfo: cannot read standard input: Bad file descriptor\n"},
      {"<&-", {"form", "58", "2010", "-", "21"}, "feldinfo: cannot read standard input: Bad file descriptor\n"},
      // read only where a - asks for it
      {"<&-", {"--json", "format", "58", "2010", "09"}, nullptr},
      {"< /", {"register"}, nullptr},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argumente = {"-c", std::string("exec \"$0\" \"$@\" ") + c.umleitung, FELDINFO_PATH};
    argumente.insert(argumente.end(), c.argumente.begin(), c.argumente.end());
    const ProgramRun lauf = runProgram("/bin/sh", argumente);
    const std::string wo = std::string(c.umleitung) + " " + c.argumente.front() + " " + c.argumente.back();
    if (c.fehler) {
      EXPECT_EQ(lauf.status, 2) << wo;
      EXPECT_EQ(lauf.error, c.fehler) << wo;
      EXPECT_EQ(lauf.output, "") << wo;
    } else {
      EXPECT_EQ(lauf.status, 0) << wo << ": " << lauf.error;
      EXPECT_NE(lauf.output, "") << wo;
    }
  }
}

// A folder of the test with a copy of a plug-in in a folder of its own, the
// modes set as the case needs, whatever the umask.
class PluginFolder : public feldstamm::test::ScratchFolder {
 public:
  explicit PluginFolder(const std::string& quelle = FELDSTAMM_PLUGIN_PATH) : ScratchFolder("feldinfo_rechte") {
    EXPECT_EQ(mkdir(ordner().c_str(), 0700), 0);
    std::filesystem::copy_file(quelle, plugin());
    EXPECT_EQ(chmod(plugin().c_str(), 0644), 0);
  }
  std::string ordner() const { return path + "/plugins"; }
  std::string plugin() const { return ordner() + "/feldstamm.so"; }
};

TEST(FeldinfoInputs, APluginThatOthersCouldChangeIsRefusedUnlessAllowed) {
  const struct {
    const char* name;
    std::function<void(const PluginFolder&)> einrichten;
    bool erlaubt;                 // with --allow-unsafe-plugin
    const char* fehler;           // a part of the line; none: loaded
    const char* ueber = nullptr;  // loaded by this path in the test's folder, through a link
  } cases[] = {
      {"modes 0700 and 0644", [](const PluginFolder&) {}, false, nullptr},
      {"the file writable by its group", [](const PluginFolder& o) { chmod(o.plugin().c_str(), 0664); }, false,
       "is writable by its group (mode 0664)"},
      {"the file writable by all", [](const PluginFolder& o) { chmod(o.plugin().c_str(), 0666); }, false,
       "is writable by its group and others (mode 0666)"},
      {"its folder writable by all", [](const PluginFolder& o) { chmod(o.ordner().c_str(), 0777); }, false,
       "/plugins is writable by its group and others (mode 0777), who could replace the plug-in: chmod go-w"},
      {"the folder above writable by others", [](const PluginFolder& o) { chmod(o.path.c_str(), 0703); }, false,
       "is writable by others (mode 0703)"},
      {"its folder writable by all, allowed", [](const PluginFolder& o) { chmod(o.ordner().c_str(), 0777); }, true,
       nullptr},
      {"its folder sticky like /tmp", [](const PluginFolder& o) { chmod(o.ordner().c_str(), 01777); }, false, nullptr},
      {"a link in a safe folder to a file in an unsafe one",
       [](const PluginFolder& o) {
         chmod(o.ordner().c_str(), 0777);
         EXPECT_EQ(symlink(o.plugin().c_str(), (o.path + "/verweis.so").c_str()), 0);
       },
       false, "/plugins is writable by", "verweis.so"},
      // A link on the way, as given: the folder holding it counts, since
      // whoever may write there can point the link at another file.
      {"a link to the folder, in a folder others may write to",
       [](const PluginFolder& o) {
         mkdir((o.path + "/offen").c_str(), 0700);
         chmod((o.path + "/offen").c_str(), 0777);
         EXPECT_EQ(symlink(o.ordner().c_str(), (o.path + "/offen/link").c_str()), 0);
       },
       false, "/offen is writable by its group and others (mode 0777)", "offen/link/feldstamm.so"},
      {"a relative link to the folder, in a safe folder",
       [](const PluginFolder& o) {
         mkdir((o.path + "/sicher").c_str(), 0700);
         EXPECT_EQ(symlink("../plugins", (o.path + "/sicher/link").c_str()), 0);
       },
       false, nullptr, "sicher/link/./feldstamm.so"},
      {"a link through a link, the second in a folder others may write to",
       [](const PluginFolder& o) {
         mkdir((o.path + "/offen").c_str(), 0700);
         chmod((o.path + "/offen").c_str(), 0757);
         EXPECT_EQ(symlink(o.ordner().c_str(), (o.path + "/offen/link").c_str()), 0);
         EXPECT_EQ(symlink("offen/link", (o.path + "/erster").c_str()), 0);
       },
       false, "/offen is writable by others (mode 0757)", "erster/feldstamm.so"},
  };
  for (const auto& c : cases) {
    const PluginFolder ordner;
    c.einrichten(ordner);
    const std::string datei = c.ueber ? ordner.path + "/" + c.ueber : ordner.plugin();
    std::vector<std::string> argumente = {"--plugin", datei, "register"};
    if (c.erlaubt) {
      argumente.insert(argumente.begin(), "--allow-unsafe-plugin");
    }
    const ProgramRun lauf = runProgram(FELDINFO_PATH, argumente);
    if (c.fehler) {
      EXPECT_EQ(lauf.status, 2) << c.name;
      EXPECT_EQ(lauf.error.rfind("feldinfo: cannot load the plug-in: " + datei + ": ", 0), 0u) << lauf.error;
      // The refusal in one line, the option in a hint of its own after it.
      const std::string refusal = lauf.error.substr(0, lauf.error.find('\n') + 1);
      EXPECT_NE(refusal.find(c.fehler), std::string::npos) << c.name << ": " << lauf.error;
      EXPECT_EQ(refusal.find("--allow-unsafe-plugin"), std::string::npos) << lauf.error;
      EXPECT_EQ(lauf.error.substr(refusal.size()),
                "feldinfo: hint: to trust whoever could change it, load it anyway with --allow-unsafe-plugin\n")
          << c.name;
      EXPECT_EQ(lauf.output, "") << c.name;
    } else {
      EXPECT_EQ(lauf.status, 0) << c.name << ": " << lauf.error;
      EXPECT_EQ(lauf.error, "") << c.name;
    }
  }
}

// A file or folder of another user: only root can make one.
TEST(FeldinfoInputs, APluginOrFolderOfAnotherUserIsRefused) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root to give a file to another user; CI runs as root";
  }
  constexpr uid_t niemand = 65534;
  for (const bool ordnerFremd : {false, true}) {
    const PluginFolder ordner;
    const std::string fremd = ordnerFremd ? ordner.ordner() : ordner.plugin();
    ASSERT_EQ(chown(fremd.c_str(), niemand, static_cast<gid_t>(-1)), 0);
    const ProgramRun lauf = runProgram(FELDINFO_PATH, {"--plugin", ordner.plugin(), "register"});
    EXPECT_EQ(lauf.status, 2) << fremd;
    EXPECT_NE(lauf.error.find(fremd + " is owned by user 65534, not by root or this user (0)"), std::string::npos)
        << lauf.error;
    const ProgramRun erlaubt =
        runProgram(FELDINFO_PATH, {"--allow-unsafe-plugin", "--plugin", ordner.plugin(), "register"});
    EXPECT_EQ(erlaubt.status, 0) << erlaubt.error;
  }
}

// A link on the way that another user could re-point: the link theirs, or
// the folder holding it, even where the folder is sticky (they may replace
// what is theirs), as docs/security.md promises for every folder on the path.
TEST(FeldinfoInputs, ALinkOnThePathThatAnotherUserControlsIsRefused) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root to give a link to another user; CI runs as root";
  }
  constexpr uid_t niemand = 65534;
  const struct {
    const char* name;
    mode_t modus;        // of the folder that holds the link
    bool ordnerFremd;    // that folder another user's
    bool linkFremd;      // the link another user's
    const char* fehler;  // the start of the reason; none: loaded
  } cases[] = {
      {"both another user's", 0755, true, true, "the folder @/fremd is owned by user 65534"},
      {"the link another user's, in a sticky folder", 01777, false, true,
       "the link @/fremd/link is owned by user 65534"},
      {"root's link in a sticky folder", 01777, false, false, nullptr},
  };
  for (const auto& c : cases) {
    const PluginFolder ordner;
    const std::string fremd = ordner.path + "/fremd";
    ASSERT_EQ(mkdir(fremd.c_str(), 0700), 0);
    ASSERT_EQ(chmod(fremd.c_str(), c.modus), 0);
    ASSERT_EQ(symlink(ordner.ordner().c_str(), (fremd + "/link").c_str()), 0);
    if (c.ordnerFremd) {
      ASSERT_EQ(chown(fremd.c_str(), niemand, static_cast<gid_t>(-1)), 0);
    }
    if (c.linkFremd) {
      ASSERT_EQ(lchown((fremd + "/link").c_str(), niemand, static_cast<gid_t>(-1)), 0);
    }
    const std::string datei = fremd + "/link/feldstamm.so";
    const ProgramRun lauf = runProgram(FELDINFO_PATH, {"--plugin", datei, "register"});
    if (c.fehler) {
      std::string erwartet = c.fehler;
      erwartet.replace(erwartet.find('@'), 1, ordner.path);
      EXPECT_EQ(lauf.status, 2) << c.name;
      EXPECT_EQ(lauf.error.rfind("feldinfo: cannot load the plug-in: " + datei + ": " + erwartet, 0), 0u)
          << c.name << ": " << lauf.error;
      EXPECT_EQ(lauf.output, "") << c.name;
    } else {
      EXPECT_EQ(lauf.status, 0) << c.name << ": " << lauf.error;
    }
  }
}

// The default plug-in is checked like any other: an installed tree whose
// plug-in folder anyone may write to.
TEST(FeldinfoInputs, TheDefaultPluginInAFolderOthersCanWriteIsRefused) {
  const PluginFolder baum;
  const std::string bin = baum.ordner();
  const std::string bibliotheken = std::filesystem::path(FELDINFO_KOVAUTIL_PATH).parent_path().string();
  for (const char* name : {"libkovautil.so", "libkovabasis.so", "libkovaplugin.so"}) {
    std::filesystem::copy_file(bibliotheken + "/" + name, bin + "/" + name);
  }
  std::filesystem::copy_file(FELDINFO_PATH, bin + "/feldinfo");
  ASSERT_EQ(chmod((bin + "/feldinfo").c_str(), 0755), 0);
  const ProgramRun sicher = runProgram(bin + "/feldinfo", {"register"});
  EXPECT_EQ(sicher.status, 0) << sicher.error;
  ASSERT_EQ(chmod(bin.c_str(), 0777), 0);
  const ProgramRun lauf = runProgram(bin + "/feldinfo", {"register"});
  EXPECT_EQ(lauf.status, 2);
  EXPECT_EQ(lauf.error.rfind("feldinfo: cannot load the plug-in: " + bin + "/feldstamm.so: the folder " + bin +
                                 " is writable by its group and others (mode 0777)",
                             0),
            0u)
      << lauf.error;
}

// The file checked is the file loaded: a path with $ORIGIN is that path, not
// one the loader makes of it (the folder of feldinfo, which holds the real
// plug-in).
TEST(FeldinfoInputs, APathWithALoaderTokenIsTheFileOfThatName) {
  const feldstamm::test::ScratchFolder ordner("feldinfo_token");
  for (const std::string token : {"$ORIGIN", "${ORIGIN}", "$LIB", "$PLATFORM"}) {
    const std::string folder = ordner.path + "/" + token;
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0) << folder;
    const std::string datei = folder + "/feldstamm.so";
    std::filesystem::copy_file(FELDINFO_FAKE_WITHOUT_ERWEITERUNG, datei);
    ASSERT_EQ(chmod(datei.c_str(), 0644), 0);
    const ProgramRun lauf = runProgram(FELDINFO_PATH, {"--plugin", datei, "--version"});
    EXPECT_EQ(lauf.status, 0) << token << ": " << lauf.error;
    // the stand-in's versions, not the real plug-in's
    EXPECT_NE(lauf.output.find("produktVersion  1, 2, 3, 4"), std::string::npos) << token << ": " << lauf.output;
  }
}

// Without /proc the program cannot tell its own folder; it must not take the
// current one. Run in a mount namespace of its own with /proc unmounted, in
// the folder that holds a plug-in.
TEST(FeldinfoInputs, WithoutProcTheProgramRefusesInsteadOfLoadingFromTheCurrentFolder) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' runtimes need /proc themselves; the release build runs this";
#else
  const std::string ohneProc = "umount -l /proc && test ! -e /proc/self && ";
  const ProgramRun probe =
      runProgram("/usr/bin/unshare", {"--mount", "--propagation", "private", "/bin/sh", "-c", ohneProc + "true"});
  if (probe.status != 0) {
    GTEST_SKIP() << "cannot unmount /proc in a mount namespace of its own (needs root and unshare): " << probe.error;
  }
  const std::string bibliotheken = std::filesystem::path(FELDINFO_KOVAUTIL_PATH).parent_path().string();
  const PluginFolder hier;
  const ProgramRun lauf =
      runProgram("/usr/bin/unshare", {"--mount", "--propagation", "private", "/bin/sh", "-c",
                                      ohneProc + "cd \"$1\" && LD_LIBRARY_PATH=\"$2\" exec \"$0\" register",
                                      FELDINFO_PATH, hier.ordner(), bibliotheken});
  EXPECT_EQ(lauf.status, 2) << lauf.output;
  EXPECT_EQ(lauf.error,
            "feldinfo: cannot find the plug-in: this program's own folder is unknown (is /proc mounted?)\n");
  EXPECT_EQ(lauf.output, "");
#endif
}

}  // namespace
