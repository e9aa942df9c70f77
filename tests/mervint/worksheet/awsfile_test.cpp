// The ".aws" worksheet file on real sheets: the bytes against records built
// here from the layout (1-byte type, 4-byte little-endian length, data), a
// hand-built file read, round trips, damaged and hostile files, failures
// that must keep the old file, and the save and open dialogs.
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frame/clpd.h"
#include "mfc/wnd/commdlg.h"
#include "tempdir.h"
#include "worksheet/awsfile.h"
#include "wstest.h"

namespace {

using mx::modal_kind;
using wstest::WorksheetTest;

// One record as the layout says.
std::string rec(int type, const std::string& data) {
    std::string r(1, static_cast<char>(type));
    const auto n = static_cast<std::uint32_t>(data.size());
    // The lowest byte goes first: a length of 300, or 0x12C, is written as 2C 01 00 00. The length
    // counts the data alone, not the five bytes in front of it.
    for (int i = 0; i < 4; ++i) r += static_cast<char>((n >> (8 * i)) & 0xFF);
    return r + data;
}

std::string head(const char* rows, const char* cols) {
    // These five records stand before the first cell. The counts are passed as text, so a test can
    // also write what no real sheet has, such as "-1".
    return rec(30, "0") + rec(1, "mervint") + rec(2, "4.14") + rec(3, rows) + rec(4, cols);
}

std::vector<std::string> listdir(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        closedir(d);
    }
    // readdir promises no order, so the names are sorted to compare with a fixed list. A directory
    // that cannot be opened gives an empty list.
    std::sort(names.begin(), names.end());
    return names;
}

std::string own(casgrid* g, ROWCOL r, ROWCOL c) {
    CGXStyle s;
    // This reads the style stored at the cell itself, not the composed one, so defaults from
    // elsewhere do not show. A cell without a style of its own gives an empty text.
    g->GetStyleRowCol(r, c, s);
    char out[20000];
    casgrid::formatstyle(out, sizeof out, s);
    return out;
}

// What a round trip must keep: counts, sizes, each cell's value, result and
// own style text, and the covered blocks.
std::string dump(casgrid* g) {
    // The counts fill the first line and the sizes the second, with the cells after them.
    // HostileFilesAreBounded skips exactly two lines to reach the cells, so this shape must stay.
    std::string d = std::to_string(g->GetRowCount()) + "x" + std::to_string(g->GetColCount()) + "\n";
    for (ROWCOL r = 1; r <= g->GetRowCount(); ++r) d += "h" + std::to_string(g->GetRowHeight(r)) + " ";
    for (ROWCOL c = 1; c <= g->GetColCount(); ++c) d += "w" + std::to_string(g->GetColWidth(c)) + " ";
    d += "\n";
    for (ROWCOL r = 1; r <= g->GetRowCount(); ++r)
        for (ROWCOL c = 1; c <= g->GetColCount(); ++c) {
            const std::string v = g->GetValueRowCol(r, c).GetString();
            const std::string s = own(g, r, c);
            // Cells with neither a value nor a style are left out, which keeps the text short for
            // a large sheet. The counts on the first line still show a difference in the number of
            // empty cells.
            if (v.empty() && s.empty()) continue;
            d += std::to_string(r) + "," + std::to_string(c) + " [" + v + "] [" +
                 g->GetComputedValueRowCol(r, c).GetString() + "] [" + s + "]\n";
        }
    CGXRangeList covered;
    g->GetCoveredCellsList(covered);
    for (POSITION p = covered.GetHeadPosition(); p;) {
        const CGXRange* b = covered.GetNext(p);
        d += "cover " + std::to_string(b->top) + " " + std::to_string(b->left) + " " +
             std::to_string(b->bottom) + " " + std::to_string(b->right) + "\n";
    }
    return d;
}

mxtest::expect damaged(const std::string& path) {
    return {modal_kind::message_box, "",
            "The worksheet file " + path + " is damaged; only part of it could be read.",
            mxtest::answer(IDOK)};
}

// Writes of this process fail beyond limit bytes while the object lives.
class filesizelimit {
public:
    explicit filesizelimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // A write beyond the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored the write fails with an error instead, and that is the case the save has
        // to handle.
        handler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit l = old_;
        // Just the soft limit is lowered. A process without privileges may raise it again up to
        // the hard limit, which the destructor depends on.
        l.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~filesizelimit() {
        // The limit goes back before the handler, so no write can meet the low limit while the
        // signal has its former effect.
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, handler_);
    }

private:
    rlimit old_{};
    sighandler_t handler_;
};

TEST_F(WorksheetTest, OneEmptyCellIsNineRecords) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SetRowCount(1);
    g->SetColCount(1);
    mxtest::TempDir dir;
    const std::string path = dir.file("one.aws");
    EXPECT_EQ(g->save(path.c_str()), 0);
    // Five head records and four more make nine: row height, column width, the cell's style and
    // the end record 40. A cell without a style still has a style record, with the text "0", but
    // an empty value has no record.
    EXPECT_EQ(mxtest::TempDir::read(path),
              head("1", "1") + rec(5, "17") + rec(6, "80") + rec(10, "0") + rec(40, "0"));
    // The path saved to is not kept as the sheet's file.
    EXPECT_STREQ(g->filepath, "");
}

TEST_F(WorksheetTest, StylesValuesSizesAndCoversInLayoutOrder) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SetRowCount(2);
    g->SetColCount(2);
    g->SetStyleRange(CGXRange(1, 1), CGXStyle().SetFont(CGXFont().SetBold(TRUE)));
    g->SetValueRange(CGXRange(2, 1), "x");
    g->SetExpressionRowCol(2, 2, "'007");  // a text that reads as a number keeps its apostrophe
    g->SetCoveredCellsRowCol(1, 2, 2, 2);
    g->SetRowHeight(2, 2, 30);
    g->SetColWidth(2, 2, 120);
    g->SetModifiedFlag(TRUE);
    mxtest::TempDir dir;
    const std::string path = dir.file("two.aws");
    EXPECT_EQ(g->save(path.c_str()), 0);
    EXPECT_EQ(g->modified, 0);
    // Cells follow row by row. A row's height stands before its first cell, and a column's width
    // before its cell in the first row, so row 2 has no width records. Each cell then has its
    // style and, if there is one, its value. The covered block follows the cells as top, left,
    // bottom and right, and record 40 ends the file.
    const std::string want = head("2", "2") +                                      //
                             rec(5, "17") + rec(6, "80") + rec(10, "fbold: 1 ") +  // (1, 1)
                             rec(6, "120") + rec(10, "0") +                        // (1, 2)
                             rec(5, "30") + rec(10, "0") + rec(11, "x") +          // (2, 1)
                             rec(10, "0") + rec(11, "'007") +                      // (2, 2)
                             rec(15, "1 2 2 2") + rec(40, "0");
    EXPECT_EQ(mxtest::TempDir::read(path), want);
}

TEST_F(WorksheetTest, HandBuiltFileReplacesTheSheet) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SetRowCount(10);
    g->SetColCount(5);
    // The old value and the old covered block lie outside the 3 x 2 cells that the file brings. If
    // the load kept anything of the former sheet, the counts or the list of covered blocks would
    // show it.
    g->SetValueRange(CGXRange(7, 4), "old");
    g->SetCoveredCellsRowCol(5, 1, 6, 3);
    // The style record moves the reader on to the next cell, and a value belongs to the cell of
    // the last style. In row 2 two styles in a row leave (2, 1) empty and put "d" into (2, 2).
    // Record 99 can be passed over because its length is known.
    const std::string file = head("3", "2") +                                             //
                             rec(5, "20") + rec(6, "90") + rec(10, "0") + rec(11, "a") +  //
                             rec(6, "70") + rec(10, "fbold: 1 ") + rec(11, "b") +         //
                             rec(99, "unknown records are skipped") +                     //
                             rec(5, "21") + rec(10, "0") + rec(10, "0") + rec(11, "d") +  //
                             rec(5, "22") + rec(10, "0") + rec(11, "e") + rec(11, "= 2*3") + rec(10, "0") +
                             rec(15, "1 1 1 2") + rec(40, "0");
    mxtest::TempDir dir;
    const std::string path = dir.write("hand.aws", file);
    EXPECT_EQ(g->openfile(path.c_str()), 0);
    EXPECT_EQ(g->GetRowCount(), 3u);
    EXPECT_EQ(g->GetColCount(), 2u);
    EXPECT_STREQ(g->GetValueRowCol(1, 1).GetString(), "a");
    EXPECT_STREQ(g->GetValueRowCol(1, 2).GetString(), "b");
    EXPECT_STREQ(g->GetValueRowCol(2, 1).GetString(), "");
    EXPECT_STREQ(g->GetValueRowCol(2, 2).GetString(), "d");
    // The second value record applies to the cell of the style before it.
    EXPECT_STREQ(g->GetValueRowCol(3, 1).GetString(), "= 2*3");
    EXPECT_STREQ(g->GetComputedValueRowCol(3, 1).GetString(), "6");
    EXPECT_STREQ(g->GetValueRowCol(3, 2).GetString(), "");
    EXPECT_EQ(own(g, 1, 2), "fbold: 1 ");
    EXPECT_EQ(own(g, 2, 1), "");  // "0" applies nothing
    EXPECT_EQ((std::vector<int>{g->GetRowHeight(1), g->GetRowHeight(2), g->GetRowHeight(3)}),
              (std::vector<int>{20, 21, 22}));
    EXPECT_EQ(g->GetColWidth(1), 90);
    EXPECT_EQ(g->GetColWidth(2), 70);
    CGXRange block;
    ASSERT_TRUE(g->GetCoveredCellsRowCol(1, 2, block));
    EXPECT_EQ((std::vector<ROWCOL>{block.top, block.left, block.bottom, block.right}),
              (std::vector<ROWCOL>{1, 1, 1, 2}));
    CGXRangeList covered;
    g->GetCoveredCellsList(covered);
    EXPECT_EQ(covered.GetCount(), 1);
    // The selection must be empty too, since its ranges were made for the sheet that is gone.
    EXPECT_TRUE(g->GetParam()->GetRangeList()->IsEmpty());
    EXPECT_STREQ(g->filepath, path.c_str());
    EXPECT_EQ(g->modified, 0);
    // The sheet's own file path reloads it.
    EXPECT_EQ(g->openfile(g->filepath), 0);
    EXPECT_STREQ(g->filepath, path.c_str());
    EXPECT_STREQ(g->GetValueRowCol(2, 2).GetString(), "d");
}

TEST_F(WorksheetTest, SheetsRoundTrip) {
    // The text covers many kinds of style value at once: a quoted name with spaces, plain numbers,
    // a colour of three numbers, and the interior and the four borders as quoted lists.
    const char* every_key =
        "fname: 'Times New Roman' fsize: 12 fbold: 1 fital: 1 fudln: 1 fortn: 900 fstrk: 1 c3dfr: 3 cwrpt: 1 "
        "cauts: 1 chagn: 2 cvagn: 3 cfrmt: 1 cplcs: 4 cintr: '2 4 1 2 3 4 5 6 0' ffclr: 10 20 30 "
        "cbdup: '2 2 9 8 7 0' cbddn: '0 1 0 0 0 0' cbdlt: '5 0 0 0 0 0' cbdrt: '1 3 255 0 0 0' ";
    struct row {
        const char* what;
        std::function<void(casgrid*)> fill;
    };
    const row rows[] = {
        {"one empty cell",
         [](casgrid* g) {
             g->SetRowCount(1);
             g->SetColCount(1);
         }},
        {"styles, numbers, texts, formulas, sizes, covers",
         [&](casgrid* g) {
             g->SetRowCount(8);
             g->SetColCount(4);
             // applystyletext works on the current cell when nothing is selected, so the long
             // style text ends up in (1, 1).
             g->SetCurrentCell(1, 1);
             g->applystyletext(every_key);
             g->SetExpressionRowCol(2, 2, "12.5");
             g->SetExpressionRowCol(3, 2, "7");
             g->SetExpressionRowCol(4, 2, "-3");
             g->SetExpressionRowCol(5, 2, "= SUM(B2:B4)");
             g->SetExpressionRowCol(2, 3, "plain text");
             // The three texts differ in their apostrophes: one before digits, one before a plain
             // word, and two in a row. Each must come back with the same number of them, and
             // "'0042" must not turn into the number 42.
             g->SetExpressionRowCol(3, 3, "'0042");
             g->SetExpressionRowCol(4, 3, "'quoted");
             g->SetExpressionRowCol(5, 3, "''twice");
             // A number with its own left alignment. The automatic right alignment of numbers must
             // neither replace it nor get into the file as the cell's own style.
             g->SetStyleRange(CGXRange(6, 1), CGXStyle().SetHorizontalAlignment(DT_LEFT));
             g->SetExpressionRowCol(6, 1, "5");
             g->SetRowHeight(3, 3, 40);
             g->SetColWidth(4, 4, 33);
             g->SetCoveredCellsRowCol(7, 1, 8, 3);
             g->SetCoveredCellsRowCol(2, 4, 3, 4);
         }},
        {"300 x 40",
         [](casgrid* g) {
             g->SetRowCount(300);
             g->SetColCount(40);
             // Just some cells are filled, so long runs of empty ones lie between them and a
             // reader that loses count of the cells would shift the rest. Column 1 gets 1 in row 1
             // and 8 in row 8, from which the formula in the last cell makes 9.
             for (ROWCOL r = 1; r <= 300; r += 7)
                 for (ROWCOL c = 1; c <= 40; c += 3) {
                     g->SetExpressionRowCol(r, c, std::to_string(r * c).c_str());
                     if (c % 2) g->SetStyleRange(CGXRange(r, c), CGXStyle().SetTextColor(RGB(r % 256, c, 9)));
                 }
             g->SetExpressionRowCol(300, 40, "=A1+A8");
         }},
    };
    mxtest::TempDir dir;
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        g->clearall();
        r.fill(g);
        const std::string before = dump(g);
        const std::string path = dir.file("trip.aws");
        ASSERT_EQ(g->save(path.c_str()), 0);
        // The sheet is emptied between the save and the open, so that what the second dump shows
        // can come from the file alone.
        g->clearall();
        ASSERT_EQ(g->openfile(path.c_str()), 0);
        EXPECT_EQ(dump(g), before);
    }
    // The formula's result shows after the load.
    EXPECT_STREQ(g->GetComputedValueRowCol(300, 40).GetString(), "9");
}

TEST_F(WorksheetTest, FailedOrStoppedSavesKeepTheOldFile) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SetRowCount(300);
    g->SetColCount(20);
    for (ROWCOL r = 1; r <= 300; ++r)
        g->SetValueRange(CGXRange(r, 1), "a value long enough to fill the file");
    mxtest::TempDir dir;
    const std::string old = "old bytes that must stay";
    const std::string path = dir.write("keep.aws", old);
    // The mode is set to a known value so that the last part of the test can see it again on the
    // file that replaced this one.
    chmod(path.c_str(), 0640);
    // The progress window's Stop, pressed as the window opens when asked.
    bool stop = false;
    // The hook stays in place for the whole test and acts just while stop is true, so the other
    // saves run with the progress window left alone.
    mxtest::when_created(clpd::IDD, [&](HWND p) {
        if (stop) mxtest::click(p, IDCANCEL);
    });
    struct row {
        const char* what;
        std::function<int()> save;
        int result;
    };
    const row rows[] = {
        {"Stop at the first step",
         [&] {
             stop = true;
             const int rc = g->save(path.c_str());
             stop = false;
             return rc;
         },
         2},
        {"the disk refuses a write",
         [&] {
             // The 300 values have 36 bytes each, over 10000 bytes without their record heads, so
             // the save meets the limit of 4096 well before its end.
             filesizelimit limit(4096);
             return g->save(path.c_str());
         },
         -1},
        {"a read-only target",
         [&] {
             // The target's own mode is enough to refuse the save, even though the directory would
             // still allow a new file to take its place. The mode is put back at once for the rows
             // and checks that follow.
             chmod(path.c_str(), 0440);
             const int rc = g->save(path.c_str());
             chmod(path.c_str(), 0640);
             return rc;
         },
         -1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        g->SetModifiedFlag(TRUE);
        if (r.result < 0) {
            // A failure is told, with the file's name; a Stop is not.
            mxtest::responder told({{modal_kind::message_box, "", "keep.aws", mxtest::answer(IDOK)}});
            EXPECT_EQ(r.save(), r.result);
        } else {
            EXPECT_EQ(r.save(), r.result);
        }
        EXPECT_EQ(mxtest::TempDir::read(path), old);
        // The listing shows that a save which fails or is stopped leaves no half-written file
        // beside the old one. The sheet also has to stay marked as modified, because its changes
        // are not on disk yet.
        EXPECT_EQ(listdir(dir.path()), std::vector<std::string>{"keep.aws"});
        EXPECT_EQ(g->modified, 1);
    }
    if (geteuid() != 0) {  // the owner of everything writes anywhere
        // Without write permission on the directory no new file can be made beside the target,
        // though the target itself is writable. The permission is given back before the next save,
        // which needs it.
        chmod(dir.path().c_str(), 0550);
        mxtest::responder told({{modal_kind::message_box, "", "keep.aws", mxtest::answer(IDOK)}});
        EXPECT_EQ(g->save(path.c_str()), -1);
        chmod(dir.path().c_str(), 0750);
        EXPECT_EQ(mxtest::TempDir::read(path), old);
    }
    // A save that completes replaces the file and keeps its permission bits.
    EXPECT_EQ(g->save(path.c_str()), 0);
    EXPECT_NE(mxtest::TempDir::read(path), old);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type that st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(listdir(dir.path()), std::vector<std::string>{"keep.aws"});
    EXPECT_EQ(g->modified, 0);
}

TEST_F(WorksheetTest, ReadOnlyFilesOpenAndMissingOnesChangeNothing) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    mxtest::TempDir dir;
    const std::string path = dir.write("ro.aws", head("1", "1") + rec(5, "17") + rec(6, "80") + rec(10, "0") +
                                                     rec(11, "read only") + rec(40, "0"));
    chmod(path.c_str(), 0444);
    EXPECT_EQ(g->openfile(path.c_str()), 0);
    EXPECT_STREQ(g->GetValueRowCol(1, 1).GetString(), "read only");

    // The sheet is changed after the load so that it differs from its file. The failed open must
    // leave these changes and the former path as they are, which means that the file has to be
    // opened before the sheet is cleared.
    g->SetRowCount(4);
    g->SetValueRange(CGXRange(4, 1), "kept");
    const std::string before = dump(g);
    const std::string missing = dir.file("missing.aws");
    {
        mxtest::responder r({{modal_kind::message_box, "", "Cannot open the worksheet file " + missing + ".",
                              mxtest::answer(IDOK)}});
        EXPECT_EQ(g->openfile(missing.c_str()), -1);
    }
    EXPECT_EQ(dump(g), before);
    EXPECT_STREQ(g->filepath, path.c_str());
}

TEST_F(WorksheetTest, FileCutAnywhereLoadsWhatItHoldsAndSaysSo) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SetRowCount(3);
    g->SetColCount(2);
    // The formula stands before the cell it refers to, so its result of 42 is right only if it is
    // computed after B1 has been read.
    g->SetExpressionRowCol(1, 1, "=B1+1");
    g->SetExpressionRowCol(1, 2, "41");
    g->SetStyleRange(CGXRange(2, 2), CGXStyle().SetFont(CGXFont().SetItalic(TRUE)));
    g->SetCoveredCellsRowCol(3, 1, 3, 2);
    mxtest::TempDir dir;
    const std::string whole = dir.file("whole.aws");
    ASSERT_EQ(g->save(whole.c_str()), 0);
    const std::string bytes = mxtest::TempDir::read(whole);
    const std::string cut = dir.file("cut.aws");
    // Each length from 0 to one byte short of the whole is tried, so the cut falls inside types,
    // lengths and data as well as between records. Even a file that lacks no more than the last
    // byte of its end record counts as damaged.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        dir.write("cut.aws", bytes.substr(0, n));
        {
            mxtest::responder r({damaged(cut)});
            EXPECT_EQ(g->openfile(cut.c_str()), 0);
        }
        // A part that could be read is loaded and the call returns 0, but the sheet does not take
        // the path and counts as modified. A later save thus asks for a name and does not write
        // the partial sheet over the file.
        EXPECT_STREQ(g->filepath, "");
        EXPECT_EQ(g->modified, 1);
    }
    EXPECT_EQ(g->openfile(whole.c_str()), 0);
    EXPECT_STREQ(g->GetComputedValueRowCol(1, 1).GetString(), "42");
    EXPECT_EQ(g->modified, 0);
}

TEST_F(WorksheetTest, HostileFilesAreBounded) {
    struct row {
        const char* what;
        std::string file;
        ROWCOL rows, cols;
        std::string cells;  // dump() of what stays
    };
    const std::string cell = rec(5, "17") + rec(6, "80") + rec(10, "0") + rec(11, "v");
    // The first two counts are 2^20 + 1 and 2^14 + 1. A count that is refused leaves a sheet of 0
    // x 0 and a message. In the last row the extra cell, its sizes and the two covers that leave
    // the 1 x 1 block are passed over without one, since the file itself is complete.
    const row rows[] = {
        {"too many rows", head("1048577", "1") + cell + rec(40, "0"), 0, 0, ""},
        {"too many columns", head("1", "16385") + cell + rec(40, "0"), 0, 0, ""},
        {"negative rows", head("-1", "1") + cell + rec(40, "0"), 0, 0, ""},
        {"a record beyond the reader's buffer", head("1", "1") + rec(5, std::string(200000, '1')) + cell, 1,
         1, ""},
        {"cells, sizes and covers outside the block",
         head("1", "1") + cell + rec(5, "50") + rec(6, "60") + rec(10, "fbold: 1 ") + rec(11, "outside") +
             rec(15, "1 1 2 2") + rec(15, "0 0 1 1") + rec(40, "0"),
         1, 1, "1,1 [v] [v] []\n"},
    };
    mxtest::TempDir dir;
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::string path = dir.write("bad.aws", r.file);
        // A row that expects cells is a file that ends properly and must open without a message.
        // The others need the answer to the damage message.
        const bool whole = r.cells.size() > 0;
        if (whole) {
            EXPECT_EQ(g->openfile(path.c_str()), 0);
        } else {
            mxtest::responder m({damaged(path)});
            EXPECT_EQ(g->openfile(path.c_str()), 0);
        }
        EXPECT_EQ(g->GetRowCount(), r.rows);
        EXPECT_EQ(g->GetColCount(), r.cols);
        const std::string d = dump(g);
        // The first two lines of the dump, the counts and the sizes, are cut off here. The counts
        // are checked above and the height below: it stays at 17, so neither the 50 for a second
        // row nor the record of 200000 digits was taken.
        EXPECT_EQ(d.substr(d.find('\n', d.find('\n') + 1) + 1), r.cells);
        EXPECT_EQ(g->GetRowHeight(1), 17);
    }
}

TEST_F(WorksheetTest, NoUndoStepsSurviveAnOpen) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    g->SetValueRange(CGXRange(1, 1), "a step");
    g->SetValueRange(CGXRange(1, 1), "another");
    // Two writes and one undo leave one step to undo and one to redo, so that both lists have
    // something to lose. Recording must be on again after the load, even though the load itself
    // leaves no step.
    g->Undo();
    ASSERT_TRUE(g->CanUndo());
    ASSERT_TRUE(g->CanRedo());
    mxtest::TempDir dir;
    const std::string path =
        dir.write("u.aws", head("1", "1") + rec(5, "17") + rec(6, "80") + rec(10, "0") + rec(40, "0"));
    ASSERT_EQ(g->openfile(path.c_str()), 0);
    EXPECT_FALSE(g->CanUndo());
    EXPECT_FALSE(g->CanRedo());
    EXPECT_TRUE(g->GetParam()->IsEnableUndo());
}

TEST_F(WorksheetTest, SaveDialogs) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    mxtest::TempDir dir;
    const long long flags =
        OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN | OFN_NOTESTFILECREATE | OFN_EXPLORER;
    {
        mxtest::responder r({{modal_kind::file_dialog, "", "Untitled", mxtest::answer(IDCANCEL), -1, flags}});
        // An empty path and a null one both lead to the dialog when the sheet has no file. Cancel
        // returns 2, the same as Stop in the progress window, and so differs from the -1 of a
        // failure.
        EXPECT_EQ(g->save(""), 2);
    }
    const std::string chosen = dir.file("chosen.aws");
    {
        mx::modal_reply ok = mxtest::answer(IDOK);
        ok.paths = {chosen};
        mxtest::responder r({{modal_kind::file_dialog, "", "Untitled", ok, -1, flags}});
        EXPECT_EQ(g->save(nullptr), 0);
    }
    EXPECT_FALSE(mxtest::TempDir::read(chosen).empty());
    EXPECT_STREQ(g->filepath, "");
    // A sheet with a file saves there without asking.
    ASSERT_EQ(g->openfile(chosen.c_str()), 0);
    g->SetValueRange(CGXRange(2, 2), "new");
    EXPECT_EQ(g->save(""), 0);
    // With no rows there is nothing to write. The save says so, returns 1 and creates no file,
    // which the listing below confirms.
    g->SetRowCount(0);
    const std::string none = dir.file("none.aws");
    {
        mxtest::responder r(
            {{modal_kind::message_box, "", "There are no cells to save", mxtest::answer(IDOK), -1, MB_OK}});
        EXPECT_EQ(g->save(none.c_str()), 1);
    }
    EXPECT_EQ(listdir(dir.path()), std::vector<std::string>{"chosen.aws"});
    ASSERT_EQ(g->openfile(chosen.c_str()), 0);
    EXPECT_STREQ(g->GetValueRowCol(2, 2).GetString(), "new");
}

TEST_F(WorksheetTest, OpenAsksAboutChangesFirst) {
    casgrid* g = make();
    ASSERT_NE(g, nullptr);
    mxtest::TempDir dir;
    const std::string other = dir.write("other.aws", head("1", "1") + rec(5, "17") + rec(6, "80") +
                                                         rec(10, "0") + rec(11, "other") + rec(40, "0"));
    g->SetValueRange(CGXRange(3, 3), "unsaved");
    ASSERT_EQ(g->modified, 1);
    const std::string before = dump(g);
    auto question = [](int answer) {
        return mxtest::expect{modal_kind::message_box, "", "Save changes made to this file",
                              mxtest::answer(answer),  -1, MB_YESNOCANCEL | MB_ICONEXCLAMATION};
    };
    {
        mxtest::responder r({question(IDCANCEL)});
        // The -1 tells the caller that the user called the open off. The same comes back when the
        // user says Yes but then cancels the save dialog: the changes are still unsaved, so the
        // new file must not replace them.
        EXPECT_EQ(g->open(other.c_str(), 0), -1);
    }
    {
        mxtest::responder r(
            {question(IDYES), {modal_kind::file_dialog, "", "Untitled", mxtest::answer(IDCANCEL)}});
        EXPECT_EQ(g->open(other.c_str(), 0), -1);
    }
    EXPECT_EQ(dump(g), before);
    EXPECT_EQ(g->modified, 1);
    // No: the open dialog starts with "*.aws"; its Cancel loads nothing.
    const long long flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_EXPLORER;
    {
        mxtest::responder r(
            {question(IDNO), {modal_kind::file_dialog, "", "*.aws", mxtest::answer(IDCANCEL), -1, flags}});
        // After No, a Cancel in the open dialog returns 0, unlike a Cancel at the question. A
        // result of 0 therefore does not prove that a file was loaded; the dump below shows the
        // sheet unchanged.
        EXPECT_EQ(g->open("", 0), 0);
    }
    EXPECT_EQ(dump(g), before);
    {
        mx::modal_reply ok = mxtest::answer(IDOK);
        ok.paths = {other};
        mxtest::responder r({question(IDNO), {modal_kind::file_dialog, "", "*.aws", ok, -1, flags}});
        EXPECT_EQ(g->open(nullptr, 0), 0);
    }
    EXPECT_STREQ(g->GetValueRowCol(1, 1).GetString(), "other");
    // Yes with a save that completes, then the file comes in.
    g->SetValueRange(CGXRange(1, 1), "changed");
    const std::string mine = dir.file("mine.aws");
    // With a path in the field, Yes saves there without a dialog, so the responder expects the
    // question alone. Opening mine.aws afterwards proves that the change was written before the
    // other file came in.
    strncpyz(g->filepath, mine.c_str());
    {
        mxtest::responder r({question(IDYES)});
        EXPECT_EQ(g->open(other.c_str(), 0), 0);
    }
    EXPECT_STREQ(g->GetValueRowCol(1, 1).GetString(), "other");
    ASSERT_EQ(g->openfile(mine.c_str()), 0);
    EXPECT_STREQ(g->GetValueRowCol(1, 1).GetString(), "changed");
    // The flag skips the question.
    g->SetValueRange(CGXRange(1, 1), "again");
    // No responder is set up here, as no question may come. The change "again" is dropped without
    // a word, so a caller that passes 1 has to have dealt with unsaved changes itself.
    EXPECT_EQ(g->open(other.c_str(), 1), 0);
    EXPECT_STREQ(g->GetValueRowCol(1, 1).GetString(), "other");
}

}  // namespace
