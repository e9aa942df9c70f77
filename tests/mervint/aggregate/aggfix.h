#pragma once
// The aggregate dialogs' fixture: "Aggregate Annual Financial Statements"
// (road) or "Aggregate Interim Financial Statements" (itmroad) opened from
// the navigator by its title in the main frame, against the stand-in with
// the masters of its row, written here small:
//  - indproj.dt: industry 01 (0101, 0102 with 010201), index 02 (0201),
//    04 (0401), 06 (0601 BSE, 0602 NSE, 0603 without companies) and 05
//    (not for aggregation);
//  - mrown.dt: ownership 01 (0101);
//  - finca.fld / itmca.fld "Sales[sales]" (unit "Rs. Cr"), finc.exp /
//    itmc.exp (sales is 5+1), finfunc.fld (Aggregates: Sum, Mean, Median,
//    Sum_5), finsorttype.dt / itmsorttype.dt ("Sales"), zanttmpl.dt,
//    indmonths.dt (FS 20240331, QS 20240630);
//  - the user's sets "usersets/f1/a.psu";
//  - a vocabulary with the date words, a "vafin" and a "vaitm" section.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aggregate/aggcosdlg.h"
#include "aggregate/aggfindlg.h"
#include "aggregate/agginddlg.h"
#include "aggregate/aggitmdlg.h"
#include "cofix.h"
#include "markfix.h"
#include "query/showqueryerr.h"
#include "triggerrec.h"

namespace aggfix {

// The date the dialog takes for today: 15 May 2025.
inline int fixedtoday() { return 20250515; }

inline std::string indproj() {
    return fingovtest::mastertext(
        "indproj", {"*indprk1 industry_gp_code"},
        {"industry_gp_code string l20", "industry_name string l60", "has_co string l2",
         "indproj_for_agg string l2"},
        {"01|Manufacturing|Y|Y", "0101|Cement|Y|Y", "0102|Steel|Y|Y", "010201|Alloy|Y|Y",
         "02|Sector Indices|Y|Y", "0201|Bank Index|Y|Y", "04|CoSPI|Y|Y", "0401|CoSPI Cos|Y|Y", "05|Other|Y|N",
         "0501|Hidden|Y|N", "06|Listed|Y|Y", "0601|BSE|Y|Y", "0602|NSE|Y|Y", "0603|Closed|N|Y"});
}

inline std::string mrown() {
    return fingovtest::mastertext("mrown", {"*mrowncd owner_gp_code"},
                                  {"owner_gp_code string l20", "owner_gp_name string l60"},
                                  {"01|Private", "0101|Indian"});
}

inline std::string indmonths(const char* type, const char* date) {
    return fingovtest::mastertext(
        "indmonths", {"*indmk1 indm_industry_gp_code indm_info_type indm_date"},
        {"indm_industry_gp_code string l20", "indm_info_type string l4", "indm_date si"},
        {std::string("0100000000000000|") + type + "|20230331",
         std::string("0100000000000000|") + type + "|" + date, "0200000000000000|FS|20991231"});
}

constexpr char kfunctions[] =
    "##_REM_##=2,2\n"
    "##_PROPERTY_##=func|\n"
    "01|Aggregates|||||\n"
    "0101|Sum||||sum|\n"
    "0102|Mean||||mean|\n"
    "0103|Median||||median|\n"
    "0104|Sum_5||||sum_5|\n";

// indmonths.dt with both statement types' latest dates.
inline std::string bothmonths() {
    return fingovtest::mastertext(
        "indmonths", {"*indmk1 indm_industry_gp_code indm_info_type indm_date"},
        {"indm_industry_gp_code string l20", "indm_info_type string l4", "indm_date si"},
        {"0100000000000000|FS|20230331", "0100000000000000|FS|20240331", "0100000000000000|QS|20240630",
         "0200000000000000|FS|20991231"});
}

template <class D>
class droad : public cofix::indroad<D> {
protected:
    using base = cofix::indroad<D>;
    using base::begin;
    using base::dlg;
    using base::link;
    using base::put;
    using base::putfld;
    using base::queued;
    int (*savedtoday)() = caggfindlg::today;

    void SetUp() override {
        base::SetUp();
        caggfindlg::today = &fixedtoday;
        strncpyz(glob.vocabpath, link.work
                                     .write("vocab.ini",
                                            "[YRVocab]\n|;|,|-\n[YOVocab]\n|;|,|-\n[vafin]\n|abs|\n||\n"
                                            "[vaitm]\n|abs|\n||\n")
                                     .c_str());
        put("masters/masters/qoutput.dt", cofix::qoutput({{caggfindlg::ktitle, 1, "OSC", "agg.rcs", ""},
                                                          {caggitmdlg::ktitle, 1, "OSC", "agg.rcs", ""}}));
        put("masters/masters/indproj.dt", indproj());
        put("masters/masters/mrown.dt", mrown());
        put("masters/masters/zanttmpl.dt", cofix::templates("01|Financials|fin|fin01"));
        put("masters/masters/finsorttype.dt", "Sales|1\nMissing|2\nshort\n");
        put("masters/masters/itmsorttype.dt", "Sales|1\nMissing|2\nshort\n");
        put("masters/masters/indmonths.dt", bothmonths());
        putfld("masters/dozivuv/finca.fld", "##_REM_##=2,2\n01|Income|||\n0101|Sales|||Rs. Cr|sales\n");
        putfld("masters/dozivuv/finc.exp", "-Desc{Sales} -Name{sales} -Value{(5+1)}\n");
        putfld("masters/dozivuv/itmca.fld", "##_REM_##=2,2\n01|Income|||\n0101|Sales|||Rs. Cr|sales\n");
        putfld("masters/dozivuv/itmc.exp", "-Desc{Sales} -Name{sales} -Value{(5+1)}\n");
        putfld("masters/dozivuv/finfunc.fld", kfunctions);
        put("userfiles/usersets/f1/a.psu", "set\n");
        put("userfiles/usertpt/old.tpu", ":Type= finagg\n!x|X|u|1\n");
        putfld("files/usermac/usermac/aggfinu.uma", "-Desc{m} -Name{mine} -Value{(1)}\n");
        putfld("files/usermac/usermac/aggitmu.uma", "-Desc{m} -Name{mine} -Value{(1)}\n");
        files();
        begin();
        dlg->ShowWindow(SW_SHOW);
    }
    // More server files of a suite, put before the server starts.
    virtual void files() {}
    void TearDown() override {
        caggfindlg::today = savedtoday;
        base::TearDown();
    }
    caggcosdlg& cos() { return *dlg->cospage; }
    cagginddlg& ind() { return *dlg->indpage; }
    HTREEITEM item(ctreectrl& tree, const char* text) { return tree.finditem(text, 0); }
    // A press on the image of the tree's item (MK_CONTROL for its subtree).
    void mark(ctreectrl& tree, const char* text, UINT mods = 0) {
        fingovtest::clickicon(tree, item(tree, text), mods);
    }
    int image(ctreectrl& tree, const char* text) {
        int i = -1;
        tree.getimage(&i, item(tree, text));
        return i;
    }
    void press(int id) { ASSERT_TRUE(mxtest::click(dlg->m_hWnd, id)); }
    // A radio or check box of w clicked (its whole face, not only its
    // text, takes the click): BM_CLICK as the keyboard's space gives it.
    static void radio(CWnd& w, int id) {
        ASSERT_NE(w.GetDlgItem(id), nullptr);
        w.GetDlgItem(id)->SendMessage(BM_CLICK, 0, 0);
        mxtest::pump();
    }
    // The indicator "Sales[sales]" marked and sent to the grid, "Sum" (or
    // another function) marked.
    void indicators(const char* function = "Sum") {
        radio(*dlg, caggfindlg::kindsel);
        mark(ind().tree, "Sales[sales]");
        ASSERT_TRUE(mxtest::click(ind().m_hWnd, cidialog::cqtedialog::kaddgrid));
        ASSERT_EQ(ind().expgrid.GetRowCount(), 1u);
        mark(ind().functree, function);
    }
    std::string options() {
        std::vector<char> buf(cqdialog::kcmdmax);
        EXPECT_EQ(dlg->getoptions(buf.data(), cqdialog::kcmdmax), 0);
        return buf.data();
    }
    std::string setoptions() {
        char buf[4000] = "";
        EXPECT_EQ(cos().getoptions(buf, sizeof buf), 0);
        return buf;
    }
    std::string yeartext() {
        char buf[300] = "";
        dlg->GetDlgItemText(caggfindlg::kyears, buf, sizeof buf);
        return buf;
    }
    bool enabled(int id) { return dlg->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    bool visible(int id) { return dlg->GetDlgItem(id)->IsWindowVisible() != FALSE; }
};

using road = droad<caggfindlg>;
using itmroad = droad<caggitmdlg>;

// The message box of a query message.
inline mxtest::expect querybox(int code, const char* arg) { return cofix::querybox(code, arg); }

inline mxtest::expect box(const std::string& text, int reply = IDOK) {
    return {mx::modal_kind::message_box, "", text, mxtest::answer(reply)};
}

}  // namespace aggfix
