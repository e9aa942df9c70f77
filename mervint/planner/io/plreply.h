#pragma once
// plreply (planner reply): the reader of the server's validation reply, the
// file that says for every command the planner sent for checking whether it
// is valid, in the record form (queue/cmdform.h).
//
// A reply is a run of records, each ending with a line "EOCU" (case
// ignored); a line "SOCU" may open one. Other lines are key=value: the key
// is the text before the first "=" exactly as it stands (a blank before or
// after it makes it unknown), compared without regard to case with
// "command", "status" and "errormsg"; values lose blanks and tabs at both
// ends. Empty lines, lines without "=" and unknown keys are skipped; lines
// after the last "EOCU" are not a record. A line ends at a line feed, a
// carriage return before it included.
//
// A record whose status is "NOTOK" (case ignored) with a command and a
// message is a rejection; one whose status is "OK" (case ignored) is an
// acceptance; any other record means nothing.
#include <string>

namespace plio {

// Longest status kept + 1; command and message keep kMaxCmd - 1 characters.
constexpr int kMaxStatus = 200;

struct plrecord {
    std::string command;   // as sent, at most 19999 characters kept
    std::string status;    // as read, at most 199 characters kept
    std::string errormsg;  // the server's reason, at most 19999 characters kept
};

enum class plverdict { rejected, accepted };

using recordsink = void (*)(void* ctx, plverdict v, const plrecord& r);

// Reads a reply held in memory (len bytes, any bytes) and hands every
// rejection and acceptance to `each` (may be null) in file order. Returns 1
// when something was rejected, else 0; -2 when the reading failed part way
// (out of memory, in the reader or in `each`): the records already handed
// on stand, the rest of the reply is unknown, so it never counts as
// "nothing rejected".
int readreplytext(const char* data, long len, recordsink each, void* ctx) noexcept;
// The same from a file; -1 when path is null or empty or the file cannot be
// opened (then nothing is handed on), -2 when it cannot be read whole.
int readreply(const char* path, recordsink each, void* ctx) noexcept;

}  // namespace plio
