/*
 * Turns tree items and hit-test results into text. tvitemtext joins the window, the item handle
 * and the label through local buffers. tvhittest makes the hit query and fills whichever outputs
 * are not null, with hit_text spelling out the flags; tvhititem, tvhitflags and tvhittext each ask
 * it for one output.
 */
#include "textutil/treeview.h"

#include <cstring>

#include "textutil/format.h"
#include "textutil/strings.h"

char* hexdash(char* buf, int size, unsigned long long value) noexcept {
    if (!buf || size <= 0) return buf;
    // Zero is written as "-", so a null handle stands out; 255 gives "FF".
    if (value == 0) return strncpyz(buf, "-", size);
    return strprintf(buf, size, "%llX", value);
}

char* tvitemtext(char* buf, int size, HWND w, HTREEITEM item) noexcept {
    if (!buf || size <= 0) return buf;
    char wt[tu::kPtrTextSize];
    char it[tu::kPtrTextSize];
    char text[tu::kTreeTextMax + 1];
    ptrtext(wt, w);
    hexdash(it, item);
    // A failed read leaves text empty, so the result keeps both colons.
    tvgettext(w, item, text);
    return strprintf(buf, size, "%s:%s:%s", wt, it, text);
}

namespace {

struct flagname {
    UINT bits;
    const char* name;
};

// In the order written; ONITEM stands for icon, label and state icon at once.
constexpr flagname kHitNames[] = {
    {TVHT_ABOVE, "ABOVE"},
    {TVHT_BELOW, "BELOW"},
    {TVHT_NOWHERE, "NOWHERE"},
    {TVHT_ONITEM, "ONITEM"},
    {TVHT_ONITEMBUTTON, "ONITEMBUTTON"},
    {TVHT_ONITEMICON, "ONITEMICON"},
    {TVHT_ONITEMINDENT, "ONITEMINDENT"},
    {TVHT_ONITEMLABEL, "ONITEMLABEL"},
    {TVHT_ONITEMRIGHT, "ONITEMRIGHT"},
    {TVHT_ONITEMSTATEICON, "ONITEMSTATEICON"},
    {TVHT_TOLEFT, "TOLEFT"},
    {TVHT_TORIGHT, "TORIGHT"},
};

void hit_text(char* buf, int size, UINT flags) noexcept {
    if (!buf || size <= 0) return;
    buf[0] = '\0';
    if (flags == 0) return;
    // The twelve names, their bars, the 16-character head and the brace come to 135 characters, so
    // only the last copy can cut the text, to the caller's size.
    char work[256];
    int n = strprintfn(work, "%08X  TVHT_{", flags);
    bool first = true;
    for (const flagname& f : kHitNames) {
        // A name needs all its bits: a label hit alone prints ONITEMLABEL but not ONITEM, which
        // has three bits.
        if ((flags & f.bits) != f.bits) continue;
        n += strprintfn(work + n, static_cast<int>(sizeof work) - n, "%s%s", first ? "" : "|", f.name);
        first = false;
    }
    strncpyz(work + n, "}", static_cast<int>(sizeof work) - n);
    strncpyz(buf, work, size);
}

}  // namespace

int tvhittest(HWND w, HTREEITEM* item, UINT* flags, char* text, int size, int x, int y) noexcept {
    TVHITTESTINFO info{};
    info.pt.x = x;
    info.pt.y = y;
    tu::treeaccess t(w);
    int r = -1;
    if (t) {
        info.hItem = t->hittest(info);
        r = 0;
    }
    // The outputs are written on failure too: info starts zeroed, so without a usable window they
    // become null, 0 and an empty text.
    if (item) *item = info.hItem;
    if (flags) *flags = info.flags;
    if (text) hit_text(text, size, info.flags);
    return r;
}

HTREEITEM tvhititem(HWND w, int x, int y) noexcept {
    HTREEITEM item = nullptr;
    tvhittest(w, &item, nullptr, nullptr, 0, x, y);
    return item;
}

UINT tvhitflags(HWND w, int x, int y) noexcept {
    UINT flags = 0;
    tvhittest(w, nullptr, &flags, nullptr, 0, x, y);
    return flags;
}

char* tvhittext(HWND w, int x, int y, char* buf, int size) noexcept {
    tvhittest(w, nullptr, nullptr, buf, size, x, y);
    return buf;
}
