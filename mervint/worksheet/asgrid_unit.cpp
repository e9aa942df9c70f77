// The worksheet grid as a sheet kind: its registration, creation, used
// range and the chart viewer's follow-up of the selection.
#include <cstring>

#include "app/cwinappex.h"
#include "core/rtc.h"
#include "core/svc/svcviewer.h"
#include "textutil/strings.h"
#include "worksheet/asgrid.h"

namespace {

trtc<casgrid> regsheet(&rtcaws, "WS Sheet");

constexpr DWORD kstyle = 0x50801044;  // child, visible, border and the grid's own bits
constexpr int kmaxparts = 4;

// The first len characters of src into dst, cut to its size and terminated.
void copypart(char* dst, int size, const char* src, int len) {
    if (size <= 0) return;
    const int n = len < size - 1 ? len : size - 1;
    std::memcpy(dst, src, static_cast<std::size_t>(n));
    dst[n] = '\0';
}

// The text split at "|" into at most kmaxparts parts (the last keeps the
// rest): the part count, the first two parts into first and second.
int split(const char* text, char* first, int fsize, char* second, int ssize) {
    int parts = 1;
    const char* bar = std::strchr(text, '|');
    const int flen = bar ? static_cast<int>(bar - text) : static_cast<int>(std::strlen(text));
    copypart(first, fsize, text, flen);
    copypart(second, ssize, "", 0);
    if (!bar) return parts;
    const char* s = bar + 1;
    const char* bar2 = std::strchr(s, '|');
    const int slen = bar2 ? static_cast<int>(bar2 - s) : static_cast<int>(std::strlen(s));
    copypart(second, ssize, s, slen);
    for (const char* p = bar; p && parts < kmaxparts; p = std::strchr(p + 1, '|')) ++parts;
    return parts;
}

}  // namespace

int casgrid::create(CWnd* parent, const char* text) {
    created_ = 0;
    if (!Create(kstyle, CRect(0, 0, 1, 1), parent, 0)) return -1;
    setup();
    makeformuladlg();
    SetScrollBarMode(SB_BOTH, GX_SCROLLBAR_AUTOMATIC);
    int rc = 0;
    char first[cawsv::ktext];
    if (text) {
        char second[cawsv::ktext];
        if (split(text, first, sizeof first, second, sizeof second) != 2) return -1;
        rc = cvu::cmd(static_cast<cvu::cv*>(this), "setname", static_cast<const char*>(first));
        if (rc == 0) cvu::cmd(static_cast<cvu::cv*>(this), "settype", static_cast<const char*>(second));
    }
    if (rc == 0) {
        if (text) strncpyz(title, first);
        auto* page = dynamic_cast<cawspage*>(parent);
        tabindex = page ? page->gettabindex() : -1;
    }
    created_ = rc == 0 ? 1 : 0;
    return rc;
}

void casgrid::setdataname(const char* name) noexcept {
    if (name && *name) strncpyz(dataname, name);
}

int casgrid::getusedrange(CGXRange& out) {
    // The worksheet's own-style hook changes only the alignment, never a
    // value, so the stored values tell the range.
    ROWCOL top = 0, left = 0, bottom = 0, right = 0;
    if (!GetStoredUsedRange(&top, &left, &bottom, &right)) return 0;
    out.top = top;
    out.bottom = bottom;
    out.left = left;
    out.right = right;
    out.m_bValid = TRUE;
    return 0;
}

void casgrid::OnChangedSelection(const CGXRange* changed, BOOL dragging, BOOL by_key) {
    CGXGridWnd::OnChangedSelection(changed, dragging, by_key);
    formulaselection();
    CWnd* dlg = theapp.getchartexdlg();
    if (dlg && dlg->m_hWnd && dlg->IsWindowVisible()) svc::viewer().chartfromsel(dlg, this, 1, nullptr);
}
