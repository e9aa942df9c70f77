// The list control's texts and columns: row records written and read back,
// the row store, column specs, rows added with widening and find-existing,
// and locked columns refusing the user's divider drag and fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listhost.h"
#include "support/testkit.h"
#include "textutil/strwarn.h"

namespace {

using coretest::listhost;

// Puts one row of texts (one column each) into an empty list.
void putrow(clistctrl& l, const std::vector<std::string>& texts, clistctrl::data_t data) {
    for (int c = l.getcolumncount(); c < static_cast<int>(texts.size()); ++c)
        l.insertcolumn(c, "c", 'l', 60, 0);
    int row = l.setcell(l.GetItemCount(), 0, data, texts.empty() ? "" : texts[0].c_str(), -2);
    for (std::size_t c = 1; c < texts.size(); ++c)
        l.setcell(row, static_cast<int>(c), 0, texts[c].c_str(), -2);
}

TEST(ListRecord, WrittenAndReadBack) {
    std::vector<std::string> many;
    std::string record21 = "|.|4|0|";
    for (int i = 0; i < 21; ++i) {
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        many.push_back("t" + std::to_string(i));
        MX_STRING_WARNINGS_ON
        if (i < 20) record21 += (i ? "." : "") + many.back();
    }
    struct row {
        const char* what;
        std::vector<std::string> texts;
        clistctrl::data_t data;
        std::string record;             // what getrowrecord writes
        std::vector<std::string> read;  // the fields parserecord gives back
    } rows[] = {
        {"plain", {"Acme Ltd", "Pune"}, 12, "|.|12|0|Acme Ltd.Pune", {"Acme Ltd", "Pune"}},
        {"texts holding | and . take ~ and !", {"a|b", "c.d"}, 5, "~!~5~0~a|b!c.d", {"a|b", "c.d"}},
        {"texts holding | . ~ ! take @ and #", {"|.", "~!"}, 1, "@#@1@0@|.#~!", {"|.", "~!"}},
        {"a negative item data", {"x"}, -3, "|.|-3|0|x", {"x"}},
        {"the texts stop at the first empty one", {"x", "", "z"}, 7, "|.|7|0|x", {"x"}},
        {"a row without texts still ends with s1", {""}, 9, "|.|9|0|", {""}},
        {"21 columns: 20 are written", many, 4, record21, {many.begin(), many.begin() + 20}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        listhost h(-1);
        putrow(h.list, r.texts, r.data);
        char buf[clistctrl::krecordsize];
        EXPECT_EQ(h.list.getrowrecord(buf, 0), r.record);
        clistctrl::crecord parsed;
        ASSERT_EQ(h.list.parserecord(parsed, buf), 0);
        EXPECT_EQ(parsed.data, r.data);
        EXPECT_EQ(parsed.pos, 0);
        std::vector<std::string> got;
        for (int i = 0; i < parsed.count(); ++i) got.push_back(parsed.field(i));
        EXPECT_EQ(got, r.read);
    }
    // The none row leaves the buffer as it was; a cut buffer stays terminated.
    listhost h(-1);
    putrow(h.list, {"Acme", "Pune"}, 3);
    char buf[16] = "untouched";
    EXPECT_STREQ(h.list.getrowrecord(buf, -1), "untouched");
    char small[8];
    EXPECT_STREQ(h.list.getrowrecord(small, 0), "|.|3|0|");
}

TEST(ListRecord, RecordsTheDialogsWrite) {
    listhost h(-1);
    putrow(h.list, {"r0"}, 0);
    putrow(h.list, {"r1"}, 1);
    struct row {
        const char* record;
        clistctrl::data_t data;
        int pos;
        std::vector<std::string> fields;
    } rows[] = {
        {"|~|42||Acme~Pune", 42, 2, {"Acme", "Pune"}},  // empty position: append
        {"|~|3|1|a~~c~7", 3, 1, {"a", "", "c", "7"}},   // empty fields kept
        {"|~||-1|x", -1, 2, {"x"}},                     // empty data: the none value; -1 appends
        {"|~|7|0|", 7, 0, {""}},                        // one empty field
        {"|", -1, 2, {}},
        {"", -1, 2, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.record);
        clistctrl::crecord p;
        ASSERT_EQ(h.list.parserecord(p, r.record), 0);
        EXPECT_EQ(p.data, r.data);
        EXPECT_EQ(p.pos, r.pos);
        std::vector<std::string> got;
        for (int i = 0; i < p.count(); ++i) got.push_back(p.field(i));
        EXPECT_EQ(got, r.fields);
    }
    clistctrl::crecord p;
    EXPECT_EQ(h.list.parserecord(p, nullptr), -1);
}

TEST(ListRecord, RowStoreWalksTheRows) {
    listhost h;
    clistctrl::cludlr& u = h.list.getudlr();
    EXPECT_EQ(u.first(), -1);
    EXPECT_EQ(u.down(-1), -1);
    for (const char* t : {"a", "b", "c"}) putrow(h.list, {t}, 0);
    EXPECT_EQ(u.first(), 0);
    EXPECT_EQ(u.down(-1), 0);
    EXPECT_EQ(u.down(0), -1);
    EXPECT_EQ(u.up(1), -1);
    EXPECT_EQ(u.right(0), 1);
    EXPECT_EQ(u.right(2), -1);
    EXPECT_EQ(u.left(0), -1);
    EXPECT_EQ(u.left(2), 1);
    EXPECT_EQ(u.isvalid(2), 1);
    EXPECT_EQ(u.isvalid(-1), 0);
    char buf[32];
    EXPECT_STREQ(u.printitem(buf, sizeof buf, 26), "1a");
    EXPECT_STREQ(u.printitem(buf, sizeof buf, -1), "-");
    EXPECT_STREQ(u.tag(), "udlr.base<>");
    EXPECT_STREQ(h.list.classname(), "clistctrl");
}

TEST(ListColumns, SpecTextChangesExistingColumns) {
    listhost h;
    h.list.insertcolumn(0, "A", 'l', 80, 0);
    h.list.insertcolumn(1, "B", 'l', 80, 0);
    struct row {
        const char* spec;
        int result;
        int column;
        const char* title;
        int fmt;
        int width;
    } rows[] = {
        {"|.|0.Selected Names: (3)..300", 1, 0, "Selected Names: (3)", LVCFMT_LEFT, 300},
        {"|.|1.Code.R.", 1, 1, "Code", LVCFMT_RIGHT, 150},  // empty width: 150
        {"|.|1.Mid.center.90", 1, 1, "Mid", LVCFMT_CENTER, 90},
        {"|.|1.Odd.x.70|.Lost", -1, 1, "Odd", LVCFMT_LEFT, 70},  // no index: skipped, -1
        {"~:~0:Tilde:l:55", 1, 0, "Tilde", LVCFMT_LEFT, 55},
        {"|.|5.Nowhere..10", 0, 0, "Tilde", LVCFMT_LEFT, 55},  // no such column
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.spec);
        EXPECT_EQ(h.list.setcolumns(r.spec), r.result);
        char title[64] = "";
        LVCOLUMNA col{};
        col.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
        col.pszText = title;
        col.cchTextMax = sizeof title;
        ASSERT_TRUE(h.list.GetColumn(r.column, &col));
        EXPECT_STREQ(title, r.title);
        EXPECT_EQ(col.fmt & LVCFMT_JUSTIFYMASK, r.fmt);
        EXPECT_EQ(col.cx, r.width);
    }
    EXPECT_EQ(h.list.getcolumncount(), 2);
}

// Rows added in a batch (the widths read once) end like rows added one by
// one: the same columns, widths and texts, also when columns are made or
// changed through the list in the middle of the batch.
TEST(ListRows, BatchEndsLikeRowByRow) {
    const char* const rows[] = {"|~|1||Alpha~Beta", "|~|2||Bravo Charlie Delta~B",
                                "|~|3||C~a much longer second text", "|~|4||D~d~code",
                                "|~|5||é wide~x~longer code text"};
    auto fill = [&](clistctrl& l, bool batch) {
        if (batch) l.beginbatch();
        int i = 0;
        for (const char* r : rows) {
            EXPECT_EQ(l.addrow(r, 0, i == 1 ? 1 : -1, -2), 0);
            if (i == 2) {
                EXPECT_EQ(l.setcolumns("|.|0.Name.l.20"), 1);  // narrows column 0
            }
            if (i == 3) {
                EXPECT_EQ(l.insertcolumn(3, "Extra", 'l', 40, 0), 3);
            }
            ++i;
        }
        if (batch) l.endbatch();
    };
    listhost plain(-1), batched(-1);
    fill(plain.list, false);
    fill(batched.list, true);
    ASSERT_EQ(batched.list.getcolumncount(), plain.list.getcolumncount());
    for (int c = 0; c < plain.list.getcolumncount(); ++c)
        EXPECT_EQ(batched.list.GetColumnWidth(c), plain.list.GetColumnWidth(c)) << c;
    EXPECT_EQ(batched.rows(4), plain.rows(4));
    EXPECT_GT(plain.list.GetColumnWidth(0), 20);  // widened again after the narrowing
}

// Rows appended in one step end as the same records added one by one:
// columns made and widened alike (the no-widen column kept), texts, item
// data (the none value without data) and images.
TEST(ListRows, AppendedRowsEndAsAddedRecords) {
    struct row {
        const char* what;
        int nowiden;
        bool withdata;
    } cases[] = {{"widened", -1, true}, {"column 1 not widened", 1, true}, {"without data", -1, false}};
    const char* const records[] = {"|~|1||Alpha~Beta", "|~|2||Bravo Charlie Delta",
                                   "|~|3||C~a much longer second text~x", "|~|-4||~d"};
    const char* const texts[] = {"Alpha", "Beta",  nullptr, "Bravo Charlie Delta",
                                 nullptr, nullptr, "C",     "a much longer second text",
                                 "x",     "",      "d",     nullptr};
    const clistctrl::data_t data[] = {1, 2, 3, -4};
    for (const row& c : cases) {
        SCOPED_TRACE(c.what);
        listhost added(-1), appended(-1);
        for (const char* r : records) {
            std::string rec = r;
            if (!c.withdata) rec = "|~||" + rec.substr(rec.find("||") + 1);
            EXPECT_EQ(added.list.addrow(rec.c_str(), 0, c.nowiden, -2), 0);
        }
        EXPECT_EQ(appended.list.appendrows(c.withdata ? data : nullptr, texts, 4, 3, c.nowiden, -2), 4);
        ASSERT_EQ(appended.list.getcolumncount(), added.list.getcolumncount());
        for (int col = 0; col < added.list.getcolumncount(); ++col)
            EXPECT_EQ(appended.list.GetColumnWidth(col), added.list.GetColumnWidth(col)) << col;
        EXPECT_EQ(appended.rows(3), added.rows(3));
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(appended.list.getitemdata(r), added.list.getitemdata(r)) << r;
            EXPECT_EQ(appended.list.getimage(r), added.list.getimage(r)) << r;
        }
    }
    listhost h(-1);
    EXPECT_EQ(h.list.appendrows(nullptr, nullptr, 3, 2, -1, -2), 0);
    EXPECT_EQ(h.list.GetItemCount(), 0);
}

// Several blocks of rows, the texts of the later ones mostly shorter than
// what the columns already hold, one of them wider only by its bytes past
// ASCII: the columns end as wide as records added one by one make them.
TEST(ListRows, ManyAppendedRowsEndAsAddedRecords) {
    constexpr int kRows = 300;
    std::vector<std::string> fields;
    for (int k = 0; k < kRows; ++k) {
        fields.push_back("Name " + std::to_string(k));
        std::string second =
            k % 97 == 5 ? std::string(static_cast<std::size_t>(20 + k / 10), 'W') : "w " + std::to_string(k);
        if (k == 260) second = std::string(40, 'i') + std::string(30, '\xE9');
        fields.push_back(second);
    }
    std::vector<const char*> texts;
    for (const std::string& f : fields) texts.push_back(f.c_str());
    listhost added(-1), appended(-1);
    for (int k = 0; k < kRows; ++k) {
        const std::string rec = "|~|" + std::to_string(k) + "||" + fields[2 * static_cast<std::size_t>(k)] +
                                "~" + fields[2 * static_cast<std::size_t>(k) + 1];
        ASSERT_EQ(added.list.addrow(rec.c_str(), 0, -1, -2), 0) << k;
    }
    std::vector<clistctrl::data_t> data(kRows);
    for (int k = 0; k < kRows; ++k) data[static_cast<std::size_t>(k)] = k;
    EXPECT_EQ(appended.list.appendrows(data.data(), texts.data(), kRows, 2, -1, -2), kRows);
    ASSERT_EQ(appended.list.getcolumncount(), added.list.getcolumncount());
    for (int col = 0; col < added.list.getcolumncount(); ++col)
        EXPECT_EQ(appended.list.GetColumnWidth(col), added.list.GetColumnWidth(col)) << col;
    EXPECT_EQ(appended.rows(2), added.rows(2));
}

TEST(ListRows, AddingWidensAndFindsExistingRows) {
    listhost h(-1);
    clistctrl& l = h.list;
    auto need = [&](const char* t) { return l.GetStringWidth(t) + 15; };
    // Missing columns come with the first row, as wide as their texts.
    EXPECT_EQ(l.addrow("|~|1||Alpha~Beta", 0, -1, -2), 0);
    ASSERT_EQ(l.getcolumncount(), 2);
    EXPECT_EQ(l.GetColumnWidth(0), need("Alpha"));
    EXPECT_EQ(l.GetColumnWidth(1), need("Beta"));
    // Widened for a longer text, never narrowed, the no-widen column kept.
    EXPECT_EQ(l.addrow("|~|2||Bravo Charlie Delta~B", 0, 1, -2), 0);
    EXPECT_EQ(l.GetColumnWidth(0), need("Bravo Charlie Delta"));
    EXPECT_EQ(l.GetColumnWidth(1), need("Beta"));
    EXPECT_EQ(l.addrow("|~|3||C~a much longer second text", 0, 1, -2), 0);
    EXPECT_EQ(l.GetColumnWidth(1), need("Beta"));
    // A missing no-widen column is hidden, not locked.
    EXPECT_EQ(l.addrow("|~|4||D~d~code", 0, 2, -2), 0);
    EXPECT_EQ(l.GetColumnWidth(2), 0);
    HDITEMA hd{};
    hd.mask = HDI_LPARAM;
    ASSERT_TRUE(l.GetHeaderCtrl()->GetItem(2, &hd));
    EXPECT_EQ(hd.lParam, 0);
    EXPECT_EQ(h.rows(2), (std::vector<std::string>{"Alpha|Beta", "Bravo Charlie Delta|B",
                                                   "C|a much longer second text", "D|d"}));

    // Find-existing: by item data first, then by the first text (case
    // ignored); found rows keep column 0 and their place.
    EXPECT_EQ(l.addrow("|~|2||Zed~by data", 1, -1, -2), -1);
    EXPECT_EQ(l.addrow("|~|99||alpha~by text", 1, -1, -2), -1);
    EXPECT_EQ(l.addrow("|~|98|0|First~new", 1, -1, -2), 0);
    EXPECT_EQ(l.addrow("|~|5|-1|Last~appended", 0, -1, -2), 0);
    EXPECT_EQ(h.rows(2),
              (std::vector<std::string>{"First|new", "Alpha|by text", "Bravo Charlie Delta|by data",
                                        "C|a much longer second text", "D|d", "Last|appended"}));
    EXPECT_EQ(l.getitemdata(1), 1);
    EXPECT_EQ(l.getitemdata(0), 98);
    // Empty item data: the none value.
    EXPECT_EQ(l.addrow("|~|||Nodata", 0, -1, -2), 0);
    EXPECT_EQ(l.getitemdata(6), -1);

    // Plain fields: split at the first character, at most 20.
    EXPECT_EQ(l.addrowfields(77, 0, ",Plain,fields", 0, -1, -2), 0);
    EXPECT_EQ(h.rows(2)[0], "Plain|fields");
    EXPECT_EQ(l.getitemdata(0), 77);

    // findbyrecord refreshes the later columns from non-empty fields.
    EXPECT_EQ(l.findbyrecord("|~|77||x~refreshed"), 0);
    EXPECT_EQ(h.rows(2)[0], "Plain|refreshed");
    EXPECT_EQ(l.findbyrecord("|~|12345||Nothing~x"), -1);
    EXPECT_EQ(l.findbyrecord(nullptr), -1);
}

TEST(ListRows, DataAndDeletion) {
    listhost h(-1);
    clistctrl& l = h.list;
    for (int i = 0; i < 4; ++i)
        l.addrow(("|~|" + std::to_string(10 + i) + "||row" + std::to_string(i)).c_str(), 0, -1, -2);
    EXPECT_EQ(l.getitemdata(-1), -1);
    EXPECT_EQ(l.getitemdata(99), -1);
    EXPECT_EQ(l.setitemdata(5, -1), -1);
    EXPECT_EQ(l.replacedata(20, 11), 0);
    EXPECT_EQ(l.findbydata(20), 1);
    EXPECT_EQ(l.replacedata(21, -1), -1);
    EXPECT_EQ(l.setdatabyrecord(30, "|~|||ROW2"), 0);
    EXPECT_EQ(l.getitemdata(2), 30);
    EXPECT_EQ(l.validrow(4), 4);
    EXPECT_EQ(l.validrow(5), -1);
    EXPECT_EQ(l.validrow(-2), -1);

    // ondelete sees the row and may refuse.
    h.q.answers["ondelete"] = 1;
    EXPECT_EQ(l.deletebydata(20), -1);
    ASSERT_EQ(h.q.calls.size(), 1u);
    EXPECT_EQ(h.q.calls[0].row, 1);
    EXPECT_EQ(h.q.calls[0].data, 20);
    EXPECT_EQ(h.q.calls[0].record, "|.|20|1|row1");
    h.q.answers.clear();
    EXPECT_EQ(l.deletebydata(20), 0);
    EXPECT_EQ(l.deletebydata(20), -1);
    EXPECT_EQ(l.deletebytext("|~|||row3"), 0);
    EXPECT_EQ(l.deletebytext(nullptr), -1);
    EXPECT_EQ(h.rows(), (std::vector<std::string>{"row0", "row2"}));
    char small[4];
    EXPECT_STREQ(l.getitemtext(small, 1, 0), "row");
    EXPECT_STREQ(l.getitemtext(small, 7, 0), "");
}

// A column inserted with width 0 is locked: dragging its divider and
// double-clicking it (to fit) do nothing; an unlocked one still tracks.
TEST(ListColumns, LockedColumnRefusesDragAndFit) {
    listhost h;
    clistctrl& l = h.list;
    ASSERT_EQ(l.insertcolumn(0, "Name", 'l', 100, 0), 0);
    ASSERT_EQ(l.insertcolumn(1, "Hidden", 'l', 0, 0), 1);
    ASSERT_EQ(l.insertcolumn(2, "City", 'l', 80, 0), 2);
    l.addrow("|~|1||some rather long text~code~Pune", 0, 1, -2);
    HDITEMA hd{};
    hd.mask = HDI_LPARAM;
    ASSERT_TRUE(l.GetHeaderCtrl()->GetItem(1, &hd));
    EXPECT_EQ(hd.lParam, 1);
    int col0 = l.GetColumnWidth(0);
    // The hidden column's divider sits where column 0 ends.
    mxtest::mouse_press(h.hwnd(), col0, 5);
    mxtest::mouse_move(h.hwnd(), col0 + 60, 5);
    mxtest::mouse_release(h.hwnd(), col0 + 60, 5);
    EXPECT_EQ(l.GetColumnWidth(1), 0);
    mxtest::double_click_at(h.hwnd(), col0, 5);
    EXPECT_EQ(l.GetColumnWidth(1), 0);
    EXPECT_EQ(l.GetColumnWidth(0), col0);
    // Column 2 is not locked.
    int right = col0 + l.GetColumnWidth(2);
    mxtest::mouse_press(h.hwnd(), right, 5);
    mxtest::mouse_move(h.hwnd(), right + 20, 5);
    mxtest::mouse_release(h.hwnd(), right + 20, 5);
    EXPECT_EQ(l.GetColumnWidth(2), 100);
    // lockcolumn and fixcolumnwidth lock later.
    EXPECT_EQ(l.lockcolumn(2, 1), 0);
    EXPECT_EQ(l.GetColumnWidth(2), 0);
    EXPECT_EQ(l.lockcolumn(9, 0), -1);
    EXPECT_EQ(l.fixcolumnwidth(4, 30), 0);
    EXPECT_EQ(l.getcolumncount(), 4);
    EXPECT_EQ(l.GetColumnWidth(3), 30);
    EXPECT_EQ(l.fixcolumnwidth(0, -1), -1);
    EXPECT_EQ(l.getcolumnflag(0), 0);
    EXPECT_EQ(l.setcolumnflag(0, 1), 0);
    EXPECT_EQ(l.setcolumnflag(0, 2), -1);
    EXPECT_EQ(l.setcolumnflag(200, 1), -1);
    EXPECT_EQ(l.getcolumnflag(0), 1);
    EXPECT_EQ(l.insertcolumn(5, nullptr, 'l', 10, 0), -1);
}

}  // namespace
