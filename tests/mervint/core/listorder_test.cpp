// The list control's ordering and cleaning on a real list: sorting (texts
// and numbers, ranges, equal texts), searching, duplicate removal against
// the restart-from-the-top walk, moving rows and the check-mark images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "listhost.h"
#include "support/testkit.h"
#include "textutil/strings.h"
#include "textutil/strwarn.h"

namespace {

using coretest::listhost;

// Fills the list with one column of texts (item data 100, 101, ...) and a
// second column marking each row.
void fill(clistctrl& l, const std::vector<std::string>& texts) {
    l.insertcolumn(0, "Text", 'l', 80, 0);
    l.insertcolumn(1, "Mark", 'l', 80, 0);
    // Each pass appends one row, as index i equals the current row count. The mark "m" + i names
    // the row's original place, so a test can tell rows with equal texts apart. The second cell is
    // written with item data 0, yet the row keeps 100 + i, as the tests below check.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        int row =
            l.setcell(static_cast<int>(i), 0, static_cast<clistctrl::data_t>(100 + i), texts[i].c_str(), -2);
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        l.setcell(row, 1, 0, ("m" + std::to_string(i)).c_str(), -2);
        MX_STRING_WARNINGS_ON
    }
}

// Item data from top to bottom. After fill(), a value of 100 + i tells that the row began at place
// i, so {101, 102, 100} means the first row went to the end.
std::vector<clistctrl::data_t> datas(const clistctrl& l) {
    std::vector<clistctrl::data_t> d;
    for (int i = 0; i < l.GetItemCount(); ++i) d.push_back(l.getitemdata(i));
    return d;
}

// In numeric order a text counts by its leading number, and one without a number counts as 0. So
// "x" falls between "-1" and "2.5kg", and "abc" comes before "9". As text, "10" comes before "9"
// because '1' is less than '9'. A last row of -1 means the end of the list. A range needs at least
// two existing rows; otherwise the answer is -1 and nothing moves.
TEST(ListSort, NumericAndTextual) {
    struct row {
        const char* what;
        std::vector<std::string> texts;
        int numeric, ascending, first, last;
        int result;
        std::vector<std::string> want;
    } rows[] = {
        {"numeric ascending", {"10", "9", "abc"}, 1, 1, 0, -1, 0, {"abc", "9", "10"}},
        {"textual ascending", {"10", "9", "abc"}, 0, 1, 0, -1, 0, {"10", "9", "abc"}},
        {"numeric descending", {"9", "abc", "10"}, 1, 0, 0, -1, 0, {"10", "9", "abc"}},
        {"textual descending, case ignored", {"b", "C", "a"}, 0, 0, 0, -1, 0, {"C", "b", "a"}},
        {"leading numbers",
         {"2.5kg", "-1", "12 units", "x"},
         1,
         1,
         0,
         -1,
         0,
         {"-1", "x", "2.5kg", "12 units"}},
        {"a range", {"d", "c", "b", "a"}, 0, 1, 1, 2, 0, {"d", "b", "c", "a"}},
        {"a range of one row", {"b", "a"}, 0, 1, 1, 1, -1, {"b", "a"}},
        {"past the last row", {"b", "a"}, 0, 1, 0, 5, -1, {"b", "a"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        listhost h;
        fill(h.list, r.texts);
        // The column's flag, not an argument of the sort, chooses between numbers and texts, so it
        // must be set first.
        h.list.setcolumnflag(0, r.numeric);
        EXPECT_EQ(h.list.sortbycolumn(0, r.ascending, r.first, r.last), r.result);
        EXPECT_EQ(h.rows(), r.want);
    }
    listhost h;
    fill(h.list, {"b", "a"});
    // fill() makes columns 0 and 1 only.
    EXPECT_EQ(h.list.sortbycolumn(2, 1, 0, -1), -1) << "no such column";
}

// Whole rows move: the other column, item data, image and state go along;
// rows whose texts are equal ignoring case are never swapped.
TEST(ListSort, RowsMoveWholeAndEqualTextsStay) {
    listhost h;
    CImageList images;
    images.Create(16, 16, ILC_COLOR32, 2, 0);
    images.SetImageCount(2);
    h.list.SetImageList(&images, LVSIL_SMALL);
    fill(h.list, {"pear", "Apple", "fig"});
    h.list.setimage(1, 1);
    // The mask takes in both the selected bit and the state image bits, so one call sets the two
    // and the checks below read them back together.
    h.list.SetItemState(1, LVIS_SELECTED | INDEXTOSTATEIMAGEMASK(2), 0xFF0F);
    ASSERT_EQ(h.list.sortbycolumn(0, 1, 0, -1), 0);
    EXPECT_EQ(h.rows(2), (std::vector<std::string>{"Apple|m1", "fig|m2", "pear|m0"}));
    EXPECT_EQ(datas(h.list), (std::vector<clistctrl::data_t>{101, 102, 100}));
    EXPECT_EQ(h.list.getimage(0), 1);
    EXPECT_EQ(h.list.GetItemState(0, 0xFF0F), static_cast<UINT>(LVIS_SELECTED | INDEXTOSTATEIMAGEMASK(2)));
    // "pear" had no state before the sort and must not pick any up from the row it changed places
    // with.
    EXPECT_EQ(h.list.GetItemState(2, 0xFF0F), 0u);

    listhost e;
    // Three texts equal ignoring case: any swap would show in the item data, though the texts
    // alone could hide it.
    fill(e.list, {"x", "X", "x"});
    ASSERT_EQ(e.list.sortbycolumn(0, 1, 0, -1), 0);
    EXPECT_EQ(datas(e.list), (std::vector<clistctrl::data_t>{100, 101, 102})) << "no equal texts swapped";
    // images was declared after h and is destroyed before it, so the list must drop it here.
    h.list.SetImageList(nullptr, LVSIL_SMALL);
}

// Against the standard library's sort: distinct texts (ignoring case) give
// one order, whatever the algorithm; a large list checks the depth too.
TEST(ListSort, AgreesWithTheStandardSort) {
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    // The callers shift the result right because the low bits of such a generator repeat after
    // short cycles.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i) {
        std::string t;
        // The top four bits give 0 to 15, so each text has 3 to 18 letters. n is drawn once per
        // text, before the first letter.
        for (int k = 0, n = 3 + static_cast<int>(next() >> 28); k < n; ++k)
            t +=
                static_cast<char>((next() >> 20) % 2 ? 'a' + (next() >> 24) % 26 : 'A' + (next() >> 24) % 26);
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        t += "#" + std::to_string(i);  // distinct
        MX_STRING_WARNINGS_ON
        texts.push_back(t);
    }
    // An already sorted half: the pattern that makes a naive quicksort deep.
    std::sort(texts.begin(), texts.begin() + 1500,
              [](const std::string& a, const std::string& b) { return strilt(a.c_str(), b.c_str()) != 0; });
    // The same input is sorted both ways, so its ordered half once agrees with the wanted order
    // and once runs against it.
    for (int ascending : {1, 0}) {
        SCOPED_TRACE(ascending);
        listhost h;
        fill(h.list, texts);
        ASSERT_EQ(h.list.sortbycolumn(0, ascending, 0, -1), 0);
        // A copy, because texts must keep its input order for the second direction.
        std::vector<std::string> want = texts;
        std::sort(want.begin(), want.end(), [ascending](const std::string& a, const std::string& b) {
            return ascending ? strilt(a.c_str(), b.c_str()) != 0 : strigt(a.c_str(), b.c_str()) != 0;
        });
        EXPECT_EQ(h.rows(), want);
    }
}

TEST(ListSearch, ContainsWholeWildcardAndWrap) {
    // Rows 0 and 4 both contain "apple", so a result shows where the search began and whether it
    // wrapped. It begins after the selected row, or at row 0 when none is selected.
    const std::vector<std::string> texts = {"apple", "banana", "cherry", "date", "apple pie"};
    struct row {
        const char* what;
        int selected;  // before the search, -1 none
        const char* text;
        int wrap, contains, wildcard;
        int result;
        std::vector<int> selection;  // after
    } rows[] = {
        {"contains", -1, "an", 0, 1, 0, 1, {1}},
        {"case counts without wildcard", -1, "APP", 1, 1, 0, -1, {}},
        {"wildcard ignores case", -1, "APP", 0, 1, 1, 0, {0}},
        {"wildcard pattern", -1, "b*a", 0, 1, 1, 1, {1}},
        {"an empty text matches nothing", 2, "", 1, 1, 0, -1, {}},
        {"whole text ignores case", -1, "DATE", 0, 0, 0, 3, {3}},
        {"whole text is whole", -1, "dat", 0, 0, 0, -1, {}},
        {"from after the selection, the rows between cleared", 1, "apple", 0, 1, 0, 4, {1, 4}},
        {"no wrap: stops after the last row", 4, "apple", 0, 1, 0, -1, {4}},
        {"wrap: round to row 0", 4, "apple", 1, 1, 0, 0, {0, 4}},
        {"wrap: the start row last", 3, "zzz", 1, 1, 0, -1, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        listhost h;
        fill(h.list, texts);
        // The start row keeps its selection unless the search comes round to it. Starting at 4 and
        // matching row 0 leaves {0, 4}, while a wrapped search for "zzz" from row 3 visits row 3
        // last and clears it too.
        if (r.selected >= 0) h.list.SetItemState(r.selected, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_EQ(h.list.search(r.text, r.wrap, r.contains, 0, r.wildcard), r.result);
        std::vector<int> sel;
        for (int i = 0; i < 5; ++i)
            if (h.list.GetItemState(i, LVIS_SELECTED)) sel.push_back(i);
        EXPECT_EQ(sel, r.selection);
    }
    // Visited rows lose their selection on the way.
    listhost h;
    fill(h.list, texts);
    // With every row selected the search starts from the first of them, row 0. Rows 1 to 3 are
    // visited and cleared, and row 4 matches.
    for (int i = 0; i < 5; ++i) h.list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(h.list.search("pie", 0, 1, 0, 0), 4);
    EXPECT_EQ(h.list.GetSelectedCount(), 2u);  // row 0 (the start) and the match
}

// The walk of the first design: compare each row with the next and on
// equality delete the first of the two and start again from the top.
template <class T>
std::vector<std::size_t> restart_walk(const std::vector<T>& keys) {
    // idx holds the original places of the rows still present, so the result says which rows
    // survive and not just which keys.
    std::vector<std::size_t> idx(keys.size());
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    bool again = true;
    while (again) {
        again = false;
        // Written as i + 1 < size because size - 1 would wrap around for an empty list.
        for (std::size_t i = 0; i + 1 < idx.size(); ++i)
            if (keys[idx[i]] == keys[idx[i + 1]]) {
                // Removing the first of the pair leaves the last row of each run. For {1, 1, 2, 2,
                // 2, 3, 1} the places 1, 4, 5 and 6 remain; the final 1 stays because only
                // neighbours are compared.
                idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
                again = true;
                break;
            }
    }
    return idx;
}

TEST(ListDedup, SameSurvivorsAsTheRestartWalk) {
    std::uint32_t seed = 7;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    std::vector<std::vector<int>> cases = {{1, 1, 2, 2, 2, 3, 1}, {5}, {}, {4, 4, 4, 4}, {1, 2, 1, 2}};
    std::vector<int> random;
    // Only four different keys, so that neighbours are often equal and runs of several lengths
    // occur.
    for (int i = 0; i < 300; ++i) random.push_back(static_cast<int>(next() % 4));
    cases.push_back(random);
    for (const auto& keys : cases) {
        SCOPED_TRACE(keys.size());
        listhost h;
        std::vector<std::string> marks;
        // The row's text is its original place, so the texts left in the list name the survivors
        // directly.
        for (std::size_t i = 0; i < keys.size(); ++i) marks.push_back(std::to_string(i));
        fill(h.list, marks);
        for (std::size_t i = 0; i < keys.size(); ++i) h.list.setitemdata(keys[i], static_cast<int>(i));
        EXPECT_EQ(h.list.dedupbydata(), 0);
        std::vector<std::string> want;
        // The walk returns places in keys, which are turned into the same marks the list shows.
        for (std::size_t i : restart_walk(keys)) want.push_back(marks[i]);
        EXPECT_EQ(h.rows(), want);
    }

    // By column: sorted first, then equal texts (case counted) removed.
    std::vector<std::string> texts = {"b", "a", "B", "b", "a", "c", "A"};
    // Letters in both cases: "a" and "A" are equal to the sort but different to the removal, so
    // they can alternate within a group and break up its runs.
    for (int i = 0; i < 200; ++i) texts.push_back(std::string(1, static_cast<char>("abcAB"[next() % 5])));
    // Two lists with the same content: one is only sorted, to learn the order the removal starts
    // from, and the other goes through dedupbycolumn(). This needs the sort to give the same order
    // for the same input, equal texts included.
    listhost sorted, deduped;
    fill(sorted.list, texts);
    fill(deduped.list, texts);
    ASSERT_EQ(sorted.list.sortbycolumn(0, 1, 0, -1), 0);
    std::vector<std::string> after = sorted.rows(2);
    std::vector<std::string> keys;
    // Each line is "text|mark"; the key is the part before the bar, and the mark stays in the
    // wanted line to show which of the equal rows was kept.
    for (const std::string& r : after) keys.push_back(r.substr(0, r.find('|')));
    std::vector<std::string> want;
    for (std::size_t i : restart_walk(keys)) want.push_back(after[i]);
    EXPECT_EQ(deduped.list.dedupbycolumn(0), 0);
    EXPECT_EQ(deduped.rows(2), want);
    EXPECT_EQ(deduped.list.dedupbycolumn(7), -1);
}

// A move answers 1 and a missing source 0, leaving the list alone. The target is counted before
// the move: from 0 to 2, "a" ends at row 2 behind "c", and from 3 to 1, "d" takes row 1 and pushes
// "b" down.
TEST(ListMove, RowsLandWhereTheTableSays) {
    struct row {
        int source, target;
        int result;
        std::vector<std::string> want;
    } rows[] = {
        {0, 2, 1, {"b|m1", "c|m2", "a|m0", "d|m3"}},  // moved down: after the target row
        {3, 1, 1, {"a|m0", "d|m3", "b|m1", "c|m2"}},  // moved up: before it
        {9, 1, 0, {"a|m0", "b|m1", "c|m2", "d|m3"}},  // no such source
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.source);
        listhost h;
        fill(h.list, {"a", "b", "c", "d"});
        EXPECT_EQ(h.list.moverow(r.source, r.target), r.result);
        EXPECT_EQ(h.rows(2), r.want);
    }
    // Every column moves, also those after an empty one, with the data.
    listhost h;
    fill(h.list, {"a", "b"});
    h.list.insertcolumn(2, "Third", 'l', 50, 0);
    // The empty cell in the middle matters: a move that stopped at the first empty text, as row
    // records do, would lose "kept".
    h.list.setcell(0, 1, 0, "", -2);
    h.list.setcell(0, 2, 0, "kept", -2);
    ASSERT_EQ(h.list.moverow(0, 1), 1);
    EXPECT_EQ(h.rows(3), (std::vector<std::string>{"b|m1|", "a||kept"}));
    EXPECT_EQ(h.list.getitemdata(1), 100);
}

TEST(ListImages, CheckMarksAskTheQualifier) {
    listhost h(-5);
    clistctrl& l = h.list;
    // A row of -1 stands for every row; the call fails as long as the control has no image list.
    EXPECT_EQ(l.setimage(-1, 1), -1) << "no image list";
    CImageList images;
    images.Create(16, 16, ILC_COLOR32, 2, 0);
    images.SetImageCount(2);
    l.SetImageList(&images, LVSIL_SMALL);
    l.insertcolumn(0, "Text", 'l', 80, 0);
    EXPECT_EQ(l.setimage(-1, 1), -1) << "no rows";
    EXPECT_EQ(l.setimagebydata(-5, 1), -1) << "no rows, the none value";
    // A null text also means every row, but unlike setimage(-1, ...) it answers 0 when there are
    // none.
    EXPECT_EQ(l.setimagebytext(nullptr, 1), 0) << "no rows, all rows by text";
    for (int i = 0; i < 3; ++i)
        l.addrow(("|~|" + std::to_string(i) + "||r" + std::to_string(i)).c_str(), 0, -1, 0);
    // The rows were added with image 0, so all three count.
    EXPECT_EQ(l.countimage(0), 3);
    EXPECT_EQ(l.setimagebydata(1, 1), 0);
    // The record has no item data, so the row is found by its first text.
    EXPECT_EQ(l.setimagebytext("|~|||r2", 1), 0);
    EXPECT_EQ(l.setimagebytext("|~|||none", 1), -1);
    EXPECT_EQ(l.countimage(1), 2);
    // Only the two changes that found a row asked the qualifier; the failed calls above and the
    // adding of rows did not.
    ASSERT_EQ(h.q.calls.size(), 2u);
    EXPECT_EQ(h.q.calls[0].what, "onsetimage");
    EXPECT_EQ(h.q.calls[0].row, 1);
    EXPECT_EQ(h.q.calls[0].a, 1);
    // The record the qualifier sees holds the item data 1, the row 1 and the text, in the form
    // getrowrecord() writes.
    EXPECT_EQ(h.q.calls[0].record, "|.|1|1|r1");
    // A refusal changes nothing and answers -1, for every row.
    h.q.answers["onsetimage"] = 1;
    EXPECT_EQ(l.setimage(-1, 0), -1);
    EXPECT_EQ(l.countimage(1), 2);
    h.q.answers.clear();
    EXPECT_EQ(l.setimage(-1, 0), 0);
    EXPECT_EQ(l.countimage(0), 3);
    EXPECT_EQ(l.getimage(-1), -1);
    // The two bad rows answer differently: -1 gives -1, while a row past the end gives the list's
    // none value.
    EXPECT_EQ(l.getimage(42), -5) << "the none value";
    EXPECT_EQ(l.sortbydata(), 1);
    // images is destroyed before h, as it was declared later, so the list has to release it first.
    l.SetImageList(nullptr, LVSIL_SMALL);
}

}  // namespace
