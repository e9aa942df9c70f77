#pragma once
// winigrid::cell (settings grid cell): the grid side's shared steps: the
// event's arguments, cell reads and writes (writes always with the read-only
// lock released), the standard events and the message box.
#include <cstdarg>
#include <cstddef>

#include "core/winigrid.h"

namespace winigrid {

// The grid, row and column of a grid event.
struct cell {
    CGXGridWnd* grid;
    ROWCOL row;
    ROWCOL col;
};
cell readcell(std::va_list args) noexcept;

// The cell's text into buf (at most size-1 characters); answers buf.
char* celltext(const cell& at, ROWCOL row, ROWCOL col, char* buf, int size);
template <std::size_t N>
char* celltext(const cell& at, char (&buf)[N]) {
    return celltext(at, at.row, at.col, buf, static_cast<int>(N));
}
// Writes the style (or the text) into (row, col) with the grid's read-only
// lock released, then puts the lock back as it was.
void setcell(const cell& at, ROWCOL row, ROWCOL col, const CGXStyle& style);
void settext(const cell& at, ROWCOL row, ROWCOL col, const char* text);

// The standard events: "pdialog" answers 1; "init" writes the value as
// plain text; "assign" passes the cell's text (at most 1999 characters) to
// fromtext; "validate" answers 1; any other event 0.
int standard(cwini* item, const char* name, const cell& at);

// A message box with an OK button.
void message(const char* text);

// True when name is the event.
inline bool is(const char* name, const char* event) noexcept {
    return name && event && __builtin_strcmp(name, event) == 0;
}

// The handlers, by family (registered in table.cpp).
int numberevent(cwini* item, const char* name, std::va_list args);
int plainevent(cwini* item, const char* name, std::va_list args);
int listevent(cwini* item, const char* name, std::va_list args);
int fontnameevent(cwini* item, const char* name, std::va_list args);
int enumevent(cwini* item, const char* name, std::va_list args);
int boolevent(cwini* item, const char* name, std::va_list args);
int pathevent(cwini* item, const char* name, std::va_list args);
int fileevent(cwini* item, const char* name, std::va_list args);
int batchevent(cwini* item, const char* name, std::va_list args);
int colourevent(cwini* item, const char* name, std::va_list args);
int connectionevent(cwini* item, const char* name, std::va_list args);
int dialogevent(cwini* item, const char* name, std::va_list args);

}  // namespace winigrid
