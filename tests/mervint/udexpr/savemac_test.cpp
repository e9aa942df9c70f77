// The save dialog: the typing filters (the pure filter and typed text),
// the unit choices from the unit master, edit mode and Modify, message 10
// for the first missing field, the trimmed unit, the conditions note.
#include <gtest/gtest.h>

#include <string>

#include "core/cglob.h"
#include "core/svc/svcserver.h"
#include "mfc/wnd/controls.h"
#include "dlgtest.h"
#include "tempdir.h"
#include "textutil/strings.h"
#include "udexpr/csavemacdlg.h"

namespace {

using mx::modal_kind;
using field = csavemacdlg::field;

// Stands in for the dialog's owner. The dialog asks it for the edit mode on opening, and Modify
// clears the mode through it, which the tests read back from editmode.
struct owner : csavemacowner {
    int editmode = 0;
    int geteditmode() override { return editmode; }
    void clearedited() override { editmode = 0; }
};

// The unit master is current: the dialog loads it from the masters folder.
struct server : svcserver {
    // Answers locally without a connection: ticker messages are dropped and editing the connection
    // counts as cancelled.
    void tickermsg(const char*, int, const char*, const char*) override {}
    int editconnection(CWnd*, const char*, char*, int) override { return IDCANCEL; }
    const char* loginid() override { return "ann"; }
    int dfileusingmd5(const char*) override { return 0; }
};

// The data lines are in the order 3, 1, 2 while the index is on unit_code, so a list in index
// order differs from one in file order. The datasize line gives the number of data lines and must
// change with them.
const char kunitmast[] =
    "!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2\n"
    "!!schema |unitmast|unit_code si|unit_name string l20|*unitmk1 unit_code\n"
    "!!datasize 3\n"
    "!!specline |unit_code|unit_name\n"
    "!!dataline |3|Tonnes\n"
    "!!dataline |1|Rs. Crore\n"
    "!!dataline |2|%\n";

// Swaps two pieces of global state, the installed server and the masters folder, and puts both
// back after each test. A test that opens the dialog with units needs this fixture.
class SaveDialog : public ::testing::Test {
protected:
    dlgtest::sets res;
    mxtest::TempDir dir;
    server srv;
    svcserver* real = nullptr;
    char masters[cglob::kfolder] = {};
    void SetUp() override {
        // The old server and folder are saved before they are replaced, since TearDown has no
        // other way to get them back.
        real = &svc::server();
        svc::install(&srv);
        strncpyz(masters, glob.mastersdir);
        strncpyz(glob.mastersdir, dir.path().c_str());
        // Written before the test body runs, so the file is there when the dialog loads its units.
        dir.write("unitmast.dt", kunitmast);
    }
    void TearDown() override {
        // The test server is a member of the fixture, so it must be uninstalled before the fixture
        // is destroyed or the global pointer would dangle.
        svc::install(real);
        strncpyz(glob.mastersdir, masters);
        // Drops the units loaded from the temporary folder, so later tests do not find them still
        // in memory.
        glob.unitmast.reset("");
    }
};

// The filter is called without a dialog or window, so this test needs no fixture.
TEST(SaveDialogFilter, Table) {
    struct row {
        field which;
        const char* in;
        int caret;
        const char* out;
        int caretout;  // -1: untouched
    };
    // Names are lower-cased and keep letters, digits and underscores. Descriptions lose braces,
    // square brackets, quotes and line breaks, while units keep square brackets. The caret ends
    // where the last removed character stood: in "Sales-Growth 2" that is the blank, after the 11
    // letters of "salesgrowth", so it is 11 and not the end at 12.
    const row rows[] = {
        {field::name, "Sales-Growth 2", 14, "salesgrowth2", 11},
        {field::name, "ABC", 3, "abc", -1},  // lower-cased, nothing removed
        {field::name, "a_b9", 4, "a_b9", -1},
        {field::name, "a.b,c;d\r\ne", 10, "abcde", 4},
        {field::desc, "{Net} [sales]", 13, "Net sales", 9},
        {field::desc, "say \"hi\"\r\n", 10, "say hi", 6},
        {field::desc, "(a) - b%", 8, "(a) - b%", -1},
        {field::unit, "{Rs}\"", 5, "Rs", 2},
        {field::unit, "[%]", 3, "[%]", -1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.in);
        // The filter works in place, so it needs a writable copy of the table's text.
        char text[200];
        strncpyz(text, r.in);
        // Stays -1 when no character is removed, even if letters were lower-cased.
        int caret = -1;
        bool changed = csavemacdlg::filter(r.which, text, &caret);
        EXPECT_STREQ(text, r.out);
        EXPECT_EQ(caret, r.caretout);
        // Lower-casing alone counts as a change, so "ABC" gives true though its caret is
        // untouched.
        EXPECT_EQ(changed, std::string(r.in) != r.out);
    }
}

TEST_F(SaveDialog, TypingPastingAndUnits) {
    owner o;
    csavemacdlg dlg(&o);
    std::string name, desc, unit, note, prefix;
    int start = -1, end = -1;
    std::vector<std::string> units;
    mxtest::responder r({{modal_kind::dialog, "Save User-defined Expression", "", mxtest::run([&](HWND w) {
                              CWnd* d = CWnd::FromHandle(w);
                              auto* n = static_cast<CEdit*>(d->GetDlgItem(csavemacdlg::kname));
                              n->SetFocus();
                              // Puts the whole text in at once, as a paste does. The description
                              // below arrives key by key, so the filter is tested both ways.
                              n->ReplaceSel("Sales-Growth 2");
                              n->GetSel(start, end);
                              name = dlgtest::text_of(w, csavemacdlg::kname);
                              d->GetDlgItem(csavemacdlg::kdesc)->SetFocus();
                              mxtest::type_text(d->GetDlgItem(csavemacdlg::kdesc)->m_hWnd, "{Net} [sales]");
                              desc = dlgtest::text_of(w, csavemacdlg::kdesc);
                              auto* c = static_cast<CComboBox*>(d->GetDlgItem(csavemacdlg::kunit));
                              for (int i = 0; i < c->GetCount(); ++i) {
                                  CString t;
                                  c->GetLBText(i, t);
                                  units.emplace_back(t.GetString());
                              }
                              note = dlgtest::text_of(w, csavemacdlg::knote);
                              // The prefix cannot be changed.
                              d->SetDlgItemText(csavemacdlg::kprefix, "xx");
                              // Setting the text to "xx" has no effect: "user_" is read back.
                              prefix = dlgtest::text_of(w, csavemacdlg::kprefix);
                              // The blanks stay while the dialog is open and are gone in what
                              // getunit returns after OK.
                              d->SetDlgItemText(csavemacdlg::kunit, "  Rs ");
                              mxtest::press_key(w, VK_F1);
                              mxtest::click(w, IDOK);
                          }),
                          csavemacdlg::IDD}});
    // The fields are set before DoModal, which shows them. An expression with conditions such as
    // "a > 1 and b < 2" also brings up the note.
    dlg.setfields("", "", "", "  a > 1 and b < 2\r\n");
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(name, "salesgrowth2");
    EXPECT_EQ(start, 11);
    EXPECT_EQ(end, 11);
    EXPECT_EQ(desc, "Net sales");
    EXPECT_EQ(units, (std::vector<std::string>{"Rs. Crore", "%", "Tonnes"}));  // index order
    EXPECT_EQ(note, csavemacdlg::kcondnote);
    EXPECT_EQ(prefix, "user_");
    char buf[8000];
    // The getters are used after the dialog has closed, so the values must live in the dialog
    // object and not just in its controls.
    dlg.getname(buf, sizeof buf);
    EXPECT_STREQ(buf, "salesgrowth2");
    dlg.getunit(buf, sizeof buf);
    EXPECT_STREQ(buf, "Rs");
    dlg.getexpr(buf, sizeof buf);
    EXPECT_STREQ(buf, "a > 1 and b < 2");  // trimmed on opening
}

TEST_F(SaveDialog, EditModeAndModify) {
    struct row {
        const char* name;
        int editmode;
        bool edit;
        const char* aftermodify;
    };
    // The edit layout needs both an edit mode and a name, so the last two rows, with one of them
    // missing, open in the save layout. Modify takes the leading "user_" off and leaves later
    // underscores alone: "user_a_b" becomes "a_b".
    const row rows[] = {
        {"user_a_b", 1, true, "a_b"},
        {"Other_x", 1, true, "Other_x"},  // no prefix: left as shown
        {"user_a_b", 0, false, nullptr},  // the save layout
        {"", 1, false, nullptr},
    };
    for (const row& t : rows) {
        SCOPED_TRACE(t.name);
        owner o;
        o.editmode = t.editmode;
        csavemacdlg dlg(&o);
        dlg.setfields(t.name, "d", "u", "");
        std::string caption, after, aftercaption;
        // Set against the expected results where the checks depend on them, so values left unread
        // would show up.
        bool readonly = false, prefixshown = true, modifyshown = true, modifyenabled = false,
             modifyafter = true;
        mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                                  // Id 0 reads the caption of the dialog itself.
                                  caption = dlgtest::text_of(w, 0);
                                  readonly =
                                      (CWnd::FromHandle(w)->GetDlgItem(csavemacdlg::kname)->GetStyle() &
                                       ES_READONLY) != 0;
                                  prefixshown = dlgtest::visible(w, csavemacdlg::kprefix);
                                  modifyshown = dlgtest::visible(w, csavemacdlg::kmodify);
                                  modifyenabled = dlgtest::enabled(w, csavemacdlg::kmodify);
                                  if (t.edit) {
                                      mxtest::click(w, csavemacdlg::kmodify);
                                      after = dlgtest::text_of(w, csavemacdlg::kname);
                                      aftercaption = dlgtest::text_of(w, 0);
                                      modifyafter = dlgtest::enabled(w, csavemacdlg::kmodify);
                                      // Replaces the value read on opening. The check after the
                                      // loop body thus covers the save layout in all rows, whether
                                      // the dialog opened in it or Modify switched to it.
                                      prefixshown = dlgtest::visible(w, csavemacdlg::kprefix);
                                  }
                                  mxtest::click(w, IDCANCEL);
                              }),
                              csavemacdlg::IDD}});
        dlg.DoModal();
        EXPECT_EQ(caption, t.edit ? csavemacdlg::keditcaption : csavemacdlg::ksavecaption);
        EXPECT_EQ(readonly, t.edit);
        EXPECT_EQ(modifyshown, t.edit);
        // Rows in the save layout have a null expected name and never click Modify, so these
        // checks must be skipped for them.
        if (t.edit) {
            EXPECT_TRUE(modifyenabled);
            EXPECT_EQ(after, t.aftermodify);
            EXPECT_EQ(aftercaption, csavemacdlg::ksavecaption);
            EXPECT_FALSE(modifyafter);
            // Modify has told the owner that editing is over.
            EXPECT_EQ(o.editmode, 0);
        }
        EXPECT_TRUE(prefixshown);
    }
}

TEST_F(SaveDialog, MessageTenNamesTheFirstMissingField) {
    struct row {
        const char* name;
        const char* desc;
        const char* unit;
        const char* word;
    };
    // The fields are checked in the order name, description, unit, and one message names the first
    // gap: row one lacks all three but asks for the name. A unit of blanks and tabs counts as
    // missing.
    const row rows[] = {
        {"", "", "", "name"},
        {"n", "", "u", "description"},
        {"n", "d", " \t ", "unit"},
    };
    for (const row& t : rows) {
        SCOPED_TRACE(t.word);
        // The dialog also runs without an owner.
        csavemacdlg dlg(nullptr);
        dlg.setfields(t.name, t.desc, t.unit, "x");
        const std::string text =
            std::string("Please enter a ") + t.word + " to save your user-defined expression. [10]";
        // The first OK brings up the message and leaves the dialog open. All three fields are then
        // filled, so the same callback suits each row, and the second OK closes it.
        mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                                  mxtest::click(w, IDOK);  // stays open after the message
                                  CWnd::FromHandle(w)->SetDlgItemText(csavemacdlg::kname, "n");
                                  CWnd::FromHandle(w)->SetDlgItemText(csavemacdlg::kdesc, "d");
                                  CWnd::FromHandle(w)->SetDlgItemText(csavemacdlg::kunit, "u");
                                  mxtest::click(w, IDOK);
                              }),
                              csavemacdlg::IDD},
                             {modal_kind::message_box, "", text, mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    // An all-blank unit reads back empty; null fields are left as they were.
    csavemacdlg dlg(nullptr);
    dlg.setfields("n", "d", " \t\r\n ", "e");
    // Null means "keep", unlike an empty string, so the name "n" set just before survives. The
    // getters work here although the dialog was never opened.
    dlg.setfields(nullptr, nullptr, nullptr, nullptr);
    // Starts as "x", so the empty result proves that getunit wrote to the buffer.
    char buf[20] = "x";
    dlg.getunit(buf, sizeof buf);
    EXPECT_STREQ(buf, "");
    dlg.getname(buf, sizeof buf);
    EXPECT_STREQ(buf, "n");
}

}  // namespace
