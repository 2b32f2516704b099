#pragma once

// feldinfo's field ids of a query, read from the command line and from standard
// input as they come.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/dump/Terms.h"

namespace feldstamm::feldinfo_cli {

using dump::FieldArgument;
using dump::longestInputLine;

// The field ids of a query as they come, so that any number of them on
// standard input is answered in bounded memory: the command line's ids, each
// "-" standing for the lines of `input` (a trailing CR stripped, empty
// lines skipped); a later "-" finds the input already read and adds nothing.
class FieldSource {
 public:
  // Converts the command line's ids at once, so that a fault in them is
  // found before anything is asked. Throws UsageError for an id that
  // cannot be converted to Windows-1252.
  FieldSource(const std::vector<std::string>& arguments, std::istream& input);

  // The next ids in order, at most `atMost` of them and, beyond the
  // first, no more than about `atMostBytes` of text; empty once all are
  // read. Throws UsageError for a line that cannot be converted or is
  // longer than longestInputLine, and for standard input that cannot be
  // read (a read error is never taken for its end).
  std::vector<FieldArgument> next(std::size_t atMost, std::size_t atMostBytes);

 private:
  // Reads the next line into `line`; false at the end of the input.
  bool readLine(std::string& line);

  std::vector<FieldArgument> arguments;  // converted; cp1252 empty and utf8 "-" where standard input stands
  std::size_t nextArgument = 0;
  bool inInput = false;        // reading the lines of standard input for the current "-"
  bool inputRead = false;      // standard input read to its end
  std::size_t lineNumber = 0;  // of the last line read
  std::istream& input;
};

// The field ids of a query all at once (FieldSource, which answers them as
// they come, for the rules): every "-" is replaced by the lines of `input`.
// Throws UsageError for a field id that cannot be converted to
// Windows-1252 and for standard input that cannot be read.
std::vector<FieldArgument> readFields(const std::vector<std::string>& arguments, std::istream& input);

}  // namespace feldstamm::feldinfo_cli
