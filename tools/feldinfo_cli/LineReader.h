#pragma once

// feldinfo's reading of a text file a line at a time (--fields, the dumps of diff).

#include <cstddef>
#include <fstream>
#include <string>

namespace feldstamm::feldinfo_cli {

// A text file read a line at a time, named by a path in UTF-8; the CR of a
// CR LF line end is dropped. `name` is the file as messages call it
// ("--fields 'ids.txt'", "OLD 'a.jsonl'"); a file that cannot be opened or
// read is a UsageError that names it and says why.
class LineReader {
 public:
  LineReader(std::string name, const std::string& pfad);

  // The next line into `zeile`; false at the end of the file.
  bool next(std::string& zeile);

  // "NAME line N" for the line read last.
  std::string stelle() const;

 private:
  std::string name;
  std::ifstream datei;
  std::size_t nummer = 0;
};

}  // namespace feldstamm::feldinfo_cli
