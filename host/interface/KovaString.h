#pragma once

// The host's interface: the string.

#include "host/interface/LanguageVersion.h"

#include <cstddef>
#include <iosfwd>
#include <string>

#include "host/interface/kova_export.h"

namespace kova {

// The host's string: 8-bit text (Windows-1252), a value with deep copies.
// A thin layer over std::string; every member is out of line so that users
// in other libraries call into kovautil instead of carrying the code.
class KOVAUTIL_API KovaString {
 public:
  KovaString();
  KovaString(const char* text);  // NUL-terminated; null counts as empty
  KovaString(const char* text, std::size_t length);
  KovaString(const std::string& text);
  KovaString(const KovaString& other);
  KovaString(KovaString&& other) noexcept;
  KovaString& operator=(const KovaString& other);
  KovaString& operator=(KovaString&& other) noexcept;
  ~KovaString();

  std::size_t length() const;
  bool empty() const;
  // Byte at a position below length(); the byte as the platform's char.
  char operator[](std::size_t position) const;
  const char* c_str() const;
  const std::string& str() const;

  KovaString& operator+=(const KovaString& other);

  // Byte-wise equality and ordering (bytes compared as unsigned).
  int compare(const KovaString& other) const;

 private:
  std::string text_;
};

KOVAUTIL_API KovaString operator+(const KovaString& left, const KovaString& right);
KOVAUTIL_API bool operator==(const KovaString& left, const KovaString& right);
KOVAUTIL_API bool operator!=(const KovaString& left, const KovaString& right);
KOVAUTIL_API bool operator<(const KovaString& left, const KovaString& right);
KOVAUTIL_API bool operator>(const KovaString& left, const KovaString& right);
KOVAUTIL_API bool operator<=(const KovaString& left, const KovaString& right);
KOVAUTIL_API bool operator>=(const KovaString& left, const KovaString& right);
// Writes the bytes unchanged.
KOVAUTIL_API std::ostream& operator<<(std::ostream& out, const KovaString& text);

}  // namespace kova

using kova::KovaString;
