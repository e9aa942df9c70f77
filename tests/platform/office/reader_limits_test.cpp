// Hostile or broken packages: each answers failure from Workbooks().Open
// and Documents().Open without harm to the application.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "office/wd.h"
#include "office/xl.h"
#include "office_fixture.h"

using namespace office;

namespace {

using Members = std::map<std::string, std::string>;

// Packs the map into a new archive, replacing a file already at the path. False means that the
// archive could not be opened or written.
bool write_zip(const std::string& path, const Members& m) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return false;
    for (const auto& [name, bytes] : m) {
        // The last argument leaves the bytes with the map. libzip reads them only in zip_close, so
        // the map must not change before then.
        zip_source_t* s = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        const zip_int64_t i = zip_file_add(z, name.c_str(), s, ZIP_FL_OVERWRITE);
        // An accepted source belongs to the archive; one that was refused is still ours to free.
        if (i < 0)
            zip_source_free(s);
        else if (bytes.empty())  // a deflater per empty member makes big packages slow to write
            zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
    }
    // The members are compressed and written here, so most write errors show up only now.
    return zip_close(z) == 0;
}

// Unpacks a whole package into memory, so that a case can change one member and write_zip can pack
// the rest unaltered.
Members read_all(const std::string& path) {
    Members m;
    for (const std::string& n : officetest::members(path)) m[n] = officetest::member(path, n.c_str());
    return m;
}

// Changes the first occurrence only. A text that is not found fails the test; otherwise a case
// could leave the package intact without anyone noticing. The ASSERT returns from this helper, not
// from the test that called it.
void replace(std::string& s, const std::string& from, const std::string& to) {
    const std::size_t p = s.find(from);
    ASSERT_NE(p, std::string::npos) << from;
    s.replace(p, from.size(), to);
}

class ReaderLimits : public officetest::OfficeTest {};

TEST_F(ReaderLimits, HostileWorkbooksAnswerFailure) {
    xl::Application* app = xl::Application::Create();
    ASSERT_TRUE(app);
    xl::Workbook* book = app->Workbooks().Add();
    book->Sheets().Item(1)->Cells(1, 1).SetValue("only");
    const std::string good = dir().file("good.xlsx");
    ASSERT_TRUE(book->SaveAs(good.c_str()));
    const Members base = read_all(good);
    // The unchanged package opens, so each refusal below is due to the change made to it.
    ASSERT_TRUE(app->Workbooks().Open(good.c_str()));

    const char* sheet = "xl/worksheets/sheet1.xml";
    // Each case spoils one thing in a copy of the good package. The limits are passed by as little
    // as possible: XFE is the column after XFD, the last one, and string index 1 is the first
    // unused one, since the workbook holds a single text.
    struct Case {
        const char* what;
        std::function<void(Members&)> change;
    } cases[] = {
        {"a DOCTYPE",
         [](Members& m) {
             replace(m["xl/workbook.xml"], "<workbook ", "<!DOCTYPE workbook [<!ENTITY a \"b\">]><workbook ");
         }},
        {"nesting deeper than 64",
         [sheet](Members& m) {
             // 70 levels opened and closed again: the XML stays well-formed and only its depth,
             // above 64, is wrong.
             std::string deep;
             for (int i = 0; i < 70; ++i) deep += "<x>";
             for (int i = 0; i < 70; ++i) deep += "</x>";
             replace(m[sheet], "</sheetData>", deep + "</sheetData>");
         }},
        {"a column beyond the sheet", [sheet](Members& m) { replace(m[sheet], "r=\"A1\"", "r=\"XFE1\""); }},
        {"a row beyond the sheet",
         [sheet](Members& m) {
             // A sheet ends at row 1048576. Row and cell reference are changed together, so they
             // still agree and only the limit is broken.
             replace(m[sheet], "<row r=\"1\"", "<row r=\"1048577\"");
             replace(m[sheet], "r=\"A1\"", "r=\"A1048577\"");
         }},
        {"a string index out of range", [sheet](Members& m) { replace(m[sheet], "<v>0</v>", "<v>1</v>"); }},
        {"a negative string index", [sheet](Members& m) { replace(m[sheet], "<v>0</v>", "<v>-1</v>"); }},
        {"a style index out of range",
         [sheet](Members& m) { replace(m[sheet], "t=\"s\"", "s=\"99\" t=\"s\""); }},
        {"broken XML", [sheet](Members& m) { replace(m[sheet], "</sheetData>", "</sheetDat>"); }},
        {"no workbook part", [](Members& m) { m.erase("xl/workbook.xml"); }},
        {"a sheet part missing", [sheet](Members& m) { m.erase(sheet); }},
        {"a member over 1000:1", [](Members& m) { m["xl/media/zeros.bin"] = std::string(16 << 20, '\0'); }},
        {"more than 10,000 members",
         [](Members& m) {
             // Counts from 0 to 10000, which adds 10,001 members, so the limit is passed whatever
             // the base package holds.
             for (int i = 0; i <= 10000; ++i) m["extra/" + std::to_string(i)] = "";
         }},
    };
    for (const Case& c : cases) {
        // A fresh copy, so that no case inherits the change of the one before.
        Members m = base;
        c.change(m);
        const std::string path = dir().file("bad.xlsx");
        ASSERT_TRUE(write_zip(path, m)) << c.what;
        EXPECT_EQ(app->Workbooks().Open(path.c_str()), nullptr) << c.what;
    }

    // Not a zip; cut in half; a member claiming 512 MiB unpacked.
    const std::string bytes = mxtest::TempDir::read(good);
    EXPECT_EQ(app->Workbooks().Open(dir().write("text.xlsx", "not a package").c_str()), nullptr);
    // A zip keeps its central directory at the end, so the first half of the file has none.
    EXPECT_EQ(app->Workbooks().Open(dir().write("cut.xlsx", bytes.substr(0, bytes.size() / 2)).c_str()),
              nullptr);
    std::string big = bytes;
    // PK 01 02 starts an entry of the central directory, and the unpacked size is the four bytes
    // at offset 24, lowest byte first: 00 00 00 20 is 0x20000000, or 512 MiB. The length is given
    // explicitly because the string begins with zero bytes.
    for (std::size_t p = big.find("PK\x01\x02"); p != std::string::npos; p = big.find("PK\x01\x02", p + 4))
        big.replace(p + 24, 4, std::string("\x00\x00\x00\x20", 4));
    EXPECT_EQ(app->Workbooks().Open(dir().write("big.xlsx", big).c_str()), nullptr);
    EXPECT_EQ(app->Workbooks().Open(dir().file("missing.xlsx").c_str()), nullptr);

    EXPECT_TRUE(app->Workbooks().Open(good.c_str()));  // still working
    app->Release();
}

// A package written by hand (inline and rich strings, a boolean, a formula
// with its cached value, rotation) reads as the writer's own would.
TEST_F(ReaderLimits, ReadsTheSubsetFromAnyWriter) {
    xl::Application* app = xl::Application::Create();
    xl::Workbook* book = app->Workbooks().Open(MX_OFFICE_CORPUS "/styled.xlsx");
    ASSERT_TRUE(book);
    xl::Worksheet* s = book->Sheets().Item(1);
    EXPECT_EQ(s->Cells(1, 1).Value(), Value::of_text("text"));
    EXPECT_EQ(s->Cells(1, 2).Value(), Value::of_number(2.5));
    EXPECT_EQ(s->Cells(1, 3).Value(), Value::of_bool(true));
    EXPECT_EQ(s->Cells(2, 1).Value(), Value::of_text("inline"));
    // A formula cell answers the formula's text as its value, not the cached result; the formula
    // flag tells it from a text that merely starts with an equals sign.
    EXPECT_EQ(s->Cells(2, 2).Value(), Value::of_text("=1+2"));
    EXPECT_TRUE(s->cell(2, 2)->formula);
    EXPECT_EQ(s->Cells(2, 3).Value(), Value::of_text("rich run"));
    EXPECT_FALSE(s->gridlines);
    EXPECT_EQ(s->active_row, 2);
    EXPECT_DOUBLE_EQ(s->col_widths.at(2), 20);
    EXPECT_DOUBLE_EQ(s->row_heights.at(1), 30);
    // Top row, left column, bottom row, right column: rows 3 to 4 of columns 1 to 2.
    EXPECT_EQ(s->merges, (std::vector<xl::Rect>{{3, 1, 4, 2}}));
    // A cell holds only an index; the style itself is in the workbook's list.
    const xl::Style& st = book->styles[s->cell(1, 1)->style];
    EXPECT_EQ(st.font_name, "Arial");
    EXPECT_TRUE(st.bold);
    EXPECT_EQ(st.underline, xl::xlUnderlineDouble);
    EXPECT_EQ(st.font_color, 0xFF0000);
    EXPECT_EQ(st.fill, 0x00FF00);
    EXPECT_EQ(st.border[0], (xl::Border{xl::xlContinuous, xl::xlThin, 0x0000FF}));
    EXPECT_EQ(st.border[2].weight, xl::xlMedium);
    EXPECT_EQ(st.halign, xl::xlCenter);
    EXPECT_EQ(st.valign, xl::xlTop);
    EXPECT_TRUE(st.wrap);
    EXPECT_EQ(st.orientation, -45);
    app->Release();
}

TEST_F(ReaderLimits, ForeignOrBrokenDocumentsAnswerNull) {
    wd::Application* app = wd::Application::Create();
    ASSERT_TRUE(app);
    wd::Document* d = app->Documents().Add();
    app->Selection().SetText("text");
    const std::string good = dir().file("good.docx");
    ASSERT_TRUE(d->SaveAs(good.c_str()));
    const Members base = read_all(good);
    const std::string doc = "word/document.xml";
    struct Case {
        const char* what;
        std::function<void(Members&)> change;
    } cases[] = {
        {"a DOCTYPE", [&doc](Members& m) { replace(m[doc], "<w:document ", "<!DOCTYPE d><w:document "); }},
        {"a workbook",
         [](Members& m) {
             // The result is still a proper zip, but its main part is a workbook's and the
             // document part is gone.
             m.erase("word/document.xml");
             m["xl/workbook.xml"] = "<workbook/>";
         }},
        {"nested tables",
         [&doc](Members& m) {
             // The inner table sits inside a cell and all tags are closed, so the nesting is the
             // only thing to refuse.
             replace(m[doc], "<w:body>",
                     "<w:body><w:tbl><w:tr><w:tc><w:tbl></w:tbl><w:p/></w:tc></w:tr></w:tbl>");
         }},
        {"broken XML", [&doc](Members& m) { replace(m[doc], "</w:body>", "</w:bod>"); }},
    };
    for (const Case& c : cases) {
        Members m = base;
        c.change(m);
        const std::string path = dir().file("bad.docx");
        ASSERT_TRUE(write_zip(path, m)) << c.what;
        EXPECT_EQ(app->Documents().Open(path.c_str()), nullptr) << c.what;
    }
    // The refusals have left the application able to open a good file.
    EXPECT_TRUE(app->Documents().Open(good.c_str()));
    app->Release();
}

}  // namespace
