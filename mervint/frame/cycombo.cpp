// cycombo: the remembered entries, the length cut and the character filter
// of the date combo.
#include "frame/cycombo.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "textutil/words.h"

// Runs an editable combo box that keeps its history in its own list and the last known selection
// in selstart_ and selend_. Typing goes through OnEditChange to ontextchange, which cuts and
// filters the text, while gettext, remember and splittext feed additem, where entries are
// inserted. Typing and mouse release save the selection; gaining focus and settext apply it again.
// During an insert updating_ tells ontextchange to leave the saved selection alone.
BEGIN_MESSAGE_MAP(cycombo, CComboBox)
    ON_CONTROL_REFLECT_EX(CBN_EDITCHANGE, &cycombo::OnEditChange)
    ON_CONTROL_REFLECT_EX(CBN_SETFOCUS, &cycombo::OnSetFocusReflect)
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

cycombo::cycombo(const char* filter) noexcept { strncpyz(filter_, filter); }

cycombo::~cycombo() = default;

int cycombo::setfilter(const char* filter) {
    strncpyz(filter_, filter);
    return 0;
}
const char* cycombo::getfilter() { return filter_; }
int cycombo::setmaxitems(int n) {
    maxitems_ = n;
    return 0;
}
int cycombo::getmaxitems() { return maxitems_; }
int cycombo::setmaxlen(int n) {
    maxlen_ = n;
    return 0;
}
int cycombo::getmaxlen() { return maxlen_; }
int cycombo::setaddmode(int mode) {
    addmode_ = mode;
    return 0;
}
int cycombo::getaddmode() { return addmode_; }

CString cycombo::edittext() const {
    CString text;
    if (m_hWnd) GetWindowText(text);
    return text;
}

void cycombo::seteditsel(int start, int end) {
    if (m_hWnd) SetEditSel(start, end);
}

// ---- the remembered entries -------------------------------------------------------

int cycombo::additem(const char* text, int mode) {
    if (!m_hWnd || !text || !*text) return 0;
    if (mode == 1) {
        // A duplicate keeps its old place in the list; it is not moved to the top.
        if (FindStringExact(-1, text) >= 0) return 0;
    } else if (mode != 0) {
        return 0;
    }
    // InsertString ignores the CBS_SORT style, unlike AddString, so index 0 is the newest entry
    // and the last index the oldest.
    InsertString(0, text);
    if (GetCount() > maxitems_) DeleteString(static_cast<UINT>(GetCount() - 1));
    return 0;
}

int cycombo::remember(int mode) {
    char text[ktext];
    strncpyz(text, edittext().GetString());
    return additem(text, mode);
}

int cycombo::jointext(char* buf, int size, const char* sep) {
    if (!buf || size < 1) return -1;
    buf[0] = 0;
    if (!m_hWnd) return 0;
    const int seplen = sep ? static_cast<int>(std::strlen(sep)) : 0;
    int len = 0;
    CString entry;
    for (int i = 0; i < GetCount(); ++i) {
        GetLBText(i, entry);
        const int n = entry.GetLength();
        // The separator is counted even for the first entry, which gets none. With size 10 and ","
        // the entries "abcd" and "efgh" pass as 5 and 9, giving 9 characters plus the terminator.
        if (len + n + seplen >= size) return -2;
        if (len > 0 && seplen) {
            std::memcpy(buf + len, sep, static_cast<std::size_t>(seplen));
            len += seplen;
        }
        std::memcpy(buf + len, entry.GetString(), static_cast<std::size_t>(n));
        len += n;
        buf[len] = 0;
    }
    return 0;
}

int cycombo::splittext(const char* text, const char* sep) {
    if (!text || !*text) return 0;
    char options[200];
    std::snprintf(options, sizeof options, "pd %s word %d wosp 10000", sep ? sep : "", kparts);
    std::vector<char> space(ksplitspace);
    cwords w(space.data(), static_cast<int>(space.size()), options);
    const int n = w.split(text);
    if (n > kparts) dlog("cycombo: %d parts, the first %d remembered", n, kparts);
    for (int i = 0; i < n && i < kparts; ++i)
        if (const char* part = w.word(i)) additem(part, addmode_);
    return 0;
}

// ---- the edit text ----------------------------------------------------------------

int cycombo::gettext(char* buf, int size) {
    if (!buf || size < 1) return -1;
    buf[0] = 0;
    strncpyz(buf, edittext().GetString(), size);
    // Remembers buf, not the edit text, so a small buffer also shortens the entry: size 5 turns
    // "2024-01" into "2024" in both places.
    additem(buf, addmode_);
    return 0;
}

void cycombo::savesel() {
    if (!m_hWnd) return;
    const DWORD sel = GetEditSel();
    // CB_ERR has to be caught before the split into words, or it would be stored as the selection
    // 65535 to 65535.
    if (sel == static_cast<DWORD>(CB_ERR)) return;
    selstart_ = LOWORD(sel);
    selend_ = HIWORD(sel);
}

void cycombo::restoresel() {
    if (!m_hWnd) return;
    // Either value being negative means no saved selection. Both are then set to the text length,
    // so callers find real positions in them afterwards.
    if (selstart_ < 0 || selend_ < 0) selstart_ = selend_ = edittext().GetLength();
    seteditsel(selstart_, selend_);
}

int cycombo::settext(const char* text, int insert) {
    if (!text) return -1;
    if (!m_hWnd) return 0;
    if (!insert) {
        SetWindowText(text);
        selstart_ = selend_ = -1;
        restoresel();
        return 0;
    }
    updating_ = 1;
    restoresel();
    const std::string old = edittext().GetString();
    const int len = static_cast<int>(old.size());
    // The text may have become shorter since the selection was saved; without the limit substr
    // would throw for a start beyond the end.
    int start = selstart_ < len ? selstart_ : len;
    int end = selend_ < len ? selend_ : len;
    if (end < start) std::swap(start, end);
    // Marks a caret at the end with the pair 0 and -1, which cannot occur otherwise here because
    // restoresel has just replaced negative values. Inserting "/" into "12" with the caret at 2
    // gives "12/" and the caret at 3.
    if (selstart_ == selend_ && selend_ == len) {
        selstart_ = 0;
        selend_ = -1;
    }
    const std::string now =
        old.substr(0, static_cast<std::size_t>(start)) + text + old.substr(static_cast<std::size_t>(end));
    SetWindowText(now.c_str());
    if (selstart_ == 0 && selend_ == -1) {
        // A caret at the end stays at the end of the new text.
        const int n = static_cast<int>(now.size());
        seteditsel(n, n);
        selstart_ = selend_ = -1;
    } else {
        restoresel();
    }
    updating_ = 0;
    return 0;
}

int cycombo::ontextchange() {
    if (!m_hWnd) return 0;
    // Saved before the text is rewritten, because SetWindowText loses the caret position that
    // restoresel puts back below.
    if (!updating_) savesel();
    const CString shown = edittext();
    std::string text = shown.GetString();
    // The cut comes before the filter, so removed characters still count: with maximum 4 and
    // filter "!-", "12-34" becomes "12-3" and then "123". A negative maximum means no limit.
    if (maxlen_ >= 0 && static_cast<int>(text.size()) > maxlen_)
        text.resize(static_cast<std::size_t>(maxlen_));
    if (!text.empty() && filter_[0] == '=') {
        std::string kept;
        for (char c : text)
            if (std::strchr(filter_ + 1, c) && c) kept += c;
        text = kept;
    } else if (!text.empty() && filter_[0] == '!') {
        std::string kept;
        for (char c : text)
            if (!std::strchr(filter_ + 1, c) || !c) kept += c;
        text = kept;
    }
    if (text != shown.GetString()) SetWindowText(text.c_str());
    if (!updating_) restoresel();
    return 0;
}

BOOL cycombo::OnEditChange() {
    ontextchange();
    // FALSE lets the parent window receive the reflected notification as well.
    return FALSE;
}

BOOL cycombo::OnSetFocusReflect() {
    restoresel();
    return FALSE;
}

void cycombo::OnLButtonUp(UINT flags, CPoint point) {
    CComboBox::OnLButtonUp(flags, point);
    savesel();
}
