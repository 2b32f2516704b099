/*
 * Writes the plug-in's log calls to a stream, one line each, and holds the place of the installed
 * log sink from construction until destruction, when the previous sink returns.
 */
#include "tools/feldinfo_cli/DebugLogSink.h"

#include <ostream>

#include "tools/cli/Charset.h"
#include "tools/cli/ControlCharacters.h"

namespace feldstamm::feldinfo_cli {

using cli::cp1252ToUtf8;
using cli::escapeControlCharacters;

// previous is declared last, so target_ and mutex are already initialized when installLogSink
// makes this object reachable for log calls.
DebugLogSink::DebugLogSink(std::ostream& target_) : target_(target_), previous(kova::logging::installLogSink(this)) {}

DebugLogSink::~DebugLogSink() { kova::logging::installLogSink(previous); }

bool DebugLogSink::isDebugEnabled(const KovaString&) { return true; }

void DebugLogSink::log(const KovaString& loggerName, kova::logging::LogCall call, const KovaString& text) {
  // The line is built before the lock is taken, so threads wait for each other only while writing.
  const std::string output = line(loggerName, call, text) + "\n";
  const std::lock_guard<std::mutex> lock(mutex);
  target_ << output << std::flush;
}

std::string DebugLogSink::line(const KovaString& loggerName, kova::logging::LogCall call, const KovaString& text) {
  return "DEBUG " + escapeControlCharacters(cp1252ToUtf8(loggerName.str())) + " " + kova::logging::logCallName(call) +
         " " + escapeControlCharacters(cp1252ToUtf8(text.str()));
}

}  // namespace feldstamm::feldinfo_cli
