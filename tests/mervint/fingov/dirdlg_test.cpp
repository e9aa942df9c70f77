// "Name of Director / Manager" end to end in the main frame: opened by its
// navigator row, the director master and the expression list fetched from
// the stand-in; names found, pasted and moved, the type changed, ranges
// ticked; the commands the stand-in queues compared whole, the refusals,
// recall and the pasted command.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "cofix.h"
#include "fingov/dirdlg.h"
#include "mfc/wnd/qtbridge.h"
#include "namesfix.h"
#include "statefix.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;
using namesfix::header;
using namesfix::rows;
using strings = std::vector<std::string>;

constexpr int kloadprogress = 5035;  // the full load's progress window

const strings kdirectors = {"JOHN SMITH", "JOHNSON ROY", "MARY JONES", "SMALL ANN",
                            "SMITH JOE",  "SNOW TIM",    "ZED SMITH"};

// "Age" first, then n (at most 98) more expressions "Indicator number NNN".
std::string exprfile(int n) {
    std::vector<std::vector<std::string>> r = {{"0100000", "Age", "Years"}};
    for (int i = 0; i < n; ++i) {
        char code[16], name[32];
        std::snprintf(code, sizeof code, "%02d00000", i + 2);
        std::snprintf(name, sizeof name, "Indicator number %03d", i);
        r.push_back({code, name, "Rs"});
    }
    return cofix::maclist(r);
}

class DirRoad : public cofix::road<cdirdlg> {
public:
    void SetUp() override {
        road::SetUp();
        vocab.use(link.work);
        put("masters/masters/qoutput.dt", cofix::qoutput({{cdirdlg::ktitle, 1, "OSC", "dircos.rcs", ""}}));
        put("masters/masters/mrboss.dt",
            cofix::master("mrboss", "bmstkey", {"key_person_name_mst"}, kdirectors));
        putfld("masters/dozivuv/dir.fld", exprfile(98));
        start();
        open(cdirdlg::ktitle);
    }
    namesfix::datevocab vocab;
    HWND hwnd() { return dlg->m_hWnd; }
    void choose(const char* type) {
        CWnd* combo = dlg->GetDlgItem(cdirdlg::ktype);
        combo->SetFocus();
        for (int guard = 0; guard < 6 && dlg->type() != type; ++guard) {
            const int at = dlg->typecombo.GetCurSel();
            const int want = dlg->typecombo.FindStringExact(-1, type);
            ASSERT_GE(want, 0) << type;
            ASSERT_TRUE(mxtest::press_key(combo->m_hWnd, want > at ? VK_DOWN : VK_UP));
            mxtest::pump();
        }
        ASSERT_EQ(std::string(dlg->type().GetString()), type);
    }
    void autosearch(const char* text) {
        namesfix::type(dlg, cfdialog::ksearch, text);
        ASSERT_TRUE(mxtest::fire_timer(hwnd(), cfdialog::ksearchtimer));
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
    // "Age" ticked by a click and its Range From typed.
    void agefrom(const char* from) {
        ASSERT_TRUE(cofix::clickcell(dlg->exprgrid, 1, cmacgrid::kcheck));
        ASSERT_EQ(dlg->exprgrid.GetValueRowCol(1, cmacgrid::kcheck), "1");
        cofix::typecell(dlg->exprgrid, 1, cmacgrid::kfrom, from);
    }
    void namesmenu(UINT command) {
        namesfix::menu([this] { dlg->foundmenu(CPoint(10, 10)); }, "Copy\nPaste\n&Clear\n", {}, command);
    }
    CRect place(int id) {
        CRect r;
        dlg->GetDlgItem(id)->GetWindowRect(&r);
        dlg->ScreenToClient(&r);
        return r;
    }
};

TEST_F(DirRoad, RowsSendTheirCommands) {
    const struct {
        const char* what;
        const char* type;  // chosen again after the recall
        std::function<void(DirRoad&)> act;
        const char* cmd;
    } cases[] = {
        {"all", "ALL",
         [](DirRoad& t) {
             t.autosearch("JOHN");
             t.click(cfdialog::kaddall);
         },
         "QueryOnAllDirectors -l{o} -ol{x} -names{JOHN SMITH|JOHNSON ROY} -qt{D} -refyear{L} -outyear{AP} "
         "-awstmpl{dircos.rcs|1} -exprlist{} -repeatcompinaws{0} -currency{INR} -annualise{0}"},
        {"new", "NEW",
         [](DirRoad& t) {
             t.choose("NEW");
             t.autosearch("MARY");
             t.click(cfdialog::kaddall);
         },
         "QueryOnNewDirectors -l{o} -ol{x} -names{MARY JONES} -qt{D} -refyear{L} -outyear{AP} "
         "-awstmpl{dircos.rcs|1} -repeatcompinaws{0} -currency{INR} -annualise{0}"},
        {"range", "ALL", [](DirRoad& t) { t.agefrom("60"); },
         "QueryOnAllDirectors -l{o} -ol{x} -names{} -qt{D} -refyear{L} -outyear{AP} -awstmpl{dircos.rcs|1} "
         "-exprlist{Age|60||Years} -repeatcompinaws{0} -currency{INR} -annualise{0}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(cvu::cmd(dlg, "clearall"), 0);
        c.act(*this);
        const strings names = rows(dlg->sellist);
        const std::size_t before = queued().size();
        press(cqdialog::knew);
        ASSERT_EQ(queued().size(), before + 1);
        EXPECT_EQ(queued().back(), c.cmd);
        // The send empties the selected list; recall brings the names back
        // and leaves the type; the same press sends the same text.
        EXPECT_TRUE(rows(dlg->sellist).empty());
        EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
        EXPECT_EQ(cvu::cmd(dlg, "recall"), 0);
        EXPECT_EQ(rows(dlg->sellist), names);
        EXPECT_EQ(std::string(dlg->type().GetString()), "ALL");
        choose(c.type);
        press(cqdialog::knew);
        ASSERT_EQ(queued().size(), before + 2);
        EXPECT_EQ(queued().back(), c.cmd);
    }
}

// NEW hides the grid and lifts the selected list into its place, the
// Output date "AP" and disabled; the found list is emptied, the selection
// kept; ALL puts everything back.
TEST_F(DirRoad, TypeChangeLaysOutTheLists) {
    ASSERT_EQ(dlg->exprgrid.GetRowCount(), 99u);
    EXPECT_EQ(dlg->exprgrid.GetValueRowCol(1, cmacgrid::kname), "Age");
    const CRect grid = place(cdirdlg::kexprgrid), found = place(cfdialog::kfound);
    EXPECT_EQ(place(cfdialog::ksel).top, grid.bottom + 5);
    autosearch("JOHN SMITH");
    click(cfdialog::kaddall);
    dlg->SetDlgItemText(cqdialog::koutdates, "LA");
    choose("NEW");
    EXPECT_FALSE(dlgtest::visible(hwnd(), cdirdlg::kexprgrid));
    EXPECT_EQ(place(cfdialog::ksel), CRect(grid.left, grid.top, grid.right, found.bottom));
    EXPECT_EQ(dlgtest::text_of(hwnd(), cqdialog::koutdates), "AP");
    EXPECT_FALSE(dlgtest::enabled(hwnd(), cqdialog::koutdates));
    EXPECT_FALSE(dlgtest::enabled(hwnd(), cdirdlg::koutlabel));
    EXPECT_TRUE(rows(dlg->foundlist).empty());
    EXPECT_EQ(dlgtest::text_of(hwnd(), cfdialog::ksearch), "");
    EXPECT_EQ(rows(dlg->sellist), strings{"JOHN SMITH"});
    choose("ALL");
    EXPECT_TRUE(dlgtest::visible(hwnd(), cdirdlg::kexprgrid));
    EXPECT_TRUE(dlgtest::enabled(hwnd(), cqdialog::koutdates));
    EXPECT_EQ(place(cfdialog::ksel), CRect(grid.left, grid.bottom + 5, grid.right, found.bottom));
}

TEST_F(DirRoad, Validation) {
    const struct {
        const char* what;
        std::function<void(DirRoad&)> act;
        const char* refusal;  // null: passes
    } cases[] = {
        {"all companies, nothing", [](DirRoad&) {}, "No Director/Manager selected. [6]"},
        {"a range from", [](DirRoad& t) { t.agefrom("60"); }, nullptr},
        {"a range on NEW",
         [](DirRoad& t) {
             t.agefrom("60");
             t.choose("NEW");
         },
         "No Director/Manager selected. [6]"},
        {"companies in OS", [](DirRoad& t) { t.radio(cqdialog::kinos); }, nullptr},
        {"a director",
         [](DirRoad& t) {
             t.autosearch("MARY");
             t.click(cfdialog::kaddall);
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(cvu::cmd(dlg, "clearall"), 0);
        c.act(*this);
        if (c.refusal) {
            mxtest::responder r({{modal_kind::message_box, "", c.refusal, mxtest::answer(IDOK)}});
            EXPECT_EQ(dlg->validate("x"), -1);
        } else {
            EXPECT_EQ(dlg->validate("x"), 0);
        }
    }
    // And and Add data send without the checks.
    ASSERT_EQ(cvu::cmd(dlg, "clearall"), 0);
    radio(cqdialog::kinos);
    press(cqdialog::kand);
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_EQ(queued().back().rfind("QueryOnAllDirectors -l{a} -ol{a} -names{} -qt{D}", 0), 0u);
}

// The auto search starts at the first name not below the text and stops
// at the first one that does not begin with it; the pattern search and
// the full load walk the whole master.
TEST_F(DirRoad, SearchesAndLoad) {
    autosearch("SM");
    EXPECT_EQ(rows(dlg->foundlist), (strings{"SMALL ANN", "SMITH JOE"}));
    EXPECT_EQ(header(dlg->foundlist), "Director Names: 2");
    char buf[200];
    EXPECT_STREQ(dlg->searchmsg(buf, sizeof buf), "Searching for director names beginning with 'SM'");
    EXPECT_STREQ(dlg->foundmsg(buf, sizeof buf), "Matching Director Names found: 2");
    EXPECT_STREQ(dlg->foundmsg(buf, 20), "Found: 2");
    namesfix::type(dlg, cfdialog::kpattern, "SMITH");
    click(cfdialog::kpatternbtn);
    EXPECT_EQ(rows(dlg->foundlist), (strings{"JOHN SMITH", "SMITH JOE", "ZED SMITH"}));
    char msg[200] = "", text[200] = "";
    int start = -1, end = -1, merge = 1;
    long id = 1;
    ASSERT_EQ(dlg->beginembsearch(msg, sizeof msg, "MARY", &start, &end), 0);
    EXPECT_STREQ(msg, "Searching Directors");
    EXPECT_EQ(end, 7);
    EXPECT_EQ(dlg->nextembsearch(msg, sizeof msg, text, sizeof text, "MARY", 0, 0, &id, &merge), -2);
    EXPECT_STREQ(msg, "Searching Directors 1 out of 7 Directors (Found: 0)");
    dlg->endembsearch();
    // Stopped at once: nothing loaded, the button stays.
    bool stop = true;
    mxtest::when_created(kloadprogress, [&stop](HWND p) {
        if (stop) mxtest::click(p, IDCANCEL);
    });
    {
        mxtest::responder r({{modal_kind::message_box, "", "Are you sure you want to stop full load?",
                              mxtest::answer(IDYES)}});
        click(cfdialog::kfullload);
    }
    EXPECT_EQ(dlg->fullyloaded, 0);
    EXPECT_TRUE(dlgtest::visible(hwnd(), cfdialog::kfullload));
    stop = false;
    click(cfdialog::kfullload);
    EXPECT_EQ(rows(dlg->foundlist), kdirectors);
    EXPECT_EQ(dlg->fullyloaded, 1);
    EXPECT_EQ(header(dlg->foundlist), "Director Names: 7");
    // A type change empties the loaded list and offers the load again.
    choose("DROPPED");
    EXPECT_EQ(dlg->fullyloaded, 0);
    EXPECT_TRUE(dlgtest::visible(hwnd(), cfdialog::kfullload));
}

// Menu 390: the pasted names the master holds, upper-cased, in order; a
// text too long for the dialog refused whole.
TEST_F(DirRoad, NamesPaste) {
    namesfix::setclip("mary jones|nobody\njohn smith\r\n Johnson Roy ");
    namesmenu(cnamesrch::kpaste);
    EXPECT_EQ(rows(dlg->foundlist), (strings{"MARY JONES", "JOHN SMITH", "JOHNSON ROY"}));
    EXPECT_EQ(header(dlg->foundlist), "Director Names: 3");
    EXPECT_TRUE(dlgtest::enabled(hwnd(), cfdialog::kaddall));
    // At the limit the text is read (no name in it); past it, refused.
    namesfix::setclip(std::string(cdirdlg::kpastemax - 200, 'x'));
    dlg->SendMessage(WM_COMMAND, cnamesrch::kpaste);
    EXPECT_EQ(rows(dlg->foundlist).size(), 3u);
    namesfix::setclip(std::string(cdirdlg::kpastemax - 199, 'x') + "|mary jones");
    {
        mxtest::responder r({{modal_kind::message_box, "", cnamesrch::kpastetoolong, mxtest::answer(IDOK)}});
        dlg->SendMessage(WM_COMMAND, cnamesrch::kpaste);
    }
    EXPECT_EQ(rows(dlg->foundlist).size(), 3u);
}

// A pasted command sets the type from its verb and selects its names; the
// same command recalled selects them and leaves the type.
TEST_F(DirRoad, PastedCommandSetsTheType) {
    const char cmd[] =
        "QueryOnNewDirectors -l{o} -ol{x} -names{MARY JONES|JOHN SMITH} -qt{D} -refyear{L} "
        "-outyear{AP} -awstmpl{dircos.rcs|1} -repeatcompinaws{1}";
    namesfix::setclip(std::string("  ") + cmd + "\r\nsecond line");
    EXPECT_EQ(cvu::cmd(dlg, "paste"), 0);
    EXPECT_EQ(std::string(dlg->type().GetString()), "NEW");
    EXPECT_EQ(rows(dlg->sellist), (strings{"JOHN SMITH", "MARY JONES"}));
    EXPECT_EQ(dlg->getrepeatcomp(), 1);
    EXPECT_FALSE(dlgtest::visible(hwnd(), cdirdlg::kexprgrid));
    ASSERT_EQ(cvu::cmd(dlg, "clearall"), 0);
    EXPECT_EQ(dlg->recallcmd(cmd, 2), 0);
    EXPECT_EQ(std::string(dlg->type().GetString()), "ALL");
    EXPECT_EQ(rows(dlg->sellist), (strings{"JOHN SMITH", "MARY JONES"}));
    // Another verb leaves ALL; an empty clipboard line changes nothing.
    namesfix::setclip("QueryOnSomethingElse -names{ZED SMITH}");
    EXPECT_EQ(cvu::cmd(dlg, "paste"), 0);
    EXPECT_EQ(std::string(dlg->type().GetString()), "ALL");
    EXPECT_EQ(rows(dlg->sellist), strings{"ZED SMITH"});
    namesfix::setclip("   \r\n");
    EXPECT_EQ(cvu::cmd(dlg, "paste"), 0);
    EXPECT_EQ(rows(dlg->sellist), strings{"ZED SMITH"});
}

// A recalled expression list longer than 2000 characters comes back
// whole, each ticked row with its range.
TEST_F(DirRoad, LongExpressionListRecalledWhole) {
    std::string list;
    for (int i = 0; i < 98; ++i) {
        char row[64];
        std::snprintf(row, sizeof row, "%sIndicator number %03d|%d||Rs", i ? "@" : "", i, i + 1);
        list += row;
    }
    ASSERT_GT(list.size(), 2000u);
    EXPECT_EQ(dlg->recallcmd(
                  ("QueryOnAllDirectors -l{o} -ol{x} -names{} -qt{D} -exprlist{" + list + "}").c_str(), 2),
              0);
    char back[20000] = "";
    ASSERT_EQ(dlg->exprgrid.getcmd(back, sizeof back, "@", "|", 1), 0);
    EXPECT_EQ(std::string(back), list);
}

// The saved state brings the names, the ticked range and the dates back
// after the dialog was cleared.
TEST_F(DirRoad, SavedStateRoundTrip) {
    statefix::savedstate state;
    autosearch("JOHN");
    click(cfdialog::kaddall);
    agefrom("60");
    dlg->refdate.settext("LQ", 0);
    ASSERT_EQ(state.save(dlg), 0);
    ASSERT_EQ(cvu::cmd(dlg, "clearall"), 0);
    ASSERT_TRUE(rows(dlg->sellist).empty());
    EXPECT_EQ(dlg->loadstate(), 0);
    EXPECT_EQ(rows(dlg->sellist), (strings{"JOHN SMITH", "JOHNSON ROY"}));
    EXPECT_EQ(dlg->exprgrid.GetValueRowCol(1, cmacgrid::kfrom), "60");
    EXPECT_EQ(dlgtest::text_of(hwnd(), cqdialog::kqueryon), "LQ");
}

// The title of the "Execute" frame stays clear of its buttons in both
// domains: over the companies in the OSC four buttons show and "Send to
// new OSC" goes above the first row, and the frame's top goes up with it;
// back on all companies the frame is where it was.
TEST_F(DirRoad, ExecuteTitleIsNotCoveredByItsButtons) {
    dlg->ShowWindow(SW_SHOW);
    CWnd* frame = dlg->GetDlgItem(1106);
    ASSERT_NE(frame, nullptr);
    auto rectof = [this](CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        dlg->ScreenToClient(&r);
        return r;
    };
    const CRect home = rectof(frame);
    QWidget* widget = mx::table_get(frame->m_hWnd)->widget.data();
    ASSERT_NE(widget, nullptr);
    const int line = widget->fontMetrics().height();
    const struct {
        const char* what;
        int domain;
    } cases[] = {{"companies in the OSC", cqdialog::kinos}, {"all companies", cqdialog::kall}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        radio(c.domain);
        const CRect r = rectof(frame);
        EXPECT_EQ(r.bottom, home.bottom);
        const CRect title(r.left, r.top, r.right, r.top + line);
        int shown = 0;
        for (int id : {cqdialog::kor, cqdialog::knew, cqdialog::kreplace, cqdialog::kand, cqdialog::kaddcol,
                       cqdialog::knot}) {
            CWnd* b = dlg->GetDlgItem(id);
            if (!b || !(b->GetStyle() & WS_VISIBLE)) continue;
            ++shown;
            const CRect br = rectof(b);
            CRect both;
            EXPECT_FALSE(both.IntersectRect(&title, &br)) << id << " covers the title";
            EXPECT_GE(br.top, r.top) << id;
            EXPECT_LE(br.bottom, r.bottom) << id;
        }
        EXPECT_EQ(shown, c.domain == cqdialog::kinos ? 4 : 3);
    }
    EXPECT_EQ(rectof(frame), home);
}

}  // namespace
