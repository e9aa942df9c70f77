#pragma once
// coutputgrid (output-type grid): the small grid of a query dialog whose
// header row lists the output types the query can produce, one type column
// each (from column 1), as radio-button cells; the chosen type is the first
// column whose header value is not empty. Column 0 labels rows 1-8; rows
// 9-12 hold the file name, number, type code and output information.
// Users cannot resize its columns. The owning dialog registers a header-hit
// callback. Accessors answer -1 for a column or row outside the grid or
// when no type is chosen. UI thread only.
#include "grid/view/gxwnd.h"

class cqdialog;

class coutputgrid : public CGXGridWnd {
public:
    using hitfn = int (*)(cqdialog* dlg, int row, int col, UINT flags, int x, int y);
    enum : int { krows = 12, kfile = 9, knum = 10, kcode = 11, kinfo = 12 };
    static constexpr int kradiopad = 24;                       // the button and its gaps beside a choice text
    static constexpr const char* kfontface = "MS Sans Serif";  // the header row's and label column's font
    static constexpr int kfontsize = 8;

    coutputgrid() = default;
    ~coutputgrid() override = default;

    // The kit's settings, once after the grid is attached.
    void setup();
    // 0, or -1 when either is missing.
    int setcallback(cqdialog* dlg, hitfn fn);
    // Makes the header of column a radio cell with text as its one choice,
    // then fits the column widths.
    int settypetext(int col, const char* text);
    // The look of a filled grid: plain data cells, one font on the header
    // row and the label column, the column widths fitted.
    void setlooks();
    // Fits the column widths to the cells, a radio header's choice text
    // included.
    void fitwidths();
    // Chooses column col (1..count); other numbers change nothing.
    int setseltype(int col);
    // The chosen column, -1 for none; its class ("OS", "OSX", "TXT", "WS")
    // into buf when its type code is not empty.
    int getseltype(char* buf, int size);
    // The chosen column or -1.
    int getselcol() const;
    // A cell's text (row 0: the header's choice text); 0 or -1.
    int getcell(char* buf, int size, int row, int col) const;
    // That row of the chosen column; -1 when none is chosen.
    int getselrow(char* buf, int size, int row) const;
    int getselcol5(char* buf, int size) const { return getselrow(buf, size, 5); }
    // Chooses the first column whose row 10 holds n; 0.
    int setselnum(int n);
    // "file|number" of the chosen column when it fits; 0 or -1.
    int getselspec(char* buf, int size) const;
    int getselinfo(char* buf, int size) const { return getselrow(buf, size, kinfo); }

    // The output class of a type code.
    static const char* classof(const char* code) noexcept;

protected:
    BOOL OnLButtonHitRowCol(ROWCOL hit_row, ROWCOL hit_col, ROWCOL drag_row, ROWCOL drag_col, CPoint pt,
                            UINT flags, WORD hit_state) override;
    BOOL OnGridKeyDown(UINT ch, UINT repeat, UINT flags) override;
    BOOL OnTrackColWidth(ROWCOL col) override;

private:
    cqdialog* dlg_ = nullptr;
    hitfn fn_ = nullptr;
};
