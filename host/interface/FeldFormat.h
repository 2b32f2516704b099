#pragma once

// The host's interface: the format record of a field.

#include "host/interface/LanguageVersion.h"

#include <cstdint>

#include "host/interface/kova_export.h"

// The host's format of a field: a one-character format code ("C", "N", "P",
// "O", "J", "U", "%" in the built-in data) and a further 32-bit word of the
// host's, which this stand-in keeps at 0.
class KOVABASIS_API FeldFormat {
 public:
  explicit FeldFormat(const char& code);
  FeldFormat(const FeldFormat& other);
  FeldFormat& operator=(const FeldFormat& other);
  virtual ~FeldFormat();

  char getCode() const;
  std::uint32_t getZusatz() const;

 private:
  char code;
  std::uint32_t zusatz;
};
