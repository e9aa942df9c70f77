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
    std::string data;   // activex data="file": saved properties, the file's path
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

// Menus, accelerator tables and ribbons (rcl_frame_parse.cpp).
struct menu_line {
    int depth = 0;
    std::string kind;  // "popup", "item", "separator"
    idref id;
    std::string text;
    std::uint32_t flags = 0;
    where at;
};
struct menu {
    idref id;
    std::string name;
    std::vector<menu_line> lines;
    where at;
};
struct accel_line {
    std::uint32_t virt = 0;
    long key = 0;
    idref cmd;
};
struct accel_table {
    idref id;
    std::vector<accel_line> lines;
    where at;
};
struct ribbon_line {
    std::string kind;
    int depth = 0;
    idref id;  // value 0 when the line has none
    std::string text, keytip, tooltip, description, items;
    std::vector<long> item_data;
    int width = 0, dropheight = 0, small_image = -1, large_image = -1;
    // A category's (or the application menu's) image strips: bitmap ids
    // whose images the elements' small= and large= indexes pick.
    idref small_strip, large_strip;
    std::uint32_t flags = 0;
    where at;
};
struct ribbon {
    idref id;
    std::vector<ribbon_line> lines;
    where at;
};

struct resource_source {
    std::vector<menu> menus;
    std::vector<accel_table> accels;
    std::vector<ribbon> ribbons;
    std::vector<dialog> dialogs;
    std::vector<string_entry> strings;
    std::vector<asset> assets;
    std::map<std::string, std::pair<long, where>> names;  // NAME=value definitions
};

// A token of a line: text, and whether it was wholly quoted.
struct tok {
    std::string text;
    bool quoted = false;
};
std::vector<tok> tokenize_line(const std::string& line, const where& at);
idref parse_idref(const tok& t, const where& at, resource_source& src);
void resolve_idref(idref& id, const resource_source& src, const resource_source* others);

// The block being read by the frame-resource parser.
struct frame_block {
    enum { none, in_menu, in_accel, in_ribbon } kind = none;
    int depth = 0;  // open nested blocks inside it
    bool active() const noexcept { return kind != none; }
};
// A top-level statement that opens a menu, accelerators or ribbon block;
// false when the statement is not one.
bool begin_frame_block(const std::vector<tok>& t, const where& at, resource_source& src, frame_block& b);
// A line inside such a block.
void parse_frame_line(const std::vector<tok>& t, const where& at, resource_source& src, frame_block& b);
// Resolves and checks the frame resources (duplicate ids per kind).
void resolve_frame(resource_source& src, const resource_source* others);
// Writes the frame tables into out and answers the initializer of the
// resource set's frame member ("&kFrame" or "nullptr").
std::string emit_frame(const resource_source& src, std::string& out);
// A C string literal (rcl_emit.cpp).
std::string c_literal(const std::string& s);

// Parses one file into src; asset_dirs are searched after the file's folder.
void parse_file(const std::string& path, const std::vector<std::string>& asset_dirs, resource_source& src);
// Resolves every id against the names; checks duplicates.
void resolve(resource_source& src, const resource_source* others);
// Writes <dir>/<set>_resources.cpp and <dir>/<set>_ids.h.
void emit(const resource_source& src, const std::string& set, const std::string& dir);

}  // namespace rcl
