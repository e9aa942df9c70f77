// Redirection texts and closes that spare the standard streams.
#include <unistd.h>

#include <cstring>

#include "streams/fdio.h"
#include "streams/oflags.h"

namespace {

// 0, 1, 2 for the whole-text names of the standard streams, else -1.
int stdname(const char* t) noexcept {
    // The row number is the answer, so the rows must follow the handle numbers 0, 1, 2. The
    // compare is exact: "&1" answers 1, while "&12" answers -1 and goes on as a path.
    static const char* const names[3][3] = {
        {"&0", "=stdin", "=in"}, {"&1", "=stdout", "=out"}, {"&2", "=stderr", "=err"}};
    for (int i = 0; i < 3; ++i)
        for (const char* n : names[i])
            if (std::strcmp(t, n) == 0) return i;
    return -1;
}

}  // namespace

std::FILE* fdredir(std::FILE** fp, const char* text, const char* mode) noexcept {
    std::FILE* f = nullptr;
    if (text) {
        int s = stdname(text);
        // ">>" must be tested before ">", or ">>log" would truncate a file named ">log" instead of
        // appending to log. The mode counts only for a text without a prefix; a null or empty one
        // reads.
        if (s >= 0)
            f = s == 0 ? stdin : s == 1 ? stdout : stderr;
        else if (text[0] == '>' && text[1] == '>')
            f = hostfopen(text + 2, "a");
        else if (text[0] == '>')
            f = hostfopen(text + 1, "w");
        else if (text[0] == '<')
            f = hostfopen(text + 1, "r");
        else
            f = hostfopen(text, (mode && *mode) ? mode : "r");
    }
    // A failed open stores null too, so the caller keeps no stale stream.
    if (fp) *fp = f;
    return f;
}

int fhredir(int* fh, const char* text, int flags, int perm) noexcept {
    int h = -1;
    if (text) {
        int s = stdname(text);
        if (s >= 0)
            h = s;
        else if (text[0] == '>' && text[1] == '>')
            h = hostopen(text + 2, 0x810A, perm);
        else if (text[0] == '>')
            h = hostopen(text + 1, 0x8302, perm);
        else if (text[0] == '<')
            h = hostopen(text + 1, 0x8000, perm);
        else
            h = hostopen(text, flags, perm);
    }
    if (fh) *fh = h;
    return h;
}

int fdopenok(std::FILE** fp, const char* text, const char* mode) noexcept {
    return fdredir(fp, text, mode) ? 1 : 0;
}

// Compares with -1 because handle 0, standard input, is a valid answer.
int fhopenok(int* fh, const char* text, int flags, int perm) noexcept {
    return fhredir(fh, text, flags, perm) != -1 ? 1 : 0;
}

int fdclose(std::FILE** fp) noexcept {
    if (!fp || !*fp) return 0;
    // A standard stream stays open and *fp keeps pointing to it. For other streams *fp becomes
    // null, so a second call does nothing.
    if (*fp == stdin || *fp == stdout || *fp == stderr) return 0;
    std::fclose(*fp);
    *fp = nullptr;
    return 0;
}

int fhclose(int* fh) noexcept {
    if (!fh || *fh == -1) return 0;
    if (*fh >= 0 && *fh <= 2) return 0;
    ::close(*fh);
    *fh = -1;
    return 0;
}

std::FILE* fdreopen(std::FILE** fp, const char* text, const char* mode) noexcept {
    // The old stream closes before the new one opens, so a failed open leaves *fp null and the old
    // stream gone.
    fdclose(fp);
    return fdredir(fp, text, mode);
}

int fhreopen(int* fh, const char* text, int flags, int perm) noexcept {
    fhclose(fh);
    return fhredir(fh, text, flags, perm);
}

int fdreopenok(std::FILE** fp, const char* text, const char* mode) noexcept {
    return fdreopen(fp, text, mode) ? 1 : 0;
}

int fhreopenok(int* fh, const char* text, int flags, int perm) noexcept {
    return fhreopen(fh, text, flags, perm) != -1 ? 1 : 0;
}
