#pragma once
// The expression grid's test bench: a host window, grids of the two
// column layouts (the column texts of the ready-made grids, set here), list
// files written through the scrambling stream, and cell geometry for user
// simulation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expr/cfenc.h"
#include "mfc/base/resources.h"
#include "query/qgrid/cfqmacgrid.h"
#include "query/qgrid/ctexg.h"
#include "streams/cfd.h"
#include "support/testkit.h"
#include "tempdir.h"

extern const mx::resource_set res_client;

namespace qgridtest {

// The six columns of the expression selection grid: tree, check, name,
// Range From, Range To, unit.
inline const std::vector<std::string>& maccols() {
    static const std::vector<std::string> c = {
        "-header{Select Expression} -hdrhalign{center} -datahalign{center} -wt{relative} -width{0.05} "
        "-hidden{0} "
        "-readonly{0} -coltype{tre} -filecol{0}  -incommand{0} -RGBcolor{255, 0, 0} -greyfilecol{-1}",
        "-header{}                  -hdrhalign{center} -datahalign{center} -wt{relative} -width{0.05} "
        "-hidden{0} "
        "-readonly{0} -coltype{chk} -filecol{-1} -incommand{0} -RGBcolor{255, 0, 0} -greyfilecol{-1}",
        "-header{}                  -hdrhalign{center} -datahalign{left}   -wt{relative} -width{0.45} "
        "-hidden{0} "
        "-readonly{1} -coltype{std} -filecol{1}  -incommand{1} -RGBcolor{255, 0, 0} -greyfilecol{-1}",
        "-header{Range From}        -hdrhalign{center} -datahalign{right}  -wt{relative} -width{0.09} "
        "-hidden{0} "
        "-readonly{0} -coltype{std} -filecol{-1} -incommand{1} -RGBcolor{0, 0, 0}   -greyfilecol{4}",
        "-header{Range To}          -hdrhalign{center} -datahalign{right}  -wt{relative} -width{0.09} "
        "-hidden{0} "
        "-readonly{0} -coltype{std} -filecol{-1} -incommand{1} -RGBcolor{0, 0, 0}   -greyfilecol{4}",
        "-header{Unit}              -hdrhalign{center} -datahalign{center} -wt{relative} -width{0.10} "
        "-hidden{0} "
        "-readonly{1} -coltype{std} -filecol{2}  -incommand{1} -RGBcolor{255, 0, 0} -greyfilecol{-1}",
    };
    return c;
}

// The 23 columns of the statement grid: tree, name, 18 check columns with
// their sub-labels and codes, Range From, Range To, unit.
inline const std::vector<std::string>& fqmaccols() {
    static const std::vector<std::string> c = [] {
        const char* codes[18] = {"S",  "C",  "SA", "SQ", "CA", "CQ", "A1", "B1", "A2",
                                 "B2", "C2", "D2", "A3", "B3", "A4", "B4", "C4", "D4"};
        std::vector<std::string> v;
        v.push_back(
            "-datatype{} -coltype{tre} -wt{relative} -incommand{0} -commandname{} -filecol{0}  "
            "-greyfilecol{-1} "
            "-header{Select Expression}  -hdrhalign{CENTER} -datahalign{CENTER} -width{0.05} -hidden{0} "
            "-readonly{0} -RGBcolor{255, 0, 0} ");
        v.push_back(
            "-datatype{} -coltype{std} -wt{relative} -incommand{1} -commandname{} -filecol{1}  "
            "-greyfilecol{-1} "
            "-header{}                   -hdrhalign{CENTER} -datahalign{LEFT}   -width{0.45} -hidden{0} "
            "-readonly{1} -RGBcolor{0, 0, 160} ");
        for (const char* code : codes)
            v.push_back(
                std::string(
                    "-datatype{} -coltype{chk} -wt{relative} -incommand{1} -commandname{} -filecol{-1} "
                    "-greyfilecol{-1} -header{} -hdrhalign{CENTER} -datahalign{CENTER} -width{0.10} "
                    "-hidden{0} -readonly{0} -RGBcolor{255, 0, 0} -subheader{") +
                code + "} -subhdrinfo{" + code + "}");
        v.push_back(
            "-datatype{} -coltype{std} -wt{relative} -incommand{1} -commandname{} -filecol{2}  "
            "-greyfilecol{1}  "
            "-header{Range From}         -hdrhalign{CENTER} -datahalign{RIGHT}  -width{0.10} -hidden{0} "
            "-readonly{0} -RGBcolor{0, 0, 0}   ");
        v.push_back(
            "-datatype{} -coltype{std} -wt{relative} -incommand{1} -commandname{} -filecol{3}  "
            "-greyfilecol{1}  "
            "-header{Range To}           -hdrhalign{CENTER} -datahalign{RIGHT}  -width{0.10} -hidden{0} "
            "-readonly{0} -RGBcolor{0, 0, 0}   ");
        v.push_back(
            "-datatype{} -coltype{std} -wt{relative} -incommand{1} -commandname{} -filecol{4}  "
            "-greyfilecol{-1} "
            "-header{Unit}               -hdrhalign{CENTER} -datahalign{CENTER} -width{0.10} -hidden{0} "
            "-readonly{1} -RGBcolor{255, 0, 0} ");
        return v;
    }();
    return c;
}

// Writes text through the scrambling stream into dir/name; the full path.
inline std::string writelist(const mxtest::TempDir& dir, const std::string& name, const std::string& text) {
    const std::string path = dir.file(name);
    cab::cfd f;
    EXPECT_EQ(f.fopen(path.c_str(), "wb"), 0);
    cfenc e(&f);
    e.write(text.data(), static_cast<int>(text.size()));
    f.close();
    return path;
}

// A grid of N columns on a host window of 640 x 400, ready, with cols set
// and applied.
template <int N>
struct bench {
    CWnd top;
    ctexg<N> grid{&top};
    explicit bench(const std::vector<std::string>& cols) {
        mx::add_resource_set(&res_client);
        EXPECT_TRUE(top.CreateEx(0, nullptr, "grid host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(0, 0, 640, 400), nullptr, 0));
        EXPECT_TRUE(grid.Create(WS_VISIBLE, CRect(0, 0, 600, 380), &top, 100));
        EXPECT_EQ(grid.init(0), 0);
        for (int i = 0; i < static_cast<int>(cols.size()) && i < N; ++i)
            EXPECT_EQ(grid.setcolspec(i, cols[i].c_str()), 0) << i;
        grid.applycols();
    }
    ~bench() {
        grid.DestroyWindow();
        top.DestroyWindow();
    }
    bench(const bench&) = delete;
    bench& operator=(const bench&) = delete;
    // The centre of a cell in the grid's client coordinates (the cell must
    // show).
    CPoint centre(ROWCOL r, ROWCOL c) {
        RECT rc{};
        EXPECT_TRUE(grid.GetCellRect(r, c, &rc)) << r << "," << c;
        return CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }
    void click(ROWCOL r, ROWCOL c, UINT mods = 0) {
        const CPoint p = centre(r, c);
        mxtest::click_at(grid.m_hWnd, p.x, p.y, MK_LBUTTON, mods);
    }
    void key(UINT vk) { ::SendMessageA(grid.m_hWnd, WM_KEYDOWN, vk, 1); }
    std::string cell(ROWCOL r, ROWCOL c) const { return grid.GetValueRowCol(r, c).GetString(); }
};

// The list head: the group line and the property line of kind.
inline std::string head(const std::string& kind, const std::string& groups = "2,2,3") {
    return "##_REM_##=" + groups + "\n##_PROPERTY_##=" + kind + "|-nscolor{200,200,200} -scolor{255,255,0}\n";
}

// A list line: code, name, the unit USD and opts after the marked column.
inline std::string line(const std::string& code, const std::string& name, const std::string& opts = "") {
    return code + "|" + name + "|USD|||x|" + opts + "\n";
}

// The statement grid's header rows as the user sees them: the groups (row
// 0) and the sub-labels (row 1, frozen) once each, then the ticked rows
// from row 2 on, or nothing under the sub-labels when none is ticked.
inline void headersonce(cfqmacgrid& g) {
    ASSERT_EQ(g.GetFrozenRows(), 1u);
    ASSERT_EQ(g.GetHeaderRows(), 1u);
    EXPECT_EQ(g.GetValueRowCol(0, cfqmacgrid::kfirstchk), "Financials");
    for (int c = cfqmacgrid::kfirstchk; c <= cfqmacgrid::klastchk; ++c) {
        char want[20] = "";
        g.sublabel(want, sizeof want, c);
        EXPECT_EQ(g.GetValueRowCol(1, static_cast<ROWCOL>(c)), want) << c;
    }
    RECT sub{}, last{};
    ASSERT_TRUE(g.GetCellRect(1, cfqmacgrid::kfirstchk, &sub));
    ASSERT_TRUE(g.GetCellRect(1, 8, &last));
    const int h = sub.bottom - sub.top;
    EXPECT_EQ(g.CalcRowFromClientY(sub.bottom + h / 2), g.GetRowCount() > 1 ? 2u : GX_INVALID);
    // The strip under the sub-labels is not a copy of them.
    const mxtest::image img = mxtest::grab(g.m_hWnd);
    ASSERT_LE(sub.bottom + h, img.height);
    int differ = 0;
    for (int y = 0; y < h; ++y)
        for (int x = static_cast<int>(sub.left); x < last.right && x < img.width; ++x)
            if (img.at(x, sub.top + y) != img.at(x, sub.bottom + y)) ++differ;
    EXPECT_GT(differ, 0) << "the sub-label row drawn twice";
}

}  // namespace qgridtest
