// The look at a plug-in file before it goes to the loader: ELF files built
// from the real plug-in, PE files made here, and files of other kinds.
#include "host/loader/PluginFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tests/support/ScratchFolder.h"
#include "tests/support/SocketNode.h"

namespace {

using feldstamm::loader::CheckedFile;
using feldstamm::loader::elfError;
using feldstamm::loader::elfNeeded;
using feldstamm::loader::openPluginFile;
using feldstamm::loader::peError;
using feldstamm::loader::pluginFileError;
using feldstamm::loader::Reader;

using Bytes = std::vector<unsigned char>;

Bytes readFile(const std::string& filePath) {
  std::ifstream fileName(filePath, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(fileName), std::istreambuf_iterator<char>());
}

Reader readerOf(const Bytes& bytes) {
  return [&bytes](std::uint64_t stelle, std::span<unsigned char> target) {
    if (stelle > bytes.size() || target.size() > bytes.size() - stelle) {
      return false;
    }
    std::memcpy(target.data(), bytes.data() + stelle, target.size());
    return true;
  };
}

// The size and the reader are passed separately, so the header checks run on bytes in memory, with
// no file written for each case.
std::optional<std::string> elfErrorOf(const Bytes& bytes) { return elfError(bytes.size(), readerOf(bytes)); }
std::optional<std::string> peErrorOf(const Bytes& bytes) { return peError(bytes.size(), readerOf(bytes)); }

void writeNumber(Bytes& bytes, std::size_t stelle, std::uint64_t value, std::size_t breite) {
  for (std::size_t i = 0; i < breite; ++i) {
    bytes[stelle + i] = static_cast<unsigned char>(value >> (8 * i));
  }
}

// The plug-in as built: a 64-bit little-endian ELF file.
const Bytes& plugin() {
  static const Bytes bytes = readFile(FELDSTAMM_PLUGIN_PATH);
  return bytes;
}

std::uint64_t phoff(const Bytes& elf) {
  std::uint64_t value = 0;
  std::memcpy(&value, elf.data() + 32, sizeof value);
  return value;
}

// The end of the last segment's bytes in the file.
std::uint64_t segmentEnd(const Bytes& elf) {
  std::uint16_t count = 0;
  std::memcpy(&count, elf.data() + 56, sizeof count);
  std::uint64_t end = 0;
  for (std::uint16_t i = 0; i < count; ++i) {
    std::uint64_t offset = 0;
    std::uint64_t filesz = 0;
    std::memcpy(&offset, elf.data() + phoff(elf) + std::size_t{56} * i + 8, sizeof offset);
    std::memcpy(&filesz, elf.data() + phoff(elf) + std::size_t{56} * i + 32, sizeof filesz);
    end = std::max(end, offset + filesz);
  }
  return end;
}

Bytes truncated(const Bytes& bytes, std::size_t length) {
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

template <typename Change>
Bytes changed(Bytes bytes, Change change) {
  change(bytes);
  return bytes;
}

bool startsWith(const std::optional<std::string>& error, const std::string& anfang) {
  return error && error->rfind(anfang, 0) == 0;
}

TEST(PluginFile, ElfFilesThatCannotBeMappedWholeAreRefused) {
  ASSERT_GT(plugin().size(), 4096u);
  ASSERT_EQ(elfErrorOf(plugin()), std::nullopt);
  const std::size_t tableEnd = phoff(plugin()) + 56;  // within the first program header
  const struct {
    const char* name;
    Bytes fileName;
    const char* error;  // the start of the reason
  } cases[] = {
      {"empty", {}, "empty file"},
      {"three bytes", truncated(plugin(), 3), "not an ELF file"},
      {"magic only", truncated(plugin(), 4), "truncated: the ELF header ends at byte 6"},
      {"half the header", truncated(plugin(), 40), "truncated: the ELF header ends at byte 64"},
      {"in the program headers", truncated(plugin(), tableEnd), "truncated: the program header table ends"},
      {"4096 bytes", truncated(plugin(), 4096), "truncated: segment "},
      {"one byte short of the segments", truncated(plugin(), segmentEnd(plugin()) - 1), "truncated: segment "},
      {"wrong magic", changed(plugin(), [](Bytes& b) { b[1] = 'X'; }), "not an ELF file"},
      {"a text file", {'#', '!', '/', 'b', 'i', 'n', '\n'}, "not an ELF file"},
      {"unknown class", changed(plugin(), [](Bytes& b) { b[4] = 3; }), "unknown ELF class 3"},
      {"unknown byte order", changed(plugin(), [](Bytes& b) { b[5] = 0; }), "unknown ELF byte order 0"},
      {"odd program header size", changed(plugin(), [](Bytes& b) { writeNumber(b, 54, 55, 2); }),
       "unexpected ELF program header size 55"},
      {"program headers beyond the end", changed(plugin(), [](Bytes& b) { writeNumber(b, 32, b.size(), 8); }),
       "truncated: the program header table ends"},
      {"a segment beyond the end", changed(plugin(), [](Bytes& b) { writeNumber(b, phoff(b) + 32, b.size() + 1, 8); }),
       "truncated: segment 0"},
      {"a segment's end past 2^64", changed(plugin(), [](Bytes& b) { writeNumber(b, phoff(b) + 8, UINT64_MAX, 8); }),
       "truncated: segment 0 ends beyond 2^64"},
  };
  for (const auto& c : cases) {
    const auto error = elfErrorOf(c.fileName);
    EXPECT_TRUE(startsWith(error, c.error)) << c.name << ": " << error.value_or("accepted");
  }
  // Cut off after the segments, only the section headers are missing: the
  // loader does not read them.
  EXPECT_EQ(elfErrorOf(truncated(plugin(), segmentEnd(plugin()))), std::nullopt);
}

TEST(PluginFile, BigEndianAnd32BitHeadersAreReadAsSuch) {
  // A 32-bit big-endian header with one program header whose segment fits.
  Bytes elf(52 + 32 + 16, 0);
  elf[0] = 0x7F, elf[1] = 'E', elf[2] = 'L', elf[3] = 'F', elf[4] = 1, elf[5] = 2;
  const auto toUpper = [&elf](std::size_t stelle, std::uint32_t value, std::size_t breite) {
    for (std::size_t i = 0; i < breite; ++i) {
      elf[stelle + i] = static_cast<unsigned char>(value >> (8 * (breite - 1 - i)));
    }
  };
  toUpper(28, 52, 4);       // e_phoff
  toUpper(42, 32, 2);       // e_phentsize
  toUpper(44, 1, 2);        // e_phnum
  toUpper(52 + 4, 84, 4);   // p_offset
  toUpper(52 + 16, 16, 4);  // p_filesz
  EXPECT_EQ(elfErrorOf(elf), std::nullopt);
  toUpper(52 + 16, 17, 4);
  EXPECT_EQ(elfErrorOf(elf), "truncated: segment 0 ends at byte 101, the file has 100 bytes");
}

// A little-endian ELF header of the class (1: 32-bit, 2: 64-bit) with
// `anzahl` program headers of `groesse` bytes each right after it, all zero,
// and nothing else.
Bytes elfHeader(unsigned char klasse, std::uint64_t anzahl, std::uint64_t sizeInBytes) {
  const bool breit = klasse == 2;
  const std::size_t head = breit ? 64 : 52;
  Bytes elf(head + anzahl * sizeInBytes, 0);
  elf[0] = 0x7F, elf[1] = 'E', elf[2] = 'L', elf[3] = 'F', elf[4] = klasse, elf[5] = 1;
  writeNumber(elf, breit ? 32 : 28, head, breit ? 8 : 4);  // e_phoff
  writeNumber(elf, breit ? 54 : 42, sizeInBytes, 2);       // e_phentsize
  writeNumber(elf, breit ? 56 : 44, anzahl, 2);            // e_phnum
  return elf;
}

// Each header of each class at its own length and fields: one byte short
// of the header, the size of a program header checked only where there is
// one, and the texts in full.
TEST(PluginFile, TheElfHeaderIsReadAtTheLengthAndFieldsOfItsClass) {
  const struct {
    const char* name;
    Bytes fileName;
    std::optional<std::string> fehler;
  } cases[] = {
      {"32-bit, the header whole", elfHeader(1, 0, 32), std::nullopt},
      {"32-bit, one byte short", truncated(elfHeader(1, 0, 32), 51),
       "truncated: the ELF header ends at byte 52, the file has 51 bytes"},
      {"64-bit, the header whole", elfHeader(2, 0, 56), std::nullopt},
      {"64-bit, one byte short", truncated(elfHeader(2, 0, 56), 63),
       "truncated: the ELF header ends at byte 64, the file has 63 bytes"},
      {"32-bit, no program header of an odd size", elfHeader(1, 0, 7), std::nullopt},
      {"64-bit, no program header of size 0", elfHeader(2, 0, 0), std::nullopt},
      {"32-bit, one program header", elfHeader(1, 1, 32), std::nullopt},
      {"32-bit, one program header of 64-bit size", elfHeader(1, 1, 56), "unexpected ELF program header size 56"},
      {"64-bit, one program header of 32-bit size", elfHeader(2, 1, 32), "unexpected ELF program header size 32"},
      {"64-bit, two program headers, the second cut off", truncated(elfHeader(2, 2, 56), 64 + 56 + 55),
       "truncated: the program header table ends at byte 176, the file has 175 bytes"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(elfErrorOf(c.fileName), c.fehler) << c.name;
  }
}

// A 64-bit little-endian ELF file that asks for the libraries `namen`: a
// load segment over the whole file, a dynamic segment of one DT_NEEDED
// entry a name, DT_STRTAB and DT_NULL, and the string table last, its last
// name ending at the end of the file without a NUL when `ohneEndeNull`.
Bytes elfNeeding(const std::vector<std::string>& namen, bool ohneEndeNull) {
  constexpr std::size_t head = 64;
  constexpr std::size_t programHeaders = head;
  constexpr std::size_t dynamisch = programHeaders + std::size_t{2} * 56;
  const std::size_t entries = namen.size() + 2;
  const std::size_t table = dynamisch + 16 * entries;
  Bytes elf = elfHeader(2, 2, 56);
  elf.resize(table, 0);
  std::vector<std::uint64_t> stellen;
  for (const std::string& name : namen) {
    stellen.push_back(elf.size() - table);
    elf.insert(elf.end(), name.begin(), name.end());
    elf.push_back(0);
  }
  if (ohneEndeNull) {
    elf.pop_back();
  }
  writeNumber(elf, programHeaders, 1, 4);                // PT_LOAD
  writeNumber(elf, programHeaders + 32, elf.size(), 8);  // p_filesz: the whole file, from offset and address 0
  writeNumber(elf, programHeaders + 56, 2, 4);           // PT_DYNAMIC
  writeNumber(elf, programHeaders + 56 + 8, dynamisch, 8);
  writeNumber(elf, programHeaders + 56 + 32, 16 * entries, 8);
  for (std::size_t i = 0; i < namen.size(); ++i) {
    writeNumber(elf, dynamisch + 16 * i, 1, 8);  // DT_NEEDED
    writeNumber(elf, dynamisch + 16 * i + 8, stellen[i], 8);
  }
  writeNumber(elf, dynamisch + 16 * namen.size(), 5, 8);  // DT_STRTAB
  writeNumber(elf, dynamisch + 16 * namen.size() + 8, table, 8);
  return elf;  // DT_NULL: the zeros of the last entry
}

TEST(PluginFile, TheNeededLibrariesAreReadUpToTheirNulOrTheEndOfTheFile) {
  const std::vector<std::string> namen = {"libeins.so.1", "libzwei.so"};
  for (const bool ohneEndeNull : {false, true}) {
    const Bytes elf = elfNeeding(namen, ohneEndeNull);
    ASSERT_EQ(elfErrorOf(elf), std::nullopt);
    EXPECT_EQ(elfNeeded(elf.size(), readerOf(elf)), namen) << ohneEndeNull;
  }
}

// A small DLL's headers: DOS header, PE signature at 0x80, COFF header,
// a PE32 optional header of 224 bytes, two sections (the second without
// raw data), and the first section's raw data.
Bytes peFile() {
  constexpr std::size_t pe = 0x80;
  constexpr std::size_t optional = pe + 24;
  constexpr std::size_t sections = optional + 224;
  constexpr std::size_t daten = 0x200;
  Bytes bytes(daten + 0x100, 0);
  bytes[0] = 'M';
  bytes[1] = 'Z';
  writeNumber(bytes, 0x3C, pe, 4);
  bytes[pe] = 'P';
  bytes[pe + 1] = 'E';
  writeNumber(bytes, pe + 4, 0x14C, 2);  // i386
  writeNumber(bytes, pe + 6, 2, 2);      // two sections
  writeNumber(bytes, pe + 20, 224, 2);
  writeNumber(bytes, optional, 0x10B, 2);
  writeNumber(bytes, optional + 60, daten, 4);  // SizeOfHeaders
  writeNumber(bytes, sections + 16, 0x100, 4);
  writeNumber(bytes, sections + 20, daten, 4);
  writeNumber(bytes, sections + 40 + 16, 0, 4);
  writeNumber(bytes, sections + 40 + 20, 0x7FFFFFFF, 4);  // no raw data: where does not matter
  return bytes;
}

TEST(PluginFile, PeFilesThatCannotBeLoadedWholeAreRefused) {
  ASSERT_EQ(peErrorOf(peFile()), std::nullopt);
  const struct {
    const char* name;
    Bytes fileName;
    const char* error;
  } cases[] = {
      {"empty", {}, "empty file"},
      {"M only", truncated(peFile(), 1), "not a PE file"},
      {"an ELF file", plugin(), "not a PE file"},
      {"half the DOS header", truncated(peFile(), 32), "truncated: the DOS header ends at byte 64"},
      {"before the signature", truncated(peFile(), 0x82), "truncated: the PE header ends"},
      {"no signature", changed(peFile(), [](Bytes& b) { b[0x81] = 'X'; }), "not a PE file: no PE signature"},
      {"signature beyond the end", changed(peFile(), [](Bytes& b) { writeNumber(b, 0x3C, 0xFFFFFFF0, 4); }),
       "truncated: the PE header ends"},
      {"in the optional header", truncated(peFile(), 0x100), "truncated: the optional header ends"},
      {"optional header too small", changed(peFile(), [](Bytes& b) { writeNumber(b, 0x80 + 20, 8, 2); }),
       "optional header too small"},
      {"in the section table", truncated(peFile(), 0x80 + 24 + 224 + 50), "truncated: the section table ends"},
      {"before the end of the headers", truncated(peFile(), 0x1FF), "truncated: the header area ends"},
      {"in the first section", truncated(peFile(), 0x2FF), "truncated: section 0 ends at byte 768"},
      {"a section beyond the end",
       changed(peFile(), [](Bytes& b) { writeNumber(b, 0x80 + 24 + 224 + 20, 0xFFFFFF00, 4); }),
       "truncated: section 0"},
  };
  for (const auto& c : cases) {
    const auto error = peErrorOf(c.fileName);
    EXPECT_TRUE(startsWith(error, c.error)) << c.name << ": " << error.value_or("accepted");
  }
}

// The PE file's bounds exactly at the end of the file and one byte beyond,
// with the texts in full.
TEST(PluginFile, PeBoundsAtTheEndOfTheFileAndOneBeyond) {
  const std::size_t sizeInBytes = peFile().size();
  const struct {
    const char* name;
    Bytes fileName;
    std::optional<std::string> fehler;
  } cases[] = {
      {"MZ alone", {'M', 'Z'}, "truncated: the DOS header ends at byte 64, the file has 2 bytes"},
      {"the DOS header alone", truncated(peFile(), 64),
       "truncated: the PE header ends at byte 152, the file has 64 bytes"},
      {"the header area up to the end",
       changed(peFile(), [&](Bytes& b) { writeNumber(b, 0x80 + 24 + 60, sizeInBytes, 4); }), std::nullopt},
      {"the header area one byte beyond",
       changed(peFile(), [&](Bytes& b) { writeNumber(b, 0x80 + 24 + 60, sizeInBytes + 1, 4); }),
       "truncated: the header area ends at byte 769, the file has 768 bytes"},
      {"a header area of 2^24 bytes",
       changed(peFile(), [](Bytes& b) { writeNumber(b, 0x80 + 24 + 60, 0x01000000, 4); }),
       "truncated: the header area ends at byte 16777216, the file has 768 bytes"},
      {"the first section one byte beyond",
       changed(peFile(), [](Bytes& b) { writeNumber(b, 0x80 + 24 + 224 + 16, 0x101, 4); }),
       "truncated: section 0 ends at byte 769, the file has 768 bytes"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(peErrorOf(c.fileName), c.fehler) << c.name;
  }
}

// The test's folder, whose files are written from bytes.
class Folder : public feldstamm::test::ScratchFolder {
 public:
  Folder() : ScratchFolder("plugindatei") {}

  std::string file(const std::string& name, const Bytes& content) const {
    return ScratchFolder::file(name, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
  }
};

TEST(PluginFile, OnlyARegularFileIsOpenedAndNeverWaitedFor) {
  const Folder folder;
  const std::string fifo = folder.path + "/fifo.so";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string link = folder.path + "/verweis.so";
  ASSERT_EQ(symlink(FELDSTAMM_PLUGIN_PATH, link.c_str()), 0);
  const struct {
    std::string filePath;
    std::optional<std::string> error;
  } cases[] = {
      {FELDSTAMM_PLUGIN_PATH, std::nullopt},
      {link, std::nullopt},  // a link to a regular file is that file
      {folder.file("leer.so", {}), "empty file, not a shared library"},
      {folder.file("kurz.so", truncated(plugin(), 4096)), "truncated: segment "},
      {fifo, "is a FIFO, not a regular file"},
      {folder.path, "is a directory"},
      {feldstamm::test::socketNode(folder.path + "/socket.so"), "is not a regular file"},
      {folder.path + "/fehlt.so", "No such file or directory"},
  };
  for (const auto& c : cases) {
    const auto error = pluginFileError(c.filePath);
    if (c.error) {
      EXPECT_TRUE(startsWith(error, *c.error)) << c.filePath << ": " << error.value_or("accepted");
    } else {
      EXPECT_EQ(error, std::nullopt) << c.filePath;
    }
  }
}

// A library that asks for a sanitizer's runtime that this program has not
// loaded is refused; one that asks for other libraries, loaded or not, is
// left to the loader.
TEST(PluginFile, OnlyASanitizersRuntimeThatIsNotLoadedIsRefused) {
  const Folder folderPath;
  const struct {
    std::vector<std::string> namen;
    std::optional<std::string> fehler;
  } cases[] = {
      {{"libnichtgeladen.so.1", "libc.so.6"}, std::nullopt},
      {{"libc.so.6", "libhwasan.so"},
       "needs libhwasan.so, a sanitizer's runtime that only a program built with the same sanitizer can load; use "
       "that build's feldinfo"},
      {{"libmsan.so.1"},
       "needs libmsan.so.1, a sanitizer's runtime that only a program built with the same sanitizer can load; use "
       "that build's feldinfo"},
  };
  int nummer = 0;
  for (const auto& c : cases) {
    const std::string filePath =
        folderPath.file("braucht" + std::to_string(++nummer) + ".so", elfNeeding(c.namen, false));
    ASSERT_EQ(chmod(filePath.c_str(), 0600), 0);  // whatever the umask
    EXPECT_EQ(pluginFileError(filePath), c.fehler) << filePath;
  }
}

// The open file goes with its object; a moved-from object closes nothing.
TEST(PluginFile, TheCheckedFileIsClosedWithItsObject) {
  int descriptor = -1;
  {
    auto outcome = openPluginFile(FELDSTAMM_PLUGIN_PATH);
    ASSERT_TRUE(std::holds_alternative<CheckedFile>(outcome))
        << std::get<feldstamm::loader::FileRefusal>(outcome).grund;
    const CheckedFile fileName(std::move(std::get<CheckedFile>(outcome)));
    const std::string& filePath = fileName.getLoadPath();
    const std::string anfang = "/proc/self/fd/";
    ASSERT_EQ(filePath.rfind(anfang, 0), 0u) << filePath;
    descriptor = std::stoi(filePath.substr(anfang.size()));
    EXPECT_NE(fcntl(descriptor, F_GETFD), -1);
  }
  errno = 0;
  EXPECT_EQ(fcntl(descriptor, F_GETFD), -1);
  EXPECT_EQ(errno, EBADF);
}

}  // namespace
