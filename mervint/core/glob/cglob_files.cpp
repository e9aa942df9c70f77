// The global state's file services: temporary names, bzip2 files, whole
// text files, checksums in the log and the work object.
#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <new>

#include "core/cglob.h"
#include "streams/cfh.h"
#include "streams/cz.h"
#include "streams/md5.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "unzip/unzip.h"
#include "win32/clock.h"
#include "win32/files.h"

namespace {

bool exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

constexpr int kbzwork = 1200000;  // the bzip2 stream's work buffer
constexpr int kpiece = 2000;      // bytes copied at a time

}  // namespace

char* cglob::uniquetmpname(char* out, int size, const char* prefix, const char* ext) noexcept {
    if (!out || size <= 0) return out;
    const bool withext = ext != nullptr;
    auto tick = static_cast<std::int32_t>(win32::tickcount());
    for (int tries = 0;; ++tries) {
        std::snprintf(out, static_cast<std::size_t>(size), "%s/%s%08" PRId32 "%s%s", tmpdir,
                      prefix ? prefix : "", tick, withext ? "." : "", withext ? ext : "");
        if (!exists(out) || tries > 100000) return out;
        tick = static_cast<std::int32_t>(static_cast<std::uint32_t>(tick) + 1);
    }
}

int cglob::isbzip2(const char* path) noexcept {
    cab::cfh f;
    if (!path || f.fopen(path, "rb") != 0) return 0;
    unsigned char head[20];
    int n = f.read(head, sizeof head);
    f.close();
    return n >= 2 && head[0] == 'B' && head[1] == 'Z' ? 1 : 0;
}

// Server data decompressed without a limit could fill the disk: the
// platform's decompression caps hold here as for zip files (the output at
// most the member cap, and not above the ratio cap once past its floor).
// A damaged stream is a failure too, not a short file reported as done.
int cglob::bunzipfile(const char* out, const char* in) noexcept {
    if (!out || !in) return -1;
    cab::cfh src;
    if (src.fopen(in, "rb") != 0) return -1;
    struct ::stat st {};
    std::uint64_t insize =
        win32::stat(in, &st) == 0 && st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 1;
    std::unique_ptr<char[]> work(new (std::nothrow) char[kbzwork]);
    if (!work) return -1;
    cab::cz z(work.get(), kbzwork, &src, 'r');
    cab::cfh dst;
    if (dst.fopen(out, "wb") != 0) return -1;
    const win32::unzip_caps caps = win32::unzip_current_caps();
    std::uint64_t total = 0;
    char piece[kpiece];
    bool ok = true;
    for (;;) {
        int n = z.read(piece, sizeof piece);
        if (n == 0) break;
        if (n < 0) {
            ok = false;
            break;
        }
        total += static_cast<std::uint64_t>(n);
        if (total > caps.member_bytes || (total > caps.ratio_floor && total / insize > caps.ratio)) {
            ok = false;
            break;
        }
        if (dst.write(piece, n) != n) {
            ok = false;
            break;
        }
    }
    z.close();
    src.close();
    if (dst.close() != 0) ok = false;
    if (!ok) win32::remove(out);
    return ok ? 0 : -1;
}

// Every byte to the end: a byte 0xFF is data like any other.
int cglob::readtextfile(std::FILE* f, CString& text) noexcept {
    text.Empty();
    if (!f) return -1;
    char piece[4096];
    bool any = false;
    try {
        for (std::size_t n; (n = std::fread(piece, 1, sizeof piece, f)) > 0;) {
            text.Append(piece, static_cast<int>(n));
            any = true;
        }
    } catch (...) {
        return -1;
    }
    return any ? 0 : -1;
}

void cglob::logmd5(const char* path) noexcept {
    char sum[33] = {};
    if (path) md5file(sum, path);
    if (*sum)
        ::dlog("CRYPTOGRAPHIC INFORMATION[%s]: %s", path, sum);
    else
        ::dlog("COULD NOT ACCESS [%s] TO COMPUTE CRYPTOGRAPHIC INFORMATION", path ? path : "");
}

int cglob::makeworkobj() noexcept {
    freeworkobj();
    workobj_ = new (std::nothrow) cworkobj;
    if (!workobj_) return -1;
    strncpyz(workobj_->folder, tmpdir);
    return 0;
}

int cglob::freeworkobj() noexcept {
    delete workobj_;
    workobj_ = nullptr;
    return 0;
}
