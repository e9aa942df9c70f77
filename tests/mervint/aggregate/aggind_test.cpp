// The indicators page: the function tree's marks, the checks of Generate
// Aggregate with their messages, the options while the host checks
// availability, templates saved with their functions and read back, and
// the recall of the page's options.
#include <algorithm>
#include <string>
#include <vector>

#include "aggfix.h"
#include "link/ui/cusrfiledlg.h"

namespace {

using aggfix::querybox;
using mx::modal_kind;

// Drives the indicators page inside the aggregate dialog that the base fixture opens. Tests fill
// the grid through addrow, mark functions in the tree and choose a sort entry, then call the
// page's methods directly and compare return codes and text. Each expected message box must be
// scripted in a responder that is alive during the call.
class AggInd : public aggfix::road {
protected:
    cexpgrid& grid() { return ind().expgrid; }
    void addrow(const char* e, const char* h, const char* u) { grid().addexprtext(e, h, u, 0, -1, -1); }
    // validateagg refused with the query message.
    void refuses(const char* code, int msg, const char* arg, int rc = -2) {
        // The default rc of -2 goes with the grid's row and count checks; the function, sort and
        // empty-grid refusals return -1.
        mxtest::responder r({querybox(msg, arg)});
        EXPECT_EQ(ind().validateagg(code), rc) << msg;
    }
};

TEST_F(AggInd, FunctionGroupsMarkOnlyWithCtrl) {
    // Image 2 is the group's own picture and stays whatever its functions show; a function has 0
    // when unmarked and 1 when marked.
    EXPECT_EQ(image(ind().functree, "Aggregates"), 2);
    mark(ind().functree, "Aggregates");
    EXPECT_EQ(image(ind().functree, "Sum"), 0) << "a plain press on a group changes nothing";
    mark(ind().functree, "Aggregates", MK_CONTROL);
    for (const char* f : {"Sum", "Mean", "Median", "Sum_5"}) EXPECT_EQ(image(ind().functree, f), 1) << f;
    EXPECT_EQ(image(ind().functree, "Aggregates"), 2);
    EXPECT_EQ(ind().markedkeys(), "sum|mean|median|sum_5");
    ind().unselectfunctions();
    EXPECT_EQ(ind().markedkeys(), "");
    EXPECT_EQ(image(ind().functree, "Aggregates"), 2);
}

TEST_F(AggInd, GenerateChecksWithTheirMessages) {
    refuses("GENAGG", 37, nullptr, -1);
    mark(ind().functree, "Median");
    refuses("GENAGG", 37, nullptr, -1);
    mark(ind().functree, "Sum_5");
    // Sum_5 satisfies the check that Median alone failed, so the next one is reached: without a
    // sort indicator the message names the function with its group.
    refuses("GENAGG", 36, "Aggregates Sum_5", -1);
    ind().sortcombo.SetCurSel(1);
    // Sum_5 passes with a sort indicator; the empty grid fails last.
    refuses("GENAGG", 31, nullptr, -1);
    ind().sortcombo.SetCurSel(0);
    mark(ind().functree, "Sum_5");

    addrow("sales", "Sales", "Rs. Cr");
    addrow("sales*2", "Bad#", "Rs. Cr");
    // Code X passes further down although Median alone, or Sum_5 without a sort entry, is refused
    // for GENAGG; the function checks therefore do not run for X. The argument "2" is the row of
    // the bad heading, counted from 1.
    refuses("X", 35, "2");
    grid().SetValueRange(CGXRange(2, cexpgrid::kheader), "Fine");
    // The unit is written inside the braces of -exprhead, where braces of its own would clash.
    grid().SetValueRange(CGXRange(2, cexpgrid::kunit), "{u}");
    refuses("X", 32, nullptr);
    grid().SetValueRange(CGXRange(2, cexpgrid::kunit), "u");
    EXPECT_EQ(ind().validateagg("X"), 0);
    // Adds 199 rows to the two present. The count of 201 is refused, and the argument names what
    // there are too many of.
    for (int i = 3; i <= 201; ++i) addrow(("sales+" + std::to_string(i)).c_str(), "S", "u");
    refuses("X", 14, "Indicator");
}

TEST_F(AggInd, OptionsWhileCheckingAvailability) {
    addrow("sales", "Sales", "Rs. Cr");
    mark(ind().functree, "Sum");
    ind().sortcombo.SetCurSel(ind().sortcombo.FindStringExact(-1, "Sales"));
    char buf[500] = "";
    ASSERT_EQ(ind().getaggoptions(buf, sizeof buf), 0);
    // A row is written as expression, heading and unit with two empty fields between, hence the
    // three dollar signs; the sort indicator is written as heading[expression]|unit.
    EXPECT_STREQ(buf,
                 " -expr{} -exprhead{sales$Sales$$$Rs. Cr} -aggfunc{sum} -sortindic{Sales[sales]|Rs. Cr}");
    // The function and the sort entry stay chosen, yet both options drop out while the flag is
    // set.
    dlg->checking = 1;
    buf[0] = 0;
    ASSERT_EQ(ind().getaggoptions(buf, sizeof buf), 0);
    EXPECT_STREQ(buf, " -expr{} -exprhead{sales$Sales$$$Rs. Cr}");
    dlg->checking = 0;
    // Every piece must fit the caller's size, the functions too.
    std::strcpy(buf, "x");
    // The text up to the functions takes 54 characters and the sort option brings it to 86, so 60
    // bytes run out at the last piece. The call must then leave the buffer as it was, without a
    // partial command.
    EXPECT_EQ(ind().getaggoptions(buf, 60), -1);
    EXPECT_STREQ(buf, "x");
}

TEST_F(AggInd, TemplatesCarryTheFunctions) {
    addrow("sales", "Sales", "Rs. Cr");
    mark(ind().functree, "Sum");
    mark(ind().functree, "Mean");
    {
        // Two windows are expected in this order: the file dialog, driven by the lambda, and then
        // the upload message. The ASSERTs inside leave just the lambda, not the test.
        mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([](HWND w) {
                                  auto* files = dynamic_cast<cusrfiledlg*>(CWnd::FromHandle(w));
                                  ASSERT_NE(files, nullptr);
                                  // The listing has to be loaded before the usertpt folder can be
                                  // found and selected as the target.
                                  files->loadlisting();
                                  HTREEITEM root = files->tree().finditem("usertpt", 0);
                                  ASSERT_NE(root, nullptr);
                                  files->tree().SelectItem(root);
                                  CWnd::FromHandle(w)->SetDlgItemText(cusrfiledlg::kname, "agg1");
                                  mxtest::click(w, cusrfiledlg::ksave);
                              }),
                              cusrfiledlg::IDD},
                             aggfix::box("'agg1.tpu' is uploaded at server successfully.")});
        EXPECT_EQ(ind().savetemplate(), 0);
    }
    std::string sent;
    for (const auto& req : link.srv->requests())
        if (req.field("type") == "usertpt")
            if (const auto* p = req.part("filename")) sent = p->data;
    // The functions go in one record ahead of the rows. The name was typed as agg1, and the
    // message shows the .tpu ending added.
    EXPECT_EQ(sent, ":Type= finagg\n!aggfunc=sum|mean\n!sales|Sales|Rs. Cr|1\n");

    // Read back: the functions of the record marked, others kept; a
    // template without the record leaves the marks.
    ind().clear();
    grid().SetRowCount(0);
    mark(ind().functree, "Median");
    // Records reach the reader without the leading exclamation mark that the file has.
    ind().aggreader.onrecord(&grid(), 0, "aggfunc=sum|mean", 1);
    ind().aggreader.onrecord(&grid(), 0, "sales|Sales|Rs. Cr|1", 2);
    ind().aggreader.onrecord(&grid(), 0, "a|b|c", 3);
    // The keys come in tree order, not in the order of marking: Median was marked first and is
    // listed last.
    EXPECT_EQ(ind().markedkeys(), "sum|mean|median");
    // Three records leave one row: the function record adds none, and neither does a|b|c, which
    // has three fields instead of four.
    ASSERT_EQ(grid().GetRowCount(), 1u);
    EXPECT_EQ(ind().aggreader.onrecord(&grid(), 0, "", 4), -1);

    // The bar separates the fields of a saved row, so a heading that holds one is refused before
    // the file dialog opens.
    grid().SetValueRange(CGXRange(1, cexpgrid::kheader), "Sales|Cr");
    mxtest::responder r({aggfix::box("Template cannot be saved: row 1 holds the character '|'.")});
    EXPECT_EQ(ind().savetemplate(), -1);
}

TEST_F(AggInd, RecallOfThePageOptions) {
    // The unknown key nokey is passed over without a message, and the recall still returns 0.
    EXPECT_EQ(ind().recallaggopts(" -expr{abs(1)>0} -exprhead{sales$Sales$$$Rs. Cr} -aggfunc{mean|nokey} "
                                  "-sortindic{Sales[sales]|Rs. Cr}",
                                  0),
              0);
    EXPECT_EQ(ind().markedkeys(), "mean");
    EXPECT_EQ(grid().GetRowCount(), 1u);
    CString chosen;
    ind().sortcombo.GetLBText(ind().sortcombo.GetCurSel(), chosen);
    EXPECT_EQ(chosen, "Sales");
    char cond[100] = "";
    ind().getexpr(cond, sizeof cond);
    EXPECT_STREQ(cond, "abs(1)>0");
    mxtest::responder r({aggfix::box("Invalid Sort indicator type!")});
    // An unknown sort indicator shows its message but does not fail the recall.
    EXPECT_EQ(ind().recallaggopts(" -sortindic{Unknown|x}", 0), 0);
}

}  // namespace
