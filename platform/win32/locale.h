#pragma once
// The user's regional formats from the C library's locale data (the
// locale the environment names, LC_ALL / LC_TIME / LANG). Without locale
// data (the "C" or "POSIX" locale) the answers are "dd/MM/yyyy", "." and
// ",", and "$" for the currency.
#include <string>

#include "win32/types.h"

// LOCALE_SSHORTDATE, LOCALE_SDECIMAL, LOCALE_STHOUSAND, LOCALE_SCURRENCY,
// LOCALE_SMONDECIMALSEP, LOCALE_SMONTHOUSANDSEP. Answers the characters
// written with the terminator; size 0 asks for that count; too small a
// buffer gives 0 with ERROR_INSUFFICIENT_BUFFER.
int GetLocaleInfoA(LCID lcid, LCTYPE type, LPSTR buf, int size);
inline int GetLocaleInfo(LCID l, LCTYPE t, LPSTR b, int n) { return GetLocaleInfoA(l, t, b, n); }

namespace win32 {
// A strftime date format as a Windows date picture: %d dd, %e d, %m MM,
// %b and %h MMM, %y yy, %Y yyyy, other characters copied; any other
// conversion gives "dd/MM/yyyy".
std::string date_picture_from_strftime(const char* fmt);
}  // namespace win32
