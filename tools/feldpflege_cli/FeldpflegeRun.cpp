/*
 * Carries one run from the arguments to the exit status. The command line is parsed first, then
 * the data set is built and one command asks it, after its years, sub-case type or field have been
 * checked against what the data holds. Faults travel as exceptions up to run, which alone turns
 * them into a message and a status. Arguments arrive as UTF-8 and the tables work in Windows-1252,
 * so text is converted on its way to a lookup and back again for messages.
 */
#include "tools/feldpflege_cli/FeldpflegeRun.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <optional>
#include <ostream>
#include <variant>

#include "tools/cli/Charset.h"
#include "tools/cli/ControlCharacters.h"
#include "tools/cli/FileOutput.h"
#include "tools/cli/Hints.h"
#include "tools/cli/UsageError.h"
#include "tools/feldpflege_cli/Changes.h"
#include "tools/feldpflege_cli/Columns.h"
#include "tools/feldpflege_cli/DataSet.h"
#include "tools/feldpflege_cli/FeldpflegeArguments.h"
#include "tools/feldpflege_cli/FeldpflegeOutput.h"
#include "tools/feldpflege_cli/Report.h"

namespace feldstamm::feldpflege_cli {
namespace {

using cli::Help;
using cli::statusAnswered;
using cli::statusPluginError;
using cli::statusUsageError;
using cli::UsageError;

// A character that Windows-1252 lacks becomes a usage error led by the argument's name, so it is
// not mistaken for a fault of the tables.
std::string inCp1252(const std::string& text, const char* name) {
  try {
    return cli::utf8ToCp1252(text);
  } catch (const cli::ConversionError& fehler) {
    throw UsageError(std::string(name) + ": " + fehler.what());
  }
}

// Reads the text as a year and then requires it to be one of the data's years. The sub-case type
// goes along so that the hint can tell when the two arguments were swapped.
int checkYear(const DataSet& bestand, const Invocation& aufruf, const std::string& text, const char* name) {
  const int jahr = cli::readYearWithHint(aufruf.unterfallart, text, name);
  const auto jahre = bestand.getYears();
  if (std::find(jahre.begin(), jahre.end(), jahr) == jahre.end()) {
    throw UsageError(cli::yearNotSupported(name, jahr, jahre));
  }
  return jahr;
}

// The text is converted for the lookup, but the message quotes it as given and lists the known
// types in UTF-8.
Unterfallart checkUnterfallart(const DataSet& bestand, const Invocation& aufruf) {
  const std::string& text = aufruf.unterfallart;
  if (auto unterfallart = bestand.findUnterfallart(inCp1252(text, "UNTERFALLART"))) {
    return *unterfallart;
  }
  std::vector<std::string> bekannte;
  for (const Unterfallart& u : bestand.getUnterfallArten()) {
    bekannte.push_back(utf8(u.getText().str()));
  }
  throw UsageError(cli::unterfallartNotSupported(text, bekannte));
}

// "field '9' is on no form in 2002-2010", with the field meant where it is
// one the data has.
std::string unknownField(const DataSet& bestand, const std::string& feld, const std::vector<int>& jahre) {
  std::string meldung = "field '" + feld + "' is on no form in " + cli::yearList(jahre);
  std::vector<std::string> bekannte;
  for (const int jahr : jahre) {
    for (const Unterfallart& unterfallart : bestand.getUnterfallArten()) {
      for (const FieldEntry& eintrag : bestand.findFields(unterfallart, jahr)) {
        const std::string kennung = utf8(eintrag.feldkennung);
        // The same id turns up on several forms and in several years; it is kept once, in the
        // order first met, so that the search for the field meant sees no duplicates.
        if (std::find(bekannte.begin(), bekannte.end(), kennung) == bekannte.end()) {
          bekannte.push_back(kennung);
        }
      }
    }
  }
  const auto bekannt = [&](const std::string& kennung) {
    return std::find(bekannte.begin(), bekannte.end(), kennung) != bekannte.end();
  };
  if (std::optional<std::string> gemeint = cli::meantField(feld, bekannte, bekannt)) {
    return meldung + "; " + cli::didYouMean(*gemeint);
  }
  return meldung;
}

// The report's file name is echoed in the output, which is UTF-8 text.
void checkFileName(const std::string& datei) {
  try {
    cli::checkUtf8(datei);
  } catch (const cli::ConversionError& fehler) {
    throw UsageError(std::string("--html: ") + fehler.what());
  }
}

// Each command, in the one place that runs it.
Result runCommand(const Invocation& aufruf, const DataSet& bestand) {
  switch (aufruf.befehl) {
    case Command::list: {
      // The year first, as feldinfo reads it: a swap is named there.
      const int jahr = checkYear(bestand, aufruf, aufruf.jahr1, "JAHR");
      const Unterfallart unterfallart = checkUnterfallart(bestand, aufruf);
      return listResult(aufruf.unterfallart, jahr, bestand.findFields(unterfallart, jahr));
    }
    case Command::diff: {
      const int jahr1 = checkYear(bestand, aufruf, aufruf.jahr1, "JAHR1");
      const int jahr2 = checkYear(bestand, aufruf, aufruf.jahr2, "JAHR2");
      const Unterfallart unterfallart = checkUnterfallart(bestand, aufruf);
      return diffResult(
          aufruf.unterfallart, jahr1, jahr2,
          compareFields(bestand.findFields(unterfallart, jahr1), bestand.findFields(unterfallart, jahr2)));
    }
    case Command::changes: {
      const auto jahre = bestand.getYears();
      // front and back below are undefined on an empty vector, so data without years is answered
      // here with zeros and no steps.
      if (jahre.empty()) {
        return changesResult(0, 0, {});
      }
      const int jahr1 = aufruf.jahr1.empty() ? jahre.front() : checkYear(bestand, aufruf, aufruf.jahr1, "JAHR1");
      const int jahr2 = aufruf.jahr2.empty() ? jahre.back() : checkYear(bestand, aufruf, aufruf.jahr2, "JAHR2");
      if (jahr1 > jahr2) {
        throw UsageError("JAHR1 " + std::to_string(jahr1) + " is after JAHR2 " + std::to_string(jahr2) +
                         " (give the earlier year first)");
      }
      // Takes the years from the data and does not count from jahr1 to jahr2, so a year the data
      // skips is not asked for. With 2004 and 2007 both ends are included.
      std::vector<int> bereich;
      std::copy_if(jahre.begin(), jahre.end(), std::back_inserter(bereich),
                   [&](int jahr) { return jahr >= jahr1 && jahr <= jahr2; });
      return changesResult(jahr1, jahr2, yearChanges(bestand, bereich));
    }
    case Command::history: {
      const auto jahre = bestand.getYears();
      const auto verlauf = history(bestand, inCp1252(aufruf.feld, "FELD"), jahre);
      // True as well for an empty history, so data without any year also ends in the message about
      // the unknown field.
      if (std::all_of(verlauf.begin(), verlauf.end(), [](const HistoryYear& j) { return j.eintraege.empty(); })) {
        throw UsageError(unknownField(bestand, aufruf.feld, jahre));
      }
      return historyResult(aufruf.feld, verlauf);
    }
    case Command::report: {
      checkFileName(aufruf.datei);
      // The data is collected and the page built in full before replaceFile is called, so a table
      // that throws leaves an existing report as it was.
      const ReportData daten = collectReport(bestand);
      cli::replaceFile(aufruf.datei, reportHtml(daten, aufruf.changesOnly ? ReportView::changes : ReportView::all));
      return countsResult(aufruf.datei, daten);
    }
  }
  return {};
}

}  // namespace

int run(const std::vector<std::string>& argumente, std::ostream& ausgabe, std::ostream& fehler) {
  // Writes one message line and hands the status back, so that a handler can report and return in
  // one statement.
  const auto melde = [&fehler](const std::string& text, int status) {
    fehler << cli::messageLine("feldpflege", text) << std::flush;
    return status;
  };
  int status = statusAnswered;
  try {
    auto gelesen = parseArguments(argumente);
    if (const auto* hilfe = std::get_if<Help>(&gelesen)) {
      ausgabe << hilfe->text;
    } else {
      const Invocation aufruf = std::get<Invocation>(std::move(gelesen));
      // Built only once a command is to run, so help and version are answered without the tables.
      // It stands inside the try, so a throw while it is built is reported like that of a lookup.
      const DataSet bestand;
      // The page itself is the answer here, so neither the counts nor the chosen output format
      // play a part.
      if (aufruf.befehl == Command::report && aufruf.datei == "-") {
        // The report itself to standard output, as "-" means elsewhere.
        ausgabe << reportHtml(collectReport(bestand), aufruf.changesOnly ? ReportView::changes : ReportView::all);
      } else {
        // The whole text is rendered before the first byte is written, so a command that fails
        // leaves the output empty.
        ausgabe << render(runCommand(aufruf, bestand), aufruf.format);
      }
    }
  } catch (const UsageError& bedienfehler) {
    if (!bedienfehler.getUsageLine().empty()) {
      fehler << bedienfehler.getUsageLine() << '\n';
    }
    // The usage line, where there is one, comes ahead of the message. This handler and the next
    // return at once and skip the check of the output.
    return melde(bedienfehler.what(), statusUsageError);
  } catch (const std::bad_alloc&) {
    // Written as a plain literal, because composing a line through melde would ask for memory
    // again. bad_alloc is a std::exception, so this handler has to stay ahead of the next.
    fehler << "feldpflege: out of memory\n" << std::flush;
    return statusUsageError;
  } catch (const std::exception& ausnahme) {
    // The tables' messages are Windows-1252.
    status = melde(utf8(ausnahme.what()), statusPluginError);
  }
  // An answer that did not reach its reader is no answer.
  ausgabe.flush();
  // Reached after an answer and after a table's fault alike. A failed write replaces the status in
  // both cases, and the flush before it brings out errors that buffering had held back.
  if (!ausgabe) {
    return melde("cannot write to standard output", statusUsageError);
  }
  return status;
}

}  // namespace feldstamm::feldpflege_cli
