#pragma once
// frameutil (frame utilities): plain functions the client's windows share:
// dates turned into text by a user's date pattern or by the output-sheet
// setting (the regional short date being one choice), dates read from text in
// several layouts, the proxy a proxy auto-configuration script names for the
// maker's web site, the client's own "OTHT" resources written to files, and
// small text helpers (pairwise token replacement, slash conversion, proper
// case, trailing zero fields, wrapped legends, a number computed by the
// expression language).
//
// No function keeps state between calls except formatoutputdate's cache of
// its converted pattern (keyed by the setting's text, so a changed setting
// takes effect at the next call) and the maker's address. Texts travel in
// caller buffers given with their size (or as arrays): at most size-1
// characters are written and the result is always terminated. Results are
// 0 for success and -1 for failure unless a line says otherwise. Dates are
// date numbers yyyymmdd. Nothing here shows a message; only
// extractresource writes to the debug log. UI thread only.
#include <cstdarg>
#include <cstddef>
#include <cstdint>

// ---- token replacement -------------------------------------------------

// Work texts of the replacement hold this many characters (terminator
// included): longer sources and results are cut.
inline constexpr int kreplacetext = 20000;

// Copies src (cut to 19999 characters) to a work text, then takes the
// (from, to) pairs in order until a from or to text is null: every
// occurrence of from is replaced by to, the scan resuming after the
// inserted text. A pair with an empty from text is skipped (it would match
// everywhere without end). The result is cut at 19999 characters. A
// non-empty result is copied to dst (cut to size); an empty result leaves
// dst as it was. Answers dst.
char* replacetokens(char* dst, int size, const char* src, ...) noexcept __attribute__((sentinel));
char* vreplacetokens(char* dst, int size, const char* src, std::va_list pairs) noexcept;
// The same with the pairs as an array of 2n texts (from, to, ...), ended
// by a null from text or after n pairs.
char* replacetokenlist(char* dst, int size, const char* src, const char* const* pairs, int n) noexcept;

// ---- dates -------------------------------------------------------------

// Work texts of formatdate hold 199 characters: a longer pattern, and a
// longer converted pattern, are cut.
inline constexpr int kdatework = 200;

// The date as text by a user pattern: yyyy, yy, y (year), mmmm, mmm, Mmm,
// mm, m (month), dddd, ddd, dd, DD, d (day, with the weekday for dddd and
// ddd), R1..R6 (%y %m %d and their forms without leading zero); English
// month and weekday names whatever the locale. No pattern (null): "%ld" of
// the date. Answers dst.
char* formatdate(char* dst, int size, const char* pattern, std::int32_t date) noexcept;
template <std::size_t N>
char* formatdate(char (&dst)[N], const char* pattern, std::int32_t date) noexcept {
    return formatdate(dst, static_cast<int>(N), pattern, date);
}
// The date by the setting Output_sheet/DateFormat: "Regional default"
// (case ignored) takes the user's regional short date picture, lowered;
// another text is the pattern; without the setting "%ld" of the date.
// The converted pattern is kept for the setting's text: a changed setting
// takes effect at the next call; the regional picture is read when the
// setting is taken up. Answers dst.
char* formatoutputdate(char* dst, int size, std::int32_t date) noexcept;
template <std::size_t N>
char* formatoutputdate(char (&dst)[N], std::int32_t date) noexcept {
    return formatoutputdate(dst, static_cast<int>(N), date);
}
// Test hook: the next formatoutputdate converts its pattern afresh (and
// reads the regional picture again).
void formatoutputdate_reset() noexcept;
// Reads a date typed as d/m/y, d-m-y, d.m.y, yyyymmdd, "31Mar2023" or
// "31 Mar 2023" (two-digit years widened), followed by nothing but blanks,
// tabs and line feeds. 0 with *date set when the date is valid for the
// years 1753 to 2740; -1 otherwise, *date unchanged.
int parsedate(std::int32_t* date, const char* text) noexcept;
// The layouts of parsedate without the validity check. 0 or -1 (the
// outputs are then unspecified).
int parsedatefields(int* y, int* m, int* d, const char* text) noexcept;

// ---- proxy lookup ------------------------------------------------------

// The maker's public web address: the WinHTTP user agent and the address
// whose proxy getproxyforurl asks for. A deployment value, which the
// client and the notifier set from the access point of their settings
// (settings::cdeploy::accesspoint); until it is set a placeholder under
// the reserved ".invalid" domain. Cut to 255 characters; null restores the
// placeholder.
void setmakeraddress(const char* address) noexcept;
const char* makeraddress() noexcept;
// The proxy list that the proxy auto-config script at scripturl names for
// the maker's address, into dst (may be null; cut to size): WinHTTP's form,
// "host:port" entries (or "https://", "socks4://", "socks5://" ones)
// separated by ";", the first the one to use; "" when the script answers
// DIRECT, which callers read as a direct connection. -1 (dst untouched)
// when the script cannot be read or run or answers nothing usable
// (winhttp/pac.h); callers then connect directly too.
int getproxyforurl(char* dst, int size, const char* scripturl) noexcept;

// ---- resources ---------------------------------------------------------

// Writes the resource name of type "OTHT" to path, byte for byte: through
// a unique temporary file in the same folder renamed over path, so a
// reader (or a second writer) never sees a partial file. 0; -1 when the
// resource is missing or empty (nothing is written) or the file cannot be
// written. Logs "res-extract(%s %s)", the failure ("Cannot write to %s",
// "Resource Size Null", "HGBL Null", "HRES Null") and "res-extract: %d".
int extractresource(const char* path, const char* name) noexcept;

// The CA bundle of the server link, shared by the client and the notifier.
inline constexpr long kmaxcafile = 1L << 20;
// 1 when path is a regular file of at most kmaxcafile bytes that holds at
// least one whole PEM certificate and no NUL byte; else 0.
int pemfile(const char* path) noexcept;
// Writes the bundle anew at path: the built-in bundle (resource "CACERT"),
// then the certificates of extra when that passes pemfile (else it is
// skipped with a log line); under a temporary name in the same folder,
// mode 0600, renamed into place. 0, or -1 (nothing left behind).
int writecabundle(const char* path, const char* extra) noexcept;

// ---- small helpers -----------------------------------------------------

// The first line of the file (at most 19 characters), split at "_" into
// exactly two fields: the first field's number goes to *date. Otherwise
// *date is unchanged. Answers *date.
std::int32_t readdbdate(std::int32_t* date, const char* path) noexcept;
// Other pieces' name and argument order.
inline std::int32_t readdatestamp(const char* path, std::int32_t* date) noexcept {
    return readdbdate(date, path);
}
// Walks the text field by field (widths[i] characters each, for the first
// count widths, ending at a width of 0 or below) while a field starts
// before the text's last character; the first field that reads as the
// number 0 ends the text there. Answers text.
char* cutzerofields(char* text, const int* widths, int count) noexcept;
template <std::size_t N>
char* cutzerofields(char* text, const int (&widths)[N]) noexcept {
    return cutzerofields(text, widths, static_cast<int>(N));
}
// The first character upper case; every later one lower case after a
// letter and upper case otherwise. Answers the text's terminator.
char* propercase(char* text) noexcept;
// Every backslash becomes "/"; the number turned.
int slashpath(char* text) noexcept;
// Copies src to dst (cut to size), every "/" written as a backslash. 0.
int backslashpath(char* dst, int size, const char* src) noexcept;
template <std::size_t N>
int backslashpath(char (&dst)[N], const char* src) noexcept {
    return backslashpath(dst, static_cast<int>(N), src);
}
// Splits the text into shell words and joins them with one blank, putting
// the separator after the blank before every n-th word (never before the
// first; n of 0 or below: no separator). The result cut to size; 0. A
// null or empty text gives "" and -1; more words than the splitter holds
// copy the text unchanged and give -1.
int wrapwords(char* dst, int size, const char* text, const char* separator, int n) noexcept;
inline int breakwords(char* dst, int size, const char* text, const char* separator, int n) noexcept {
    return wrapwords(dst, size, text, separator, n);
}
// Compiles and runs the text (cut to 1999 characters) as an expression
// program: a number or date result truncated to a whole number, 0 for a
// result of another kind, -9999 when the text does not compile or its run
// passes the step budget (100000 taken jumps and block runs). The text may
// come from outside: the file functions refuse every path while it runs.
std::int32_t evaluatelong(const char* text) noexcept;
