// feldinfo's field ids as it reads them from standard input block by block,
// on any bytes, block bounds and point of a read error. Checked: the blocks
// give, in order, exactly the ids that reading all at once gives; no block
// is larger than asked; a read error is always reported, never taken for the
// end of the input; every fault is a UsageError with a one-line message.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "tools/cli/UsageError.h"
#include "tools/feldinfo_cli/FieldSource.h"

namespace {

using feldstamm::cli::UsageError;
using feldstamm::feldinfo_cli::FieldArgument;
using feldstamm::feldinfo_cli::FieldSource;

// The input's bytes, then a read error (EIO) if asked, as the program's
// standard input reports one.
class Input : public std::streambuf {
 public:
  Input(std::string content, bool failAtEnd) : content(std::move(content)), failAtEnd(failAtEnd) {
    setg(this->content.data(), this->content.data(), this->content.data() + this->content.size());
  }

 protected:
  int_type underflow() override {
    if (failAtEnd) {
      throw std::system_error(EIO, std::generic_category());
    }
    return traits_type::eof();
  }

 private:
  std::string content;
  bool failAtEnd;
};

bool oneLine(const char* text) { return std::string_view(text).find('\n') == std::string_view::npos; }

struct ReadResult {
  std::vector<FieldArgument> fields;
  std::string error;  // empty: read to the end
};

ReadResult allAtOnce(const std::vector<std::string>& arguments, const std::string& text) {
  Input buffer_(text, false);
  std::istream input(&buffer_);
  try {
    return {feldstamm::feldinfo_cli::readFields(arguments, input), ""};
  } catch (const UsageError& e) {
    return {{}, e.what()};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t size_) {
  FuzzedDataProvider input(daten, size_);
  std::vector<std::string> arguments;
  const int count_ = input.ConsumeIntegralInRange(1, 4);
  for (int i = 0; i < count_; ++i) {
    arguments.push_back(input.ConsumeBool() ? std::string("-") : input.ConsumeRandomLengthString(8));
  }
  const auto atMost = input.ConsumeIntegralInRange<std::size_t>(1, 6);
  const auto atMostBytes = input.ConsumeIntegralInRange<std::size_t>(1, 40);
  const bool readError = input.ConsumeBool();
  const std::string text = input.ConsumeRemainingBytesAsString();

  const ReadResult all = allAtOnce(arguments, text);

  Input buffer_(text, readError);
  std::istream stream(&buffer_);
  std::vector<FieldArgument> streamed;
  std::string error;
  try {
    FieldSource source(arguments, stream);
    for (auto block = source.next(atMost, atMostBytes); !block.empty(); block = source.next(atMost, atMostBytes)) {
      FUZZ_CHECK(block.size() <= atMost);
      std::size_t bytes = 0;
      for (std::size_t i = 0; i + 1 < block.size(); ++i) {
        bytes += block[i].utf8.size();
      }
      FUZZ_CHECK(bytes < atMostBytes);
      streamed.insert(streamed.end(), block.begin(), block.end());
    }
  } catch (const UsageError& e) {
    error = e.what();
    FUZZ_CHECK(!error.empty() && oneLine(e.what()));
  }

  const bool readsInput = std::find(arguments.begin(), arguments.end(), "-") != arguments.end();
  if (readError && readsInput && all.error.empty()) {
    // The whole input was good: the read error after it is what ends the run.
    FUZZ_CHECK(error == "cannot read standard input: Input/output error");
  } else if (!readError || !readsInput) {
    FUZZ_CHECK(error == all.error);
  }
  if (error.empty()) {
    FUZZ_CHECK(streamed.size() == all.fields.size());
    for (std::size_t i = 0; i < streamed.size(); ++i) {
      FUZZ_CHECK(streamed[i].utf8 == all.fields[i].utf8 && streamed[i].cp1252 == all.fields[i].cp1252);
    }
  }
  return 0;
}
