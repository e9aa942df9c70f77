// Dimension and range texts of the field-vector interface.
#include <cstring>

#include "fields/fv.h"
#include "mem/visprint.h"
#include "textutil/clocale.h"
#include "textutil/strings.h"

namespace chfv {

// Turns a vector's dimensions and runs of its elements into text for display. visdim prints
// counts, element sizes and the muse values, each in the order h, f, v, and needs a buffer of 200
// bytes. The visfrange and visvrange overloads all lead to visrange, which splits the style into
// pieces, lets visf or visv format each element and joins the results through put. put keeps one
// running position, so a long result is cut at the buffer's end and stays terminated.
char* cbase::visdim(char* buf, const char* style) noexcept {
    const bool packed = style && std::strcmp(style, "packed") == 0;
    if (packed)
        tu::snprintf_c(buf, 200, "{ %d:%d:%d %d:%d:%d %d:%d:%d }", hnel(), fnel(), vnel(), hes(), fes(),
                       ves(), hmuse(), fmuse(), vmuse());
    else
        tu::snprintf_c(buf, 200, "{ nel %d:%d:%d, es %d:%d:%d, muse %d:%d:%d }", hnel(), fnel(), vnel(),
                       hes(), fes(), ves(), hmuse(), fmuse(), vmuse());
    return buf;
}

char* cbase::visdim(char* buf, char style) noexcept {
    const char s[2] = {style, '\0'};
    // A one-character style can never equal "packed", so this overload gives the long form.
    return visdim(buf, s);
}

char* cbase::visdim(char* buf) noexcept { return visdim(buf, ""); }

namespace {

// Appends text at *at, never past size-1 characters.
void put(char* buf, int size, int* at, const char* text) noexcept {
    if (!text) return;
    const int n = static_cast<int>(std::strlen(text));
    // One byte is kept back for the terminator. With size 8 and *at 5 there is room for 2, so
    // "abc" adds "ab" and the terminator lands in buf[7].
    const int room = size - 1 - *at;
    const int k = n < room ? n : room;
    if (k > 0) {
        std::memcpy(buf + *at, text, static_cast<std::size_t>(k));
        *at += k;
    }
    buf[*at] = '\0';
}

}  // namespace

char* cbase::visrange(bool fixed, char* buf, int size, int first, const void* element, int count,
                      const char* style, const char* extra) noexcept {
    // With a size below 1 not even the terminator fits, so the buffer is left untouched.
    if (!buf || size < 1) return buf;
    const char *open, *sep, *more, *close, *empty;
    char work[200];
    parsestyle(&open, &sep, &more, &close, &empty, work, style);
    int at = 0;
    buf[0] = '\0';
    // An empty range shows only the style's empty piece, without the opening and closing ones.
    if (count < 1) {
        put(buf, size, &at, empty);
        return buf;
    }
    // Each element is formatted here first because visf and visv take no size; put then cuts the
    // text to what buf can still hold.
    char text[kTextArea];
    const int step = fixed ? fes() : ves();
    put(buf, size, &at, open);
    for (int k = 0; k < count; ++k) {
        // The separator goes before each element but the first, so none trails the last one.
        if (k > 0) put(buf, size, &at, sep);
        const void* e =
            element ? static_cast<const unsigned char*>(element) + static_cast<long long>(k) * step : nullptr;
        // Cleared for each element, so a formatter that writes nothing does not repeat the
        // previous text.
        text[0] = '\0';
        if (fixed)
            visf(text, first + k, e, extra);
        else
            visv(text, first + k, e, extra);
        put(buf, size, &at, text);
    }
    put(buf, size, &at, close);
    return buf;
}

char* cbase::visfrange(char* buf, int size, int first, const void* element, int count, const char* style,
                       const char* extra) noexcept {
    return visrange(true, buf, size, first, element, count, style, extra);
}
// No element address is given, so visf receives null each time and has only the index to go by.
char* cbase::visfrange(char* buf, int size, int first, int count) noexcept {
    return visrange(true, buf, size, first, nullptr, count, " ", "");
}
// A literal 0 as fourth argument selects the count overload above, not this one, as int is the
// exact match.
char* cbase::visfrange(char* buf, int size, int first, const char* extra) noexcept {
    return visrange(true, buf, size, first, nullptr, 1, "", extra);
}
char* cbase::visfrange(char* buf, int size, int first) noexcept {
    return visrange(true, buf, size, first, nullptr, 1, "", "");
}
char* cbase::visvrange(char* buf, int size, int first, const void* element, int count, const char* style,
                       const char* extra) noexcept {
    return visrange(false, buf, size, first, element, count, style, extra);
}
char* cbase::visvrange(char* buf, int size, int first, int count) noexcept {
    return visrange(false, buf, size, first, nullptr, count, " ", "");
}
char* cbase::visvrange(char* buf, int size, int first, const char* extra) noexcept {
    return visrange(false, buf, size, first, nullptr, 1, "", extra);
}
char* cbase::visvrange(char* buf, int size, int first) noexcept {
    return visrange(false, buf, size, first, nullptr, 1, "", "");
}

}  // namespace chfv
