/*
 * Wraps a std::string, text_, whose length, order and positions count bytes, not characters. The
 * four ordering operators go through compare, while equality compares the strings directly; both
 * views agree.
 */
#include "host/interface/KovaString.h"

#include <ostream>
#include <utility>

namespace kova {

KovaString::KovaString() = default;
// A null pointer becomes the empty string, because building a std::string from null is undefined.
KovaString::KovaString(const char* text) : text_(text != nullptr ? text : "") {}
// Takes exactly length bytes, so zero bytes inside the text are kept.
KovaString::KovaString(const char* text, std::size_t length) : text_(text, length) {}
KovaString::KovaString(const std::string& text) : text_(text) {}
KovaString::KovaString(const KovaString& other) = default;
KovaString::KovaString(KovaString&& other) noexcept : text_(std::move(other.text_)) {}
KovaString& KovaString::operator=(const KovaString& other) = default;
KovaString& KovaString::operator=(KovaString&& other) noexcept {
  text_ = std::move(other.text_);
  return *this;
}
KovaString::~KovaString() = default;

std::size_t KovaString::length() const { return text_.length(); }
bool KovaString::empty() const { return text_.empty(); }
// The position is not checked: length() itself still yields the terminating zero, anything beyond
// is undefined.
char KovaString::operator[](std::size_t position) const { return text_[position]; }
const char* KovaString::c_str() const { return text_.c_str(); }
const std::string& KovaString::str() const { return text_; }

KovaString& KovaString::operator+=(const KovaString& other) {
  text_ += other.text_;
  return *this;
}

// std::string compares with char_traits<char>, which compares as unsigned char.
int KovaString::compare(const KovaString& other) const {
  const int result = text_.compare(other.text_);
  // std::string promises only the sign of its result; this narrows it to exactly -1, 0 or 1.
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

KovaString operator+(const KovaString& left, const KovaString& right) {
  // Appends to a copy, so neither operand changes.
  KovaString result(left);
  result += right;
  return result;
}
bool operator==(const KovaString& left, const KovaString& right) { return left.str() == right.str(); }
bool operator!=(const KovaString& left, const KovaString& right) { return !(left == right); }
bool operator<(const KovaString& left, const KovaString& right) { return left.compare(right) < 0; }
bool operator>(const KovaString& left, const KovaString& right) { return left.compare(right) > 0; }
bool operator<=(const KovaString& left, const KovaString& right) { return left.compare(right) <= 0; }
bool operator>=(const KovaString& left, const KovaString& right) { return left.compare(right) >= 0; }

std::ostream& operator<<(std::ostream& out, const KovaString& text) { return out << text.str(); }

}  // namespace kova
