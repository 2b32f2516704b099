#pragma once

// Reading a file compressed with gzip as the text it holds.

#include <istream>
#include <memory>
#include <string>

namespace feldstamm::dump {

// A file compressed with gzip, read as the text it holds (every member in
// turn, as gzip -dc reads them), in blocks, so that its memory stays a few
// dozen KiB whatever it holds.

// Whether `input` goes on with gzip's two magic bytes; takes nothing from it.
bool startsWithGzip(std::istream& input);

// The text of the gzip data that `compressed` holds from where it stands.
// A read of data that is no whole gzip stream (cut short, damaged, followed
// by something else) throws UsageError "cannot read NAME: ..." naming what
// is wrong; `name` as LineReader names the file. A build without zlib
// throws that for the first read, saying so.
class GzipInput : public std::istream {
 public:
  GzipInput(std::istream& compressed, std::string name);
  ~GzipInput() override;
  GzipInput(const GzipInput&) = delete;
  GzipInput& operator=(const GzipInput&) = delete;

 private:
  class Buffer;
  std::unique_ptr<Buffer> buffer;
};

}  // namespace feldstamm::dump
