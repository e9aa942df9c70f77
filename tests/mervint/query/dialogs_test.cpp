// The command editor and the query-names dialog under the strict
// responder: the length limit of the command, F1, the body press passed on
// as a caption press, the 43 query kinds, the preselection, OK and Cancel,
// and the settings' picker "qnamedlg".
#include <gtest/gtest.h>

#include <string>

#include "core/svc/svcpicker.h"
#include "mfc/wnd/controls.h"
#include "dlgtest.h"
#include "query/cpledit.h"
#include "query/cqnamedlg.h"
#include "textutil/strings.h"

namespace {

using mx::modal_kind;

// The command editor with the caption presses it passes on counted.
class editor : public cpledit {
public:
    using cpledit::cpledit;
    // Stays 0 until the handler below sees a caption press, so a test can check the exact number.
    int captionpresses = 0;

protected:
    // Counts a press only when its hit-test code is HTCAPTION, then lets Default() carry on with
    // the message, so counting does not replace the window's normal handling.
    afx_msg LRESULT onnclbuttondown(WPARAM wp, LPARAM) {
        if (wp == HTCAPTION) ++captionpresses;
        return Default();
    }
    DECLARE_MESSAGE_MAP()
};

// Naming cpledit as the base keeps its own message handlers working; without the entry here the
// counter would never be called.
BEGIN_MESSAGE_MAP(editor, cpledit)
    ON_MESSAGE(WM_NCLBUTTONDOWN, &editor::onnclbuttondown)
END_MESSAGE_MAP()

class CommandEditor : public ::testing::Test {
protected:
    dlgtest::sets res;
};

// (characters, accepted)
TEST_F(CommandEditor, LengthLimit) {
    // 20000 and 20001 sit on either side of the limit: the first is the longest command taken, the
    // second the shortest refused.
    const std::pair<int, bool> cases[] = {{0, true}, {20000, true}, {20001, false}, {45000, false}};
    for (auto [n, accepted] : cases) {
        const std::string text(static_cast<std::size_t>(n), 'c');
        editor dlg("QueryOne a");
        bool open = false;
        if (accepted) {
            mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                                      CWnd::FromHandle(w)->SetDlgItemText(cpledit::kedit, text.c_str());
                                      mxtest::click(w, IDOK);
                                  }),
                                  cpledit::IDD}});
            EXPECT_EQ(dlg.DoModal(), IDOK) << n;
            EXPECT_EQ(std::string(dlg.command.GetString()), text) << n;
        } else {
            // The script expects two windows in order, the dialog and then the message box that
            // the click on OK brings up. The lines after that click run once the box has been
            // answered.
            mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                                      CWnd::FromHandle(w)->SetDlgItemText(cpledit::kedit, text.c_str());
                                      mxtest::click(w, IDOK);
                                      open = ::IsWindow(w) && ::IsWindowVisible(w);
                                      // The size read back is 2047 for 20001 and for 45000
                                      // characters alike, so this compares a length and not the
                                      // whole text.
                                      EXPECT_EQ(dlgtest::text_of(w, cpledit::kedit).size(), 2048u - 1);
                                      // The refused OK leaves the modal loop running, so the
                                      // script has to close the dialog itself or DoModal would not
                                      // return.
                                      mxtest::click(w, IDCANCEL);
                                  }),
                                  cpledit::IDD},
                                 {modal_kind::message_box, "", cpledit::ktoolarge, mxtest::answer(IDOK)}});
            EXPECT_EQ(dlg.DoModal(), IDCANCEL) << n;
            EXPECT_TRUE(open) << n;
            EXPECT_EQ(r.seen(), 2u);
            // A refused text never reaches command, which still holds what the constructor was
            // given.
            EXPECT_STREQ(dlg.command.GetString(), "QueryOne a") << n;
        }
    }
}

// F1 shows nothing; a press on the body is passed on as a caption press;
// Cancel keeps the caller's text.
TEST_F(CommandEditor, HelpCaptionAndCancel) {
    editor dlg("QueryOne a");
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                              EXPECT_EQ(dlgtest::text_of(w, cpledit::kedit), "QueryOne a");
                              EXPECT_EQ(dlgtest::text_of(w, cpledit::klabel), "Command:");
                              mxtest::press_key(::GetDlgItem(w, cpledit::kedit), VK_F1);
                              CRect ok;
                              CWnd::FromHandle(w)->GetDlgItem(IDOK)->GetWindowRect(&ok);
                              // Only the height is taken from the OK button, 3 pixels below its
                              // top edge; the press itself goes to x = 10 in client coordinates,
                              // hence the conversion from screen coordinates.
                              CPoint p(ok.left, ok.top + 3);
                              CWnd::FromHandle(w)->ScreenToClient(&p);
                              mxtest::mouse_press(w, 10, p.y);
                              mxtest::mouse_release(w, 10, p.y);
                              EXPECT_EQ(dlg.captionpresses, 1);
                              // The edit box is made to differ from command before Cancel;
                              // otherwise the last check could not tell a kept text from one
                              // copied back.
                              CWnd::FromHandle(w)->SetDlgItemText(cpledit::kedit, "changed");
                              mxtest::click(w, IDCANCEL);
                          }),
                          cpledit::IDD}});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_STREQ(dlg.command.GetString(), "QueryOne a");
}

// Drives the query-names dialog through one helper: the name is stored in the dialog before
// DoModal, the list is inspected from the responder while the window exists, and the name left
// after closing is returned. The row and title checks run only when the caller asks for the dialog
// pointer.
class QueryNames : public ::testing::Test {
protected:
    dlgtest::sets res;
    // Runs the dialog on name and presses button; the selected row seen.
    std::string run(const char* name, int button, int* selected, int* rows = nullptr,
                    cqnamedlg** seen = nullptr) {
        cqnamedlg dlg;
        strncpyz(dlg.queryname, name);
        mxtest::responder r({{modal_kind::dialog, "Query Names", "", mxtest::run([&](HWND w) {
                                  *selected = dlg.list.getselected();
                                  if (rows) *rows = dlg.list.GetItemCount();
                                  // The dialog is a local of run, so this pointer must not be used
                                  // once run has returned.
                                  if (seen) *seen = &dlg;
                                  if (seen) checkrows(dlg);
                                  mxtest::click(w, button);
                              }),
                              cqnamedlg::IDD}});
        EXPECT_EQ(dlg.DoModal(), button);
        return dlg.queryname;
    }
    static void checkrows(cqnamedlg& dlg) {
        const std::pair<int, const char*> rows[] = {{0, "Select Company by Name"},
                                                    {2, "Execute ZANT / User Batches"},
                                                    {11, "Committee Name & Designation"},
                                                    {16, "Annual Financial Statements"},
                                                    {24, "Stock Prices & Ratios"},
                                                    {30, "Main Product / Services Group"},
                                                    {31, "Products & Raw Materials"},
                                                    {33, "Business Segments"},
                                                    {42, "Aggregate Interim Financial Statements"}};
        char text[200];
        for (auto [row, want] : rows) EXPECT_STREQ(dlg.list.getitemtext(text, row, 0), want);
        // Each row's item data equals its index, so a kind inserted in the middle shifts the data
        // of all rows after it.
        for (int i = 0; i < cqnamedlg::kkinds; ++i) EXPECT_EQ(dlg.list.getitemdata(i), i);
        LVCOLUMN col{};
        col.mask = LVCF_TEXT;
        char title[100] = "";
        col.pszText = title;
        col.cchTextMax = sizeof title;
        dlg.list.GetColumn(0, &col);
        EXPECT_STREQ(title, "Select Query Name to Start Up with:");
        CRect rc;
        dlg.list.GetClientRect(&rc);
        // The client width leaves out a vertical scroll bar, so the single column is expected to
        // fill exactly the visible area.
        EXPECT_EQ(dlg.list.GetColumnWidth(0), rc.Width());
        EXPECT_TRUE(dlg.list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
        EXPECT_TRUE(dlg.list.GetExtendedStyle() & LVS_EX_GRIDLINES);
    }
};

TEST_F(QueryNames, RowsAndPreselection) {
    // -2 is neither a row nor the -1 of no selection, so a run that never reported a row would
    // show.
    int selected = -2, rows = 0;
    cqnamedlg* seen = nullptr;
    // An empty name falls back to row 16, and OK returns that row's text.
    EXPECT_EQ(run("", IDOK, &selected, &rows, &seen), "Annual Financial Statements");
    EXPECT_EQ(rows, 43);
    EXPECT_EQ(selected, 16);
    // Matching ignores case, and OK returns the list's spelling instead of the caller's.
    EXPECT_EQ(run("stock prices & ratios", IDOK, &selected), "Stock Prices & Ratios");
    EXPECT_EQ(selected, 24);
    // An unknown name selects nothing, and OK then returns an empty name, not the old one.
    EXPECT_EQ(run("No Such Query", IDOK, &selected), "");
    EXPECT_EQ(selected, -1);
    // Row 22 is preselected, yet Cancel returns the name in the caller's lower case.
    EXPECT_EQ(run("credit ratings", IDCANCEL, &selected), "credit ratings");
    EXPECT_EQ(selected, 22);
}

TEST_F(QueryNames, SettingsPicker) {
    svcpicker* p = svcfindpicker("qnamedlg");
    ASSERT_NE(p, nullptr);
    // Both fields start with values the picker should replace, so the checks after OK prove that
    // it wrote them.
    svcchoice choice{"untouched", 1};
    {
        mxtest::responder r({{modal_kind::dialog, "Query Names", "",
                              mxtest::run([](HWND w) { mxtest::click(w, IDOK); }), cqnamedlg::IDD}});
        EXPECT_EQ(p->pick(nullptr, "index numbers", &choice), IDOK);
    }
    EXPECT_STREQ(choice.text, "Index Numbers");
    EXPECT_EQ(choice.user, 0);
    mxtest::responder r({{modal_kind::dialog, "Query Names", "",
                          mxtest::run([](HWND w) { mxtest::click(w, IDCANCEL); }), cqnamedlg::IDD}});
    // An empty name would preselect "Annual Financial Statements", so the text kept from the first
    // pick shows that Cancel writes nothing to it.
    EXPECT_EQ(p->pick(nullptr, "", &choice), IDCANCEL);
    EXPECT_STREQ(choice.text, "Index Numbers");
}

}  // namespace
