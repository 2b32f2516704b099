/*
 * Checks a log sink that takes the place of the installed one during its lifetime and writes each
 * call as one line. One case goes through Logger and reads the stream afterwards, the others ask
 * for single lines directly. Texts come in as Latin-1 and must leave as UTF-8, with control
 * characters escaped.
 */
#include "tools/feldinfo_cli/DebugLogSink.h"

#include <gtest/gtest.h>

#include <sstream>

#include "host/interface/Logger.h"
#include "tests/support/RecordingLogSink.h"

namespace {

using feldstamm::feldinfo_cli::DebugLogSink;

TEST(DebugLogSink, EnablesEveryLoggerAndPrintsOneLinePerCall) {
  feldstamm::test::RecordingLogSink previous;
  std::ostringstream target_;
  {
    // The inner block destroys the sink before the last checks; previous is declared outside it
    // and outlives it.
    DebugLogSink sink(target_);
    EXPECT_EQ(kova::logging::installedLogSink(), &sink);
    Logger* logger = Logger::getInstance("vozevadi.kova.master.data.impl.FormularTabelle");
    ASSERT_NE(logger, nullptr);
    EXPECT_TRUE(logger->isDebugEnabled());
    logger->beginConstruct("FormularTabelle()");
    logger->endMethod("f\xFCr");
    Logger* other_ = Logger::getInstance("ein.anderer");
    ASSERT_NE(other_, nullptr);
    EXPECT_TRUE(other_->isDebugEnabled());
    other_->beginDestruct("");
  }
  // The byte FC comes out as C3 BC, and the empty text of the last call still leaves the blank
  // after the call's name.
  EXPECT_EQ(target_.str(),
            "DEBUG vozevadi.kova.master.data.impl.FormularTabelle beginConstruct FormularTabelle()\n"
            "DEBUG vozevadi.kova.master.data.impl.FormularTabelle endMethod f\xC3\xBCr\n"
            "DEBUG ein.anderer beginDestruct \n");
  // The sink that was installed before is back and saw nothing meanwhile.
  EXPECT_EQ(kova::logging::installedLogSink(), &previous);
  EXPECT_TRUE(previous.entries().empty());
}

TEST(DebugLogSink, LineOfEachCall) {
  const struct {
    kova::logging::LogCall call;
    const char* expected;
  } cases[] = {
      {kova::logging::LogCall::beginConstruct, "DEBUG L\xC3\xBC beginConstruct T"},
      {kova::logging::LogCall::endConstruct, "DEBUG L\xC3\xBC endConstruct T"},
      {kova::logging::LogCall::beginDestruct, "DEBUG L\xC3\xBC beginDestruct T"},
      {kova::logging::LogCall::endDestruct, "DEBUG L\xC3\xBC endDestruct T"},
      {kova::logging::LogCall::beginMethod, "DEBUG L\xC3\xBC beginMethod T"},
      {kova::logging::LogCall::endMethod, "DEBUG L\xC3\xBC endMethod T"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DebugLogSink::line("L\xFC", c.call, "T"), c.expected);
  }
}

TEST(DebugLogSink, ControlCharactersOfALogTextAreEscaped) {
  // ESC becomes the four characters \x1B, while the printable [2J9 after it stays as it is.
  EXPECT_EQ(DebugLogSink::line("L\n", kova::logging::LogCall::beginMethod, "find 0\x1B[2J9\r\n"),
            "DEBUG L\\n beginMethod find 0\\x1B[2J9\\r\\n");
}

}  // namespace
