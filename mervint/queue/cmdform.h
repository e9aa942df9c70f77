#pragma once
// cmdform (command record form): the one reader of the server's record
// form, the text of the command queue files, the aggregate availability
// result, the planner's validation reply and the files the notifier counts.
//
// The form: lines ending at a line feed; a line "SOCU" opens a record, a
// line "EOCU" closes it, and a line holding "=" is a key line, split at its
// first "=" into a key and a value (a further "=" stays in the value).
// Lines without "=" are dropped. The four readers take that form each in
// its own way, told by a formdialect: how a line is cut and trimmed, whether
// the markers' case counts, and which lines make a record (framing). What a
// key means, which of two equal keys counts and how a value is trimmed is
// each reader's own (cmdqueue.h for the queue files).
//
// The records are views into the text read; the reader calls back once a
// record and reuses it, so a text costs no allocation a record. Nothing
// here throws: memory running out, in the reader or the callback, is -1.
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace cmdq {

// Which lines make a record.
enum class framing {
    // A "SOCU" opens a record and an "EOCU" closes it; a "SOCU" inside a
    // record ends that one (ended::socu) and opens the next; lines outside
    // a record are dropped. The queue files and the notifier's counts.
    marked,
    // Every line belongs to a record: the text's start opens the first, and
    // each "SOCU" ends the one open (ended::socu) and opens the next; an
    // "EOCU" is a line like another. The availability result.
    socuruns,
    // Every line belongs to a record: each "EOCU" closes the one open and
    // the next opens after it; "SOCU" lines are dropped. The validation
    // reply.
    eocuruns,
};

// How a line is taken before it is looked at.
enum class linetrim {
    none,      // a CR before the line feed dropped, the rest as it stands
    blanks,    // cut at its first CR, blanks and tabs off both ends
    blankscr,  // blanks, tabs and CRs off both ends
};

struct formdialect {
    framing frame;
    linetrim trim;
    // Longest line kept (0: no limit); the rest of a longer line is
    // dropped, never read as a line of its own. Cut before the trimming.
    std::size_t linemax;
    // 1: "socu", " Eocu" are markers (after the trimming); 0: exact case.
    bool caselessmarks;
    // 1: a line ends at its first NUL byte, as a reader of C strings sees it.
    bool nulends;
};

// The readers of the form, each in its own way.
// The output queue dialog's queue files: lines cut at a CR and trimmed.
inline constexpr formdialect koutqform{framing::marked, linetrim::blanks, 19999, false, false};
// The planner's queue and history pages: whole lines.
inline constexpr formdialect kplannerform{framing::marked, linetrim::none, 19999, false, false};
// The aggregate availability result: a "SOCU" in any case starts the record
// anew, lines before the first count as well; lines read as C strings and
// trimmed of CRs too.
inline constexpr formdialect kavailform{framing::socuruns, linetrim::blankscr, 19999, true, true};
// The planner's validation reply: whole lines of any length, records ended
// by "EOCU" in any case.
inline constexpr formdialect kreplyform{framing::eocuruns, linetrim::none, 0, true, false};
// The notifier's counts of the queue files: lines cut to 1999 characters
// and read as C strings, the markers in any case.
inline constexpr formdialect kcountform{framing::marked, linetrim::blanks, 1999, true, true};

// How a record ended.
enum class ended {
    eocu,  // at its "EOCU"
    socu,  // at a "SOCU" that opened the next record
    text,  // at the text's end
};

// A key line of a record: the text before the first "=" and after it.
struct formline {
    std::string_view key, value;
};

// One record as read: its key lines in order. The views point into the text
// read and live until the reader returns.
struct formrecord {
    std::vector<formline> lines;
    ended end = ended::text;
};

// Calls each(record, ctx) for every record of text in file order. A record
// the text ends inside is given too, with ended::text (an empty one only in
// the socuruns framing, whose first record the text's start opens, and only
// where the text is not empty). The record count (0 for empty text), or -1
// when memory ran out here or in each (the records given so far stand).
int eachform(std::string_view text, const formdialect& d, void (*each)(const formrecord&, void*),
             void* ctx) noexcept;
// The same with a callable each(const formrecord&). A callback that throws
// (memory running out) stops the reader with -1.
template <class F>
int eachform(std::string_view text, const formdialect& d, F&& each) noexcept {
    using fn = std::remove_reference_t<F>;
    return eachform(
        text, d, [](const formrecord& r, void* c) { (*static_cast<fn*>(c))(r); },
        const_cast<void*>(static_cast<const void*>(&each)));
}

// 1 when a equals b, ignoring the case of ASCII letters when caseless.
bool sameword(std::string_view a, std::string_view b, bool caseless) noexcept;
// v without the characters of set at either end.
std::string_view trimset(std::string_view v, std::string_view set) noexcept;

// The file's whole text for eachform: 0, or -1 for a null or empty path, a
// file that cannot be read or memory running out (out untouched).
int readcmdfile(const char* path, std::string& out) noexcept;

}  // namespace cmdq
