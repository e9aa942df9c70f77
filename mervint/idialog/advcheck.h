#pragma once
// advcheck (the Advanced Query tab's check): what a tabbed query dialog
// asks of its Advanced Query page before it builds a command from it: a
// condition or display expressions must be there, each well formed and
// allowed by the page's token check, with headers free of the command's
// separators and at most 200 rows. Each refusal shows its numbered query
// message (or the page's own) and nothing else is changed.
#include "idialog/cidialog.h"

namespace advcheck {
inline constexpr int ktext = 20000;    // the condition, the rows, the expression list
inline constexpr int kmaxrows = 200;   // display expressions a command may carry
inline constexpr int kmaxexprs = 400;  // expressions of the list that are looked at
}  // namespace advcheck

// The host's Advanced Query page checked: 0 when there is something to
// send and all of it is good; -1 (query message 31) when there is neither
// a condition nor an expression, or without a page; -2 after a refusal:
// the page's own message for a condition or expression it does not take,
// query message 14 ("Indicators", headers without any row expression),
// 33 (an empty expression, by its number), 35 (a header
// holding "@", "#" or "$", by its row), 32 (a brace in the rows) or 14
// ("Indicator", more than 200 rows).
int checkadvanced(cidialog* host);
