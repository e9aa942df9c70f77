// crepdoc::savewinpos: the position line of the user layout file. The file
// keeps every other line; the new text goes to a temporary file beside it
// that then replaces it, so a failed or interrupted write leaves the
// layout as it was.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "app/cwinappex.h"
#include "core/cglob.h"
#include "mfc/frame/framewnd.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "viewer/repdoc.h"
#include "win32/files.h"

namespace {

constexpr char kpostag[] = "WINPOS=";

// The lines of f as keptlines answers them.
bool readkept(std::FILE* f, std::string& out) {
    std::string line;
    auto flush = [&]() {
        std::size_t at = 0;
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        if (line.find(kpostag) == std::string::npos) out.append(line, at, std::string::npos);
        line.clear();
    };
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        line.push_back(static_cast<char>(c));
        if (c == '\n') flush();
    }
    const bool ok = !std::ferror(f);
    if (!line.empty()) {
        flush();
        // The last kept line gets a line end before the position line.
        if (!out.empty() && out.back() != '\n') out += "\r\n";
    }
    return ok;
}

// "WINPOS=" and one group per view (percent of the main window's client
// area, in the frames' parent coordinates); false when the area is empty.
bool positions(const CDocument* doc, std::string& out) {
    CMDIFrameWnd* main = theapp.getmainfrm();
    if (!main || !main->m_hWnd) return false;
    CRect client;
    main->GetClientRect(&client);
    const double w = client.Width(), h = client.Height();
    if (!(w > 0) || !(h > 0)) return false;
    out.clear();
    POSITION pos = doc->GetFirstViewPosition();
    while (pos) {
        CView* v = doc->GetNextView(pos);
        CFrameWnd* f = v ? v->GetParentFrame() : nullptr;
        if (!f || !f->m_hWnd) continue;
        CRect r;
        f->GetWindowRect(&r);
        if (CWnd* parent = f->GetParent()) parent->ScreenToClient(&r);
        const double pct[4] = {r.left * 100 / w, r.top * 100 / h, r.right * 100 / w, r.bottom * 100 / h};
        crepdoc::addwinpos(out, pct);
    }
    if (out.empty()) out = kpostag;
    return true;
}

bool writeall(const char* path, const std::string& text) {
    std::FILE* f = win32::fopen(path, "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

}  // namespace

void crepdoc::addwinpos(std::string& line, const double pct[4]) {
    char group[200];
    std::snprintf(group, sizeof group, "%s%lf|%lf|%lf|%lf", line.empty() ? kpostag : "@", pct[0], pct[1],
                  pct[2], pct[3]);
    line += group;
}

int crepdoc::keptlines(const char* path, std::string& out) noexcept {
    out.clear();
    std::FILE* f = path ? win32::fopen(path, "rb") : nullptr;
    if (!f) return -1;
    bool ok = false;
    try {
        ok = readkept(f, out);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    std::fclose(f);
    return ok ? 0 : -1;
}

int crepdoc::savewinpos() {
    if (!layoutname[0]) return -1;
    const char* ext = stristr(layoutname, ".mqv") ? "" : ".mqv";
    char path[cglob::kfolder];
    const int n = std::snprintf(path, sizeof path, "%s/%s%s", glob.userrepsdir, layoutname, ext);
    if (n <= 0 || n >= static_cast<int>(sizeof path)) return -1;
    std::string text;
    if (keptlines(path, text) != 0) return -1;
    std::string line;
    if (!positions(this, line)) return -1;
    text += line;
    char temp[cglob::kfolder + 16];
    std::snprintf(temp, sizeof temp, "%s/%s", glob.userrepsdir, "temp.mqv~");
    if (!writeall(temp, text) || !MoveFileEx(temp, path, MOVEFILE_REPLACE_EXISTING)) {
        win32::remove(temp);
        dlog("layout positions not saved: %s", layoutname);
        return -1;
    }
    return 0;
}
