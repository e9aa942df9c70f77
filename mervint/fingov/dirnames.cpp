// dirnames: the director-name lists and searches of the director dialogs.
#include "fingov/dirnames.h"

#include <cstddef>
#include <cstdio>

#include "textutil/strings.h"

namespace dirnames {

// Shared bodies for the list and search overrides of dialogs that pick directors by name. Recalled
// rows and search hits get id 0 and merge 0, so a row is known by its name text, and onseladded
// drops duplicates by that column. The record total of a pattern scan is kept by the caller:
// beginembsearch fills it and nextembsearch takes it back for its progress message, so the scan
// must be begun first.
int initsellist(cfdialog& dlg) {
    dlg.sellist.insertcolumn(0, "Selected Director Names:", 'l', 350, 0);
    return 0;
}

int resolvesetsel(char* text, int size, int nfields, char** fields, long* id, int* merge) {
    // Only a missing or null first field is refused, and then text, id and merge stay untouched;
    // an empty name passes.
    if (nfields < 1 || !fields || !fields[0]) return -2;
    strncpyz(text, fields[0], size);
    *id = 0;
    *merge = 0;
    return 0;
}

int onseladded(cfdialog& dlg) {
    const int rc = dellistdups(&dlg.sellist, 0);
    if (dlg.sellist.GetSafeHwnd()) dlg.sellist.Invalidate();
    return rc;
}

int updateselcount(cfdialog& dlg, int maxsel) {
    clistctrl& list = dlg.sellist;
    if (!list.GetSafeHwnd()) return 0;
    char spec[cfdialog::ktextsize];
    // The column's present width goes back into the spec, so a width the user dragged survives a
    // new count.
    std::snprintf(spec, sizeof spec, "|.|0.Selected Director Names: (%d/%d)..%d", list.GetItemCount(), maxsel,
                  list.GetColumnWidth(0));
    list.setcolumns(spec);
    list.Invalidate();
    return 0;
}

int nextsearch(cnamesrch& names, char* text, int size, const char* pattern, long* id, int* merge) {
    *id = 0;
    *merge = 0;
    return names.nextsearch(text, size, pattern);
}

char* searchmsg(cfdialog& dlg, char* buf, int size) {
    if (!buf || size <= 0) return buf;
    // snprintf answers the length it needed, so an answer equal to size already means a cut text.
    if (std::snprintf(buf, static_cast<std::size_t>(size), "Searching for director names beginning with '%s'",
                      dlg.searchtext.GetString()) >= size)
        std::snprintf(buf, static_cast<std::size_t>(size), "Searching...");
    return buf;
}

char* foundmsg(cfdialog& dlg, char* buf, int size) {
    if (!buf || size <= 0) return buf;
    const int n = dlg.foundlist.GetSafeHwnd() ? dlg.foundlist.GetItemCount() : 0;
    if (std::snprintf(buf, static_cast<std::size_t>(size), "Matching Director Names found: %d", n) >= size)
        std::snprintf(buf, static_cast<std::size_t>(size), "Found: %d", n);
    return buf;
}

int beginembsearch(cnamesrch& names, long* total, char* msg, int msize, int* start, int* end) {
    if (names.beginscan(total) != 0) return -1;
    *start = 0;
    *end = static_cast<int>(*total);
    if (msg && msize > 0) strncpyz(msg, "Searching Directors", msize);
    return 0;
}

int nextembsearch(cnamesrch& names, long total, char* msg, int msize, char* text, int tsize,
                  const char* pattern, int steps, int matches, long* id, int* merge) {
    *id = 0;
    *merge = 0;
    const int rc = names.nextscan(text, tsize, pattern, steps);
    // With steps 4 and matches 2, a hit (rc 0) reports 5 and 3; a miss reports 5 and 2.
    if (rc != -1)
        cnamesrch::scanmsg(msg, msize, "Directors", static_cast<long>(steps) + 1, total,
                           static_cast<long>(matches) + (rc == 0 ? 1 : 0));
    return rc;
}

}  // namespace dirnames
