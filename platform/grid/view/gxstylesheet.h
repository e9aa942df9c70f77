#pragma once
// CGXStyleSheet: the grid's "Format Cell(s)" property sheet over a copy
// of a cell style, with its pages: font, colour, border, alignment and
// number format (templates 20170-20174 in resources/common).
//
// The pages show the style's attributes, taking those it lacks from the
// default style (SetDefaultStyle; the standard style of the styles map
// unless set), and when the sheet ends with OK they write back only the
// attributes whose controls the user changed: everything else stays as it
// was in the style, set or unset. Cancel leaves the style untouched.
// CreatePages adds the five pages; a subclass replaces it to add its own
// (the pages are members, so a subclass may add some of them and its own
// derived ones). Page classes have virtual OnInitDialog and change
// handlers, so a derived page can hide or switch controls.
#include "grid/core/gxstyle.h"
#include "mfc/wnd/propsheet.h"

class CGXStylesMap;
class CGXStyleSheet;

// Templates and the controls the program's own pages refer to.
inline constexpr UINT GX_IDD_STYLE_FONT = 20170;
inline constexpr UINT GX_IDD_STYLE_COLOR = 20171;
inline constexpr UINT GX_IDD_STYLE_BORDER = 20172;
inline constexpr UINT GX_IDD_STYLE_ALIGN = 20173;
inline constexpr UINT GX_IDD_STYLE_FORMAT = 20174;
inline constexpr int GX_IDC_FONT_FACE = 51001;       // combo with edit
inline constexpr int GX_IDC_FONT_SIZE = 51002;       // combo with edit, points
inline constexpr int GX_IDC_FONT_BOLD = 51003;       // check boxes 51003-51006:
inline constexpr int GX_IDC_FONT_ITALIC = 51004;     //   bold, italic,
inline constexpr int GX_IDC_FONT_UNDERLINE = 51005;  //   underline,
inline constexpr int GX_IDC_FONT_STRIKEOUT = 51006;  //   strike-out
inline constexpr int GX_IDC_FONT_COLOR = 51007;      // colour list
inline constexpr int GX_IDC_FONT_SAMPLE = 51008;
inline constexpr int GX_IDC_COLOR_INTERIOR = 51020;  // colour list
inline constexpr int GX_IDC_COLOR_PATTERN = 51021;   // "None", "Solid", six hatches, seven patterns
inline constexpr int GX_IDC_COLOR_BACK = 51022;      // colour list
inline constexpr int GX_IDC_BORDER_STYLE = 51030;    // + side (GXBorderType): pen style list
inline constexpr int GX_IDC_BORDER_WIDTH = 51034;    // + side: width
inline constexpr int GX_IDC_BORDER_COLOR = 51038;    // + side: colour list
inline constexpr int GX_IDC_ALIGN_HORZ = 51090;      // radios 51090-51093: Standard, left, centre, right
inline constexpr int GX_IDC_ALIGN_VERT = 51094;      // radios 51094-51097: Standard, top, centre, bottom
inline constexpr int GX_IDC_ALIGN_WRAP = 51105;
inline constexpr int GX_IDC_ALIGN_ALLOWENTER = 51107;
inline constexpr int GX_IDC_ALIGN_AUTOSIZE = 51108;
inline constexpr int GX_IDC_FORMAT_LIST = 51084;  // the format names (string 20066)
inline constexpr int GX_IDC_FORMAT_PRECISION = 51086;
inline constexpr UINT GX_IDS_FORMAT_NAMES = 20066;

// What the five pages share: the sheet's style, the shown values and the
// record of what the user changed.
class CGXStylePage : public CPropertyPage {
public:
    explicit CGXStylePage(UINT template_id) : CPropertyPage(template_id) {}
    // The sheet's style (null outside a style sheet).
    CGXStyle* GetStyle() const;
    // The style as shown: the sheet's style over its default style.
    CGXStyle GetShownStyle() const;

    BOOL OnInitDialog() override;
    // Writes the changed attributes into the sheet's style (through
    // OnOK), then counts the controls as unchanged again.
    BOOL OnApply() override;

protected:
    // Fills the controls from the shown style (before the baseline of
    // "unchanged" is taken).
    virtual void ShowStyle(const CGXStyle& shown) = 0;
    // Writes the attributes whose controls changed into style.
    virtual void TakeChanges(CGXStyle& style) = 0;
    // Whether the user changed control id since the page was filled (or
    // last applied).
    BOOL IsChanged(int id) const;
    // Takes the current state of every control as unchanged.
    void Baseline();
    // A control's state: check state, list choice and text.
    CString ControlState(int id) const;
    // Colour lists: fills a list with the named colours and colour, and
    // selects colour; reads the colour chosen.
    void FillColorList(int id, COLORREF colour);
    COLORREF GetColorChoice(int id) const;

private:
    std::map<int, CString> baseline_;
};

class CGXFontPage : public CGXStylePage {
public:
    CGXFontPage() : CGXStylePage(GX_IDD_STYLE_FONT) {}

protected:
    void ShowStyle(const CGXStyle& shown) override;
    void TakeChanges(CGXStyle& style) override;
};

class CGXColorPage : public CGXStylePage {
public:
    CGXColorPage() : CGXStylePage(GX_IDD_STYLE_COLOR) {}

protected:
    void ShowStyle(const CGXStyle& shown) override;
    void TakeChanges(CGXStyle& style) override;
};

class CGXBorderPage : public CGXStylePage {
public:
    CGXBorderPage() : CGXStylePage(GX_IDD_STYLE_BORDER) {}

protected:
    void ShowStyle(const CGXStyle& shown) override;
    void TakeChanges(CGXStyle& style) override;
};

// "Standard" on either side means the attribute is left unset (the
// standard style's alignment shows); the radios show the style's own
// alignment, not the default's.
class CGXAlignmentPage : public CGXStylePage {
public:
    CGXAlignmentPage() : CGXStylePage(GX_IDD_STYLE_ALIGN) {}

protected:
    void ShowStyle(const CGXStyle& shown) override;
    void TakeChanges(CGXStyle& style) override;
};

// The list holds the format names of string 20066 (a derived page may
// fill it with fewer: the choice is read by its text). Precision is the
// number of places.
class CGXFormatPage : public CGXStylePage {
public:
    CGXFormatPage() : CGXStylePage(GX_IDD_STYLE_FORMAT) {}
    // The format numbered by a name of string 20066; -1 for another text.
    static int FormatOfName(LPCSTR name);

protected:
    // Selects the shown format's name in the list and shows its places.
    void ShowFormat();
    // The list's selection changed (the user's choice).
    virtual void OnSelChangeFormat();
    void ShowStyle(const CGXStyle& shown) override;
    void TakeChanges(CGXStyle& style) override;
    DECLARE_MESSAGE_MAP()

private:
    UINT format_ = 0;
    UINT places_ = 0;
};

class CGXStyleSheet : public CPropertySheet {
public:
    // The sheet edits a copy of the style given by SetStyle (an empty
    // style until then); first_page is the page shown first.
    CGXStyleSheet(LPCSTR caption, CGXStylesMap& styles, CWnd* parent = nullptr, UINT first_page = 0);
    ~CGXStyleSheet() override;

    // Adds the font, colour, border, alignment and format pages.
    virtual void CreatePages();
    // The style whose attributes show where the edited style has none.
    void SetDefaultStyle(const CGXStyle& style);
    const CGXStyle& GetDefaultStyle() const noexcept { return default_; }
    void SetStyle(const CGXStyle& style);
    // The edited style: after OK, the style given with the user's changes.
    CGXStyle& GetStyle() noexcept { return style_; }
    CGXStylesMap& GetStylesMap() noexcept { return styles_; }

    // Creates the pages when none were added, then runs the sheet.
    INT_PTR DoModal() override;

    CGXFontPage m_FontPage;
    CGXColorPage m_ColorPage;
    CGXBorderPage m_BorderPage;
    CGXAlignmentPage m_AlignmentPage;
    CGXFormatPage m_FormatPage;

private:
    CGXStylesMap& styles_;
    CGXStyle style_;
    CGXStyle default_;
};
