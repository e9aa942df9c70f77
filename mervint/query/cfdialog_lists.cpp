// cfdialog: moving, removing, sorting and copying rows, the selection
// limit, the selection as text and back, and the two list helpers.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mfc/wnd/cursor.h"
#include "query/cfdialog.h"
#include "rcs/clipboard.h"
#include "textutil/strings.h"

namespace {

// Works on the rows of the dialog's two lists, foundlist and sellist. The add commands copy rows
// through checkmaxsel and moverows into sellist, then sort it and refresh the buttons and counts;
// the remove commands and the key handler go through deleterows. A kind argument runs through
// these paths: 1 takes every row, 2 the highlighted ones. getsellist writes sellist as delimited
// text, while setsellist parses such text, resolves each row between beginsetsel and endsetsel,
// and adds the result.
constexpr UINT kdelete = 46;
constexpr int kmaxrows = 2000;   // rows of a selection text
constexpr int kmaxfields = 20;   // fields of one of its rows
constexpr int kselwork = 20000;  // the selection text's work area
constexpr int krowwork = 200;    // one row's work area

// The list's redrawing off for a scope (see cfdialog_search.cpp).
class redrawlock {
public:
    // A list without a window is kept as null, which turns the destructor into a no-op; otherwise
    // the lock must end before the window does.
    explicit redrawlock(CWnd& w) : w_(w.GetSafeHwnd() ? &w : nullptr) {
        if (w_) w_->SetRedraw(FALSE);
    }
    ~redrawlock() {
        if (!w_) return;
        w_->SetRedraw(TRUE);
        w_->Invalidate();
    }

private:
    CWnd* w_;
};

bool highlighted(const clistctrl& list, int row) {
    return (list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

// Splits text at any character of seps, empty parts kept, at most max
// parts; the parts point into text, which is cut.
int splitat(char* text, const char* seps, char** parts, int max) {
    int n = 0;
    char* at = text;
    while (n < max) {
        parts[n++] = at;
        at += std::strcspn(at, seps);
        if (!*at) break;
        *at++ = 0;
    }
    return n;
}

}  // namespace

int sortlistbycolumn(clistctrl* list, int column, int ascending) {
    if (!list || !list->GetSafeHwnd()) return -1;
    CWaitCursor wait;
    return list->sortbycolumn(column, ascending, 0, -1);
}

// Does no sorting of its own, so the rows must already be in order on column. Any non-zero result
// of dedupbycolumn is turned into -1.
int dellistdups(clistctrl* list, int column) {
    if (!list || !list->GetSafeHwnd()) return -1;
    CWaitCursor wait;
    // One pass over the sorted rows: the same rows stay as when every
    // deletion started the scan again from the first row.
    return list->dedupbycolumn(column) == 0 ? 0 : -1;
}

// Returns 0 when the rows may be added and -1, after telling the user, when they may not. A maxsel
// of -1 means no limit. The check is all or nothing and counts source rows before addrow sees
// them: with maxsel 10 and 8 rows in target, 2 more are accepted and 3 are refused.
int cfdialog::checkmaxsel(clistctrl* source, clistctrl* target, int, int kind) {
    if (maxsel == -1 || !source || !target || !source->GetSafeHwnd() || !target->GetSafeHwnd()) return 0;
    const int adding = kind == 1 ? source->GetItemCount() : static_cast<int>(source->GetSelectedCount());
    if (target->GetItemCount() + adding <= maxsel) return 0;
    char msg[200];
    std::snprintf(msg, sizeof msg,
                  "Your selections have not been added as maximum selections are restricted to %d", maxsel);
    AfxMessageBox(msg);
    return -1;
}

// Copies rows and leaves source as it was. The limit is checked before the first row is added, so
// a refusal changes nothing in target and skips afteradd.
int cfdialog::moverows(clistctrl* source, clistctrl* target, int merge, int kind) {
    if (!source || !target || !source->GetSafeHwnd() || !target->GetSafeHwnd()) return 0;
    const int rc = checkmaxsel(source, target, 0, kind);
    if (rc != 0) return rc;
    const int n = source->GetItemCount();
    for (int r = 0; r < n; ++r) {
        if (kind == 2 && !highlighted(*source, r)) continue;
        char record[krow] = "";
        getrowtext(source, record, krow, r);
        target->addrow(record, merge, -1, -2);
    }
    afteradd(source, target, merge, kind);
    return 0;
}

namespace {

// The inner braces end the redraw lock before the sort and the refreshes, so those run with
// redrawing on again. These steps also run when moverows refused the rows, as its result is not
// looked at.
void addkind(cfdialog& d, int kind) {
    {
        redrawlock lock(d.sellist);
        CWaitCursor wait;
        d.moverows(&d.foundlist, &d.sellist, 0, kind);
    }
    sortlistbycolumn(&d.sellist, d.selsortcol, 1);
    d.onseladded();
    d.updatebuttons();
    d.updatefoundcount();
    d.updateselcount();
    d.setlistsel(&d.foundlist, d.foundsortcol, d.foundsortorder);
}

void removekind(cfdialog& d, int kind) {
    CWaitCursor wait;
    d.deleterows(&d.sellist, kind);
    d.updatebuttons();
    d.updateselcount();
}

}  // namespace

int cfdialog::addsel() {
    addkind(*this, 2);
    return 0;
}

int cfdialog::addall() {
    addkind(*this, 1);
    return 0;
}

int cfdialog::tidysel() {
    removekind(*this, 2);
    return 0;
}

int cfdialog::removeall() {
    removekind(*this, 1);
    return 0;
}

// Kind 1 empties the list; any other value removes just the highlighted rows. Deleting row 5
// renumbers only the rows behind it, which the backward walk has already seen, so no row is
// skipped.
int cfdialog::deleterows(clistctrl* list, int kind) {
    if (!list || !list->GetSafeHwnd()) return 0;
    redrawlock lock(*list);
    if (kind == 1) {
        list->DeleteAllItems();
        return 0;
    }
    // From the last row: the same rows go as in a walk from the first.
    for (int r = list->GetItemCount() - 1; r >= 0; --r)
        if (highlighted(*list, r)) list->DeleteItem(r);
    return 0;
}

int cfdialog::ondelkey(clistctrl* list, UINT key) {
    CWaitCursor wait;
    if (key == kdelete) deleterows(list, 2);
    return 0;
}

// The buttons and the count are refreshed after any key, whether or not it removed rows. A null nm
// is passed on as key 0, which deletes nothing.
void cfdialog::OnSelKey(NMHDR* nm, LRESULT* result) {
    const auto* key = reinterpret_cast<NMLVKEYDOWN*>(nm);
    ondelkey(&sellist, key ? key->wVKey : 0);
    updatebuttons();
    updateselcount();
    if (result) *result = 0;
}

// The direction flips on every click, on whichever column, because one order value serves the
// whole list: 1 becomes 0, and 0 becomes 1. Being a reference, order updates the caller's member;
// the caller records the column afterwards.
void cfdialog::sortclick(clistctrl& list, int column, int& order) {
    order = order ? 0 : 1;
    setlistsel(&list, column, order);
    sortlistbycolumn(&list, column, order);
}

void cfdialog::OnFoundColumn(NMHDR* nm, LRESULT* result) {
    const auto* lv = reinterpret_cast<NMLISTVIEW*>(nm);
    const int column = lv ? lv->iSubItem : 0;
    sortclick(foundlist, column, foundsortorder);
    setfoundsortcol(column);
    if (result) *result = 0;
}

void cfdialog::OnSelColumn(NMHDR* nm, LRESULT* result) {
    const auto* lv = reinterpret_cast<NMLISTVIEW*>(nm);
    const int column = lv ? lv->iSubItem : 0;
    sortclick(sellist, column, selsortorder);
    setselsortcol(column);
    if (result) *result = 0;
}

// Each highlighted row becomes one line with '|' between its cells, so cells "A" and "B" give
// "A|B" and a line end. The text is built whole before puttext is called once, and with nothing
// highlighted that text is empty.
int cfdialog::copysel(clistctrl* list, int ncols) {
    if (!list) return 0;
    CWaitCursor wait;
    cclipboard clip;
    if (clip.open("w") == 0) clip.close();
    if (clip.open("a") != 0) return -1;
    std::string text;
    try {
        const int n = list->GetSafeHwnd() ? list->GetItemCount() : 0;
        for (int r = 0; r < n; ++r) {
            if (!highlighted(*list, r)) continue;
            for (int c = 0; c < ncols; ++c) {
                char cell[krow] = "";
                list->getitemtext(cell, r, c);
                if (c > 0) text += '|';
                text += cell;
            }
            text += '\n';
        }
    } catch (...) {
        clip.close();
        return -1;
    }
    clip.puttext(text.c_str());
    clip.close();
    return 0;
}

// Columns is a list of numbers such as "0|2", written in that order. Returns -1 on bad arguments,
// when no column number is usable, or when the text does not fit; in the last case buf keeps the
// complete rows written so far, still ended by a zero.
int cfdialog::getsellist(char* buf, int size, const char* columns, const char* rowsep, const char* colsep) {
    if (!buf || size <= 0 || !columns) return -1;
    char spec[krowwork];
    strncpyz(spec, columns);
    char* parts[kmaxfields];
    const int nparts = *spec ? splitat(spec, "|", parts, kmaxfields) : 0;
    int cols[kmaxfields];
    int ncols = 0;
    for (int i = 0; i < nparts; ++i) {
        char* end = nullptr;
        const long c = std::strtol(parts[i], &end, 10);
        // A part without digits leaves end at its start and is skipped, as is a negative number,
        // so "1|x|3" selects columns 1 and 3.
        if (end != parts[i] && c >= 0) cols[ncols++] = static_cast<int>(c);
    }
    if (ncols == 0) return -1;
    if (!rowsep) rowsep = "";
    if (!colsep) colsep = "";
    buf[0] = 0;
    int used = 0;
    const int n = sellist.GetSafeHwnd() ? sellist.GetItemCount() : 0;
    for (int r = 0; r < n; ++r) {
        // The row's text stays below krow characters; a longer row fails.
        std::string row;
        for (int i = 0; i < ncols; ++i) {
            char cell[krow] = "";
            sellist.getitemtext(cell, r, cols[i]);
            if (i > 0) row += colsep;
            row += cell;
            if (static_cast<int>(row.size()) >= krow) return -1;
        }
        // The separator goes in front of every row but the first, so none trails the text.
        const int sep = r > 0 ? static_cast<int>(std::strlen(rowsep)) : 0;
        // The >= keeps one byte for the ending zero: with size 10, used 4 and a one-character
        // separator, a row of 4 characters fits and one of 5 fails.
        if (used + sep + static_cast<int>(row.size()) >= size) return -1;
        if (sep) std::memcpy(buf + used, rowsep, static_cast<std::size_t>(sep));
        std::memcpy(buf + used + sep, row.data(), row.size());
        used += sep + static_cast<int>(row.size());
        buf[used] = 0;
    }
    return 0;
}

// Adds to what sellist already holds. Separators are sets of single characters here, whereas
// getsellist writes them as whole strings, so a text goes there and back evenly only with
// one-character separators that do not occur in the cells.
int cfdialog::setsellist(const char* text, const char* rowsep, const char* colsep) {
    if (!text || !*text) return -1;
    // splitat writes zeros into its text, so it gets a copy; the pointers in rows lead into work,
    // which must outlive the loop.
    std::vector<char> work(kselwork);
    strncpyz(work.data(), text, kselwork);
    std::vector<char*> rows(kmaxrows);
    const int nrows = splitat(work.data(), rowsep ? rowsep : "", rows.data(), kmaxrows);
    if (nrows <= 0) return -1;
    int rc = beginsetsel();
    if (rc == 0) {
        // Declared outside the loop, so a value that resolvesetsel sets for one row is still there
        // for the next.
        int merge = 0;
        for (int i = 0; i < nrows; ++i) {
            char row[krowwork];
            strncpyz(row, rows[static_cast<std::size_t>(i)]);
            char* fields[kmaxfields];
            const int nfields = splitat(row, colsep ? colsep : "", fields, kmaxfields);
            char out[krow] = "";
            long entity = 0;
            rc = resolvesetsel(out, krow, nfields, fields, &entity, &merge);
            // A result of 0 adds the row and -2 skips it; any other value ends the loop, and rows
            // added earlier stay in the list.
            if (rc == 0)
                addentity(sellist, entity, out, merge);
            else if (rc != -2)
                break;
        }
        onseladded();
        updatebuttons();
        updateselcount();
    }
    // Runs even when beginsetsel failed, so the two calls stay paired.
    endsetsel();
    return rc;
}
