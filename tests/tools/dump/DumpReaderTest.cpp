// The reading back of a dump: lines that no dump writes are trouble, named
// by their file and line, and not taken for what the library would make of
// them (the last of two members, a wrapped number).

#include "tools/dump/DumpReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tools/cli/UsageError.h"
#include "tools/dump/Terms.h"

namespace {

using feldstamm::cli::UsageError;
using feldstamm::dump::DumpReader;

// The message of reading `line` as a dump of OLD 'x'; empty when it is read.
std::string troubleOf(const std::string& line) {
  std::istringstream input(line + "\n");
  try {
    const DumpReader reader("OLD", "x", input);
    return reader.atEnd() ? "no line" : "";
  } catch (const UsageError& error) {
    return error.what();
  }
}

TEST(DumpReader, LinesNoDumpWritesAreTroubleNamingTheLine) {
  const std::string longId(feldstamm::dump::longestInputLine + 1, 'x');
  const struct {
    std::string line;
    std::string message_;  // after "OLD 'x' line 1"; empty: read
  } cases_[] = {
      // a member given twice: in the query, in an answer, two answers
      {R"({"query":{"op":"getFeldFormat","unterfallart":58,"jahr":2010,"jahr":2011,"field":"09"},"answer":{}})",
       " gives the member \"jahr\" twice in one object (no line of a dump does)"},
      {R"({"query":{"op":"getFeldFormat","unterfallart":58,"jahr":2010,"field":"09"},"answer":{"returned":true,"format":"C","format":"N"}})",
       " gives the member \"format\" twice in one object (no line of a dump does)"},
      {R"({"query":{"op":"getFormulare","unterfallart":58,"jahr":2010},"answer":{"forms":[{"name":"A","sortId":1,"name":"B"}]}})",
       " gives the member \"name\" twice in one object (no line of a dump does)"},
      {R"({"query":{"op":"getFeldFormat","unterfallart":58,"jahr":2010,"field":"09"},"answer":{},"answer":{"returned":true}})",
       " gives the member \"answer\" twice in one object (no line of a dump does)"},
      {R"({"query":{"op":"x","f\u00fc\u0001":1,"f\u00fc\u0001":2},"answer":{}})",
       " gives the member \"f\\u00fc\\u0001\" twice in one object (no line of a dump does)"},
      // one name in two objects is no member given twice
      {R"({"query":{"op":"getFeldFormat","unterfallart":58,"jahr":2010,"field":"09"},"answer":{"returned":true,"x":{"returned":1}}})",
       ""},
      // numbers outside their type's range, also those read as unsigned
      {R"({"query":{"op":"getFormulare","unterfallart":58,"jahr":18446744073709551615},"answer":{}})",
       ": the query's jahr is not a year from 1000 to 9999 (as a dump asks)"},
      {R"({"query":{"op":"getFormulare","unterfallart":58,"jahr":999},"answer":{}})",
       ": the query's jahr is not a year from 1000 to 9999 (as a dump asks)"},
      {R"({"query":{"op":"getFormulare","unterfallart":58,"jahr":10000},"answer":{}})",
       ": the query's jahr is not a year from 1000 to 9999 (as a dump asks)"},
      {R"({"query":{"op":"getFormulare","unterfallart":58,"jahr":1000},"answer":{}})", ""},
      {R"({"query":{"op":"getFormulare","unterfallart":58,"jahr":9999},"answer":{}})", ""},
      {R"({"query":{"op":"getFormulare","unterfallart":18446744073709551558,"jahr":2010},"answer":{}})",
       ": the query's unterfallart is not a name or a number from -2147483648 to 2147483647 (as a dump asks)"},
      {R"({"query":{"op":"getFormulare","unterfallart":2147483648,"jahr":2010},"answer":{}})",
       ": the query's unterfallart is not a name or a number from -2147483648 to 2147483647 (as a dump asks)"},
      {R"({"query":{"op":"getFormulare","unterfallart":-2147483649,"jahr":2010},"answer":{}})",
       ": the query's unterfallart is not a name or a number from -2147483648 to 2147483647 (as a dump asks)"},
      {R"({"query":{"op":"getFormulare","unterfallart":-2147483648,"jahr":2010},"answer":{}})", ""},
      {R"({"query":{"op":"getFormulare","unterfallart":58.0,"jahr":2010},"answer":{}})",
       ": the query's unterfallart is not a name or a number from -2147483648 to 2147483647 (as a dump asks)"},
      {R"({"query":{"op":"getKennzahlMetaInformation","unterfallart":58,"jahr":2010,"field":"09","lfdNr":4294967296,"zeile":0},"answer":{}})",
       ": the query's lfdNr is not a number from 0 to 4294967295 (as a dump asks)"},
      {R"({"query":{"op":"getKennzahlMetaInformation","unterfallart":58,"jahr":2010,"field":"09","lfdNr":4294967295,"zeile":-1},"answer":{}})",
       ": the query's zeile is not a number from 0 to 4294967295 (as a dump asks)"},
      // a field id over the readers' limit, as --fields refuses it
      {R"({"query":{"op":"getFeldFormat","unterfallart":58,"jahr":2010,"field":")" + longId + R"("},"answer":{}})",
       ": the query's field is not a field id of at most 1048576 bytes (as a dump asks)"},
      {R"({"query":{"op":"getFeldFormat","unterfallart":58,"jahr":2010,"field":9},"answer":{}})",
       ": the query's field is not a text (as a dump asks)"},
  };
  for (const auto& case_ : cases_) {
    EXPECT_EQ(troubleOf(case_.line), case_.message_.empty() ? "" : "OLD 'x' line 1" + case_.message_)
        << case_.line.substr(0, 200);
  }
}

}  // namespace
