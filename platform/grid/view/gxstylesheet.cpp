// The grid's style sheet and its five pages.
#include "grid/view/gxstylesheet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "grid/core/gxparam.h"
#include "mfc/wnd/controls.h"
#include "win32/ui.h"

namespace {

// The colours the lists offer, by name; a style's colour not among them
// is added as "RGB(r, g, b)".
const struct {
    // The name is what the list shows; the colour is stored with the entry as item data, so a
    // choice is read back without parsing its text.
    const char* name;
    COLORREF colour;
} kColours[] = {
    {"Black", RGB(0, 0, 0)},        {"White", RGB(255, 255, 255)}, {"Red", RGB(255, 0, 0)},
    {"Green", RGB(0, 255, 0)},      {"Blue", RGB(0, 0, 255)},      {"Yellow", RGB(255, 255, 0)},
    {"Magenta", RGB(255, 0, 255)},  {"Cyan", RGB(0, 255, 255)},    {"Gray", RGB(128, 128, 128)},
    {"Silver", RGB(192, 192, 192)}, {"Maroon", RGB(128, 0, 0)},    {"Dark Green", RGB(0, 128, 0)},
    {"Navy", RGB(0, 0, 128)},       {"Olive", RGB(128, 128, 0)},   {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},
};

// The pattern list: "None" (no interior), "Solid", the six hatches, then
// our seven numbered patterns.
const char* const kPatterns[] = {
    "None",      "Solid",          "Horizontal", "Vertical",  "Forward diagonal", "Backward diagonal",
    "Cross",     "Diagonal cross", "Pattern 1",  "Pattern 2", "Pattern 3",        "Pattern 4",
    "Pattern 5", "Pattern 6",      "Pattern 7"};
// Offsets into kPatterns: a hatch h sits at 2 + h and a numbered pattern n at 8 + n. Inserting or
// removing a name there means moving these too.
constexpr int kHatchFirst = 2, kPatternFirst = 8;

// Pen styles by list index (the index is the PS_ value; "None" is PS_NULL).
const char* const kPens[] = {"Solid", "Dash", "Dot", "Dash-dot", "Dash-dot-dot", "None"};

// The faces the font list offers besides the style's own.
const char* const kFaces[] = {"Arial", "Courier New", "MS Sans Serif", "Tahoma", "Times New Roman"};

// The cast is unchecked, so id must belong to a combo box. A missing control gives null, which the
// filling code tests for.
CComboBox* combo(CWnd* page, int id) { return static_cast<CComboBox*>(page->GetDlgItem(id)); }

// Maps a brush to its place in kPatterns; CGXColorPage::TakeChanges does the reverse. A hatched
// brush with hatch 3 gives 2 + 3 = 5, "Backward diagonal". A hatch number outside its range, or
// any other brush style, falls back to 1, "Solid", so the result is a valid index.
int pattern_index(const CGXBrush& b) {
    switch (b.GetStyle()) {
    case BS_NULL: return 0;
    case BS_HATCHED:
        return b.GetHatch() >= 0 && b.GetHatch() < 6 ? kHatchFirst + static_cast<int>(b.GetHatch()) : 1;
    case BS_PATTERN:
        return b.GetHatch() >= 0 && b.GetHatch() < 7 ? kPatternFirst + static_cast<int>(b.GetHatch()) : 1;
    default: return 1;
    }
}

// The names of string 20066, one a line.
std::vector<std::string> format_names() {
    // A name's position in this vector is its format number, so the order of the lines in the
    // string matters. If the string can't be loaded the vector is empty, and FormatOfName then
    // finds nothing.
    std::vector<std::string> out;
    CString all;
    if (!all.LoadString(GX_IDS_FORMAT_NAMES)) return out;
    const char* p = all.GetString();
    for (;;) {
        const char* end = std::strchr(p, '\n');
        // The last line has no newline after it, so its length comes from strlen. Empty lines are
        // kept as empty names, which keeps the numbers of the names after them right.
        out.emplace_back(p, end ? static_cast<std::size_t>(end - p) : std::strlen(p));
        if (!end) break;
        p = end + 1;
    }
    return out;
}

}  // namespace

// ---- CGXStylePage -----------------------------------------------------------

CGXStyle* CGXStylePage::GetStyle() const {
    // The cast fails for a page placed in some other kind of property sheet, and callers then get
    // null.
    auto* sheet = dynamic_cast<CGXStyleSheet*>(GetSheet());
    return sheet ? &sheet->GetStyle() : nullptr;
}

// Works on a copy, so filling the gaps from the default style does not set those attributes in the
// sheet's own style. Outside a style sheet the result is a freshly constructed style.
CGXStyle CGXStylePage::GetShownStyle() const {
    CGXStyle shown;
    if (auto* sheet = dynamic_cast<CGXStyleSheet*>(GetSheet())) {
        shown = sheet->GetStyle();
        shown.Inherit(sheet->GetDefaultStyle());
    }
    return shown;
}

BOOL CGXStylePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The controls must be filled before Baseline records them; otherwise the filling itself would
    // count as the user's change, and inherited values would be written into the style.
    ShowStyle(GetShownStyle());
    Baseline();
    return TRUE;
}

BOOL CGXStylePage::OnApply() {
    // TakeChanges relies on IsChanged, so it has to run before Baseline makes the current state
    // the new reference. A second Apply with no edits between then finds nothing to write.
    if (CGXStyle* style = GetStyle()) TakeChanges(*style);
    Baseline();
    return CPropertyPage::OnApply();
}

// Builds a string that differs whenever the control's state does. A ticked box gives "c1", a combo
// box with entry 2 chosen and the text "Red" gives "s2:Red", and an edit field holding 12 gives
// "t:12". A missing control gives an empty string.
CString CGXStylePage::ControlState(int id) const {
    HWND w = ::GetDlgItem(m_hWnd, id);
    if (!w) return CString();
    char cls[32] = "";
    ::GetClassNameA(w, cls, sizeof cls);
    CString text;
    GetDlgItemText(id, text);
    char head[48];
    if (std::strcmp(cls, "Button") == 0)
        std::snprintf(head, sizeof head, "c%d", static_cast<int>(::SendMessageA(w, BM_GETCHECK, 0, 0)));
    else if (std::strcmp(cls, "ComboBox") == 0)
        std::snprintf(head, sizeof head, "s%d:", static_cast<int>(::SendMessageA(w, CB_GETCURSEL, 0, 0)));
    else if (std::strcmp(cls, "ListBox") == 0)
        std::snprintf(head, sizeof head, "s%d:", static_cast<int>(::SendMessageA(w, LB_GETCURSEL, 0, 0)));
    else
        std::snprintf(head, sizeof head, "t:");
    // A button's caption is left out, so a page may relabel a check box or radio button without it
    // counting as changed. For a combo box both parts matter: typed text may match no entry.
    return CString(head) + (head[0] == 'c' ? CString() : text);
}

void CGXStylePage::Baseline() {
    baseline_.clear();
    for (CWnd* c = GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
        const int id = c->GetDlgCtrlID();
        // Only direct children with a positive id are recorded. For the others, such as labels
        // with id -1, IsChanged answers FALSE.
        if (id > 0) baseline_[id] = ControlState(id);
    }
}

BOOL CGXStylePage::IsChanged(int id) const {
    auto it = baseline_.find(id);
    // States are compared, not events: a value changed and then put back counts as unchanged. An
    // id not in the baseline is also unchanged, so pages can ask about controls their template
    // lacks.
    return it != baseline_.end() && it->second != ControlState(id);
}

void CGXStylePage::FillColorList(int id, COLORREF colour) {
    CComboBox* list = combo(this, id);
    if (!list) return;
    // Emptying the list first lets it be filled again without doubling the entries.
    list->ResetContent();
    int pick = -1;
    for (const auto& c : kColours) {
        int at = list->AddString(c.name);
        // AddString returns where the entry actually landed, and the item data must be attached at
        // that position.
        list->SetItemData(at, c.colour);
        if (c.colour == colour) pick = at;
    }
    if (pick < 0) {
        char name[40];
        // A colour outside the table gets its own entry, so that it can be shown and read back
        // exactly: components 10, 20 and 30 give "RGB(10, 20, 30)". The longest such name has 18
        // characters and fits the buffer.
        std::snprintf(name, sizeof name, "RGB(%d, %d, %d)", GetRValue(colour), GetGValue(colour),
                      GetBValue(colour));
        pick = list->AddString(name);
        list->SetItemData(pick, colour);
    }
    list->SetCurSel(pick);
}

COLORREF CGXStylePage::GetColorChoice(int id) const {
    CComboBox* list = combo(const_cast<CGXStylePage*>(this), id);
    const int at = list ? list->GetCurSel() : -1;
    // The colour comes from the item data, not the text. A missing list or one with no selection
    // yields black.
    return at >= 0 ? static_cast<COLORREF>(list->GetItemData(at)) : RGB(0, 0, 0);
}

// ---- font -------------------------------------------------------------------

void CGXFontPage::ShowStyle(const CGXStyle& shown) {
    const CGXFont& f = shown.GetFont();
    if (CComboBox* faces = combo(this, GX_IDC_FONT_FACE)) {
        for (const char* face : kFaces) faces->AddString(face);
        // The style's face is added only if the list lacks it. FindStringExact ignores case, so
        // "arial" does not become a second entry beside "Arial".
        if (f.GetFaceName().GetLength() && faces->FindStringExact(-1, f.GetFaceName()) < 0)
            faces->AddString(f.GetFaceName());
        // The position is looked up again because in a sorted list an added face need not be last.
        faces->SetCurSel(faces->FindStringExact(-1, f.GetFaceName()));
    }
    char size[16];
    // %g drops trailing zeros: 10.0 shows as "10" and 10.5 as "10.5".
    std::snprintf(size, sizeof size, "%g", f.GetSize());
    SetDlgItemText(GX_IDC_FONT_SIZE, size);
    CheckDlgButton(GX_IDC_FONT_BOLD, f.GetBold() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(GX_IDC_FONT_ITALIC, f.GetItalic() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(GX_IDC_FONT_UNDERLINE, f.GetUnderline() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(GX_IDC_FONT_STRIKEOUT, f.GetStrikeOut() ? BST_CHECKED : BST_UNCHECKED);
    FillColorList(GX_IDC_FONT_COLOR, shown.GetTextColor());
}

void CGXFontPage::TakeChanges(CGXStyle& style) {
    // Starts empty and collects only the parts the user changed. If it is still empty at the end,
    // SetFont is not called and the style gains no font attribute.
    CGXFont font;
    if (IsChanged(GX_IDC_FONT_FACE)) {
        CString face;
        GetDlgItemText(GX_IDC_FONT_FACE, face);
        face.Trim();
        // A blank face name is ignored and the style keeps the face it had.
        if (!face.IsEmpty()) font.SetFaceName(face);
    }
    if (IsChanged(GX_IDC_FONT_SIZE)) {
        CString text;
        GetDlgItemText(GX_IDC_FONT_SIZE, text);
        char* end = nullptr;
        // strtod stops at the first character it can't use, so "12 pt" reads as 12. If it reads
        // nothing, end stays at the start of the text, which is how a non-number is told from a
        // value.
        const double points = std::strtod(text.GetString(), &end);
        // A size that is not a number between 1 and 409 points is left as it was.
        if (end != text.GetString() && points >= 1 && points <= 409) font.SetSize(points);
    }
    if (IsChanged(GX_IDC_FONT_BOLD)) font.SetBold(IsDlgButtonChecked(GX_IDC_FONT_BOLD) == BST_CHECKED);
    if (IsChanged(GX_IDC_FONT_ITALIC)) font.SetItalic(IsDlgButtonChecked(GX_IDC_FONT_ITALIC) == BST_CHECKED);
    if (IsChanged(GX_IDC_FONT_UNDERLINE))
        font.SetUnderline(IsDlgButtonChecked(GX_IDC_FONT_UNDERLINE) == BST_CHECKED);
    if (IsChanged(GX_IDC_FONT_STRIKEOUT))
        font.SetStrikeOut(IsDlgButtonChecked(GX_IDC_FONT_STRIKEOUT) == BST_CHECKED);
    if (!font.IsEmpty()) style.SetFont(font);
    // The text colour is an attribute of the style and not of the font, so it is written
    // separately even when the font is empty.
    if (IsChanged(GX_IDC_FONT_COLOR)) style.SetTextColor(GetColorChoice(GX_IDC_FONT_COLOR));
}

// ---- colour -----------------------------------------------------------------

void CGXColorPage::ShowStyle(const CGXStyle& shown) {
    const CGXBrush& b = shown.GetInterior();
    FillColorList(GX_IDC_COLOR_INTERIOR, b.GetColor());
    FillColorList(GX_IDC_COLOR_BACK, b.GetBkColor());
    if (CComboBox* list = combo(this, GX_IDC_COLOR_PATTERN)) {
        for (const char* p : kPatterns) list->AddString(p);
        list->SetCurSel(pattern_index(b));
    }
}

void CGXColorPage::TakeChanges(CGXStyle& style) {
    // Returning here leaves an inherited interior inherited; writing it unchanged would fix the
    // default's present values in the style.
    if (!IsChanged(GX_IDC_COLOR_INTERIOR) && !IsChanged(GX_IDC_COLOR_PATTERN) &&
        !IsChanged(GX_IDC_COLOR_BACK))
        return;
    // The interior is one attribute: a change of any part writes it whole,
    // the untouched parts as shown.
    CGXBrush b = GetShownStyle().GetInterior();
    if (IsChanged(GX_IDC_COLOR_INTERIOR)) b.SetColor(GetColorChoice(GX_IDC_COLOR_INTERIOR)).SetKind(0);
    if (IsChanged(GX_IDC_COLOR_BACK)) b.SetBkColor(GetColorChoice(GX_IDC_COLOR_BACK));
    if (IsChanged(GX_IDC_COLOR_PATTERN)) {
        // Undoes pattern_index. The higher range is tested first, since an index of 8 or more
        // would also pass the hatch test: 9 becomes BS_PATTERN with hatch 1, and 4 becomes
        // BS_HATCHED with hatch 2.
        const int p = combo(this, GX_IDC_COLOR_PATTERN)->GetCurSel();
        if (p == 0)
            b.SetStyle(BS_NULL);
        else if (p >= kPatternFirst)
            b.SetStyle(BS_PATTERN).SetHatch(p - kPatternFirst);
        else if (p >= kHatchFirst)
            b.SetStyle(BS_HATCHED).SetHatch(p - kHatchFirst);
        else
            b.SetStyle(BS_SOLID).SetHatch(0);
    }
    style.SetInterior(b);
}

// ---- border -----------------------------------------------------------------

void CGXBorderPage::ShowStyle(const CGXStyle& shown) {
    // Each kind of control has four consecutive ids, one a side, in GXBorderType order. Side 2
    // uses 51032 for the style, 51036 for the width and 51040 for the colour.
    for (int side = 0; side < 4; ++side) {
        const CGXPen& pen = shown.GetBorders(static_cast<GXBorderType>(side));
        if (CComboBox* list = combo(this, GX_IDC_BORDER_STYLE + side)) {
            for (const char* p : kPens) list->AddString(p);
            // Pen styles above PS_NULL have no entry in kPens and show as "Solid".
            list->SetCurSel(pen.GetStyle() <= PS_NULL ? static_cast<int>(pen.GetStyle()) : 0);
        }
        SetDlgItemInt(GX_IDC_BORDER_WIDTH + side, static_cast<UINT>(pen.GetWidth()), FALSE);
        FillColorList(GX_IDC_BORDER_COLOR + side, pen.GetColor());
    }
}

void CGXBorderPage::TakeChanges(CGXStyle& style) {
    const CGXStyle shown = GetShownStyle();
    for (int side = 0; side < 4; ++side) {
        const bool s = IsChanged(GX_IDC_BORDER_STYLE + side), w = IsChanged(GX_IDC_BORDER_WIDTH + side),
                   c = IsChanged(GX_IDC_BORDER_COLOR + side);
        // A side with no changed control is skipped, so its border stays set or unset as it was.
        if (!s && !w && !c) continue;
        const auto kind = static_cast<GXBorderType>(side);
        // A border is written as a whole pen, so it starts from the shown one and the parts the
        // user left alone keep their shown values.
        CGXPen pen = shown.GetBorders(kind);
        if (s) pen.SetStyle(static_cast<UINT>(combo(this, GX_IDC_BORDER_STYLE + side)->GetCurSel()));
        if (w) {
            BOOL ok = FALSE;
            const UINT width = GetDlgItemInt(GX_IDC_BORDER_WIDTH + side, &ok, FALSE);
            // Text that is not a number, or a width above 20, leaves the shown width in the pen;
            // the side is still written.
            if (ok && width <= 20) pen.SetWidth(static_cast<int>(width));
        }
        if (c) pen.SetColor(GetColorChoice(GX_IDC_BORDER_COLOR + side));
        style.SetBorders(kind, pen);
    }
}

// ---- alignment --------------------------------------------------------------

namespace {
// Both tables follow the order of the radio buttons after "Standard", so entry i belongs to radio
// i + 1.
const DWORD kHorz[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
const DWORD kVert[] = {DT_TOP, DT_VCENTER, DT_BOTTOM};
}  // namespace

void CGXAlignmentPage::ShowStyle(const CGXStyle& shown) {
    // The radios need the sheet's own style, because in shown an inherited alignment could not be
    // told from one set here. h and v stay 0, "Standard", unless a match is found.
    const CGXStyle* own = GetStyle();
    int h = 0, v = 0;
    for (int i = 0; i < 3; ++i) {
        // The include test is essential: DT_LEFT is 0, as is DT_TOP below, so the value alone
        // can't tell "left" from "not set". An own DT_CENTER matches at i = 1 and gives h = 2,
        // radio 51092.
        if (own && own->GetIncludeHorizontalAlignment() && own->GetHorizontalAlignment() == kHorz[i])
            h = i + 1;
        if (own && own->GetIncludeVerticalAlignment() && own->GetVerticalAlignment() == kVert[i]) v = i + 1;
    }
    CheckRadioButton(GX_IDC_ALIGN_HORZ, GX_IDC_ALIGN_HORZ + 3, GX_IDC_ALIGN_HORZ + h);
    CheckRadioButton(GX_IDC_ALIGN_VERT, GX_IDC_ALIGN_VERT + 3, GX_IDC_ALIGN_VERT + v);
    CheckDlgButton(GX_IDC_ALIGN_WRAP, shown.GetWrapText() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(GX_IDC_ALIGN_ALLOWENTER, shown.GetAllowEnter() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(GX_IDC_ALIGN_AUTOSIZE, shown.GetAutoSize() ? BST_CHECKED : BST_UNCHECKED);
}

void CGXAlignmentPage::TakeChanges(CGXStyle& style) {
    bool horz = false, vert = false;
    for (int i = 0; i < 4; ++i) {
        // Choosing another radio changes the state of two buttons in the group, and a change in
        // any of the four marks the group as changed.
        horz = horz || IsChanged(GX_IDC_ALIGN_HORZ + i);
        vert = vert || IsChanged(GX_IDC_ALIGN_VERT + i);
    }
    // With no radio checked GetCheckedRadioButton returns 0, which makes the difference negative;
    // the h >= 0 and v >= 0 tests then leave the attribute alone.
    const int h = GetCheckedRadioButton(GX_IDC_ALIGN_HORZ, GX_IDC_ALIGN_HORZ + 3) - GX_IDC_ALIGN_HORZ;
    const int v = GetCheckedRadioButton(GX_IDC_ALIGN_VERT, GX_IDC_ALIGN_VERT + 3) - GX_IDC_ALIGN_VERT;
    if (horz && h >= 0) {
        if (h == 0) {
            CGXStyle unset;
            // The value is of no account here. Setting it marks the attribute in unset, and
            // gxExclude takes the marked attributes out of style, so the default's alignment
            // applies again.
            unset.SetHorizontalAlignment(DT_LEFT);
            style.ChangeStyle(unset, gxExclude);
        } else {
            style.SetHorizontalAlignment(kHorz[h - 1]);
        }
    }
    if (vert && v >= 0) {
        if (v == 0) {
            CGXStyle unset;
            unset.SetVerticalAlignment(DT_TOP);
            style.ChangeStyle(unset, gxExclude);
        } else {
            style.SetVerticalAlignment(kVert[v - 1]);
        }
    }
    if (IsChanged(GX_IDC_ALIGN_WRAP)) style.SetWrapText(IsDlgButtonChecked(GX_IDC_ALIGN_WRAP) == BST_CHECKED);
    if (IsChanged(GX_IDC_ALIGN_ALLOWENTER))
        style.SetAllowEnter(IsDlgButtonChecked(GX_IDC_ALIGN_ALLOWENTER) == BST_CHECKED);
    if (IsChanged(GX_IDC_ALIGN_AUTOSIZE))
        style.SetAutoSize(IsDlgButtonChecked(GX_IDC_ALIGN_AUTOSIZE) == BST_CHECKED);
}

// ---- format -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CGXFormatPage, CGXStylePage)
    ON_LBN_SELCHANGE(GX_IDC_FORMAT_LIST, &CGXFormatPage::OnSelChangeFormat)
END_MESSAGE_MAP()

int CGXFormatPage::FormatOfName(LPCSTR name) {
    if (!name) return -1;
    const std::vector<std::string> names = format_names();
    // The comparison is exact, including case, and the first match wins if a name occurs twice.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

void CGXFormatPage::ShowStyle(const CGXStyle& shown) {
    // These two members are the reference TakeChanges compares with; this page does not use
    // IsChanged.
    format_ = shown.GetFormat();
    places_ = shown.GetPlaces();
    auto* list = static_cast<CListBox*>(GetDlgItem(GX_IDC_FORMAT_LIST));
    if (list) {
        list->ResetContent();
        for (const std::string& n : format_names()) list->AddString(n.c_str());
    }
    ShowFormat();
}

void CGXFormatPage::ShowFormat() {
    auto* list = static_cast<CListBox*>(GetDlgItem(GX_IDC_FORMAT_LIST));
    if (list) {
        const std::vector<std::string> names = format_names();
        int pick = -1;
        // The entry is found by its text, since a derived page's list may hold fewer names and its
        // positions then differ from format numbers. A format with no name or no entry leaves pick
        // at -1, which clears the selection.
        if (format_ < names.size()) pick = list->FindStringExact(-1, names[format_].c_str());
        list->SetCurSel(pick);
    }
    SetDlgItemInt(GX_IDC_FORMAT_PRECISION, places_, FALSE);
}

// A hook for derived pages. Nothing is needed here, because TakeChanges reads the selection
// itself.
void CGXFormatPage::OnSelChangeFormat() {}

// The list and Precision are compared with what was shown (not with the
// controls' first state), so a derived page may refill the list.
void CGXFormatPage::TakeChanges(CGXStyle& style) {
    auto* list = static_cast<CListBox*>(GetDlgItem(GX_IDC_FORMAT_LIST));
    const int at = list ? list->GetCurSel() : -1;
    if (at >= 0) {
        CString name;
        list->GetText(at, name);
        const int f = FormatOfName(name);
        if (f >= 0 && static_cast<UINT>(f) != format_) {
            style.SetFormat(static_cast<UINT>(f));
            // Kept in step with the style, so a later Apply compares with what was last written.
            // places_ is updated below for the same reason.
            format_ = static_cast<UINT>(f);
        }
    }
    BOOL ok = FALSE;
    const UINT places = GetDlgItemInt(GX_IDC_FORMAT_PRECISION, &ok, FALSE);
    // Places beyond 15 are not kept by the cell formats.
    if (ok && places <= 15 && places != places_) {
        style.SetPlaces(places);
        places_ = places;
    }
}

// ---- the sheet --------------------------------------------------------------

CGXStyleSheet::CGXStyleSheet(LPCSTR caption, CGXStylesMap& styles, CWnd* parent, UINT first_page)
    : CPropertySheet(caption, parent, first_page), styles_(styles), default_(styles.StandardStyle()) {}

CGXStyleSheet::~CGXStyleSheet() = default;

void CGXStyleSheet::CreatePages() {
    // The sheet is given pointers to its own members, so the pages live exactly as long as the
    // sheet object.
    AddPage(&m_FontPage);
    AddPage(&m_ColorPage);
    AddPage(&m_BorderPage);
    AddPage(&m_AlignmentPage);
    AddPage(&m_FormatPage);
}

void CGXStyleSheet::SetDefaultStyle(const CGXStyle& style) { default_ = style; }
void CGXStyleSheet::SetStyle(const CGXStyle& style) { style_ = style; }

INT_PTR CGXStyleSheet::DoModal() {
    // Pages added beforehand suppress the standard set, so a caller can choose its own pages
    // without overriding CreatePages.
    if (GetPageCount() == 0) CreatePages();
    return CPropertySheet::DoModal();
}
