// The global state: construction, set-up and end, the vocabulary sink and
// the small shared services.
#include "core/cglob.h"

#include <cstring>

#include "core/glob/parts.h"
#include "core/svc/svcserver.h"
#include "mfc/wnd/afxwin.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"
#include "win32/module.h"

// Sets up the program's global state and offers small helpers for logging, keys, options and
// paths. init records the executable's folder and the current directory, from which the later
// folder set-up derives its paths, and then fills the query titles. The vocabulary sink passes
// lines on to the log and also collects the text behind a marker in a buffer until it is cleared.
cglob::cglob() noexcept = default;

cglob::~cglob() { freeworkobj(); }

namespace {

// The folder part of a path: everything before its last separator.
void folderof(char* dst, int size, const char* path) {
    strncpyz(dst, path, size);
    char* cut = std::strrchr(dst, '/');
    // The later of the two separators wins: "C:/a\b.exe" gives "C:/a". A path without one stays
    // whole.
    if (char* back = std::strrchr(dst, '\\'); back && (!cut || back > cut)) cut = back;
    if (cut) *cut = '\0';
}

// Drops one trailing separator ("/" alone becomes "").
void droptrailing(char* path) {
    std::size_t n = std::strlen(path);
    if (n > 0 && (path[n - 1] == '/' || path[n - 1] == '\\')) path[n - 1] = '\0';
}

}  // namespace

int cglob::init() noexcept {
    dlogentr("cglob::init()");
    folderof(startupdir, sizeof startupdir, win32::module_path().c_str());
    ::dlog("StartUpDir= %s", startupdir);
    char cwd[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof cwd, cwd);
    // joinpath adds its own slash, so a root directory kept as "" still yields "/tmp".
    droptrailing(cwd);
    strncpyz(workdir, cwd);
    ::dlog("WorkingDir= %s", workdir);
    querytitles.clear();
    fillquerytitles(querytitles);
    dlogquit("cglob::init()");
    return 0;
}

int cglob::fini() noexcept {
    ::dlog("cglob::fini(%d)", 0);
    return 0;
}

// ---- the vocabulary sink ----

int cglob::cextdlog::wline(const char* text, int len) noexcept {
    if (!text) text = "";
    char line[kcollect];
    // A negative length means the text ends at its terminator; longer lines are cut to fit the
    // buffer.
    int n = len < 0 ? static_cast<int>(std::strlen(text)) : len;
    if (n > kcollect - 1) n = kcollect - 1;
    std::memcpy(line, text, static_cast<std::size_t>(n));
    line[n] = '\0';
    const char* rest = line;
    if (const char* at = std::strstr(line, kmarker)) {
        rest = at + sizeof kmarker - 1;
        // A line break goes between entries, not before the first: "a" and then "b" collect as
        // "a", a break, "b".
        if (cursor_ > 0 && cursor_ < kcollect - 1) buf_[cursor_++] = '\n';
        cursor_ += strncpyl(buf_ + cursor_, rest, kcollect - cursor_);
    }
    return clxl::cdlog::wline(rest);
}

void cglob::cextdlog::clear() noexcept {
    cursor_ = 0;
    buf_[0] = '\0';
}

// ---- small services ----

void cglob::tickermsg(const char* text, int mode, const char* colour, const char* extra) noexcept {
    svc::server().tickermsg(text, mode, colour, extra);
}

int cglob::onkeytab(CWnd* dialog, CWnd* grid, UINT msg, UINT key, int shift, int ctrl) noexcept {
    if (!dialog || !grid || msg != WM_KEYDOWN) return 0;
    if (key == VK_TAB) {
        CWnd* next = dialog->GetNextDlgTabItem(grid, shift ? TRUE : FALSE);
        // When the grid is the only tab stop the search comes back to it, and the key is left
        // unclaimed.
        if (!next || next->m_hWnd == grid->m_hWnd) return 0;
        next->SetFocus();
        return 1;
    }
    // Delete is claimed only while Ctrl is held.
    if (key == VK_DELETE) return ctrl;
    return 0;
}

int cglob::getoptvalue(char* out, int size, int, const char* cmd, const char* opt) noexcept {
    if (!cmd || !opt || !*opt) return -1;
    cparse p;
    p.set(cmd);
    while (p.skip(" \t"), p.more()) {
        // Tried only at the start of a word; on a mismatch the rest of that word is skipped.
        if (p.key(opt)) {
            p.field(out, size);
            return 0;
        }
        // On to the next option.
        while (p.more() && *p.pos() != ' ' && *p.pos() != '\t') p.step();
    }
    return -1;
}

char* joinpath(char* dst, int size, const char* folder, const char* name) noexcept {
    if (!dst || size <= 0) return dst;
    int n = strncpyl(dst, folder, size);
    // A folder that fills the buffer leaves no room for the slash, and the name is then cut to
    // nothing. Otherwise "/a" and "b" give "/a/b".
    if (n < size - 1) dst[n++] = '/';
    dst[n < size ? n : size - 1] = '\0';
    strncpyl(dst + n, name, size - n);
    return dst;
}
