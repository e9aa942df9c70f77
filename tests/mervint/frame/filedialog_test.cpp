// The file dialogs with their own templates, run in the responder's run
// mode: the description line and "Next >", the two options and the choice;
// the whole standard dialog around them: where it saves, its parts in
// their rows inside the screen and again after a resize, a typed name, a
// full path or a folder, Enter and Escape, and the question before a file
// is replaced.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <filesystem>
#include <functional>
#include <string>

#include "common/tempdir.h"
#include "frame/cfiledialog.h"
#include "kittest.h"
#include "support/testkit.h"

namespace {

using kittest::text_of;

constexpr DWORD kuploadflags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOTESTFILECREATE | OFN_EXPLORER;
// OFN_OVERWRITEPROMPT is what makes the save dialog ask before it replaces a file, so
// AsksBeforeAFileIsReplaced depends on it.
constexpr DWORD ktextflags =
    OFN_HIDEREADONLY | OFN_NOTESTFILECREATE | OFN_OVERWRITEPROMPT | OFN_EXTENSIONDIFFERENT;

// A control's window rectangle in the client coordinates of w.
CRect place(HWND w, HWND ctl) {
    // Window rectangles come in screen coordinates, and ScreenToClient only shifts them, so width
    // and height stay the same whatever w is. The control need not be a child of w: a control of
    // the standard dialog can be measured in the pane's coordinates. Positions may be compared
    // only when both were taken with the same w, while widths may always be compared.
    CRect r;
    ::GetWindowRect(ctl, &r);
    CWnd::FromHandle(w)->ScreenToClient(&r);
    return r;
}

TEST(FileDialogs, NextModeArrangesTypesAndEndsWithTheName) {
    kittest::sets s;
    mxtest::TempDir dir;
    // The closing pair 1, 0 gives a dialog with "Next >" and a description that can be edited; the
    // next test passes 0, 1 and expects neither.
    cfiledialog dlg(TRUE, nullptr, nullptr, kuploadflags, "All Files (*.*)|*.*||", nullptr, 1, 0);
    // m_ofn holds a pointer and no copy, so the text it points to has to live until DoModal
    // returns.
    dlg.m_ofn.lpstrInitialDir = dir.path().c_str();
    dlg.m_ofn.lpstrTitle = "Select File to Upload";
    // DoModal blocks until the dialog ends, so the script stores what it measures in these locals
    // and the checks follow afterwards. The flags start at the opposite of what is expected, so a
    // script that did not run cannot pass.
    CRect name0, type0, namenow, typenow, edit, next, label, typelabel;
    bool okhidden = false, cancelhidden = false, enabled = false;
    std::string typed;
    // The responder has to exist before DoModal is called, because it runs the script from inside
    // the modal loop. An ASSERT in the lambda leaves only the lambda, not the test.
    mxtest::responder script{{mx::modal_kind::file_dialog, "Select File to Upload", "",
                              mxtest::run([&](HWND std_dlg) {
                                  HWND pane = dlg.m_hWnd;
                                  // Control 1148 is the name box and 1136 the type box of the
                                  // standard dialog. Both are measured before the timer fires,
                                  // since the timer handler is what moves and widens the controls.
                                  name0 = place(std_dlg, ::GetDlgItem(std_dlg, 1148));
                                  type0 = place(std_dlg, ::GetDlgItem(std_dlg, 1136));
                                  ASSERT_TRUE(mxtest::fire_timer(pane, cfiledialog::ktimer));
                                  namenow = place(std_dlg, ::GetDlgItem(std_dlg, 1148));
                                  typenow = place(std_dlg, ::GetDlgItem(std_dlg, 1136));
                                  // From here on the rectangles are in the pane's coordinates.
                                  // They are compared with namenow, which is in the dialog's
                                  // coordinates, by width only.
                                  edit = place(pane, ::GetDlgItem(pane, cfiledialog::kdescription));
                                  next = place(pane, ::GetDlgItem(pane, cfiledialog::knext));
                                  label = place(pane, ::GetDlgItem(pane, cfiledialog::klabel));
                                  // The type label belongs to the standard dialog but is measured
                                  // against the pane, so that its left edge can be compared
                                  // directly with the pane's own label.
                                  typelabel = place(pane, ::GetDlgItem(std_dlg, 1089));
                                  okhidden = !::IsWindowVisible(::GetDlgItem(std_dlg, IDOK));
                                  cancelhidden = !::IsWindowVisible(::GetDlgItem(std_dlg, IDCANCEL));
                                  HWND desc = ::GetDlgItem(pane, cfiledialog::kdescription);
                                  enabled = ::IsWindowEnabled(desc);
                                  // The click puts the focus into the description before the keys
                                  // are sent. One character more than the limit is typed, so 151
                                  // go in and 150 must remain.
                                  mxtest::click_at(desc, 3, 3);
                                  mxtest::type_text(desc, std::string(151, 'd').c_str());
                                  typed = text_of(desc);
                                  ::SetWindowTextA(::GetDlgItem(std_dlg, 1148), "upload.dat");
                                  // "Next >" takes the place of the hidden OK button: it must end
                                  // DoModal with IDOK and take the name box's text as the file
                                  // name, joined to the initial folder.
                                  mxtest::click(pane, cfiledialog::knext);
                              }),
                              cfiledialog::IDD}};
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The boxes grow by 100 pixels to the right only. A name box at left 80 with width 300 would
    // end up at left 80 with width 400.
    EXPECT_EQ(namenow.Width(), name0.Width() + 100);
    EXPECT_EQ(namenow.left, name0.left);
    EXPECT_EQ(typenow.Width(), type0.Width() + 100);
    // Rectangles of zero size compare just the top left corners, since the widths are meant to
    // differ.
    EXPECT_EQ(CRect(namenow.left, namenow.top, namenow.left, namenow.top),
              CRect(name0.left, name0.top, name0.left, name0.top));
    // In the pane's coordinates: the edit under the name box with its new
    // width, "Next >" ending where the name box ends, the label under
    // the type label.
    EXPECT_EQ(edit.Width(), namenow.Width());
    EXPECT_EQ(label.left, typelabel.left);
    // The edit begins where the name box begins, so measuring from edit.left stands in for
    // measuring from the name box. With the edit at 10 and a width of 400, the button has to end
    // at 410.
    EXPECT_EQ(next.right - edit.left, namenow.Width()) << "Next > meets the name box's right edge";
    EXPECT_TRUE(okhidden);
    EXPECT_TRUE(cancelhidden);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(typed, std::string(150, 'd'));
    // The window is gone by now, so the description must have been copied into the dialog object
    // before it closed.
    EXPECT_EQ(std::string(dlg.description.GetString()), std::string(150, 'd'));
    EXPECT_EQ(std::string(dlg.GetPathName().GetString()), dir.path() + "/upload.dat");
}

TEST(FileDialogs, ReadOnlyWithoutNextMode) {
    kittest::sets s;
    mxtest::TempDir dir;
    cfiledialog dlg(TRUE, nullptr, nullptr, kuploadflags, "All Files (*.*)|*.*||", nullptr, 0, 1);
    dlg.m_ofn.lpstrInitialDir = dir.path().c_str();
    CRect name, edit;
    // Again the opposite of the expected results, so each check needs the script to have run.
    bool nexthidden = false, okshown = false, enabled = true;
    mxtest::responder script{{mx::modal_kind::file_dialog, "", "", mxtest::run([&](HWND std_dlg) {
                                  HWND pane = dlg.m_hWnd;
                                  // The timer is needed without "Next >" as well, because it also
                                  // lines the description up with the name box.
                                  ASSERT_TRUE(mxtest::fire_timer(pane, cfiledialog::ktimer));
                                  name = place(pane, ::GetDlgItem(std_dlg, 1148));
                                  edit = place(pane, ::GetDlgItem(pane, cfiledialog::kdescription));
                                  nexthidden = !::IsWindowVisible(::GetDlgItem(pane, cfiledialog::knext));
                                  okshown = ::IsWindowVisible(::GetDlgItem(std_dlg, IDOK));
                                  enabled = ::IsWindowEnabled(::GetDlgItem(pane, cfiledialog::kdescription));
                                  // OK and Cancel stay in use in this mode, so the standard Cancel
                                  // button is what ends the dialog.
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
        // The final argument 1 hides the two option buttons; the Excel dialog below leaves it out
        // and shows them. The choice starts at 1 and is set to 2 before the dialog is shown.
        cspfiledlg dlg("Save As Text (Tab Delimited format)", "Pipe Delimited", "Tab Delimited", FALSE, "txt",
                       "Text1.txt", ktextflags, "Text Documents (*.txt)|*.txt||", nullptr, 1);
        dlg.m_ofn.lpstrInitialDir = dir.path().c_str();
        EXPECT_EQ(dlg.choice, 1);
        EXPECT_EQ(dlg.setchoice(2), 0);
        bool hidden = false;
        mxtest::responder script{{mx::modal_kind::file_dialog, "Save As Text (Tab Delimited format)", "",
                                  mxtest::run([&](HWND std_dlg) {
                                      // The pane's window exists only while the dialog is up, so
                                      // its handle is read inside the script. OK is posted, not
                                      // sent, so the dialog handles it after the script has
                                      // returned.
                                      HWND pane = dlg.m_hWnd;
                                      hidden = !::IsWindowVisible(::GetDlgItem(pane, cspfiledlg::kfirst)) &&
                                               !::IsWindowVisible(::GetDlgItem(pane, cspfiledlg::ksecond));
                                      ::PostMessageA(std_dlg, WM_COMMAND, IDOK, 0);
                                  }),
                                  cspfiledlg::IDD}};
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(hidden);
        // The hidden buttons must not write their own state over the choice when OK is handled, so
        // the 2 given beforehand has to survive.
        EXPECT_EQ(dlg.choice, 2);
        EXPECT_EQ(std::string(dlg.GetPathName().GetString()), dir.path() + "/Text1.txt");
    }
    // The Excel export: shown, the first checked, a click on the second.
    {
        cspfiledlg dlg("Export to Excel", "Entire File", "Selection", FALSE, "xlsx", "Book1.xlsx",
                       OFN_HIDEREADONLY | OFN_NOTESTFILECREATE, "Excel Files (*.xlsx)|*.xlsx||");
        dlg.m_ofn.lpstrInitialDir = dir.path().c_str();
        std::string first, second;
        // The value -1 is neither BST_CHECKED nor BST_UNCHECKED, so a button state that was not
        // read shows up as a failure.
        int checked1 = -1, checked2 = -1, before = 0;
        mxtest::responder script{{mx::modal_kind::file_dialog, "Export to Excel", "",
                                  mxtest::run([&](HWND std_dlg) {
                                      HWND pane = dlg.m_hWnd;
                                      HWND b1 = ::GetDlgItem(pane, cspfiledlg::kfirst);
                                      HWND b2 = ::GetDlgItem(pane, cspfiledlg::ksecond);
                                      // The suffix lets one comparison cover caption and
                                      // visibility together: a hidden first button would read
                                      // "Entire File hidden" and fail.
                                      first = text_of(b1) + (::IsWindowVisible(b1) ? "" : " hidden");
                                      second = text_of(b2) + (::IsWindowVisible(b2) ? "" : " hidden");
                                      checked1 = static_cast<int>(::SendMessageA(b1, BM_GETCHECK, 0, 0));
                                      checked2 = static_cast<int>(::SendMessageA(b2, BM_GETCHECK, 0, 0));
                                      // The choice is read before the click. BM_CLICK is sent and
                                      // takes effect at once, whereas OK is posted and comes
                                      // later, so the dialog closes with the second option already
                                      // chosen.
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
        // Returns a script step that stores the dialog's title and cancels. The step runs after
        // caption_of has returned, so it keeps the pointer by value, and the string behind it must
        // outlive the responder.
        auto caption_of = [](std::string* out) {
            return mxtest::run([out](HWND std_dlg) {
                *out = text_of(std_dlg);
                ::PostMessageA(std_dlg, WM_COMMAND, IDCANCEL, 0);
            });
        };
        CFileDialog standard(FALSE, "txt", "Text1.txt", ktextflags, "Text Documents (*.txt)|*.txt||");
        // The plain dialog gets the same template as ours, so both script entries can name the
        // same template and the title is what is left to compare.
        standard.m_ofn.Flags |= OFN_ENABLETEMPLATE;
        standard.m_ofn.lpTemplateName = MAKEINTRESOURCE(cspfiledlg::IDD);
        standard.m_ofn.lpstrInitialDir = dir.path().c_str();
        cspfiledlg dlg("", "Pipe Delimited", "Tab Delimited", FALSE, "txt", "Text1.txt", ktextflags,
                       "Text Documents (*.txt)|*.txt||");
        dlg.m_ofn.lpstrInitialDir = dir.path().c_str();
        // The entries are used in order, the first for the plain dialog and the second for ours,
        // so the two DoModal calls below must keep that order.
        mxtest::responder script{{mx::modal_kind::file_dialog, "", "", caption_of(&plain), cspfiledlg::IDD},
                                 {mx::modal_kind::file_dialog, "", "", caption_of(&ours), cspfiledlg::IDD}};
        EXPECT_EQ(standard.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // Without this check two empty titles would compare equal and the test would prove
        // nothing.
        EXPECT_FALSE(plain.empty());
        EXPECT_EQ(ours, plain);
    }
}

// The save dialog of the text export as the user meets it.
class WholeDialog : public ::testing::Test {
protected:
    kittest::sets s;
    mxtest::TempDir dir;

    // Points at the dialog on saveastext's stack while DoModal runs and is null otherwise. The
    // script is written before that dialog exists, so it reaches the pane through this member when
    // it runs.
    cspfiledlg* current = nullptr;

    // The text export's dialog, run by drive with the standard dialog and
    // the pane.
    mxtest::expect dialog(std::function<void(HWND std_dlg, HWND pane)> drive) {
        // The callable is captured by value because the parameter is gone when the dialog finally
        // appears. Whatever drive itself refers to must live until saveastext returns.
        return {mx::modal_kind::file_dialog, "Save As Text", "",
                mxtest::run([this, drive](HWND std_dlg) { drive(std_dlg, current->m_hWnd); }),
                cspfiledlg::IDD};
    }
    // Shows the dialog: its answer, the path in *path.
    int saveastext(std::string* path) {
        // The first filter, *.txt, is the one in force at the start. The default extension txt is
        // what completes a name typed without one.
        cspfiledlg dlg("Save As Text", "Pipe Delimited", "Tab Delimited", FALSE, "txt", "Text1.txt",
                       ktextflags, "Text Documents (*.txt)|*.txt|All Files (*.*)|*.*||");
        dlg.m_ofn.lpstrInitialDir = dir.path().c_str();
        current = &dlg;
        const int code = static_cast<int>(dlg.DoModal());
        // Cleared before dlg is destroyed at the end of the function, so no pointer to a dead
        // dialog remains. The path is filled in after a cancel too, so callers have to look at the
        // returned code first.
        current = nullptr;
        *path = dlg.GetPathName().GetString();
        return code;
    }
    // The keys go to the dialog window and not to a named control, so the text reaches the name
    // box only if the focus is there, as it is for a user who starts typing at once. Enter then
    // acts as the default button.
    static void type(HWND w, const char* text) {
        ASSERT_TRUE(mxtest::keyboard_type(w, text));
        ASSERT_TRUE(mxtest::keyboard_key(w, VK_RETURN));
    }
};

TEST_F(WholeDialog, ShowsWhereItSavesWithEveryPartInItsRow) {
    // One entry of each sort: a file that fits *.txt, a folder, and a file that the chosen type
    // must keep out of the list.
    dir.write("old.txt", "x");
    std::filesystem::create_directories(dir.path() + "/sub");
    dir.write("other.dat", "x");
    std::string folder, list, name, type;
    // The first row of rectangles is taken as the dialog opens; those ending in 2 hold the same
    // parts after the resize.
    CRect win, client, names, types, area, ok, cancel, pane, look;
    CRect names2, types2, area2, pane2, client2;
    bool namevisible = false;
    std::string path;
    mxtest::responder r({dialog([&](HWND d, HWND p) {
        ::GetWindowRect(d, &win);
        ::GetClientRect(d, &client);
        folder = text_of(::GetDlgItem(d, 1137));
        look = place(d, ::GetDlgItem(d, 1137));
        name = text_of(::GetDlgItem(d, 1148));
        type = text_of(::GetDlgItem(d, 1136));
        namevisible = ::IsWindowVisible(::GetDlgItem(d, 1148));
        names = place(d, ::GetDlgItem(d, 1148));
        types = place(d, ::GetDlgItem(d, 1136));
        // Control 1119 is the list of files and folders, and 1137 above is the box that shows the
        // current folder.
        area = place(d, ::GetDlgItem(d, 1119));
        ok = place(d, ::GetDlgItem(d, IDOK));
        cancel = place(d, ::GetDlgItem(d, IDCANCEL));
        pane = place(d, p);
        HWND lb = ::GetDlgItem(d, 1119);
        const int n = static_cast<int>(::SendMessageA(lb, LB_GETCOUNT, 0, 0));
        // The entries are joined in list order, so the later comparison checks their order as well
        // as their names.
        for (int i = 0; i < n; ++i) {
            // LB_GETTEXT is given no buffer size, so the names created for this test have to stay
            // shorter than this array.
            char text[200] = "";
            ::SendMessageA(lb, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            list += std::string(text) + ";";
        }
        // A larger window: the list takes the room, the rows stay at the bottom.
        CWnd::FromHandle(d)->SetWindowPos(nullptr, 0, 0, win.Width() + 200, win.Height() + 150,
                                          SWP_NOMOVE | SWP_NOZORDER);
        // The waiting messages are run first, so that the second set of rectangles shows the
        // finished layout.
        mxtest::pump();
        ::GetClientRect(d, &client2);
        names2 = place(d, ::GetDlgItem(d, 1148));
        types2 = place(d, ::GetDlgItem(d, 1136));
        area2 = place(d, ::GetDlgItem(d, 1119));
        pane2 = place(d, p);
        // Escape comes last, since the controls cannot be measured once the dialog has closed.
        ASSERT_TRUE(mxtest::keyboard_key(d, VK_ESCAPE));
    })});
    const int code = saveastext(&path);
    EXPECT_EQ(code, IDCANCEL) << "Escape closes it";
    // Where it saves, what it offers, and the type chosen.
    EXPECT_EQ(folder, dir.path());
    EXPECT_EQ(list, "sub/;old.txt;") << "folders first; files of the chosen type";
    EXPECT_EQ(name, "Text1.txt");
    EXPECT_TRUE(namevisible);
    EXPECT_EQ(type, "Text Documents (*.txt)");
    // Inside the screen, not at its corner unless the screen is that small.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The QRect is built from a width and height because its right edge is inclusive while a
    // CRect's is not; passing win.right would make it one pixel too wide.
    EXPECT_TRUE(screen.contains(QRect(win.left, win.top, win.Width(), win.Height())))
        << win.left << "," << win.top;
    EXPECT_GT(client.Width(), 450);
    // Rows top to bottom: the folder, the list, the name, the type, the pane.
    EXPECT_LT(look.bottom, area.top);
    // A CRect's bottom lies just outside it, so equal values mean that two rows touch without
    // overlapping. The strict comparisons ask for a real gap.
    EXPECT_LE(area.bottom, names.top);
    EXPECT_LE(names.bottom, types.top);
    EXPECT_LE(types.bottom, pane.top);
    EXPECT_EQ(pane.bottom, client.bottom);
    EXPECT_LT(names.right, ok.left);
    EXPECT_LT(types.right, cancel.left);
    // OK shares the row of the name box and Cancel the row of the type box.
    EXPECT_EQ(ok.top, names.top);
    EXPECT_EQ(cancel.top, types.top);
    EXPECT_LE(names.Height(), 30) << "a one-line box";
    // After the resize (the window 200 by 150 pixels larger).
    const int dw = client2.Width() - client.Width(), dh = client2.Height() - client.Height();
    EXPECT_GE(dw, 200);
    EXPECT_GE(dh, 150);
    EXPECT_EQ(names2.top - names.top, dh);
    EXPECT_EQ(types2.top - types.top, dh);
    EXPECT_EQ(pane2.bottom, client2.bottom);
    EXPECT_EQ(area2.Width() - area.Width(), dw);
    EXPECT_EQ(area2.Height() - area.Height(), dh);
    EXPECT_EQ(names2.Width() - names.Width(), dw);
}

// What the user types in the name box, then Enter.
TEST_F(WholeDialog, TypedNamesPathsAndFolders) {
    std::filesystem::create_directories(dir.path() + "/sub");
    // A typed name without an extension gets .txt, while report.txt is not given a second one.
    // Typing a folder and Enter only moves the dialog there: "sub" and then "inner" must end as
    // inner.txt inside sub, with a single dialog shown.
    struct row {
        const char* what;
        std::vector<std::string> typed;  // each followed by Enter
        std::string want;                // "" cancelled
    } rows[] = {
        {"the offered name replaced", {"zz"}, dir.path() + "/zz.txt"},
        {"a name with its extension", {"report.txt"}, dir.path() + "/report.txt"},
        {"a full path", {dir.path() + "/sub/full"}, dir.path() + "/sub/full.txt"},
        {"a folder, then a name", {"sub", "inner"}, dir.path() + "/sub/inner.txt"},
        {"a folder path, then a name", {dir.path() + "/sub", "x.txt"}, dir.path() + "/sub/x.txt"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        std::string path, seen;
        // The responder is made anew for each row, so every row starts with a fresh dialog in the
        // initial folder.
        mxtest::responder script({dialog([&](HWND d, HWND) {
            for (const std::string& t : r.typed) {
                // Notes the folder shown before each entry is typed, for the failure message. In
                // the row with "sub" and "inner" the second note should be the sub folder.
                seen += text_of(::GetDlgItem(d, 1137)) + "|";
                type(d, t.c_str());
            }
        })});
        const int code = saveastext(&path);
        EXPECT_EQ(code, IDOK);
        EXPECT_EQ(path, r.want) << seen;
    }
    // A folder that is not there is named, and the dialog stays.
    std::string path;
    {
        mxtest::responder script(
            {dialog([&](HWND d, HWND) {
                 // Enter brings up the message box, which the second entry answers while this step
                 // is still under way. Escape afterwards needs the dialog to be open still, and it
                 // is what gives IDCANCEL below.
                 type(d, (dir.path() + "/none/x").c_str());
                 ASSERT_TRUE(mxtest::keyboard_key(d, VK_ESCAPE));
             }),
             {mx::modal_kind::message_box, "Save As Text", "Path does not exist", mxtest::answer(IDOK)}});
        EXPECT_EQ(saveastext(&path), IDCANCEL);
    }
}

// A file that is there is replaced only after the user says so.
TEST_F(WholeDialog, AsksBeforeAFileIsReplaced) {
    // Typing "old" has to lead to this file, so the question must be asked about the name after
    // its extension has been added.
    dir.write("old.txt", "kept");
    std::string path, still;
    mxtest::responder script(
        {dialog([&](HWND d, HWND) {
             // The first Enter meets the answer No and the second the answer Yes, in the order of
             // the box entries below. The name box is read between them to show that the refusal
             // left the text as typed, without the extension.
             type(d, "old");
             still = text_of(::GetDlgItem(d, 1148));
             type(d, "old");
         }),
         {mx::modal_kind::message_box, "Save As Text", "old.txt already exists", mxtest::answer(IDNO)},
         {mx::modal_kind::message_box, "Save As Text", "Do you want to replace it?", mxtest::answer(IDYES)}});
    // IDOK can come only from the second attempt, since the refused one must leave the dialog
    // open.
    EXPECT_EQ(saveastext(&path), IDOK);
    EXPECT_EQ(path, dir.path() + "/old.txt");
    EXPECT_EQ(still, "old") << "No keeps the dialog with the name";
}

}  // namespace
