/*
 * Gives tests a connection dialog that answers as told and a visible settings grid driven by item
 * events. add appends an item and its row together, so row r belongs to items[r - 1], and send
 * relies on that pairing.
 */
#include "apptest.h"

#include "core/winigrid.h"
#include "textutil/strings.h"

namespace apptest {

int fakeserver::editconnection(CWnd*, const char* profile, char* buf, int size) {
    profileasked = profile;
    if (answer == IDOK) strncpyz(buf, connection.c_str(), size);
    return answer;
}

gridhost::gridhost() {
    top.CreateEx(0, nullptr, "settings host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 400),
                 nullptr, 0);
    grid.Create(WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 480, 380), &top, 1207);
    grid.Initialize();
    grid.SetColCount(1);
    grid.SetRowCount(0);
}

gridhost::~gridhost() {
    grid.DestroyWindow();
    top.DestroyWindow();
}

ROWCOL gridhost::add(cwini* item) {
    items.push_back(item);
    ROWCOL row = grid.GetRowCount() + 1;
    grid.SetRowCount(row);
    grid.SetStyleRange(CGXRange(row, 0), CGXStyle().SetValue(item->key()).SetReadOnly(TRUE));
    winigridevent(item, "init", &grid, row, 1);
    return row;
}

int gridhost::send(ROWCOL row, const char* event) {
    // at throws for a row that add did not make, instead of sending the event to a stray item.
    return winigridevent(items.at(row - 1), event, &grid, row, 1);
}

CGXStyle gridhost::style(ROWCOL row, ROWCOL col) const {
    CGXStyle s;
    grid.ComposeStyleRowCol(row, col, &s);
    return s;
}

std::string gridhost::value(ROWCOL row, ROWCOL col) const {
    return grid.GetValueRowCol(row, col).GetString();
}

void gridhost::type(ROWCOL row, const char* text) {
    // The lock is lifted for this write alone, so that read-only cells take the text too.
    BOOL was = grid.LockReadOnly(FALSE);
    grid.SetValueRange(CGXRange(row, 1), text);
    grid.LockReadOnly(was);
}

}  // namespace apptest
