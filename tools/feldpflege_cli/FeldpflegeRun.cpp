/*
 * Turns one command line into an exit status. The arguments parse to either a help text or a
 * command, which runs on a new DataSet and returns its answer as text. Usage errors, exhausted
 * memory and other standard exceptions become a message on the error stream and a status. Last
 * comes a check that the output was written.
 */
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

int run(const std::vector<std::string>& arguments, std::ostream& output, std::ostream& error) {
  const auto complain = [&error](const std::string& text, int status) {
    error << cli::messageLine("feldpflege", text) << std::flush;
    return status;
  };
  int status = statusAnswered;
  try {
    auto parsed = parseArguments(arguments);
    if (const auto* help = std::get_if<Help>(&parsed)) {
      output << help->text;
    } else {
      const Invocation invocation = std::get<Invocation>(std::move(parsed));
      const DataSet data;
      output << invocation.command(data, invocation.format, error);
      error << std::flush;
    }
  } catch (const UsageError& usageError) {
    if (!usageError.getUsageLine().empty()) {
      error << usageError.getUsageLine() << '\n';
    }
    return complain(usageError.what(), statusUsageError);
  } catch (const std::bad_alloc&) {
    // Caught ahead of std::exception, from which bad_alloc derives; the literal text needs no
    // string to be allocated.
    error << "feldpflege: out of memory\n" << std::flush;
    return statusUsageError;
  } catch (const std::exception& failure) {
    // The tables' messages are Windows-1252.
    status = complain(utf8(failure.what()), statusPluginError);
  }
  // An answer that did not reach its reader is no answer.
  output.flush();
  // A run whose table threw gets this far too, so a write failure then replaces statusPluginError.
  if (!output) {
    return complain("cannot write to standard output", statusUsageError);
  }
  return status;
}

}  // namespace feldstamm::feldpflege_cli
