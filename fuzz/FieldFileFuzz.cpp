// A --fields file of "dump" on any bytes: of field ids, or a dump. Checked:
// it is read or refused with a one-line UsageError that names the file; each
// id read is non-empty for a file of ids, at most as long as standard input
// takes one, and can be given to the plug-in in Windows-1252.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "tools/cli/Charset.h"
#include "tools/cli/UsageError.h"
#include "tools/dump/Dump.h"
#include "tools/dump/DumpReader.h"
#include "tools/dump/FieldFile.h"

namespace {

using feldstamm::cli::UsageError;

bool oneLine(const char* text) { return std::string_view(text).find('\n') == std::string_view::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream input(text);
  feldstamm::dump::LineReader file("--fields 'f'", input, feldstamm::dump::dumpLineLimit);
  try {
    const bool isDump = !text.empty() && text.front() == '{';
    for (const std::string& id : feldstamm::dump::readFieldFile(file)) {
      FUZZ_CHECK(isDump || !id.empty());
      FUZZ_CHECK(id.size() <= feldstamm::dump::longestInputLine);
      feldstamm::cli::utf8ToCp1252(id);
    }
  } catch (const UsageError& e) {
    FUZZ_CHECK(std::string_view(e.what()).find("--fields 'f'") != std::string_view::npos && oneLine(e.what()));
  }
  return 0;
}
