#pragma once
// cxlwrap: the spreadsheet wrapper ("Excel wrapper"), the one door of the
// client's exports into a workbook. A wrapper is a local object of one
// export: constructed (it attaches to the running spreadsheet application
// or starts one, and shows an information message once when there is
// none), used, saved and closed with saveas, destroyed (the application's
// "sheets in a new workbook" is put back and an application the wrapper
// started is quit). The application, its workbooks and sheets belong to the
// office engine (office/xl.h); the wrapper only points at them and checks
// before each use that they are still there, so a workbook closed or an
// application quit elsewhere makes the operations answer -1, never touch
// freed memory.
//
// Every operation answers 0 or -1. Rows count 1..65536 and columns 1..256;
// a cell operation checks each cell it addresses and answers -1 without
// touching the workbook when one is outside. Cell operations address the
// wrapper's active sheet, which activatefirstsheet does not move. Texts are
// the client's bytes going in and UTF-8 coming out. Colours are COLORREF
// values (0x00BBGGRR).
#include <cstddef>
#include <cstdint>

#include "win32/types.h"

namespace office::xl {
class Application;
class Workbook;
class SheetsRef;
class Worksheet;
class Range;
}  // namespace office::xl

class cxlwrap {
public:
    // cxlstyles: a cell's style record for setstyle; only the fields whose
    // flag is set are applied.
    class cxlstyles {
    public:
        cxlstyles() { reset(); }
        virtual ~cxlstyles() { reset(); }
        // Every field to its unset value (-1, -1, "", 0.0, 0, 0), flags 0.
        void reset();
        // Each stores its value, sets its flag and answers 0. A name is kept
        // to 199 bytes; a null name is "".
        int setbgcolor(COLORREF colour);
        int setfontcolor(COLORREF colour);
        int setfontname(const char* name);
        int setfontsize(double points);
        int setbold(std::int32_t bold);
        int setunderline(std::int32_t underline);  // the application's underline code

        std::int32_t bgcolor;
        std::int32_t fontcolor;
        char fontname[200];
        double fontsize;
        std::int32_t bold;
        std::int32_t underline;
        int isbgcolor, isfontcolor, isfontname, isfontsize, isbold, isunderline;
    };

    // The limits of the cells the wrapper addresses.
    static constexpr int kMaxRow = 65536;
    static constexpr int kMaxCol = 256;

    cxlwrap();
    virtual ~cxlwrap();
    cxlwrap(const cxlwrap&) = delete;
    cxlwrap& operator=(const cxlwrap&) = delete;

    // 1 while an application is held.
    int isattached() const { return attached; }
    // Shows (1) or hides (0) the application when its main window exists:
    // visible, in the user's control, repainted and on top when shown.
    // Always 0.
    int showapp(int visible);

    // --- Workbooks and sheets (-1 when not attached) ---
    // A new workbook of one sheet becomes the workbook and its sheet the
    // active sheet; a non-null name renames the sheet (-1 when refused; the
    // workbook stays). show 1 shows the application.
    int newworkbook(const char* sheetname, int show);
    // The workbook at path (".xls" means ".xlsx"); -1 for a null or empty
    // path or a file the engine cannot read. Marks the wrapper as opened.
    int openworkbook(const char* path, int show);
    // Renames the active sheet; an empty or null name changes nothing (0);
    // -1 for a name the application refuses or without a sheet.
    int setsheetname(const char* name);
    // A new sheet after the last (addsheet) or before the active one
    // (insertsheet) becomes the active sheet, then setsheetname(name).
    int addsheet(const char* name);
    int insertsheet(const char* name);
    // Activates the first sheet in the application; the wrapper's active
    // sheet stays.
    int activatefirstsheet();
    int showgridlines(int show);  // the application's active window
    // Saves the workbook of the active sheet at path (the file is replaced
    // only when the save succeeded).
    int savesheetas(const char* path);
    // Saves (save 1) and then, in every case, closes the workbook unsaved
    // and lets it go. Saving: a workbook opened from a file is saved in
    // place; else a non-empty path is written; else a save dialog asks
    // ("Excel Files (*.xls)|*.xls||"; cancelled: -1). A failed save keeps
    // any old file at the path and answers -1. -1 when not attached or
    // without a workbook.
    int saveas(int save, const char* path = nullptr);

    // --- Cells of the active sheet ---
    int settext(int row, int col, const char* text);
    int setint(int row, int col, std::int32_t value);
    int setdouble(int row, int col, double value);
    // The cell as text: a whole number within 32 bits "%ld", another number
    // "%.2lf", a text itself (cut to size-1 bytes at a character boundary);
    // -1 with text "" for an empty cell or any other kind of value.
    int gettext(int row, int col, char* text, std::size_t size);
    template <std::size_t N>
    int gettext(int row, int col, char (&text)[N]) {
        return gettext(row, col, text, N);
    }
    // *value is -1 first: a number truncated, a text's leading decimal
    // number; -1 for other kinds and texts without one.
    int getint(int row, int col, std::int32_t* value);
    // *value is 0 first: a number, a text's leading number; -1 as getint.
    int getdouble(int row, int col, double* value);
    int selectcell(int row, int col);
    // Row height in points = pixels / 1.33, within 0..409; column width in
    // characters = pixels / 7.5, within 0..255.
    int setrowheight(int row, int col, double pixels);
    int setcolwidth(int row, int col, double pixels);
    int setbgcolor(int row, int col, COLORREF colour);
    int setfontcolor(int row, int col, COLORREF colour);
    int setfontname(int row, int col, const char* name);
    int setfontsize(int row, int col, double points);
    int setbold(int row, int col, std::int32_t bold);
    int setunderline(int row, int col, std::int32_t underline);
    // The set fields of the record in the order background, font colour,
    // name, size, bold, underline; -1 when one of them was refused (the
    // others are still applied).
    int setstyle(int row, int col, const cxlstyles& style);

    // --- Ranges from (r1, c1) to (r2, c2) of the active sheet ---
    // One edge (7 left, 8 top, 9 bottom, 10 right): continuous line, the
    // colour, medium weight.
    int setborder(int r1, int c1, int r2, int c2, COLORREF colour, int edge);
    int settopborder(int r1, int c1, int r2, int c2, COLORREF colour);
    int setleftborder(int r1, int c1, int r2, int c2, COLORREF colour);
    int setbottomborder(int r1, int c1, int r2, int c2, COLORREF colour);
    int setrightborder(int r1, int c1, int r2, int c2, COLORREF colour);
    // Top, left, bottom and right edges.
    int setboxborder(int r1, int c1, int r2, int c2, COLORREF colour);
    // General and top alignment, wrapped, upright, not shrunk, merged.
    int mergecells(int r1, int c1, int r2, int c2);
    // The first row and column raised to 1, the last row lowered to 65536
    // and the last column to 256; then the columns fitted to their texts.
    int autofit(int r1, int c1, int r2, int c2);

    // The clipboard pasted as typed at the application's active sheet and
    // cell, then that cell selected; -1 when there is nothing to paste.
    int paste();

    // Validity with minimums (1 when minimum <= value <= the limit).
    static int isvalidrow(int row, int minimum = 1) { return row >= minimum && row <= kMaxRow; }
    static int isvalidcol(int col, int minimum = 1) { return col >= minimum && col <= kMaxCol; }
    static int isvalidcell(int row, int col, int rowmin = 1, int colmin = 1) {
        return isvalidrow(row, rowmin) && isvalidcol(col, colmin);
    }

    // The attached application (null when not attached) and the active
    // sheet (null without a live one), for callers that read them.
    office::xl::Application* application() const { return app; }
    office::xl::Worksheet* activesheet() const;

private:
    office::xl::Workbook* book() const;              // the workbook while it lives
    office::xl::Range cell(int row, int col) const;  // invalid outside or without a sheet
    office::xl::Range range(int r1, int c1, int r2, int c2) const;
    int adopt_active(office::xl::Workbook* b);

    office::xl::Application* app = nullptr;
    office::xl::Workbook* workbook = nullptr;
    // The workbook's number, so that a successor at the same address is not
    // taken for it.
    int booknumber = 0;
    office::xl::SheetsRef* sheets = nullptr;
    office::xl::Worksheet* sheet = nullptr;
    std::int32_t savedsheets = 1;
    int attached = 0;
    int started = 0;
    int opened = 0;
};
