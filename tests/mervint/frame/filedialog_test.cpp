// The file dialogs with their own templates, run in the responder's run
// mode: the description line and "Next >", the two options and the choice.
#include <gtest/gtest.h>

#include <string>

#include "common/tempdir.h"
#include "frame/cfiledialog.h"
#include "kittest.h"
#include "support/testkit.h"

namespace {

using kittest::text_of;

constexpr DWORD kuploadflags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOTESTFILECREATE | OFN_EXPLORER;
constexpr DWORD ktextflags =
    OFN_HIDEREADONLY | OFN_NOTESTFILECREATE | OFN_OVERWRITEPROMPT | OFN_EXTENSIONDIFFERENT;

// A control's window rectangle in the client coordinates of w.
CRect place(HWND w, HWND ctl) {
    CRect r;
    ::GetWindowRect(ctl, &r);
    CWnd::FromHandle(w)->ScreenToClient(&r);
    return r;
}

TEST(FileDialogs, NextModeArrangesTypesAndEndsWithTheName) {
    kittest::sets s;
    mxtest::TempDir dir;
    cfiledialog dlg(TRUE, nullptr, nullptr, kuploadflags, "All Files (*.*)|*.*||", nullptr, 1, 0);
    dlg.m_ofn.lpstrInitialDir = dir.path().c_str();
    dlg.m_ofn.lpstrTitle = "Select File to Upload";
    CRect name0, type0, namenow, typenow, edit, next, label, typelabel;
    bool okhidden = false, cancelhidden = false, enabled = false;
    std::string typed;
    mxtest::responder script{{mx::modal_kind::file_dialog, "Select File to Upload", "",
                              mxtest::run([&](HWND std_dlg) {
                                  HWND pane = dlg.m_hWnd;
                                  name0 = place(std_dlg, ::GetDlgItem(std_dlg, 1148));
                                  type0 = place(std_dlg, ::GetDlgItem(std_dlg, 1136));
                                  ASSERT_TRUE(mxtest::fire_timer(pane, cfiledialog::ktimer));
                                  namenow = place(std_dlg, ::GetDlgItem(std_dlg, 1148));
                                  typenow = place(std_dlg, ::GetDlgItem(std_dlg, 1136));
                                  edit = place(pane, ::GetDlgItem(pane, cfiledialog::kdescription));
                                  next = place(pane, ::GetDlgItem(pane, cfiledialog::knext));
                                  label = place(pane, ::GetDlgItem(pane, cfiledialog::klabel));
                                  typelabel = place(pane, ::GetDlgItem(std_dlg, 1089));
                                  okhidden = !::IsWindowVisible(::GetDlgItem(std_dlg, IDOK));
                                  cancelhidden = !::IsWindowVisible(::GetDlgItem(std_dlg, IDCANCEL));
                                  HWND desc = ::GetDlgItem(pane, cfiledialog::kdescription);
                                  enabled = ::IsWindowEnabled(desc);
                                  mxtest::click_at(desc, 3, 3);
                                  mxtest::type_text(desc, std::string(151, 'd').c_str());
                                  typed = text_of(desc);
                                  ::SetWindowTextA(::GetDlgItem(std_dlg, 1148), "upload.dat");
                                  mxtest::click(pane, cfiledialog::knext);
                              }),
                              cfiledialog::IDD}};
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(namenow.Width(), name0.Width() + 100);
    EXPECT_EQ(namenow.left, name0.left);
    EXPECT_EQ(typenow.Width(), type0.Width() + 100);
    EXPECT_EQ(CRect(namenow.left, namenow.top, namenow.left, namenow.top),
              CRect(name0.left, name0.top, name0.left, name0.top));
    // In the pane's coordinates: the edit under the name box with its new
    // width, "Next >" ending where the name box ends, the label under
    // the type label.
    EXPECT_EQ(edit.Width(), namenow.Width());
    EXPECT_EQ(label.left, typelabel.left);
    EXPECT_EQ(next.right - edit.left, namenow.Width()) << "Next > meets the name box's right edge";
    EXPECT_TRUE(okhidden);
    EXPECT_TRUE(cancelhidden);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(typed, std::string(150, 'd'));
    EXPECT_EQ(std::string(dlg.description.GetString()), std::string(150, 'd'));
    EXPECT_EQ(std::string(dlg.GetPathName().GetString()), dir.path() + "/upload.dat");
}

TEST(FileDialogs, ReadOnlyWithoutNextMode) {
    kittest::sets s;
    mxtest::TempDir dir;
    cfiledialog dlg(TRUE, nullptr, nullptr, kuploadflags, "All Files (*.*)|*.*||", nullptr, 0, 1);
    dlg.m_ofn.lpstrInitialDir = dir.path().c_str();
    CRect name, edit;
    bool nexthidden = false, okshown = false, enabled = true;
    mxtest::responder script{{mx::modal_kind::file_dialog, "", "", mxtest::run([&](HWND std_dlg) {
                                  HWND pane = dlg.m_hWnd;
                                  ASSERT_TRUE(mxtest::fire_timer(pane, cfiledialog::ktimer));
                                  name = place(pane, ::GetDlgItem(std_dlg, 1148));
                                  edit = place(pane, ::GetDlgItem(pane, cfiledialog::kdescription));
                                  nexthidden = !::IsWindowVisible(::GetDlgItem(pane, cfiledialog::knext));
                                  okshown = ::IsWindowVisible(::GetDlgItem(std_dlg, IDOK));
                                  enabled = ::IsWindowEnabled(::GetDlgItem(pane, cfiledialog::kdescription));
                                  mxtest::click(std_dlg, IDCANCEL);
                              }),
                              cfiledialog::IDD}};
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(edit.left, name.left);
    EXPECT_EQ(edit.Width(), name.Width());
    EXPECT_TRUE(nexthidden);
    EXPECT_TRUE(okshown);
    EXPECT_FALSE(enabled);
}

TEST(FileDialogs, TwoOptions) {
    kittest::sets s;
    mxtest::TempDir dir;
    // The command history's text export: options hidden, choice 2 given.
    {
        cspfiledlg dlg("Save As Text (Tab Delimited format)", "Pipe Delimited", "Tab Delimited", FALSE, "txt",
                       "Text1.txt", ktextflags, "Text Documents (*.txt)|*.txt||", nullptr, 1);
        dlg.m_ofn.lpstrInitialDir = dir.path().c_str();
        EXPECT_EQ(dlg.choice, 1);
        EXPECT_EQ(dlg.setchoice(2), 0);
        bool hidden = false;
        mxtest::responder script{{mx::modal_kind::file_dialog, "Save As Text (Tab Delimited format)", "",
                                  mxtest::run([&](HWND std_dlg) {
                                      HWND pane = dlg.m_hWnd;
                                      hidden = !::IsWindowVisible(::GetDlgItem(pane, cspfiledlg::kfirst)) &&
                                               !::IsWindowVisible(::GetDlgItem(pane, cspfiledlg::ksecond));
                                      ::PostMessageA(std_dlg, WM_COMMAND, IDOK, 0);
                                  }),
                                  cspfiledlg::IDD}};
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(hidden);
        EXPECT_EQ(dlg.choice, 2);
        EXPECT_EQ(std::string(dlg.GetPathName().GetString()), dir.path() + "/Text1.txt");
    }
    // The Excel export: shown, the first checked, a click on the second.
    {
        cspfiledlg dlg("Export to Excel", "Entire File", "Selection", FALSE, "xlsx", "Book1.xlsx",
                       OFN_HIDEREADONLY | OFN_NOTESTFILECREATE, "Excel Files (*.xlsx)|*.xlsx||");
        dlg.m_ofn.lpstrInitialDir = dir.path().c_str();
        std::string first, second;
        int checked1 = -1, checked2 = -1, before = 0;
        mxtest::responder script{{mx::modal_kind::file_dialog, "Export to Excel", "",
                                  mxtest::run([&](HWND std_dlg) {
                                      HWND pane = dlg.m_hWnd;
                                      HWND b1 = ::GetDlgItem(pane, cspfiledlg::kfirst);
                                      HWND b2 = ::GetDlgItem(pane, cspfiledlg::ksecond);
                                      first = text_of(b1) + (::IsWindowVisible(b1) ? "" : " hidden");
                                      second = text_of(b2) + (::IsWindowVisible(b2) ? "" : " hidden");
                                      checked1 = static_cast<int>(::SendMessageA(b1, BM_GETCHECK, 0, 0));
                                      checked2 = static_cast<int>(::SendMessageA(b2, BM_GETCHECK, 0, 0));
                                      before = dlg.choice;
                                      ::SendMessageA(b2, BM_CLICK, 0, 0);
                                      ::PostMessageA(std_dlg, WM_COMMAND, IDOK, 0);
                                  }),
                                  cspfiledlg::IDD}};
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(first, "Entire File");
        EXPECT_EQ(second, "Selection");
        EXPECT_EQ(checked1, BST_CHECKED);
        EXPECT_EQ(checked2, BST_UNCHECKED);
        EXPECT_EQ(before, 1);
        EXPECT_EQ(dlg.choice, 2);
    }
    // An empty title keeps the standard dialog's own title.
    {
        std::string plain, ours;
        auto caption_of = [](std::string* out) {
            return mxtest::run([out](HWND std_dlg) {
                *out = text_of(std_dlg);
                ::PostMessageA(std_dlg, WM_COMMAND, IDCANCEL, 0);
            });
        };
        CFileDialog standard(FALSE, "txt", "Text1.txt", ktextflags, "Text Documents (*.txt)|*.txt||");
        standard.m_ofn.Flags |= OFN_ENABLETEMPLATE;
        standard.m_ofn.lpTemplateName = MAKEINTRESOURCE(cspfiledlg::IDD);
        standard.m_ofn.lpstrInitialDir = dir.path().c_str();
        cspfiledlg dlg("", "Pipe Delimited", "Tab Delimited", FALSE, "txt", "Text1.txt", ktextflags,
                       "Text Documents (*.txt)|*.txt||");
        dlg.m_ofn.lpstrInitialDir = dir.path().c_str();
        mxtest::responder script{{mx::modal_kind::file_dialog, "", "", caption_of(&plain), cspfiledlg::IDD},
                                 {mx::modal_kind::file_dialog, "", "", caption_of(&ours), cspfiledlg::IDD}};
        EXPECT_EQ(standard.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_FALSE(plain.empty());
        EXPECT_EQ(ours, plain);
    }
}

}  // namespace
