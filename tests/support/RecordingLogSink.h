#pragma once

// Test support: a log sink that records the log calls made under each logger name.

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "host/interface/LogSink.h"

namespace feldstamm::test {

// One call made on a logger, or one isDebugEnabled() question (call empty).
struct LogEntry {
  std::string logger;
  std::string call;  // "beginMethod" ..., or "isDebugEnabled"
  std::string text;

  bool operator==(const LogEntry&) const = default;
};

// A log sink for tests: records every call made under each logger name,
// switches debug output per name, and can withhold a logger (getInstance
// then gives null). Installs itself for its lifetime and restores the sink
// that was installed before.
class RecordingLogSink : public kova::logging::LogSink {
 public:
  RecordingLogSink() : previous_(kova::logging::installLogSink(this)) {}
  ~RecordingLogSink() override { kova::logging::installLogSink(previous_); }
  RecordingLogSink(const RecordingLogSink&) = delete;
  RecordingLogSink& operator=(const RecordingLogSink&) = delete;

  void enableDebug(const std::string& logger) {
    std::lock_guard lock(mutex_);
    debug_.insert(logger);
  }
  void disableDebug(const std::string& logger) {
    std::lock_guard lock(mutex_);
    debug_.erase(logger);
  }
  void withhold(const std::string& logger) {
    std::lock_guard lock(mutex_);
    withheld_.insert(logger);
  }
  // Also record the isDebugEnabled() questions (off by default).
  void recordQuestions(bool on) {
    std::lock_guard lock(mutex_);
    recordQuestions_ = on;
  }

  // The calls recorded so far (log calls only, unless questions are recorded).
  std::vector<LogEntry> entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }
  // The calls made under one logger, as (call, text).
  std::vector<std::pair<std::string, std::string>> calls(const std::string& logger) const {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<std::string, std::string>> result;
    for (const auto& e : entries_) {
      if (e.logger == logger && e.call != "isDebugEnabled") {
        result.emplace_back(e.call, e.text);
      }
    }
    return result;
  }
  // The construction and destruction calls made so far, under any logger,
  // each as "<call> <text>", as in "beginConstruct FeldTabelle()".
  std::vector<std::string> lifecycle() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> result;
    for (const auto& e : entries_) {
      if (e.call.find("Construct") != std::string::npos || e.call.find("Destruct") != std::string::npos) {
        result.push_back(e.call + " " + e.text);
      }
    }
    return result;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }

  bool providesLogger(const KovaString& loggerName) override {
    std::lock_guard lock(mutex_);
    return withheld_.count(loggerName.str()) == 0;
  }
  bool isDebugEnabled(const KovaString& loggerName) override {
    std::lock_guard lock(mutex_);
    if (recordQuestions_) {
      entries_.push_back({loggerName.str(), "isDebugEnabled", ""});
    }
    return debug_.count(loggerName.str()) != 0;
  }
  void log(const KovaString& loggerName, kova::logging::LogCall call, const KovaString& text) override {
    std::lock_guard lock(mutex_);
    entries_.push_back({loggerName.str(), kova::logging::logCallName(call), text.str()});
  }

 private:
  kova::logging::LogSink* previous_;
  mutable std::mutex mutex_;
  std::set<std::string> debug_;
  std::set<std::string> withheld_;
  bool recordQuestions_ = false;
  std::vector<LogEntry> entries_;
};

}  // namespace feldstamm::test
