#pragma once

// feldinfo's reading of a text file a line at a time (--fields, the dumps of diff).

#include <cstddef>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace feldstamm::dump {

// A text file read a line at a time, named by a path in UTF-8; the CR of a
// CR LF line end is dropped. `name` is the file as messages call it
// ("--fields 'ids.txt'", "OLD 'a.jsonl'"); a file opened by its path that
// is compressed with gzip is read as the text it holds. No line is held longer than
// the limit's bytes (without its line end), so that a file without line
// ends (/dev/zero) costs no more than that. A file that cannot be opened or
// read, and a longer line, are a UsageError that names the file and says
// why; for a longer line, the line number, the limit and `why` ("no line of
// a dump is longer").
struct LineLimit {
  std::size_t bytes;
  const char* why;
};

class LineReader {
 public:
  LineReader(std::string name, const std::string& path, LineLimit limit);
  // The same over a stream that the caller keeps while this reads it.
  LineReader(std::string name, std::istream& input, LineLimit limit);

  // The next line into `line`; false at the end of the file.
  bool next(std::string& line);

  // "NAME line N" for the line read last.
  std::string place() const;

 private:
  // Reads more of the file into the buffer; false at its end.
  bool fill();
  [[noreturn]] void tooLong(std::size_t lineNumber) const;

  std::string name;
  std::unique_ptr<std::istream> ownFile;       // when opened by path
  std::unique_ptr<std::istream> decompressed;  // what ownFile holds, when it is compressed with gzip
  std::istream* input;
  LineLimit limit;
  std::vector<char> buffer;
  std::size_t start = 0;  // of what the buffer holds that is not yet taken
  std::size_t end = 0;
  std::size_t number = 0;
};

}  // namespace feldstamm::dump
