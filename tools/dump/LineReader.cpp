/*
 * Splits a file or a borrowed stream into lines through one block buffer of fixed size. next()
 * takes the bytes between start and end and calls fill() when none are left, so a line may be put
 * together from several blocks. The constructor for a path may put a decompressing stream in front
 * of the file; both constructors leave `input` pointing at the stream to read.
 */
#include "tools/dump/LineReader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include "tools/cli/UsageError.h"
#include "tools/dump/GzipInput.h"

namespace feldstamm::dump {

using cli::UsageError;

namespace {

// What one read asks the file for.
constexpr std::size_t blockSize = std::size_t{64} * 1024;

}  // namespace

LineReader::LineReader(std::string name_, const std::string& path, LineLimit limit_)
    : name(std::move(name_)), ownFile(std::make_unique<std::ifstream>(
                                  std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary)),
      input(ownFile.get()), limit(limit_), buffer(blockSize) {
  if (!*input) {
    throw UsageError("cannot read " + name + ": " + std::strerror(errno));
  }
  if (startsWithGzip(*input)) {
    // GzipInput reads from ownFile, which is declared before it and so destroyed after it.
    decompressed = std::make_unique<GzipInput>(*input, name);
    input = decompressed.get();
  }
}

LineReader::LineReader(std::string name_, std::istream& input_, LineLimit limit_)
    : name(std::move(name_)), input(&input_), limit(limit_), buffer(blockSize) {}

bool LineReader::fill() {
  if (input->eof()) {
    return false;
  }
  input->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  start = 0;
  end = static_cast<std::size_t>(input->gcount());
  // A short last block sets failbit together with eofbit and still counts; failbit without eofbit
  // is an error.
  if (input->bad() || (input->fail() && !input->eof())) {
    throw UsageError("cannot read " + name + ": the read failed");
  }
  return end > 0;
}

bool LineReader::next(std::string& line) {
  line.clear();
  bool anything = false;
  for (;;) {
    // A last line without LF is still returned, while a file that ends in LF gives no empty line
    // after it.
    if (start == end && !fill()) {
      if (!anything) {
        return false;
      }
      break;
    }
    anything = true;
    const char* from = buffer.data() + start;
    const auto* lineEnd = static_cast<const char*>(std::memchr(from, '\n', end - start));
    const std::size_t taken = lineEnd == nullptr ? end - start : static_cast<std::size_t>(lineEnd - from);
    // One byte more than the longest line may be the CR of a CR LF.
    if (line.size() + taken > limit.bytes + 1) {
      tooLong(number + 1);
    }
    line.append(from, taken);
    start += taken;
    if (lineEnd != nullptr) {
      ++start;
      break;
    }
  }
  ++number;
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  // With a limit of 10, 11 bytes pass the check in the loop; they fit only if the last one was a
  // CR.
  if (line.size() > limit.bytes) {
    tooLong(number);
  }
  return true;
}

void LineReader::tooLong(std::size_t lineNumber) const {
  throw UsageError(name + " line " + std::to_string(lineNumber) + " is longer than " + std::to_string(limit.bytes) +
                   " bytes (" + limit.why + ")");
}

std::string LineReader::place() const { return name + " line " + std::to_string(number); }

}  // namespace feldstamm::dump
