// The display sheet end to end: "Check Availability" against the stand-in
// shows its result sheet s1 in the real display, whose drill-down opens
// the constituents of s2 in a child window.
#include <cstring>
#include <string>

#include "aggdispfix.h"
#include "availfix.h"
#include "fields/ffvf.h"
#include "rcs/wrcs.h"
#include "core/cglob.h"
#include "streams/fdio.h"
#include "link/ui/cusrfiledlg.h"

namespace {

using availfix::status;

// The bytes of a sheet pair written from a table of texts.
std::pair<std::string, std::string> pairbytes(const aggdisp::table& cells, const char* spec) {
    // The pair is built as real files in a temporary folder and handed back as bytes, so the
    // caller never depends on the folder, which belongs to this call.
    mxtest::TempDir d;
    const std::string f = d.file("p.f"), v = d.file("p.v");
    {
        // The inner block ends the lives of w and files before the two files are read back below,
        // so nothing they do on destruction can come after the read.
        chfvkv::cffvf files(f.c_str(), v.c_str());
        cwrcs w(&files);
        EXPECT_EQ(w.load(), 0);
        w.sethead(0, 0);
        for (std::size_t r = 0; r < cells.size(); ++r)
            for (std::size_t c = 0; c < cells[r].size(); ++c) {
                const std::string& t = cells[r][c];
                // Cell (0, 0) is left for the layout text, written after the loop; an empty text
                // writes no cell at all.
                if ((!r && !c) || t.empty()) continue;
                // rfind at position 0 is a prefix test: "n:3" stores the integer 3 and "r:1.5" the
                // real 1.5. Only n:, r: and na are told apart here; other forms, such as d:, nu
                // and er, would go in as plain texts.
                if (t.rfind("n:", 0) == 0)
                    w.setsl(static_cast<int>(r), static_cast<int>(c), std::atoi(t.c_str() + 2));
                else if (t.rfind("r:", 0) == 0)
                    w.setsd(static_cast<int>(r), static_cast<int>(c), std::atof(t.c_str() + 2));
                else if (t == "na")
                    w.setna(static_cast<int>(r), static_cast<int>(c));
                else
                    w.setst(static_cast<int>(r), static_cast<int>(c), t.c_str());
            }
        w.setst(0, 0, spec);
        EXPECT_EQ(w.save(0), 0);
    }
    return {mxtest::TempDir::read(f), mxtest::TempDir::read(v)};
}

class AggDispRoad : public availfix::availroad<caggfindlg> {
protected:
    void files() override {
        availroad::files();
        const auto s1 = pairbytes(aggdisp::aggsheet(), aggdisp::kaggspec);
        const auto s2 = pairbytes(aggdisp::conssheet(), aggdisp::kconsspec);
        this->put("results/s1.f", s1.first);
        this->put("results/s1.v", s1.second);
        this->put("results/s2.f", s2.first);
        this->put("results/s2.v", s2.second);
    }
    void SetUp() override {
        // Runs first because the install below has to come last for the real display to receive
        // the result.
        availroad::SetUp();
        // The recording service of the conversation's suites is replaced
        // by the real display.
        svc::install(aggdisplayservice());
    }
};

TEST_F(AggDispRoad, CheckAvailabilityShowsTheSheetAndItsConstituents) {
    statuses({status("DONE")});
    record(availfix::kresult);
    sets();
    this->press(caggfindlg::kcheck);
    // The cast gives null both when no sheet was opened and when it is of another class, so the
    // assertion covers both before the pointer is used.
    auto* sheetwnd = dynamic_cast<caggckdispdlg*>(dlg->sheet);
    ASSERT_NE(sheetwnd, nullptr);
    EXPECT_TRUE(sheetwnd->IsWindowVisible());
    char caption[300];
    sheetwnd->GetWindowText(caption, sizeof caption);
    EXPECT_STREQ(caption, "Financial Statement Availability (Output: s1)");
    EXPECT_STREQ(sheetwnd->constrcs, "s2");
    caggckdispdlg::crcsrcod& g = sheetwnd->grid;
    // Grid positions are one above those of the table: "Cement" is cell (3, 1) of aggsheet() and
    // shows at (4, 2).
    EXPECT_EQ(aggdisp::DispTest::cell(sheetwnd, 4, 2), "Cement");
    CGXStyle s;
    g.ComposeStyleRowCol(4, 3, &s);
    EXPECT_EQ(std::string(s.GetUserAttribute(GX_IDS_UA_TOOLTIPTEXT).GetString()),
              "Double Click to view companies");

    RECT rc;
    ASSERT_TRUE(g.GetCellRect(4, 3, &rc));
    ASSERT_TRUE(mxtest::double_click_at(g.m_hWnd, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
    // The double click leaves the drill-down to a timer, which is fired by hand here so that the
    // test need not wait for it.
    ASSERT_TRUE(mxtest::fire_timer(sheetwnd->m_hWnd, caggckdispdlg::ktimerdrill));
    ASSERT_NE(sheetwnd->child, nullptr);
    sheetwnd->child->GetWindowText(caption, sizeof caption);
    // The name of the child's output is taken from the window, so the test fixes only the
    // caption's form.
    EXPECT_EQ(std::string(caption), std::string("Constituents (Output: ") + sheetwnd->drillname + ")");
    EXPECT_EQ(aggdisp::DispTest::cell(sheetwnd->child, 4, 3), "5");
    aggdisp::DispTest::render(sheetwnd->m_hWnd, "aggdisp_road.png");

    // In the child: two rows selected, "set1" typed, "Save as User Set";
    // the user uploads the set into usersets/f1.
    caggckdispdlg* child = sheetwnd->child;
    // Drops whatever was selected before, so the set is made of grid rows 4 and 5 alone. These are
    // table rows 3 and 4 of conssheet(), whose codes C1 and C2 are expected in the upload at the
    // end.
    child->grid.SetSelection(nullptr);
    child->grid.SelectRange(CGXRange().SetRows(4, 5), TRUE);
    // A name with a dot is refused as the company selection refuses it.
    ASSERT_TRUE(mxtest::type_text(child->GetDlgItem(caggckdispdlg::ksetname)->m_hWnd, "q1.2024"));
    {
        // The block ends this responder before the one for the upload is made, and its count
        // covers the refusal alone.
        mxtest::responder refused(
            {{mx::modal_kind::message_box, "", "Please enter a valid userset name", mxtest::answer(IDOK)}});
        ASSERT_TRUE(mxtest::click(child->m_hWnd, caggckdispdlg::ksaveset));
        EXPECT_EQ(refused.seen(), 1u);
    }
    EXPECT_FALSE(fexist((std::string(glob.usersetsdir) + "/q1.2024.psu").c_str()));
    // Emptied first, since the typed characters would otherwise join the refused name still in the
    // box.
    child->SetDlgItemText(caggckdispdlg::ksetname, "");
    ASSERT_TRUE(mxtest::type_text(child->GetDlgItem(caggckdispdlg::ksetname)->m_hWnd, "set1"));
    const std::string local = std::string(glob.usersetsdir) + "/set1.psu";
    // The two windows are expected in this order, the file dialog and then the message box. The
    // lambda runs while the click further down is still being handled, so local, which it holds by
    // reference, has to outlive that click.
    mxtest::responder r(
        {{mx::modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
              mxtest::fire_timer(w, cusrfiledlg::kloadtimer);
              auto* files = dynamic_cast<cusrfiledlg*>(CWnd::FromHandle(w));
              // A failed ASSERT leaves only this lambda, not the test; the checks after the click
              // still run and show that the upload is missing.
              ASSERT_NE(files, nullptr);
              HTREEITEM item = files->tree().finditem("usersets/f1", 1);
              ASSERT_NE(item, nullptr);
              files->tree().SelectItem(item);
              ::SetWindowTextA(::GetDlgItem(w, cusrfiledlg::kupfile), local.c_str());
              mxtest::click(w, cusrfiledlg::kupload);
          }),
          cusrfiledlg::IDD},
         {mx::modal_kind::message_box, "", "successfully uploaded to 'usersets/f1'", mxtest::answer(IDOK)}});
    ASSERT_TRUE(mxtest::click(child->m_hWnd, caggckdispdlg::ksaveset));
    EXPECT_EQ(r.seen(), 2u);
    // The checks inside the loop run only for a matching request, so without this flag a test with
    // no upload would pass silently.
    bool uploaded = false;
    for (const auto& q : link.srv->requests())
        if (q.field("guide") == "usersets/f1/set1.psu" && q.part("filename")) {
            uploaded = true;
            EXPECT_EQ(q.field("type"), "usersets");
            // The set holds one company code per line, in row order, each line ended by a newline.
            EXPECT_EQ(q.part("filename")->data, "C1\nC2\n");
        }
    EXPECT_TRUE(uploaded);
}

}  // namespace
