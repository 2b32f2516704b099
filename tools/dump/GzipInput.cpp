#include "tools/dump/GzipInput.h"

#include <array>
#include <streambuf>
#include <utility>

#if FELDSTAMM_DUMP_WITH_ZLIB
#  include <zlib.h>
#endif

#include "tools/cli/UsageError.h"

namespace feldstamm::dump {

using cli::UsageError;

bool startsWithGzip(std::istream& input) {
  const auto first_ = input.peek();
  if (first_ != 0x1f) {
    input.clear(input.rdstate() & ~std::ios::eofbit);
    return false;
  }
  input.get();
  const auto second_ = input.peek();
  input.unget();
  input.clear(input.rdstate() & ~std::ios::eofbit);
  return second_ == 0x8b;
}

#if FELDSTAMM_DUMP_WITH_ZLIB

class GzipInput::Buffer : public std::streambuf {
 public:
  Buffer(std::istream& compressed_, std::string name_) : compressed(compressed_), name(std::move(name_)) {
    // 16 + the largest window: gzip's header and trailer.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
      throw UsageError("cannot read " + name + ": zlib cannot start (out of memory)");
    }
  }
  ~Buffer() override { inflateEnd(&stream); }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

 protected:
  int_type underflow() override {
    while (gptr() == egptr()) {
      if (!fill()) {
        return traits_type::eof();
      }
    }
    return traits_type::to_int_type(*gptr());
  }

 private:
  // More text into the buffer; false at the end of the last member.
  bool fill() {
    if (stream.avail_in == 0 && !readCompressed()) {
      if (middle) {
        fail("the gzip data ends before its end (cut short?)");
      }
      return false;
    }
    if (!middle) {
      // The next member must be one.
      if (stream.avail_in >= 1 && stream.next_in[0] != 0x1f) {
        fail("something other than gzip data follows it");
      }
      middle = true;
    }
    stream.next_out = reinterpret_cast<Bytef*>(text.data());
    stream.avail_out = static_cast<uInt>(text.size());
    const int status = inflate(&stream, Z_NO_FLUSH);
    if (status == Z_STREAM_END) {
      middle = false;
      inflateReset(&stream);
    } else if (status != Z_OK && status != Z_BUF_ERROR) {
      fail(std::string("its gzip data is damaged (") + (stream.msg != nullptr ? stream.msg : "zlib error") + ")");
    }
    const std::size_t length = text.size() - stream.avail_out;
    setg(text.data(), text.data(), text.data() + length);
    return true;
  }

  bool readCompressed() {
    compressed.read(input.data(), static_cast<std::streamsize>(input.size()));
    const auto read_ = compressed.gcount();
    if (compressed.bad()) {
      fail("the read failed");
    }
    stream.next_in = reinterpret_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(read_);
    return read_ > 0;
  }

  [[noreturn]] void fail(const std::string& why_) const { throw UsageError("cannot read " + name + ": " + why_); }

  std::istream& compressed;
  std::string name;
  z_stream stream{};
  bool middle = false;  // inside a member
  std::array<char, std::size_t{32} * 1024> input{};
  std::array<char, std::size_t{64} * 1024> text{};
};

#else

// Without zlib: the first read says so.
class GzipInput::Buffer : public std::streambuf {
 public:
  Buffer(std::istream&, std::string name_) : name(std::move(name_)) {}

 protected:
  int_type underflow() override {
    throw UsageError("cannot read " + name +
                     ": it is compressed with gzip, which this build of feldinfo does not read (gzip -dc it first)");
  }

 private:
  std::string name;
};

#endif

GzipInput::GzipInput(std::istream& compressed, std::string name)
    : std::istream(nullptr), buffer(std::make_unique<Buffer>(compressed, std::move(name))) {
  rdbuf(buffer.get());
  // So that the reader's UsageError comes through a read.
  exceptions(std::ios::badbit);
}

GzipInput::~GzipInput() = default;

}  // namespace feldstamm::dump
