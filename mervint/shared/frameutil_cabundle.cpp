// The CA bundle "cacert.crt": the built-in authorities and the
// deployment's extra file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "shared/frameutil.h"
#include "textutil/dlog.h"
#include "win32/files.h"
#include "win32/path.h"

namespace {

// Appends the file's bytes to out, ending with a line feed; false when it
// cannot be read whole.
bool appendfile(std::FILE* out, const char* path) {
    std::FILE* in = win32::fopen(path, "rb");
    if (!in) return false;
    char buf[8192];
    bool ok = true;
    // Starts as a line feed so that an empty file adds nothing.
    int lastbyte = '\n';
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) {
        ok = ok && std::fwrite(buf, 1, n, out) == n;
        lastbyte = static_cast<unsigned char>(buf[n - 1]);
    }
    // fread answers 0 at the end and on an error alike; ferror tells them apart.
    ok = ok && !std::ferror(in);
    std::fclose(in);
    if (ok && lastbyte != '\n') ok = std::fputc('\n', out) != EOF;
    return ok;
}

// The last byte of the file is a line feed (or the file is empty).
bool endsinline(std::FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return false;
    const long n = std::ftell(f);
    if (n <= 0) return true;
    if (std::fseek(f, -1, SEEK_END) != 0) return false;
    const int c = std::fgetc(f);
    // C asks for a repositioning between a read and a write on an update stream; the caller
    // appends from here.
    std::fseek(f, 0, SEEK_END);
    return c == '\n';
}

}  // namespace

int pemfile(const char* path) noexcept {
    struct ::stat st {};
    if (!path || !*path || win32::stat(path, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kmaxcafile)
        return 0;
    std::FILE* f = win32::fopen(path, "rb");
    if (!f) return 0;
    // Bounded by the size check above. The resize below drops the tail a shrunken file did not
    // fill, which would otherwise count as NUL bytes.
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    const std::size_t n = std::fread(text.data(), 1, text.size(), f);
    std::fclose(f);
    text.resize(n);
    if (text.find('\0') != std::string::npos) return 0;
    // An end marker counts only after a begin marker; what stands between them is not parsed.
    const std::size_t begin = text.find("-----BEGIN CERTIFICATE-----");
    return begin != std::string::npos && text.find("-----END CERTIFICATE-----", begin) != std::string::npos
               ? 1
               : 0;
}

int writecabundle(const char* path, const char* extra) noexcept {
    if (!path || !*path) return -1;
    char part[1100];
    // The process id keeps two writing processes apart, as in "cacert.crt.4242.part".
    std::snprintf(part, sizeof part, "%s.%ld.part", path, static_cast<long>(::getpid()));
    win32::unlink(part);
    if (extractresource(part, "CACERT") != 0) return -1;
    std::FILE* f = win32::fopen(part, "r+b");
    bool ok = f != nullptr;
    if (ok && extra && extra[0]) {
        if (pemfile(extra)) {
            // The extra file's first line must not join the bundle's last one. endsinline also
            // moves from the start of the file to its end, so it has to run before the append.
            ok = (endsinline(f) || std::fputc('\n', f) != EOF) && appendfile(f, extra);
            if (ok) dlog("CA certificates of %s added", extra);
        } else {
            dlog("CAFile %s skipped: not a regular file of PEM certificates up to 1 MiB", extra);
        }
    }
    // fclose stands first so that it runs after a failure too; it also reports buffered bytes that
    // could not be written.
    if (f) ok = std::fclose(f) == 0 && ok;
    // The mode is set before the rename, so the new bundle never appears at path with wider
    // rights; a failure up to here leaves the old file there.
    ok = ok && ::chmod(win32::hostpath(part).c_str(), 0600) == 0 && win32::rename(part, path) == 0;
    if (!ok) {
        win32::unlink(part);
        dlog("Cannot write %s", path);
        return -1;
    }
    return 0;
}
