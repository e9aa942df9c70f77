// "Identity Indicators" end to end in the main frame: opened by its title
// in the query view, its masters fetched from the stand-in at the first
// load, an indicator ticked and its ranges typed by the user, the command
// queued into "qqueue.que", posted and recorded by the stand-in; recall,
// the range check, the refusals, the other domain and plan mode.
#include <algorithm>
#include <string>
#include <vector>

#include "coinfo/cbasdlg.h"
#include "cofix.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;

const char kqoutput[] =
    "!!schemasize nrec 1 ndx 1 ncol 8 nseg 2 nssp 800 ntyp 4\n"
    "!!schema |qoutput|qoutput_name string l60|qoutput_num si|qoutput_type string l20|qoutput_guide string "
    "l80|"
    "qoutput_filename string l40|qoutput_type_code string l10|qoutput_otinfo string l40|"
    "qoutput_defdumpfile string l40|*qoutpk2 qoutput_name qoutput_num\n"
    "!!datasize 2\n"
    "!!specline |qoutput_name|qoutput_num|qoutput_type|qoutput_guide|qoutput_filename|qoutput_type_code|"
    "qoutput_otinfo|qoutput_defdumpfile\n"
    "!!dataline |Identity Indicators|1|OSC|ROW~Cos|bascos.rcs|OSC|i1|\n"
    "!!dataline |Identity Indicators|2|TXT|ROW~Cos|bastxt.rcs|TXT|i2|bas.txt\n";
const char kbasic[] =
    "##_REM_##=2,2,3\n##_PROPERTY_##=mac|\n"
    "0100000|Year of Incorporation|Year|||x|-min{1900} -max{2100} -isfloat{0}\n";
const char kbascmd[] =
    "QueryOnBasicInformation -l{o} -ol{x} -exprlist{Year of Incorporation|1990|2000|Year} "
    "-awstmpl{bascos.rcs|1} -currency{INR} -annualise{0}";
const char kmsg31[] =
    "To execute this query at least one indicator should be selected.\nPlease select one or more indicators "
    "and "
    "execute the query again. [31]";

class IdentityRoad : public cofix::road<cbasdlg> {
protected:
    void SetUp() override {
        road::SetUp();
        put("masters/masters/qoutput.dt", kqoutput);
        // The list file as the server keeps it: scrambled.
        putfld("masters/dozivuv/basic.fld", kbasic);
        start();
    }
    // Opened from the navigator's view by its title, first-loaded.
    void open() { road::open("Identity Indicators"); }
    cmacgrid& grid() { return dlg->exprgrid; }
    std::string cell(ROWCOL r, ROWCOL c) { return grid().GetValueRowCol(r, c).GetString(); }
    void type(ROWCOL r, ROWCOL c, const char* text) {
        ASSERT_TRUE(grid().SetCurrentCell(r, c));
        ASSERT_TRUE(mxtest::type_text(grid().m_hWnd, text));
        ASSERT_TRUE(mxtest::press_key(grid().m_hWnd, VK_RETURN));
    }
    void tickbyuser() {
        RECT rc{};
        ASSERT_TRUE(grid().GetCellRect(1, cmacgrid::kcheck, &rc));
        ASSERT_TRUE(mxtest::click_at(grid().m_hWnd, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        ASSERT_EQ(cell(1, cmacgrid::kcheck), "1");
    }
    std::vector<std::pair<std::string, std::string>> posts() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& r : link.srv->requests())
            if (r.field("work") == "up" && r.field("type") == "query")
                if (const auto* p = r.part("filename")) out.emplace_back(p->filename, p->data);
        return out;
    }
};

TEST_F(IdentityRoad, TickedIndicatorReachesTheServersQueue) {
    open();
    ASSERT_EQ(grid().GetRowCount(), 1u);
    EXPECT_EQ(cell(1, cmacgrid::kname), "Year of Incorporation");
    EXPECT_EQ(cell(1, cmacgrid::kunit), "Year");
    tickbyuser();
    type(1, cmacgrid::kfrom, "1990");
    type(1, cmacgrid::kto, "2000");
    triggerrec::ticker ticker;
    triggerrec::msgwindows windows;
    ASSERT_TRUE(dlg->GetDlgItem(cqdialog::knew)->IsWindowVisible());
    ASSERT_TRUE(dlg->GetDlgItem(cqdialog::knew)->IsWindowEnabled());
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
    EXPECT_EQ(queued(), std::vector<std::string>{kbascmd});
    const auto p = posts();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].first, "qqueue.que");
    EXPECT_EQ(p[0].second, std::string("DATA0\n") + kbascmd + "\nDATA2\n");
    EXPECT_FALSE(uitest::exists(user + "/qqueue.que"));
    const std::string line =
        "'Companies by Identity Indicators' Query triggered under 'All Companies Domain'. Click on Batch / "
        "Planner "
        "view for further details!|-1|GREEN";
    EXPECT_NE(std::find(ticker.lines.begin(), ticker.lines.end(), line), ticker.lines.end());
    EXPECT_NE(std::find(triggerrec::msgwindows::shown.begin(), triggerrec::msgwindows::shown.end(),
                        "Query 'Companies by Identity Indicators' triggered successfully!"),
              triggerrec::msgwindows::shown.end());
    // "recall" after "clearall" ticks the row again with its ranges.
    EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
    EXPECT_NE(cell(1, cmacgrid::kcheck), "1");
    EXPECT_EQ(cell(1, cmacgrid::kfrom), "");
    EXPECT_EQ(cvu::cmd(dlg, "recall"), 0);
    EXPECT_EQ(cell(1, cmacgrid::kcheck), "1");
    EXPECT_EQ(cell(1, cmacgrid::kfrom), "1990");
    EXPECT_EQ(cell(1, cmacgrid::kto), "2000");
}

TEST_F(IdentityRoad, RecallRangesRefusalsDomainAndPlanMode) {
    open();
    EXPECT_EQ(dlg->recallcmd(kbascmd, 0), 0);
    EXPECT_EQ(cell(1, cmacgrid::kcheck), "1");
    EXPECT_EQ(cell(1, cmacgrid::kfrom), "1990");
    EXPECT_EQ(cell(1, cmacgrid::kto), "2000");
    // A range below the indicator's minimum.
    macgrid::putcell(grid(), 1, cmacgrid::kfrom, "1850");
    {
        mxtest::responder r({{modal_kind::message_box, "",
                              "'Year of Incorporation' Range From Value fails to meet minimum criteria: 1900",
                              mxtest::answer(IDOK)}});
        EXPECT_NE(dlg->onnewsheet(), 0);
    }
    // Nothing ticked.
    dlg->clearall();
    EXPECT_NE(cell(1, cmacgrid::kcheck), "1");
    {
        mxtest::responder r({{modal_kind::message_box, "", kmsg31, mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg->onor(), -1);
    }
    EXPECT_TRUE(queued().empty());
    // A second list replaces the first; an overlong one is skipped whole.
    const std::string longlist(2100, 'x');
    dlg->recallcmd(
        ("QueryOnBasicInformation -exprlist{Other|1|2|} -exprlist{Year of Incorporation|1995||Year} "
         "-exprlist{" +
         longlist + "}")
            .c_str(),
        0);
    EXPECT_EQ(cell(1, cmacgrid::kfrom), "1995");
    EXPECT_EQ(cell(1, cmacgrid::kcheck), "1");
    // "Companies in OS" sends "-l{a}".
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::kinos));
    triggerrec::ticker ticker;
    EXPECT_EQ(dlg->onnewsheet(), 0);
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_EQ(queued()[0].rfind(
                  "QueryOnBasicInformation -l{a} -ol{x} -exprlist{Year of Incorporation|1995||Year}", 0),
              0u)
        << queued()[0];
    // Plan mode: to the planner, nothing posted.
    glob.planmode = 1;
    triggerrec::planner planner;
    const std::size_t before = posts().size();
    EXPECT_EQ(dlg->onor(), 0);
    EXPECT_EQ(posts().size(), before);
    ASSERT_EQ(planner.cmds.size(), 1u);
    EXPECT_EQ(planner.cmds[0].rfind("QueryOnBasicInformation -l{a} -ol{o}", 0), 0u) << planner.cmds[0];
}

// A ticked list longer than a command can carry is refused as too many,
// never as none.
TEST_F(IdentityRoad, OverlongListIsRefusedAsTooMany) {
    open();
    tickbyuser();
    const std::string big(2100, '9');
    macgrid::putcell(grid(), 1, cmacgrid::kfrom, big.c_str());
    {
        mxtest::responder r(
            {{modal_kind::message_box, "",
              "The selected Indicators have exceeded the permissible selection limit.\nPlease scale "
              "down it to execute the query. [14]",
              mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg->onnewsheet(), -1);
    }
    EXPECT_TRUE(queued().empty());
}

}  // namespace
