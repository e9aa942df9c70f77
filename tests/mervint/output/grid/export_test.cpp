// The sheet's exports: the workbook of the whole sheet or of ranges, read
// back by LibreOffice and by the wrapper, and the delimited text file.
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "core/appobjects.h"
#include "core/cglob.h"
#include "gridtest.h"
#include "office/office.h"
#include "office_fixture.h"
#include "recol/master.h"
#include "streams/fdio.h"
#include "textutil/strings.h"
#include "tplwrap/wdwrap.h"
#include "tplwrap/xlwrap.h"
#include "win32/ui.h"

namespace gridtest {
namespace {

using ExportTest = GridTest;
using mx::modal_kind;

// Loads small tables into the grid sheet, exports them as delimited text, workbooks, letters and
// labels, and reads the files back. For text and whole-sheet workbooks, shown gives the cells to
// expect, and split cuts file text into lines and cells. The refusal tests look at the return
// code, the message box and the absence of a file. MergeTest puts its own company master and
// temporary folder into the globals that the letters and labels work with, and gives the old ones
// back at the end.
std::vector<std::string> split(const std::string& s, const std::string& sep) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (;;) {
        const std::size_t next = s.find(sep, at);
        // Empty parts are kept, so n separators give n + 1 parts: "a||b" cut at "|" gives "a", ""
        // and "b", and an empty text gives one empty part. sep must not be empty, or at would not
        // move on.
        if (next == std::string::npos) {
            out.push_back(s.substr(at));
            return out;
        }
        out.push_back(s.substr(at, next - at));
        at = next + sep.size();
    }
}

std::string unquote(std::string s) {
    // The size test keeps a lone quote as it is, since there the front and the back are the same
    // character.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

// Equal as numbers when both read whole as numbers, else as texts.
bool same(const std::string& a, const std::string& b) {
    char* ea = nullptr;
    char* eb = nullptr;
    const double x = std::strtod(a.c_str(), &ea);
    const double y = std::strtod(b.c_str(), &eb);
    // An end pointer on the terminator means the whole text was read, so "5" equals "5.00" while
    // "5 Ltd" is compared as text. Empty texts are ruled out first, because strtod stops on their
    // terminator too and would make "" equal to "0".
    if (!a.empty() && !b.empty() && *ea == '\0' && *eb == '\0') return x == y;
    return a == b;
}

// The grid's texts from row hr+1 and column hc+1 on, one line per row.
std::vector<std::vector<std::string>> shown(coutdvgrid* s) {
    std::vector<std::vector<std::string>> out;
    // Grid rows and columns count from 1 and the last one is included, hence the <= in both loops.
    // With HR at or past the row count the result is empty.
    for (ROWCOL r = static_cast<ROWCOL>(s->HR) + 1; r <= s->GetRowCount(); ++r) {
        std::vector<std::string> line;
        for (ROWCOL c = static_cast<ROWCOL>(s->HC) + 1; c <= s->GetColCount(); ++c)
            line.push_back(s->GetValueRowCol(r, c).GetString());
        out.push_back(line);
    }
    return out;
}

TEST_F(ExportTest, TextFileHoldsTheShownCellsWithTheChosenSeparator) {
    ASSERT_EQ(load(companies()), 0);
    const auto want = shown(sheet);
    ASSERT_FALSE(want.empty());
    // Kept as a copy of the text, because the export may use another separator while it runs and
    // has to put this one back.
    const std::string kept = sheet->GetParam()->GetTextSeparator().GetString();
    struct row {
        const char* word;
        // A backslash followed by t and a real tab both give a tab. An empty word and a comma both
        // give the bar.
        const char* sep;
    } rows[] = {{"\\t", "\t"}, {"\t", "\t"}, {"|", "|"}, {"", "|"}, {",", "|"}};
    int n = 0;
    for (const row& x : rows) {
        const std::string out = dir.path() + "/text" + std::to_string(++n) + ".txt";
        ASSERT_EQ(sheet->savetext(out.c_str(), x.word), 0) << x.word;
        std::string text = mxtest::TempDir::read(out);
        ASSERT_GE(text.size(), 2u);
        ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
        // The last line end is cut off first; otherwise split would add an empty line and the
        // count would be one too high.
        const auto lines = split(text.substr(0, text.size() - 2), "\r\n");
        ASSERT_EQ(lines.size(), want.size()) << x.word;
        for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(split(lines[i], x.sep), want[i]) << x.word;
        EXPECT_EQ(sheet->GetParam()->GetTextSeparator().GetString(), kept) << "separator restored";
    }
}

TEST_F(ExportTest, TextFileFailuresAnswerMinusOneAfterTheFileMessage) {
    ASSERT_EQ(load(companies()), 0);
    const std::string missing = dir.path() + "/no/such/folder/out.txt";
    // The folder exists here and only the name is too long: 200 letters and ".txt" make 204
    // characters. The other target has a short name in a folder that does not exist.
    const std::string longname = dir.path() + "/" + std::string(200, 'a') + ".txt";
    for (const std::string& target : {missing, longname}) {
        // The message is expected to hold the file's name, so the part after the last slash is
        // enough to match it.
        const std::string name = target.substr(target.rfind('/') + 1);
        mxtest::responder r({{modal_kind::message_box, "", name, mxtest::answer(IDOK)}});
        EXPECT_EQ(sheet->savetext(target.c_str(), "|"), -1) << target;
        EXPECT_FALSE(fexist(target.c_str())) << target;
    }
    EXPECT_EQ(sheet->savetext(nullptr, "|"), -1);
    EXPECT_EQ(sheet->savetext((dir.path() + "/x.txt").c_str(), nullptr), -1);
}

// The whole sheet, whatever the user had selected before: a selected row
// or block is not written again above the sheet.
TEST_F(ExportTest, WholeSheetWorkbookReadsBackInLibreOffice) {
    ASSERT_EQ(load(companies()), 0);
    const auto want = shown(sheet);
    // The mode letter is tried in both cases. CGXRange takes top, left, bottom, right, so the last
    // case selects rows 4 to 5 in columns 2 to 3.
    const struct {
        const char* what;
        const char* mode;
        CGXRange selected;  // an empty range: nothing selected
        bool office;        // read back by LibreOffice, else by the wrapper
    } cases[] = {
        {"nothing selected", "f", CGXRange(), true},
        {"a row selected", "F", CGXRange().SetRows(3), true},
        {"cells selected", "f", CGXRange(4, 2, 5, 3), false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one sheet, so the selection of the case before has to go first.
        sheet->SetSelection(0);
        if (c.selected.IsValid()) sheet->SelectRange(c.selected, TRUE, FALSE);
        const std::string out = dir.path() + "/whole" + std::to_string(++n) + ".xlsx";
        ASSERT_EQ(sheet->exportexcel(out.c_str(), c.mode, nullptr), 0);
        ASSERT_TRUE(fexist(out.c_str()));
        EXPECT_EQ(sheet->GetParam()->GetRangeList()->GetCount(), 0) << "no selection left";
        std::vector<std::vector<std::string>> got;
        if (c.office) {
            const std::string csv = officetest::convert(out, "csv", "csv", dir);
            ASSERT_FALSE(csv.empty());
            std::string text = mxtest::TempDir::read(csv);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            for (std::string line : split(text, "\n")) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                // This is a plain cut at each comma, so a cell text with a comma in it would come
                // apart and fail the size check below.
                got.push_back(split(line, ","));
                for (std::string& cell : got.back()) cell = unquote(cell);
            }
        } else {
            cxlwrap xl;
            ASSERT_EQ(xl.openworkbook(out.c_str(), 0), 0);
            char text[200];
            // Reading stops at the first row whose first cell gives no text. Rows lost or added by
            // the export therefore show up in the size check after the loop.
            for (int r = 1; xl.gettext(r, 1, text) == 0; ++r) {
                got.emplace_back();
                for (int col = 1; col <= static_cast<int>(want[0].size()); ++col) {
                    // A cell that cannot be read counts as empty, and the buffer is cleared so
                    // that the text of the cell before is not taken for it.
                    if (xl.gettext(r, col, text) != 0) text[0] = 0;
                    got.back().push_back(text);
                }
            }
            xl.saveas(0);
        }
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].size(), want[i].size()) << i;
            for (std::size_t j = 0; j < got[i].size(); ++j)
                EXPECT_TRUE(same(got[i][j], want[i][j])) << i << "," << j << ": " << got[i][j];
        }
    }
}

TEST_F(ExportTest, SheetWithOnlyHiddenRowsSavesAnEmptyWorkbook) {
    layout l;
    // With both set to the number of table lines, no row is left below HR, which the check after
    // the load confirms before the export is tried.
    l.fr = l.hr = static_cast<int>(companies().size());
    ASSERT_EQ(load(companies(), l), 0);
    ASSERT_LE(sheet->GetRowCount(), static_cast<ROWCOL>(sheet->HR));
    const std::string out = dir.path() + "/empty.xlsx";
    ASSERT_EQ(sheet->exportexcel(out.c_str(), "f", nullptr), 0);
    cxlwrap xl;
    ASSERT_EQ(xl.openworkbook(out.c_str(), 0), 0);
    char text[200];
    EXPECT_EQ(xl.gettext(1, 1, text), -1) << text;
    xl.saveas(0);
}

TEST_F(ExportTest, RangesWorkbookAndRefusals) {
    ASSERT_EQ(load(companies()), 0);
    // A range is written as left, top, right, bottom, with the column first, unlike CGXRange: "2 3
    // 3 4" is columns 2 to 3 of rows 3 to 4. One bad item refuses the whole list, even after a
    // good one.
    struct row {
        const char* what;
        const char* mode;
        const char* ranges;
        int rc;
    } rows[] = {
        {"two ranges", "s", "2 3 3 3|2 5 3 5", 0},
        {"upper case", "S", "2 3 3 4", 0},
        {"an item out of the grid", "s", "1 1 3 5|9 9 99999 9", -1},
        {"a missing number", "s", "2 3 3", -1},
        {"no range list", "s", nullptr, -1},
        {"an empty range list", "s", "", -1},
        {"another mode", "x", "2 3 3 3", -1},
        {"no mode", "", nullptr, -1},
    };
    int n = 0;
    for (const row& x : rows) {
        const std::string out = dir.path() + "/ranges" + std::to_string(++n) + ".xlsx";
        EXPECT_EQ(sheet->exportexcel(out.c_str(), x.mode, x.ranges), x.rc) << x.what;
        // A file must be there exactly when the export answered 0, so a refusal may not leave one
        // behind.
        EXPECT_EQ(fexist(out.c_str()) != 0, x.rc == 0) << x.what;
        if (x.rc != 0) continue;
        cxlwrap xl;
        ASSERT_EQ(xl.openworkbook(out.c_str(), 0), 0);
        char text[200];
        ASSERT_EQ(xl.gettext(1, 1, text), 0) << x.what;
        // Both accepted lists begin at column 2 of row 3, so that cell must come first in the
        // workbook.
        EXPECT_TRUE(same(text, sheet->GetValueRowCol(3, 2).GetString())) << x.what << ": " << text;
        xl.saveas(0);
    }
}

// Ranges that overlap, as rows dragged and then more rows dragged with
// Ctrl give them: the workbook holds each selected row once, in the
// sheet's order.
TEST_F(ExportTest, OverlappingRangesWriteEachRowOnce) {
    ASSERT_EQ(load(companies()), 0);
    // Each case covers sheet rows 3, 4 and 5 with row 4 in both ranges. The second case names the
    // lower rows first, yet the sheet's order is still expected.
    const struct {
        const char* what;
        const char* ranges;
    } rows[] = {
        {"rows 3-4 then 4-5", "2 3 4 4|2 4 4 5"},
        {"rows 4-5 then 3-4", "2 4 4 5|2 3 4 4"},
        {"rows 3-5 and row 4 inside", "2 3 4 5|2 4 4 4"},
    };
    int n = 0;
    for (const auto& x : rows) {
        SCOPED_TRACE(x.what);
        const std::string out = dir.path() + "/overlap" + std::to_string(++n) + ".xlsx";
        ASSERT_EQ(sheet->exportexcel(out.c_str(), "s", x.ranges), 0);
        cxlwrap xl;
        ASSERT_EQ(xl.openworkbook(out.c_str(), 0), 0);
        char text[200];
        for (int r = 1; r <= 3; ++r) {
            ASSERT_EQ(xl.gettext(r, 1, text), 0) << r;
            // Workbook row r holds sheet row r + 2, so rows 1 to 3 are sheet rows 3 to 5, and
            // column 1 is sheet column 2.
            EXPECT_TRUE(same(text, sheet->GetValueRowCol(static_cast<ROWCOL>(r + 2), 2).GetString()))
                << r << ": " << text;
        }
        // Writing the ranges one after the other would give 2 + 2 rows, or 3 + 1 in the last case,
        // and so fill a fourth row.
        EXPECT_EQ(xl.gettext(4, 1, text), -1) << "a fourth row: " << text;
        xl.saveas(0);
    }
}

TEST_F(ExportTest, WorkbookPathOfTwoHundredCharactersIsRefused) {
    ASSERT_EQ(load(companies()), 0);
    const std::string target = dir.path() + "/" + std::string(200, 'b') + ".xlsx";
    mxtest::responder r({{modal_kind::message_box, "", std::string(200, 'b'), mxtest::answer(IDOK)}});
    EXPECT_EQ(sheet->exportexcel(target.c_str(), "f", nullptr), -1);
    // The whole folder is searched for a part of the name, so a file saved under a shortened name
    // would be noticed as well.
    for (const std::string& name : officetest::dir_names(dir.path()))
        EXPECT_EQ(name.find("bbbb"), std::string::npos) << name;
}

TEST_F(ExportTest, WithoutTheSpreadsheetApplicationNothingIsWritten) {
    ASSERT_EQ(load(companies()), 0);
    const std::string target = dir.path() + "/none.xlsx";
    // This switch outlasts the test unless it is set back. The check in between is an EXPECT, so a
    // failure there still reaches the line that does so.
    office::set_unavailable_for_tests(true);
    {
        mxtest::responder r(
            {{modal_kind::message_box, "", "Please install Microsoft Excel", mxtest::answer(IDOK)}});
        EXPECT_EQ(sheet->exportexcel(target.c_str(), "f", nullptr), -1);
    }
    office::set_unavailable_for_tests(false);
    EXPECT_FALSE(fexist(target.c_str()));
}

}  // namespace
}  // namespace gridtest

namespace gridtest {
namespace {

using LetterTest = GridTest;

TEST_F(LetterTest, CodesOfTheSelection) {
    ASSERT_EQ(load(companies()), 0);
    // The codes stand in column HC, so they are read from there and not from the columns that the
    // cases select.
    const ROWCOL hc = static_cast<ROWCOL>(sheet->HC);
    const std::string c1 = sheet->GetValueRowCol(3, hc).GetString();
    const std::string c2 = sheet->GetValueRowCol(4, hc).GetString();
    const std::string c3 = sheet->GetValueRowCol(5, hc).GetString();
    ASSERT_FALSE(c1.empty());
    // Codes follow the order in which the ranges were selected: row 5 first, then rows 3 and 4,
    // gives the third, first and second code. With no range the row of the current cell counts,
    // and a whole column leaves out the head rows.
    struct row {
        const char* what;
        std::vector<CGXRange> ranges;
        ROWCOL current;  // 0: none
        std::string codes;
    } rows[] = {
        {"two ranges in order", {CGXRange(5, 2, 5, 3), CGXRange(3, 2, 4, 2)}, 0, c3 + "|" + c1 + "|" + c2},
        {"the current cell", {}, 4, c2},
        {"whole columns: rows FR on", {CGXRange().SetCols(2, 2)}, 0, c1 + "|" + c2 + "|" + c3},
    };
    for (const row& x : rows) {
        sheet->SetSelection(nullptr);
        if (x.current) sheet->SetCurrentCell(x.current, 3);
        for (const CGXRange& r : x.ranges) sheet->SelectRange(r, TRUE);
        EXPECT_EQ(sheet->selectedcodes(), x.codes) << x.what;
    }
}

TEST_F(LetterTest, CodesStopAtTheLimit) {
    table t = {{"", "", ""}, {"", "Name", "Sales"}};
    // Thirty such codes with 29 bars between them would make 30029 characters, enough to run into
    // the limit.
    const std::string code(1000, 'k');
    for (int i = 0; i < 30; ++i) t.push_back({code, "N", "n:1"});
    ASSERT_EQ(load(t), 0);
    sheet->SetSelection(nullptr);
    sheet->SelectRange(CGXRange(3, 2, 32, 2), TRUE);
    const std::string codes = sheet->selectedcodes();
    EXPECT_GE(codes.size(), static_cast<std::size_t>(coutdvgrid::kcodes));
    // The code that reaches the limit is still taken whole, so the text may pass kcodes, but by no
    // more than one code and its bar.
    EXPECT_LT(codes.size(), static_cast<std::size_t>(coutdvgrid::kcodes) + code.size() + 1);
}

// Every file under a folder with its bytes, sorted by path.
void snapshot(const std::string& folder, std::vector<std::pair<std::string, std::string>>& out) {
    for (const std::string& name : officetest::dir_names(folder)) {
        const std::string full = folder + "/" + name;
        // A name whose own listing is empty is taken as a file, and this is where the recursion
        // ends.
        if (officetest::dir_names(full).empty())
            out.emplace_back(full, mxtest::TempDir::read(full));
        else
            snapshot(full, out);
    }
}

// The sheet of three companies by code, and a company master that holds
// their addresses (and one more); the address parts of each, in the order
// of the merge fields.
const table& numbered() {
    // Table line i becomes grid row i + 1, so codes 101 to 103 stand in rows 3 to 5, the rows the
    // merge tests select. The table is static because callers get a reference to it.
    static const table t = {
        {"", "", ""},
        {"", "Name", "Sales"},
        {"101", "Alpha", "n:5"},
        {"102", "Beta", "r:3.2"},
        {"103", "Gamma", "n:7"},
    };
    return t;
}

const std::vector<std::vector<std::string>>& addresses() {
    // The empty third address line of 102 tests a field without text. Company 104 is not on the
    // sheet, so its name in a document would mean that the selection was not kept to.
    static const std::vector<std::vector<std::string>> a = {
        {"101", "ALPHA STEEL LTD.", "12 Harbour Road", "Dock Area", "Near Gate 4", "Mumbai", "Maharashtra",
         "400001"},
        {"102", "BETA CEMENT LTD.", "7 Hill View", "Sector 9", "", "Pune", "Maharashtra", "411001"},
        {"103", "GAMMA POWER LTD.", "3 Lake Street", "Block C", "Phase II", "Kolkata", "West Bengal",
         "700016"},
        {"104", "DELTA FOODS LTD.", "1 Mill Lane", "", "", "Chennai", "Tamil Nadu", "600001"},
    };
    return a;
}

// Gives each test a company master made from addresses() and a temporary folder of its own.
// commaster and glob.tmpdir are globals, so SetUp saves both before changing them and TearDown
// restores both.
class MergeTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        // The counts in this head must agree with the data: ncol with the eight parts of an
        // address, datasize with the four companies. A change to addresses() has to be carried
        // over here.
        std::string text =
            "!!schemasize nrec 1 ndx 1 ncol 8 nseg 1 nssp 800 ntyp 3\n!!schema |cobkgrd|co_code "
            "si|company_name "
            "string l60|address_1 string l60|address_2 string l60|address_3 string l60|cityname string "
            "l40|statename string l40|pincode string l10|*cobkgk1 co_code\n!!datasize 4\n!!specline "
            "|co_code|company_name|address_1|address_2|address_3|cityname|statename|pincode\n";
        for (const auto& a : addresses()) {
            text += "!!dataline ";
            // A bar goes before each part and none after the last, as in "|101|ALPHA STEEL LTD.|12
            // Harbour Road", and an empty part leaves two bars side by side.
            for (const std::string& f : a) text += "|" + f;
            text += "\n";
        }
        saved_ = commaster;
        strncpyz(savedtmp_, glob.tmpdir);
        strncpyz(glob.tmpdir, dir.path().c_str());
        commaster = new crecol::cmaster(dir.write("cobkgrd.dt", text).c_str());
        ASSERT_EQ(commaster->load(), 0);
        ASSERT_EQ(load(numbered()), 0);
    }
    void TearDown() override {
        // The master made in SetUp belongs to the fixture and is deleted before the saved pointer
        // goes back; the saved one is not touched.
        delete commaster;
        commaster = saved_;
        strncpyz(glob.tmpdir, savedtmp_);
        GridTest::TearDown();
    }
    std::string folder() const { return xdg_.dir().path() + "/Documents/Merovanix"; }
    // The document's text as LibreOffice reads it.
    std::string text(const std::string& doc) {
        // A failed conversion gives an empty path, passed on as an empty text, which the tests
        // check for before they search it.
        const std::string txt = officetest::convert(doc, "txt", "txt", dir);
        return txt.empty() ? std::string() : mxtest::TempDir::read(txt);
    }
    // Each part found in text after the one before it; the first missing.
    static std::string inorder(const std::string& text, const std::vector<std::string>& parts,
                               std::size_t* at) {
        // The position lives with the caller and moves past each part found, so a later call
        // searches only what follows. In "a b a", the parts a and b move it to 3, and another a is
        // then found at 4. Empty parts are skipped, and an empty result means that nothing was
        // missing.
        for (const std::string& p : parts) {
            if (p.empty()) continue;
            const std::size_t next = text.find(p, *at);
            if (next == std::string::npos) return p;
            *at = next + p.size();
        }
        return "";
    }
    crecol::cmaster* saved_ = nullptr;
    // A copy of the characters and not a pointer, because SetUp overwrites glob.tmpdir in place.
    char savedtmp_[cglob::kfolder] = {};
};

// A letter for each of three selected companies, in order, each with the
// company's name and address where the fields stood, as LibreOffice reads
// the document; the data file is gone afterwards.
TEST_F(MergeTest, LettersCarryTheAddressesOfTheSelection) {
    sheet->SetSelection(nullptr);
    sheet->SelectRange(CGXRange(3, 2, 5, 2), TRUE);
    ASSERT_EQ(sheet->letters(), 0);
    const auto names = officetest::dir_names(folder());
    // All three letters go into a single document.
    ASSERT_EQ(names.size(), 1u);
    // The raw document part is searched, because the converted text need not show the code of a
    // field that is still there.
    const std::string xml = officetest::member(folder() + "/" + names[0], "word/document.xml");
    EXPECT_EQ(xml.find("MERGEFIELD"), std::string::npos) << "no field is left";
    const std::string txt = text(folder() + "/" + names[0]);
    ASSERT_FALSE(txt.empty()) << "LibreOffice reads the letters";
    // Declared outside the loop so that each letter is looked for after the one before it. This is
    // what proves the order, and that fixed lines such as "To," occur once more for each company.
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        const auto& a = addresses()[static_cast<std::size_t>(i)];
        EXPECT_EQ(
            inorder(txt,
                    {"Date: ", "To,", a[1], a[2], a[3], a[4], a[5] + ", " + a[6], a[7], "Dear Sir / Madam,",
                     "<< REPLACE LETTER BODY HERE >>", "Yours Sincerely,", "(Signatory)"},
                    &at),
            "")
            << "letter " << i + 1 << " in\n"
            << txt;
    }
    EXPECT_EQ(txt.find(addresses()[3][1]), std::string::npos) << "a company not selected";
    // The merge data goes through a file in the temporary folder, which the fixture has pointed at
    // the test's own folder.
    EXPECT_FALSE(fexist((std::string(glob.tmpdir) + "/1.dat").c_str()));
}

// Labels: one a company, each the stored layout filled with its address;
// the layout and the label are stored once and reused.
TEST_F(MergeTest, LabelsCarryTheAddressesAndStoreTheirLayoutOnce) {
    sheet->SetSelection(nullptr);
    sheet->SelectRange(CGXRange(3, 2, 5, 2), TRUE);
    std::vector<std::pair<std::string, std::string>> first, second;
    ASSERT_EQ(sheet->labels(), 0);
    ASSERT_EQ(officetest::dir_names(folder()).size(), 1u);
    snapshot(xdg_.dir().path() + "/config", first);
    ASSERT_FALSE(first.empty()) << "layout and label kept in the configuration";
    {
        // The block ends the wrapper's life before labels runs again. The custom label is asked
        // for between attaching and detaching the mailing label.
        cwdwrap wd;
        EXPECT_EQ(wd.hasautotext("ZANT Mervint"), 1);
        ASSERT_EQ(wd.attachmailinglabel(), 0);
        EXPECT_EQ(wd.hascustomlabel("ZANT Label"), 1);
        wd.detachmailinglabel();
    }
    const std::string doc = folder() + "/" + officetest::dir_names(folder())[0];
    const std::string txt = text(doc);
    ASSERT_FALSE(txt.empty()) << "LibreOffice reads the labels";
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        const auto& a = addresses()[static_cast<std::size_t>(i)];
        EXPECT_EQ(inorder(txt, {"To,", a[1], a[2], a[3], a[4], a[5] + ", " + a[6], a[7]}, &at), "")
            << "label " << i + 1 << " in\n"
            << txt;
    }
    ASSERT_EQ(sheet->labels(), 0);
    // The second run does make a new document, so the unchanged configuration below is not the
    // result of a run that did nothing.
    EXPECT_EQ(officetest::dir_names(folder()).size(), 2u);
    snapshot(xdg_.dir().path() + "/config", second);
    // The snapshots hold bytes as well as paths, so rewriting a stored file with other content
    // would fail here too.
    EXPECT_EQ(second, first) << "the second run stores nothing";
}

// Codes the company master does not hold (or no master at all) make no
// document: the user is told, instead of getting fields without data.
TEST_F(MergeTest, WithoutAddressesNothingIsMadeAndTheUserIsTold) {
    // Replaces the sheet loaded by SetUp, while the master with codes 101 to 104 stays in place.
    ASSERT_EQ(load(companies()), 0);  // codes "C1".."C3": no company's
    sheet->SetSelection(nullptr);
    sheet->SelectRange(CGXRange(3, 2, 4, 2), TRUE);
    // Letters and labels must behave alike here, so both run through the same checks by member
    // pointer.
    for (int (coutdvgrid::*make)() noexcept : {&coutdvgrid::letters, &coutdvgrid::labels}) {
        mxtest::responder r({{modal_kind::message_box, "", coutdvgrid::knoaddresses, mxtest::answer(IDOK)}});
        // Finding no address is not an error: the call answers 0, and the one message box is how
        // the user learns of it.
        ASSERT_EQ((sheet->*make)(), 0);
        EXPECT_EQ(r.seen(), 1u);
    }
    EXPECT_TRUE(officetest::dir_names(folder()).empty());
}

}  // namespace
}  // namespace gridtest
