// "Subsidiaries" end to end in the main frame: opened by its navigator row,
// the subsidiary master fetched from the stand-in and handed to the first
// page, names found and sent from the first tab, the second tab's query,
// the refusals, recall and paste across the tabs, the saved state, the
// full load and the dates a disabled combo leaves unchecked.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "coinfo/csubdlg.h"
#include "cofix.h"
#include "namesfix.h"
#include "tempdir.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;
using namesfix::header;
using namesfix::rows;
using strings = std::vector<std::string>;

// Wording expected when the options outgrow the command; it is compared whole, with its number.
const char kmsg8[] = "Query command is too large to execute. Please reduce the selections. [8]";

// Builds the frame on masters of its own, so the tests know the names: two begin with ABC, one
// with XYZ, and all three end in LTD. A search for ABC therefore gives two rows and the pattern
// ltd gives three.
class SubRoad : public cofix::road<csubdlg> {
protected:
    void SetUp() override {
        road::SetUp();
        vocab.use(link.work);
        // The file named in a row comes back in the sent command as -awstmpl: subcos.rcs from the
        // first tab, subos.rcs from the second. A mix-up of the two rows would show there.
        put("masters/masters/qoutput.dt",
            cofix::qoutput({{"Select Company by Subsidiary Name", 1, "OSC", "subcos.rcs", ""},
                            {"Subsidiaries", 1, "OSC", "subos.rcs", ""}}));
        put("masters/masters/mrsbsdi.dt", cofix::master("mrsbsdi", "mrsbskey", {"subsi_name_mst"},
                                                        {"ABC FOODS LTD", "ABC STEEL LTD", "XYZ LTD"}));
        start();
        open("Subsidiaries");
        page = dlg->allpage.get();
        // A fatal failure in SetUp keeps the test body from running, so the tests use page without
        // a check of their own.
        ASSERT_NE(page, nullptr);
    }
    namesfix::datevocab vocab;
    csuballdlg* page = nullptr;
    HWND hwnd() { return dlg->m_hWnd; }
    // Fires the search timer by hand instead of waiting out its delay, then pumps the messages so
    // that the found list is ready for the caller. A failed ASSERT leaves just this helper; the
    // calling test goes on.
    void autosearch(const char* text) {
        namesfix::type(page, cfdialog::ksearch, text);
        ASSERT_TRUE(mxtest::fire_timer(page->m_hWnd, cfdialog::ksearchtimer));
        mxtest::pump();
    }
    void click(CWnd* w, int id) {
        ASSERT_TRUE(mxtest::click(w->m_hWnd, id)) << id;
        mxtest::pump();
    }
    // Clicks the middle of the tab's heading instead of selecting it from code, because a tab
    // control does not notify its parent of a selection made by message. The last check confirms
    // that the dialog followed.
    void tab(int n) {
        CRect r;
        ASSERT_TRUE(dlg->tabs.GetItemRect(n, &r));
        ASSERT_TRUE(mxtest::click_at(dlg->tabs.m_hWnd, r.CenterPoint().x, r.CenterPoint().y));
        mxtest::pump();
        ASSERT_EQ(dlg->curtab(), n);
    }
    // The ticker and message window helpers last for this one click and are gone when press
    // returns, so a test may press several times.
    void press(int id) {
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        click(dlg, id);
    }
};

TEST_F(SubRoad, RowsSendTheirCommands) {
    const struct {
        const char* what;
        int radio;  // 0: the second tab
        const char* cmd;
    } cases[] = {
        {"all", csuballdlg::kallradio,
         "QueryOnAllSubsidiaries -l{o} -ol{x}  -names{ABC FOODS LTD|ABC STEEL LTD} -option{All} -qt{S} "
         "-refyear{L} -outyear{AP} -awstmpl{subcos.rcs|1} -repeatcompinaws{0}"},
        {"dropped", csuballdlg::kdroppedradio,
         "QueryOnDroppedSubsidiaries -l{o} -ol{x}  -names{ABC FOODS LTD|ABC STEEL LTD} -option{Dropped} "
         "-qt{S} "
         "-refyear{L} -outyear{AP} -awstmpl{subcos.rcs|1} -repeatcompinaws{0}"},
        {"merovan companies", 0,
         "QueryOnCompanySubsidiaries -l{a} -ol{x}  -refyear{L} -awstmpl{subos.rcs|1} -repeatcompinaws{0}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tab(0);
        ASSERT_EQ(cvu::cmd(dlg, "clearall"), 0);
        // The queue keeps the commands of earlier rounds, so the test checks that it grew by one
        // and compares the newest entry.
        const std::size_t before = queued().size();
        if (c.radio) {
            namesfix::clickradio(page, c.radio);
            autosearch("ABC");
            click(page, cfdialog::kaddall);
        } else {
            // No name is picked here: this tab's command carries no -names, -option or -outyear,
            // and the output date is hidden to match.
            tab(1);
            EXPECT_FALSE(dlgtest::visible(hwnd(), cqdialog::koutdates));
            EXPECT_FALSE(dlgtest::enabled(hwnd(), cqdialog::kall));
        }
        press(cqdialog::knew);
        ASSERT_EQ(queued().size(), before + 1);
        EXPECT_EQ(queued().back(), c.cmd);
        // The rest reads the name list and the radio of the first tab, which the second tab's case
        // does not set.
        if (!c.radio) continue;
        // The selection stays after the send; recall brings it back too.
        EXPECT_EQ(rows(page->sellist), (strings{"ABC FOODS LTD", "ABC STEEL LTD"}));
        ASSERT_EQ(cvu::cmd(dlg, "clearall"), 0);
        EXPECT_TRUE(rows(page->sellist).empty());
        EXPECT_EQ(cvu::cmd(dlg, "recall"), 0);
        EXPECT_EQ(rows(page->sellist), (strings{"ABC FOODS LTD", "ABC STEEL LTD"}));
        EXPECT_TRUE(dlgtest::checked(page->m_hWnd, c.radio));
    }
}

// Row 9; And sends an empty list without the check.
TEST_F(SubRoad, EmptySelection) {
    {
        // The block ends the responder before the next press, which must send without a message
        // box.
        mxtest::responder r(
            {{modal_kind::message_box, "", "No Subsidiaries selected. [6]", mxtest::answer(IDOK)}});
        press(cqdialog::knew);
    }
    EXPECT_TRUE(queued().empty());
    namesfix::clickradio(dlg, cqdialog::kinos);
    press(cqdialog::kand);
    ASSERT_EQ(queued().size(), 1u);
    // With a start position of 0, rfind can match at the very beginning only, so this is a prefix
    // test; the options after -qt are left open.
    EXPECT_EQ(queued()[0].rfind("QueryOnAllSubsidiaries -l{a} -ol{a}  -names{} -option{All} -qt{S}", 0), 0u)
        << queued()[0];
}

TEST_F(SubRoad, SearchesHeadingsAndPaste) {
    autosearch("ABC");
    EXPECT_EQ(rows(page->foundlist), (strings{"ABC FOODS LTD", "ABC STEEL LTD"}));
    EXPECT_EQ(header(page->foundlist), "Subsidiary Names: 2");
    // Finding names does not select them: two rows are found, yet the count stays at 0 of the 200
    // allowed.
    EXPECT_EQ(header(page->sellist), "Selected Subsidiary Names: (0/200)");
    EXPECT_EQ(dlgtest::text_of(page->m_hWnd, csuballdlg::kdroppedradio), "Dropped Subsidiaries");
    // The pattern is lower case and stands at the end of the names, so a hit on all three shows a
    // match that ignores case and is not tied to the start.
    namesfix::type(page, cfdialog::kpattern, "ltd");
    click(page, cfdialog::kpatternbtn);
    EXPECT_EQ(rows(page->foundlist), (strings{"ABC FOODS LTD", "ABC STEEL LTD", "XYZ LTD"}));
    char msg[200] = "", text[200] = "";
    int start = 0, end = 0;
    ASSERT_EQ(page->beginembsearch(msg, sizeof msg, "XYZ", &start, &end), 0);
    EXPECT_STREQ(msg, "Searching Subsidiaries");
    // The end of the range is the number of names in the master, three here.
    EXPECT_EQ(end, 3);
    long id = 0;
    int merge = 0;
    // The first step answers -2 and finds nothing, but its message already counts one name of
    // three as searched.
    EXPECT_EQ(page->nextembsearch(msg, sizeof msg, text, sizeof text, "XYZ", 0, 0, &id, &merge), -2);
    EXPECT_STREQ(msg, "Searching Subsidiaries 1 out of 3 Subsidiaries (Found: 0)");
    page->endembsearch();
    // Menu 390 on the page's found list.
    namesfix::setclip("xyz ltd|abc ltd");
    // Clear empties the list first, so the rows seen after Paste can come from the clipboard
    // alone.
    namesfix::menu([this] { page->foundmenu(CPoint(10, 10)); }, "Copy\nPaste\n&Clear\n", {},
                   cnamesrch::kclear);
    namesfix::menu([this] { page->foundmenu(CPoint(10, 10)); }, "Paste", {cnamesrch::kcopy},
                   cnamesrch::kpaste);
    // Pasted text is matched against the master: xyz ltd comes back in the master's own spelling,
    // while abc ltd is no full name there and is dropped.
    EXPECT_EQ(rows(page->foundlist), strings{"XYZ LTD"});
}

// The full load walks the index to its end; the search within the loaded
// rows then highlights.
TEST_F(SubRoad, FullLoadEnds) {
    EXPECT_EQ(page->fullload(0), 0);
    EXPECT_EQ(page->fullyloaded, 1);
    EXPECT_EQ(rows(page->foundlist), (strings{"ABC FOODS LTD", "ABC STEEL LTD", "XYZ LTD"}));
    EXPECT_EQ(page->fullload(0), 0);  // again: the same rows, once each
    EXPECT_EQ(rows(page->foundlist).size(), 3u);
    // XYZ LTD is the third row, so this 0 is a result code and not the index of the row found.
    EXPECT_EQ(page->findloaded("XYZ*"), 0);
}

TEST_F(SubRoad, RecallAndPasteAcrossTabs) {
    // The third clip shows two leniencies: the verb matches in lower case, and in A,1|B the bar
    // parts the names while the text after the comma is dropped, leaving A and B. The third and
    // fourth clips carry no -refyear, so their L is what the field holds after the clearing.
    const struct {
        const char* clip;
        int tab;  // -1: the tab stays
        int radio;
        strings names;
        const char* refyear;
    } cases[] = {
        {"QueryOnCompanySubsidiaries -l{a} -ol{x} -refyear{LA}", 1, 0, {}, "LA"},
        {"QueryOnDroppedSubsidiaries -l{o} -ol{x} -names{XYZ LTD} -option{Dropped} -qt{S} -refyear{L}",
         0,
         csuballdlg::kdroppedradio,
         {"XYZ LTD"},
         "L"},
        {"queryonnewsubsidiaries -names{A,1|B} -option{All}", 0, csuballdlg::knewradio, {"A", "B"}, "L"},
        {"QueryOnSomethingElse -names{A}", -1, 0, {}, "L"},
    };
    // Each clip is pasted from both tabs, so a recognised command must switch the tab when it
    // belongs to the other one and stay when it does not.
    for (int from : {0, 1})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.clip) + " from tab " + std::to_string(from));
            tab(0);
            ASSERT_EQ(cvu::cmd(dlg, "clearall"), 0);
            tab(from);
            namesfix::setclip(c.clip);
            cvu::cmd(dlg, "paste");
            // A tab of -1 marks the unknown command, for which the tab that was open before the
            // paste must still be open.
            EXPECT_EQ(dlg->curtab(), c.tab < 0 ? from : c.tab);
            if (c.radio) {
                EXPECT_TRUE(dlgtest::checked(page->m_hWnd, c.radio));
            }
            // Where no names are expected, the list must still be empty from the clearall above.
            EXPECT_EQ(rows(page->sellist), c.names);
            EXPECT_EQ(dlgtest::text_of(hwnd(), cqdialog::kqueryon), c.refyear);
            // The second tab disables kall, as RowsSendTheirCommands checks, so kinos must be the
            // button that is set there.
            if (c.tab == 1) {
                EXPECT_TRUE(dlgtest::checked(hwnd(), cqdialog::kinos));
            }
        }
    // Names over 20000 characters are skipped whole.
    tab(0);
    ASSERT_EQ(cvu::cmd(dlg, "clearall"), 0);
    // The list is exactly 20000 characters long, so the limit already holds at that length. The
    // answer is still 0: a list dropped for its length does not fail the recall.
    EXPECT_EQ(dlg->recallcmd(("QueryOnAllSubsidiaries -names{" + std::string(20000, 'N') + "}").c_str(), 0),
              0);
    EXPECT_TRUE(rows(page->sellist).empty());
}

// The saved state holds the options without a verb: the names and the
// radio come back on the first tab.
TEST_F(SubRoad, SavedStateRestoresNamesAndOption) {
    tab(1);
    page->setsellist("ABC FOODS LTD|XYZ LTD", "|", ",");
    // CheckRadioButton moves the mark without a click notice, so the page's click handling does
    // not run here.
    page->CheckRadioButton(csuballdlg::kallradio, csuballdlg::kdroppedradio, csuballdlg::kdroppedradio);
    tab(0);
    std::vector<char> text(20000);
    // The qualified name calls the base class's version directly. Its text comes first and the
    // dialog's own options are written over its terminator, with the size cut by the part already
    // used, so both form one string.
    ASSERT_EQ(dlg->cqdialog::getoptions(text.data(), 20000), 0);
    const std::size_t at = std::strlen(text.data());
    ASSERT_EQ(dlg->getoptions(text.data() + at, static_cast<int>(20000 - at)), 0);
    const std::string state = text.data();
    // The three verbs sent in RowsSendTheirCommands all contain this word, so its absence shows
    // that no verb was saved and the recall cannot choose the tab by one.
    EXPECT_EQ(state.find("Subsidiaries"), std::string::npos) << state;
    tab(1);
    ASSERT_EQ(cvu::cmd(dlg, "clearall"), 0);
    // Radio and names are changed while the second tab is open, so the tab, the option and the
    // list all have to be brought back by the recall.
    page->CheckRadioButton(csuballdlg::kallradio, csuballdlg::kdroppedradio, csuballdlg::kallradio);
    page->removeall();
    EXPECT_EQ(dlg->recallcmd(state.c_str(), 0), 0);
    EXPECT_EQ(dlg->curtab(), 0);
    EXPECT_EQ(rows(page->sellist), (strings{"ABC FOODS LTD", "XYZ LTD"}));
    EXPECT_TRUE(dlgtest::checked(page->m_hWnd, csuballdlg::kdroppedradio));
    // The date is disabled along with the restored mark, though no radio was clicked: the option's
    // effect comes back too.
    EXPECT_FALSE(dlgtest::enabled(hwnd(), cqdialog::koutdates));
}

// Options that do not fit: message 8, shown once; nothing sent.
TEST_F(SubRoad, OversizedOptionsShowOneMessage) {
    // The names alone come to 150 times 150 letters, 22500 characters before digits and
    // separators, yet 150 rows stay under the 200 allowed, so it is the length that is refused.
    // The number at the end keeps the names apart once the letters repeat after 26 rows.
    for (int i = 0; i < 150; ++i)
        page->sellist.addrow(
            ("|~|0||" + std::string(150, static_cast<char>('A' + i % 26)) + std::to_string(i)).c_str(), 0, -1,
            -2);
    {
        // One entry stands for one message box, although several steps of the send could notice
        // the lack of room.
        mxtest::responder r({{modal_kind::message_box, "", kmsg8, mxtest::answer(IDOK)}});
        press(cqdialog::knew);
    }
    EXPECT_TRUE(queued().empty());
}

// New and Dropped disable the output date: it is then not checked. All
// enables and checks it again.
TEST_F(SubRoad, DisabledDateIsNotChecked) {
    // A name has to be selected first, or the send would stop at message 6 before any date
    // matters.
    autosearch("XYZ");
    click(page, cfdialog::kaddall);
    namesfix::clickradio(page, csuballdlg::knewradio);
    EXPECT_EQ(dlgtest::text_of(hwnd(), cqdialog::koutdates), "AP");
    EXPECT_FALSE(dlgtest::enabled(hwnd(), cqdialog::koutdates));
    // Text can be set from code in a disabled control, which puts a bad date where the user could
    // not type one.
    dlg->SetDlgItemText(cqdialog::koutdates, "NOT A DATE");
    press(cqdialog::knew);
    ASSERT_EQ(queued().size(), 1u);
    // The unchecked text goes into the command just as it stands.
    EXPECT_NE(queued()[0].find("-outyear{NOT A DATE}"), std::string::npos) << queued()[0];
    namesfix::clickradio(page, csuballdlg::kallradio);
    EXPECT_TRUE(dlgtest::enabled(hwnd(), cqdialog::koutdates));
    EXPECT_EQ(dlgtest::text_of(hwnd(), cqdialog::koutdates), "NOT A DATE");  // not restored
    {
        mxtest::responder r({{modal_kind::message_box, "", "Invalid Output Date!", mxtest::answer(IDOK)}});
        press(cqdialog::knew);
    }
    // Still the one command from before: the refused press added nothing.
    EXPECT_EQ(queued().size(), 1u);
}

// The pattern search's progress line, whole and cut to its buffer.
TEST(NameSearch, ProgressLine) {
    // The full line has 63 characters, so a buffer of 64 holds it with its terminator and one of
    // 63 loses the closing bracket. A size of 21 leaves 20 characters, and a size of 1 leaves room
    // for the terminator alone.
    const struct {
        int size;
        const char* line;
    } cases[] = {
        {2000, "Searching Subsidiaries 12 out of 100000 Subsidiaries (Found: 0)"},
        {64, "Searching Subsidiaries 12 out of 100000 Subsidiaries (Found: 0)"},
        {63, "Searching Subsidiaries 12 out of 100000 Subsidiaries (Found: 0"},
        {21, "Searching Subsidiari"},
        {1, ""},
    };
    for (const auto& c : cases) {
        // The buffer has exactly the stated size and is filled with x, so the terminator must come
        // from scanmsg itself.
        std::vector<char> buf(static_cast<std::size_t>(c.size), 'x');
        cnamesrch::scanmsg(buf.data(), c.size, "Subsidiaries", 12, 100000, 0);
        EXPECT_STREQ(buf.data(), c.line) << c.size;
    }
    char buf[64];
    // A null noun counts as empty text and leaves its two blanks side by side; the numbers are
    // printed as given, even -1.
    cnamesrch::scanmsg(buf, sizeof buf, nullptr, -1, 0, 3);
    EXPECT_STREQ(buf, "Searching  -1 out of 0  (Found: 3)");
}

// The searches work over a name index that is not the master's first.
TEST(NameSearch, NameIndexAfterAnotherIndex) {
    mxtest::TempDir dir;
    const std::string path = dir.path() + "/names.dt";
    // The schema lists bycode before byname, so a search that took the first index would compare
    // AB* with C1, C2 and C3 and find nothing.
    const char* text =
        "!!schemasize nrec 1 ndx 2 ncol 2 nseg 2 nssp 300 ntyp 2\n"
        "!!schema |names|code string l8|name string l40|*bycode code|*byname name\n"
        "!!datasize 3\n!!specline |code|name\n"
        "!!dataline |C1|ABACUS TRUST\n!!dataline |C2|ALPHA BANK\n!!dataline |C3|BETA CORP\n";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(text, f);
    // Closing writes out the buffered text, which must be on disk before load opens the file.
    std::fclose(f);
    cnamesrch names("byname", "name");
    ASSERT_EQ(names.load(path.c_str()), 0);
    // Indexes count from 0, so byname, the second one, is 1.
    ASSERT_EQ(names.keyindex(), 1);
    ASSERT_EQ(names.beginsearch("AB*"), 0);
    char found[64] = "";
    ASSERT_EQ(names.nextsearch(found, sizeof found, "AB*"), 0);
    EXPECT_STREQ(found, "ABACUS TRUST");
    // ALPHA BANK follows in name order but does not begin with AB, so the search must end there
    // with rows still left in the index.
    EXPECT_NE(names.nextsearch(found, sizeof found, "AB*"), 0);
    names.endsearch();
}

}  // namespace
