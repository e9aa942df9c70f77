// "Index Constituents" opened from its navigator row over the stand-in:
// what each tab sets, the recall of the intervals and proximities, paste
// and recall by verb, the proximity check, the saved state of several
// verbs, and each tab's command end to end from the navigator to the
// queue.
#include <map>
#include <string>
#include <vector>

#include "core/appobjects.h"
#include "fixture.h"
#include "groupq/iconsdlg.h"
#include "iconsfix.h"
#include "query/datecheck.h"
#include "settings/cwini.h"
#include "tempdir.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;

// The query state file: verb -> saved text.
std::map<std::string, std::string> store;

// Stands in for the host's reading of the state file in SavedStateOfTwoVerbs. A verb with no
// entry, or one whose text lacks contained, gives -1 and leaves buf untouched; a null contained
// matches every entry.
int getsta(const char* name, char* buf, int size, const char* contained) {
    auto it = store.find(name);
    if (it == store.end() || (contained && it->second.find(contained) == std::string::npos)) return -1;
    strncpyz(buf, it->second.c_str(), size);
    return 0;
}

// The three masters and the indicator file are put in place before begin() and openrow(), so the
// dialog opens on this data. The expected codes in the tests below, such as 0201 for Sensex, come
// from iconsfix::indproj().
class Icons : public groupqfix::road<ciconsdlg> {
protected:
    void SetUp() override {
        road::SetUp();
        // mindproj is a global that outlives a test, and TooManyIndicesAreNotSent loads its own
        // file into it. Resetting it here and in TearDown keeps one test's index master out of the
        // next.
        mindproj.reset(nullptr);
        put("masters/masters/qoutput.dt", iconsfix::qoutput());
        put("masters/masters/indproj.dt", iconsfix::indproj());
        put("masters/masters/indbkgrd.dt", groupqfix::indmaster());
        putfld("masters/dozivuv/iconsdata.fld", iconsfix::iconsdata());
        begin();
        openrow("Index Constituents", 1);
    }
    void TearDown() override {
        road::TearDown();
        mindproj.reset(nullptr);
        // The getsta hook, store and the start-up settings are global too. SavedStateOfTwoVerbs
        // changes all three, so they are put back here even when that test stops early on an
        // ASSERT.
        qdhost.getsta = nullptr;
        store.clear();
        winidefaults("On_Merovanix_Start_Up");
    }
    // The tab clicked as the user clicks it.
    void tab(int n) {
        // A failed ASSERT here leaves only this helper, not the test that called it. The last
        // check makes sure that the click really changed the tab, since the steps that follow act
        // on the tab in view.
        CRect r;
        ASSERT_TRUE(dlg->tabs.GetItemRect(n, &r));
        ASSERT_TRUE(mxtest::click_at(dlg->tabs.m_hWnd, r.CenterPoint().x, r.CenterPoint().y));
        mxtest::pump();
        ASSERT_EQ(dlg->curtab(), n);
    }
    cindsmpldlg& page(int n) { return *dlg->page(n); }
    // The item's icon clicked, its parent opened first.
    void pick(int n, const char* parent, const char* name) {
        // An item under a closed parent has no rectangle on screen to click, so the parent is
        // expanded before the icon is looked for.
        ctreectrl& t = page(n).tree;
        t.Expand(t.finditem(parent, 0), TVE_EXPAND);
        groupqfix::clickicon(t, t.finditem(name, 0));
    }
    CComboBox& box(int id) { return *static_cast<CComboBox*>(dlg->GetDlgItem(id)); }
    // SetCurSel sends the dialog no selection message, so the tests that use this rely on the box
    // being read when the command is built. The first check keeps a misspelt text from silently
    // emptying the box, as SetCurSel(-1) would.
    void choose(int id, const char* text) {
        ASSERT_NE(box(id).FindStringExact(-1, text), CB_ERR) << text;
        box(id).SetCurSel(box(id).FindStringExact(-1, text));
    }
    // With nothing selected GetCurSel gives -1 and the result is "". The tests take that as "the
    // recalled value was not in the list".
    std::string chosen(int id) {
        CString t;
        if (box(id).GetCurSel() >= 0) box(id).GetLBText(box(id).GetCurSel(), t);
        return t.GetString();
    }
    // IsWindowVisible also looks at the parents, so this is false for a control whose own style is
    // visible while a window above it is hidden.
    bool shown(int id) { return dlg->GetDlgItem(id)->IsWindowVisible() != FALSE; }
    std::string text(int id) {
        char b[200] = "";
        dlg->GetDlgItemText(id, b, sizeof b);
        return b;
    }
    // The ticker and the message windows live just for this press. A test that expects a message
    // box must set up its responder before calling send().
    void send() {
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        press(cqdialog::knew);
    }
    // The command the stand-in recorded (its queue drops the last blank)
    // and the send file that carried it whole.
    void sent(const std::string& cmd) {
        // Every query upload the server recorded is collected and compared as one list, so a
        // second upload fails the check just as a missing one does. The file must hold the command
        // with its last blank; the blanks are trimmed only for the comparison with the queue.
        std::vector<std::string> files;
        for (const auto& r : link.srv->requests())
            if (r.field("work") == "up" && r.field("type") == "query")
                if (const auto* p = r.part("filename")) files.push_back(p->data);
        EXPECT_EQ(files, std::vector<std::string>{"DATA0\n" + cmd + "\nDATA2\n"});
        std::string trimmed = cmd;
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
        EXPECT_EQ(queued(), std::vector<std::string>{trimmed});
    }
    void tickexpr(ROWCOL row) {
        // Clicks the middle of the tick column as a user would. Row 0 holds the titles, so the
        // first indicator is row 1.
        cmacgrid& g = dlg->datapage->grid;
        RECT rc{};
        ASSERT_TRUE(g.GetCellRect(row, cmacgrid::kcheck, &rc));
        ASSERT_TRUE(mxtest::click_at(g.m_hWnd, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        mxtest::pump();
    }
};

// The index into rows is the tab number. An empty reftext, outtext or help is a filler where the
// control is hidden or the key is not compared, as the conditions below show.
TEST_F(Icons, EachTabSetsItsRow) {
    const struct {
        const char* title;
        bool ref, out, freq, sort;
        const char* reftext;
        const char* outtext;
        cev::vocabcheckfn refcheck, outcheck;
        const char* help;
        int types;
    } rows[] = {
        {"Index Constituents", false, false, false, false, "", "", nullptr, nullptr, "", 1},
        {"Index Constituents, History", true, false, false, false, "D15", "", yrcheck_fqmwn, nullptr,
         "iconshstname", 1},
        {"Index Constituents, Data", true, true, true, true, "L", "AP", yrcheck_fqmwn, yocheck_fqmwn,
         "iconsname", 2},
    };
    EXPECT_EQ(dlg->tabs.getcount(), 3);
    // The dialog opens on tab 0, so this order enters each tab from another one, and tab 2 from
    // both 1 and 0 or the start. What one tab hides the next must show again: the date boxes go at
    // 0 and come back at the second 2.
    for (int n : {2, 1, 0, 2}) {
        const auto& r = rows[n];
        tab(n);
        char title[200] = "";
        dlg->gettitle(title, sizeof title);
        EXPECT_EQ(std::string(title), r.title);
        EXPECT_EQ(shown(cqdialog::kqueryon), r.ref) << n;
        EXPECT_EQ(shown(cqdialog::koutdates), r.out) << n;
        EXPECT_EQ(shown(cqdialog::kdatehelp), r.ref || r.out) << n;
        for (int id : {ciconsdlg::kreffreq, ciconsdlg::koutfreq, ciconsdlg::krefprox, ciconsdlg::koutprox})
            EXPECT_EQ(shown(id), r.freq) << n;
        EXPECT_EQ(shown(cqdialog::ksortfriendly), r.sort) << n;
        if (r.ref) {
            EXPECT_EQ(text(cqdialog::kqueryon), r.reftext);
        }
        if (r.out) {
            EXPECT_EQ(text(cqdialog::koutdates), r.outtext);
        }
        EXPECT_EQ(dlg->refdatecheck, r.refcheck) << n;
        EXPECT_EQ(dlg->outdatecheck, r.outcheck) << n;
        if (n) {
            EXPECT_EQ(std::string(dlg->helpkey), r.help);
        }
        // The type grid has one column for each output type of the title in iconsfix::qoutput():
        // one for the first two titles, two for the data title with its "OSC" and "WSI" types.
        EXPECT_EQ(static_cast<int>(dlg->grid.GetColCount()), r.types) << n;
        for (int p = 0; p < 3; ++p) EXPECT_EQ(page(p).IsWindowVisible() != FALSE, p == n);
    }
}

// The cases run on one dialog without a reset, so their order matters. "7" is followed by "99" for
// the same box, and "m" by "Hourly": the expected "" shows that an unknown value clears the
// earlier choice instead of leaving it. "m", "QUART" and "exact" show that the start of a text is
// enough, in either case.
TEST_F(Icons, IntervalsAndProximitiesRecalled) {
    const struct {
        const char* option;
        const char* value;
        int id;
        const char* chosen;
    } cases[] = {
        {"-refprox", "7", ciconsdlg::krefprox, "7"},
        {"-outprox", "exact", ciconsdlg::koutprox, "Exact_Date"},
        {"-refprox", "99", ciconsdlg::krefprox, ""},
        {"-reffreq", "m", ciconsdlg::kreffreq, "Monthly"},
        {"-outfreq", "QUART", ciconsdlg::koutfreq, "Quarterly"},
        {"-reffreq", "Hourly", ciconsdlg::kreffreq, ""},
    };
    tab(2);
    for (const auto& c : cases) {
        const std::string cmd =
            std::string("QueryOnIndexConstituentsData -l{o} ") + c.option + "{" + c.value + "}";
        EXPECT_EQ(dlg->recallcmd(cmd.c_str(), 2), 0);
        EXPECT_EQ(chosen(c.id), c.chosen) << c.option << " " << c.value;
    }
    // An emptied proximity goes out empty.
    const std::string cmd =
        "QueryOnIndexConstituentsData -l{a} -ol{x}   -indcode{0201}  -exprlist{}  -reffreq{} "
        "-outfreq{Quarterly} -refprox{} -outprox{Exact_Date} -refyear{L} -outyear{AP} "
        "-ot{COMPANY} -source{NONE} -currency{INR} -annualise{0} -repeatcompinaws{0} ";
    // The expected command is what the cases left behind: "Hourly" and "99" emptied -reffreq and
    // -refprox, while Quarterly and Exact_Date stayed. No case names an index, and 0201, the tab's
    // choice from the start, still goes out. Pressing kinos is what turns -l{o} into -l{a}.
    press(cqdialog::kinos);
    send();
    sent(cmd);
}

// Each paste must move to the tab of its verb: from 0 to 2, then to 1. The last verb belongs to no
// tab here, so the tab of the paste before it stays.
TEST_F(Icons, PasteOfADataCommandOpensTheDataTab) {
    paste(
        "QueryOnIndexConstituentsData -l{o} -ol{x} -indcode{0301} -exprlist{} -reffreq{Weekly} -refyear{L2}");
    EXPECT_EQ(dlg->curtab(), 2);
    EXPECT_EQ(iconsfix::withimage(page(2).tree, cinddatadlg::kchosen), "Bank Index");
    EXPECT_EQ(chosen(ciconsdlg::kreffreq), "Weekly");
    EXPECT_EQ(text(cqdialog::kqueryon), "L2");
    paste("QueryOnChangesInIndexConstituents -l{o} -ol{x} -indcode{0202*}");
    EXPECT_EQ(dlg->curtab(), 1);
    // The star takes the code with what lies below it: 0202* marks Nifty 50 (0202) and its child
    // Nifty Next 50 (020201).
    EXPECT_EQ(iconsfix::withimage(page(1).tree, 1), "Nifty 50,Nifty Next 50");
    paste("QueryOnOwnerShip -l{o}", -1);
    EXPECT_EQ(dlg->curtab(), 1);
}

// Unlike paste, recallcmd fills the page of the command's verb without bringing it to the front.
// Tab 0 stays in view and its own tree stays unmarked, while the data tab's tree and the shared
// boxes take the values.
TEST_F(Icons, RecallOfADataCommandKeepsTheTab) {
    ASSERT_EQ(dlg->curtab(), 0);
    EXPECT_EQ(
        dlg->recallcmd("QueryOnIndexConstituentsData -l{o} -indcode{0302} -refprox{Latest} -outyear{AP2}", 2),
        0);
    EXPECT_EQ(dlg->curtab(), 0);
    EXPECT_EQ(iconsfix::withimage(page(2).tree, cinddatadlg::kchosen), "IT Index");
    EXPECT_EQ(iconsfix::withimage(page(0).tree, 1), "");
    EXPECT_EQ(chosen(ciconsdlg::krefprox), "Latest");
    EXPECT_EQ(text(cqdialog::koutdates), "AP2");
}

TEST_F(Icons, DataTabWantsAProximity) {
    tab(2);
    // "99" is in neither list, so both proximity boxes end up empty, which the tab's defaults
    // would not give.
    dlg->recallcmd("QueryOnIndexConstituentsData -refprox{99} -outprox{99}", 2);
    {
        // The responder must exist before send(), because the message box is modal and holds up
        // the press until it is answered.
        mxtest::responder resp({groupqfix::box(26, "")});
        send();
    }
    EXPECT_TRUE(queued().empty());
    // Nothing marked on the picker tab: message 13.
    tab(0);
    {
        mxtest::responder resp({groupqfix::box(13, "Index")});
        send();
    }
    EXPECT_TRUE(queued().empty());
    cvu::argcur none;
    // A null command is refused with -1.
    EXPECT_EQ(dlg->exec(nullptr, "", none), -1);
}

TEST_F(Icons, OverlongRecallsAreSkippedWhole) {
    tab(2);
    // Reads the ticked expressions back in the form of -exprlist: "@" between expressions, "|"
    // between the fields of one.
    const auto exprs = [this] {
        char buf[2000] = "";
        dlg->datapage->grid.getcmd(buf, sizeof buf, "@", "|", 1);
        return std::string(buf);
    };
    // The list is 2022 characters long and begins with an expression that would be recalled on its
    // own. An empty result therefore shows that the whole list was dropped, not cut at the limit
    // with its first entry kept. The date of 2100 digits likewise leaves the default "L".
    const std::string longlist = "Market Cap|||Crore@" + std::string(2000, 'x') + "|||";
    const std::string longdate(2100, '9');
    dlg->recallcmd(
        ("QueryOnIndexConstituentsData -exprlist{" + longlist + "} -refyear{" + longdate + "}").c_str(), 2);
    EXPECT_EQ(exprs(), "");
    EXPECT_EQ(text(cqdialog::kqueryon), "L");
    // The same first expression in a short list is taken, so it was the length that stopped it
    // above.
    dlg->recallcmd("QueryOnIndexConstituentsData -exprlist{Market Cap|||Crore}", 2);
    EXPECT_EQ(exprs(), "Market Cap|||Crore");
}

TEST_F(Icons, TooManyIndicesAreNotSent) {
    mxtest::TempDir dir;
    // 2079 is 21 full groups of 99 indices, 0201 to 0221, all under "02". The master is swapped
    // after the dialog has opened, so it is loaded and the page filled again before the marks are
    // set.
    mindproj.reset(dir.write("indproj.dt", iconsfix::bigindproj(2079)).c_str());
    ASSERT_EQ(mindproj.load(), 0);
    cindsmpldlg& p = page(0);
    p.fill();
    p.mngr->marklevel(&p.tree, &p.list, nullptr, &p.markstate, 2, 0);
    {
        mxtest::responder resp({groupqfix::box(8, "")});
        send();
    }
    EXPECT_TRUE(queued().empty());
}

TEST_F(Icons, SavedStateOfTwoVerbs) {
    ASSERT_EQ(winisettext("On_Merovanix_Start_Up", "QuerySelections", "1"), 0);
    ASSERT_EQ(winisettext("On_Merovanix_Start_Up", "QueryDatesHistory", "1"), 0);
    dlg->postloaded = 1;
    pick(0, "Broad Indices", "Nifty 50");
    char name[200], saved[20001];
    // savestate names the verb of the tab in view, so the two states go to store under separate
    // keys. That is why the second one needs the change to tab 1 first.
    ASSERT_EQ(dlg->savestate(name, sizeof name, saved, sizeof saved), 0);
    EXPECT_EQ(std::string(name), "QueryOnIndexConstituents");
    store[name] = saved;
    tab(1);
    pick(1, "Sectoral Indices", "Bank Index");
    dlg->refdate.settext("D30", 0);
    ASSERT_EQ(dlg->savestate(name, sizeof name, saved, sizeof saved), 0);
    EXPECT_EQ(std::string(name), "QueryOnChangesInIndexConstituents");
    store[name] = saved;
    tab(0);
    // Both pages are cleared and the date is set to another value, so the checks after loadstate
    // can pass only on what came from store.
    for (int n : {0, 1}) page(n).clear();
    dlg->refdate.settext("L", 0);
    qdhost.getsta = getsta;
    // One call restores the pages of both verbs and leaves the tab in view alone. The date box is
    // shared by the tabs, so just one of the saved dates can show.
    EXPECT_EQ(dlg->loadstate(), 0);
    EXPECT_EQ(iconsfix::withimage(page(0).tree, 1), "Nifty 50");
    EXPECT_EQ(iconsfix::withimage(page(1).tree, 1), "Bank Index");
    EXPECT_EQ(text(cqdialog::kqueryon), "D30");  // the last verb's date
    EXPECT_EQ(dlg->curtab(), 0);
}

// ---- end to end ---------------------------------------------------------------------------------

TEST_F(Icons, PickerTabSendsItsIndices) {
    pick(0, "Broad Indices", "Sensex");
    send();
    sent(
        "QueryOnIndexConstituents -l{o} -ol{x}   -indcode{0201}   "
        "-ot{COMPANY} -source{NONE} ");
    // The marks are cleared between the send and the recall, so Sensex can come back only from
    // what was remembered of the command.
    EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
    EXPECT_EQ(iconsfix::withimage(page(0).tree, 1), "");
    EXPECT_EQ(cvu::cmd(dlg, "recall"), 0);
    EXPECT_EQ(iconsfix::withimage(page(0).tree, 1), "Sensex");
}

// The same empty selection that brings message 13 in DataTabWantsAProximity goes out here as
// -indcode{}, because kinos makes the query run with -l{a}.
TEST_F(Icons, PickerTabOverTheOutputSheetNeedsNoIndex) {
    press(cqdialog::kinos);
    send();
    sent(
        "QueryOnIndexConstituents -l{a} -ol{x}   -indcode{}   "
        "-ot{COMPANY} -source{NONE} ");
}

// D15 is the tab's own default and is sent without being touched. The picker tab's command has no
// -refyear, and neither has an -outyear.
TEST_F(Icons, HistoryTabSendsTheQueryOnDate) {
    tab(1);
    pick(1, "Sectoral Indices", "Bank Index");
    send();
    sent(
        "QueryOnChangesInIndexConstituents -l{o} -ol{x}   -indcode{0301}   "
        "-refyear{D15} -ot{COMPANY} -source{NONE} ");
}

TEST_F(Icons, DataTabSendsIndexAndIndicators) {
    tab(2);
    // Nothing but the first indicator is ticked: index 0201, both intervals, both proximities and
    // the dates are the tab's defaults. The two empty fields in Market Cap|||Crore stand between
    // the name and the unit.
    tickexpr(1);
    send();
    sent(
        "QueryOnIndexConstituentsData -l{o} -ol{x}   -indcode{0201}  "
        "-exprlist{Market Cap|||Crore}  -reffreq{Daily} -outfreq{Daily} "
        "-refprox{Exact_Date} -outprox{Exact_Date} -refyear{L} -outyear{AP} "
        "-ot{COMPANY} -source{NONE} -currency{INR} -annualise{0} -repeatcompinaws{0} ");
}

TEST_F(Icons, DataTabWorksheetOverTheOutputSheet) {
    tab(2);
    press(cqdialog::kinos);
    // 2 is the position in the type grid, not the type's number. The second type of the data title
    // is number 3 with "icons.aws", so the command ends in -awstmpl{icons.aws|3}, and -source
    // takes its information, COMPANY.
    choosetype(2);
    // The data tab holds one index, so this choice replaces the default 0201 instead of joining
    // it.
    pick(2, "Sectoral Indices", "Bank Index");
    choose(ciconsdlg::kreffreq, "Weekly");
    choose(ciconsdlg::krefprox, "7");
    send();
    sent(
        "QueryOnIndexConstituentsData -l{a} -ol{x}   -indcode{0301}  -exprlist{}  "
        "-reffreq{Weekly} -outfreq{Daily} -refprox{7} -outprox{Exact_Date} "
        "-refyear{L} -outyear{AP} -ot{COMPANY} -source{COMPANY} "
        "-awstmpl{icons.aws|3} -currency{INR} -annualise{0} -repeatcompinaws{0} ");
}

}  // namespace

namespace {

// The data tab's grid shows each column title that is its own whole ("Range
// From", "Range To", "Unit"; "Select Expression" spreads over three
// columns), at the sizes of the screens the client runs on.
TEST_F(Icons, DataGridTitlesShowWhole) {
    tab(ciconsdlg::kdata);
    cmacgrid& g = dlg->datapage->grid;
    for (const CSize screen : {CSize(1024, 768), CSize(1920, 1080)}) {
        SCOPED_TRACE(screen.cx);
        frame->MoveWindow(0, 0, screen.cx, screen.cy);
        // The child is maximised so that the dialog and its grid follow the frame's new size; the
        // column widths are measured only after the pump has let the resizing finish.
        if (CMDIChildWnd* child = frame->MDIGetActive()) child->MDIMaximize();
        mxtest::pump();
        int whole = 0;
        for (ROWCOL c = 1; c <= g.GetColCount(); ++c) {
            CGXRange block;
            const CString title = g.GetValueRowCol(0, c);
            // Untitled and hidden columns are skipped, and so are titles spread over several
            // cells, whose own column may be narrower than the text.
            if (title.IsEmpty() || g.GetColWidth(c) <= 0 || g.GetCoveredCellsRowCol(0, c, block)) continue;
            ++whole;
            EXPECT_GE(g.GetColWidth(c), g.TextNeeds(0, c).cx) << title.GetString();
        }
        // Without this count the test would pass if every column were skipped.
        EXPECT_EQ(whole, 3);
    }
}

}  // namespace
