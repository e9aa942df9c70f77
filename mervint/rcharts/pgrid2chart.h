#pragma once
// cpgrid2chart (grid to chart): a chart of the numbers in a grid
// selection, or of one column of a sheet. It reads the grid's layout
// (title rows and columns, the time row or column) from the layout text in
// cell (1, 1) and draws by chart command lines through the report-code
// chart route, with a few settings made directly on the control. A layout
// without title rows (columns) has its last fixed row (column) as the one
// title row (column).
//
// Ownership: the control and the grid stay the caller's. One object serves
// one drawing: construct, one chartfgrid, destroy.
//
// Failure: -1 for a missing grid or store; rectangles that do not give
// four numbers are skipped, rectangles larger than the grid are clipped to
// it. Every operation writes its entry and result to the debug log.
#include "chart/chart.h"

class CGXGridCore;
class CTCHTChart;
class cwrcs;

class cpgrid2chart : public cchart {
public:
    static constexpr int kTitles = 20;  // title rows, title columns
    static constexpr int kRects = 20;   // rectangles of an option text
    static constexpr int kName = 200;   // bytes of a plot type name

    explicit cpgrid2chart(CTCHTChart* control);
    // Keeps the settings and draws the grid's selection (nothing for a
    // null grid).
    cpgrid2chart(CTCHTChart* control, CGXGridCore* grid, int rowwise, int dtaxis, int stype);
    ~cpgrid2chart() override;

    // Draws the rectangles of "-selerect_ltrb{l,t,r,b|...}" with
    // "-isrowwise", "-isxdtaxis" and "-srstype"; gridkind set for
    // worksheet data without a layout. -1 for a null grid, else 0.
    int chartfgrid(CGXGridCore* grid, const char* options, int gridkind);
    // Draws data column startcol (from the store's head) of a sheet. -1
    // for a null store, else 0.
    int chartfgrid(cwrcs* store, int startcol, int gridkind);
    // Draws the grid's selection (or its current cell). -1 for a null grid.
    int chartfgrid(CGXGridCore* grid);

    // The plot type name of a series type number: 0 "Line", 1 "Bar",
    // 3 "Area", 4 "Point", 5 "Pie", 6 "FastLine", any other "Line".
    static int getstypename(int stype, char* dst, int size) noexcept;

    int rowwise() const noexcept { return rowwise_; }
    int dtaxis() const noexcept { return dtaxis_; }
    int stype() const noexcept { return stype_; }
    int gridtype() const noexcept { return gridtype_; }
    int titlerows() const noexcept { return nhr_; }
    int titlecols() const noexcept { return nhc_; }
    int timerc() const noexcept { return timerc_; }
    // The current series index shared by every chart of this class.
    static int current() noexcept;

protected:
    int initgridinfo(CGXGridCore* grid);
    int chartinit();
    int initdtset(int six, int isdt);
    int clearchart();
    int drawchart(CGXGridCore* grid, int l, int t, int r, int b);
    int addseries();
    // The lines of the left axis's extra space, by its minimum and maximum.
    void leftaxis();
    int sendf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

private:
    int rowwise_ = 1;
    int dtaxis_ = 0;
    int stype_ = 0;
    int gridkind_ = 0;
    int gridtype_ = 3;
    int hr_[kTitles] = {};
    int nhr_ = 0;
    int hc_[kTitles] = {};
    int nhc_ = 0;
    int timerc_ = 0;
    int fr_ = 0;
    int fc_ = 0;
};
