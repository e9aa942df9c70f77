// The aggregate dialog's own part: selection modes with their hints and
// page widths, the set list's caption, the year range's check with its
// colours and buttons, the default ranges, recall and clearing.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "aggshot.h"
#include "aggfix.h"

namespace {

class AggDlg : public aggfix::road {
protected:
    CRect rect(CWnd& w) {
        CRect r;
        w.GetWindowRect(&r);
        dlg->ScreenToClient(&r);
        return r;
    }
    std::string hint() {
        char buf[200] = "";
        dlg->GetDlgItemText(caggfindlg::khint, buf, sizeof buf);
        return buf;
    }
    void settyped(const char* text) {
        // As the user types it: a change notice runs the check.
        dlg->years.SetWindowText("");
        dlg->years.SetFocus();
        if (*text) {
            ASSERT_TRUE(mxtest::type_text(dlg->years.m_hWnd, text));
        }
        dlg->onyearchange();
    }
};

TEST_F(AggDlg, ModesHintsAndWidths) {
    EXPECT_EQ(dlg->IsDlgButtonChecked(caggfindlg::ksetsel), BST_CHECKED);
    EXPECT_FALSE(enabled(caggfindlg::kindsel));
    EXPECT_EQ(hint(), caggfindlg::koffhint);
    EXPECT_TRUE(cos().IsWindowVisible());
    EXPECT_FALSE(ind().IsWindowVisible());
    // Rule A: the page area ends 10 pixels before the set list.
    EXPECT_EQ(rect(dlg->aggtab).right, rect(dlg->setlist).left - 10);
    EXPECT_FALSE(enabled(caggfindlg::kgenerate)) << "no indicator yet";

    mark(cos().indtree, "Cement");
    EXPECT_TRUE(enabled(caggfindlg::kindsel));
    EXPECT_EQ(hint(), caggfindlg::konhint);

    radio(*dlg, caggfindlg::kindsel);
    EXPECT_FALSE(cos().IsWindowVisible());
    EXPECT_TRUE(ind().IsWindowVisible());
    EXPECT_FALSE(dlg->setlist.IsWindowVisible());
    // Rule B: over the set list's width too.
    EXPECT_EQ(rect(dlg->aggtab).right, rect(dlg->setlist).right);
    EXPECT_TRUE(enabled(caggfindlg::kgenerate));
    EXPECT_TRUE(enabled(caggfindlg::kindavail));
    CRect page = rect(ind());
    EXPECT_GT(page.Width(), rect(cos()).Width() - 1);

    radio(*dlg, caggfindlg::ksetsel);
    EXPECT_TRUE(dlg->setlist.IsWindowVisible());
    // The mark dropped again: the switch goes off with the other hint.
    mark(cos().indtree, "Cement");
    EXPECT_FALSE(enabled(caggfindlg::kindsel));
    EXPECT_EQ(hint(), caggfindlg::koffhint);
}

TEST_F(AggDlg, CaptionCountsTheSets) {
    mark(cos().indtree, "Cement");
    mark(cos().owntree, "Indian");
    mark(cos().idxtree, "NSE");
    ASSERT_EQ(dlg->setlist.GetItemCount(), 3);
    char title[100] = "";
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT;
    col.pszText = title;
    col.cchTextMax = sizeof title;
    ASSERT_TRUE(dlg->setlist.GetColumn(0, &col));
    EXPECT_STREQ(title, "Selected Sets: (3)");
    const int w0 = dlg->setlist.GetColumnWidth(0), w1 = dlg->setlist.GetColumnWidth(1);
    CRect r;
    dlg->setlist.GetClientRect(&r);
    EXPECT_EQ(w0, static_cast<int>(r.Width() * 0.75));
    EXPECT_EQ(w1, static_cast<int>(r.Width() * 0.25));
    char type[50];
    EXPECT_STREQ(dlg->setlist.getitemtext(type, 2, 1), "Index");
}

TEST_F(AggDlg, YearRangeColoursAndButtons) {
    mark(cos().indtree, "Cement");
    radio(*dlg, caggfindlg::kindsel);  // 1107 follows the check here
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"202203 - 202403", true},
        {"202205 - 202403", false},
        {"20223 - 202403", false},
        {"202213 - 202403", false},
        {"", false},
        {"202212", true},
    };
    for (const auto& c : cases) {
        settyped(c.text);
        EXPECT_EQ(yeartext(), c.text);
        EXPECT_EQ(visible(caggfindlg::kcross), !c.ok) << c.text;
        EXPECT_EQ(enabled(caggfindlg::kcheck), c.ok) << c.text;
        EXPECT_EQ(enabled(caggfindlg::kgenerate), c.ok) << c.text;
        char msg[100] = "";
        EXPECT_EQ(dlg->validateyears(msg, sizeof msg), c.ok ? 1 : 0);
        EXPECT_STREQ(msg, c.ok ? "" : "Invalid Query date!");
    }
    // Typing stops at 200 characters.
    settyped(std::string(210, '1').c_str());
    EXPECT_EQ(yeartext().size(), 200u);
}

TEST_F(AggDlg, DefaultRangesFromTheDateOrToday) {
    EXPECT_EQ(dlg->aggdate, 20240331);
    EXPECT_EQ(yeartext(), "202203 - 202403");
    dlg->aggdate = -1;
    char buf[50];
    ASSERT_EQ(dlg->getyearrange(buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "202303 - 202503");
    dlg->aggdate = 20231130;
    ASSERT_EQ(dlg->getyearrange(buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "202111 - 202311");
    EXPECT_EQ(dlg->getyearrange(buf, 0), -1);
    // A master without the group's "FS" row leaves the date as it was.
    const std::string other = link.work.write("other.dt", aggfix::indmonths("QS", "20240630"));
    dlg->aggdate = -1;
    dlg->loadaggdate(other.c_str());
    EXPECT_EQ(dlg->aggdate, -1);
}

TEST_F(AggDlg, RecallSetsTheBottomArea) {
    dlg->recallcmd(
        "QueryOnFinanceAggregate  -l{o} -ol{x} -refyear{202106 - 202306} -nrollingyr{1} "
        "-ncommonyr{1} -mergco{1} -method{IndicatorWise} -shadowmnth{13} -pullingmnth{5}",
        1);
    EXPECT_EQ(yeartext(), "202106 - 202306");
    EXPECT_EQ(dlg->IsDlgButtonChecked(caggfindlg::krolling), BST_UNCHECKED);
    EXPECT_EQ(dlg->IsDlgButtonChecked(caggfindlg::kcommon), BST_CHECKED);
    EXPECT_EQ(dlg->IsDlgButtonChecked(caggfindlg::kmerged), BST_CHECKED);
    // Without indicator rows Set Selection puts the statement method back.
    EXPECT_EQ(dlg->IsDlgButtonChecked(caggfindlg::kindavail), BST_UNCHECKED);
    EXPECT_EQ(dlg->shadow.GetCurSel(), 0) << "13 is not a shadow month";
    EXPECT_EQ(dlg->pulled.GetCurSel(), 5);
    EXPECT_FALSE(visible(caggfindlg::kcross));

    EXPECT_EQ(dlg->clearall(), 0);
    EXPECT_EQ(yeartext(), "202203 - 202403");
    EXPECT_EQ(dlg->IsDlgButtonChecked(caggfindlg::krolling), BST_CHECKED);
    EXPECT_EQ(dlg->IsDlgButtonChecked(caggfindlg::kcommon), BST_UNCHECKED);
    EXPECT_EQ(dlg->IsDlgButtonChecked(caggfindlg::kmerged), BST_CHECKED) << "kept by clearing";
    EXPECT_EQ(dlg->IsDlgButtonChecked(caggfindlg::kstmtavail), BST_CHECKED);
}

TEST_F(AggDlg, StatementAvailabilityOptionsAndPaste) {
    mark(cos().indtree, "Steel", MK_CONTROL);
    strncpyz(dlg->cmdname, caggfindlg::kavailverb);
    dlg->checking = 1;
    EXPECT_EQ(options(),
              "QueryOnFinanceDataAvailability  -l{o} -ol{x} -indcode{0102*} -ownercodes{} -yrwise{all_year} "
              "-refyear{202203 - 202403} -nrollingyr{2} -ncommonyr{0} -mergco{0} -method{recordwise} "
              "-currency{INR} -shadowmnth{1} -pullingmnth{0}");
    dlg->checking = 0;
    // The check goes to its conversation, never to the queue; this server
    // has no answer for it.
    {
        mxtest::responder r(
            {{mx::modal_kind::message_box, "", "No reply for runchkavl", mxtest::answer(IDOK)}});
        EXPECT_NE(dlg->checkavail(), 0);
    }
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(dlg->ischeckingavailability(), 0);
    // Paste takes only the dialog's two verbs, once a command name is set.
    dlg->cmdname[0] = 0;
    EXPECT_EQ(dlg->paste(), -1);
}

TEST_F(AggDlg, CommandThatDoesNotFitIsRefusedAloud) {
    mark(cos().indtree, "Cement");
    strncpyz(dlg->cmdname, caggfindlg::kaggverb);
    std::vector<char> buf(100);
    mxtest::responder r({aggfix::querybox(8, nullptr)});
    EXPECT_EQ(dlg->getoptions(buf.data(), 100), -1);
}

}  // namespace

namespace {

TEST_F(AggDlg, RendersBothModes) {
    mark(cos().indtree, "Steel", MK_CONTROL);
    dlg->MoveWindow(0, 0, 1860, 790);
    mxtest::pump();
    const mxtest::image sets = mxtest::grab(dlg->m_hWnd);
    radio(*dlg, caggfindlg::kindsel);
    mxtest::pump();
    const mxtest::image inds = mxtest::grab(dlg->m_hWnd);
    ASSERT_GT(sets.width, 0);
    ASSERT_EQ(sets.width, inds.width);
    // The set list's area shows the page in the indicator mode.
    CRect list;
    dlg->setlist.GetWindowRect(&list);
    dlg->ScreenToClient(&list);
    int differ = 0;
    for (int x = list.left + 5; x < list.right - 5; x += 7)
        differ += sets.at(x, list.top + 40) != inds.at(x, list.top + 40);
    EXPECT_GT(differ, 0);
    if (const char* dir = std::getenv("MX_SHOTS")) {
        aggshot::writeppm(sets, std::string(dir) + "/agg_sets.ppm");
        aggshot::writeppm(inds, std::string(dir) + "/agg_indicators.ppm");
    }
}

}  // namespace
