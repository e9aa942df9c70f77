#pragma once
// dateopts (date options): the two date boxes of a query dialog, the
// Query-on date (control 1032) and the Output date (1440), read for a
// command and written as its " -refyear{..} -outyear{..}" options. The
// dialog owns the boxes; reading one remembers its text in the box's
// history (cycombo::gettext), so the Query-on box is read first, as the
// dialogs always have. Nothing fails: a box without a window reads as "".
// UI thread only; nothing throws but std::bad_alloc.
#include <string>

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
// " -refyear{<ref>} -outyear{<out>}".
std::string options(const dates& d);

}  // namespace dateopts
