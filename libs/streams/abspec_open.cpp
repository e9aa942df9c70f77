// Opening and closing files by open spec.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "streams/abspec.h"
#include "streams/abspec_impl.h"
#include "streams/filecopy.h"
#include "streams/oflags.h"
#include "win32/changes.h"
#include "win32/path.h"

namespace {
bool isstdfile(const std::FILE* f) noexcept { return f == stdin || f == stdout || f == stderr; }
}  // namespace

int abspecfh(int* fh, int* clw, std::int32_t* pid, const char** rest, const char* text) noexcept {
    if (!text) text = "";
    abspec r;
    std::size_t at = 0;
    abspecparse_at(&r, text, &at);
    int h = -1;
    // A standard stream word set both fp and fh in the record; its handle is used as it is and
    // nothing is opened.
    if (r.fp) {
        h = r.fh;
    } else if (r.path[0] && r.cletter == 'h') {
        h = hostopen(r.path, r.flags1, 0666);
        // After "O_0 h>out.bin" flags1 has TRUNC and RDWR and flags2 adds CREAT, so an existing
        // file is opened first and a missing one is created by this second attempt.
        if (h == -1) h = hostopen(r.path, r.flags2, 0666);
    }
    if (h != -1 && r.startwhence != -1) ::lseek(h, r.startoff, r.startwhence);
    if (fh) *fh = h;
    if (clw) *clw = clword(r.cletter, r.perm);
    if (pid) *pid = 0;
    // Points into the caller's text and lives only as long as that does.
    if (rest) *rest = text + at;
    return h;
}

std::FILE* abspecfd(std::FILE** fp, int* clw, const char** rest, const char* text) noexcept {
    if (!text) text = "";
    abspec r;
    std::size_t at = 0;
    abspecparse_at(&r, text, &at);
    std::FILE* f = nullptr;
    if (r.fp) {
        f = r.fp;
    } else if (r.path[0] && r.cletter == 'f') {
        if (r.mode1[0]) f = hostfopen(r.path, r.mode1);
        // ">x" fills only mode1, so it gets no second attempt; "wb x" fills both modes with "wb".
        if (!f && r.mode2[0]) f = hostfopen(r.path, r.mode2);
    }
    if (f && r.startwhence != -1) std::fseek(f, r.startoff, r.startwhence);
    if (fp) *fp = f;
    if (clw) *clw = clword(r.cletter, r.perm);
    if (rest) *rest = text + at;
    return f;
}

int abspecfhclose(int* fh, int clw, int, const char* path) noexcept {
    // The handle is set to -1 below even if it was left open, so a second call ends here.
    if (!fh || *fh == -1) return 0;
    // The standard handles are never closed here.
    if (clwordcloses(clw, true) && *fh > 2) {
        ::close(*fh);
        win32::changed();
        int perm = clwordperm(clw);
        if (perm < 4096 && path && *path) {
            std::string p = win32::hostpath(path);
            // The mask keeps the permission and set-id bits; 4096, one above 07777, stands for
            // none.
            if (!p.empty()) ::chmod(p.c_str(), static_cast<mode_t>(perm & 07777));
        }
    }
    *fh = -1;
    return 0;
}

int abspecfdclose(std::FILE** fp, int clw, const char*) noexcept {
    if (!fp || !*fp) return 0;
    // The standard streams are never closed here.
    if (clwordcloses(clw, false) && !isstdfile(*fp)) {
        std::fflush(*fp);
        std::fclose(*fp);
        win32::changed();
    }
    *fp = nullptr;
    return 0;
}

int abspeccopyfd(const char* dst, const char* src) noexcept {
    int sw = 0, dw = 0;
    std::FILE* s = abspecfd(nullptr, &sw, nullptr, src);
    // The destination is opened only once the source is open, so a missing source neither creates
    // nor truncates it.
    std::FILE* d = s ? abspecfd(nullptr, &dw, nullptr, dst) : nullptr;
    int r = (s && d) ? copyfprest(d, s) : -1;
    // Both closes run on every path; a stream that was not opened is null and is skipped.
    abspecfdclose(&d, dw, nullptr);
    abspecfdclose(&s, sw, nullptr);
    return r;
}

int abspeccopyfh(const char* dst, const char* src) noexcept {
    int sw = 0, dw = 0;
    int s = abspecfh(nullptr, &sw, nullptr, nullptr, src);
    int d = s != -1 ? abspecfh(nullptr, &dw, nullptr, nullptr, dst) : -1;
    int r = (s != -1 && d != -1) ? copyfdrest(d, s) : -1;
    // The null path means that no permission is applied here, whatever the destination's close
    // word holds.
    abspecfhclose(&d, dw, 0, nullptr);
    abspecfhclose(&s, sw, 0, nullptr);
    return r;
}
