// cusrfiles: kinds, the listing file, names and command texts.
#include "link/ui/cusrfiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/cglob.h"
#include "textutil/ascii.h"
#include "win32/files.h"

namespace usrfiles {

namespace {

// Turns a listing file into entries and back, checks and suggests names, and composes the command
// texts for a server tree. readlisting cuts lines with trim and split, takes paths apart with
// parentpath and lastpart and leaves the mark fields to marks; writelisting, when asked for
// status, puts the same fields back in the same order. Beyond files and the global folders that
// localfolder reads, the functions depend on their arguments alone. The number in each row here
// indexes the array in localfolder, so the two orders must change together.
const kindrow kkinds[] = {
    {"usersets", "UserSetsCmd", 0}, {"userreps", "UserRepsCmd", 1}, {"usertpt", "UserTptCmd", 2},
    {"ubatch", "UserBatchCmd", 3},  {"usergrp", "UserGroupCmd", 4}, {"usercht", "UserChtCmd", 5},
};

std::string trim(const std::string& s, const char* set) {
    const std::size_t b = s.find_first_not_of(set);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(set) - b + 1);
}

// Keeps empty parts: "a~~b" gives "a", "" and "b", and an empty text gives one empty part. The
// result thus has at least one element, which lets callers read element 0 unchecked.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (;;) {
        const std::size_t next = s.find(sep, at);
        out.push_back(s.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos) return out;
        at = next + 1;
    }
}

// Reads one line of any length without its line end; false at the end.
bool getline(std::FILE* f, std::string& line) {
    line.clear();
    // An int, so that EOF stays distinct from a byte of value 0xff.
    int c;
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
        any = true;
        if (c == '\n') break;
        line.push_back(static_cast<char>(c));
    }
    // True for a blank line and for a last line without a line end; false only when not even one
    // byte was read.
    return any;
}

// The pair of marks as the listing rules keep them; the tree picture too.
void marks(entry& e, const std::vector<std::string>& fields) {
    const std::string f = fields.size() > 1 ? trim(fields[1], " \t") : "";
    const std::string l = fields.size() > 2 ? trim(fields[2], " \t") : "";
    // Both marks must be present, or the entry keeps its zeros.
    if (f.empty() || l.empty()) return;
    const int fm = std::atoi(f.c_str()), lm = std::atoi(l.c_str());
    // Pairs are taken whole or not at all: a zero lmark beside a nonzero fmark, and the pair 0~1,
    // leave the entry's defaults.
    if (fm != 0 && lm != 0) {
        e.fmark = fm, e.lmark = lm;
        // A cut mark on either side lowers the tree picture by one: 5~5 gives 4, which is
        // ktreecut, while 2~2 stays 2.
        e.treepic = fm == kcut || lm == kcut ? fm - 1 : fm;
    } else if (fm == 0 && lm != 1) {
        e.fmark = fm, e.lmark = lm;
    }
}

}  // namespace

const kindrow* findkind(const char* kind) noexcept {
    // Must come before ieq, since a std::string cannot be built from null.
    if (!kind) return nullptr;
    for (const kindrow& k : kkinds)
        if (ieq(kind, k.kind)) return &k;
    return nullptr;
}

std::string localfolder(const char* kind) {
    const kindrow* k = findkind(kind);
    if (!k) return {};
    const char* const dirs[] = {glob.usersetsdir, glob.userrepsdir, glob.usertptdir,
                                glob.ubatchdir,   glob.usergrpdir,  glob.userchtdir};
    // A folder set for the kind itself wins; the user folder joined with the table's spelling of
    // the kind is the fallback.
    if (dirs[k->folder][0]) return dirs[k->folder];
    return glob.userdir[0] ? std::string(glob.userdir) + "\\" + k->kind : std::string();
}

int readlisting(const char* path, const char* kind, std::vector<entry>& out, std::string& pending) {
    out.clear();
    const std::string root = lower(kind ? kind : "");
    struct ::stat st {};
    std::FILE* f = path && *path ? win32::fopen(path, "rb") : nullptr;
    if (!f) return -1;
    bool hasroot = false;
    if (win32::stat(path, &st) == 0 && st.st_size >= 1) {
        std::string line;
        bool first = true;
        while (getline(f, line)) {
            line = lower(trim(line, " \t\r\n"));
            if (line.empty()) continue;
            const bool wasfirst = first;
            first = false;
            // Only the first line that isn't blank can be the status line; a later one holding
            // "status" is read as an entry.
            if (wasfirst && line.find("status") != std::string::npos) {
                // The longer word is searched for because "notpending" also contains "pending".
                pending = line.find("notpending") != std::string::npos ? "notpending" : "pending";
                continue;
            }
            entry e;
            // Holds only for a bare root line; a root with marks, such as "usersets~0~0", goes
            // through the split below.
            if (line == root) {
                e.folder = root;
                hasroot = true;
                out.push_back(e);
                continue;
            }
            const std::vector<std::string> fields = split(line, '~');
            const std::string p = trim(fields[0], " \t");
            // The dot is looked for in the whole path: "usersets/a.set" becomes folder "usersets"
            // and file "a.set", and a dot in a folder's name also makes its last component a file.
            if (p.find('.') != std::string::npos) {
                e.folder = parentpath(p);
                e.file = lastpart(p);
            } else {
                e.folder = p;
            }
            // A file without a slash has an empty folder and doesn't count as naming one.
            if (!e.folder.empty()) hasroot = true;
            marks(e, fields);
            out.push_back(e);
        }
    }
    std::fclose(f);
    if (!hasroot) {
        entry e;
        e.folder = root;
        out.push_back(e);
    }
    return 0;
}

int writelisting(const char* path, const std::vector<entry>& entries, const char* pending, bool withstatus) {
    if (!path || !*path) return -1;
    if (win32::access(path, F_OK) == 0) win32::unlink(path);
    std::FILE* f = win32::fopen(path, "wb");
    if (!f) return -1;
    std::string text;
    if (withstatus) text = std::string("status= ") + (pending ? pending : "") + "\n";
    for (const entry& e : entries) {
        // Deleted entries are dropped from the plain list only; the status form keeps them with
        // their marks.
        if (!withstatus && (e.fmark == kdeleted || e.lmark == kdeleted)) continue;
        text += lower(e.path());
        // GCC 12 at -O3 reports a false overlap or size inside std::string copying a short literal.
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
        if (withstatus) text += "~" + std::to_string(e.fmark) + "~" + std::to_string(e.lmark);
#pragma GCC diagnostic pop
        text += "\n";
    }
    // Drops the last line end, whether it came from an entry or from a status line standing alone.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose runs even after a short write, and its result counts because buffered bytes may fail
    // only then.
    return std::fclose(f) == 0 && ok ? 0 : -1;
}

int checkname(const char* name, int folder) noexcept {
    if (!name || !tu::isalpha(static_cast<unsigned char>(name[0]))) return -1;
    const char* set =
        folder ? "abcdefghijklmnopqrstuvwxyz0123456789_" : "abcdefghijklmnopqrstuvwxyz0123456789_.";
    // The loop starts at the first character again, so an upper-case first letter passes the test
    // above but is refused here.
    for (const char* p = name; *p; ++p)
        if (!std::strchr(set, *p)) return -1;
    return 0;
}

std::string defaultfolder(const std::vector<std::pair<std::string, int>>& existing, int cutpic) {
    long largest = 0;
    int counted = 0;
    for (const auto& [text, pic] : existing) {
        if (text.find('.') != std::string::npos) continue;
        std::vector<std::string> words = split(text, '_');
        if (words.size() > 4) words.resize(4);
        if (!ieq(words[0], "newfolder")) continue;
        // Deleted and cut folders still raise the largest number, so theirs isn't handed out
        // again, but they don't count below. With "newfolder" and "newfolder_3" both live, the
        // answer is "newfolder_4".
        if (words.size() == 2) largest = std::max(largest, std::atol(words[1].c_str()));
        if (pic != kdeleted && pic != cutpic) ++counted;
    }
    return counted ? "newfolder_" + std::to_string(largest + 1) : "newfolder";
}

std::vector<std::string> typeitems(const char* types) {
    if (!types || !*types) return {};
    // The first character is the separator: "|A|B" gives "A" and "B".
    std::vector<std::string> out = split(types + 1, types[0]);
    return out;
}

std::string filefilter(const char* types) {
    std::string out;
    for (const std::string& item : typeitems(types)) {
        const std::size_t at = item.find('(');
        if (at == std::string::npos) continue;
        // Takes up to 20 characters after the bracket and drops the last, here the closing one:
        // "Userreps (*.rpt)" gives "Userreps (*.rpt)|*.rpt|".
        std::string pattern = item.substr(at + 1, 20);
        if (!pattern.empty()) pattern.pop_back();
        out += item + "|" + pattern + "|";
    }
    return out;
}

std::string extension(const std::string& item) {
    const std::vector<std::string> words = split(item, '*');
    if (words.size() != 2 || words[1].empty()) return {};
    // Drops the closing bracket that follows the extension.
    return words[1].substr(0, words[1].size() - 1);
}

std::string extof(const std::string& name) {
    const std::size_t at = name.rfind('.');
    return at == std::string::npos ? std::string() : name.substr(at);
}

bool atorbelow(const std::string& path, const std::string& base) {
    // The added slash makes the match end at a component: "a/bc" isn't below "a/b", while "a/b"
    // still matches itself.
    const std::string p = lower(path) + "/", b = lower(base) + "/";
    return p.compare(0, b.size(), b) == 0;
}

std::string lastpart(const std::string& path) {
    const std::size_t at = path.rfind('/');
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string parentpath(const std::string& path) {
    const std::size_t at = path.rfind('/');
    return at == std::string::npos ? std::string() : path.substr(0, at);
}

std::string lower(std::string s) {
    // The unsigned cast keeps bytes above 0x7f from reaching tolower as negative values.
    for (char& c : s) c = static_cast<char>(tu::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool ieq(const std::string& a, const std::string& b) { return lower(a) == lower(b); }

bool plainpath(const std::string& path) {
    for (const std::string& part : split(path, '/')) {
        if (part == "." || part == "..") return false;
        // Unsigned, so bytes above 0x7f don't compare as less than 0x20 and are accepted.
        for (unsigned char c : part)
            if (c < 0x20 || c == 0x7f || c == '\\') return false;
    }
    return true;
}

std::string cmdmakefolder(const std::string& word, const std::string& path) {
    return word + " -op{makenewfolder} -destpath{" + path + "}";
}
std::string cmdrenamefolder(const std::string& word, const std::string& from, const std::string& to) {
    return word + " -op{renamefolder} -srcpath{" + from + "} -destpath{" + to + "}";
}
std::string cmdrenamefile(const std::string& word, const std::string& folder, const std::string& from,
                          const std::string& to) {
    return word + " -op{renamefile} -srcpath{" + folder + "/" + from + "} -destpath{" + folder + "/" + to +
           "}";
}
std::string cmddeletefolder(const std::string& word, const std::string& path) {
    return word + " -op{deletefolder} -destpath{" + path + "}";
}
std::string cmddeletefile(const std::string& word, const std::string& folder, const std::string& file) {
    return word + " -op{deletefile} -destpath{" + folder + "/" + file + "}";
}
// The name is the same on both sides, so a copy changes the folder only.
std::string cmdcopy(const std::string& word, const std::string& srcfolder, const std::string& name,
                    const std::string& dstfolder) {
    return word + " -op{copy} -srcpath{" + srcfolder + "/" + name + "} -destpath{" + dstfolder + "/" + name +
           "}";
}
// Takes complete paths, unlike cmdcopy, so it serves folders and files alike.
std::string cmdcutpaste(const std::string& word, const std::string& src, const std::string& dst) {
    return word + " -op{cutpaste} -srcpath{" + src + "} -destpath{" + dst + "}";
}

}  // namespace usrfiles
