// "Select Company by Associates" end to end in the main frame: opened by
// its navigator row, the four masters fetched from the stand-in, names
// found by the auto search and the pattern search, pasted over a master
// through menu 390, added and sent; the commands the stand-in queues
// compared whole, the refusals, the headings, recall and paste.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "coinfo/cbardlg.h"
#include "cofix.h"
#include "namesfix.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;
using namesfix::header;
using namesfix::rows;
using strings = std::vector<std::string>;

constexpr int kprogress = 30043;  // the auto search's progress window

// n names "S<i> AUDITORS" in key order.
strings auditors(int n) {
    strings r;
    for (int i = 0; i < n; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "S%04d AUDITORS", i);
        r.push_back(name);
    }
    return r;
}

class BarRoad : public cofix::road<cbardlg> {
public:
    void SetUp() override {
        road::SetUp();
        vocab.use(link.work);
        put("masters/masters/qoutput.dt",
            cofix::qoutput({{"Select Company by Associates ,Bankers", 1, "OSC", "barcos.rcs", ""},
                            {"Select Company by Associates ,Auditor Partners", 1, "OSC", "barpcos.rcs", ""},
                            {"Select Company by Associates ,Registrar", 1, "OSC", "barrcos.rcs", ""}}));
        put("masters/masters/mrbank.dt",
            cofix::master("mrbank", "mrbankey", {"banker_name_mst"},
                          {"HDFC BANK", "STATE BANK OF INDIA", "STATE BANK OF MYSORE"}));
        put("masters/masters/mraudit.dt",
            cofix::master("mraudit", "mraudkey", {"auditor_name_mst"}, auditors(2000)));
        put("masters/masters/mrpartnm.dt",
            cofix::master("mrpartnm", "mrpartk1", {"partner_name_mst"}, {"A SHAH", "K MEHTA", "R SHAH"}));
        put("masters/masters/mrregnm.dt", cofix::master("mrregnm", "mrregnmk", {"registrar_name_mst"},
                                                        {"KARVY COMPUTERSHARE", "LINK INTIME"}));
        start();
        open("Select Company by Associates");
    }
    namesfix::datevocab vocab;
    HWND hwnd() { return dlg->m_hWnd; }
    // The type chosen with the keyboard in 1266, as a user does.
    void choose(const char* type) {
        CWnd* combo = dlg->GetDlgItem(chdialog::ktypecombo);
        combo->SetFocus();
        for (int guard = 0; guard < 8 && dlg->querytype != type; ++guard) {
            const int at = dlg->typecombo.GetCurSel();
            const int want = dlg->typecombo.FindStringExact(-1, type);
            ASSERT_GE(want, 0) << type;
            ASSERT_TRUE(mxtest::press_key(combo->m_hWnd, want > at ? VK_DOWN : VK_UP));
            mxtest::pump();
        }
        ASSERT_EQ(std::string(dlg->querytype.GetString()), type);
    }
    void autosearch(const char* text) {
        namesfix::type(dlg, cfdialog::ksearch, text);
        ASSERT_TRUE(mxtest::fire_timer(hwnd(), cfdialog::ksearchtimer));
        mxtest::pump();
    }
    void patternsearch(const char* text) {
        namesfix::type(dlg, cfdialog::kpattern, text);
        ASSERT_TRUE(mxtest::click(hwnd(), cfdialog::kpatternbtn));
        mxtest::pump();
    }
    void radio(int id) { namesfix::clickradio(dlg, id); }
    void click(int id) {
        ASSERT_TRUE(mxtest::click(hwnd(), id)) << id;
        mxtest::pump();
    }
    void press(int id) {
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        click(id);
    }
    void namesmenu(UINT command, std::vector<UINT> disabled = {}) {
        namesfix::menu([this] { dlg->foundmenu(CPoint(10, 10)); }, "Copy\nPaste\n&Clear\n", disabled,
                       command);
    }
};

// The table of the issue: each row's actions, then the command queued.
TEST_F(BarRoad, RowsSendTheirCommands) {
    const struct {
        const char* what;
        std::function<void(BarRoad&)> act;
        int button;
        const char* cmd;
    } cases[] = {
        {"bankers", [](BarRoad& t) { t.autosearch("STATE"); }, cqdialog::knew,
         "QueryOnAllBankers -l{o} -ol{x} -names{STATE BANK OF INDIA|STATE BANK OF MYSORE} -qt{B} -refyear{L} "
         "-outyear{AP} -awstmpl{barcos.rcs|1} -repeatcompinaws{0}"},
        {"new partners",
         [](BarRoad& t) {
             t.choose("Auditor Partners");
             t.radio(cbardlg::knewradio);
             t.patternsearch("SHAH");
         },
         cqdialog::knew,
         "QueryOnNewAuditorPartners -l{o} -ol{x} -names{A SHAH|R SHAH} -qt{P} -refyear{L} -outyear{AP} "
         "-awstmpl{barpcos.rcs|1} -repeatcompinaws{0}"},
        {"registrar",
         [](BarRoad& t) {
             t.choose("Registrar");
             t.autosearch("KARVY");
         },
         cqdialog::knew,
         "QueryOnRegistrars -l{o} -ol{x} -names{KARVY COMPUTERSHARE} -qt{R} -awstmpl{barrcos.rcs|1} "
         "-repeatcompinaws{0}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(cvu::cmd(dlg, "clearall"), 0);
        const std::size_t before = queued().size();
        c.act(*this);
        click(cfdialog::kaddall);
        const strings names = rows(dlg->sellist);
        ASSERT_FALSE(names.empty());
        press(c.button);
        ASSERT_EQ(queued().size(), before + 1);
        EXPECT_EQ(queued().back(), c.cmd);
        // The send empties the selected list; recall brings the names back.
        EXPECT_TRUE(rows(dlg->sellist).empty());
        EXPECT_EQ(cvu::cmd(dlg, "recall"), 0);
        EXPECT_EQ(rows(dlg->sellist), names);
    }
}

// Row 4 and row 5: the refusal with "All Companies", the And button with
// "Companies in OS" and nothing selected.
TEST_F(BarRoad, EmptySelection) {
    {
        mxtest::responder r(
            {{modal_kind::message_box, "", "No Bankers selected. [6]", mxtest::answer(IDOK)}});
        press(cqdialog::knew);
    }
    EXPECT_TRUE(queued().empty());
    radio(cqdialog::kinos);
    press(cqdialog::kand);
    EXPECT_EQ(queued(), strings{"QueryOnAllBankers -l{a} -ol{a} -names{} -qt{B} -refyear{L} -outyear{AP} "
                                "-awstmpl{barcos.rcs|1} -repeatcompinaws{0}"});
}

TEST_F(BarRoad, SearchesAndHeadings) {
    autosearch("STATE");
    EXPECT_EQ(rows(dlg->foundlist), (strings{"STATE BANK OF INDIA", "STATE BANK OF MYSORE"}));
    EXPECT_EQ(header(dlg->foundlist), "Banker Names: 2");
    EXPECT_EQ(header(dlg->sellist), "Selected Banker Names: (0/200)");
    EXPECT_EQ(dlgtest::text_of(hwnd(), cbardlg::knewradio), "New Bankers");
    EXPECT_EQ(dlgtest::text_of(hwnd(), cbardlg::ksearchlabel), "Start &Typing Banker Name for Auto Search:");
    EXPECT_FALSE(dlgtest::visible(hwnd(), cfdialog::kfullload));
    autosearch("HDFC BANK OF");  // past the last match: nothing
    EXPECT_TRUE(rows(dlg->foundlist).empty());
    // New and Dropped: the output date "AP", its combo disabled; All
    // enables it again.
    dlg->SetDlgItemText(cqdialog::koutdates, "LA");
    radio(cbardlg::kdroppedradio);
    EXPECT_EQ(dlgtest::text_of(hwnd(), cqdialog::koutdates), "AP");
    EXPECT_FALSE(dlgtest::enabled(hwnd(), cqdialog::koutdates));
    radio(cbardlg::kallradio);
    EXPECT_TRUE(dlgtest::enabled(hwnd(), cqdialog::koutdates));
    // Registrar: no periods and no dates.
    choose("Registrar");
    for (int id : std::initializer_list<int>{cbardlg::kallradio, cbardlg::knewradio, cbardlg::kdroppedradio,
                                             cqdialog::koutdates, cqdialog::kqueryon})
        EXPECT_FALSE(dlgtest::enabled(hwnd(), id)) << id;
    EXPECT_EQ(header(dlg->sellist), "Selected Registrar Names: (0/200)");
    choose("Auditor Partners");
    EXPECT_TRUE(dlgtest::enabled(hwnd(), cqdialog::kqueryon));
    EXPECT_EQ(dlgtest::text_of(hwnd(), cbardlg::kallradio), "All Auditor Partners");
    patternsearch("SHAH");
    EXPECT_EQ(rows(dlg->foundlist), (strings{"A SHAH", "R SHAH"}));
    EXPECT_EQ(header(dlg->foundlist), "Auditor Partner Names: 2");
    // A kind whose master did not load finds nothing.
    EXPECT_EQ(dlg->names(2).load("/nonexistent/mrpartnm.dt"), -1);
    dlg->resetsearch();
    patternsearch("SHAH");
    EXPECT_TRUE(rows(dlg->foundlist).empty());
    autosearch("A");
    EXPECT_TRUE(rows(dlg->foundlist).empty());
}

// One character: the progress window, "&Stop" ending after the current
// row; the limit of 200 through the base's message.
TEST_F(BarRoad, ProgressStopAndLimit) {
    choose("Auditors");
    HWND progress = nullptr;
    mxtest::when_created(kprogress, [&](HWND p) { progress = p; });
    autosearch("S");
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(rows(dlg->foundlist).size(), 2000u);
    EXPECT_EQ(header(dlg->foundlist), "Auditor Names: 2000");
    // Stopped at once: the row fetched before the window stays alone.
    mxtest::when_created(kprogress, [&](HWND p) { mxtest::click(p, IDCANCEL); });
    autosearch("S");
    EXPECT_EQ(rows(dlg->foundlist), strings{"S0000 AUDITORS"});
    // Two characters: no window.
    progress = nullptr;
    mxtest::when_created(kprogress, [&](HWND p) { progress = p; });
    autosearch("S1");
    EXPECT_EQ(progress, nullptr);
    EXPECT_EQ(rows(dlg->foundlist).size(), 1000u);
    char buf[200];
    EXPECT_STREQ(dlg->searchmsg(buf, sizeof buf), "Searching for Auditor Names beginning with 'S1'");
    EXPECT_STREQ(dlg->foundmsg(buf, sizeof buf), "Matching Auditor Names found: 1000");
    EXPECT_STREQ(dlg->searchmsg(buf, 13), "Searching...");
    {
        mxtest::responder r({{modal_kind::message_box, "", "maximum selections are restricted to 200",
                              mxtest::answer(IDOK)}});
        click(cfdialog::kaddall);
    }
    EXPECT_TRUE(rows(dlg->sellist).empty());
}

// Menu 390: names pasted over the master, by table.
TEST_F(BarRoad, NamesPaste) {
    const struct {
        const char* clip;
        strings added;
    } cases[] = {
        {"state bank of india|UNKNOWN\nhdfc bank", {"STATE BANK OF INDIA", "HDFC BANK"}},
        {"hdfc bank|HDFC BANK", {"HDFC BANK", "HDFC BANK"}},
        {"  State Bank of Mysore \r\n|\n\n", {"STATE BANK OF MYSORE"}},
        {"STATE BANK", {}},  // a key's prefix is no name
    };
    // An empty list: Copy and Clear greyed, Edit not offered.
    namesfix::setclip("hdfc bank");
    namesmenu(cnamesrch::kpaste, {cnamesrch::kcopy, cnamesrch::kclear, cnamesrch::kedit});
    EXPECT_EQ(rows(dlg->foundlist), strings{"HDFC BANK"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        namesmenu(cnamesrch::kclear);
        EXPECT_TRUE(rows(dlg->foundlist).empty());
        namesfix::setclip(c.clip);
        namesmenu(cnamesrch::kpaste, {cnamesrch::kcopy, cnamesrch::kclear});
        EXPECT_EQ(rows(dlg->foundlist), c.added);
    }
    // Copy: the highlighted rows, one name a line.
    namesfix::setclip("hdfc bank\nstate bank of india");
    namesmenu(cnamesrch::kpaste);
    for (int r = 0; r < dlg->foundlist.GetItemCount(); ++r)
        dlg->foundlist.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    namesmenu(cnamesrch::kcopy);
    cclipboard c;
    ASSERT_EQ(c.open("r"), 0);
    std::string copied;
    for (int ch = c.getch(); ch >= 0; ch = c.getch()) copied += static_cast<char>(ch);
    c.close();
    EXPECT_EQ(copied, "HDFC BANK\nSTATE BANK OF INDIA\n");
    // Too long for the buffer: the box, nothing added.
    namesmenu(cnamesrch::kclear);
    namesfix::setclip(std::string(2000000, 'A'));
    {
        mxtest::responder r({{modal_kind::popup_menu, "", "Paste",
                              mxtest::run([](HWND) { EXPECT_TRUE(mxtest::pick_menu(cnamesrch::kpaste)); })},
                             {modal_kind::message_box, "", cnamesrch::kpastetoolong, mxtest::answer(IDOK)}});
        dlg->foundmenu(CPoint(10, 10));
        mxtest::pump();
    }
    EXPECT_TRUE(rows(dlg->foundlist).empty());
    // An empty clipboard greys Paste.
    autosearch("HDFC");
    namesfix::setclip("");
    namesmenu(cnamesrch::kclear, {cnamesrch::kpaste});
    EXPECT_TRUE(rows(dlg->foundlist).empty());
}

// Recall and paste of command texts.
TEST_F(BarRoad, RecallAndPaste) {
    const struct {
        const char* text;
        const char* type;
        int radio;
        strings names;
        const char* refyear;
    } cases[] = {
        {"QueryOnNewAuditorPartners -l{o} -ol{x} -names{A SHAH|R SHAH} -qt{P} -refyear{LA} -outyear{AP}",
         "Auditor Partners",
         cbardlg::knewradio,
         {"A SHAH", "R SHAH"},
         "LA"},
        {"QueryOnRegistrars -l{o} -ol{x} -names{KARVY COMPUTERSHARE} -qt{R}",
         "Registrar",
         cbardlg::kallradio,
         {"KARVY COMPUTERSHARE"},
         "L"},
        {"queryondroppedauditors -names{X,1|Y} -qt{A}", "Auditors", cbardlg::kdroppedradio, {"X", "Y"}, "L"},
        {"QueryOnSomething -names{Z} -qt{Q}", "Bankers", cbardlg::kallradio, {"Z"}, "L"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(cvu::cmd(dlg, "clearall"), 0);
        EXPECT_EQ(dlg->recallcmd(c.text, 0), 0);
        EXPECT_EQ(std::string(dlg->querytype.GetString()), c.type);
        EXPECT_TRUE(dlgtest::checked(hwnd(), c.radio));
        EXPECT_EQ(rows(dlg->sellist), c.names);
        EXPECT_EQ(dlgtest::text_of(hwnd(), cqdialog::kqueryon), c.refyear);
        // Paste takes any verb and clears nothing first.
        ASSERT_EQ(cvu::cmd(dlg, "clearall"), 0);
        namesfix::setclip(std::string(c.text) + "\r\nsecond line");
        EXPECT_EQ(cvu::cmd(dlg, "paste"), 0);
        EXPECT_EQ(rows(dlg->sellist), c.names);
    }
    // Names over 20000 characters are skipped whole.
    ASSERT_EQ(cvu::cmd(dlg, "clearall"), 0);
    EXPECT_EQ(dlg->recallcmd(("QueryOnAllBankers -names{" + std::string(20000, 'N') + "} -qt{B}").c_str(), 0),
              0);
    EXPECT_TRUE(rows(dlg->sellist).empty());
    // The date histories go out and come back.
    dlg->refdate.splittext("LA@L", "@");
    dlg->outdate.splittext("AP", "@");
    char history[400];
    ASSERT_EQ(dlg->gethistory(history, sizeof history), 0);
    EXPECT_STREQ(history, " -refhistory{L@LA} -outhistory{AP}");
    EXPECT_EQ(dlg->gethistory(history, 10), -1);
}

}  // namespace
