/*
 * Passes log calls on to the one LogSink installed at the time and drops them while there is none.
 * Logger::getInstance keeps one Logger per name, and its begin and end methods go through forward,
 * which reads the sink slot anew on each call. A newly installed sink therefore also reaches
 * loggers handed out earlier.
 */
#include "host/interface/Logger.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "host/interface/LogSink.h"

namespace kova::logging {
namespace {

std::atomic<LogSink*>& sinkSlot() {
  static std::atomic<LogSink*> slot{nullptr};
  return slot;
}

}  // namespace

const char* logCallName(LogCall call) {
  switch (call) {
    case LogCall::beginConstruct: return "beginConstruct";
    case LogCall::endConstruct: return "endConstruct";
    case LogCall::beginDestruct: return "beginDestruct";
    case LogCall::endDestruct: return "endDestruct";
    case LogCall::beginMethod: return "beginMethod";
    case LogCall::endMethod: return "endMethod";
  }
  // Reached by a value that no case names, such as a number cast to LogCall.
  return "unknown";
}

LogSink::~LogSink() = default;
bool LogSink::providesLogger(const KovaString&) { return true; }

// Swaps in one atomic step and returns the previous sink, so a caller can put it back later. The
// slot deletes nothing: a sink has to outlive its installation and any call still running in it.
LogSink* installLogSink(LogSink* sink) { return sinkSlot().exchange(sink); }
LogSink* installedLogSink() { return sinkSlot().load(); }

}  // namespace kova::logging

namespace log4cxx {

using kova::logging::installedLogSink;
using kova::logging::LogCall;

namespace {

void forward(const KovaString& loggerName, LogCall call, const KovaString& text) {
  if (auto* sink = installedLogSink()) {
    sink->log(loggerName, call, text);
  }
}

}  // namespace

Log4cxx::Log4cxx(const KovaString& name) : name_(name) {}
Log4cxx::~Log4cxx() = default;

const KovaString& Log4cxx::getName() const { return name_; }

bool Log4cxx::isDebugEnabled() const {
  // Loaded once, so the null test and the call see the same sink even if another thread swaps it
  // in between.
  auto* sink = installedLogSink();
  return sink != nullptr && sink->isDebugEnabled(name_);
}

void Log4cxx::beginConstruct(const KovaString& text) const { forward(name_, LogCall::beginConstruct, text); }
void Log4cxx::endConstruct(const KovaString& text) const { forward(name_, LogCall::endConstruct, text); }
void Log4cxx::beginDestruct(const KovaString& text) const { forward(name_, LogCall::beginDestruct, text); }
void Log4cxx::endDestruct(const KovaString& text) const { forward(name_, LogCall::endDestruct, text); }
void Log4cxx::beginMethod(const KovaString& text) const { forward(name_, LogCall::beginMethod, text); }
void Log4cxx::endMethod(const KovaString& text) const { forward(name_, LogCall::endMethod, text); }

}  // namespace log4cxx

Logger::Logger(const KovaString& name) : Log4cxx(name) {}

Logger* Logger::getInstance(const KovaString& name) {
  // Asked before the registry is touched, so a refusal also holds for a name that already has a
  // logger, and it leaves no entry behind.
  if (auto* sink = kova::logging::installedLogSink(); sink != nullptr && !sink->providesLogger(name)) {
    return nullptr;
  }
  // Intentionally leaked: loggers must outlive every library that keeps a
  // pointer to one, including libraries unloaded after static destruction.
  static auto* registry = new std::map<KovaString, std::unique_ptr<Logger>>();
  static auto* registryMutex = new std::mutex();
  const std::lock_guard<std::mutex> lock(*registryMutex);
  // A new name gets an empty slot here, filled below under the same lock, so two threads asking
  // for one name receive the same logger.
  auto& slot = (*registry)[name];
  if (!slot) {
    slot.reset(new Logger(name));
  }
  return slot.get();
}
