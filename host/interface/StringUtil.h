#pragma once

#include "host/interface/LanguageVersion.h"

#include "host/interface/KovaString.h"
#include "host/interface/kova_export.h"

// The host's string helpers (kovautil). Every function has a defined result
// for every input; none of them throws except on exhausted storage.

// The decimal text of a number: no padding, a minus sign for a negative number.
KOVAUTIL_API KovaString int2String(int value);

// A number text is an optional sign ('+' or '-') followed by one or more
// decimal digits and nothing else: no blanks, no other characters. Its value
// must fit an int.
//
// string2Int returns the value of a number text and 0 for any other text
// (empty, not a number, out of the int range).
KOVAUTIL_API int string2Int(const KovaString& text);

// True exactly when string2Int reads the text as a number: it is a number text
// whose value fits an int.
KOVAUTIL_API bool isNumeric(const KovaString& text);

// Brings a number text to the given width by inserting '0' after its sign (if
// any) until it is as wide: "5" with width 4 gives "0005", "-5" gives "-005".
// A text that is already at least that wide, and a text that is not a number
// text, come back unchanged. So a non-negative number of at most `width`
// digits always comes back as exactly `width` digits.
KOVAUTIL_API KovaString formatNumeric(const KovaString& text, unsigned int width);

// Lower-cased and upper-cased copies. The mapping is the one of Windows-1252,
// independent of the C locale: A-Z, the accented letters 0xC0-0xDE (but not
// the multiplication sign 0xD7), and the pairs S/Z/OE with caron or ligature
// (0x8A/0x9A, 0x8C/0x9C, 0x8E/0x9E) and Y with diaeresis (0x9F/0xFF). Bytes
// without a case partner (0xDF sharp s, 0xB5 micro) stay unchanged.
KOVAUTIL_API KovaString tolower(const KovaString& text);
KOVAUTIL_API KovaString toupper(const KovaString& text);
