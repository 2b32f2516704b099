#include "DataTabelle.h"

#include <gtest/gtest.h>

#include "RecordingLogSink.h"

namespace {

using feldstamm::test::LogEintrag;
using feldstamm::test::RecordingLogSink;

const std::string loggerName = "vozevadi.kova.master.data.impl.ProbeTabelle";

// The smallest table: logs its construction, destruction and one lookup.
class ProbeTabelle : public feldstamm::DataTabelle {
 public:
  ProbeTabelle() {
    holeLogger("ProbeTabelle");
    beginConstruct("ProbeTabelle()");
    endConstruct("ProbeTabelle()");
  }
  ~ProbeTabelle() override {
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
    const ProbeTabelle table;
    table.find();
  }
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"beginConstruct", "ProbeTabelle()"}, {"endConstruct", "ProbeTabelle()"}, {"beginMethod", "find"},
      {"endMethod", "find"},                {"beginDestruct", "ProbeTabelle()"}, {"endDestruct", "ProbeTabelle()"},
  };
  EXPECT_EQ(sink.calls(loggerName), expected);
}

TEST(DataTabelle, AsksBeforeEveryCallAndLogsNothingWhenDebugIsOff) {
  RecordingLogSink sink;
  sink.recordQuestions(true);
  {
    const ProbeTabelle table;
    table.find();
  }
  const LogEintrag frage{loggerName, "isDebugEnabled", ""};
  EXPECT_EQ(sink.entries(), std::vector<LogEintrag>(6, frage));
}

TEST(DataTabelle, DebugSwitchedOnMidwayLogsFromThenOn) {
  RecordingLogSink sink;
  const ProbeTabelle table;
  sink.enableDebug(loggerName);
  table.find();
  const std::vector<std::pair<std::string, std::string>> expected = {{"beginMethod", "find"}, {"endMethod", "find"}};
  EXPECT_EQ(sink.calls(loggerName), expected);
}

TEST(DataTabelle, WithoutLoggerNothingIsAskedOrLogged) {
  RecordingLogSink sink;
  sink.withhold(loggerName);
  sink.enableDebug(loggerName);
  sink.recordQuestions(true);
  {
    const ProbeTabelle table;
    EXPECT_EQ(table.find(), 1);
  }
  EXPECT_TRUE(sink.entries().empty());
}

}  // namespace
