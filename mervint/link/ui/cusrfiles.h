#pragma once
// cusrfiles (user files model): what the user files dialog (cusrfiledlg)
// keeps of a kind's server tree, without windows: the folder kinds with
// their command words, the entries with their marks, the listing file's
// reader and its two writers, the name rule, the default folder name, the
// file filter and extension of the file-type list, and the command texts.
//
// Server paths are "/"-joined texts that never touch the file system. An
// entry's key is its index in the entry vector. Texts have no fixed widths
// here: a long path is kept whole. Nothing throws; file failures answer -1.
#include <string>
#include <utility>
#include <vector>

namespace usrfiles {

// Marks of an entry (the visible list's picture numbers).
enum mark { kfolder = 0, kfile = 1, krenfolder = 2, kdeleted = 3, krenfile = 4, kcut = 5 };
// The tree's picture for a cut folder.
constexpr int ktreecut = 4;

// One folder kind: its word, the command word and the member of the global
// state that holds its local folder.
struct kindrow {
    const char* kind;
    const char* word;
    int folder;  // index for localfolder()
};
// The row of a kind (compared ignoring case), or null for any other kind.
const kindrow* findkind(const char* kind) noexcept;
// The kind's local folder (a subfolder of the user folder), "" for others.
std::string localfolder(const char* kind);

struct entry {
    std::string folder;  // the server folder path
    std::string file;    // "" for a folder entry
    int fmark = 0;
    int lmark = 0;
    int treepic = 0;  // the tree picture the reader gives the folder
    bool isfile() const noexcept { return !file.empty(); }
    // folder, or folder "/" file.
    std::string path() const { return file.empty() ? folder : folder + "/" + file; }
};

// Reads a listing into out (cleared first): rules of the listing file (lines
// trimmed and lower-cased, an optional first status line, the kind as the
// root, "." anywhere marks a file, the mark pairs). pending gets "pending"
// or "notpending" when a status line was read, else stays. A file of size 0
// gives the root alone; the root is added when no entry names a folder
// (the tree would have no root). 0, or -1 when
// the file cannot be opened (out then empty).
int readlisting(const char* path, const char* kind, std::vector<entry>& out, std::string& pending);
// Writes the entries: with status ("status= %s", then "folder~f~l" and
// "folder/file~f~l" lines in lower case) or as the file list (paths only,
// entries with a mark 3 left out); the last line has no line end. An
// existing file is replaced. 0 or -1.
int writelisting(const char* path, const std::vector<entry>& entries, const char* pending, bool withstatus);

// What the user is told when a name fails the rule: a folder, a file, a
// file to upload.
constexpr const char* kfoldermsg =
    "Naming a folder should only begin with a letter.\nUsage of special characters is not allowed.\nA folder "
    "can "
    "only be named using letters / numbers.";
constexpr const char* kfilemsg =
    "Naming a file should only begin with a letter.\nUsage of special characters is not allowed.\nA file can "
    "only "
    "be named using letters / numbers.";
constexpr const char* kuploadmsg =
    "A filename should only begin with a letter.\nA filename can only contain letters / numbers.";

// 0 when name starts with an ASCII letter and holds only lower-case
// letters, digits and "_" (and "." for a file: folder 0); else -1.
int checkname(const char* name, int folder) noexcept;
// "newfolder", or "newfolder_<largest+1>" when a folder named newfolder
// (alone or with "_<n>") counts: existing is (text, picture); a picture of
// 3 or cutpic does not count.
std::string defaultfolder(const std::vector<std::pair<std::string, int>>& existing, int cutpic);
// The file-type list's items (its first character is the separator).
std::vector<std::string> typeitems(const char* types);
// "item|pattern|" for every item that holds "(".
std::string filefilter(const char* types);
// "Userreps (*.rpt)" gives ".rpt"; "" unless the item splits at "*" into two.
std::string extension(const std::string& item);
// The text from the last "." ("" without one).
std::string extof(const std::string& name);

// 1 when path is base or lies below it, ignoring case.
bool atorbelow(const std::string& path, const std::string& base);
// The last "/" component.
std::string lastpart(const std::string& path);
// All but the last component ("" for one component).
std::string parentpath(const std::string& path);
std::string lower(std::string s);
bool ieq(const std::string& a, const std::string& b);
// 1 when no "/" component of a server path is "." or ".." or holds a
// control character or "\\" (empty components pass: "a//b" is a path).
bool plainpath(const std::string& path);

// The command texts.
std::string cmdmakefolder(const std::string& word, const std::string& path);
std::string cmdrenamefolder(const std::string& word, const std::string& from, const std::string& to);
std::string cmdrenamefile(const std::string& word, const std::string& folder, const std::string& from,
                          const std::string& to);
std::string cmddeletefolder(const std::string& word, const std::string& path);
std::string cmddeletefile(const std::string& word, const std::string& folder, const std::string& file);
std::string cmdcopy(const std::string& word, const std::string& srcfolder, const std::string& name,
                    const std::string& dstfolder);
std::string cmdcutpaste(const std::string& word, const std::string& src, const std::string& dst);

}  // namespace usrfiles
