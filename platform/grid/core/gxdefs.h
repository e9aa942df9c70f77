#pragma once
// Types and constants of the grid kit: row and column numbers, modes of
// style changes, value types, number formats, cell-control ids, hit codes
// and update flags. No Qt, no windows.
#include <cstdint>

#include "mfc/base/afx.h"

// Row and column numbers. Row 0 and column 0 are the header cells.
typedef DWORD ROWCOL;
inline constexpr ROWCOL GX_INVALID = 0xFFFFFFFFu;
inline constexpr ROWCOL GX_MAXROWCOL = 0xFFFFFFF0u;

// How a style is merged into another (SetStyleRange, CGXStyle::ChangeStyle).
enum GXModifyType {
    gxOverride = 0,  // the given attributes replace those present
    gxApplyNew = 1,  // only attributes not yet present are taken
    gxCopy = 2,      // the given style replaces the whole style
    gxExclude = 3,   // the given attributes are removed
};

// Value types.
inline constexpr WORD GX_VT_STRING = 0;
inline constexpr WORD GX_VT_NUMERIC = 1;
inline constexpr WORD GX_VT_EXPRESSION = 2;
inline constexpr WORD GX_VT_ERROR = 3;

// Number formats (the full table has 28 entries; the ones drawn so far are
// 0 as stored, 2 Fixed, 3 General and 15 Text).
inline constexpr UINT GX_FMT_DEFAULT = 0;
inline constexpr UINT GX_FMT_FLOAT = 1;
inline constexpr UINT GX_FMT_FIXED = 2;
inline constexpr UINT GX_FMT_GEN = 3;
inline constexpr UINT GX_FMT_DOLLARS = 4;     // "$1,234.50": the currency sign, thousands, places
inline constexpr UINT GX_FMT_COMMA = 5;       // "1,234.50": thousands, places
inline constexpr UINT GX_FMT_HEX = 6;         // the integer part in upper-case hex
inline constexpr UINT GX_FMT_LOGIC = 7;       // "TRUE" for non-zero, "FALSE" for zero
inline constexpr UINT GX_FMT_DAYMONYEAR = 8;  // "15-Mar-23"
inline constexpr UINT GX_FMT_DAYMON = 9;      // "15-Mar"
inline constexpr UINT GX_FMT_MONYEAR = 10;    // "Mar-23"
inline constexpr UINT GX_FMT_DATE = 11;       // "03/15/23"
inline constexpr UINT GX_FMT_HIDDEN = 12;     // shows nothing
inline constexpr UINT GX_FMT_TIME = 13;       // "14:05:09"
inline constexpr UINT GX_FMT_PERCENT = 14;    // "12.50%": times 100, places
inline constexpr UINT GX_FMT_TEXT = 15;       // as stored, never read as a number
inline constexpr UINT GX_FMT_DATE4 = 16;      // "03/15/2023"
inline constexpr UINT GX_FMT_TIMEAMPM = 17;   // "02:05 PM"
inline constexpr UINT GX_FMT_DATETIME = 18;   // "03/15/2023 14:05"
// 19 to 27 show the value as stored (format 0).
inline constexpr UINT GX_FMT_COUNT = 28;

// Cell controls, by id. The names are what users of the kit call them.
inline constexpr WORD GX_IDS_CTRL_EDIT = 0xD801;              // "Edit Control"
inline constexpr WORD GX_IDS_CTRL_STATIC = 0xD802;            // "Static Text"
inline constexpr WORD GX_IDS_CTRL_HEADER = 0xD803;            // "Header"
inline constexpr WORD GX_IDS_CTRL_CHECKBOX = 0xD804;          // "Checkbox"
inline constexpr WORD GX_IDS_CTRL_CHECKBOX3D = 52516;         // "Checkbox, 3d-Effect"
inline constexpr WORD GX_IDS_CTRL_CBS_DROPDOWNLIST = 0xD806;  // "MFC DropDownList"
inline constexpr WORD GX_IDS_CTRL_RADIOBTN = 0xD807;          // "Radio Buttons"
inline constexpr WORD GX_IDS_CTRL_RADIOBTN3D = 52524;         // "Radio Buttons, 3d-Effect"
inline constexpr WORD GX_IDS_CTRL_PUSHBTN = 0xD809;           // "Pushbutton"
// The display name of a control id ("" for an unknown id); the id of a
// name (0 for an unknown one).
const char* GXGetControlName(WORD id) noexcept;
WORD GXGetControlId(const char* name) noexcept;

// Border sides.
enum GXBorderType {
    gxBorderTop = 0,
    gxBorderLeft = 1,
    gxBorderBottom = 2,
    gxBorderRight = 3,
    gxBorderAll = 4
};

// Alignment (the drawing-text flags' values).
#ifndef DT_TOP
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#endif
// Pen and brush styles (the GDI values).
#ifndef PS_SOLID
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#endif
#ifndef BS_SOLID
#define BS_SOLID 0
#define BS_NULL 1
#endif
#ifndef BS_HATCHED
#define BS_HATCHED 2
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5
#endif
#ifndef BS_PATTERN
#define BS_PATTERN 3  // the grid's numbered 8 x 8 patterns (the brush's hatch)
#endif

// Update flags of the changing calls.
inline constexpr UINT GX_UPDATENOW = 0x0001;
inline constexpr UINT GX_INVALIDATE = 0x0002;
inline constexpr UINT GX_SMART = 0x0004;
inline constexpr UINT GX_NOSETFOCUS = 0x0010;
inline constexpr UINT GX_SCROLLINVIEW = 0x0020;
inline constexpr UINT GX_DISPLAYEDITWND = 0x0040;

// The hit test's answers.
inline constexpr int GX_NOHIT = 0;
inline constexpr int GX_VERTLINE = 1;  // on a column border
inline constexpr int GX_HORZLINE = 2;  // on a row border
inline constexpr int GX_CELLHIT = 3;

// Directions of MoveCurrentCell.
enum GXDirectionType {
    GX_UP = 1,
    GX_DOWN,
    GX_LEFT,
    GX_RIGHT,
    GX_TOP,
    GX_BOTTOM,
    GX_MOSTLEFT,
    GX_MOSTRIGHT,
    GX_PGUP,
    GX_PGDOWN,
    GX_TOPLEFT,     // the first visible cell (Ctrl+Home)
    GX_BOTTOMRIGHT  // the last (Ctrl+End)
};

// Selection flags of CGXGridParam::EnableSelection: what the user may
// select with the mouse and keys.
inline constexpr WORD GX_SELNONE = 0x00;
inline constexpr WORD GX_SELROW = 0x01;       // whole rows by their header
inline constexpr WORD GX_SELCOL = 0x02;       // whole columns by their header
inline constexpr WORD GX_SELTABLE = 0x04;     // the table by the corner
inline constexpr WORD GX_SELCELL = 0x08;      // cell ranges by dragging
inline constexpr WORD GX_SELMULTIPLE = 0x10;  // Ctrl+click adds a range
inline constexpr WORD GX_SELSHIFT = 0x20;     // Shift+click extends
inline constexpr WORD GX_SELKEYBOARD = 0x40;  // Shift+arrows extend
inline constexpr WORD GX_SELFULL = 0xFF;

// Hit states of OnLButtonHitRowCol.
inline constexpr WORD GX_HITSTART = 1;  // the button went down
inline constexpr WORD GX_HITMOVE = 2;   // the mouse moves with the button down
inline constexpr WORD GX_HITEND = 16;   // the button went up

// Clipboard flags (CGXGridParam::SetClipboardFlags).
inline constexpr UINT GX_DNDTEXT = 0x008;          // copies and pastes text
inline constexpr UINT GX_DNDCELLS = 0x010;         // the kit's cell block, preferred by Paste
inline constexpr UINT GX_DNDROWCOLSTYLES = 0x020;  // a cell carries its row and column styles too
inline constexpr UINT GX_DNDNOAPPENDROWS = 0x200;  // a paste adds no rows
inline constexpr UINT GX_DNDNOAPPENDCOLS = 0x400;  // a paste adds no columns
inline constexpr UINT GX_DNDEXPRESSION = 0x800;    // formula cells carry their text, not their results

// Scroll-bar modes of SetScrollBarMode.
inline constexpr int GX_SCROLLBAR_OFF = 0;         // never shown
inline constexpr int GX_SCROLLBAR_ALWAYS = 3;      // always shown
inline constexpr int GX_SCROLLBAR_AUTOMATIC = 10;  // shown when needed

// Zoom limits in percent.
inline constexpr int GX_MINZOOM = 10;
inline constexpr int GX_MAXZOOM = 1000;

// User attribute numbers.
inline constexpr WORD GX_IDS_UA_TOOLTIPTEXT = 51022;
