// Named cell styles: "style.ini" in the working folder, the ribbon's style
// box, Save Style with its overwrite question, and applying a style.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "frame/cinputdlg.h"
#include "mfc/frame/ribbon.h"
#include "wintest.h"

namespace wintest {
namespace {

// Checks how named styles travel between a cell, the lines of "style.ini" and the ribbon's style
// box. Every test gets its own working folder, where the file is missing until a test or Save
// Style writes it. A line is the style's name, "|" and the style text. Saving and applying go
// through the main frame's commands, with dialogs answered by a responder queued beforehand; the
// tests then compare the file, the box and the cell.
class Styles : public WindowTest {
protected:
    std::string ini, cpy;
    void SetUp() override {
        WindowTest::SetUp();
        std::snprintf(glob.workdir, cglob::kfolder, "%s", glob.tmpdir);
        ini = std::string(glob.tmpdir) + "/style.ini";
        cpy = std::string(glob.tmpdir) + "/style.cpy";
    }
    void TearDown() override {
        glob.workdir[0] = 0;
        WindowTest::TearDown();
    }
    void command(UINT id) { frame->SendMessage(WM_COMMAND, id, 0); }
    CMFCRibbonComboBox* box() { return casview::stylebox(); }
    // Joins the names in box order, so one comparison covers names, order and count.
    std::string items() {
        std::string out;
        for (int i = 0; i < box()->GetCount(); ++i) out += std::string(i ? "," : "") + box()->GetItem(i);
        return out;
    }
    // Binary mode keeps the comparison byte for byte. A missing file reads as an empty string.
    std::string file() {
        std::ifstream f(ini, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // The input dialog answered OK with name.
    static mxtest::expect named(const std::string& name) {
        // The name is captured by value, since the lambda runs after named() has returned and its
        // argument may be gone.
        return {mx::modal_kind::dialog, "", "", mxtest::run([name](HWND w) {
                    char caption[64] = "";
                    ::GetWindowTextA(w, caption, sizeof caption);
                    EXPECT_STREQ(caption, "Save Style");
                    ::SendMessageA(::GetDlgItem(w, cinputdlg::cole::kvalue), WM_SETTEXT, 0,
                                   reinterpret_cast<LPARAM>(name.c_str()));
                    ::PostMessageA(w, WM_COMMAND, IDOK, 0);
                }),
                cinputdlg::cole::IDD};
    }
    static mxtest::expect cancelled() {
        return {mx::modal_kind::dialog, "", "", mxtest::answer(IDCANCEL), cinputdlg::cole::IDD};
    }
};

TEST_F(Styles, SavingTwiceAsksAndReplacesInPlace) {
    ASSERT_NE(box(), nullptr);
    casgrid* g = grids().at(0);
    g->SetCurrentCell(1, 1);
    g->togglefont(casgrid::kbold);
    {
        mxtest::responder r({named("Custom1")});
        command(IDC_SAVESTYLE);
    }
    g->SetCurrentCell(2, 2);
    g->applystyletext("chagn: 3");
    {
        mxtest::responder r({named("Other")});
        command(IDC_SAVESTYLE);
    }
    EXPECT_EQ(items(), "Custom1,Other");
    const std::string before = file();
    // rfind with position 0 matches only at the very start, so this means "begins with".
    ASSERT_EQ(before.rfind("Custom1|", 0), 0u) << before;
    // No: the dialog again; Cancel there stores nothing.
    {
        // Names match without regard to case, and the question quotes the name as typed. After No
        // the name is asked for again, hence the third reply.
        mxtest::responder r({named("custom1"),
                             {mx::modal_kind::message_box, "",
                              "A style with the name 'custom1' already exist, do you want to overwrite it?",
                              mxtest::answer(IDNO)},
                             cancelled()});
        command(IDC_SAVESTYLE);
    }
    EXPECT_EQ(file(), before);
    // Yes: the line is replaced where it stood, under the name entered.
    g->SetCurrentCell(2, 2);
    {
        // Cell (2, 2) has the alignment saved as "Other", so the stored text changes along with
        // the name.
        mxtest::responder r(
            {named("CUSTOM1"), {mx::modal_kind::message_box, "", "already exist", mxtest::answer(IDYES)}});
        command(IDC_SAVESTYLE);
    }
    const std::string after = file();
    EXPECT_EQ(after.rfind("CUSTOM1|", 0), 0u) << after;
    EXPECT_NE(after.find("\nOther|"), std::string::npos);
    EXPECT_NE(after, before);
    EXPECT_EQ(items(), "CUSTOM1,Other");
    // The copy used while rewriting must not be left behind.
    EXPECT_FALSE(std::filesystem::exists(cpy));
}

TEST_F(Styles, ANameWithABarIsRefused) {
    {
        // The bar ends the name in the file, so a name containing one could not be read back.
        mxtest::responder r(
            {named("a|b"),
             {mx::modal_kind::message_box, "", "A style name cannot contain '|'.", mxtest::answer(IDOK)},
             cancelled()});
        command(IDC_SAVESTYLE);
    }
    EXPECT_FALSE(std::filesystem::exists(ini));
    EXPECT_EQ(box()->GetCount(), 0);
}

TEST_F(Styles, ApplyingFindsTheStyleByItsOwnName) {
    {
        std::ofstream f(ini);
        // The trap is 'beta' as a font name in Alpha's line: a plain text search would stop there
        // and apply alignment 2 instead of 3.
        f << "Alpha|chagn: 2 fname: 'beta' \nbeta|chagn: 3 \n";
    }
    view->loadstylenames();
    EXPECT_EQ(items(), "Alpha,beta");
    casgrid* g = grids().at(0);
    g->SetCurrentCell(1, 1);
    // The box's text in another case still finds "beta".
    box()->RemoveAllItems();
    box()->AddItem("BETA");
    box()->SelectItem(0);
    command(IDC_STYLENAME);
    EXPECT_EQ(g->getcellattr(4), CString("3"));
    EXPECT_NE(g->getcellattr(6), CString("beta"));
    // Removing a style keeps the others.
    EXPECT_EQ(view->replacestyle("ALPHA", nullptr), 0);
    EXPECT_EQ(file(), "beta|chagn: 3 \n");
}

TEST_F(Styles, MissingOrUnwritableFilesChangeNothing) {
    view->loadstylenames();
    EXPECT_EQ(box()->GetCount(), 0);
    // The box offers a name that has no line in any file.
    box()->AddItem("Ghost");
    box()->SelectItem(0);
    casgrid* g = grids().at(0);
    g->SetCurrentCell(1, 1);
    command(IDC_STYLENAME);
    // "1" is the alignment of an untouched cell.
    EXPECT_EQ(g->getcellattr(4), CString("1"));
    // The return value is 0 here as well as after a successful removal, so the test has to look at
    // the file itself.
    EXPECT_EQ(view->replacestyle("Ghost", "chagn: 2"), 0);
    EXPECT_FALSE(std::filesystem::exists(ini));
    // The copy cannot be written: "style.ini" stays byte for byte.
    const std::string text = "One|chagn: 2\nTwo|chagn: 3\n";
    {
        std::ofstream f(ini, std::ios::binary);
        f << text;
    }
    // A folder with the copy's name makes opening the copy for writing fail.
    std::filesystem::create_directory(cpy);
    EXPECT_EQ(view->replacestyle("One", "chagn: 1"), 0);
    EXPECT_EQ(file(), text);
    std::filesystem::remove(cpy);
}

}  // namespace
}  // namespace wintest
