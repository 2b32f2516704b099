/*
 * Writes each log call of the plug-in as one line on a stream, serving as the installed sink from
 * construction to destruction.
 */
#include "tools/feldinfo_cli/DebugLogSink.h"

#include <ostream>

#include "tools/cli/Charset.h"
#include "tools/cli/ControlCharacters.h"

namespace feldstamm::feldinfo_cli {

using cli::cp1252ToUtf8;
using cli::escapeControlCharacters;

// `vorher` is the last member, so the stream and the mutex are ready before the sink can be
// called.
DebugLogSink::DebugLogSink(std::ostream& ziel) : ziel(ziel), vorher(kova::logging::installLogSink(this)) {}

DebugLogSink::~DebugLogSink() { kova::logging::installLogSink(vorher); }

bool DebugLogSink::isDebugEnabled(const KovaString&) { return true; }

void DebugLogSink::log(const KovaString& loggerName, kova::logging::LogCall call, const KovaString& text) {
  // The line is built before the lock is taken, so threads wait for one another just while
  // writing.
  const std::string ausgabe = zeile(loggerName, call, text) + "\n";
  const std::lock_guard<std::mutex> sperre(mutex);
  ziel << ausgabe << std::flush;
}

std::string DebugLogSink::zeile(const KovaString& loggerName, kova::logging::LogCall call, const KovaString& text) {
  return "DEBUG " + escapeControlCharacters(cp1252ToUtf8(loggerName.str())) + " " + kova::logging::logCallName(call) +
         " " + escapeControlCharacters(cp1252ToUtf8(text.str()));
}

}  // namespace feldstamm::feldinfo_cli
