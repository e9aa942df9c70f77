#pragma once
// cbtplpage (planner page): what the batch planner asks of the page on
// each of its two tabs, the queue of sent commands with their outputs
// (tab 0) and the history of executed commands (tab 1). The pages belong
// to another part of the planner, which fills the creator slots from its
// static objects; an empty slot gives a blank page that has no rows, no
// find window and nothing to copy.
//
// The planner creates each page once, when its tab is added, keeps it for
// its own lifetime and destroys it with itself. Pages run on the UI
// thread.
class CWnd;
class cbtpldlg;

class cbtplpage {
public:
    virtual ~cbtplpage() = default;
    // Creates the page's window as a child of the planner; 0 or -1.
    virtual int create(cbtpldlg* planner) = 0;
    // The page's window (null before create or after a failed one).
    virtual CWnd* wnd() = 0;
    // The queue file the page reads (at most 1023 characters; "" or null
    // changes nothing). Only the queue page keeps one.
    virtual void setqpath(const char* path) { (void)path; }
    // Reads the queue file again; 0, or -1 when the page has none.
    virtual int loadq(const char* path) {
        (void)path;
        return -1;
    }
    // The page's selected rows handed to the planner; the number given.
    virtual int copytoplanner() { return 0; }
    // Shows / hides the page's find window.
    virtual void showfind() {}
    virtual void hidefind() {}
    // 1 while the find window is visible.
    virtual int findshown() { return 0; }
    // 1 when the page's grid has at least one row.
    virtual int hasrows() { return 0; }
};

namespace btpl {

// The tabs' pages: 0 the queue of commands and outputs, 1 the history.
inline constexpr int kpages = 2;

// Makes the page object of a tab (not its window); null gives a blank page.
using pagecreator = cbtplpage* (*)();

// The creator of tab n (0 or 1), set by the pages' static objects; a
// later call replaces an earlier one. -1 for another n.
int setpagecreator(int n, pagecreator make) noexcept;
pagecreator getpagecreator(int n) noexcept;

}  // namespace btpl
