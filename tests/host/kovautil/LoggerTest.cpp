/*
 * Checks that loggers are looked up by name and pass their calls to whichever log sink is
 * currently installed. That sink is shared state: constructing a RecordingLogSink installs it, and
 * the end of its scope puts back the one before. The sink decides per name whether a logger is
 * given out and whether debug is on, and it keeps the forwarded calls in order.
 */
#include "host/interface/Logger.h"

#include <gtest/gtest.h>

#include <string>

#include "host/interface/LogSink.h"
#include "tests/support/RecordingLogSink.h"

namespace {

using feldstamm::test::LogEntry;
using feldstamm::test::RecordingLogSink;

TEST(Logger, SameNameGivesSamePointerAndDebugIsOffWithoutSink) {
  // Stops the test here if a sink is still installed, since the null-sink expectations below would
  // then mean nothing.
  ASSERT_EQ(kova::logging::installedLogSink(), nullptr);
  Logger* a = Logger::getInstance("test.a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Logger::getInstance("test.a"), a);
  EXPECT_NE(Logger::getInstance("test.b"), a);
  EXPECT_EQ(a->getName().str(), "test.a");
  EXPECT_FALSE(a->isDebugEnabled());
  a->beginMethod("nothing happens");  // no sink: a no-op
}

TEST(Logger, SinkWithholdsSwitchesAndRecordsPerName) {
  RecordingLogSink sink;
  sink.withhold("test.none");
  // A sink can refuse a name, so getInstance may return null and its result needs a check before
  // use.
  EXPECT_EQ(Logger::getInstance("test.none"), nullptr);

  Logger* on = Logger::getInstance("test.on");
  Logger* off = Logger::getInstance("test.off");
  // Switched after both loggers were fetched, so a pointer already held must follow the change.
  sink.enableDebug("test.on");
  EXPECT_TRUE(on->isDebugEnabled());
  EXPECT_FALSE(off->isDebugEnabled());

  on->beginConstruct("A()");
  on->endConstruct("A()");
  off->beginMethod("m");  // the logger forwards; it is the caller who asks first
  on->beginDestruct("A()");
  on->endDestruct("A()");
  on->endMethod("m");

  // clang-format off
  const std::vector<LogEntry> expected = {
      {"test.on", "beginConstruct", "A()"}, {"test.on", "endConstruct", "A()"},
      {"test.off", "beginMethod", "m"},     {"test.on", "beginDestruct", "A()"},
      {"test.on", "endDestruct", "A()"},    {"test.on", "endMethod", "m"},
  };
  // clang-format on
  EXPECT_EQ(sink.entries(), expected);

  sink.disableDebug("test.on");
  EXPECT_FALSE(on->isDebugEnabled());
}

TEST(Logger, UninstallingRestoresThePreviousSink) {
  {
    RecordingLogSink outer;
    {
      RecordingLogSink inner;
      EXPECT_EQ(kova::logging::installedLogSink(), &inner);
    }
    // The inner sink's scope has ended, so the outer one must be back, not null.
    EXPECT_EQ(kova::logging::installedLogSink(), &outer);
  }
  EXPECT_EQ(kova::logging::installedLogSink(), nullptr);
}

TEST(Logger, EveryCallHasItsNameAndAnyOtherValueIsUnknown) {
  using kova::logging::LogCall;
  using kova::logging::logCallName;
  const struct {
    LogCall call;
    // A std::string makes the comparison go by content, not by pointer.
    std::string name;
  } cases[] = {
      {LogCall::beginConstruct, "beginConstruct"}, {LogCall::endConstruct, "endConstruct"},
      {LogCall::beginDestruct, "beginDestruct"},   {LogCall::endDestruct, "endDestruct"},
      {LogCall::beginMethod, "beginMethod"},       {LogCall::endMethod, "endMethod"},
      {static_cast<LogCall>(99), "unknown"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(logCallName(c.call), c.name);
  }
}

}  // namespace
