#pragma once
// The debug log: the process-wide trace of the program.
//
// Nothing is written until a control text switches the log on, for example
// dlogctl("+w%s", path) (on, and start the file fresh). Each line is laid out
// by the line template (default "u_il_oN"; an empty one means "m_il_oN"):
//   u U M m [d]  elapsed time since the previous time field anywhere
//                (d = 7: "Z     .", "U   345", "M 2.500", "S 1.234")
//   i [a [b]]    depth * a - b blanks (a = 4, b = 0), for depths 0..19 only
//   l            mark: ">" entry, ":" free line, "<" exit
//   o            the message        N  the line end     _  one blank
//   C L          13 / 10 blanks     anything else: itself
// A line to a file opens the file (created with mode 0600), appends the line
// and closes it again; a line that cannot be written is dropped. Lines longer
// than 20000 bytes are cut inside the message and keep their line end.
//
// Control text letters: + on, - off, &[digit] standard output ("&2":
// standard error), a/A path (append), w/W path (the file is deleted first
// unless the path begins with "&"), t template, r CR LF line end, n LF line
// end. An argument is either bracketed with (), [] or {} (no nesting), or runs
// to a stop character ("*?<>|" for paths, the blank for t) or the end. An
// argument keeps at most 199 characters. The target is trimmed of blanks and
// tabs.
//
// The settings, depth, time mark, text pool and stack marks are process-wide
// and unguarded: one thread at a time.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// Entry line (mark '>'): the depth goes up by one first, also while the log
// is off. Nothing is formatted while the log is off. A text without '%'
// conversions needs no arguments; a text that is not a literal goes as
// dlogentr("%s", text).
int dlogentr(const char* fmt, ...) noexcept __attribute__((format(printf, 1, 2)));
// Free line (mark ':').
int dlog(const char* fmt, ...) noexcept __attribute__((format(printf, 1, 2)));
// Exit line (mark '<'), written at the current depth; then the depth goes
// down by one, also while the log is off.
int dlogquit(const char* fmt, ...) noexcept __attribute__((format(printf, 1, 2)));
// The line writer the three share: mark '>', ':' or '<' (any character).
// Writes only while the log is on; touches no depth.
int dlogput(int mark, const char* fmt, va_list ap) noexcept __attribute__((format(printf, 2, 0)));

// Applies a control text as it stands: a '%' in it (say in a path) is never
// read as a conversion. Null or "" changes nothing. Always 0.
int dlogctl(const char* ctl) noexcept;
// Formats the control text first (at most 19999 characters), then applies it.
int dlogctlf(const char* fmt, ...) noexcept __attribute__((format(printf, 1, 2)));
// dlogctl("+w%s", path): with at least one argument the text is a format.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
template <class A, class... R>
inline int dlogctl(const char* fmt, A a, R... rest) noexcept {
    return dlogctlf(fmt, a, rest...);
}
#pragma GCC diagnostic pop

// Writes text (null: "") and the line end to the target as they are, with no
// template, whether the log is on or off.
int dlograw(const char* text) noexcept;

// Text pool: 20000 bytes reused round robin. ringtext takes a chunk of
// max(n, 20) bytes (at most 20000), n counting the end mark; it wraps to the
// start when the chunk would reach the end. With a source, min(n, chunk)
// bytes are copied (a longer text is cut and terminated); without one the
// chunk holds "". The text stays valid until later requests wrap around.
char* ringtext(const char* src, int n) noexcept;
// ringtext of the text with its end mark; null gives "null".
char* ringstr(const char* text) noexcept;
// Formats (at most 19999 characters) into the pool.
char* ringprintf(const char* fmt, ...) noexcept __attribute__((format(printf, 1, 2)));

// "null", "stdin", "stdout", "stderr" or "fd:%lX" with the stream's address
// (up to 16 hex digits), cut to size.
namespace tu {
constexpr std::size_t kStreamNameSize = 20;  // "fd:" + 16 digits + terminator
}
char* streamname(char* buf, std::size_t size, const std::FILE* f) noexcept;
template <std::size_t N>
inline char* streamname(char (&buf)[N], const std::FILE* f) noexcept {
    static_assert(N >= tu::kStreamNameSize, "a stream name needs 20 bytes");
    return streamname(buf, N, f);
}

// Readable text of one byte into buf (at least 6 bytes): -1 "[EOF]", 0 "_",
// 7..13 "\a" "\b" "\t" "\n" "\v" "\f" "\r", printable ASCII itself, anything
// else "[%02X]" of its low eight bits. A signed char (and a plain char) 0xFF
// is -1; an unsigned char 0xFF is "[FF]".
char* bytetext(char* buf, int c) noexcept;
inline char* bytetext(char* buf, short c) noexcept { return bytetext(buf, static_cast<int>(c)); }
inline char* bytetext(char* buf, long c) noexcept { return bytetext(buf, static_cast<int>(c)); }
inline char* bytetext(char* buf, unsigned c) noexcept { return bytetext(buf, static_cast<int>(c)); }
inline char* bytetext(char* buf, signed char c) noexcept { return bytetext(buf, static_cast<int>(c)); }
inline char* bytetext(char* buf, char c) noexcept { return bytetext(buf, static_cast<signed char>(c)); }
inline char* bytetext(char* buf, unsigned char c) noexcept { return bytetext(buf, static_cast<int>(c)); }

// The monotonic clock as whole seconds and microseconds within the second
// (either pointer may be null). Only differences are meaningful. Always 0.
int nowusec(int* sec, int* usec) noexcept;
// Microseconds since the mark (sec, usec); an unset mark (neither part above
// 0, or a null pointer) is first set to now. The mark then moves to now. The
// difference is 64-bit, so long gaps do not wrap.
std::int64_t usecsince(int* sec, int* usec) noexcept;

// Stack-use probe: widens the lowest/highest stack positions seen (also
// recorded by dlogctl) and, with a buffer (at least 40 bytes), writes
// "%8ld%8ld": the spread and the current position above the lowest. Returns
// the characters written (0 without a buffer).
int dlogstack(char* buf) noexcept;

namespace tu {
// Test hook: every process-wide setting of the log back to its start
// (off, depth 0, standard output, "u_il_oN", LF, time mark unset, pool and
// stack marks cleared).
void dlog_reset() noexcept;
// 1 while the log is on.
int dlog_on() noexcept;
// The current nesting depth.
int dlog_depth() noexcept;
}  // namespace tu
