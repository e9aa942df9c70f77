#pragma once
// xl: the spreadsheet engine under the workbook wrapper, named as the
// spreadsheet application's automation members. One process-wide
// Application owns its workbooks, a workbook owns its sheets; pointers
// answered by the engine stay valid until the workbook is closed or the
// application goes. Range objects are small values naming a rectangle of a
// sheet. Failures answer null, false or an empty value and log one line;
// nothing throws. Colours arrive as COLORREF (0x00BBGGRR) and the constants
// are the application's (edges 7-10, line style 1 / -4142, alignment -4131
// left, -4108 centre, -4152 right, -4160 top, -4107 bottom...).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "office/office.h"

namespace office::xl {

constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;

constexpr int xlNone = -4142;
constexpr int xlContinuous = 1;
constexpr int xlEdgeLeft = 7, xlEdgeTop = 8, xlEdgeBottom = 9, xlEdgeRight = 10;
constexpr int xlHairline = 1, xlThin = 2, xlMedium = -4138, xlThick = 4;
constexpr int xlGeneral = 1, xlLeft = -4131, xlCenter = -4108, xlRight = -4152;
constexpr int xlTop = -4160, xlBottom = -4107;
constexpr int xlUnderlineSingle = 2, xlUnderlineDouble = -4119;
constexpr int xlUnderlineSingleAccounting = 4, xlUnderlineDoubleAccounting = 5;

// One border edge: line style (xlContinuous or xlNone), weight, 0xRRGGBB.
struct Border {
    int line_style = xlNone;
    int weight = xlThin;
    std::uint32_t color = 0;
    bool operator==(const Border&) const = default;
};

// A cell's format. Colours are 0xRRGGBB; -1 is automatic (font) or no fill.
struct Style {
    std::string font_name = "Calibri";
    double font_size = 11;
    bool bold = false;
    int underline = 0;  // 0 none, or xlUnderline*
    std::int64_t font_color = -1;
    std::int64_t fill = -1;
    Border border[4];  // left, top, bottom, right
    int halign = xlGeneral;
    int valign = xlBottom;
    bool wrap = false;
    int orientation = 0;  // degrees, -90..90
    bool shrink = false;
    bool operator==(const Style&) const = default;
};

// A cell: its value, whether a text is a formula, its style's index in the
// workbook's style table (0 the default).
struct Cell {
    Value value;
    bool formula = false;
    std::uint32_t style = 0;
};

struct Rect {
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;  // 1-based, inclusive
    bool operator==(const Rect&) const = default;
};

// A picture anchored at a cell: BMP or PNG bytes.
struct Picture {
    int row = 1, col = 1;
    std::string bytes;
};

class Application;
class Workbook;
class Worksheet;
class Range;

class FontRef {
public:
    FontRef(Worksheet* s, Rect r) : s_(s), r_(r) {}
    bool SetName(const char* name);
    bool SetSize(double points);  // 1..409
    bool SetBold(bool on);
    bool SetUnderline(int kind);  // xlUnderline*, 1 single, 0 or xlNone none
    bool SetColor(COLORREF c);

private:
    Worksheet* s_;
    Rect r_;
};

class InteriorRef {
public:
    InteriorRef(Worksheet* s, Rect r) : s_(s), r_(r) {}
    bool SetColor(COLORREF c);

private:
    Worksheet* s_;
    Rect r_;
};

class BordersRef {
public:
    BordersRef(Worksheet* s, Rect r, int edge) : s_(s), r_(r), edge_(edge) {}
    bool SetLineStyle(int style);  // xlContinuous or xlNone
    bool SetColor(COLORREF c);
    bool SetWeight(int weight);  // xlHairline, xlThin, xlMedium, xlThick
private:
    Worksheet* s_;
    Rect r_;
    int edge_;
};

class ColumnsRef {
public:
    ColumnsRef(Worksheet* s, Rect r) : s_(s), r_(r) {}
    // Each column's width from the longest text of its cells, measured with
    // the default font's character widths scaled by each cell's font size.
    bool AutoFit();

private:
    Worksheet* s_;
    Rect r_;
};

// A rectangle of a sheet; a null sheet makes every call fail.
class Range {
public:
    Range() = default;
    Range(Worksheet* s, Rect r) : sheet_(s), rect_(r) {}
    bool valid() const { return sheet_ != nullptr; }
    Worksheet* sheet() const { return sheet_; }
    const Rect& rect() const { return rect_; }

    // The top-left cell's value; empty for an invalid range.
    office::Value Value() const;
    // Sets every cell: a text is converted to UTF-8 once (office.h) and kept
    // as a formula when it begins with "="; numbers are doubles; non-finite
    // numbers are refused (cells unchanged).
    bool SetValue(const char* text) const;
    bool SetValue(int n) const { return SetValue(static_cast<double>(n)); }
    bool SetValue(double d) const;
    bool Select() const;                      // activates the sheet, sets the active cell
    bool SetRowHeight(double points) const;   // 0..409
    bool SetColumnWidth(double chars) const;  // 0..255
    FontRef Font() const { return FontRef(sheet_, rect_); }
    InteriorRef Interior() const { return InteriorRef(sheet_, rect_); }
    BordersRef Borders(int edge) const { return BordersRef(sheet_, rect_, edge); }
    ColumnsRef Columns() const { return ColumnsRef(sheet_, rect_); }
    bool SetHorizontalAlignment(int a) const;
    bool SetVerticalAlignment(int a) const;
    bool SetWrapText(bool on) const;
    bool SetOrientation(int degrees) const;  // -90..90
    bool SetShrinkToFit(bool on) const;
    bool SetMergeCells(bool on) const;

private:
    Worksheet* sheet_ = nullptr;
    Rect rect_;
};

class WindowRef {
public:
    explicit WindowRef(Application* a) : app_(a) {}
    bool SetDisplayGridlines(bool on);  // the active sheet's
    bool DisplayGridlines() const;

private:
    Application* app_;
};

class Worksheet {
public:
    Worksheet(Workbook* book, std::string name) : book_(book), name_(std::move(name)) {}
    Workbook* Parent() const { return book_; }
    const std::string& Name() const { return name_; }
    // Refused (name kept) when empty, a duplicate (case ignored), longer
    // than 31 characters or holding any of [ ] : * ? / \.
    bool SetName(const char* name);
    bool Activate();
    // Clipboard text (or, without text, a CF_DIB picture) written from the
    // active cell as if typed; see xl_paste.cpp for the rules.
    bool Paste();
    bool SaveAs(const char* path);      // saves the whole workbook
    xl::Range Cells(int row, int col);  // invalid beyond the sheet's limits
    // The rectangle spanned by two ranges of this sheet.
    xl::Range Range(const xl::Range& a, const xl::Range& b);

    // The model, for the writer, the reader and tests.
    const Cell* cell(int row, int col) const;
    Cell* cell_for_write(int row, int col);
    int last_row() const { return static_cast<int>(rows_.size()); }
    int last_col() const;
    const std::vector<Cell>& row(int r) const { return rows_[r - 1]; }
    std::map<int, double> row_heights;
    std::map<int, double> col_widths;
    std::vector<Rect> merges;
    std::vector<Picture> pictures;
    bool gridlines = true;
    int active_row = 1, active_col = 1;

private:
    Workbook* book_;
    std::string name_;
    std::vector<std::vector<Cell>> rows_;
};

class SheetsRef {
public:
    explicit SheetsRef(Workbook* b) : book_(b) {}
    // A new sheet "SheetN" before `before`, or after `after`, or (both null)
    // before the active sheet; it becomes the active sheet.
    Worksheet* Add(Worksheet* before = nullptr, Worksheet* after = nullptr);
    Worksheet* Item(int i) const;  // from 1; null out of range
    Worksheet* Item(const char* name) const;
    int Count() const;

private:
    Workbook* book_;
};

class Workbook {
public:
    explicit Workbook(Application* app) : app_(app), sheets_(this) {}
    Application* Parent() const { return app_; }
    bool Activate();
    SheetsRef& Sheets() { return sheets_; }
    // Save writes to the path of the last SaveAs or Open (false without one).
    bool Save();
    // ".xls" is saved as ".xlsx"; an existing file is replaced only when the
    // save succeeded.
    bool SaveAs(const char* path);
    // Closes and forgets the workbook (the pointer dies); saves first when
    // asked and a path is known.
    bool Close(bool save_changes);
    const std::string& FullName() const { return path_; }
    bool Saved() const { return saved_; }

    // The model.
    std::vector<std::unique_ptr<Worksheet>> sheets;
    int active = 0;  // index into sheets
    std::vector<Style> styles{Style{}};
    std::uint32_t intern(const Style& s);
    Worksheet* active_sheet() const { return sheets.empty() ? nullptr : sheets[active].get(); }
    int next_sheet_number = 1;
    int number = 0;        // the N of "BookN"
    bool touched = false;  // changed since created or saved

private:
    friend class WorkbooksRef;
    Application* app_;
    SheetsRef sheets_;
    std::string path_;
    bool saved_ = false;
    std::map<std::string, std::uint32_t> style_index_;
};

class WorkbooksRef {
public:
    explicit WorkbooksRef(Application* a) : app_(a) {}
    // A new workbook with SheetsInNewWorkbook sheets "Sheet1"..., active.
    Workbook* Add();
    // Reads an .xlsx this engine can write (".xls" opens ".xlsx"); null when
    // the file is missing, hostile or not such a workbook.
    Workbook* Open(const char* path);
    int Count() const;
    Workbook* Item(int i) const;

private:
    Application* app_;
};

class Application {
public:
    // The running instance with a new reference, or null.
    static Application* GetActive();
    // The running instance or a new one, with a new reference; null while
    // set_unavailable_for_tests is on.
    static Application* Create();
    // Drops a reference; the last one ends the application (see Quit).
    void Release();
    // Ends the application: shown, never-saved, non-empty workbooks are
    // written under Documents/Merovanix and opened; the rest is dropped.
    // Every pointer into the application dies with the last reference.
    void Quit();

    const char* Version() const { return "16.0"; }
    int SheetsInNewWorkbook() const { return sheets_in_new_; }
    bool SetSheetsInNewWorkbook(int n);  // 1..255
    bool Visible() const { return visible_; }
    void SetVisible(bool on) { visible_ = on; }
    void SetUserControl(bool on) { user_control_ = on; }
    bool UserControl() const { return user_control_; }
    WorkbooksRef& Workbooks() { return workbooks_; }
    Workbook* ActiveWorkbook() const;
    Worksheet* ActiveSheet() const;
    Range ActiveCell() const;
    WindowRef ActiveWindow() { return WindowRef(this); }

    // The model.
    std::vector<std::unique_ptr<Workbook>> books;
    Workbook* active_book = nullptr;
    bool quitting() const { return quit_; }

private:
    Application() : workbooks_(this) {}
    ~Application();
    void shutdown();
    int refs_ = 0;
    int sheets_in_new_ = 1;
    bool visible_ = false;
    bool user_control_ = false;
    bool quit_ = false;
    HWND window_ = nullptr;  // the stand-in main window
    WorkbooksRef workbooks_;
};

// Saves the workbook as .xlsx at the host path (no ".xls" mapping); false
// with nothing left at the path on failure.
bool write_xlsx(const Workbook& book, const std::string& host_path);
// Reads an .xlsx file into a fresh workbook of the application; null on any
// failure (see the reader's limits in xl_read.cpp).
std::unique_ptr<Workbook> read_xlsx(Application* app, const std::string& host_path);
// Splits clipboard text into rows of fields as typed (quotes removed).
std::vector<std::vector<std::string>> split_clipboard_text(std::string_view text);
// True when the field is a plain decimal number as typing takes one.
bool typed_number(std::string_view field, double* out);
// "A1"-style name of a cell, and the cell of a name (false when beyond the
// sheet's limits or malformed).
std::string cell_name(int row, int col);
bool parse_cell_name(std::string_view name, int* row, int* col);
// A column's width (characters) for a text in a font size, with the default
// font's character widths.
double text_width_chars(std::string_view utf8, double font_size);

}  // namespace office::xl
