// Resolving and writing menu, accelerator and ribbon tables.
#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

#include "rcl.h"

namespace rcl {
namespace {
// An asset with a name does not match, nor does one whose id has no number yet. Bitmap ids
// therefore need their values before resolve_frame looks for image strips.
bool has_bitmap(const resource_source& src, long id) {
    for (const asset& a : src.assets)
        if (a.type == "BITMAP" && a.name.empty() && a.id.has_value && a.id.value == id) return true;
    return false;
}
}  // namespace

// Works on the ids that the parser may have left as bare names and rejects repeated table ids and
// menu names, throwing at the first problem. emit_frame prints the id values, so it belongs after
// this call. others may be null; when given, it is a second place to find bitmaps, but duplicates
// are looked for in src alone.
void resolve_frame(resource_source& src, const resource_source* others) {
    std::set<long> seen;
    std::set<std::string> names;
    for (menu& m : src.menus) {
        resolve_idref(m.id, src, others);
        // The comparison is by value, so two different names for 100 still collide. That is why
        // the id is resolved first.
        if (!seen.insert(m.id.value).second)
            throw error(m.at.file, m.at.line, "duplicate menu id " + std::to_string(m.id.value));
        if (!m.name.empty()) {
            std::string n = m.name;
            // Menu names clash regardless of case, so "Main" and "MAIN" cannot both exist. The
            // lambda takes unsigned char because tolower is undefined for negative char values.
            // m.name keeps its own spelling.
            std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
            if (!names.insert(n).second)
                throw error(m.at.file, m.at.line, "duplicate menu name \"" + m.name + "\"");
        }
        for (menu_line& l : m.lines)
            if (l.kind == "item") resolve_idref(l.id, src, others);
    }
    // Each kind of table has its own id space: a menu and an accelerator table may both be 128.
    seen.clear();
    for (accel_table& a : src.accels) {
        resolve_idref(a.id, src, others);
        if (!seen.insert(a.id.value).second)
            throw error(a.at.file, a.at.line, "duplicate accelerators id " + std::to_string(a.id.value));
        for (accel_line& l : a.lines) resolve_idref(l.cmd, src, others);
    }
    seen.clear();
    for (ribbon& r : src.ribbons) {
        resolve_idref(r.id, src, others);
        if (!seen.insert(r.id.value).second)
            throw error(r.at.file, r.at.line, "duplicate ribbon id " + std::to_string(r.id.value));
        // Elements may share ids (one command on several tabs).
        for (ribbon_line& l : r.lines) {
            resolve_idref(l.id, src, others);
            // The strip's bitmap number ends up in the same image field that elements use for an
            // image index, so emit_frame needs one column for both meanings.
            for (idref* strip : {&l.small_strip, &l.large_strip}) {
                // Neither a name nor a value means the line gave no strip, and the image field
                // stays as parsed.
                if (strip->name.empty() && !strip->has_value) continue;
                resolve_idref(*strip, src, others);
                if (!has_bitmap(src, strip->value) && !(others && has_bitmap(*others, strip->value)))
                    throw error(l.at.file, l.at.line,
                                "no bitmap " + std::to_string(strip->value) + " for the image strip");
                (strip == &l.small_strip ? l.small_image : l.large_image) = static_cast<int>(strip->value);
            }
        }
    }
}

namespace {
// Optional texts become a null pointer when empty, while texts passed straight to c_literal stay
// string literals even when empty.
std::string opt(const std::string& s) { return s.empty() ? std::string("nullptr") : c_literal(s); }
}  // namespace

// Writes the C++ tables into out and returns the expression that refers to them. With nothing to
// write it returns "nullptr" and leaves out untouched.
std::string emit_frame(const resource_source& src, std::string& out) {
    if (src.menus.empty() && src.accels.empty() && src.ribbons.empty()) return "nullptr";
    std::ostringstream c;
    for (std::size_t i = 0; i < src.menus.size(); ++i) {
        const menu& m = src.menus[i];
        // C++ has no zero-length arrays, so an empty menu gets no array and its kMenus row says
        // nullptr with count 0. Array names use the menu's position, so numbers can skip:
        // kMenuItems0, then kMenuItems2.
        if (m.lines.empty()) continue;
        c << "const mx::menu_item_res kMenuItems" << i << "[] = {\n";
        for (const menu_line& l : m.lines)
            c << "    {" << l.depth << ", " << l.flags << "U, " << (l.kind == "item" ? l.id.value : 0) << ", "
              << c_literal(l.text) << "},\n";
        c << "};\n";
    }
    if (!src.menus.empty()) {
        c << "const mx::menu_res kMenus[] = {\n";
        for (std::size_t i = 0; i < src.menus.size(); ++i) {
            const menu& m = src.menus[i];
            c << "    {" << m.id.value << ", " << opt(m.name) << ", "
              << (m.lines.empty() ? std::string("nullptr") : "kMenuItems" + std::to_string(i)) << ", "
              << m.lines.size() << "},\n";
        }
        c << "};\n\n";
    }
    for (std::size_t i = 0; i < src.accels.size(); ++i) {
        const accel_table& a = src.accels[i];
        if (a.lines.empty()) continue;
        c << "const mx::accel_res kAccelItems" << i << "[] = {\n";
        // The command is cut to its low 16 bits, so an id of -1 is written as 65535.
        for (const accel_line& l : a.lines)
            c << "    {" << l.virt << ", " << l.key << ", " << (l.cmd.value & 0xFFFF) << "},\n";
        c << "};\n";
    }
    if (!src.accels.empty()) {
        c << "const mx::accel_table_res kAccels[] = {\n";
        for (std::size_t i = 0; i < src.accels.size(); ++i)
            c << "    {" << src.accels[i].id.value << ", "
              << (src.accels[i].lines.empty() ? std::string("nullptr") : "kAccelItems" + std::to_string(i))
              << ", " << src.accels[i].lines.size() << "},\n";
        c << "};\n\n";
    }
    for (std::size_t i = 0; i < src.ribbons.size(); ++i) {
        const ribbon& r = src.ribbons[i];
        for (std::size_t j = 0; j < r.lines.size(); ++j) {
            const ribbon_line& l = r.lines[j];
            if (l.item_data.empty()) continue;
            c << "const int kRibbonData" << i << "_" << j << "[] = {";
            for (long d : l.item_data) c << d << ", ";
            c << "};\n";
        }
        if (r.lines.empty()) continue;
        c << "const mx::ribbon_item_res kRibbonItems" << i << "[] = {\n";
        for (std::size_t j = 0; j < r.lines.size(); ++j) {
            const ribbon_line& l = r.lines[j];
            c << "    {" << c_literal(l.kind) << ", " << l.depth << ", " << l.id.value << ", "
              << c_literal(l.text) << ", " << opt(l.keytip) << ", " << opt(l.tooltip) << ", "
              << opt(l.description) << ", " << opt(l.items) << ", "
              << (l.item_data.empty() ? std::string("nullptr")
                                      : "kRibbonData" + std::to_string(i) + "_" + std::to_string(j))
              << ", " << l.width << ", " << l.dropheight << ", " << l.small_image << ", " << l.large_image
              << ", " << l.flags << "U},\n";
        }
        c << "};\n";
    }
    if (!src.ribbons.empty()) {
        c << "const mx::ribbon_res kRibbons[] = {\n";
        for (std::size_t i = 0; i < src.ribbons.size(); ++i)
            c << "    {" << src.ribbons[i].id.value << ", "
              << (src.ribbons[i].lines.empty() ? std::string("nullptr") : "kRibbonItems" + std::to_string(i))
              << ", " << src.ribbons[i].lines.size() << "},\n";
        c << "};\n\n";
    }
    // Each pair is a pointer and a count, and "nullptr, 0" fills both at once. This comes last
    // since it names the three tables above.
    c << "const mx::frame_resources kFrame = {"
      << (src.menus.empty() ? "nullptr, 0" : "kMenus, " + std::to_string(src.menus.size())) << ", "
      << (src.accels.empty() ? "nullptr, 0" : "kAccels, " + std::to_string(src.accels.size())) << ", "
      << (src.ribbons.empty() ? "nullptr, 0" : "kRibbons, " + std::to_string(src.ribbons.size())) << "};\n\n";
    out = c.str();
    return "&kFrame";
}

}  // namespace rcl
