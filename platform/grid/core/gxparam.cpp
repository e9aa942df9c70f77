// Properties, the styles map and the parameter object.
#include "grid/core/gxparam.h"

#include <ctime>
#include <map>

#include "grid/core/gxundo.h"
#include "win32/clock.h"

BOOL CGXPrintTable::StoreStyleRowCol(ROWCOL row, ROWCOL col, const CGXStyle& style) {
    if (row < 1 || col < 1 || col > 3) return FALSE;
    cells_[{row, col}] = style;
    return TRUE;
}

BOOL CGXPrintTable::GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style) const {
    auto it = cells_.find({row, col});
    if (it == cells_.end()) return FALSE;
    style = it->second;
    return TRUE;
}

CString GXExpandPrintTokens(const CString& text, UINT page, UINT pages, const CString& document) {
    const std::string& t = text.str();
    std::string out;
    std::time_t now = win32::unixtime();
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '&' || i + 1 >= t.size()) {
            out += t[i];
            continue;
        }
        switch (t[i + 1]) {
        case 'P': out += std::to_string(page); break;
        case 'N': out += std::to_string(pages); break;
        case 'D':
            std::strftime(buf, sizeof buf, "%m/%d/%Y", &tm);
            out += buf;
            break;
        case 'T':
            std::strftime(buf, sizeof buf, "%H:%M", &tm);
            out += buf;
            break;
        case 'F': out += document.str(); break;
        case '&': out += '&'; break;
        default: out += t[i]; continue;  // not a token: the ampersand prints
        }
        ++i;
    }
    return CString(out);
}

void CGXProperties::SetMargins(int top, int left, int bottom, int right) {
    margins_[0] = top;
    margins_[1] = left;
    margins_[2] = bottom;
    margins_[3] = right;
}

void CGXProperties::GetMargins(int& top, int& left, int& bottom, int& right) const {
    top = margins_[0];
    left = margins_[1];
    bottom = margins_[2];
    right = margins_[3];
}

CGXStylesMap::CGXStylesMap() { CreateStandardStyles(); }

void CGXStylesMap::CreateStandardStyles() {
    // The standard style sets every attribute, so a composed style is
    // always complete.
    standard_.Free();
    standard_.SetControl(GX_IDS_CTRL_EDIT)
        .SetChoiceList("")
        .SetReadOnly(FALSE)
        .SetEnabled(TRUE)
        .SetInterior(RGB(255, 255, 255))
        .SetTextColor(RGB(0, 0, 0))
        .SetFont(
            CGXFont().SetFaceName("Arial").SetSize(8).SetWeight(400).SetItalic(FALSE).SetUnderline(FALSE))
        .SetBorders(gxBorderAll, CGXPen(PS_NULL, 0, RGB(0, 0, 0)))
        .SetHorizontalAlignment(DT_LEFT)
        .SetVerticalAlignment(DT_VCENTER)
        .SetWrapText(FALSE)
        .SetFormat(GX_FMT_DEFAULT)
        .SetPlaces(0);
    // Headers: static text on the button face, centred.
    col_header_.Free();
    col_header_.SetControl(GX_IDS_CTRL_HEADER)
        .SetInterior(RGB(240, 240, 240))
        .SetHorizontalAlignment(DT_CENTER)
        .SetVerticalAlignment(DT_VCENTER);
    row_header_ = col_header_;
}

CGXGridParam::CGXGridParam() = default;

namespace {
std::map<DWORD, CGXGridParam*>& tokens() {
    static std::map<DWORD, CGXGridParam*> map;
    return map;
}
DWORD g_last_token = 0;
}  // namespace

DWORD CGXGridParam::GetClipboardToken() {
    if (token_ == 0) {
        token_ = ++g_last_token ? g_last_token : ++g_last_token;
        tokens()[token_] = this;
    }
    return token_;
}

CGXGridParam* CGXGridParam::FromClipboardToken(DWORD token) {
    auto it = tokens().find(token);
    return it == tokens().end() ? nullptr : it->second;
}

CGXGridParam::~CGXGridParam() {
    if (token_) tokens().erase(token_);
    if (own_props_) delete props_;
    if (own_styles_) delete styles_;
}

void CGXGridParam::SetProperties(CGXProperties* p, BOOL must_delete) {
    if (own_props_ && props_ != p) delete props_;
    props_ = p;
    own_props_ = p && must_delete;
}

void CGXGridParam::SetStylesMap(CGXStylesMap* m, BOOL must_delete) {
    if (own_styles_ && styles_ != m) delete styles_;
    styles_ = m;
    own_styles_ = m && must_delete;
}

void CGXGridParam::EmptyUndoList() { undo_list_.clear(); }
void CGXGridParam::EmptyRedoList() { redo_list_.clear(); }
