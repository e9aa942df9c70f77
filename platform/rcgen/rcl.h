#pragma once
// The resource line format, parsed: statements of one resource set with
// their ids still as written, then resolved against the set's names.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace rcl {

// A failure at a place in a source; the tool prints it and fails the build.
struct error : std::runtime_error {
    error(const std::string& file, int line, const std::string& what)
        : std::runtime_error(file + ":" + std::to_string(line) + ": error: " + what) {}
};

struct where {
    std::string file;
    int line = 0;
};

// An id as written: a number, NAME=number, NAME or -1.
struct idref {
    std::string name;  // empty for plain numbers
    long value = 0;
    bool has_value = false;
    where at;
};

struct control {
    std::string kind;
    idref id;
    std::string text;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string wndclass;
    std::uint32_t style = 0;
    std::uint32_t exstyle = 0;
    std::string items;  // '\n'-separated
    long res = 0;
    long limit = 0;
    where at;
};

struct dialog {
    idref id;
    std::string caption;
    int x = 0, y = 0, cx = 0, cy = 0;
    bool has_pos = false;
    std::string face = "MS Sans Serif";
    int points = 8;
    std::uint32_t style = 0;
    std::uint32_t exstyle = 0;
    bool designed = false;
    std::vector<control> controls;
    where at;
};

struct string_entry {
    idref id;
    std::string text;
};

struct asset {
    std::string type;  // ICON, BITMAP, ANIMATION, CURSOR or custom
    idref id;          // numeric resources
    std::string name;  // named resources (data "CACERT")
    std::string path;  // resolved file
    std::uint32_t mask = 0xFFFFFFFFu;
    where at;
};

struct resource_source {
    std::vector<dialog> dialogs;
    std::vector<string_entry> strings;
    std::vector<asset> assets;
    std::map<std::string, std::pair<long, where>> names;  // NAME=value definitions
};

// Parses one file into src; asset_dirs are searched after the file's folder.
void parse_file(const std::string& path, const std::vector<std::string>& asset_dirs, resource_source& src);
// Resolves every id against the names; checks duplicates.
void resolve(resource_source& src, const resource_source* others);
// Writes <dir>/<set>_resources.cpp and <dir>/<set>_ids.h.
void emit(const resource_source& src, const std::string& set, const std::string& dir);

}  // namespace rcl
