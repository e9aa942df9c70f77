#pragma once
// The display sheet suites' fixture: a temporary folder set as the
// client's, sheet pairs written from tables of cell texts with a layout
// text in cell (0, 0), a display window (template 450) over a host window,
// the real display service installed, Output_sheet settings set for one
// test, and a recording report view.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "aggregate/aggckdispdlg.h"
#include "core/svc/svcaggregate.h"
#include "core/svc/svcviewer.h"
#include "support/testkit.h"
#include "tempdir.h"

namespace aggdisp {

// Cell texts: "" nothing, "n:5" an integer, "r:3.2" a real, "d:20200131" a
// date, "na", "nu", "er", anything else a text. Cell (0, 0) gets the layout.
using table = std::vector<std::vector<std::string>>;

// The layout text of the usual aggregates sheet.
inline constexpr char kaggspec[] =
    "RT(aggeyi) RK(Aggregates Sheet) FR3 FC2 HR1 HC1 OEFLOW(1) OERC(-1) DERC(0|1)";
inline constexpr char kconsspec[] = "RT(eyi) RK(Company Sheet) FR3 FC2 HR1 HC1 OEFLOW(1) OERC(-2) DERC(-1)";

// "s1": two aggregate rows by two periods; the row labels in store column
// 1, the column labels in store rows 1 and 2.
const table& aggsheet();
// "s2": the companies behind s1, one column per row label and period.
const table& conssheet();

// The report view's calls, one line each ("verb|line|flag|options").
struct repviewer : svcviewer {
    int view = 0;
    int open = 1;
    std::vector<std::string> calls;
    repviewer() { svc::install(this); }
    ~repviewer() override { svc::install(static_cast<svcviewer*>(nullptr)); }
    CView* getrepview() override { return open ? reinterpret_cast<CView*>(&view) : nullptr; }
    int repcmd(CView*, const char* verb, const char* line, int flag, const char* options) override {
        calls.push_back(std::string(verb) + "|" + (line ? line : "") + "|" + std::to_string(flag) + "|" +
                        (options ? options : ""));
        return 0;
    }
};

class DispTest : public ::testing::Test {
protected:
    mxtest::TempDir dir;
    CWnd host;
    caggckdispdlg* dlg = nullptr;

    void SetUp() override;
    void TearDown() override;

    // Writes the pair <temporary folder>/<name>.f/.v.
    void write(const std::string& name, const table& cells, const char* spec);
    // The store texts of a pair (kinds as in table; "" empty).
    table read(const std::string& name);
    bool exists(const std::string& name) const;
    std::string cell(ROWCOL r, ROWCOL c) const { return cell(dlg, r, c); }
    // Grid column c of the data rows, top to bottom.
    std::vector<std::string> column(ROWCOL c) const;
    // Grid row r of the data columns, left to right.
    std::vector<std::string> row(ROWCOL r) const;
    // The grid's selection becomes range alone.
    void select(const CGXRange& range) {
        dlg->grid.SetSelection(nullptr);
        dlg->grid.SelectRange(range, TRUE);
    }
    // Sets an Output_sheet setting until TearDown.
    void setting(const char* key, const char* text);

public:
    // The text of a display's grid cell.
    static std::string cell(caggckdispdlg* d, ROWCOL r, ROWCOL c);
    // The window grabbed into $MX_RENDER_DIR/<file> when that is set.
    static void render(HWND w, const char* file);

private:
    std::string savedtmp_, savedsets_;
    std::vector<std::pair<std::string, std::string>> saved_;
};

}  // namespace aggdisp
