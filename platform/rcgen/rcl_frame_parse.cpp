// Reading menu, accelerator and ribbon blocks of the line format.
//   menu ID ["name"]            popup "text" ... end, item ID "text" [grayed checked], separator
//   accelerators ID             "K" ID [ctrl shift alt virtkey], or VK_F5 / a number as the key
//   ribbon ID                   application, category, panel, group and menu/split buttons
//                               open nested blocks; button, combo, fontcombo, edit, check,
//                               label and separator are elements; small= and large= of an
//                               application or category line name its image strips (bitmap
//                               ids), of an element its image indexes in them
#include <cstdlib>

#include "rcl.h"

namespace rcl {
namespace {

// The Windows values for menu items. They are separate bits, so a grayed popup is 0x10 | 0x1 =
// 0x11.
constexpr std::uint32_t MF_GRAYED = 0x1, MF_CHECKED = 0x8, MF_POPUP = 0x10, MF_SEPARATOR = 0x800;
// The Windows accelerator bits. FVIRTKEY says that the key number is a virtual key code and not a
// character.
constexpr std::uint32_t FVIRTKEY = 0x1, FSHIFT = 0x4, FCONTROL = 0x8, FALT = 0x10;

// Splits at the first '=', so "tooltip=a=b" gives "tooltip" and "a=b". A bare word comes back with
// an empty key, which is how ribbon_line_of tells flags from settings.
std::pair<std::string, std::string> split_kv(const std::string& s) {
    std::size_t eq = s.find('=');
    if (eq == std::string::npos) return {"", s};
    return {s.substr(0, eq), s.substr(eq + 1)};
}

// Base 0 accepts decimal, 0x hex and octal with a leading zero: "16", "0x10" and "020" are all 16.
// The whole text must be used up, so "16px" is an error, as is an empty text.
long num(const std::string& s, const where& at, const char* what) {
    char* end = nullptr;
    long v = s.empty() ? 0 : std::strtol(s.c_str(), &end, 0);
    if (s.empty() || !end || *end) throw error(at.file, at.line, std::string("bad ") + what + " '" + s + "'");
    return v;
}

// A quoted "end", or an end followed by more words, does not close a block; it goes on to the
// block's own line reader.
bool is_end(const std::vector<tok>& t) { return t.size() == 1 && !t[0].quoted && t[0].text == "end"; }

struct vk_name {
    const char* name;
    long code;
};
// Names must match exactly, including case. A key that is not listed can still be given by its
// number.
const vk_name kVk[] = {
    {"VK_BACK", 0x08},  {"VK_TAB", 0x09},   {"VK_RETURN", 0x0D}, {"VK_ESCAPE", 0x1B}, {"VK_SPACE", 0x20},
    {"VK_PRIOR", 0x21}, {"VK_NEXT", 0x22},  {"VK_END", 0x23},    {"VK_HOME", 0x24},   {"VK_LEFT", 0x25},
    {"VK_UP", 0x26},    {"VK_RIGHT", 0x27}, {"VK_DOWN", 0x28},   {"VK_INSERT", 0x2D}, {"VK_DELETE", 0x2E},
    {"VK_F1", 0x70},    {"VK_F2", 0x71},    {"VK_F3", 0x72},     {"VK_F4", 0x73},     {"VK_F5", 0x74},
    {"VK_F6", 0x75},    {"VK_F7", 0x76},    {"VK_F8", 0x77},     {"VK_F9", 0x78},     {"VK_F10", 0x79},
    {"VK_F11", 0x7A},   {"VK_F12", 0x7B},
};

// Adds one line to the menu that begin_frame_block pushed last. The tree is stored flat: each line
// carries its depth, and a popup's children follow it one level deeper.
void menu_line_of(const std::vector<tok>& t, const where& at, resource_source& src, frame_block& b) {
    menu& m = src.menus.back();
    menu_line l;
    l.at = at;
    // b.depth counts the menu block itself, so a top line has depth 0. It is read before a popup
    // raises it: a first popup gets 0 and leaves b.depth at 2, so its items get 1.
    l.depth = b.depth - 1;
    // A quoted first word gives an empty kind, which matches no statement and ends in the error
    // below.
    l.kind = t[0].quoted ? "" : t[0].text;
    std::size_t next = 1;
    if (l.kind == "separator") {
        if (t.size() != 1) throw error(at.file, at.line, "separator takes no arguments");
        l.flags = MF_SEPARATOR;
    } else if (l.kind == "popup") {
        if (t.size() < 2 || !t[1].quoted) throw error(at.file, at.line, "popup needs a \"text\"");
        l.text = t[1].text;
        l.flags = MF_POPUP;
        next = 2;
        ++b.depth;
    } else if (l.kind == "item") {
        if (t.size() < 3 || !t[2].quoted) throw error(at.file, at.line, "item needs an id and a \"text\"");
        // The id may still be a bare name here; resolve_frame deals with it once parsing is over.
        l.id = parse_idref(t[1], at, src);
        l.text = t[2].text;
        next = 3;
    } else {
        throw error(at.file, at.line, "unknown menu statement '" + t[0].text + "'");
    }
    // Flags are ORed onto the kind's own bit and can come in any order. A separator never gets
    // here with words left.
    for (std::size_t i = next; i < t.size(); ++i) {
        if (t[i].text == "grayed")
            l.flags |= MF_GRAYED;
        else if (t[i].text == "checked")
            l.flags |= MF_CHECKED;
        else
            throw error(at.file, at.line, "unknown flag '" + t[i].text + "' for " + l.kind);
    }
    if (l.depth == 0 && l.kind != "popup" && b.depth == 1 && l.kind == "separator")
        throw error(at.file, at.line, "a separator belongs in a popup");
    m.lines.push_back(std::move(l));
}

// A quoted key is a character, while an unquoted one is a VK_ name or a number. Unlike the menu
// and ribbon readers it leaves the depth alone, so the first "end" closes the table.
void accel_line_of(const std::vector<tok>& t, const where& at, resource_source& src) {
    if (t.size() < 2) throw error(at.file, at.line, "an accelerator is: key id [ctrl shift alt virtkey]");
    accel_line l;
    bool quoted_key = t[0].quoted;
    if (quoted_key) {
        // The size is in bytes, so a character that takes two or more bytes in UTF-8 is refused.
        if (t[0].text.size() != 1) throw error(at.file, at.line, "an accelerator key is one character");
        l.key = static_cast<unsigned char>(t[0].text[0]);
    } else {
        bool found = false;
        for (const vk_name& v : kVk)
            if (t[0].text == v.name) {
                l.key = v.code;
                found = true;
            }
        if (!found) l.key = num(t[0].text, at, "key");
        // Both unquoted forms, name and number, are virtual key codes.
        l.virt |= FVIRTKEY;
    }
    l.cmd = parse_idref(t[1], at, src);
    // Every flag also sets FVIRTKEY, and that is what turns a quoted small letter into its key
    // code. For "s" with ctrl, virt becomes 0x8 | 0x1 = 0x9 and key goes from 0x73 to 0x53.
    // Without flags it stays the character 0x73.
    for (std::size_t i = 2; i < t.size(); ++i) {
        const std::string& f = t[i].text;
        if (f == "ctrl")
            l.virt |= FCONTROL | FVIRTKEY;
        else if (f == "shift")
            l.virt |= FSHIFT | FVIRTKEY;
        else if (f == "alt")
            l.virt |= FALT | FVIRTKEY;
        else if (f == "virtkey")
            l.virt |= FVIRTKEY;
        else
            throw error(at.file, at.line, "unknown flag '" + f + "' for an accelerator");
    }
    // A character key with modifiers names the key, which is its capital.
    if (quoted_key && (l.virt & FVIRTKEY) && l.key >= 'a' && l.key <= 'z') l.key -= 32;
    src.accels.back().lines.push_back(l);
}

// Reads the kind and its fixed arguments, checks the nesting, then takes the options, and appends
// to the last ribbon. As in menus, depth is recorded in a flat list.
void ribbon_line_of(const std::vector<tok>& t, const where& at, resource_source& src, frame_block& b) {
    ribbon_line l;
    l.at = at;
    l.depth = b.depth - 1;
    l.kind = t[0].quoted ? "" : t[0].text;
    l.id.has_value = true;  // lines without an id have id 0
    l.id.at = at;
    std::size_t next = 1;
    // Set by the kind or by the menu and split flags. The depth is raised once at the end, so the
    // line itself keeps its parent's level.
    bool opens = false;
    if (l.kind == "application" || l.kind == "category" || l.kind == "panel") {
        if (t.size() < 2 || !t[1].quoted) throw error(at.file, at.line, l.kind + " needs a \"text\"");
        l.text = t[1].text;
        next = 2;
        opens = true;
    } else if (l.kind == "group") {
        opens = true;
    } else if (l.kind == "separator") {
    } else if (l.kind == "button" || l.kind == "combo" || l.kind == "fontcombo" || l.kind == "edit" ||
               l.kind == "check" || l.kind == "label") {
        if (t.size() < 3 || !t[2].quoted)
            throw error(at.file, at.line, l.kind + " needs an id and a \"text\"");
        l.id = parse_idref(t[1], at, src);
        l.text = t[2].text;
        next = 3;
    } else {
        throw error(at.file, at.line, "unknown ribbon statement '" + t[0].text + "'");
    }
    // Depth 0 is directly in the ribbon block and depth 1 is one block further in.
    if (l.kind == "category" && l.depth != 0) throw error(at.file, at.line, "a category belongs at the top");
    if (l.kind == "application" && l.depth != 0)
        throw error(at.file, at.line, "the application menu belongs at the top");
    if (l.kind == "panel" && l.depth != 1) throw error(at.file, at.line, "a panel belongs in a category");
    for (std::size_t i = next; i < t.size(); ++i) {
        // The tokenizer has already joined and unquoted the token, so tooltip="Save all" arrives
        // as tooltip=Save all.
        auto [key, val] = split_kv(t[i].text);
        if (key == "keytip") {
            l.keytip = val;
        } else if (key == "tooltip") {
            l.tooltip = val;
        } else if (key == "description") {
            l.description = val;
        } else if (key == "width") {
            l.width = static_cast<int>(num(val, at, "width"));
        } else if (key == "dropheight") {
            l.dropheight = static_cast<int>(num(val, at, "height"));
        } else if ((key == "small" || key == "large") && (l.kind == "application" || l.kind == "category")) {
            (key == "small" ? l.small_strip : l.large_strip) = parse_idref(tok{val, false}, at, src);
        } else if (key == "small") {
            // For anything but an application or category line this is an index into a strip, so
            // it must be a number and needs no resolving.
            l.small_image = static_cast<int>(num(val, at, "image"));
        } else if (key == "large") {
            l.large_image = static_cast<int>(num(val, at, "image"));
        } else if (key == "items" && (l.kind == "combo" || l.kind == "fontcombo")) {
            // Items are kept as one text with line breaks between them; "A|B|C" holds three items.
            l.items = val;
            for (char& c : l.items)
                if (c == '|') c = '\n';
        } else if (key == "data" && l.kind == "combo") {
            // For "10|20" the first bar is at 2, giving 10 and s = 3; then bar is the size 5,
            // giving 20 and s = 6, which ends the loop. An empty part, as in "10||20" or after a
            // last bar, is refused by num.
            std::size_t s = 0;
            while (s <= val.size()) {
                std::size_t bar = val.find('|', s);
                if (bar == std::string::npos) bar = val.size();
                l.item_data.push_back(num(val.substr(s, bar - s), at, "item data"));
                s = bar + 1;
            }
        } else if (key.empty() && val == "fixedlist" && (l.kind == "combo" || l.kind == "fontcombo")) {
            // These option bits are written unchanged into the generated table, so their values
            // must agree with the code that reads it.
            l.flags |= 1u;
        } else if (key.empty() && val == "edit" && (l.kind == "combo" || l.kind == "fontcombo")) {
            l.flags |= 2u;
        } else if (key.empty() && val == "toggle" && l.kind == "button") {
            l.flags |= 4u;
        } else if (key.empty() && val == "menu" && l.kind == "button") {
            l.flags |= 8u;
            opens = true;
        } else if (key.empty() && val == "split" && l.kind == "button") {
            l.flags |= 16u;
            opens = true;
        } else if (key.empty() && val == "alwaysdesc" && l.kind == "button") {
            l.flags |= 32u;
        } else {
            throw error(at.file, at.line, "unknown flag '" + t[i].text + "' for " + l.kind);
        }
    }
    // Checked after the loop so that items= and data= can come in either order. Two line breaks
    // mean three items, and data= without items counts as zero items and fails.
    if (!l.item_data.empty()) {
        std::size_t n = l.items.empty() ? 0 : 1;
        for (char c : l.items) n += c == '\n';
        if (n != l.item_data.size()) throw error(at.file, at.line, "data= needs one value per item");
    }
    if (opens) ++b.depth;
    src.ribbons.back().lines.push_back(std::move(l));
}

}  // namespace

// Opens a block if the line starts one. False means the line is some other statement, while a
// malformed opening line throws. The caller must not have a block open, since b is overwritten.
bool begin_frame_block(const std::vector<tok>& t, const where& at, resource_source& src, frame_block& b) {
    if (t.empty() || t[0].quoted) return false;
    const std::string& w = t[0].text;
    if (w == "menu") {
        if (t.size() < 2 || t.size() > 3 || (t.size() == 3 && !t[2].quoted))
            throw error(at.file, at.line, "menu is: menu id [\"name\"]");
        menu m;
        m.at = at;
        m.id = parse_idref(t[1], at, src);
        if (t.size() == 3) m.name = t[2].text;
        // The empty table goes into src at once, because the line readers find their target with
        // back().
        src.menus.push_back(std::move(m));
        b.kind = frame_block::in_menu;
    } else if (w == "accelerators") {
        if (t.size() != 2) throw error(at.file, at.line, "accelerators is: accelerators id");
        accel_table a;
        a.at = at;
        a.id = parse_idref(t[1], at, src);
        src.accels.push_back(std::move(a));
        b.kind = frame_block::in_accel;
    } else if (w == "ribbon") {
        if (t.size() != 2) throw error(at.file, at.line, "ribbon is: ribbon id");
        ribbon r;
        r.at = at;
        r.id = parse_idref(t[1], at, src);
        src.ribbons.push_back(std::move(r));
        b.kind = frame_block::in_ribbon;
    } else {
        return false;
    }
    // The block itself is the first level, so its own "end" brings the count to 0.
    b.depth = 1;
    return true;
}

// Takes each line after the opening one until the block closes. In a menu with one popup the depth
// runs 1, 2 at the popup, 1 at the first "end" and 0 at the second, which makes b inactive.
void parse_frame_line(const std::vector<tok>& t, const where& at, resource_source& src, frame_block& b) {
    if (is_end(t)) {
        if (--b.depth == 0) b.kind = frame_block::none;
        return;
    }
    switch (b.kind) {
    case frame_block::in_menu: menu_line_of(t, at, src, b); break;
    case frame_block::in_accel: accel_line_of(t, at, src); break;
    case frame_block::in_ribbon: ribbon_line_of(t, at, src, b); break;
    default: break;
    }
}

}  // namespace rcl
