#pragma once
// The query dialogs' demo road: a query dialog of kind D opened from the
// navigator in the main frame with the demo data set (made by
// mx-demo-fixture as scripts/run makes it) on the stand-in, which
// computes its answers from the demo database at once; "New Outputs"
// drives the output queue dialog and the sheet in front of the output
// view is read back as rows of texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cofix.h"
#include "output/outdvgrid.h"
#include "output/outqdlg.h"
#include "server/outqdrive.h"
#include "output/outview.h"

namespace demofix {

using demoroad::knewoutputs;

template <class D>
class road : public cofix::road<D> {
protected:
    using base = cofix::road<D>;
    void SetUp() override {
        base::SetUp();
        // The demo data set as scripts/run makes it; the suite's own login.
        std::filesystem::copy(
            MX_DEMO_FIXTURE, this->link.fix.path(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        const std::string cmd =
            std::string(MX_DEMO_FIXTURE_PROGRAM) + " '" + this->link.fix.path() + "' >/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        this->link.fix.write("users.ini", "[ann]\npassword=pw\nuid=U1\n");
        // The demo's vocabulary: the database names the expression checks
        // know and the sections of each query page.
        strncpyz(glob.vocabpath, (this->link.fix.path() + "/masters/masters/vocab.ini").c_str());
        glob.vocabloaded = 0;
        // The main window as the demo opens it: filling a 1920 by 1080 screen.
        this->frame->MoveWindow(0, 0, 1920, 1080);
        mxtest::pump();
        this->start();
        // Fetched from the stand-in into a folder of its own.
        const std::string vocab = this->link.work.file("vocab");
        ::mkdir(vocab.c_str(), 0700);
        char savedmasters[cglob::kfolder] = {};
        strncpyz(savedmasters, glob.mastersdir);
        strncpyz(glob.mastersdir, vocab.c_str());
        const int rc = glob.loadvocabmaster();
        strncpyz(glob.mastersdir, savedmasters);
        ASSERT_EQ(rc, 0);
        ASSERT_EQ(glob.vocabloaded, 1) << "the demo's vocabulary master loads";
        this->link.srv->brain().set_compute(true, 0);
        ASSERT_NE(this->app.outputtemplate(), nullptr);
        this->app.outputtemplate()->OpenDocumentFile(nullptr, TRUE);
        mxtest::pump();
        ASSERT_NE(coutview::get(), nullptr);
    }
    void TearDown() override {
        // The output sheets belong to their classes: each tab's sheet is
        // deleted before the frame takes the pages.
        coutview* v = coutview::get();
        while (v && v->dlg.tab.GetSafeHwnd() && v->dlg.tab.getcount() > 0) {
            v->dlg.tab.selectitem(0);
            if (v->dlg.deleteontop() != 0) break;
        }
        glob.vocabloaded = 0;
        base::TearDown();
    }
    // "New Outputs" with the queue dialog driven once it is filled.
    void newoutputs(std::function<void(coutqmngrdlg&, HWND)> drive) {
        demoroad::newoutputs([&] { this->frame->SendMessage(WM_COMMAND, knewoutputs, 0); }, drive);
    }
    // The stand-in finishes the last query; Continue downloads its output.
    void fetch() {
        this->link.srv->brain().advance();
        newoutputs([&](coutqmngrdlg& q, HWND h) {
            ASSERT_GE(q.grid().GetRowCount(), 1u);
            mxtest::click(h, coutqmngrdlg::kcontinue);
        });
    }
    // The last command queued, or "".
    std::string lastsent() const {
        const std::vector<std::string> sent = this->queued();
        return sent.empty() ? std::string() : sent.back();
    }
    // The rows of the sheet in front: every cell as shown.
    std::vector<std::vector<std::string>> shown() {
        std::vector<std::vector<std::string>> out;
        auto* g = dynamic_cast<coutdvgrid*>(coutview::get()->getontop());
        if (!g) return out;
        for (ROWCOL r = 1; r <= g->GetRowCount(); ++r) {
            out.emplace_back();
            for (ROWCOL c = 1; c <= g->GetColCount(); ++c)
                out.back().push_back(g->GetValueRowCol(r, c).GetString());
        }
        return out;
    }
};

// A shown number ("1,234.50") as a double; NAN when it is none.
inline double number(std::string text) {
    std::erase(text, ',');
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    return text.empty() || *end ? NAN : d;
}

// The column of rows whose heading begins with head (0: none).
inline std::size_t column(const std::vector<std::vector<std::string>>& rows, const std::string& head) {
    for (const auto& r : rows)
        for (std::size_t c = 0; c < r.size(); ++c)
            if (r[c].rfind(head, 0) == 0) return c;
    return 0;
}

// The row of rows that holds the text name (nullptr: none).
inline const std::vector<std::string>* rowof(const std::vector<std::vector<std::string>>& rows,
                                             const std::string& name) {
    for (const auto& r : rows)
        if (std::find(r.begin(), r.end(), name) != r.end()) return &r;
    return nullptr;
}

}  // namespace demofix
