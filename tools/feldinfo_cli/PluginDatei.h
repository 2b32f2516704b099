#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace feldstamm::cli {

// The dynamic loader maps a library before it has looked at all of it: a
// segment that reaches beyond the end of a cut-off file is mapped anyway and
// ends the process with SIGBUS when touched, and opening a FIFO blocks until
// a writer comes. So the program looks at the file itself first.

// Reads exactly ziel.size() bytes from offset `stelle` of the file; false when
// they cannot be read (the file ends before).
using Leser = std::function<bool(std::uint64_t stelle, std::span<unsigned char> ziel)>;

// Whether an ELF file of `groesse` bytes, read through `lies`, is whole
// enough to be mapped: the magic, a known class and byte order, the program
// header table and the file extent of every segment within the file.
// nullopt if so, otherwise the reason in a few words.
std::optional<std::string> elfFehler(std::uint64_t groesse, const Leser& lies);

// The same for a PE file (a Windows DLL): the DOS header, the PE signature,
// the headers, the section table and the raw data of every section within
// the file.
std::optional<std::string> peFehler(std::uint64_t groesse, const Leser& lies);

// Whether the file at `pfad` may be handed to the loader of this platform: it
// is a regular file (looked at without opening it, then opened without
// blocking and looked at again) and its format's check above passes. nullopt
// if so, otherwise the reason in a few words, without the path.
std::optional<std::string> pluginDateiFehler(const std::string& pfad);

}  // namespace feldstamm::cli
