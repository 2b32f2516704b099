#pragma once

// feldinfo --debug: the plug-in's log calls as lines on standard error.

#include <iosfwd>
#include <mutex>
#include <string>

#include "host/interface/LogSink.h"

namespace feldstamm::feldinfo_cli {

// The log sink of --debug: every logger exists and has debug output on, and
// each log call becomes one line "DEBUG <logger> <call> <text>" (UTF-8) on
// the stream. Installs itself for its lifetime and puts back the sink that
// was installed before; it must outlive the plug-in, which logs while it is
// unloaded.
class DebugLogSink : public kova::logging::LogSink {
 public:
  explicit DebugLogSink(std::ostream& target_);
  DebugLogSink(const DebugLogSink&) = delete;
  DebugLogSink& operator=(const DebugLogSink&) = delete;
  ~DebugLogSink() override;

  bool isDebugEnabled(const KovaString& loggerName) override;
  void log(const KovaString& loggerName, kova::logging::LogCall call, const KovaString& text) override;

  // The line written for one call, without the newline.
  static std::string line(const KovaString& loggerName, kova::logging::LogCall call, const KovaString& text);

 private:
  std::ostream& target_;
  std::mutex mutex;  // one line at a time, whichever thread logs
  kova::logging::LogSink* previous;
};

}  // namespace feldstamm::feldinfo_cli
