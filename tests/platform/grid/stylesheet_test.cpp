// The grid's style sheet run as the user would: the attributes chosen
// come back in the style, everything untouched stays as it was (set or
// unset), Cancel changes nothing, and a subclass chooses its pages and
// changes a page's controls.
#include <gtest/gtest.h>

#include <functional>

#include "grid/view/gxall.h"
#include "mfc/base/resources.h"
#include "support/testkit.h"

extern const mx::resource_set res_common;

namespace {

// Runs the sheet with the user's actions in act (called on the sheet with
// its first page shown), then presses the button.
INT_PTR run_sheet(CGXStyleSheet& sheet, const std::function<void(CGXStyleSheet&)>& act, int button = IDOK) {
    mxtest::responder r({{mx::modal_kind::dialog, sheet.GetTitle().GetString(), "", mxtest::run([&](HWND) {
                              act(sheet);
                              mxtest::click(sheet.m_hWnd, button);
                          })}});
    return sheet.DoModal();
}

// Shows page index through its tab, as a click would.
CPropertyPage* show(CGXStyleSheet& sheet, int index) {
    CTabCtrl* tab = sheet.GetTabControl();
    CRect r;
    tab->GetItemRect(index, &r);
    mxtest::click_at(tab->m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
    mxtest::pump();
    EXPECT_EQ(sheet.GetActiveIndex(), index);
    return sheet.GetActivePage();
}

// Clicks a check box or radio button of page on its label.
void press(CPropertyPage* page, int id) {
    CWnd* w = page->GetDlgItem(id);
    ASSERT_NE(w, nullptr) << id;
    CRect r;
    w->GetClientRect(&r);
    mxtest::click_at(w->m_hWnd, 14, r.Height() / 2);
    mxtest::pump();
}

void pick(CPropertyPage* page, int id, const char* text) {
    auto* list = static_cast<CComboBox*>(page->GetDlgItem(id));
    ASSERT_NE(list, nullptr) << id;
    const int at = list->FindStringExact(-1, text);
    ASSERT_GE(at, 0) << text;
    list->SetCurSel(at);
}

struct StyleSheet : ::testing::Test {
    void SetUp() override { mx::add_resource_set(&res_common); }
    CGXStylesMap styles;
    // A style with some attributes of each page's kind set.
    CGXStyle given() const {
        CGXStyle s;
        s.SetFont(CGXFont().SetItalic(TRUE).SetSize(12));
        s.SetInterior(RGB(255, 0, 0));
        s.SetHorizontalAlignment(DT_CENTER);
        s.SetBorders(gxBorderLeft, CGXPen(PS_DOT, 2, RGB(0, 0, 255)));
        s.SetValue("kept");
        return s;
    }
};

TEST_F(StyleSheet, VisitingEveryPageAndOkChangesNothing) {
    for (const CGXStyle& start : {given(), CGXStyle()}) {
        CGXStyleSheet sheet("Format Cell(s)", styles);
        sheet.SetStyle(start);
        EXPECT_EQ(run_sheet(sheet,
                            [](CGXStyleSheet& s) {
                                EXPECT_EQ(s.GetPageCount(), 5);
                                for (int i = 1; i < 5; ++i) show(s, i);
                                show(s, 0);
                            }),
                  IDOK);
        EXPECT_TRUE(sheet.GetStyle() == start);
    }
}

TEST_F(StyleSheet, ChosenAttributesComeBackAndTheRestStays) {
    CGXStyleSheet sheet("Format Cell(s)", styles);
    sheet.SetStyle(given());
    const INT_PTR code = run_sheet(sheet, [](CGXStyleSheet& s) {
        CPropertyPage* font = s.GetActivePage();
        // The page shows the style over the standard style.
        EXPECT_EQ(font->IsDlgButtonChecked(GX_IDC_FONT_ITALIC), static_cast<UINT>(BST_CHECKED));
        CString size;
        font->GetDlgItemText(GX_IDC_FONT_SIZE, size);
        EXPECT_STREQ(size, "12");
        press(font, GX_IDC_FONT_BOLD);
        pick(font, GX_IDC_FONT_COLOR, "Navy");

        CPropertyPage* colour = show(s, 1);
        pick(colour, GX_IDC_COLOR_PATTERN, "Cross");
        pick(colour, GX_IDC_COLOR_BACK, "Yellow");

        CPropertyPage* border = show(s, 2);
        pick(border, GX_IDC_BORDER_STYLE + gxBorderTop, "Dash");

        CPropertyPage* align = show(s, 3);
        press(align, GX_IDC_ALIGN_HORZ);  // Standard: unset
        press(align, GX_IDC_ALIGN_VERT + 3);
        press(align, GX_IDC_ALIGN_ALLOWENTER);

        CPropertyPage* format = show(s, 4);
        auto* list = static_cast<CListBox*>(format->GetDlgItem(GX_IDC_FORMAT_LIST));
        EXPECT_GE(list->FindStringExact(-1, "User1"), 0);  // the kit lists every name
        list->SetCurSel(list->FindStringExact(-1, "Percent"));
        format->SetDlgItemInt(GX_IDC_FORMAT_PRECISION, 2);
    });
    ASSERT_EQ(code, IDOK);
    const CGXStyle& got = sheet.GetStyle();
    EXPECT_EQ(got.GetFont().GetWeight(), 700);
    EXPECT_TRUE(got.GetFont().GetItalic());
    EXPECT_EQ(got.GetFont().GetSize(), 12);
    EXPECT_FALSE(got.GetFont().GetIncludeFaceName());
    EXPECT_FALSE(got.GetFont().GetIncludeUnderline());
    EXPECT_EQ(got.GetTextColor(), RGB(0, 0, 128));
    // The interior's colour stays; the hatch and its background are new.
    EXPECT_EQ(got.GetInterior(), CGXBrush(BS_HATCHED, HS_CROSS, RGB(255, 0, 0), RGB(255, 255, 0)));
    EXPECT_EQ(got.GetBorders(gxBorderTop).GetStyle(), static_cast<UINT>(PS_DASH));
    EXPECT_TRUE(got.GetBorders(gxBorderLeft) == CGXPen(PS_DOT, 2, RGB(0, 0, 255)));
    EXPECT_FALSE(got.GetIncludeBorders(gxBorderBottom));
    EXPECT_FALSE(got.GetIncludeHorizontalAlignment());
    EXPECT_EQ(got.GetVerticalAlignment(), static_cast<DWORD>(DT_BOTTOM));
    EXPECT_TRUE(got.GetAllowEnter());
    EXPECT_FALSE(got.GetIncludeWrapText());
    EXPECT_FALSE(got.GetIncludeAutoSize());
    EXPECT_EQ(got.GetFormat(), GX_FMT_PERCENT);
    EXPECT_EQ(got.GetPlaces(), 2u);
    EXPECT_STREQ(got.GetValue(), "kept");
}

TEST_F(StyleSheet, CancelLeavesTheStyleAndDefaultsShowWhereTheStyleHasNone) {
    CGXStyleSheet sheet("Style", styles, nullptr, 4);
    CGXStyle base;
    base.SetFormat(GX_FMT_FIXED).SetPlaces(3);
    sheet.SetDefaultStyle(base);
    EXPECT_EQ(run_sheet(
                  sheet,
                  [](CGXStyleSheet& s) {
                      CPropertyPage* format = s.GetActivePage();
                      auto* list = static_cast<CListBox*>(format->GetDlgItem(GX_IDC_FORMAT_LIST));
                      CString name;
                      list->GetText(list->GetCurSel(), name);
                      EXPECT_STREQ(name, "Fixed");
                      EXPECT_EQ(format->GetDlgItemInt(GX_IDC_FORMAT_PRECISION), 3u);
                      list->SetCurSel(list->FindStringExact(-1, "Hex"));
                      press(show(s, 0), GX_IDC_FONT_BOLD);
                  },
                  IDCANCEL),
              IDCANCEL);
    EXPECT_TRUE(sheet.GetStyle().IsEmpty());
}

// A sheet of the program's own: two pages, one of them derived to hide
// "Allow Enter" after the kit's set-up.
struct OwnAlignPage : CGXAlignmentPage {
    BOOL OnInitDialog() override {
        CGXAlignmentPage::OnInitDialog();
        GetDlgItem(GX_IDC_ALIGN_ALLOWENTER)->ShowWindow(SW_HIDE);
        return TRUE;
    }
};
struct OwnSheet : CGXStyleSheet {
    using CGXStyleSheet::CGXStyleSheet;
    OwnAlignPage align;
    void CreatePages() override {
        AddPage(&m_FontPage);
        AddPage(&align);
    }
};

TEST_F(StyleSheet, SubclassChoosesItsPages) {
    OwnSheet sheet("Format Cell(s)", styles, nullptr, 1);
    EXPECT_EQ(run_sheet(sheet,
                        [&](CGXStyleSheet& s) {
                            EXPECT_EQ(s.GetPageCount(), 2);
                            EXPECT_EQ(s.GetActivePage(), &sheet.align);
                            EXPECT_FALSE(sheet.align.GetDlgItem(GX_IDC_ALIGN_ALLOWENTER)->IsWindowVisible());
                            EXPECT_TRUE(sheet.align.GetDlgItem(GX_IDC_ALIGN_AUTOSIZE)->IsWindowVisible());
                            press(&sheet.align, GX_IDC_ALIGN_HORZ + 2);
                        }),
              IDOK);
    EXPECT_EQ(sheet.GetStyle().GetHorizontalAlignment(), static_cast<DWORD>(DT_CENTER));
    EXPECT_EQ(sheet.m_ColorPage.GetSheet(), nullptr);
}

}  // namespace
