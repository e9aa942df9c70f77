// cnamesrch: the walks over a master of names, the names paste and the
// found list's context menu.
#include "qkit/cnamesrch.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "mfc/wnd/menu.h"
#include "textutil/ascii.h"
#include "textutil/strings.h"
#include "textutil/wildcard.h"

namespace {

// Walks the names of one master through its key index in three ways, a search from typed text, a
// pattern scan and a full walk, all sharing one index number, one column number and the master's
// own cursor. Each is a begin call, repeated next calls and an end call that closes the index, so
// two of them cannot be interleaved on one object. The rest looks clipboard names up in the same
// index to fill a found list, and shows and carries out that list's context menu.
constexpr char kpiecesep[] = "|\n";
// CR is trimmed because pieces are split at LF alone, which leaves a CR at the end of each line of
// CRLF text.
constexpr char ktrim[] = " \r\n";

}  // namespace

int cnamesrch::load(const char* path) {
    // Cleared before anything can fail, so a failed load does not leave the numbers of the
    // previous master behind.
    ndx_ = col_ = -1;
    if (!path || !*path) return -1;
    master_.reset(path);
    if (master_.load() != 0) return -1;
    ndx_ = master_.findndx(index_);
    col_ = master_.findcol(column_);
    return 0;
}

int cnamesrch::keyindex() {
    if (!master_.isloaded()) return -1;
    // Only the index gets this second lookup; the column number is set in load alone.
    if (ndx_ < 0) ndx_ = master_.findndx(index_);
    return ndx_;
}

int cnamesrch::opened() {
    const int ndx = keyindex();
    // Opening answers the index's number: any index, not only the first.
    if (ndx < 0 || col_ < 0 || master_.openndx(ndx) < 0) return -1;
    return ndx;
}

// ---- the auto search ----------------------------------------------------------------------------

int cnamesrch::beginsearch(const char* pattern) {
    first_ = 1;
    char text[kpattern + 1] = "";
    strncpyz(text, pattern ? pattern : "");
    const std::size_t n = std::strlen(text);
    // Drops the trailing "*", which belongs to the match and not to the key: "ab*" seeks "ab".
    // Whatever the last character is, it goes, so the caller must always append one.
    if (n > 0) text[n - 1] = 0;
    const int ndx = opened();
    if (ndx < 0) return -1;
    return master_.findge(ndx, static_cast<const char*>(text)) == 0 ? 0 : -1;
}

int cnamesrch::nextsearch(char* text, int size, const char* pattern) {
    const int ndx = keyindex();
    if (ndx < 0 || col_ < 0) return -1;
    // The first step must not move, since beginsearch already stands on the first candidate;
    // moving here would lose that name.
    if (!first_ && master_.next(ndx) != 0) return -1;
    const char* name = master_.getstr(col_);
    // A name that does not match ends the search instead of being skipped, unlike nextscan, which
    // reports a miss and lets the caller go on.
    if (!name || !strmatch(name, pattern, 1, -1)) return -1;
    if (text && size > 0) strncpyz(text, name, size);
    first_ = 0;
    return 0;
}

int cnamesrch::endsearch() {
    const int ndx = keyindex();
    if (ndx < 0) return -1;
    master_.closendx(ndx);
    return 0;
}

// ---- the pattern search and the full walk -------------------------------------------------------

int cnamesrch::beginscan(long* total) {
    if (total) *total = master_.datasize();
    const int ndx = opened();
    if (ndx < 0) return -1;
    // An empty master still begins with 0; the flag makes the first nextscan or nextwalk answer
    // -1.
    atend_ = master_.first(ndx) != 0 ? 1 : 0;
    return 0;
}

int cnamesrch::nextscan(char* text, int size, const char* pattern, int steps) {
    const int ndx = keyindex();
    if (ndx < 0 || col_ < 0 || atend_) return -1;
    // The caller passes 0 first and a higher count afterwards, also after a miss; passing 0 again
    // would test the same entry twice.
    if (steps > 0 && master_.next(ndx) != 0) return -1;
    const char* name = master_.getstr(col_);
    if (!name) return -1;
    // -2 leaves text untouched and the cursor on the missed entry, so the caller can keep scanning
    // and still tell a miss from the end.
    if (!strmatch(name, pattern, 1, -1)) return -2;
    if (text && size > 0) strncpyz(text, name, size);
    return 0;
}

void cnamesrch::scanmsg(char* msg, int size, const char* entity, long read, long total, long found) {
    if (!msg || size <= 0) return;
    // Written whole into msg when it has room, else into a local line cut
    // to size; the pieces by length, the numbers by to_chars.
    const std::size_t elen = entity ? strnlen(entity, kpiece) : 0;
    // The fixed words take 31 characters and three numbers at most 20 each, so 100 covers them and
    // the closing null. For a 10-character entity need is 120, and a msg of 121 or more is written
    // directly.
    const std::size_t need = 2 * elen + 100;
    char local[2 * kpiece + 100];
    char* const start = static_cast<std::size_t>(size) > need ? msg : local;
    char* at = start;
    auto put = [&at](const char* t, std::size_t n) {
        if (n) std::memcpy(at, t, n);
        at += n;
    };
    // The limit of 24 holds any long with its sign, so to_chars cannot fail here and ptr is the
    // end of the digits.
    auto number = [&at](long n) { at = std::to_chars(at, at + 24, n).ptr; };
    put("Searching ", 10);
    put(entity, elen);
    *at++ = ' ';
    number(read);
    put(" out of ", 8);
    number(total);
    *at++ = ' ';
    put(entity, elen);
    put(" (Found: ", 9);
    number(found);
    *at++ = ')';
    *at = 0;
    if (start == local) strncpyz(msg, local, size);
}

int cnamesrch::beginwalk(long* total) { return beginscan(total); }

int cnamesrch::nextwalk(int index, char* text, int size) {
    const int ndx = keyindex();
    if (ndx < 0 || col_ < 0 || atend_) return -1;
    if (index > 0 && master_.next(ndx) != 0) return -1;
    const char* name = master_.getstr(col_);
    if (!name) return -1;
    if (text && size > 0) strncpyz(text, name, size);
    return 0;
}

// ---- the names paste ----------------------------------------------------------------------------

int cnamesrch::addnames(const char* text, clistctrl& list) {
    // The index is opened once for all pieces and closed after the loop, so an early return added
    // inside the loop would have to close it too.
    const int ndx = opened();
    if (ndx < 0) return -1;
    int added = 0;
    for (const char* at = text ? text : ""; *at;) {
        const std::size_t len = std::strcspn(at, kpiecesep);
        char piece[kpiece + 1] = "";
        std::memcpy(piece, at, len < kpiece ? len : kpiece);
        // Moves by the full length even when the copy was cut, so the tail of an overlong piece is
        // not read as another name. "A|\r\nB" gives "A", an empty piece that is skipped, and "B".
        at += len;
        if (*at) ++at;
        strtrimlr(piece, piece, ktrim);
        if (!piece[0]) continue;
        for (char* c = piece; *c; ++c) *c = static_cast<char>(tu::toupper(*c));
        if (master_.find(ndx, static_cast<const char*>(piece)) != 0) continue;
        const char* name = master_.getstr(col_);
        // The key hit alone is not enough: the entry's name column must equal the piece as well,
        // or nothing is added.
        if (!name || !strieq(name, piece)) continue;
        char row[kpiece + 16];
        std::snprintf(row, sizeof row, "|~|0||%s", piece);
        list.addrow(row, 0, -1, -2);
        ++added;
    }
    master_.closendx(ndx);
    return added;
}

int cnamesrch::pastenames(clistctrl& list, long maxlen) {
    std::string text;
    if (!cliptext(&text) || text.empty()) return 0;
    // With the default limit a text of 1999799 characters passes and one of 1999800 is refused.
    if (static_cast<long>(text.size()) + 200 > maxlen) {
        AfxMessageBox(kpastetoolong);
        return -1;
    }
    return addnames(text.c_str(), list);
}

// ---- menu 390 -----------------------------------------------------------------------------------

bool cnamesrch::cliptext(std::string* out) {
    if (!OpenClipboard(nullptr)) return false;
    bool found = false;
    if (IsClipboardFormatAvailable(CF_OEMTEXT)) {
        if (HANDLE block = GetClipboardData(CF_OEMTEXT)) {
            if (const char* p = static_cast<const char*>(GlobalLock(block))) {
                try {
                    out->assign(p);
                    // A failed allocation is swallowed here so that the block is still unlocked
                    // and the clipboard still closed; left open, it would be blocked for other
                    // programs.
                    found = true;
                } catch (...) {}
                GlobalUnlock(block);
            }
        }
    }
    CloseClipboard();
    return found;
}

int cnamesrch::hasclipboardtext() {
    std::string text;
    return cliptext(&text) && !text.empty() ? 1 : 0;
}

BOOL cnamesrch::showmenu(CWnd* owner, clistctrl& list, CPoint screen) {
    CMenu menu;
    if (!menu.LoadMenu(kmenu)) return FALSE;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return FALSE;
    // All three start greyed and are enabled again below only when their condition holds.
    for (UINT id : {kcopy, kpaste, kclear}) popup->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
    popup->DeleteMenu(kedit, MF_BYCOMMAND);
    const bool rows = list.GetSafeHwnd() && list.GetItemCount() > 0;
    if (rows) {
        popup->EnableMenuItem(kcopy, MF_BYCOMMAND | MF_ENABLED);
        popup->EnableMenuItem(kclear, MF_BYCOMMAND | MF_ENABLED);
    }
    if (hasclipboardtext()) popup->EnableMenuItem(kpaste, MF_BYCOMMAND | MF_ENABLED);
    // The call returns once the menu is closed, so the local menu outlives its popup; the chosen
    // command reaches owner as WM_COMMAND.
    return popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, owner);
}

int cnamesrch::runcommand(UINT id, cfdialog& dlg, cnamesrch* names) {
    switch (id) {
    case kpaste:
        if (names) names->pastenames(dlg.foundlist);
        if (dlg.foundlist.GetSafeHwnd()) dlg.foundlist.Invalidate();
        break;
    case kclear:
        if (dlg.foundlist.GetSafeHwnd()) dlg.foundlist.DeleteAllItems();
        break;
    // Copy changes no rows, so it returns before the count and buttons are refreshed.
    case kcopy: dlg.copysel(&dlg.foundlist, 1); return 1;
    default: return 0;
    }
    dlg.updatefoundcount();
    dlg.updatebuttons();
    return 1;
}
