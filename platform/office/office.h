#pragma once
// office: what the spreadsheet engine (office/xl.h) and the word-processor
// engine (office/wd.h) share: cell and field values, colour conversion, the
// text clean-up every written file goes through, and the switch that makes
// the applications unavailable in tests. Nothing here throws; failures are
// values and one log line (win32::logf).
#include <cstdint>
#include <string>
#include <string_view>

#include "win32/types.h"

namespace office {

// A value as the applications answer it: empty, a number (always a double),
// a text (UTF-8) or a boolean.
struct Value {
    enum Kind { Empty, Number, Text, Bool };
    Kind kind = Empty;
    double number = 0;
    std::string text;

    static Value of_number(double d) {
        Value v;
        v.kind = Number;
        v.number = d;
        return v;
    }
    static Value of_text(std::string s) {
        Value v;
        v.kind = Text;
        v.text = std::move(s);
        return v;
    }
    static Value of_bool(bool b) {
        Value v;
        v.kind = Bool;
        v.number = b ? 1 : 0;
        return v;
    }
    bool empty() const { return kind == Empty; }
    bool operator==(const Value&) const = default;
};

// Create() of both applications fails while this is on (the "not installed"
// branch of the callers); off by default.
void set_unavailable_for_tests(bool on) noexcept;
bool unavailable() noexcept;

// COLORREF 0x00BBGGRR to 0xRRGGBB, and back.
constexpr std::uint32_t rgb_of(COLORREF c) noexcept {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF colorref_of(std::uint32_t rgb) noexcept { return rgb_of(rgb); }

// The longest text a cell or run keeps (characters, as the applications).
constexpr std::size_t kMaxText = 32767;

// The client's bytes as UTF-8 fit for XML 1.0: converted once by
// mx::bytes_to_utf8, control characters other than tab, line feed and
// carriage return dropped, and cut at a character boundary after kMaxText
// characters (one log line when cut).
std::string clean_text(std::string_view bytes);
// Markup characters escaped for element text and attribute values.
std::string xml_escape(std::string_view utf8);

// A path the program gave (either separator) as a host path; "" when empty.
std::string host_path(const char* path);
// Writes through a temporary file beside target and renames it over target
// only when write(tmp) answered true; false leaves target as it was.
bool replace_file(const std::string& target, bool (*write)(const std::string& tmp, const void* ctx),
                  const void* ctx);

}  // namespace office

namespace office {

// A free path for a shown, never-saved file: Documents/Merovanix/stem + ext,
// else "stem (2)" + ext and so on; the folder is created. "" on failure.
std::string unsaved_target(const std::string& stem, const char* ext);
// Hands a written file to the desktop's default application.
void open_in_desktop(const std::string& host_path);

}  // namespace office
