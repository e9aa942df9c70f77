// The application's printer settings: the orientation written into the
// DEVMODE block GetPrinterDeviceDefaults answers turns the pages of every
// later job, direct, through the dialog or from the preview (read back
// with pdfinfo); SelectPrinter replaces the blocks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "mfc/base/resources.h"
#include "mfc/wnd/print.h"
#include "mfc/wnd/winapp.h"
#include "pdftools.h"
#include "support/testkit.h"
#include "tempdir.h"

// Cases run on a fixture that hides the system's printers and clears the default one, so a job
// ends in a PDF file whose path a scripted dialog reply supplies. The fixture writes an
// orientation into the DEVMODE block of its CWinApp; the job functions are not given that
// application, yet the pages they write must follow the block. Resource sets, printer visibility
// and the default printer are set outside the fixture object, so SetUp and TearDown have to stay
// paired.
extern const mx::resource_set res_common;

namespace {

mx::modal_reply to_file(const std::string& pdf) {
    mx::modal_reply r = mxtest::answer(IDOK);
    r.print_to_file = true;
    r.paths.push_back(pdf);
    return r;
}

// pdfinfo's page size ("841.89 x 595.276 pts (A4)"): wider than high?
bool landscape_pages(const std::string& pdf) {
    double w = 0, h = 0;
    const std::string size = mxtest::pdf_info(pdf, "Page size");
    // EXPECT is used because ASSERT cannot return from a bool function; if the text does not
    // parse, w and h stay 0 and the answer is false. For "841.89 x 595.276 pts (A4)" it is true.
    EXPECT_EQ(std::sscanf(size.c_str(), "%lf x %lf", &w, &h), 2) << size;
    return w > h;
}

class PrinterDefaults : public ::testing::Test {
protected:
    void SetUp() override {
        mx::add_resource_set(&res_common);
        // Makes the result independent of the printers of the machine: the default device is then
        // the "PDF" one that BlocksDescribeTheDefaultDevice looks for.
        mx::set_system_printers_visible(false);
        mx::set_default_printer("");
        ASSERT_TRUE(
            owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    }
    void TearDown() override {
        // Portrait is what BlocksDescribeTheDefaultDevice expects to find at its start. A failed
        // ASSERT in set_orientation returns from that helper alone, so the rest of the clean-up
        // still runs.
        set_orientation(DMORIENT_PORTRAIT);
        owner.DestroyWindow();
        mx::set_system_printers_visible(true);
        mx::reset_resource_sets();
    }
    // As the client's "setprintersetting" does.
    void set_orientation(short orientation) {
        PRINTDLG pd{};
        ASSERT_TRUE(app.GetPrinterDeviceDefaults(&pd));
        auto* dm = static_cast<DEVMODE*>(GlobalLock(pd.hDevMode));
        ASSERT_NE(dm, nullptr);
        dm->dmOrientation = orientation;
        // The flag marks dmOrientation as valid; without it the orientation counts as portrait,
        // whatever the field holds. Nothing is handed back afterwards, because the handle is the
        // application's own block and not a copy.
        dm->dmFields |= DM_ORIENTATION;
        GlobalUnlock(pd.hDevMode);
    }
    mx::page_job job() const {
        mx::page_job j;
        j.doc_name = "Sheet";
        j.pages = 2;
        // One callback draws both for the preview and for paper; m_bPreview tells it which.
        j.draw = [](CDC& dc, CPrintInfo& info) {
            dc.TextOut(100, 100, info.m_bPreview ? "preview" : "paper");
        };
        return j;
    }
    CWinApp app;
    CWnd owner;
    mxtest::TempDir dir;
};

TEST_F(PrinterDefaults, BlocksDescribeTheDefaultDevice) {
    PRINTDLG pd{};
    ASSERT_TRUE(app.GetPrinterDeviceDefaults(&pd));
    ASSERT_NE(pd.hDevMode, nullptr);
    ASSERT_NE(pd.hDevNames, nullptr);
    EXPECT_FALSE(app.GetPrinterDeviceDefaults(nullptr));
    const auto* dm = static_cast<const DEVMODE*>(GlobalLock(pd.hDevMode));
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(dm->dmSize, sizeof(DEVMODE));
    EXPECT_EQ(dm->dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_STREQ(reinterpret_cast<const char*>(dm->dmDeviceName), "PDF") << "no printer: the PDF file";
    GlobalUnlock(pd.hDevMode);
    const auto* base = static_cast<const char*>(GlobalLock(pd.hDevNames));
    ASSERT_NE(base, nullptr);
    // DEVNAMES stores offsets from the start of its block, not pointers, so the device name is
    // found by adding wDeviceOffset to base.
    const auto* dn = reinterpret_cast<const DEVNAMES*>(base);
    EXPECT_STREQ(base + dn->wDeviceOffset, "PDF");
    EXPECT_EQ(dn->wDefault, DN_DEFAULTPRN);
    GlobalUnlock(pd.hDevNames);
    // The same blocks each time: the application's own.
    PRINTDLG again{};
    app.GetPrinterDeviceDefaults(&again);
    // set_orientation relies on this: a write through one call's handle must be seen by later
    // users of the block.
    EXPECT_EQ(again.hDevMode, pd.hDevMode);
    EXPECT_EQ(again.hDevNames, pd.hDevNames);
}

TEST_F(PrinterDefaults, OrientationTurnsEveryLaterJob) {
    enum road { direct, dialog, preview };
    struct row {
        const char* name;
        road how;
        short orientation;
    };
    // The portrait rows come after the landscape ones, so they also prove that the setting can be
    // turned back.
    const row rows[] = {
        {"direct, landscape", direct, DMORIENT_LANDSCAPE},
        {"dialog, landscape", dialog, DMORIENT_LANDSCAPE},
        {"preview, landscape", preview, DMORIENT_LANDSCAPE},
        {"direct, portrait", direct, DMORIENT_PORTRAIT},
        {"preview, portrait", preview, DMORIENT_PORTRAIT},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        set_orientation(r.orientation);
        // Seven characters of the name plus the orientation number keep the files apart: "direct,
        // landscape" gives "direct,2.pdf", "direct, portrait" gives "direct,1.pdf".
        const std::string pdf =
            dir.file(std::string(r.name).substr(0, 7) + std::to_string(r.orientation) + ".pdf");
        switch (r.how) {
        case direct:
        case dialog: {
            // No printer: the direct job asks the dialog too.
            mxtest::responder ask({{mx::modal_kind::print_dialog, "", "", to_file(pdf)}});
            EXPECT_EQ(mx::print_page_job(&owner, job(), r.how == direct), 2);
            break;
        }
        case preview: {
            // The replies are in the order the windows open: the preview, titled with the job's
            // doc_name and left by its Print command, then the print dialog that names the file.
            mxtest::responder ask(
                {{mx::modal_kind::dialog, "Sheet", "", mxtest::answer(AFX_ID_PREVIEW_PRINT), 30723},
                 {mx::modal_kind::print_dialog, "", "", to_file(pdf)}});
            EXPECT_EQ(mx::preview_page_job(&owner, job()), IDOK);
            break;
        }
        }
        ASSERT_EQ(mxtest::pdf_pages(pdf), 2);
        EXPECT_EQ(landscape_pages(pdf), r.orientation == DMORIENT_LANDSCAPE);
    }
}

TEST_F(PrinterDefaults, SelectPrinterReplacesTheBlocks) {
    PRINTDLG pd{};
    ASSERT_TRUE(app.GetPrinterDeviceDefaults(&pd));
    HGLOBAL mode = GlobalAlloc(GHND, sizeof(DEVMODE));
    auto* dm = static_cast<DEVMODE*>(GlobalLock(mode));
    *dm = DEVMODE{};
    dm->dmOrientation = DMORIENT_LANDSCAPE;
    dm->dmFields = DM_ORIENTATION;
    GlobalUnlock(mode);
    // The application takes over mode and frees the block it replaces, so the test must not free
    // mode itself.
    app.SelectPrinter(nullptr, mode);
    PRINTDLG now{};
    app.GetPrinterDeviceDefaults(&now);
    EXPECT_EQ(now.hDevMode, mode);
    EXPECT_EQ(now.hDevNames, pd.hDevNames) << "a null block keeps the current one";
    EXPECT_EQ(GlobalSize(pd.hDevMode), 0u) << "the old block was freed";
    EXPECT_EQ(mx::default_orientation(), DMORIENT_LANDSCAPE);
    // Without DM_ORIENTATION the field says nothing.
    dm = static_cast<DEVMODE*>(GlobalLock(mode));
    // The block is changed in place with no second SelectPrinter, and dmOrientation still says
    // landscape; the portrait answer below therefore comes from reading the flags anew.
    dm->dmFields = 0;
    GlobalUnlock(mode);
    EXPECT_EQ(mx::default_orientation(), DMORIENT_PORTRAIT);
}

}  // namespace
