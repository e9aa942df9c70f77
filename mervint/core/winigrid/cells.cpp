// The shared steps of the grid side, and the cells that show a number, a
// text, a choice list, a name of a name=value list or a check box.
#include "core/winigrid/cells.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "mfc/base/afx.h"
#include "mfc/wnd/gdi.h"
#include "settings/cwinitypes.h"
#include "textutil/ascii.h"
#include "textutil/numscan.h"
#include "textutil/strings.h"

int winigridevent(cwini* item, const char* event, CGXGridWnd* grid, ROWCOL row, ROWCOL col) noexcept {
    return winievent(item, 0, event, grid, row, col);
}

namespace winigrid {

cell readcell(std::va_list args) noexcept {
    cell at;
    at.grid = va_arg(args, CGXGridWnd*);
    at.row = va_arg(args, ROWCOL);
    at.col = va_arg(args, ROWCOL);
    return at;
}

char* celltext(const cell& at, ROWCOL row, ROWCOL col, char* buf, int size) {
    return strncpyz(buf, at.grid->GetValueRowCol(row, col).GetString(), size);
}

void setcell(const cell& at, ROWCOL row, ROWCOL col, const CGXStyle& style) {
    BOOL was = at.grid->LockReadOnly(FALSE);
    at.grid->SetStyleRange(CGXRange(row, col), style);
    at.grid->LockReadOnly(was);
}

void settext(const cell& at, ROWCOL row, ROWCOL col, const char* text) {
    setcell(at, row, col, CGXStyle().SetValue(text ? text : ""));
}

int standard(cwini* item, const char* name, const cell& at) {
    if (is(name, "pdialog") || is(name, "validate")) return 1;
    if (is(name, "init")) {
        char text[cwini::ktext];
        settext(at, at.row, at.col, item->totext(text));
        return 1;
    }
    if (is(name, "assign")) {
        char text[cwini::ktext];
        item->fromtext(celltext(at, text));
        return 1;
    }
    return 0;
}

void message(const char* text) { AfxMessageBox(text, MB_OK); }

// ---- numbers and plain texts ----

namespace {

// A whole number in the bound 32-bit integer's range: an optional sign and
// decimal digits, blanks and tabs around.
bool wholenumber(const char* text) {
    char trimmed[cwini::ktext];
    strtrimlr(trimmed, text, " \t");
    const char* p = trimmed;
    const bool minus = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    if (!*p) return false;
    long long v = 0;
    for (; *p; ++p) {
        if (!tu::isdigit(*p)) return false;
        v = v * 10 + (*p - '0');
        if (v > 2147483648LL) return false;
    }
    return minus || v <= 2147483647LL;
}

}  // namespace

int numberevent(cwini* item, const char* name, std::va_list args) {
    cell at = readcell(args);
    if (!at.grid) return 0;
    if (is(name, "validate")) {
        // A number setting takes a number: any other text would be kept
        // as 0 (an alert frequency of 0 turns the alerts off).
        char text[cwini::ktext];
        if (wholenumber(celltext(at, text))) return 1;
        message(("The setting " + std::string(item->key()) + " takes a whole number; \"" + text +
                 "\" is not one. Please enter a number.")
                    .c_str());
        return 0;
    }
    if (!is(name, "init")) return standard(item, name, at);
    auto* number = static_cast<std::int32_t*>(item->variable());
    setcell(
        at, at.row, at.col,
        CGXStyle().SetFormat(GX_FMT_FIXED).SetPlaces(0).SetValue(static_cast<long>(number ? *number : 0)));
    return 1;
}

int plainevent(cwini* item, const char* name, std::va_list args) {
    cell at = readcell(args);
    if (!at.grid) return 0;
    if (is(name, "validate")) {
        // A text setting keeps its text whole or not at all.
        char text[cwini::ktext];
        celltext(at, text);
        if (static_cast<int>(std::strlen(text)) < item->size()) return 1;
        char why[160];
        std::snprintf(why, sizeof why, "The setting %s takes at most %d characters.", item->key(),
                      item->size() - 1);
        message(why);
        return 0;
    }
    return standard(item, name, at);
}

// ---- drop-down lists ----

namespace {

void dropdown(const cell& at, const char* choices, const char* value) {
    setcell(at, at.row, at.col,
            CGXStyle().SetControl(GX_IDS_CTRL_CBS_DROPDOWNLIST).SetChoiceList(choices).SetValue(value));
}

// A "|" list as one choice a line.
std::string lines(const char* list) {
    std::string s = list ? list : "";
    for (char& c : s)
        if (c == '|') c = '\n';
    return s;
}

}  // namespace

int listevent(cwini* item, const char* name, std::va_list args) {
    cell at = readcell(args);
    if (!at.grid) return 0;
    if (!is(name, "init")) return standard(item, name, at);
    char value[cwini::ktext];
    item->totext(value);
    std::string choices;
    if (auto* cd = dynamic_cast<cwinicd*>(item))
        choices = lines(cd->choices());
    else if (dynamic_cast<cwinict*>(item))
        choices = cwinict::kchoices;
    else if (dynamic_cast<cwinidt*>(item))
        choices = cwinidt::kchoices;
    else if (dynamic_cast<cwinipr*>(item))
        choices = cwinipr::kchoices;
    else if (dynamic_cast<cwinifs*>(item))
        choices = cwinifs::kchoices;
    dropdown(at, choices.c_str(), value);
    return 1;
}

namespace {

int addface(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM data) {
    reinterpret_cast<cwinifn*>(data)->addfont(font->lfFaceName);
    return 1;
}

}  // namespace

// The faces of the display, every character set: each one the list does
// not hold yet is added, so the list grows over the run.
int fontnameevent(cwini* item, const char* name, std::va_list args) {
    cell at = readcell(args);
    auto* fn = dynamic_cast<cwinifn*>(item);
    if (!at.grid || !fn) return 0;
    if (!is(name, "init")) return standard(item, name, at);
    HDC dc = GetDC(nullptr);
    LOGFONTA want{};
    want.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(dc, &want, addface, reinterpret_cast<LPARAM>(fn), 0);
    ReleaseDC(nullptr, dc);
    char value[cwini::ktext];
    dropdown(at, fn->fonts().c_str(), fn->totext(value));
    return 1;
}

// The cell shows and takes the names; the item holds the values.
int enumevent(cwini* item, const char* name, std::va_list args) {
    cell at = readcell(args);
    auto* ec = dynamic_cast<cwiniec*>(item);
    if (!at.grid || !ec) return 0;
    if (is(name, "init")) {
        char names[cwinicd::kchoices], value[cwini::ktext], shown[cwinicd::kchoices];
        ec->names(names, sizeof names);
        ec->nameof(ec->totext(value), shown, sizeof shown);
        dropdown(at, names, shown);
        return 1;
    }
    if (is(name, "assign")) {
        char shown[cwini::ktext], value[cwinicd::kchoices];
        ec->valueof(celltext(at, shown), value, sizeof value);  // an unknown name sets ""
        ec->fromtext(value);
        return 1;
    }
    return standard(item, name, at);
}

// ---- check boxes ----

namespace {

// The first row from row 1 whose name, trimmed of blanks and tabs, is name.
ROWCOL findrow(const cell& at, const char* name) {
    for (ROWCOL r = 1; r <= at.grid->GetRowCount(); ++r) {
        char text[cwini::kdeftext], trimmed[cwini::kdeftext];
        strtrimlr(trimmed, celltext(at, r, 0, text, sizeof text), " \t");
        if (streq(trimmed, name)) return r;
    }
    return GX_INVALID;
}

}  // namespace

// DisableAllNotifications and ShowPopupAlerts are never both checked: the
// one just checked unchecks the other.
int boolevent(cwini* item, const char* name, std::va_list args) {
    cell at = readcell(args);
    if (!at.grid) return 0;
    if (is(name, "init")) {
        auto* value = static_cast<std::int32_t*>(item->variable());
        setcell(at, at.row, at.col,
                CGXStyle()
                    .SetControl(GX_IDS_CTRL_CHECKBOX3D)
                    .SetReadOnly(FALSE)
                    .SetValue(static_cast<long>(value ? *value : 0)));
        winigridevent(item, "postlbuttonclick", at.grid, at.row, at.col);
        return 1;
    }
    if (is(name, "postlbuttonclick")) {
        char rowname[cwini::kdeftext], text[cwini::ktext];
        celltext(at, at.row, 0, rowname, sizeof rowname);
        if (strint(celltext(at, text), nullptr, 10) != 1) return 1;
        const char* other = streq(rowname, "DisableAllNotifications") ? "ShowPopupAlerts"
                            : streq(rowname, "ShowPopupAlerts")       ? "DisableAllNotifications"
                                                                      : nullptr;
        if (!other) return 1;
        ROWCOL r = findrow(at, other);
        if (r != GX_INVALID) setcell(at, r, at.col, CGXStyle().SetValue(0L));
        return 1;
    }
    return standard(item, name, at);
}

}  // namespace winigrid
