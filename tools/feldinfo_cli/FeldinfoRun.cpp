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
// `melde`.
template <typename Melde>
int runWithoutFlush(const std::vector<std::string>& argumente, std::istream& eingabe, std::ostream& ausgabe,
                    std::ostream& fehler, Melde melde) {
  Invocation aufruf;
  try {
    auto gelesen = parseArguments(argumente);
    if (const auto* hilfe = std::get_if<Help>(&gelesen)) {
      ausgabe << hilfe->text;
      return statusAnswered;
    }
    aufruf = std::get<Invocation>(std::move(gelesen));
  } catch (const UsageError& bedienfehler) {
    if (!bedienfehler.getUsageLine().empty()) {
      fehler << bedienfehler.getUsageLine() << '\n';
    }
    return melde(bedienfehler.what());
  }

  // Installed before the plug-in is loaded and removed after it is unloaded,
  // so that the log calls of loading and unloading are seen too.
  std::optional<DebugLogSink> debug;
  if (aufruf.program.debug) {
    debug.emplace(fehler);
  }
  try {
    Streams streams{eingabe, ausgabe, fehler};
    return aufruf.run(aufruf.program, streams);
  } catch (const DumpLineTooLong& zuLang) {
    ausgabe.flush();
    return melde(zuLang.what());
  } catch (const LoadError& ladefehler) {
    return melde(ladefehler.what());
  } catch (const UsageError& bedienfehler) {
    // of standard input, a file of field ids or a dump
    ausgabe.flush();
    return melde(bedienfehler.what());
  }
}

}  // namespace

int run(const std::vector<std::string>& argumente, std::istream& eingabe, std::ostream& ausgabe, std::ostream& fehler) {
  const auto melde = [&fehler](const std::string& text) {
    fehler << messageLine("feldinfo", text) << std::flush;
    return statusUsageError;
  };
  try {
    const int status = runWithoutFlush(argumente, eingabe, ausgabe, fehler, melde);
    // An answer that did not reach its reader is no answer.
    ausgabe.flush();
    if (!ausgabe) {
      return melde("cannot write to standard output");
    }
    return status;
  } catch (const std::bad_alloc&) {
    // A message that needs no memory.
    fehler << "feldinfo: out of memory\n" << std::flush;
  } catch (const std::exception& ausnahme) {
    melde(std::string("unexpected error: ") + ausnahme.what());
  } catch (...) {
    fehler << "feldinfo: unexpected error of unknown type\n" << std::flush;
  }
  return statusUsageError;
}

}  // namespace feldstamm::feldinfo_cli
