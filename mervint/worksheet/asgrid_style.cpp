// The worksheet grid's style operations, the own-style lookup and the style
// store with its date conversion.
#include <cstdio>
#include <cstring>

#include "client/client_ids.h"
#include "mainwnd/cmainfrm.h"
#include "mfc/frame/ribbon.h"
#include "textutil/ascii.h"
#include "textutil/strings.h"
#include "worksheet/asgrid.h"
#include "worksheet/awsrecover.h"

namespace {

constexpr long long klastday = 2958465;  // 31 Dec 9999 as a day number

// The civil date of a day number (day 0 is 30 Dec 1899).
void civil(long long day, int* y, int* m, int* d) {
    // Shifting the epoch to 1 March puts the leap day at the end of each counted year, so month
    // lengths follow one formula. Day 1 gives z = 693900, era 4 and doe 109512, which ends as 31
    // Dec 1899.
    long long z = day - 25569 + 719468;  // days since 1 Mar 0000 (day 25569 is 1 Jan 1970)
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // The corrections take out the leap days passed so far in the 400-year era, so that dividing
    // by 365 gives a year of 0 to 399.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March as 0. January and February come out as 10 and 11 and belong to
    // the next civil year, hence the added 1 below.
    const long long mp = (5 * doy + 2) / 153;
    *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *y = static_cast<int>(yoe + era * 400 + (*m <= 2 ? 1 : 0));
}

bool digit(char c) { return tu::isdigit(static_cast<unsigned char>(c)); }

// "mm/dd/yyyy hh:mm:ss" by its shape.
bool datetimetext(const char* v) {
    // Only the shape counts: "99/99/9999 99:99:99" itself would pass. A shorter text fails at its
    // terminator, so the loop does not read past its end.
    static const char shape[] = "99/99/9999 99:99:99";
    for (int i = 0; shape[i]; ++i)
        if (shape[i] == '9' ? !digit(v[i]) : v[i] != shape[i]) return false;
    return v[sizeof shape - 1] == 0;
}

// The whole part of a text that is wholly a decimal number ("12", "12.5",
// ".5"), or -1.
long long wholepart(const char* v) {
    long long n = 0;
    const char* p = v;
    // Once n is above klastday it stops growing, so a digit string of any length cannot overflow
    // and still ends up out of range for datevalue.
    for (; digit(*p); ++p) n = n > klastday ? n : n * 10 + (*p - '0');
    const bool whole = p != v;
    if (*p == '.') {
        const char* f = ++p;
        while (digit(*p)) ++p;
        // A lone "." is no number, while "12." gives 12 and ".5" gives 0.
        if (!whole && p == f) return -1;
    }
    return *p == 0 && (whole || p != v) ? n : -1;
}

}  // namespace

int casgrid::isdateformat(UINT format) noexcept {
    // The set has gaps (12, 14, 15 and 19 to 24 give 0), so it cannot be replaced by a range test.
    switch (format) {
    case 8:
    case 9:
    case 10:
    case 11:
    case 13:
    case 16:
    case 17:
    case 18:
    case 25:
    case 26:
    case 27: return 1;
    default: return 0;
    }
}

// Returns 1 when out differs from value and has to be written back, 0 when the text can stay.
// Empty text, text that starts with an apostrophe and finished date text stay, so a second pass
// over a converted cell changes nothing.
int casgrid::datevalue(const char* value, char* out, int size) noexcept {
    const char* v = value ? value : "";
    if (!*v || *v == '\'' || datetimetext(v)) {
        strncpyz(out, v, size);
        return 0;
    }
    // The fraction is dropped, so "45000" and "45000.75" both become "03/15/2023 00:00:00".
    const long long day = wholepart(v);
    if (day > 0 && day <= klastday) {
        int y = 0, m = 0, d = 0;
        civil(day, &y, &m, &d);
        char buf[48];  // room for any int the compiler cannot rule out
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d 00:00:00", m, d, y);
        strncpyz(out, buf, size);
        return 1;
    }
    // Everything else, such as "abc", ".5", "3000000" or a formula, is kept behind an apostrophe.
    // That takes one more character, so size must leave room for it and the terminator.
    if (out && size > 1) {
        out[0] = '\'';
        strncpyz(out + 1, v, size - 1);
    } else {
        strncpyz(out, "", size);
    }
    return 1;
}

void casgrid::convertdates(const CGXRange& range) {
    undooff off(this);
    std::vector<char> buf;
    for (ROWCOL r = range.top; r <= range.bottom; ++r)
        for (ROWCOL c = range.left; c <= range.right; ++c) {
            const CString old = GetValueRowCol(r, c);
            // The 32 spare bytes cover either result: the 19 characters of a date with its
            // terminator, or the old text with an apostrophe in front.
            buf.resize(static_cast<std::size_t>(old.GetLength()) + 32);
            if (datevalue(old.GetString(), buf.data(), static_cast<int>(buf.size())))
                SetValueRange(CGXRange(r, c), buf.data());
        }
}

BOOL casgrid::storestyle(ROWCOL row, ROWCOL col, const CGXStyle& style, GXModifyType mode, int type) {
    return SetStyleRange(CGXRange(row, col), style, mode, type);
}

BOOL casgrid::StoreStyleRowCol(ROWCOL row, ROWCOL col, const CGXStyle* style, GXModifyType mode, int type) {
    // Values are converted before the style is stored, and only for cells inside the grid; row 0
    // and column 0 are left out. The test looks at the incoming style alone: one without a format
    // converts nothing, whatever format the cell already has.
    if (type == 0 && style && style->GetIncludeFormat() && isdateformat(style->GetFormat()) && row >= 1 &&
        col >= 1 && row <= GetRowCount() && col <= GetColCount())
        convertdates(CGXRange(row, col));
    return CGXGridWnd::StoreStyleRowCol(row, col, style, mode, type);
}

BOOL casgrid::GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style, GXModifyType mode, int type) const {
    const BOOL ok = CGXGridWnd::GetStyleRowCol(row, col, style, mode, type);
    // An alignment already present in the style wins. What is added below goes only into the
    // caller's copy and is not stored, so it follows the value when that changes.
    if (type != 0 || row < 1 || col < 1 || style.GetIncludeHorizontalAlignment()) return ok;
    // Numbers stand to the right, typed ones and those a formula gives alike.
    if (style.GetIncludeValueType() && style.GetValueType() == GX_VT_NUMERIC)
        style.SetHorizontalAlignment(DT_RIGHT);
    else if (style.GetIncludeValue() && style.GetValue().GetLength() > 0 && style.GetValue()[0] == '=' &&
             GetComputedNumber(row, col, nullptr))
        style.SetHorizontalAlignment(DT_RIGHT);
    return ok;
}

void casgrid::SetModifiedFlag(BOOL on) {
    // Any nonzero flag is stored as 1. casview::newsheet clears modified directly instead, which
    // leaves changes and the recovery file alone.
    modified = on ? 1 : 0;
    // A change counts for the recovery timer; a saved or cleared sheet
    // needs its recovery file no more.
    if (on)
        ++changes;
    else
        wsrecover::discard(this);
    CGXGridWnd::SetModifiedFlag(on);
}

void casgrid::OnModifyCell(ROWCOL row, ROWCOL col) {
    CGXGridWnd::OnModifyCell(row, col);
    // Runs for each modified cell, so changes goes up even when the sheet is already marked
    // modified.
    SetModifiedFlag(TRUE);
}

// Applies the style to the selected ranges or, with nothing selected, to the current cell; -1
// means there was neither. togglefont, stepstyle and applystyletext all end here.
int casgrid::changestyle(const CGXStyle& style) {
    const bool dates = style.GetIncludeFormat() && isdateformat(style.GetFormat());
    if (!GetParam()->GetRangeList()->IsEmpty()) {
        std::vector<CGXRange> ranges;
        selranges(ranges);
        CWaitCursor wait;
        // The former lock state is put back afterwards, so a caller that had already locked the
        // grid finds it still locked.
        const BOOL locked = LockUpdate(TRUE);
        BeginTrans("ChangeStyle");
        for (const CGXRange& r : ranges) {
            // The values are rewritten before the date format reaches the cells. Should
            // StoreStyleRowCol convert them again, datevalue leaves the finished text as it is.
            if (dates) convertdates(r);
            SetStyleRange(r, style, gxOverride);
        }
        CommitTrans();
        LockUpdate(locked);
        Redraw();
        return 0;
    }
    ROWCOL row = 0, col = 0;
    if (!GetCurrentCell(&row, &col)) return -1;
    storestyle(row, col, style, gxOverride, 0);
    return 0;
}

int casgrid::applystyletext(const char* text) {
    CGXStyle style;
    parsestyle(text, style);
    return changestyle(style);
}

int casgrid::togglefont(int kind) {
    std::vector<CGXRange> ranges;
    if (!selranges(ranges)) return -1;
    long long n = 0, k = 0;
    {
        CWaitCursor wait;
        CGXStyle s;
        for (const CGXRange& r : ranges)
            for (ROWCOL row = r.top; row <= r.bottom; ++row)
                for (ROWCOL col = r.left; col <= r.right; ++col) {
                    // s is reused for every cell, so it is emptied first; otherwise attributes of
                    // the previous cell could show through.
                    s.Free();
                    ComposeStyleRowCol(row, col, &s);
                    const CGXFont& f = s.GetFont();
                    // Any kind other than bold and italic is counted as underline here, but an
                    // unknown one returns -1 further down, before a style is applied.
                    const BOOL on = kind == kbold     ? f.GetBold()
                                    : kind == kitalic ? f.GetItalic()
                                                      : f.GetUnderline();
                    // n counts the cells and k those that have the attribute. With 2 of 5 bold, 2
                    // >= 3 fails and all five are cleared; with 3 of 5, 3 >= 2 holds and all five
                    // are set.
                    ++n;
                    k += on ? 1 : 0;
                }
    }
    // Set when none has it, clear when all have it, else the majority;
    // exactly half sets.
    const BOOL set = k == 0 ? TRUE : k == n ? FALSE : (k >= n - k ? TRUE : FALSE);
    CGXFont f;
    if (kind == kbold)
        f.SetBold(set);
    else if (kind == kitalic)
        f.SetItalic(set);
    else if (kind == kunderline)
        f.SetUnderline(set);
    else
        return -1;
    // The style carries just the one font attribute, so the face, size and other attributes of the
    // cells are kept.
    CGXStyle style;
    style.SetFont(f);
    return changestyle(style);
}

namespace {

// One step's pending value over the walked cells.
struct stepper {
    int kind;
    // Needed beside pending because 0 is a valid proposal, for instance no decimal places.
    bool have = false;
    long long pending = 0;

    // The whole selection ends up with one common value. For sizes 8, 10 and 12, a step up
    // proposes 13 (largest plus 1) and a step down 7 (smallest minus 1, but at least 1).
    void see(const CGXStyle& s) {
        const CGXFont& f = s.GetFont();
        switch (kind) {
        case casgrid::ksizeup: {
            const long long v = static_cast<long long>(f.GetSize()) + 1;
            if (!have || v > pending) pending = v;
            have = true;
            break;
        }
        case casgrid::ksizedown: {
            long long v = static_cast<long long>(f.GetSize()) - 1;
            v = v < 1 ? 1 : v;
            if (!have || v < pending) pending = v;
            have = true;
            break;
        }
        case casgrid::kangleup: {
            long long a = f.GetOrientation();
            if (a > 3599) a = 0;
            // Angles are tenths of a degree and move by 100. A cell at 900 proposes nothing, yet
            // it still receives the value other cells propose: 900 and 300 together both become
            // 400.
            if (a == 900) break;
            if (!have || a >= pending) pending = a + 100, have = true;
            break;
        }
        case casgrid::kangledown: {
            long long a = f.GetOrientation();
            // Level text counts as a full turn, so a step down from 0 gives 3500 and not -100.
            if (a < 1) a = 3600;
            if (a == 2700) break;
            if (!have || a < pending) pending = a - 100, have = true;
            break;
        }
        case casgrid::kplacesup: {
            const long long p = s.GetPlaces();
            if (!have || p >= pending) pending = p + 1 > 10 ? 10 : p + 1, have = true;
            break;
        }
        case casgrid::kplacesdown: {
            const long long p = s.GetPlaces();
            // Stops at 0, because style() hands the value on as an unsigned number.
            if (!have || p < pending) pending = p < 1 ? 0 : p - 1, have = true;
            break;
        }
        default: break;
        }
    }
    // The pending value as a style; false when nothing was proposed.
    bool style(CGXStyle& out) const {
        if (!have) return false;
        CGXFont f;
        switch (kind) {
        case casgrid::ksizeup:
        case casgrid::ksizedown: out.SetFont(f.SetSize(static_cast<double>(pending))); break;
        case casgrid::kangleup:
        case casgrid::kangledown: out.SetFont(f.SetOrientation(static_cast<LONG>(pending))); break;
        default: out.SetPlaces(static_cast<UINT>(pending)); break;
        }
        return true;
    }
};

}  // namespace

int casgrid::stepstyle(int kind) {
    // stepper::style takes any kind that is neither size nor angle as decimal places, so foreign
    // kinds have to be refused here.
    if (kind < ksizeup || kind > kplacesdown) return -1;
    std::vector<CGXRange> ranges;
    if (!selranges(ranges, true)) return -1;
    stepper st{kind};
    {
        CWaitCursor wait;
        CGXStyle s;
        for (const CGXRange& r : ranges)
            for (ROWCOL row = r.top; row <= r.bottom; ++row)
                for (ROWCOL col = r.left; col <= r.right; ++col) {
                    s.Free();
                    ComposeStyleRowCol(row, col, &s);
                    st.see(s);
                }
    }
    CGXStyle style;
    // With every cell at its stop there is nothing to apply, which counts as success.
    if (!st.style(style)) return 0;
    return changestyle(style);
}

// All answers are text. An empty string means no current cell or an unknown kind.
CString casgrid::getcellattr(int kind) {
    ROWCOL row = 0, col = 0;
    if (!GetCurrentCell(&row, &col)) return CString();
    CGXStyle s;
    ComposeStyleRowCol(row, col, &s);
    const CGXFont& f = s.GetFont();
    const UINT fmt = s.GetFormat();
    char buf[64] = "";
    switch (kind) {
    case 1: return f.GetBold() ? "1" : "0";
    case 2: return f.GetItalic() ? "1" : "0";
    case 3: return f.GetUnderline() ? "1" : "0";
    case 4: {
        // "1" stands for every alignment other than centred and right, including one that was not
        // set.
        const DWORD a = s.GetHorizontalAlignment();
        return a == DT_CENTER ? "2" : a == DT_RIGHT ? "3" : "1";
    }
    case 5:
        return fmt == GX_FMT_DOLLARS   ? "1"
               : fmt == GX_FMT_PERCENT ? "2"
               : fmt == GX_FMT_COMMA   ? "3"
               : fmt == GX_FMT_DEFAULT ? "4"
                                       : "5";
    case 6: return f.GetFaceName();
    // The size is cut to a whole number here, whereas syncfontbox shows its fraction.
    case 7: std::snprintf(buf, sizeof buf, "%d", static_cast<int>(f.GetSize())); return buf;
    case 8: {
        CGXRange r;
        return getselrange(r) == 0 && r.GetHeight() == 1 && r.GetWidth() == 1 ? "1" : "0";
    }
    case 9:
        return fmt == GX_FMT_PERCENT || fmt == GX_FMT_FIXED || fmt == GX_FMT_COMMA || fmt == GX_FMT_FLOAT
                   ? "1"
                   : "0";
    default: return CString();
    }
}

int casgrid::syncfontbox() {
    ROWCOL row = 0, col = 0;
    if (!GetCurrentCell(&row, &col)) return 0;
    cmainfrm* main = cmainfrm::get();
    if (!main) return 0;
    CGXStyle s;
    ComposeStyleRowCol(row, col, &s);
    const CGXFont& f = s.GetFont();
    // Shown, not applied: the boxes send nothing until the user picks.
    if (auto* face = dynamic_cast<CMFCRibbonComboBox*>(main->findelement(IDC_FNAME, -1)))
        if (!face->SelectItem(static_cast<const char*>(f.GetFaceName()))) face->SetEditText(f.GetFaceName());
    if (auto* size = dynamic_cast<CMFCRibbonComboBox*>(main->findelement(IDC_FSIZE, -1))) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(f.GetSize()));
        if (!size->SelectItem(text)) size->SetEditText(text);
    }
    return 0;
}

void casgrid::OnMovedCurrentCell(ROWCOL row, ROWCOL col) {
    CGXGridWnd::OnMovedCurrentCell(row, col);
    syncfontbox();
}
