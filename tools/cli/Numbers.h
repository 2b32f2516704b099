#pragma once

// The command-line kit's reading of numbers from arguments: years and 32-bit
// counts; and the format of the periods that feldinfo gives the host.

#include <cstdint>
#include <string_view>

namespace feldstamm::cli {

// The format of every period that feldinfo and its dump give the host: a
// year, Veranlagungszeitraum(jahr, periodFormat).
inline constexpr const char* periodFormat = "YYYY";

// JAHR: a year of four decimal digits, 1000 to 9999; no sign, no two-digit
// year (which would be read differently by different people). `name` names
// the argument in the message of the UsageError.
int readYear(std::string_view text, std::string_view name);

// --lfdnr and --zeile: decimal digits whose value fits 32 bits unsigned.
std::uint32_t readUint32(std::string_view text, std::string_view name);

}  // namespace feldstamm::cli
