#include "server/userfiles.h"

#include <strings.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "server/types.h"

namespace fs = std::filesystem;

namespace standin {

// The helpers and the table of operations (named: the stand-in builds as
// one unit, beside the brain's own helpers).
namespace userstore {

// The kinds of user folders and the command word of each.
struct kind {
    const char* folder;
    const char* word;
};
const kind kKinds[] = {
    {"usersets", "UserSetsCmd"}, {"userreps", "UserRepsCmd"}, {"usertpt", "UserTptCmd"},
    {"ubatch", "UserBatchCmd"},  {"usergrp", "UserGroupCmd"}, {"usercht", "UserChtCmd"},
};
constexpr char kSplit[] = "SplitSet";

// One command as the operations read it.
struct request {
    std::string verb, op, src, dest;
    std::string command;
    std::string store;  // the store folder, ending in "/"
    const std::vector<std::string>* front;
};

userfile_outcome done() { return {true, ""}; }
userfile_outcome failed(const request& r, const std::string& why) {
    return {false, r.verb + (r.op.empty() ? "" : " " + r.op) + ": " + why};
}

std::string first_word(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const std::size_t e = s.find_first_of(" \t{", b);
    return s.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

// The text of "-name{...}"; false when the command lacks it.
bool option(const std::string& text, const std::string& name, std::string& value) {
    const std::string key = name + "{";
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return false;
    const std::size_t e = text.find('}', at + key.size());
    if (e == std::string::npos) return false;
    value = text.substr(at + key.size(), e - at - key.size());
    return true;
}

std::string base_name(const std::string& p) {
    const std::size_t s = p.find_last_of('/');
    return s == std::string::npos ? p : p.substr(s + 1);
}

// A store path, trailing "/" allowed; false when empty or unsafe.
bool usable(std::string p) {
    while (!p.empty() && p.back() == '/') p.pop_back();
    return safe_server_path(p);
}

// The folder of the command word's kind ("usersets" for "UserSetsCmd").
std::string kindfolder(const std::string& verb) {
    if (strcasecmp(verb.c_str(), kSplit) == 0) return "usersets";
    for (const kind& k : kKinds)
        if (strcasecmp(k.word, verb.c_str()) == 0) return k.folder;
    return {};
}

// The company codes of a list "a|b|c" (blanks, commas and "|" between);
// false when an entry is not a number.
bool codelist(const std::string& list, std::vector<std::string>& out) {
    std::string cur;
    for (char ch : list + "|") {
        if (ch == '|' || ch == ',' || ch == ' ' || ch == '\t') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else if (ch >= '0' && ch <= '9') {
            cur += ch;
        } else {
            return false;
        }
    }
    return true;
}

// The companies of a save or split: its own list, else the sheet in front.
bool setcodes(const request& r, std::vector<std::string>& codes, std::string& why) {
    std::string list;
    if (option(r.command, "-codes", list) || option(r.command, "-cocode", list)) {
        if (!codelist(list, codes)) {
            why = "a company code is not a number";
            return false;
        }
    } else if (r.front) {
        for (const std::string& c : *r.front)
            if (!c.empty() && c.find_first_not_of("0123456789") == std::string::npos) codes.push_back(c);
    }
    if (codes.empty()) why = "no companies to save (no -codes and no sheet in front, MakeOntopSheet)";
    return !codes.empty();
}

bool writeset(const std::string& path, const std::string& desc, const std::vector<std::string>& codes,
              std::size_t from, std::size_t to) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << ";" << desc << "\n";
    for (std::size_t i = from; i < to; ++i) out << codes[i] << "\n";
    return static_cast<bool>(out.flush());
}

// ---- the operations -------------------------------------------------------------------

userfile_outcome makefolder(const request& r) {
    std::error_code ec;
    const std::string d = r.store + r.dest;
    if (fs::create_directories(d, ec) || fs::is_directory(d, ec)) return done();
    return failed(r, "the folder \"" + r.dest + "\" could not be made");
}

// The destination of a move or copy: a destination ending in "/" takes
// the source's name, and a file cut into a folder goes into it.
std::string target(const request& r) {
    std::string d = r.store + r.dest;
    if (!r.dest.empty() && r.dest.back() == '/') d += base_name(r.src);
    std::error_code ec;
    if (r.op == "cutpaste" && fs::is_directory(d, ec) && fs::is_regular_file(r.store + r.src, ec))
        d.append("/").append(base_name(r.src));
    return d;
}

userfile_outcome move(const request& r) {
    std::error_code ec;
    if (r.src.empty() || !fs::exists(r.store + r.src, ec)) return failed(r, "no \"" + r.src + "\" to move");
    const std::string d = target(r);
    fs::create_directories(fs::path(d).parent_path(), ec);
    fs::rename(r.store + r.src, d, ec);
    return ec ? failed(r, "\"" + r.src + "\" could not be moved: " + ec.message()) : done();
}

userfile_outcome copy(const request& r) {
    std::error_code ec;
    if (r.src.empty() || !fs::exists(r.store + r.src, ec)) return failed(r, "no \"" + r.src + "\" to copy");
    const std::string d = target(r);
    fs::create_directories(fs::path(d).parent_path(), ec);
    fs::copy(r.store + r.src, d, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    return ec ? failed(r, "\"" + r.src + "\" could not be copied: " + ec.message()) : done();
}

userfile_outcome removefolder(const request& r) {
    std::error_code ec;
    if (!fs::is_directory(r.store + r.dest, ec)) return failed(r, "no folder \"" + r.dest + "\"");
    return fs::remove_all(r.store + r.dest, ec) > 0 && !ec
               ? done()
               : failed(r, "\"" + r.dest + "\" could not be deleted");
}

userfile_outcome removefile(const request& r) {
    std::error_code ec;
    if (!fs::is_regular_file(r.store + r.dest, ec)) return failed(r, "no file \"" + r.dest + "\"");
    return fs::remove(r.store + r.dest, ec) ? done() : failed(r, "\"" + r.dest + "\" could not be deleted");
}

// The set file -destpath ("usersets/f1/a.psu") of the companies.
userfile_outcome saveset(const request& r) {
    const std::string folder = kindfolder(r.verb);
    if (r.dest.rfind(folder + "/", 0) != 0 || r.dest.back() == '/')
        return failed(r, "the destination \"" + r.dest + "\" names no set file in \"" + folder + "\"");
    if (base_name(r.dest).find('.') == std::string::npos)
        return failed(r, "the set file \"" + r.dest + "\" has no extension (.psu)");
    std::vector<std::string> codes;
    std::string why, desc;
    if (!setcodes(r, codes, why)) return failed(r, why);
    option(r.command, "-filedesc", desc);
    return writeset(r.store + r.dest, desc, codes, 0, codes.size())
               ? done()
               : failed(r, "the set file \"" + r.dest + "\" could not be written");
}

// "SplitSet -noset{n} -destpath{folder} -basename{b}": the companies in n
// sets of consecutive companies, as even as they go (the first ones take
// one more), written as folder/b/b001.psu ... folder/b/b00n.psu.
userfile_outcome splitset(const request& r) {
    std::string count, base, desc;
    option(r.command, "-noset", count);
    option(r.command, "-basename", base);
    option(r.command, "-filedesc", desc);
    base = base.substr(0, base.find('.'));
    char* end = nullptr;
    const long n = std::strtol(count.c_str(), &end, 10);
    if (count.empty() || *end || n < 1 || n > 999)
        return failed(r, "the number of sets \"" + count + "\" is not 1 to 999");
    if (r.dest != "usersets" && r.dest.rfind("usersets/", 0) != 0)
        return failed(r, "the destination \"" + r.dest + "\" is not a folder of \"usersets\"");
    if (base.empty() || !safe_server_path(base) || base.find('/') != std::string::npos)
        return failed(r, "no base name (-basename) for the sets");
    std::vector<std::string> codes;
    std::string why;
    if (!setcodes(r, codes, why)) return failed(r, why);
    const std::size_t sets = static_cast<std::size_t>(n);
    if (sets > codes.size())
        return failed(r, count + " sets asked of " + std::to_string(codes.size()) + " companies");
    std::size_t from = 0;
    for (std::size_t k = 0; k < sets; ++k) {
        const std::size_t size = codes.size() / sets + (k < codes.size() % sets ? 1 : 0);
        char name[32];
        std::snprintf(name, sizeof name, "%03zu.psu", k + 1);
        const std::string path = r.dest + "/" + base + "/" + base + name;
        if (!writeset(r.store + path, desc, codes, from, from + size))
            return failed(r, "the set file \"" + path + "\" could not be written");
        from += size;
    }
    return done();
}

// The operations of the kinds' command words ("-op{...}").
struct operation {
    const char* word;
    userfile_outcome (*run)(const request&);
};
const operation kOperations[] = {
    {"makenewfolder", makefolder},   // the folder -destpath, with the folders above it
    {"renamefolder", move},          // the folder -srcpath becomes -destpath
    {"renamefile", move},            // the file -srcpath becomes -destpath
    {"cutpaste", move},              // -srcpath moved to -destpath (into it when a folder)
    {"copy", copy},                  // -srcpath copied to -destpath (a folder whole)
    {"deletefolder", removefolder},  // the folder -destpath and all it holds
    {"deletefile", removefile},      // the file -destpath
    {"saveuserset", saveset},        // the set file -destpath of the companies
};

}  // namespace userstore

bool is_userfile_command(const std::string& command) {
    return !userstore::kindfolder(userstore::first_word(command)).empty();
}

userfile_outcome carry_userfile(const std::string& command, const std::string& store,
                                const std::vector<std::string>& front) {
    userstore::request r{userstore::first_word(command), "", "", "", command, store + "/", &front};
    if (!is_userfile_command(command)) return userstore::failed(r, "not a user-file command");
    userstore::option(command, "-srcpath", r.src);
    userstore::option(command, "-destpath", r.dest);
    if (strcasecmp(r.verb.c_str(), userstore::kSplit) == 0) {
        while (!r.dest.empty() && r.dest.back() == '/') r.dest.pop_back();
        if (!userstore::usable(r.dest))
            return userstore::failed(r, "the destination \"" + r.dest + "\" is not a path of the store");
        return userstore::splitset(r);
    }
    if (!userstore::option(command, "-op", r.op)) return userstore::failed(r, "no operation (-op)");
    r.op = lower(r.op);
    const userstore::operation* found = nullptr;
    for (const userstore::operation& o : userstore::kOperations)
        if (r.op == o.word) found = &o;
    if (!found) return userstore::failed(r, "the server knows no such operation");
    if (!userstore::usable(r.dest))
        return userstore::failed(r, "the destination \"" + r.dest + "\" is not a path of the store");
    if (!r.src.empty() && !userstore::usable(r.src))
        return userstore::failed(r, "the source \"" + r.src + "\" is not a path of the store");
    return found->run(r);
}

std::vector<int> userset_companies(const std::string& path, const std::string& store, bool* found) {
    std::vector<int> out;
    if (found) *found = false;
    std::error_code ec;
    const std::string file = store + "/" + path;
    if (!safe_server_path(path) || !fs::is_regular_file(file, ec)) return out;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (line.find(';') != std::string::npos) continue;
        const long code = std::strtol(line.c_str(), nullptr, 10);
        // A number past the codes' range is no company (not another one's code).
        if (code > 0 && code <= INT_MAX) out.push_back(static_cast<int>(code));
    }
    if (found) *found = true;
    return out;
}

}  // namespace standin
