// The worksheet style sheet's format choices: the grid's format names
// without the user formats, Precision only for the formats with places;
// the sheet itself run as the user would, and the grid's own-style hooks
// (numbers right-aligned, date formats converting values) on every path.
#include "worksheet/asstylesheet.h"

#include "wstest.h"

namespace {

using wstest::WorksheetTest;

TEST_F(WorksheetTest, FormatPageChoices) {
    std::vector<std::string> names;
    ASSERT_GT(asstyle::formatnames(names), 0);
    EXPECT_EQ(names.front(), "Default");
    for (const std::string& n : names) EXPECT_EQ(n.find("User"), std::string::npos) << n;
    EXPECT_NE(std::find(names.begin(), names.end(), "Percent"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Hex"), names.end());
    const struct {
        const char* name;
        int want;
    } rows[] = {{"Scientific", 1}, {"Fixed", 1}, {"Comma", 1}, {"Percent", 1}, {"Hex", 0},
                {"Default", 0},    {"fixed", 0}, {"", 0},      {nullptr, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(asstyle::takesprecision(r.name), r.want) << (r.name ? r.name : "null");
}

// Moves the list's selection to the item named text by the arrow keys,
// as the user would (so the list tells its page).
void choose(CListBox* list, const char* text) {
    const int want = list->FindStringExact(-1, text);
    ASSERT_GE(want, 0) << text;
    list->SetFocus();
    for (int guard = 0; list->GetCurSel() != want && guard < 40; ++guard)
        mxtest::press_key(list->m_hWnd, list->GetCurSel() < want ? VK_DOWN : VK_UP);
    mxtest::pump();
    ASSERT_EQ(list->GetCurSel(), want);
}

TEST_F(WorksheetTest, StyleSheetShowsItsFivePagesAndFormatRules) {
    CGXStylesMap styles;
    casgrid::CASStyleSheet sheet("Format Cell(s)", styles);
    sheet.SetStyle(CGXStyle().SetFormat(GX_FMT_FIXED));
    mxtest::responder r(
        {{mx::modal_kind::dialog, "Format Cell(s)", "", mxtest::run([&](HWND) {
              ASSERT_EQ(sheet.GetPageCount(), 5);
              EXPECT_EQ(sheet.GetPage(3), &sheet.m_CASAlignmentPage);
              EXPECT_EQ(sheet.m_AlignmentPage.GetSheet(), nullptr);
              CWnd* font = sheet.GetActivePage();
              CWnd* bold = font->GetDlgItem(GX_IDC_FONT_BOLD);
              mxtest::click_at(bold->m_hWnd, 14, 5);
              sheet.SetActivePage(3);
              EXPECT_FALSE(sheet.m_CASAlignmentPage.GetDlgItem(asstyle::kallowenter)->IsWindowVisible());
              EXPECT_TRUE(sheet.m_CASAlignmentPage.GetDlgItem(GX_IDC_ALIGN_WRAP)->IsWindowVisible());
              sheet.SetActivePage(4);
              CGXFormatPage& page = sheet.m_CASFormatPage;
              auto* list = static_cast<CListBox*>(page.GetDlgItem(asstyle::kformatlist));
              CWnd* precision = page.GetDlgItem(asstyle::kprecision);
              for (int i = 0; i < list->GetCount(); ++i) {
                  CString name;
                  list->GetText(i, name);
                  EXPECT_EQ(std::string(name).find("User"), std::string::npos);
              }
              // The style's format is selected; Precision off
              // until the user chooses.
              CString shown;
              list->GetText(list->GetCurSel(), shown);
              EXPECT_STREQ(shown, "Fixed");
              EXPECT_FALSE(precision->IsWindowEnabled());
              const struct {
                  const char* name;
                  bool enabled;
              } rows[] = {{"Hex", false}, {"Fixed", true}, {"General", false}, {"Percent", true}};
              for (const auto& row : rows) {
                  choose(list, row.name);
                  EXPECT_EQ(precision->IsWindowEnabled() != FALSE, row.enabled) << row.name;
              }
              mxtest::click(sheet.m_hWnd, IDOK);
          })}});
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(sheet.GetStyle().GetFont().GetWeight(), 700);
    EXPECT_EQ(sheet.GetStyle().GetFormat(), GX_FMT_PERCENT);
    EXPECT_FALSE(sheet.GetStyle().GetIncludePlaces());
}

TEST_F(WorksheetTest, OwnStyleHooksServeEveryPath) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SetExpressionRowCol(1, 1, "12.5");
    g->SetExpressionRowCol(1, 2, "text");
    // Composition (what painting uses) sees the right alignment.
    CGXStyle s;
    g->ComposeStyleRowCol(1, 1, &s);
    EXPECT_EQ(s.GetHorizontalAlignment(), static_cast<DWORD>(DT_RIGHT));
    g->ComposeStyleRowCol(1, 2, &s);
    EXPECT_EQ(s.GetHorizontalAlignment(), static_cast<DWORD>(DT_LEFT));
    // A date format stored by any write converts the values first, the
    // kit's range call included.
    g->SetValueRange(CGXRange(2, 1), "45000");
    g->SetValueRange(CGXRange(2, 2), "abc");
    g->SetStyleRange(CGXRange(2, 1, 2, 3), CGXStyle().SetFormat(GX_FMT_DATE4));
    EXPECT_STREQ(g->GetValueRowCol(2, 1), "03/15/2023 00:00:00");
    EXPECT_STREQ(g->GetValueRowCol(2, 2), "'abc");
    EXPECT_STREQ(g->GetValueRowCol(2, 3), "");
    EXPECT_STREQ(g->GetFormattedValueRowCol(2, 1), "03/15/2023");
}

}  // namespace
