// Conditional formatting: the dialog as the user runs it, and the command
// over real worksheet grids with the formula engine (numbers compared as
// numbers, texts as strcmp orders them, formulas by their results), one
// undo step, and a style that keeps the attributes it does not carry.
#include "worksheet/condfmtdlg.h"

#include <string>
#include <vector>

#include "mfc/wnd/controls.h"
#include "worksheet/asstylesheet.h"
#include "wstest.h"

namespace {

using mx::modal_kind;
using wstest::WorksheetTest;

// Runs conditional formatting from the user's side: cells are filled, the command or its dialog is
// run, and the resulting cell styles are read back. A modal dialog blocks its caller, so each test
// first sets up a responder whose callbacks fill in and close the dialog from within. The common
// path is runcond, which enters operator, parameter and style, followed by styled, which looks for
// a green interior on a cell. Tests relying on styled must therefore pass kgreen as the interior.
const COLORREF kred = RGB(255, 0, 0);
const COLORREF kgreen = RGB(0, 255, 0);
const COLORREF kblue = RGB(0, 0, 255);

CGXConditionalFormatDialog* dialogof(HWND w) {
    // Looks only among windows with a permanently attached object, so the result is the live
    // dialog object whose members can be set, or null if the handle belongs to something else.
    return dynamic_cast<CGXConditionalFormatDialog*>(CWnd::FromHandlePermanent(w));
}

// Picks the operator whose list text starts with code and types param.
void fill(HWND w, const char* code, const char* param) {
    CWnd* d = CWnd::FromHandle(w);
    auto* list = static_cast<CComboBox*>(d->GetDlgItem(CGXConditionalFormatDialog::koperator));
    for (int i = 0; i < list->GetCount(); ++i) {
        CString text;
        list->GetLBText(i, text);
        // Codes are exactly two characters, so single-character operators carry a trailing space.
        // "< " matches "<  (Less than)" but not "<= (Less than or Equal to)", while a bare "<"
        // would match nothing and leave the selection as it was.
        if (text.Left(2) == code) list->SetCurSel(i);
    }
    d->SetDlgItemText(CGXConditionalFormatDialog::kparameter, param);
}

// condformat run through its dialog: the operator, the parameter and a
// style given as if "&Format..." had set it; OK.
void runcond(casgrid* g, const char* code, const char* param, const CGXStyle& style) {
    // The responder has to exist before condformat is called, because that call does not return
    // until the callback has closed the dialog.
    mxtest::responder r({{modal_kind::dialog, "Conditional Formatting", "", mxtest::run([&](HWND w) {
                              fill(w, code, param);
                              ASSERT_NE(dialogof(w), nullptr);
                              // Set directly on the dialog object, before OK, which spares the
                              // tests a trip through the nested style sheet.
                              dialogof(w)->style = style;
                              mxtest::click(w, IDOK);
                          }),
                          CGXConditionalFormatDialog::IDD}});
    g->condformat();
}

bool styled(casgrid* g, ROWCOL r, ROWCOL c) {
    CGXStyle own;
    g->ownstyle(r, c, own);
    // The include flag is checked first because a colour means something only when the cell's own
    // style carries an interior.
    return own.GetIncludeInterior() && own.GetInterior().GetColor() == kgreen;
}

TEST_F(WorksheetTest, ConditionDialogListsRefusesAndFormats) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    CGXConditionalFormatDialog dlg(nullptr, g);
    std::vector<std::string> items;
    // The entries cover the whole conversation: the first OK lacks an operator, the second lacks a
    // parameter, then the format button opens the style sheet. The messages and the sheet appear
    // while the first callback is still running.
    mxtest::responder r(
        {{modal_kind::dialog, "Conditional Formatting", "", mxtest::run([&](HWND w) {
              auto* list = static_cast<CComboBox*>(
                  CWnd::FromHandle(w)->GetDlgItem(CGXConditionalFormatDialog::koperator));
              for (int i = 0; i < list->GetCount(); ++i) {
                  CString text;
                  list->GetLBText(i, text);
                  items.emplace_back(text.GetString());
              }
              // Refused twice; the dialog stays open after each message.
              mxtest::click(w, IDOK);
              ASSERT_TRUE(::IsWindowVisible(w));
              fill(w, ">=", "");
              mxtest::click(w, IDOK);
              ASSERT_TRUE(::IsWindowVisible(w));
              CWnd::FromHandle(w)->SetDlgItemText(CGXConditionalFormatDialog::kparameter, "12.5");
              wstest::shot(w, "condformat");
              mxtest::click(w, CGXConditionalFormatDialog::kformat);
              mxtest::click(w, IDOK);
          }),
          CGXConditionalFormatDialog::IDD},
         {modal_kind::message_box, "", "Operator has not been selected. Please select a valid operator.",
          mxtest::answer(IDOK)},
         {modal_kind::message_box, "", "Parameter has not been given, Please type a valid parameter.",
          mxtest::answer(IDOK)},
         {modal_kind::dialog, "Style", "", mxtest::run([&](HWND w) {
              auto* sheet = dynamic_cast<casgrid::CASStyleSheet*>(CWnd::FromHandlePermanent(w));
              ASSERT_NE(sheet, nullptr);
              EXPECT_EQ(sheet->GetActiveIndex(), 0);
              CWnd* font = sheet->GetActivePage();
              // The effect of this click on the bold control is checked after the dialog closes,
              // as font weight 700, the Windows value for bold.
              mxtest::click_at(font->GetDlgItem(GX_IDC_FONT_BOLD)->m_hWnd, 14, 5);
              mxtest::click(w, IDOK);
          })}});
    ASSERT_EQ(dlg.DoModal(), IDOK);
    const std::vector<std::string> want = {
        "!= (Not Equal)", "<  (Less than)",    "<= (Less than or Equal to)",
        "== (Equal)",     ">  (Greater than)", ">= (Greater than or Equal to)"};
    EXPECT_EQ(items, want);
    // The dialog hands back just the two-character code, cut from ">= (Greater than or Equal to)".
    EXPECT_STREQ(dlg.oper.GetString(), ">=");
    EXPECT_STREQ(dlg.parameter.GetString(), "12.5");
    EXPECT_EQ(dlg.style.GetFont().GetWeight(), 700);
}

TEST_F(WorksheetTest, ConditionDialogCancelChangesNothing) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SetValueRange(CGXRange(2, 2), "5");
    // Drops whatever filling the cell recorded, so that CanUndo at the end answers for condformat
    // alone.
    g->GetParam()->EmptyUndoList();
    {
        mxtest::responder r({{modal_kind::dialog, "Conditional Formatting", "", mxtest::run([&](HWND w) {
                                  fill(w, "==", "5");
                                  CGXConditionalFormatDialog* d = dialogof(w);
                                  ASSERT_NE(d, nullptr);
                                  // Cell (2, 2) holds 5 and meets the condition, so it would turn
                                  // green if the cancelled dialog were applied.
                                  d->style = CGXStyle().SetInterior(kgreen);
                                  // The close box cancels too; the code is still cut.
                                  mxtest::close_box(w);
                                  EXPECT_STREQ(d->oper.GetString(), "==");
                              })}});
        g->condformat();
    }
    EXPECT_FALSE(styled(g, 2, 2));
    EXPECT_FALSE(g->CanUndo());
}

TEST_F(WorksheetTest, ConditionsCompareNumbersTextsAndResults) {
    // Values are picked so that the wrong kind of comparison shows. Against "100", "99" is smaller
    // as a number but greater as text, since '9' follows '1'. "1,200" has a comma, so it is
    // compared as text: ',' sorts before '0', which makes it less than "100", while "2,000" is
    // greater because '2' follows '1'. "B" is less than "b" because capitals come first in byte
    // order.
    const struct {
        const char* code;
        const char* param;
        std::vector<std::pair<const char*, bool>> cells;  // value, formatted
    } cases[] = {
        // Plain decimal numbers compare as numbers.
        {"> ",
         "100",
         {{"250", true},
          {"1e3", true},
          {"99", false},
          {"12.5", false},
          {"0.5", false},
          {"99999999999", true},
          {"100.0", false}}},
        {"==", "-5", {{"-5", true}, {"-5.00", true}, {"-4", false}, {"5", false}}},
        {"< ", "-5", {{"-6", true}, {"-4", false}, {"-5", false}}},
        {">=", "2.5", {{"2.5", true}, {"3", true}, {"2.49", false}}},
        {"<=", "0", {{"-0.1", true}, {"0", true}, {"1e-9", false}}},
        {"!=", "7", {{"7", false}, {"7.0", false}, {"8", true}, {"seven", true}}},
        // Texts by strcmp's case-sensitive byte order.
        {"==", "abc", {{"abc", true}, {"ABC", false}, {"abcd", false}}},
        {"> ", "100", {{"abc", true}, {"1,200", false}, {"2,000", true}}},
        {"< ", "b", {{"a", true}, {"B", true}, {"c", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + c.param);
        // Each case gets a new grid, so styles set by an earlier condition cannot be mistaken for
        // this one's.
        casgrid* g = make();
        ASSERT_NE(g, nullptr);
        ROWCOL row = 1;
        for (const auto& [value, formatted] : c.cells) g->SetExpressionRowCol(row++, 2, value);
        runcond(g, c.code, c.param, CGXStyle().SetInterior(kgreen));
        // Back to the first value. After the loop below, row is one past the last filled cell,
        // which makes it the empty cell checked next.
        row = 1;
        for (const auto& [value, formatted] : c.cells) EXPECT_EQ(styled(g, row++, 2), formatted) << value;
        // Empty cells are never formatted, whatever the condition.
        EXPECT_FALSE(styled(g, row, 2));
        EXPECT_FALSE(styled(g, 1, 1));
        g->release();
    }
    // The helper answers the same as the command.
    EXPECT_EQ(casgrid::condholds("> ", "1e3", "100"), 1);
    // The helper does accept an empty value for "!=". Leaving empty cells unformatted is thus the
    // command's own rule, and a caller of condholds must apply it separately.
    EXPECT_EQ(casgrid::condholds("!=", "", "x"), 1);
    // An unknown operator code holds for nothing, even with equal values.
    EXPECT_EQ(casgrid::condholds("??", "1", "1"), 0);
}

TEST_F(WorksheetTest, ConditionsTakeFormulasByTheirResult) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SetExpressionRowCol(1, 1, "5");
    g->SetExpressionRowCol(2, 1, "=A1*10");   // 50
    // This cell tells results from source text: its result 10 fails "> 40", but the text "=A1*2"
    // would pass, since '=' sorts after '4'.
    g->SetExpressionRowCol(3, 1, "=A1*2");    // 10
    g->SetExpressionRowCol(4, 1, "=\"60\"");  // a text result "60"
    runcond(g, "> ", "40", CGXStyle().SetInterior(kgreen));
    EXPECT_FALSE(styled(g, 1, 1));
    EXPECT_TRUE(styled(g, 2, 1));
    EXPECT_FALSE(styled(g, 3, 1));
    EXPECT_TRUE(styled(g, 4, 1));
}

TEST_F(WorksheetTest, ConditionRangesOneUndoStep) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    for (ROWCOL r = 1; r <= 6; ++r)
        for (ROWCOL c = 1; c <= 4; ++c) g->SetValueRange(CGXRange(r, c), "x");
    // Far from the filled block, to show that the scan reaches distant cells too.
    g->SetValueRange(CGXRange(90, 90), "x");
    // One selected cell: the whole sheet is scanned.
    g->SelectRange(CGXRange(2, 2));
    runcond(g, "==", "x", CGXStyle().SetInterior(kgreen));
    EXPECT_TRUE(styled(g, 1, 1));
    EXPECT_TRUE(styled(g, 90, 90));
    EXPECT_STREQ(g->GetUndoText().GetString(), "FormatConditional");
    // A single Undo must clear both the near and the far cell. The value check after it shows that
    // only the formatting is taken back.
    ASSERT_TRUE(g->Undo());
    EXPECT_FALSE(styled(g, 1, 1));
    EXPECT_FALSE(styled(g, 90, 90));
    EXPECT_STREQ(g->GetValueRowCol(90, 90).GetString(), "x");
    // Two overlapping ranges: their cells only, the overlap the same.
    g->SetSelection(nullptr);
    g->SelectRange(CGXRange(1, 1, 3, 2));
    g->SelectRange(CGXRange(2, 2, 4, 3));
    runcond(g, "==", "x", CGXStyle().SetInterior(kgreen));
    for (ROWCOL r = 1; r <= 6; ++r)
        for (ROWCOL c = 1; c <= 4; ++c) {
            // The union of rows 1-3, columns 1-2 and rows 2-4, columns 2-3: ten cells, with (2, 2)
            // and (3, 2) in both. Corners such as (4, 1) and (1, 3) lie in the bounding box but in
            // neither range, so they must stay plain.
            const bool in = (r <= 3 && c <= 2) || (r >= 2 && r <= 4 && c >= 2 && c <= 3);
            EXPECT_EQ(styled(g, r, c), in) << r << "," << c;
        }
    // This cell still matches the condition, but with real ranges selected it is outside the scan.
    EXPECT_FALSE(styled(g, 90, 90));
    ASSERT_TRUE(g->Undo());
    // Column 2 crosses the first range, the overlap and the second range, so these four cells show
    // that the one step covered both.
    for (ROWCOL r = 1; r <= 4; ++r) EXPECT_FALSE(styled(g, r, 2)) << r;
}

TEST_F(WorksheetTest, ConditionStyleKeepsWhatItDoesNotCarry) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    // Two identical red cells: the first is checked by its pixels on screen, the second by its
    // stored style.
    g->SetStyleRange(CGXRange(2, 2), CGXStyle().SetValue("WWWWWW").SetInterior(kred));
    g->SetStyleRange(CGXRange(2, 3), CGXStyle().SetValue("WWWWWW").SetInterior(kred));
    // The style carries only a text colour and a bold font. If the command replaced the cell's
    // style instead of merging into it, the red interior would be lost.
    runcond(g, "==", "WWWWWW", CGXStyle().SetTextColor(kblue).SetFont(CGXFont().SetBold(TRUE)));
    // Pending messages are handled before the grab, so that the image shows the repainted cell.
    mxtest::pump();
    const mxtest::image img = mxtest::grab(g->m_hWnd);
    RECT rc{};
    ASSERT_TRUE(g->GetCellRect(2, 2, &rc));
    EXPECT_EQ(img.at(rc.left + 2, rc.top + 2), kred) << "interior kept";
    bool blue = false;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x) {
            const COLORREF p = img.at(x, y);
            // A threshold rather than an exact match, because smoothed glyph edges blend blue with
            // the red behind them. The limit on red keeps the background itself from counting.
            blue = blue || (GetBValue(p) > 160 && GetRValue(p) < 90 && GetGValue(p) < 90);
        }
    EXPECT_TRUE(blue) << "text in the style's colour";
    CGXStyle own;
    g->ownstyle(2, 3, own);
    EXPECT_EQ(own.GetInterior().GetColor(), kred);
    EXPECT_EQ(own.GetTextColor(), kblue);
}

}  // namespace
