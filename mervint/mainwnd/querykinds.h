#pragma once
// querykinds (the table of query kinds): the catalogue of queries that the
// navigator lists, one querykind record per navigator row. It ties the row's
// display text to the item name under which the query dialog is registered
// in the dialog factory (rtcqd), to the description that titles the query
// window, to the navigator page (group) and to the master list the
// dialog loads.
//
// The rows are data (kqueryrows, in page order and row order); the panes
// append them to the global table as they fill their pages. The table holds
// at most kquerykinds records; a record whose item name and group are
// present already is not appended again, and a record past the capacity is
// refused (logged once). Lookups scan from the first record and take the
// first match. The two navigator maps (display text <-> item name) keep the
// first pair of each key. UI thread only; nothing throws.
#include <cstddef>

// One record of the table.
struct querykind {
    char description[200];
    char group[200];
    char display[200];
    char item[200];
    char masters[2000];
    int groupindex;
};

// One row of the navigator: its page title, display text, item name (null:
// the display text), description and master list ("" for none).
struct queryrow {
    const char* group;
    const char* display;
    const char* item;
    const char* description;
    const char* masters;
};

inline constexpr int kquerykinds = 200;
inline constexpr int kquerypages = 9;

// The nine page titles, in page order ("CapEx and M&&A" as the ribbon
// shows a single "&").
extern const char* const kquerypagetitles[kquerypages];
// The rows, in page and row order; kqueryrowcount of them.
extern const queryrow kqueryrows[];
extern const int kqueryrowcount;

extern querykind querykinds[kquerykinds];
extern int nquerykinds;

namespace qkinds {
// The page index of a title among kquerypagetitles (case ignored), or -1.
int pageoftitle(const char* title) noexcept;
// Appends row under page index `page` and group title `group`: 0 appended,
// 1 present already (same item name and group), -1 refused (table full,
// logged once) or null arguments.
int append(const queryrow& row, int page, const char* group) noexcept;
// The row's item name (the display text when the row names none).
inline const char* itemof(const queryrow& row) noexcept { return row.item ? row.item : row.display; }
// The first record whose item name equals item ignoring case, or -1.
int find(const char* item) noexcept;
// The first record whose item name equals item exactly, or -1.
int findexact(const char* item) noexcept;
// The navigator maps. Each keeps the first value put under a key.
void mapput(const char* display, const char* item) noexcept;
// The item name of a display text (exact key), or null.
const char* disptoitem(const char* display) noexcept;
// The item name of a display text compared ignoring case (the exact key
// first), as the stored start-up query names it; null when no row shows
// that text.
const char* disptoitemi(const char* display) noexcept;
// The display text of an item name (exact key), or null.
const char* itemtodisp(const char* item) noexcept;
// Empties the table and the maps (tests and a new session).
void reset() noexcept;
}  // namespace qkinds
