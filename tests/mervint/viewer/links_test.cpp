// Document links of the report grid against the stand-in: the hand cursor
// over a linked cell, a click that fetches the container, extracts the PDF
// into the text folder and tells the server of a marked cell's use, the
// second click served from the folder, and the refusals.
#include <filesystem>

#include "core/cglob.h"
#include "mfc/wnd/screen.h"
#include "qvtest.h"
#include "streams/ckdf.h"
#include "textutil/strings.h"

namespace {

using mx::modal_kind;
namespace fs = std::filesystem;

constexpr int karticle = 30065;
constexpr char kdoc[] = "doc20230331_123_balsheet_SA.pdf";

// The article server's container of a PDF document.
void container(const mxtest::TempDir& fix) {
    qvtest::ReportsTest::genrep(fix);
    fs::create_directories(fix.file("files/cff"));
    tkdf<50> k;
    ASSERT_EQ(k.setpath(fix.file("files/cff/default").c_str()), 0);
    ASSERT_EQ(k.create(), 0);
    ASSERT_EQ(k.addv("dlrc", "0"), 0);
    ASSERT_EQ(k.addv("filetype", "pdf"), 0);
    ASSERT_EQ(k.addv("pdf", "%PDF-1.4 annual report"), 0);
    ASSERT_EQ(k.umd5(), 0);
}

class Links : public qvtest::ReportsTest {
protected:
    // A report grid whose cell (2, 2) links to link, marked 1 when marked;
    // the last run's entity 123, report balsheet, shade SA.
    cqvdlg* linkviewer(const std::string& link, bool marked) {
        cqvdlg* q = openviewer("ReportContainer -type{SR}");
        if (!q) return nullptr;
        std::string code =
            "setrowcount 3\nsetcolcount 3\nsetst R1C1r1c1 Annual\nsetashyperlink R1C1r1c1 x " + link + "\n";
        if (marked) code += "setlref R1C1r1c1 1\n";
        EXPECT_EQ(q->run(dir.write("link.rcod", code).c_str()), 0);
        strncpyz(q->last.entitycode, "123");
        strncpyz(q->last.file, "balsheet");
        strncpyz(q->last.shade, "SA");
        return q;
    }
    static void articles(apptest::Session& s) { s.host.article = s.srv->url("https") + "/divuro/bin/sr.php"; }
    static std::size_t cffgets(apptest::Session& s) {
        std::size_t n = 0;
        for (const auto& r : s.srv->requests()) n += r.method == "GET" && !r.query.empty();
        return n;
    }
};

TEST_F(Links, HandCursorOverLinkedCells) {
    cqvdlg* q = linkviewer("?id=7&year=20230331", true);
    ASSERT_NE(q, nullptr);
    const int hand = mx::cursor_shape(::LoadCursor(nullptr, IDC_HAND));
    const int arrow = mx::cursor_shape(::LoadCursor(nullptr, IDC_ARROW));
    const struct {
        ROWCOL row, col;
        int shape;
    } rows[] = {{2, 2, hand}, {1, 1, arrow}, {2, 3, arrow}};
    for (const auto& r : rows) {
        q->grid.OnMouseMoveOver(r.row, r.col, 0, CPoint(1, 1));
        EXPECT_EQ(mx::cursor_shape(::GetCursor()), r.shape) << r.row << "," << r.col;
    }
    // The headers never show the hand, also when a link is stored there.
    crcod::range_t header;
    header.top = 0;
    header.left = 2;
    q->interp.setashyperlink(header, "doc?x");
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    q->grid.OnMouseMoveOver(0, 2, 0, CPoint(1, 1));
    EXPECT_EQ(mx::cursor_shape(::GetCursor()), arrow);
}

TEST_F(Links, ClickFetchesExtractsAndReportsUse) {
    apptest::Session s(container);
    articles(s);
    cqvdlg* q = linkviewer("?id=7&year=20230331", true);
    ASSERT_NE(q, nullptr);
    {
        mxtest::responder r({{modal_kind::dialog, "", "", mxtest::answer(IDOK), karticle}});
        EXPECT_EQ(q->grid.openlink(2, 2), 1);
    }
    EXPECT_EQ(mxtest::TempDir::read(docs + "/" + kdoc).rfind("%PDF-1.4 annual report", 0), 0u);
    const auto used = s.posts("deduct_ar");
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].field("guide"), "123:20230331");
    EXPECT_EQ(cffgets(s), 1u);
    // Once there, the document is shown again without any exchange.
    {
        mxtest::responder r({{modal_kind::dialog, "", "", mxtest::answer(IDOK), karticle}});
        EXPECT_EQ(q->grid.openlink(2, 2), 1);
    }
    EXPECT_EQ(cffgets(s), 1u);
    EXPECT_EQ(s.posts("deduct_ar").size(), 1u);
    // A chart's link and an unlinked cell open nothing.
    crcod::range_t cell;
    cell.top = cell.left = 3;
    q->interp.setashyperlink(cell, "chart1");
    EXPECT_EQ(q->grid.openlink(3, 3), 0);
    EXPECT_EQ(q->grid.openlink(1, 1), 0);
}

TEST_F(Links, RefusedUseWithholdsTheDocument) {
    const struct {
        const char* link;
        const char* rules;
        const char* message;
        std::size_t uses;
    } rows[] = {
        {"?id=7&year=20230331", "rule\nfield type deduct_ar\nbody DATA0\\nSTATUS=FAILED\\nDATA2\\n\n",
         "Deduction Error!", 1},
        {"?id=7", "", "Essential information missing for deduction!", 0},
        // Not eight digits: no date, as without one.
        {"?id=7&year=2023/../x", "", "Essential information missing for deduction!", 0},
    };
    for (const auto& row : rows) {
        apptest::Session s(container);
        articles(s);
        if (row.rules[0]) s.rules(row.rules);
        cqvdlg* q = linkviewer(row.link, true);
        ASSERT_NE(q, nullptr);
        {
            mxtest::responder r({{modal_kind::message_box, "", row.message, mxtest::answer(IDOK)}});
            EXPECT_EQ(q->grid.openlink(2, 2), 0) << row.link;
        }
        EXPECT_EQ(cffgets(s), 1u) << row.link;
        EXPECT_EQ(s.posts("deduct_ar").size(), row.uses) << row.link;
        for (const auto& e : fs::directory_iterator(docs)) ADD_FAILURE() << "left behind: " << e.path();
    }
}

TEST_F(Links, DownloadFailuresAndUnsafeNames) {
    apptest::Session s(qvtest::ReportsTest::genrep);  // no container served
    articles(s);
    cqvdlg* q = linkviewer("?id=7&year=20230331", false);
    ASSERT_NE(q, nullptr);
    {
        // The stand-in answers an error reply for a document it lacks.
        mxtest::responder r(
            {{modal_kind::message_box, "", "Failed to download cff file[", mxtest::answer(IDOK)}});
        EXPECT_EQ(q->grid.openlink(2, 2), 0);
    }
    // Parts of the report that are no plain file name: nothing fetched.
    const std::size_t before = cffgets(s);
    strncpyz(q->last.file, "../evil");
    {
        mxtest::responder r({{modal_kind::message_box, "", "Failed to load PDF", mxtest::answer(IDOK)}});
        EXPECT_EQ(q->grid.openlink(2, 2), 0);
    }
    EXPECT_EQ(cffgets(s), before);
}

}  // namespace
