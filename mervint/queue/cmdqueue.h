#pragma once
// cmdqueue (command queue file): the records of the server's command queue
// files, shared by the output queue dialog ("outq.txt", "aggoutq.txt") and
// the planner's queue and history pages, read through the record form
// reader (cmdform.h). The grids' columns, titles and colours are in
// cmdgrid.h.
//
// A queue file holds records from a line "SOCU" to a line "EOCU". Lines
// end at a line feed (a CR before it dropped) and are cut to 19999
// characters: the rest of a longer line is dropped, never read as a line
// of its own. Every line between the markers holding "=" is split at its
// first "=" into a key, compared exactly and case-sensitively, and a
// value (a further "=" stays in it). Lines without "=", unknown keys and
// key lines outside a record are ignored. The readers differ only in how
// they take a line and the command texts (cmddialect below). A key given
// twice in a record: the later line wins, except cmdwork, whose lines are
// all kept in order.
//
// The records are views into the text read; the reader calls back once a
// record and reuses its record, so a file costs no allocation a row.
// Nothing here throws: memory running out is -1.
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "queue/cmdform.h"

namespace cmdq {

// Longest line kept.
inline constexpr std::size_t kcmdline = 19999;
// Longest command text kept for column 1 (a qtcmdtxt value is not cut).
inline constexpr std::size_t kcmdshown = 1023;

// How one reader takes lines and command texts.
struct cmddialect {
    // 1: a line ends at its first CR, is stripped of blanks and tabs at both
    // ends and skipped when empty (so "  SOCU " opens a record and
    // "\tcmdkey=7\t" is a key line); 0: lines are compared whole.
    bool trimlines;
    // 1: the command and qtcmdtxt values are stripped of blanks and tabs.
    bool trimtexts;
    // 1: a record the file ends inside counts as closed; 0: only "EOCU"
    // closes a record.
    bool closedatend;
    // Column 1 shows the command text with every `bar` as `shownbar`.
    char bar, shownbar;
};
// The output queue dialog's: trimmed lines, a record closed by the file's
// end, "|" shown as "#".
inline constexpr cmddialect koutqdialect{true, false, true, '|', '#'};
// The planner's pages: whole lines, trimmed texts, "#" shown as "|".
inline constexpr cmddialect kplannerdialect{false, true, false, '#', '|'};

// The keys of a record line, as bits of cmdrecord::seen.
enum cmdkeybit : unsigned {
    kcmdcommand = 1u << 0,   // "command"
    kcmdqtcmdtxt = 1u << 1,  // "qtcmdtxt"
    kcmdcmdkey = 1u << 2,    // "cmdkey"
    kcmdstatus = 1u << 3,    // "status"
    kcmderrormsg = 1u << 4,  // "errormsg"
    kcmdcmdwork = 1u << 5,   // "cmdwork" (repeated)
    kcmdtime = 1u << 6,      // "time"
    kcmddbupdt = 1u << 7,    // "dbupdttime"
};

// One record as read. The views point into the text read and live until
// the reader returns.
struct cmdrecord {
    unsigned seen = 0;          // the keys the record had (cmdkeybit)
    bool closed = false;        // ended by "EOCU" (or the file's end, as the dialect says)
    std::string_view command;   // the last command value (trimmed in a trimtexts dialect)
    std::string_view qtcmdtxt;  // the last non-empty qtcmdtxt value (trimmed likewise)
    std::string_view cmdkey, status, errormsg, time, dbupdttime;
    std::vector<std::string_view> works;  // every cmdwork value, in order
    // Column 1: with a qtcmdtxt line its last value, or when that was empty
    // the command read before it; without one the command when the record
    // is closed, else "". The command cut to 1023 characters; the bars of
    // either swapped as the dialect says.
    std::string shown;

    bool has(unsigned key) const noexcept { return (seen & key) != 0; }
};

// The start and end time of a time value "start|end": the text before the
// first "|", and the text after it up to a next "|" ("" without a "|").
std::string_view cmdstart(std::string_view time) noexcept;
std::string_view cmdend(std::string_view time) noexcept;

// Calls each(record, ctx) for every record of text in file order: also a
// record a new "SOCU" interrupts or the text ends inside, closed or not as
// the dialect says. The record object is reused from one call to the next.
// The record count (0 for empty text), or -1 when memory ran out here or
// in each (the records given so far stand).
int eachcmdrecord(std::string_view text, const cmddialect& d, void (*each)(const cmdrecord&, void*),
                  void* ctx) noexcept;
// The same with a callable each(const cmdrecord&). A callback that throws
// (memory running out) stops the reader with -1.
template <class F>
int eachcmdrecord(std::string_view text, const cmddialect& d, F&& each) noexcept {
    using fn = std::remove_reference_t<F>;
    return eachcmdrecord(
        text, d, [](const cmdrecord& r, void* c) { (*static_cast<fn*>(c))(r); },
        const_cast<void*>(static_cast<const void*>(&each)));
}

}  // namespace cmdq
