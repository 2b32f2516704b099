/*
 * Checks the logging that DataTabelle gives the tables derived from it, through two small tables
 * defined here. Each test installs a RecordingLogSink before it builds a table, so that the table
 * is built and destroyed while that sink is in place. The tests then compare the recorded calls,
 * or the isDebugEnabled() questions, with the expected sequence. The last two use
 * FailingAllocation to see when a log text is built and what happens if that fails.
 */
#include "tables/DataTabelle.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/FailingAllocation.h"
#include "tests/support/RecordingLogSink.h"

namespace {

using feldstamm::test::LogEntry;
using feldstamm::test::RecordingLogSink;

// The sink compares whole names, so this is the full logger name, although the table passes only
// its last part to holeLogger().
const std::string loggerName = "vozevadi.kova.master.data.impl.ProbeTabelle";

// The smallest table: logs its construction, destruction and one lookup.
class SampleTable : public feldstamm::DataTabelle {
 public:
  SampleTable() {
    holeLogger("ProbeTabelle");
    beginConstruct("ProbeTabelle()");
    endConstruct("ProbeTabelle()");
  }
  ~SampleTable() override {
    beginDestruct("ProbeTabelle()");
    endDestruct("ProbeTabelle()");
  }
  int find() const {
    beginMethod("find");
    endMethod("find");
    return 1;
  }
};

TEST(DataTabelle, LogsTheConventionWhenDebugIsOn) {
  RecordingLogSink sink;
  sink.enableDebug(loggerName);
  {
    // The inner scope ends the table before the check, so that the two destructor calls are
    // recorded as well.
    const SampleTable table;
    table.find();
  }
  // clang-format off
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"beginConstruct", "ProbeTabelle()"}, {"endConstruct", "ProbeTabelle()"}, {"beginMethod", "find"},
      {"endMethod", "find"},                {"beginDestruct", "ProbeTabelle()"}, {"endDestruct", "ProbeTabelle()"},
  };
  // clang-format on
  EXPECT_EQ(sink.calls(loggerName), expected);
}

TEST(DataTabelle, AsksBeforeEveryCallAndLogsNothingWhenDebugIsOff) {
  RecordingLogSink sink;
  sink.recordQuestions(true);
  {
    const SampleTable table;
    table.find();
  }
  const LogEntry frage{loggerName, "isDebugEnabled", ""};
  // Six questions: a begin and an end each for the constructor, find() and the destructor. A log
  // call among the entries would break the equality.
  EXPECT_EQ(sink.entries(), std::vector<LogEntry>(6, frage));
}

TEST(DataTabelle, DebugSwitchedOnMidwayLogsFromThenOn) {
  RecordingLogSink sink;
  // Built while debug is off, so its constructor calls are missing below; its destructor runs only
  // after the check. The switch therefore has to be asked at each call, not kept from
  // construction.
  const SampleTable table;
  sink.enableDebug(loggerName);
  table.find();
  const std::vector<std::pair<std::string, std::string>> expected = {{"beginMethod", "find"}, {"endMethod", "find"}};
  EXPECT_EQ(sink.calls(loggerName), expected);
}

TEST(DataTabelle, WithoutLoggerNothingIsAskedOrLogged) {
  RecordingLogSink sink;
  // Must come before the table is built, since the constructor fetches the logger. Debug and
  // questions are switched on so that the empty record can only come from the missing logger.
  sink.withhold(loggerName);
  sink.enableDebug(loggerName);
  sink.recordQuestions(true);
  {
    const SampleTable table;
    EXPECT_EQ(table.find(), 1);
  }
  EXPECT_TRUE(sink.entries().empty());
}

// Texts longer than a string's in-place buffer, as the real tables' are
// ("findAllByJahrFeldLfdNrVordruck", "KennzahlTabelle()"): building one
// allocates.
class LongSampleTable : public feldstamm::DataTabelle {
 public:
  LongSampleTable() { holeLogger("LangeProbeTabelle"); }
  ~LongSampleTable() override {
    beginDestruct("LangeProbeTabelle() mit langem Text");
    endDestruct("LangeProbeTabelle() mit langem Text");
  }
  int findWithLongName() const {
    beginMethod("findeMitEinemRechtLangenNamen");
    endMethod("findeMitEinemRechtLangenNamen");
    return 1;
  }
};

const std::string longLoggerName = "vozevadi.kova.master.data.impl.LangeProbeTabelle";

TEST(DataTabelle, BuildsNoLogTextWhileDebugIsOff) {
  RecordingLogSink sink;
  const LongSampleTable table;
  // The very next allocation would fail: a lookup must make none.
  const feldstamm::test::FailingAllocation error(0);
  EXPECT_EQ(table.findWithLongName(), 1);
  // fired() also tells of a failed allocation whose exception was caught on the way.
  EXPECT_FALSE(error.fired());
}

TEST(DataTabelle, AFailedLogTextInTheDestructorIsDropped) {
  RecordingLogSink sink;
  sink.enableDebug(longLoggerName);
  // Built before the failure is armed, as make_unique allocates too.
  auto table = std::make_unique<LongSampleTable>();
  {
    // The destructor's first text cannot be built; the destructor must not
    // let bad_alloc out (that would end the process) and goes on logging.
    const feldstamm::test::FailingAllocation error(0);
    // Runs the destructor while armed. The mode is `once`, so the first text fails and the second
    // can be built: only endDestruct is left to record.
    table.reset();
    EXPECT_TRUE(error.fired());
  }
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"endDestruct", "LangeProbeTabelle() mit langem Text"},
  };
  EXPECT_EQ(sink.calls(longLoggerName), expected);
}

}  // namespace
