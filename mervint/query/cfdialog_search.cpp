// cfdialog: the ways of filling the found list: the auto search of timer
// 21, the pattern search, the full load, the search within the loaded
// rows, and the auto search's progress texts.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/cprogressdlg.h"
#include "frame/clpd.h"
#include "frame/ctlmngr.h"
#include "mfc/wnd/cursor.h"
#include "query/cfdialog.h"
#include "textutil/strings.h"

namespace {

// Fills foundlist from a data source that derived steps deliver one entry at a time: a begin call,
// repeated next calls whose rows go through addentity, then an end call. While fullyloaded is 0,
// autosearch and embsearch fetch matching entries anew; once fullload has run to its end, both
// search the loaded rows through findloaded instead. Each filling empties the list with its
// redrawing off, turns it on again, refreshes buttons and counts, and sets the sort state back to
// ascending.
constexpr int kabort = 3;     // the progress window's "&Abort"
constexpr int knoimage = -2;  // rows are added without an image

// The list's redrawing switched off for a scope, then on again and the
// list invalidated. One lock a list at a time: the flag does not nest.
class redrawlock {
public:
    explicit redrawlock(CWnd& w) : w_(w.GetSafeHwnd() ? &w : nullptr) {
        if (w_) w_->SetRedraw(FALSE);
    }
    ~redrawlock() { release(); }
    // Clearing w_ makes a second call harmless, so a function can release early and the destructor
    // then does nothing.
    void release() {
        if (!w_) return;
        w_->SetRedraw(TRUE);
        w_->Invalidate();
        w_ = nullptr;
    }

private:
    CWnd* w_;
};

// The progress window's "&Abort" hidden, its animations started.
void startprogress(clpd& p) {
    p.ShowWindow(SW_SHOW);
    // The template may lack this button, hence the null check.
    if (CWnd* abort = p.GetDlgItem(kabort)) abort->ShowWindow(SW_HIDE);
    p.startanim(7);
    p.setstep(1, 8);
}

// A stop request of the progress window asked about: true ends the walk
// (any answer but No), false goes on with the request cleared.
bool confirmstop(clpd& p, const char* question) {
    if (!p.stop) return false;
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDNO) return true;
    // Without clearing the request, the next step of the walk would ask the same question again.
    p.stop = 0;
    return false;
}

}  // namespace

// Builds the row in one buffer: id 42 with the text "Acme" becomes "|~|42||Acme". Returns -1 if
// the list has no window, otherwise what addrow returns.
int cfdialog::addentity(clistctrl& list, long id, const char* text, int merge) {
    if (!list.GetSafeHwnd()) return -1;
    // "|~|id||text", the text cut to what the row holds.
    char row[krow + 40];
    char* at = row;
    std::memcpy(at, "|~|", 3);
    // The 24 characters are ample, as a 64-bit long needs at most 20 with its sign, so the
    // conversion cannot fail.
    at = std::to_chars(at + 3, at + 3 + 24, id).ptr;
    *at++ = '|';
    *at++ = '|';
    // The bound leaves room for what is already in row and for the ending zero. A null text counts
    // as length 0.
    const std::size_t n = text ? strnlen(text, sizeof row - 1 - static_cast<std::size_t>(at - row)) : 0;
    std::memcpy(at, text ? text : "", n);
    at[n] = 0;
    return list.addrow(row, merge, -1, knoimage);
}

void cfdialog::OnTimer(UINT_PTR id) {
    // Must come before autosearch, which works from the searchtext member.
    if (GetSafeHwnd()) getdata();
    if (id == ksearchtimer) autosearch();
    cqdialog::OnTimer(id);
}

int ontimerfdialog(cfdialog* dialog, UINT_PTR id) {
    if (!dialog) return -1;
    // The qualified name bypasses virtual dispatch, so this handler runs even if the dialog's own
    // class overrides OnTimer.
    dialog->cfdialog::OnTimer(id);
    return 0;
}

// Turns the typed text into a prefix pattern, "ab" into "ab*", and does no search for an empty
// text. If beginsearch fails, the old rows stay and endsearch is not called. putdata closes every
// path.
void cfdialog::autosearch() {
    CWaitCursor wait;
    // Stopped first, so that one timer setting gives one search and the timer does not fire again
    // during a long one.
    KillTimer(ksearchtimer);
    const std::string text = searchtext.GetString();
    char pattern[kedit * 2 + 8] = "";
    if (!text.empty()) std::snprintf(pattern, sizeof pattern, "%s*", text.c_str());
    if (!fullyloaded && !text.empty() && beginsearch(pattern) == 0) {
        redrawlock lock(foundlist);
        if (foundlist.GetSafeHwnd()) foundlist.DeleteAllItems();
        foundlist.beginbatch();
        int merge = 1;
        std::unique_ptr<cprogressdlg> progress;
        bool tried = false;
        char row[krow];
        for (;;) {
            row[0] = 0;
            long entity = 0;
            if (nextsearch(row, krow, pattern, &entity, &merge) != 0) break;
            addentity(foundlist, entity, row, merge);
            // Only a one-character text gets a progress window; longer ones go straight to the
            // next entry.
            if (text.size() != 1) continue;
            // Creation is tried once, at the first row found. If it fails, progress stays null and
            // the search goes on without a window instead of trying again for each row.
            if (!tried) {
                tried = true;
                progress.reset(new (std::nothrow) cprogressdlg());
                if (progress && progress->create(this)) {
                    char caption[200] = "";
                    progress->SetWindowText(searchmsg(caption, static_cast<int>(sizeof caption)));
                    progress->SetDlgItemText(IDCANCEL, "&Stop");
                    for (int id : {cprogressdlg::kbar, 3013})
                        if (CWnd* w = progress->GetDlgItem(id)) w->ShowWindow(SW_HIDE);
                    progress->spin();
                } else {
                    progress.reset();
                }
            }
            if (!progress) continue;
            char line[200] = "";
            progress->setmsg(foundmsg(line, static_cast<int>(sizeof line)));
            progress->spin();
            // Cancelling keeps the rows found so far, and the closing steps below run as after a
            // full search.
            if (progress->cancelled) break;
        }
        foundlist.endbatch();
        progress.reset();
        // Released by hand so that the refreshes and setlistsel below work on a list that draws
        // again.
        lock.release();
        endsearch();
        updatebuttons();
        updatefoundcount();
        foundsortorder = 1;
        foundsortcol = 0;
        setlistsel(&foundlist, 0, foundsortorder);
    } else if (fullyloaded && !text.empty()) {
        redrawlock lock(foundlist);
        findloaded(pattern);
        lock.release();
        updatebuttons();
        updatefoundcount();
    }
    putdata();
}

char* cfdialog::searchmsg(char* buf, int size) {
    if (!buf || size <= 0) return buf;
    const char* text = searchtext.GetString();
    if (static_cast<int>(std::strlen(text)) + 1 <= size)
        std::snprintf(buf, static_cast<std::size_t>(size), "Searching for company name beginning with '%s'",
                      text);
    else
        std::snprintf(buf, static_cast<std::size_t>(size), "Searching...");
    return buf;
}

// snprintf returns the length the full text would need, which shows whether it was cut. For 12
// rows the long text has 38 characters, so a size of 39 holds it and 38 falls back to "Found: 12".
char* cfdialog::foundmsg(char* buf, int size) {
    if (!buf || size <= 0) return buf;
    const int n = foundlist.GetSafeHwnd() ? foundlist.GetItemCount() : 0;
    if (std::snprintf(buf, static_cast<std::size_t>(size), "Number of matching companies found: %d", n) >=
        size)
        std::snprintf(buf, static_cast<std::size_t>(size), "Found: %d", n);
    return buf;
}

// Drops the old selection, then lets searchlist look for the pattern in the column getsearchcol
// gives. The list's redrawing is still off on return, so the caller must hold a redrawlock and
// release it afterwards. endfind runs even when getsearchcol fails.
int cfdialog::findloaded(const char* pattern) {
    if (!foundlist.GetSafeHwnd()) return -1;
    foundlist.SetRedraw(FALSE);
    for (int r = foundlist.GetNextItem(-1, LVNI_SELECTED); r >= 0;
         r = foundlist.GetNextItem(r, LVNI_SELECTED))
        foundlist.SetItemState(r, 0, LVIS_SELECTED);
    int column = 0;
    const int rc = getsearchcol(&column);
    if (rc == 0 && pattern) searchlist(&foundlist, pattern, column, 0);
    endfind();
    return rc;
}

// Returns the result of beginembsearch, or 0 when no new search was begun. A progress window that
// cannot be created does not stop the search; it merely runs unseen and cannot be interrupted.
int cfdialog::embsearch(int show) {
    clpd progress(this);
    getdata();
    const std::string pattern = patterntext.GetString();
    int rc = 0;
    if (!fullyloaded && !pattern.empty()) {
        const bool shown = show && progress.create();
        if (shown) startprogress(progress);
        char msg[kmsg] = "";
        int start = 0, end = 0;
        rc = beginembsearch(msg, kmsg, pattern.c_str(), &start, &end);
        if (rc == 0) {
            if (foundlist.GetSafeHwnd()) foundlist.DeleteAllItems();
            updatefoundcount();
            if (shown) {
                progress.setmsg(msg, clpd::kcaptiontype);
                progress.setrange(start, end, 8, 0);
            }
            redrawlock lock(foundlist);
            // The rows go in as one batch: the list's font and column
            // widths are read once, not for every row.
            foundlist.beginbatch();
            int steps = 0, matches = 0, merge = 0;
            // Each step is given an empty row: the text a step wrote is
            // cleared after it, not the whole row before every entry read.
            char text[krow] = "";
            // A result of 0 is a match and -2 an entry passed over; anything else ends the walk.
            // Results 0, -2, 0, -1 add two rows and leave matches at 2 and steps at 4.
            for (int last = 0; last == 0 || last == -2;) {
                if (shown && confirmstop(progress, "Are you sure you want to stop searching?")) break;
                long entity = 0;
                last = nextembsearch(msg, kmsg, text, krow, pattern.c_str(), steps, matches, &entity, &merge);
                if (last == 0) {
                    addentity(foundlist, entity, text, merge);
                    ++matches;
                }
                // The length is capped at krow - 1, so the clearing stays inside text even if no
                // ending zero was written.
                if (text[0]) std::memset(text, 0, strnlen(text, krow - 1) + 1);
                ++steps;
                if (shown) {
                    progress.setmsg(msg, 5);
                    progress.stepit(8, 0);
                }
            }
            foundlist.endbatch();
            lock.release();
            updatebuttons();
            updatefoundcount();
            foundsortorder = 1;
            foundsortcol = 0;
            setlistsel(&foundlist, 0, foundsortorder);
        }
        // Called after a failed beginembsearch as well, unlike endsearch in autosearch.
        endembsearch();
        if (shown) progress.DestroyWindow();
    } else if (fullyloaded && !pattern.empty()) {
        redrawlock lock(foundlist);
        findloaded(pattern.c_str());
        lock.release();
        updatebuttons();
        updatefoundcount();
    }
    return rc;
}

// The list is emptied only after beginfullload succeeded, so a failed start leaves the rows and
// fullyloaded alone. endfullload runs in both cases.
int cfdialog::fullload(int show) {
    char msg[kmsg] = "";
    int start = 0, end = 0;
    const int rc = beginfullload(&start, &end, msg, kmsg);
    if (rc == 0) {
        clpd progress(this);
        const bool shown = show && progress.create();
        if (shown) {
            startprogress(progress);
            progress.setmsg(msg, clpd::kcaptiontype);
            progress.setrange(start, end, 8, 0);
        }
        redrawlock lock(foundlist);
        if (foundlist.GetSafeHwnd()) foundlist.DeleteAllItems();
        bool stopped = false;
        int merge = 0;
        for (int i = 0;; ++i) {
            char text[krow] = "", line[kmsg] = "";
            long entity = 0;
            if (nextfullload(i, &entity, text, krow, line, kmsg, &merge) != 0) break;
            // Asked after the entry was fetched but before it is added, so a confirmed stop drops
            // that entry and keeps the earlier ones.
            if (shown && confirmstop(progress, "Are you sure you want to stop full load?")) {
                stopped = true;
                break;
            }
            addentity(foundlist, entity, text, merge);
            if (shown) {
                progress.setmsg(line, 5);
                progress.stepit(8, 0);
            }
        }
        // Sorted while the lock is still held, so the rows are not drawn in loading order first.
        sortlistbycolumn(&foundlist, foundsortcol, 1);
        lock.release();
        if (shown) progress.DestroyWindow();
        // After a stop the button stays visible, so the load can be run again, and fullyloaded
        // remains 0, which keeps the searches fetching from the source.
        if (CWnd* b = GetDlgItem(kfullload)) b->ShowWindow(stopped ? SW_SHOW : SW_HIDE);
        fullyloaded = stopped ? 0 : 1;
        updatebuttons();
        updatefoundcount();
        foundsortorder = 1;
        setlistsel(&foundlist, foundsortcol, foundsortorder);
    }
    endfullload();
    return rc;
}
