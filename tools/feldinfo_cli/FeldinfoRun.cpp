#include "tools/feldinfo_cli/FeldinfoRun.h"

#include <exception>
#include <istream>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "host/loader/FilePermissions.h"
#include "tools/cli/ControlCharacters.h"
#include "tools/cli/ExitStatus.h"
#include "tools/cli/UsageError.h"
#include "tools/dump/Dump.h"
#include "tools/feldinfo_cli/DebugLogSink.h"
#include "tools/feldinfo_cli/FeldinfoArguments.h"
#include "tools/feldinfo_cli/FeldinfoCommand.h"
#include "tools/feldinfo_cli/PluginHost.h"

namespace feldstamm::feldinfo_cli {

using cli::Help;
using cli::messageLine;
using cli::statusAnswered;
using cli::statusUsageError;
using cli::UsageError;
using dump::DumpLineTooLong;
namespace {

// The run up to the answer; usage and load errors are reported through
// `report`.
template <typename Report>
int runWithoutFlush(const std::vector<std::string>& arguments, std::istream& input, std::ostream& output,
                    std::ostream& error, Report report) {
  Invocation invocation;
  try {
    auto read_ = parseArguments(arguments);
    if (const auto* help_ = std::get_if<Help>(&read_)) {
      output << help_->text;
      return statusAnswered;
    }
    invocation = std::get<Invocation>(std::move(read_));
  } catch (const UsageError& usageError) {
    if (!usageError.getUsageLine().empty()) {
      error << usageError.getUsageLine() << '\n';
    }
    return report(usageError.what());
  }

  // Installed before the plug-in is loaded and removed after it is unloaded,
  // so that the log calls of loading and unloading are seen too.
  std::optional<DebugLogSink> debug;
  if (invocation.program.debug) {
    debug.emplace(error);
  }
  try {
    Streams streams{input, output, error};
    return invocation.run(invocation.program, streams);
  } catch (const DumpLineTooLong& tooLong) {
    output.flush();
    return report(tooLong.what());
  } catch (const LoadError& loadError) {
    const int status = report(loadError.what());
    if (loadError.getReason() == LoadError::Reason::untrustedFile) {
      error << messageLine("feldinfo", std::string("hint: to trust whoever could change it, load it anyway with ") +
                                           loader::unsafeOption)
            << std::flush;
    }
    return status;
  } catch (const UsageError& usageError) {
    // of standard input, a file of field ids or a dump
    output.flush();
    return report(usageError.what());
  }
}

}  // namespace

int run(const std::vector<std::string>& arguments, std::istream& input, std::ostream& output, std::ostream& error) {
  const auto report = [&error](const std::string& text) {
    error << messageLine("feldinfo", text) << std::flush;
    return statusUsageError;
  };
  try {
    const int status = runWithoutFlush(arguments, input, output, error, report);
    // An answer that did not reach its reader is no answer.
    output.flush();
    if (!output) {
      return report("cannot write to standard output");
    }
    return status;
  } catch (const std::bad_alloc&) {
    // A message that needs no memory.
    error << "feldinfo: out of memory\n" << std::flush;
  } catch (const std::exception& exception_) {
    report(std::string("unexpected error: ") + exception_.what());
  } catch (...) {
    error << "feldinfo: unexpected error of unknown type\n" << std::flush;
  }
  return statusUsageError;
}

}  // namespace feldstamm::feldinfo_cli
