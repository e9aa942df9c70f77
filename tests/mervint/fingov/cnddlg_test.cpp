// "Committee Name & designation" end to end in the main frame: opened by
// its navigator row, the committee, designation and director masters
// fetched from the stand-in; committees and designations marked by their
// icons and menus, directors found, pasted and moved; the commands the
// stand-in queues compared whole, the refusals, the counts and recall.
#include <functional>
#include <string>
#include <vector>

#include "cofix.h"
#include "fingov/cnddlg.h"
#include "namesfix.h"
#include "statefix.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;
using namesfix::header;
using namesfix::rows;
using strings = std::vector<std::string>;

// "Audit Committee", n committees "Committee NNN", "Nomination Committee".
strings committees(int n) {
    strings r = {"Audit Committee", "Nomination Committee"};
    for (int i = 0; i < n; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Committee %03d", i);
        r.push_back(name);
    }
    return r;
}

// "Chairman" and "Member" (C), "Director" (D), n more "Designation of
// committee member NNN" of type c.
strings designations(int n) {
    strings r = {"Chairman|C", "Director|D", "Member|C"};
    for (int i = 0; i < n; ++i) {
        char row[64];
        std::snprintf(row, sizeof row, "Designation of committee member %03d|c", i);
        r.push_back(row);
    }
    return r;
}

class CndRoad : public cofix::road<ccnddlg> {
public:
    void SetUp() override {
        road::SetUp();
        vocab.use(link.work);
        put("masters/masters/qoutput.dt",
            cofix::qoutput({{"Committee Name & designation", 1, "OSC", "cndcos.rcs", ""}}));
        put("masters/masters/mrcomit.dt",
            cofix::master("mrcomit", "mrcomk1", {"mr_committee_name"}, committees(101)));
        put("masters/masters/mrdcdesig.dt",
            cofix::master("mrdcdesig", "mrdcdesk1", {"dc_designation_mst", "dc_type"}, designations(101)));
        put("masters/masters/mrboss.dt", cofix::master("mrboss", "bmstkey", {"key_person_name_mst"},
                                                       {"JOHN SMITH", "JOHNSON ROY", "MARY JONES"}));
        start();
        open(ccnddlg::ktitle);
    }
    namesfix::datevocab vocab;
    HWND hwnd() { return dlg->m_hWnd; }
    ccnddlg* d() { return dlg; }
    void click(int id) {
        ASSERT_TRUE(mxtest::click(hwnd(), id)) << id;
        mxtest::pump();
    }
    void press(int id) {
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        click(id);
    }
    // A click on the mark of the row named text.
    void clickicon(clistctrl& list, const char* text) {
        const int row = list.findbytext(text);
        ASSERT_GE(row, 0) << text;
        list.EnsureVisible(row, FALSE);
        CRect r;
        ASSERT_TRUE(list.GetItemRect(row, &r, LVIR_ICON));
        ASSERT_TRUE(mxtest::click_at(list.m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
        mxtest::pump();
    }
    void autosearch(const char* text) {
        namesfix::type(dlg, cfdialog::ksearch, text);
        ASSERT_TRUE(mxtest::fire_timer(hwnd(), cfdialog::ksearchtimer));
        mxtest::pump();
    }
    strings marked(clistctrl& list) {
        strings out;
        for (int r = 0; r < list.GetItemCount(); ++r)
            if (list.getimage(r) == 1) out.push_back(rows(list)[r]);
        return out;
    }
};

TEST_F(CndRoad, RowsSendTheirCommands) {
    const struct {
        const char* what;
        std::function<void(CndRoad&)> act;
        const char* cmd;
    } cases[] = {
        {"a committee", [](CndRoad& t) { t.clickicon(t.d()->committees, "Audit Committee"); },
         "QueryOnCommitteenameanddesignation -l{o} -ol{x} -names{} -committee{Audit Committee} "
         "-designations{} "
         "-refyear{L} -outyear{AP} -awstmpl{cndcos.rcs|1} -repeatcompinaws{0}"},
        {"a director and a designation",
         [](CndRoad& t) {
             t.autosearch("MARY");
             t.click(cfdialog::kaddall);
             t.clickicon(t.d()->designations, "Chairman");
         },
         "QueryOnCommitteenameanddesignation -l{o} -ol{x} -names{MARY JONES} -committee{} "
         "-designations{Chairman} "
         "-refyear{L} -outyear{AP} -awstmpl{cndcos.rcs|1} -repeatcompinaws{0}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(cvu::cmd(dlg, "clearall"), 0);
        c.act(*this);
        const strings names = rows(dlg->sellist);
        const strings com = marked(dlg->committees), des = marked(dlg->designations);
        const std::size_t before = queued().size();
        press(cqdialog::knew);
        ASSERT_EQ(queued().size(), before + 1);
        EXPECT_EQ(queued().back(), c.cmd);
        // The send empties the selected directors, the marks stay.
        EXPECT_TRUE(rows(dlg->sellist).empty());
        EXPECT_EQ(marked(dlg->committees), com);
        EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
        EXPECT_TRUE(marked(dlg->committees).empty());
        EXPECT_EQ(cvu::cmd(dlg, "recall"), 0);
        EXPECT_EQ(rows(dlg->sellist), names);
        EXPECT_EQ(marked(dlg->committees), com);
        EXPECT_EQ(marked(dlg->designations), des);
        press(cqdialog::knew);
        ASSERT_EQ(queued().size(), before + 2);
        EXPECT_EQ(queued().back(), c.cmd);
    }
}

// Every committee is listed, only designations of type C (any case); the
// headers count the marks against 100; icon clicks flip the marks.
TEST_F(CndRoad, ListsMarksAndHeaders) {
    EXPECT_EQ(rows(dlg->committees).size(), 103u);
    EXPECT_EQ(rows(dlg->designations)[0], "Chairman");
    EXPECT_EQ(rows(dlg->designations)[1], "Designation of committee member 000");
    EXPECT_EQ(rows(dlg->designations).back(), "Member");
    EXPECT_EQ(rows(dlg->designations).size(), 103u);
    // Item data: the entries read so far, the skipped "Director" counted.
    EXPECT_EQ(dlg->designations.getitemdata(1), 1);
    EXPECT_EQ(dlg->designations.getitemdata(102), 103);
    EXPECT_EQ(header(dlg->committees), "Select Committee Names: 0/100");
    EXPECT_EQ(header(dlg->foundlist), "Director Names: (0)");
    EXPECT_EQ(header(dlg->sellist), "Selected Director Names: (0/100)");
    clickicon(dlg->committees, "Audit Committee");
    clickicon(dlg->committees, "Nomination Committee");
    EXPECT_EQ(header(dlg->committees), "Select Committee Names: 2/100");
    clickicon(dlg->committees, "Audit Committee");
    EXPECT_EQ(marked(dlg->committees), strings{"Nomination Committee"});
    EXPECT_EQ(header(dlg->committees), "Select Committee Names: 1/100");
    // Menu 351: the committees' offers only UnSelect All, the designations'
    // both.
    namesfix::menu([this] { dlg->markmenu(dlg->committees, CPoint(10, 10)); }, "&UnSelect All",
                   {ccnddlg::kselectall}, ccnddlg::kunselectall);
    EXPECT_TRUE(marked(dlg->committees).empty());
    EXPECT_EQ(dlg->ncommittees, 0);
    namesfix::menu([this] { dlg->markmenu(dlg->designations, CPoint(10, 10)); }, "&Select All\n&UnSelect All",
                   {}, ccnddlg::kselectall);
    EXPECT_EQ(header(dlg->designations), "Select Director Designation in Committee: 103/100");
    // The list searches: the next match after the selection, wrapping.
    namesfix::type(dlg, ccnddlg::kcomtext, "nomin");
    click(ccnddlg::kcombutton);
    EXPECT_EQ(dlg->committees.getselected(), dlg->committees.findbytext("Nomination Committee"));
    namesfix::type(dlg, ccnddlg::kcomtext, "board");
    {
        mxtest::responder r({{modal_kind::message_box, "", ccnddlg::knotfound, mxtest::answer(IDOK)}});
        click(ccnddlg::kcombutton);
    }
    // The director pattern search needs more than 3 characters.
    namesfix::type(dlg, cfdialog::kpattern, "SMI");
    EXPECT_FALSE(dlgtest::enabled(hwnd(), cfdialog::kpatternbtn));
    namesfix::type(dlg, cfdialog::kpattern, "SMIT");
    EXPECT_TRUE(dlgtest::enabled(hwnd(), cfdialog::kpatternbtn));
    click(cfdialog::kpatternbtn);
    EXPECT_EQ(rows(dlg->foundlist), strings{"JOHN SMITH"});
}

TEST_F(CndRoad, Validation) {
    const std::string m13 =
        "To execute this query at least one Committee Name or Director Name or Director designation "
        "should be selected.\nPlease select at least one Committee Name or Director Name or Director "
        "designation and execute the query again. [13]";
    // Nothing marked: message 13 with "All Companies"; in OS it is sent.
    {
        mxtest::responder r({{modal_kind::message_box, "", m13.c_str(), mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg->validate("x"), -1);
    }
    namesfix::clickradio(dlg, cqdialog::kinos);
    EXPECT_EQ(dlg->validate("x"), 0);
    {
        mxtest::responder r({{modal_kind::message_box, "", m13.c_str(), mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg->validate("N"), -1);
    }
    // The 101st committee is marked (101/100), validation refuses it; with
    // every designation marked both messages show.
    std::string names;
    for (const auto& c : committees(99)) names += (names.empty() ? "" : "|") + c;
    EXPECT_EQ(dlg->recallcmd(("QueryOnCommitteenameanddesignation -committee{" + names + "}").c_str(), 2), 0);
    EXPECT_EQ(dlg->ncommittees, 101);
    EXPECT_EQ(header(dlg->committees), "Select Committee Names: 101/100");
    {
        mxtest::responder r({cofix::querybox(14, "Committee Names")});
        EXPECT_EQ(dlg->validate("x"), -1);
    }
    dlg->menutarget = &dlg->designations;
    dlg->markall(1);
    {
        mxtest::responder r(
            {cofix::querybox(14, "Committee Names"), cofix::querybox(14, "Directors designation")});
        EXPECT_EQ(dlg->validate("x"), -1);
    }
    ASSERT_EQ(cvu::cmd(dlg, "clearall"), 0);
    clickicon(dlg->committees, "Audit Committee");
    dlg->SetDlgItemText(cqdialog::koutdates, "");
    {
        mxtest::responder r({{modal_kind::message_box, "", ccnddlg::knooutdate, mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg->validate("x"), -1);
    }
}

// Names pasted into the found list: the master's names, upper-cased; a
// recall marks at most the first 200 committee names, skipping unknown ones.
TEST_F(CndRoad, PasteAndRecall) {
    namesfix::setclip("john smith|nobody\nmary jones");
    namesfix::menu([this] { dlg->foundmenu(CPoint(10, 10)); }, "Copy\nPaste\n&Clear\n", {},
                   cnamesrch::kpaste);
    EXPECT_EQ(rows(dlg->foundlist), (strings{"JOHN SMITH", "MARY JONES"}));
    EXPECT_EQ(header(dlg->foundlist), "Director Names: (2)");
    std::string names;
    for (int i = 0; i < 199; ++i) names += "Gone " + std::to_string(i) + "|";
    names += "Nomination Committee|Audit Committee";
    EXPECT_EQ(dlg->recallcmd(("QueryOnCommitteenameanddesignation -names{JOHN SMITH} -committee{" + names +
                              "} -designations{Member|Director}")
                                 .c_str(),
                             2),
              0);
    EXPECT_EQ(marked(dlg->committees), strings{"Nomination Committee"});
    EXPECT_EQ(dlg->ncommittees, 1);
    EXPECT_EQ(marked(dlg->designations), strings{"Member"});
    EXPECT_EQ(header(dlg->designations), "Select Director Designation in Committee: 1/100");
    EXPECT_EQ(rows(dlg->sellist), strings{"JOHN SMITH"});
}

// Many marked committees go whole into the command: none is cut off.
TEST_F(CndRoad, LargeMarkedListsSentWhole) {
    dlg->menutarget = &dlg->designations;
    dlg->markall(1);
    namesfix::clickradio(dlg, cqdialog::kinos);
    std::vector<char> buf(cqdialog::kcmdmax);
    ASSERT_EQ(dlg->getoptions(buf.data(), cqdialog::kcmdmax), 0);
    const std::string opts = buf.data();
    const std::string all = ccnddlg::marked(dlg->designations);
    ASSERT_GT(all.size(), 1999u);
    EXPECT_NE(opts.find(" -designations{" + all + "}"), std::string::npos);
    // No room: refused whole.
    EXPECT_EQ(dlg->getoptions(buf.data(), static_cast<int>(all.size())), -1);
}

// The saved state brings the directors and the marks back after the
// dialog was cleared.
TEST_F(CndRoad, SavedStateRoundTrip) {
    statefix::savedstate state;
    autosearch("MARY");
    click(cfdialog::kaddall);
    clickicon(dlg->committees, "Audit Committee");
    clickicon(dlg->designations, "Member");
    ASSERT_EQ(state.save(dlg), 0);
    ASSERT_EQ(cvu::cmd(dlg, "clearall"), 0);
    EXPECT_EQ(dlg->loadstate(), 0);
    EXPECT_EQ(rows(dlg->sellist), strings{"MARY JONES"});
    EXPECT_EQ(marked(dlg->committees), strings{"Audit Committee"});
    EXPECT_EQ(marked(dlg->designations), strings{"Member"});
    EXPECT_EQ(dlg->ncommittees, 1);
}

}  // namespace
