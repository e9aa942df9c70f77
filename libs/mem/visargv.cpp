// An argument list as text.
#include <climits>
#include <cstring>

#include "mem/visprint.h"
#include "textutil/clocale.h"

// Prints an argument count and then the quoted arguments in a bracket style. parsestyle supplies
// the five texts, and every piece goes through one lambda that cuts it to the space left and
// terminates it. The two shorter overloads lead here with the default style.
char* argvtext(char* out, int room, int argc, const char* const* argv, const char* style) noexcept {
    const char *open, *sep, *more, *close, *empty;
    char work[200];
    parsestyle(&open, &sep, &more, &close, &empty, work, style ? style : "{ , }");
    // room >= 0 is the buffer's size: never write past it (the text is cut
    // and terminated); room < 0 trusts the buffer.
    const int cap = room < 0 ? INT_MAX : room;
    if (cap <= 0) return out;
    int pos = 0;
    auto add = [&](const char* s) {
        std::size_t n = std::strlen(s);
        // pos never passes cap - 1, so this cannot go negative; with cap 5 and pos 3 one character
        // still fits before the terminator.
        const std::size_t left = static_cast<std::size_t>(cap - 1 - pos);
        if (n > left) n = left;
        std::memcpy(out + pos, s, n);
        pos += static_cast<int>(n);
        out[pos] = '\0';
    };
    out[0] = '\0';
    if (argc <= 0) {
        add(empty);
        return out;
    }
    char num[16];
    tu::snprintf_c(num, sizeof num, "%d", argc);
    add(num);
    add(open);
    // Tested before each argument, not within one: room 100 starts no argument once 80 characters
    // stand. At room 20 or less the mark comes before the first argument.
    const int limit = room < 0 ? 19980 : room - 20;
    for (int i = 0; i < argc; ++i) {
        if (pos >= limit) {
            add(more);
            add(close);
            return out;
        }
        if (i) add(sep);
        const char* a = argv ? argv[i] : nullptr;
        if (a) {
            add("\"");
            add(a);
            add("\"");
        } else {
            add("NULL");
        }
    }
    add(close);
    return out;
}

char* argvtext(char* out, int room, int argc, const char* const* argv) noexcept {
    return argvtext(out, room, argc, argv, "{ , }");
}

char* argvtext(char* out, int argc, const char* const* argv) noexcept {
    return argvtext(out, -1, argc, argv, "{ , }");
}
