#include "tools/feldpflege_cli/FeldpflegeRun.h"

#include <new>
#include <ostream>
#include <variant>

#include "tools/cli/ControlCharacters.h"
#include "tools/cli/UsageError.h"
#include "tools/feldpflege_cli/Columns.h"
#include "tools/feldpflege_cli/DataSet.h"
#include "tools/feldpflege_cli/FeldpflegeArguments.h"

namespace feldstamm::feldpflege_cli {

using cli::Help;
using cli::statusAnswered;
using cli::statusPluginError;
using cli::statusUsageError;
using cli::UsageError;

int run(const std::vector<std::string>& argumente, std::ostream& ausgabe, std::ostream& fehler) {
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
      const Invocation invocation = std::get<Invocation>(std::move(gelesen));
      const DataSet bestand;
      ausgabe << invocation.command(bestand, invocation.format);
    }
  } catch (const UsageError& bedienfehler) {
    if (!bedienfehler.getUsageLine().empty()) {
      fehler << bedienfehler.getUsageLine() << '\n';
    }
    return melde(bedienfehler.what(), statusUsageError);
  } catch (const std::bad_alloc&) {
    fehler << "feldpflege: out of memory\n" << std::flush;
    return statusUsageError;
  } catch (const std::exception& ausnahme) {
    // The tables' messages are Windows-1252.
    status = melde(utf8(ausnahme.what()), statusPluginError);
  }
  // An answer that did not reach its reader is no answer.
  ausgabe.flush();
  if (!ausgabe) {
    return melde("cannot write to standard output", statusUsageError);
  }
  return status;
}

}  // namespace feldstamm::feldpflege_cli
