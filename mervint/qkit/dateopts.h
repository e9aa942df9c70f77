#pragma once
// dateopts (date options): the two date boxes of a query dialog, the
// Query-on date (control 1032) and the Output date (1440), read for a
// command and written as its " -refyear{..} -outyear{..}" options, and the
// four date options of a recalled command ("-refyear", "-outyear",
// "-refhistory", "-outhistory") read back into the boxes. The dialog owns
// the boxes; reading one remembers its text in the box's history
// (cycombo::gettext), so the Query-on box is read first, as the dialogs
// always have. Nothing fails: a box without a window reads as "" and takes
// nothing. A recalled value is never cut: a date the box can hold (up to
// 199 characters, what the writer sends) is taken whole, a longer one is
// passed over whole with a log line and the box keeps its text; a history
// list is taken whole. UI thread only; nothing throws but std::bad_alloc.
#include <string>

class CRCombo;
class cparse;
class cycombo;

namespace dateopts {

inline constexpr int kdatesize = 200;  // a date text (199 characters)

// The two texts of a command's dates, each cut to 199 characters.
struct dates {
    char ref[kdatesize] = "";
    char out[kdatesize] = "";
};

// The texts of the Query-on box ref and the Output box out, in that order.
dates read(cycombo& ref, cycombo& out);
// The text of the Query-on box alone (out "") or of the Output box alone
// (ref ""): the other box, unread, keeps its history as it is.
dates readref(cycombo& ref);
dates readout(cycombo& out);
// The same for a dialog whose date boxes are history combos (CRCombo): the
// edit texts, each cut to 199 characters; the boxes' histories are left as
// they are (the dialog adds to them when it sends).
dates read(CRCombo& ref, CRCombo& out);
dates readout(CRCombo& out);
// " -refyear{<ref>} -outyear{<out>}".
std::string options(const dates& d);
// " -refyear{<ref>}" and " -outyear{<out>}", for a dialog that puts them
// one by one or sends only the first.
std::string refoption(const dates& d);
std::string outoption(const dates& d);

// The recalled date at the cursor (just behind its key) into date, whole:
// true. A date of kdatesize characters or more is passed over whole (a log
// line names key), date is "": false. The cursor moves past the value.
bool take(cparse& p, char (&date)[kdatesize], const char* key);
// The recalled history list at the cursor (just behind its key), whole.
std::string takehistory(cparse& p);
// A recalled date option at the cursor: "-refyear" and "-outyear" set the
// text (take), "-refhistory" and "-outhistory" the list ("@"-joined) of the
// box they name; a null or unattached box reads the value and drops it.
// true when the cursor held one of them (then past its value); false with
// the cursor where it was.
bool recall(cparse& p, cycombo* ref, cycombo* out);

}  // namespace dateopts
