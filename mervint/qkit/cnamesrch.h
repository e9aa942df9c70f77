#pragma once
// cnamesrch (name search): one data master of entity names (bankers,
// subsidiaries...) with its key index and name column, and the walks the
// entity-list dialogs of the query families run over it: the auto search (names
// from the first key not below the typed text while they match it), the
// pattern search (every name in key order, tested with strmatch), the
// full walk in key order, and the paste of names from the clipboard (each
// piece looked up exactly in the key index). Also the found list's context
// menu 390 (Copy, Paste, Clear) with its enabling, which the dialogs show
// and whose commands they route here.
//
// The object owns its master. The index and column are looked up when the
// master loads; an index still unknown is looked up again on first use.
// Every step answers -1 while the master is not loaded or the index or the
// column is unknown, so a search over a master that did not load finds
// nothing and a paste adds nothing. Nothing is shown except the paste's
// buffer-limit box. UI thread only; nothing throws.
#include <string>

#include "client/client_ids.h"
#include "core/clistctrl.h"
#include "mfc/wnd/afxwin.h"
#include "query/cfdialog.h"
#include "recol/master.h"

class cnamesrch {
public:
    // Menu 390 and its commands.
    enum : UINT {
        kmenu = 390,
        kcopy = ID_SEL_COPY,
        kpaste = ID_SEL_PASTE,
        kclear = ID_SEL_CLEAR,
        kedit = ID_SEL_EDIT
    };
    static constexpr int kpiece = 199;         // a pasted name's characters
    static constexpr int kpattern = 199;       // the auto search's text
    static constexpr int kpastemax = 1999999;  // clipboard length + 200 above this is refused
    static constexpr char kpastetoolong[] =
        "Unable to Paste copied content as it exceeds buffer limit.\nPlease reduce content to copy and try "
        "again!";

    // Names the key index and the name column (static texts).
    cnamesrch(const char* index, const char* column) noexcept : index_(index), column_(column) {}
    cnamesrch(const cnamesrch&) = delete;
    cnamesrch& operator=(const cnamesrch&) = delete;

    // The master reset to path and loaded; on success the index and column
    // looked up. 0, or -1 (an empty path, a master that does not load: the
    // index and column become -1).
    int load(const char* path);
    // The key index, looked up again while unknown; -1 when the master is
    // not loaded or has no such index.
    int keyindex();
    int namecolumn() const noexcept { return col_; }
    int isready() noexcept { return master_.isloaded() && keyindex() >= 0 && col_ >= 0 ? 1 : 0; }
    crecol::cmaster& master() noexcept { return master_; }

    // The auto search. begin: pattern is the typed text and "*" (cut to
    // 199 characters, the last one dropped); the cursor on the first key
    // not below it. 0, or -1. next: the next name (the first step stays on
    // the first key) into text when it matches pattern under strmatch
    // (case ignored); -1 ends. end closes the index (-1 when unknown).
    int beginsearch(const char* pattern);
    int nextsearch(char* text, int size, const char* pattern);
    int endsearch();

    // The pattern search. begin: the cursor on the first entry, *total the
    // master's data size. 0, or -1. next (steps = entries read so far):
    // moves on unless steps is 0; 0 a match (the name in text), -2 a miss,
    // -1 past the end. end closes the index.
    int beginscan(long* total);
    int nextscan(char* text, int size, const char* pattern, int steps);
    int endscan() { return endsearch(); }

    // The pattern search's progress line "Searching %s %ld out of %ld %s
    // (Found: %ld)" with the entity text, the entries read, the total and
    // the matches, cut to size - 1 (written for every entry: no printf).
    static void scanmsg(char* msg, int size, const char* entity, long read, long total, long found);

    // The full walk in key order: begin (0 or -1, *total the data size),
    // next (index 0 stays on the first entry; 0 with the name, -1 past the
    // end), end closes the index.
    int beginwalk(long* total);
    int nextwalk(int index, char* text, int size);
    int endwalk() { return endsearch(); }

    // Pieces of text split at "|" and line feeds, each cut to 199
    // characters, trimmed of blanks, CR and LF and upper-cased, looked up
    // exactly in the key index; every piece whose entry's name equals it
    // (case ignored) is added to list (upper-cased). The number added, or
    // -1 when the master is not ready (nothing added).
    int addnames(const char* text, clistctrl& list);
    // Menu command Paste on list: the clipboard's text whole; a text whose
    // length + 200 is above maxlen gets the buffer-limit box and adds
    // nothing (-1); else addnames' answer (0 for an empty clipboard).
    int pastenames(clistctrl& list, long maxlen = kpastemax);

    // Menu 390 at the screen point for list, with owner as the command
    // target: Copy and Clear enabled while the list has rows, Paste while
    // the clipboard holds text, Edit removed. FALSE when the menu is
    // missing.
    static BOOL showmenu(CWnd* owner, clistctrl& list, CPoint screen);
    // 1 when the clipboard holds non-empty text.
    static int hasclipboardtext();
    // The clipboard's OEM text into out (the same bytes as its text); false
    // when the clipboard holds none.
    static bool cliptext(std::string* out);
    // A command of menu 390 on dlg's found list: Paste (names resolved
    // through names; nothing for null), Clear (the rows deleted), Copy
    // (the highlighted rows' first column); then the found list's count
    // and the buttons refreshed. 1 when id is one of the menu's, else 0.
    static int runcommand(UINT id, cfdialog& dlg, cnamesrch* names);

private:
    int opened();

    crecol::cmaster master_;
    const char* index_;
    const char* column_;
    int ndx_ = -1;
    int col_ = -1;
    int first_ = 0;  // the auto search's first step
    int atend_ = 0;  // the scan's first entry was missing
};
