#pragma once
// What the report viewer's suites share: the report windows of the viewer
// suites with the real viewer registered, the report masters written into
// a folder of the test and loaded, level widths 2,2,2,2,2, and the user's
// set folders.
#include <string>

#include "tempdir.h"
#include "viewer/qvdlg.h"
#include "viewertest.h"

namespace qvtest {

// The report tree: Financials (heading), Balance Sheet (class I, two
// formats), Key Ratios (class A), Favourites (98), User reports (99).
std::string reptree();
// A data master with one unique index over its first column.
std::string master(const std::string& table, const std::string& index, const std::string& cols,
                   const std::vector<std::string>& rows);

class QvTest : public viewertest::ViewerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a report window on the line; the new window's viewer.
    cqvdlg* openviewer(const char* line);
    // Writes a file into the user reports folder.
    static void userfile(const std::string& name, const std::string& text);
    // The tree item whose text is text (depth-first), or null.
    static HTREEITEM item(cqvdlg* q, const char* text);
    // The texts of the children of parent (null: the roots).
    static std::vector<std::string> children(cqvdlg* q, HTREEITEM parent);
    // Writes the window's picture as a PNG when MX_SHOT_DIR is set.
    static void shot(HWND w, const char* name);

    mxtest::TempDir dir;
};

}  // namespace qvtest

namespace qvtest {

// A data master: columns "name type", indexes "*name col col|#...", nseg
// the longest index's segment count.
std::string table(const std::string& name, const std::vector<std::string>& cols, const std::string& indexes,
                  int nseg, const std::vector<std::string>& rows);

// The report viewer with the masters of report runs (report list with the
// shades SA and CO of Balance Sheet, the shade master, company types) and
// the text folder (Text_Dir, XDG_DOCUMENTS_DIR) in the test's folder.
class ReportsTest : public QvTest {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // The stand-in's generated reports: balsheet of 123 (3 x 2), of 124
    // (10 x 2), balsheet (20 x 2), ratios (5 x 1) and a link report.
    static void genrep(const mxtest::TempDir& fix);
    // The grid's texts row by row, "|" after each cell.
    static std::string cells(cqvdlg* q);

protected:
    std::string docs;  // the text folder
};

}  // namespace qvtest
