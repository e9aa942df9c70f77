#pragma once
// plbatch (planner batches): the batch text, the user's batch listing and
// the batch run command, without windows.
//
// A batch text is a run of lines: an optional first line "batchdescription= "
// with the batch's description, in which each line break is the single byte
// 0x80, then one command per line. The planner ends each line with "\r\n",
// the description page with "\n"; readers drop a CR before a line feed.
// Every byte is data (0xFF too).
//
// The listing ("ubatch.lst") holds one entry per line: the server path
// first, "~"-separated fields after it; lines with "status=" are no entries.
//
// Nothing here shows anything or throws; failures are results (0 or -1).
#include <string>
#include <string_view>
#include <vector>

namespace plio {

// The description line's key and the start of the line as written.
inline constexpr char kdesckey[] = "batchdescription";
inline constexpr char kdescstart[] = "batchdescription= ";

// Line ends a batch is written with.
enum class eol : unsigned char { crlf, lf };

// The description as stored: every line feed becomes 0x80; carriage
// returns and all other bytes stay.
std::string descencode(std::string_view text);
// The stored description read back: a 0x80 byte that continues a valid
// UTF-8 sequence stays (so "À", C3 80, survives); any other 0x80 becomes a
// line feed.
std::string descdecode(std::string_view text);

// The batch text of rows, each followed by the line end; with desc (may be
// empty, null for none) the description line first, its text encoded.
std::string batchtext(const std::vector<std::string>& rows, const char* desc, eol e);
// Writes text to path ("wb"): 0, or -1 for a null or empty path or a file
// that cannot be written.
int writetext(const char* path, std::string_view text) noexcept;

// The whole batch file into out (every byte): 0, or -1 for a null or empty
// path or a file that cannot be read (out untouched).
int readbtfile(const char* path, std::string& out) noexcept;

// Calls each(line) for every line of data: split at line feeds, a CR before
// the line feed dropped; a last line without line feed only when not
// empty. Every byte is data. Lines are not cut.
template <class F>
void batchlines(std::string_view all, F&& each) {
    while (!all.empty()) {
        const std::size_t nl = all.find('\n');
        if (nl == std::string_view::npos) {
            each(all);
            return;
        }
        std::string_view l = all.substr(0, nl);
        all.remove_prefix(nl + 1);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        each(l);
    }
}

// The local batch file: a keyed data file with the members "ubatch" (the
// batch text) and "md5-csum". Writes text to the working copy `plain`,
// builds the container at the working path `kdf` (both in the temporary
// folder, named by the caller) and only then moves it over target, so a
// failed step leaves an earlier target as it was. Both working files are
// gone afterwards. 0; -1 when plain cannot be written (nothing else
// touched); -2 when the container cannot be built or moved.
int savebtfile(std::string_view text, const char* plain, const char* kdf, const char* target) noexcept;

// 1 when line begins with "batchdescription= " (case ignored), else 0.
int isdescline(std::string_view line) noexcept;
// The description of a first line: when the text before its first "=" is
// exactly "batchdescription", 1 and in out the rest trimmed of blanks, CR,
// LF and tabs and decoded; else 0 (out untouched). At most 39999 bytes of
// the line are read.
int readdesc(std::string_view line, std::string& out);

// The commands-page rows of a batch text: every line cut to 20000 bytes and
// trimmed of blanks, CR, LF and tabs; empty lines and description lines
// (isdescline) skipped.
std::vector<std::string> cmdrows(std::string_view text);

// One entry of the user's batch listing.
struct lsentry {
    std::string path;  // server path, "/" between folders and the name
    int file = 0;      // 1 a batch file (the line holds a "."), 0 a folder
};

// Reads a listing: lines (cut to 19999 bytes) holding "status=" are passed
// over; the rest are trimmed of blanks and tabs and split at "~", the first
// field being the path. An entry with an empty path, or with a "/"-separated
// part that `plain` (the caller's plain file name check; null: none)
// refuses, is left out, since its parts become local names.
using namecheck = int (*)(const char* name) noexcept;
void readlisting(std::string_view text, std::vector<lsentry>& out, namecheck plain);
// The same from a file: 0, or -1 when it cannot be read (out untouched).
int readlistingfile(const char* path, std::vector<lsentry>& out, namecheck plain) noexcept;

// 1 when path may stand inside "-userbatch{...}": not empty, no "{", "}",
// "|" or control character; else 0.
int safebatchpath(std::string_view path) noexcept;

// A maker batch code padded for the tree: right-filled with "0" to 20.
std::string paddedcode(std::string_view code);
// A maker batch code as sent: the code without its trailing "00" segments
// ("0105" followed by sixteen zeros gives "0105").
std::string sentcode(std::string_view code);

// The longest run command + 1, and the most maker batches sent at once.
inline constexpr int kmaxrun = 20000;
inline constexpr int kmaxmaker = 2000;

enum class runresult : unsigned char {
    ok,       // out holds the command
    none,     // the maker part does not fit: nothing to send
    toolong,  // the user part does not fit: refuse, nothing sent
    badpath,  // a user path would change the command: nothing sent
};

// "RunBatch", then " -userbatch{a|b}" when there are user paths, then
// " -zantbatch{c|d}" (empty braces when there are no codes; codes as given,
// at most kmaxmaker taken). A part is added only while the command length
// plus the part's list plus 200 stays below kmaxrun.
runresult runbatchcmd(const std::vector<std::string>& userpaths, const std::vector<std::string>& codes,
                      std::string& out);

}  // namespace plio
