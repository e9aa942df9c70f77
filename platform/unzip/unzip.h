#pragma once
// Unpacking zip archives: the entry "Wiz_SingleEntryUnzip" that the program
// finds in the module "UNZIP32.DLL" (win32::unzip_register puts it there).
//
// Safe forms: "\\" separates folders like "/". The whole call is refused,
// with nothing written, when any member of the archive is absolute ("/x",
// "\\\\host\\x"), has a drive ("C:\\x") or a ".." part, is a link or a device,
// or breaks a cap (20,000 members, 1 GiB a member, 4 GiB in all, more than
// 1,000:1 compressed for a member above 1 MiB), and when a member's path
// meets a link already in the destination. Bytes are counted while
// writing: a member that holds more than it declared stops the call and its
// file is deleted. Every file is written under a temporary name and renamed
// into place, so no half-written file is left under a member's name.
#include <cstdint>
#include <string>
#include <vector>

#include "win32/types.h"

// The option block.
struct DCL {
    int ExtractOnlyNewer;   // an existing file not older than the member is kept
    int PromptToOverwrite;  // kept for callers; without noflag the replace callback decides anyway
    int fQuiet;             // 0: a line per member through print; 1 or 2: none
    int ncflag;             // member bytes go to the print callback; no file is written
    int ntflag;             // test: every selected member is read and checked; nothing is written
    int nvflag;             // list: the message callback gets each selected member; nothing is written
    int nfflag;             // freshen: only members whose file already exists
    int nzflag;             // the archive comment goes to the print callback
    int ndflag;             // restore the members' folders (else only the last name part is used)
    int noflag;             // overwrite existing files without asking
    int naflag;             // text conversion: not done, bytes are written as stored
    LPSTR lpszZipFN;        // the archive
    LPSTR lpszExtractDir;   // destination folder (made when missing); null or "": the current folder
};
typedef DCL* LPDCL;

// Answers of the replace callback.
#define UZ_REPLACE_NO 0
#define UZ_REPLACE_YES 1
#define UZ_REPLACE_ALL 2   // yes, and for every later file of this call
#define UZ_REPLACE_NONE 3  // no, and for every later file of this call

// The callbacks; any may be null.
struct USERFUNCTIONS {
    // Text for the user; answers the size it was given.
    int (*print)(LPSTR text, unsigned long size);
    // Not called.
    int (*sound)();
    // Asked, without noflag, for each existing file (its path): UZ_REPLACE_*.
    // Without this callback existing files are kept.
    int (*replace)(LPSTR path);
    // The password of an encrypted member into buf (size bytes): nonzero
    // when one was given. Without it encrypted members fail.
    int (*password)(LPSTR buf, int size, LPCSTR prompt, LPCSTR member);
    // List mode: each selected member, in archive order, its name as stored.
    void (*message)(LPCSTR name, std::uint64_t size, std::uint64_t compressed_size, std::int64_t mtime);
};
typedef USERFUNCTIONS* LPUSERFUNCTIONS;

// Results: 0 success, else one of these.
#define UZ_OK 0
#define UZ_BADZIP 3  // the archive is damaged or is not a zip archive
#define UZ_NOMEM 5
#define UZ_NOZIP 9      // the archive cannot be opened
#define UZ_PARAM 10     // missing option block or archive name, unusable destination
#define UZ_NOMATCH 11   // patterns were given and no member matches them
#define UZ_UNSAFE 80    // a hostile member or a link in the destination: nothing written
#define UZ_CAP 81       // a cap is broken: nothing written
#define UZ_WRITE 82     // a folder or file could not be made or written
#define UZ_CRC 83       // a member's data is damaged (test or extraction)
#define UZ_OVERRUN 84   // a member held more bytes than declared; its file was deleted
#define UZ_PASSWORD 85  // an encrypted member without (a right) password

// include: ifnc patterns (none: every member); exclude: xfnc patterns.
// Patterns are Windows wildcards ("*", "?", case ignored) matched against
// the whole member name with "/" separators.
int Wiz_SingleEntryUnzip(int ifnc, char** ifnv, int xfnc, char** xfnv, LPDCL dcl, LPUSERFUNCTIONS uf);

namespace win32 {

// Registers Wiz_SingleEntryUnzip in the module table under "UNZIP32.DLL".
// The client and the notifier call it once at start-up.
bool unzip_register();

// The caps (test hook; unzip_reset_caps() restores the defaults).
struct unzip_caps {
    std::uint64_t members = 20000;
    std::uint64_t member_bytes = 1ull << 30;
    std::uint64_t total_bytes = 4ull << 30;
    std::uint64_t ratio = 1000;
    std::uint64_t ratio_floor = 1ull << 20;  // the ratio counts above this size
};
void unzip_set_caps(const unzip_caps& caps);
void unzip_reset_caps();
unzip_caps unzip_current_caps();

namespace unzip_detail {
// A member name as folder parts: "\\" is a separator, empty and "." parts
// drop. False for an absolute name, a drive, a ".." part or an empty name.
bool member_parts(const char* name, std::vector<std::string>* parts);
}  // namespace unzip_detail

}  // namespace win32
