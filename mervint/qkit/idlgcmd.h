#pragma once
// idlgcmd (indicator dialog command parts): what the tabbed indicator
// dialogs of the company information ("Related Party Transactions", "Stock Prices &
// Ratios", "Equity Ownership", "Index Numbers") build their commands
// with: an appender that keeps room at the end, the Query or Advanced
// Query tab's options, the page chosen by a recalled command, the options a
// recall reads, the master files named by the options and the files of a
// dialog's kind. A part that does not fit fails whole; nothing is cut. UI
// thread only.
#include <functional>
#include <initializer_list>
#include <string>

#include "idialog/cidialog.h"
#include "textutil/cursor.h"

class cidialogex;

namespace idlgcmd {

inline constexpr int kcmdsize = 20000;   // the command and each option value
inline constexpr int kcommonsize = 200;  // the common options
inline constexpr int kmaxsel = 200;      // ticked indicators a command may carry
inline constexpr int kvaluesize = 2000;  // a master option's value

// Appends parts to buf (emptied first) while the text so far, the part
// and 20 more stay below size; put answers false for a part that does not
// fit (nothing of it is written). buf must hold at least one character.
// The one appender of the query dialogs' options.
class appender {
public:
    appender(char* buf, int size) noexcept : buf_(buf), size_(size) { buf_[0] = 0; }
    bool put(const std::string& part) noexcept;
    // " -key{value}".
    bool put(const char* key, const char* value) noexcept;
    // The room kept for a value rather than for the whole part: part is
    // appended while the text so far, value (the length of the part's
    // value, 0 for a part of fixed text) and 20 stay below size and the
    // part itself fits; else false, nothing appended.
    bool putroom(const char* part, int value) noexcept;
    int length() const noexcept { return len_; }

private:
    char* buf_;
    int size_;
    int len_ = 0;
};

// The current tab's selection: on the Query tab " -<listkey>{..}" (the
// indicator list, rows "@", fields "|"), on the Advanced Query tab
// " -expr{..} -exprhead{..}" (rows "@", fields "$"). false when a part
// does not fit.
bool putpage(cidialog* dlg, appender& out, const char* listkey);
// " -refyear{..} -outyear{..}": false when one does not fit.
bool putyears(cidialog* dlg, appender& out);
// The output options, then the common options named by letters (see
// cqdialog::addcommonopts): false when either fails or does not fit.
bool putoutput(cidialogex* dlg, appender& out, const char* letters);
// The common options named by letters: false when they fail or do not fit.
bool putcommon(cqdialog* dlg, appender& out, const char* letters);
// The Query tab's indicator list ("@" rows, "|" fields) is not empty.
bool haslist(cidialog* dlg);
// The page a recalled command asks for: the Query tab for "-exprlist{" or
// "-ficexprlist{", else the Advanced Query tab for "-expr{" or
// "-exprhead{"; otherwise the tab stays.
void pickpage(cidialog* dlg, const char* text);
// Reads a recalled command: the page picked (pickpage), then each option
// offered to own first (true: taken), else to the options every indicator
// dialog shares: listkey ("-exprlist") for the Query tab's list,
// "-exprhead", "-expr", "-refyear", "-outyear", "-refhistory" and
// "-outhistory"; anything else is stepped over. A null text reads as "";
// own may be empty. value holds up to 20000 characters.
using recallfn = std::function<bool(cparse& p, char* value, int size)>;
void recallopts(cidialog* dlg, const char* text, const char* listkey, const recallfn& own = {});
// The master files an options text names: for each "-key{item}" whose key
// is keys[i] (tried in order) and whose item is below 2000 characters,
// use(i, the item's local path); other words are stepped over. Nothing
// for a null or empty opt.
void readmasters(cqdialog* dlg, const char* opt, std::initializer_list<const char*> keys,
                 const std::function<void(int which, const char* path)>& use);
// readmasters with the keys of the indicator, Advanced Query and
// expression files (setindfile, setaindfile, setexpfile).
void setmasterfiles(cidialog* dlg, const char* opt, const char* ind, const char* aind, const char* exp);
// A dialog's files and names of one kind ("stk"): the user's
// "<usermacdir>/<kind>u.uma" and "<kind>u.fld" set on the dialog, kind as
// the Advanced Query page's expression type and template listing, then
// the Query-on and Output date checks.
void setkind(cidialog* dlg, cidialog::cqtedialog& page, const char* kind, cev::vocabcheckfn ref,
             cev::vocabcheckfn out);
// The Query tab's ticked rows: 0 gives query message 31, above 200 query
// message 14 with "Indicator" (-1 each); else 0.
int checkcount(int ticked);

// The interval lists (1460, 1461) and the date-proximity lists (1383,
// 1384) of the price and index dialogs.
enum : int { kreffreq = 1460, koutfreq = 1461, krefprox = 1383, koutprox = 1384 };
inline constexpr char kfreqs[] = "Daily,Weekly,Monthly,Quarterly,Annual";
inline constexpr int kmaxprox = 90;  // "1" ... "90" after "Exact_Date" and "Latest"
// The lists' option keys (without the "-"), in command order.
struct listkey {
    const char* key;
    int id;
};
inline constexpr listkey klists[] = {
    {"reffreq", kreffreq}, {"outfreq", koutfreq}, {"refprox", krefprox}, {"outprox", koutprox}};

// Fills the lists that exist: the intervals, and "Exact_Date", "Latest",
// "1" ... "90"; each on its first entry.
void filllists(CWnd* dlg);
// Every list that exists back on its first entry.
void resetlists(CWnd* dlg);
// The list's text into buf (emptied first): 0, or -1 without the list or
// a buffer.
int getlist(CWnd* dlg, int id, char* buf, int size);
// The first entry beginning with text (case ignored) chosen; none: no
// selection. 0, or -1 without the list or text.
int setlist(CWnd* dlg, int id, const char* text);
// " -reffreq{..} -outfreq{..} -refprox{..} -outprox{..}" from the lists
// ("" for a missing one): false when one does not fit.
bool putlists(CWnd* dlg, appender& out);
// A recalled "-reffreq", "-outfreq", "-refprox" or "-outprox" at the
// cursor set on its list (setlist): true when one was read.
bool recalllist(CWnd* dlg, cparse& p, char* value, int size);

}  // namespace idlgcmd
