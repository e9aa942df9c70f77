#pragma once
// dirnames (director names): the found and selected lists of the dialogs
// that find directors by name in the director master (cnamesrch): the
// selection recalled from its first field, duplicates dropped, the
// selected header's count, the searches' ids and messages, and the
// pattern scan over the whole master. The dialog owns its lists and master;
// these only read and write them. UI thread only; nothing throws.
#include "qkit/cnamesrch.h"
#include "query/cfdialog.h"

namespace dirnames {

// The selected list's column "Selected Director Names:" (350 wide). 0.
int initsellist(cfdialog& dlg);
// A recalled row: its first field into text (cut to size), id and merge
// 0. -2 (skipped) without a first field, else 0.
int resolvesetsel(char* text, int size, int nfields, char** fields, long* id, int* merge);
// dellistdups on dlg's selected list by column 0, the list then redrawn:
// dellistdups' answer.
int onseladded(cfdialog& dlg);
// The selected list's header "Selected Director Names: (n/maxsel)" at its
// width. 0; nothing without the list.
int updateselcount(cfdialog& dlg, int maxsel);
// The master's next name for the auto search, id and merge 0: its answer.
int nextsearch(cnamesrch& names, char* text, int size, const char* pattern, long* id, int* merge);
// "Searching for director names beginning with '<dlg's search text>'",
// or "Searching..." when that does not fit. buf as given; nothing for a
// null buffer or size <= 0.
char* searchmsg(cfdialog& dlg, char* buf, int size);
// "Matching Director Names found: n" (n 0 without the found list), or
// "Found: n" when that does not fit. buf as given; nothing for a null
// buffer or size <= 0.
char* foundmsg(cfdialog& dlg, char* buf, int size);
// The pattern scan begun: *total the master's records, the range 0 to
// *total, msg "Searching Directors". -1 when the scan does not begin.
int beginembsearch(cnamesrch& names, long* total, char* msg, int msize, int* start, int* end);
// The scan's next step, id and merge 0; unless it answers -1, msg the
// progress over total with the matches counted (this one included on a
// hit). The scan's answer.
int nextembsearch(cnamesrch& names, long total, char* msg, int msize, char* text, int tsize,
                  const char* pattern, int steps, int matches, long* id, int* merge);

}  // namespace dirnames
