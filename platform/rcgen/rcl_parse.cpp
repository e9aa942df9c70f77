// Reading the line format: one statement a line, blocks closed by "end",
// '#' comments, quoted UTF-8 texts with \" \\ \n \t \xHH escapes.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "rcl.h"

namespace rcl {
namespace {

// The flag survives the removal of the quotes, so later code can tell the text "end" from the word
// end.
struct token {
    std::string text;
    bool quoted = false;  // the whole token was a quoted text
};

// Returns -1 for anything that is not a hex digit, which the callers test before doing arithmetic.
int hexval(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Splits a line at blanks, but a quoted part may sit inside a token and hold blanks itself:
// type="A B" is the single token type=A B. Escapes work inside quotes only.
std::vector<token> tokenize(const std::string& line, const where& at) {
    std::vector<token> out;
    std::size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // A '#' begins a comment only where a token would start. Inside one it is plain text,
        // which lets mask=#FF00FF through.
        if (i >= n || line[i] == '#') break;
        token t;
        bool any_plain = false;
        // '\r' counts as a blank because parse_file reads in binary mode and CRLF lines keep it.
        while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            if (line[i] != '"') {
                t.text += line[i++];
                any_plain = true;
                continue;
            }
            ++i;  // a quoted part
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    t.text += c;
                    continue;
                }
                // A backslash at the very end of the line leaves closed false, so it is reported
                // as unterminated text.
                if (i >= n) break;
                char e = line[i++];
                switch (e) {
                case '"': t.text += '"'; break;
                case '\\': t.text += '\\'; break;
                case 'n': t.text += '\n'; break;
                case 't': t.text += '\t'; break;
                // Exactly two hex digits are needed and they make one byte: \x41 is 4 * 16 + 1 =
                // 65, an 'A'. A character outside ASCII needs one escape for each UTF-8 byte.
                case 'x': {
                    int h1 = i < n ? hexval(line[i]) : -1;
                    int h2 = i + 1 < n ? hexval(line[i + 1]) : -1;
                    if (h1 < 0 || h2 < 0) throw error(at.file, at.line, "bad \\x escape");
                    t.text += static_cast<char>(h1 * 16 + h2);
                    i += 2;
                    break;
                }
                default: throw error(at.file, at.line, std::string("unknown escape \\") + e);
                }
            }
            if (!closed) throw error(at.file, at.line, "unterminated text");
            t.quoted = !any_plain;
        }
        // An empty quoted text is still a token, so "" can serve as a control's text or a dialog's
        // caption.
        out.push_back(std::move(t));
    }
    return out;
}

// Base 0 allows decimal, 0x hex and octal with a leading zero. The what text names the value in
// the error message.
long number(const std::string& s, const where& at, const char* what) {
    if (s.empty()) throw error(at.file, at.line, std::string("missing ") + what);
    std::size_t used = 0;
    long v = 0;
    try {
        v = std::stol(s, &used, 0);
    } catch (...) {
        // stol throws on text that is no number and on values too large for long. Since s is not
        // empty here, used = 0 makes both fail the length test below, just as "12ab" does with 2
        // of 4 characters used.
        used = 0;
    }
    if (used != s.size()) throw error(at.file, at.line, std::string("bad ") + what + " '" + s + "'");
    return v;
}

// Accepts the form of a C identifier: letters, digits and underscores, without a digit in front.
// This keeps names apart from numbers in parse_id.
bool is_name(const std::string& s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    // The cast matters because isalnum is undefined for negative char values, which UTF-8 bytes
    // can be.
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

// An id is written as NAME=number, NAME or number. The first form also records the name in
// src.names, the second leaves has_value unset for a later resolve step, and the third has no
// name.
idref parse_id(const token& t, const where& at, resource_source& src) {
    if (t.quoted) throw error(at.file, at.line, "an id cannot be a text");
    idref id;
    id.at = at;
    std::size_t eq = t.text.find('=');
    if (eq != std::string::npos) {
        id.name = t.text.substr(0, eq);
        if (!is_name(id.name)) throw error(at.file, at.line, "bad id name '" + id.name + "'");
        id.value = number(t.text.substr(eq + 1), at, "id");
        id.has_value = true;
        // Repeating a name with the same number is allowed, so a definition may appear in several
        // places. A different number is an error that also points to where the name got its value.
        auto it = src.names.find(id.name);
        if (it != src.names.end() && it->second.first != id.value)
            throw error(at.file, at.line,
                        "name " + id.name + " has two values (" + std::to_string(it->second.first) + " at " +
                            it->second.second.file + ":" + std::to_string(it->second.second.line) + ")");
        // emplace does nothing when the name is already there, so the first place stays on record
        // for that message.
        src.names.emplace(id.name, std::make_pair(id.value, at));
        return id;
    }
    if (is_name(t.text)) {
        id.name = t.text;
        return id;
    }
    // "-1" is not a name and comes here, so negative ids are accepted.
    id.value = number(t.text, at, "id");
    id.has_value = true;
    return id;
}

// "key=value" split; empty key when there is no '='.
std::pair<std::string, std::string> keyval(const std::string& s) {
    std::size_t eq = s.find('=');
    if (eq == std::string::npos) return {"", s};
    return {s.substr(0, eq), s.substr(eq + 1)};
}

// Fills v with exactly count numbers, so the caller's array must have that much room. With sep
// 'x', "200x100" gives 200 and 100; hex numbers cannot be used there, as their own x would split
// them.
void parse_geometry(const std::string& s, int* v, int count, const where& at, char sep = ',') {
    std::stringstream ss(s);
    std::string part;
    int i = 0;
    while (std::getline(ss, part, sep)) {
        // Tested before the write, so extra parts cannot run past the end of v.
        if (i >= count) throw error(at.file, at.line, "bad geometry '" + s + "'");
        v[i++] = static_cast<int>(number(part, at, "coordinate"));
    }
    if (i != count) throw error(at.file, at.line, "bad geometry '" + s + "'");
}

// Windows style bits.
constexpr std::uint32_t WS_POPUP = 0x80000000u, WS_CHILD = 0x40000000u, WS_VISIBLE = 0x10000000u,
                        WS_DISABLED = 0x08000000u, WS_CAPTION = 0x00C00000u, WS_BORDER = 0x00800000u,
                        WS_VSCROLL = 0x00200000u, WS_HSCROLL = 0x00100000u, WS_SYSMENU = 0x00080000u,
                        WS_THICKFRAME = 0x00040000u, WS_GROUP = 0x00020000u, WS_TABSTOP = 0x00010000u;
// The low 16 bits of a Windows style depend on the window class, so these dialog bits can equal
// control bits that mean something else.
constexpr std::uint32_t DS_SETFONT = 0x40, DS_MODALFRAME = 0x80, DS_CENTER = 0x0800;
// Extended styles are a separate word and go into exstyle, never into style.
constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x80, WS_EX_CLIENTEDGE = 0x200;

// What a kind word stands for before any flags: its window class and its starting style.
struct kind_info {
    const char* kind;
    const char* wndclass;
    std::uint32_t style;  // besides WS_CHILD | WS_VISIBLE
};
// Several kinds share the Button class and differ in their low style bits. The kinds with an empty
// class must get one from class= or clsid=, or parse_control refuses them.
const kind_info kKinds[] = {
    {"static", "Static", 0x0},
    {"button", "Button", 0x0 | WS_TABSTOP},
    {"defbutton", "Button", 0x1 | WS_TABSTOP},
    {"checkbox", "Button", 0x3 | WS_TABSTOP},
    {"radio", "Button", 0x9},
    {"groupbox", "Button", 0x7},
    {"edit", "Edit", WS_BORDER | WS_TABSTOP},
    {"combo", "ComboBox", 0x3 | WS_TABSTOP},
    {"comboex", "ComboBoxEx32", 0x3 | WS_TABSTOP},
    {"listbox", "ListBox", 0x1 | WS_BORDER | WS_TABSTOP},
    {"listview", "SysListView32", 0x1 | WS_BORDER | WS_TABSTOP},
    {"treeview", "SysTreeView32", WS_BORDER | WS_TABSTOP},
    {"tab", "SysTabControl32", WS_TABSTOP},
    {"progress", "msctls_progress32", WS_BORDER},
    {"animate", "SysAnimate32", 0x0},
    {"updown", "msctls_updown32", 0x20},
    {"monthcal", "SysMonthCal32", WS_TABSTOP},
    {"richedit", "RichEdit20A", WS_BORDER | WS_TABSTOP},
    {"custom", "", 0x0},
    {"activex", "", WS_TABSTOP},
};

// One flag word for certain kinds. The same word can have several rows, since "manual" changes a
// checkbox and a radio in different ways.
struct flag_info {
    const char* kinds;  // space-separated kinds, or "*"
    const char* flag;
    std::uint32_t set;
    // Removed before set is added, for fields that hold a value and not single bits. A checkbox
    // starts with 0x3; "3state" clears 0xF and sets 0x6, where a plain OR would give 0x7.
    std::uint32_t clear;
};
// Kind flags; the button variants also change the low type nibble.
const flag_info kFlags[] = {
    {"static", "center", 0x1, 0xF},
    {"static", "right", 0x2, 0xF},
    {"static", "etched", 0x12, 0x1F},
    {"static", "sunken", 0x1000, 0},
    {"static", "notify", 0x100, 0},
    {"static", "noprefix", 0x80, 0},
    {"static", "link", 0x100, 0},
    {"button defbutton checkbox radio groupbox", "multiline", 0x2000, 0},
    {"checkbox", "3state", 0x6, 0xF},
    {"checkbox", "manual", 0x0, 0x1},
    {"radio", "manual", 0x4, 0xF},
    {"button defbutton", "manual", 0, 0},
    {"edit richedit", "multiline", 0x4 | 0x40, 0},
    {"edit", "readonly", 0x800, 0},
    {"edit", "password", 0x20, 0},
    {"edit", "number", 0x2000, 0},
    {"edit", "uppercase", 0x8, 0},
    {"edit", "autohscroll", 0x80, 0},
    {"edit richedit", "wantreturn", 0x1000, 0},
    {"richedit", "readonly", 0x800, 0},
    {"combo comboex", "dropdown", 0x2, 0xF},
    {"combo comboex", "sort", 0x100, 0},
    {"combo", "uppercase", 0x2000, 0},
    {"listbox", "sort", 0x2, 0},
    {"listbox", "multisel", 0x8, 0},
    {"listbox", "extendedsel", 0x800, 0},
    {"listview", "singlesel", 0x4, 0},
    {"listview", "noheader", 0x4000, 0},
    {"listview", "showselalways", 0x8, 0},
    {"treeview", "hasbuttons", 0x1, 0},
    {"treeview", "haslines", 0x2, 0},
    {"treeview", "linesatroot", 0x4, 0},
    {"treeview", "showselalways", 0x20, 0},
    {"tab", "vertical", 0x80, 0},
    {"tab", "bottom", 0x2, 0},
    {"animate", "center", 0x1, 0},
    {"animate", "transparent", 0x2, 0},
    {"animate", "autoplay", 0x4, 0},
    {"updown", "autobuddy", 0x10 | 0x4, 0},
    {"updown", "setbuddyint", 0x2, 0},
    {"monthcal", "notoday", 0x10 | 0x8, 0},
    {"*", "disabled", WS_DISABLED, 0},
    {"*", "hidden", 0, WS_VISIBLE},
    {"*", "tabstop", WS_TABSTOP, 0},
    {"*", "notabstop", 0, WS_TABSTOP},
    {"*", "group", WS_GROUP, 0},
    {"*", "border", WS_BORDER, 0},
    {"*", "noborder", 0, WS_BORDER},
    {"*", "hscroll", WS_HSCROLL, 0},
    {"*", "vscroll", WS_VSCROLL, 0},
};

// Compares whole words, so a row for "edit" does not also apply to "richedit".
bool kind_in(const char* kinds, const std::string& kind) {
    if (std::string(kinds) == "*") return true;
    std::stringstream ss(kinds);
    std::string k;
    while (ss >> k)
        if (k == kind) return true;
    return false;
}

// Takes the number forms that number() takes and yields a 32-bit style word: "0x80" and "128" give
// the same bits.
std::uint32_t hexflag(const std::string& v, const where& at) {
    return static_cast<std::uint32_t>(std::stoul(std::to_string(number(v, at, "style"))));
}

// Reads kind, id, text and x,y,w,h, then applies the flags from left to right. The order counts
// where flags touch the same bits: "noborder border" ends with a border, "border noborder" without
// one.
control parse_control(const std::vector<token>& t, const where& at, resource_source& src) {
    control c;
    c.at = at;
    c.kind = t[0].text;
    const kind_info* ki = nullptr;
    for (const kind_info& k : kKinds)
        if (c.kind == k.kind) ki = &k;
    if (!ki) throw error(at.file, at.line, "unknown kind '" + c.kind + "'");
    if (t.size() < 4) throw error(at.file, at.line, "a control needs an id, a text and x,y,w,h");
    c.id = parse_id(t[1], at, src);
    if (!t[2].quoted) throw error(at.file, at.line, "the text of a control must be quoted");
    c.text = t[2].text;
    int g[4];
    parse_geometry(t[3].text, g, 4, at);
    c.x = g[0], c.y = g[1], c.cx = g[2], c.cy = g[3];
    c.wndclass = ki->wndclass;
    // Every control starts as a visible child window; "hidden" takes the visible bit away again.
    c.style = WS_CHILD | WS_VISIBLE | ki->style;
    for (std::size_t i = 4; i < t.size(); ++i) {
        auto [key, val] = keyval(t[i].text);
        // Settings with '=' are finished in this branch, and bare words go on to the flag table.
        if (!key.empty()) {
            if (key == "style") {
                // The bits are added to what is there, so style= cannot switch off a default such
                // as the tab stop; "notabstop" does that.
                c.style |= hexflag(val, at);
            } else if (key == "exstyle") {
                c.exstyle |= hexflag(val, at);
            } else if (key == "class" && c.kind == "custom") {
                c.wndclass = val;
            } else if (key == "clsid" && c.kind == "activex") {
                c.wndclass = val;
            } else if (key == "data" && c.kind == "activex") {
                c.data = val;  // resolved to a path by parse_file
            } else if (key == "items" && (c.kind == "combo" || c.kind == "comboex" || c.kind == "listbox")) {
                // The items are stored as one text separated by line breaks, as on a ribbon combo.
                c.items = val;
                for (char& ch : c.items)
                    if (ch == '|') ch = '\n';
            } else if ((key == "icon" && (c.kind == "static" || ki->wndclass == std::string("Button"))) ||
                       (key == "bitmap" && (c.kind == "static" || ki->wndclass == std::string("Button")))) {
                c.res = number(val, at, "resource id");
                // A static keeps its type in the low five bits, so the picture type replaces the
                // old one: after "right" (0x2), icon= gives 0x3. On a button the picture is an
                // extra bit beside the button type, so it is ORed in.
                if (c.kind == "static")
                    c.style = (c.style & ~0x1Fu) | (key == "icon" ? 0x3u : 0xEu);
                else
                    c.style |= key == "icon" ? 0x40u : 0x80u;
            } else if (key == "clip" && c.kind == "animate") {
                c.res = number(val, at, "clip id");
            } else if (key == "limit" && c.kind == "edit") {
                c.limit = number(val, at, "limit");
            } else {
                throw error(at.file, at.line, "unknown flag '" + t[i].text + "' for " + c.kind);
            }
            continue;
        }
        // Handled apart because the flag table changes style alone, and this bit belongs in
        // exstyle.
        if (val == "clientedge") {
            c.exstyle |= WS_EX_CLIENTEDGE;
            continue;
        }
        const flag_info* fi = nullptr;
        // Flag word and kind must both match, and the first such row is taken.
        for (const flag_info& f : kFlags)
            if (val == f.flag && kind_in(f.kinds, c.kind)) {
                fi = &f;
                break;
            }
        if (!fi) throw error(at.file, at.line, "unknown flag '" + val + "' for " + c.kind);
        c.style = (c.style & ~fi->clear) | fi->set;
    }
    // Tested after the flags, since a custom or activex control gets its class from one of them.
    if (c.wndclass.empty()) throw error(at.file, at.line, c.kind + " needs class= or clsid=");
    return c;
}

// Fills d in place and does not reset it, so the caller has to pass a fresh dialog.
void parse_dialog_header(const std::vector<token>& t, const where& at, dialog& d, resource_source& src) {
    if (t.size() < 4) throw error(at.file, at.line, "dialog needs an id, a caption and WxH");
    d.at = at;
    d.id = parse_id(t[1], at, src);
    if (!t[2].quoted) throw error(at.file, at.line, "the caption must be quoted");
    d.caption = t[2].text;
    int g[2];
    parse_geometry(t[3].text, g, 2, at, 'x');
    d.cx = g[0], d.cy = g[1];
    // Set for every dialog, whether or not the header has a font.
    d.style = DS_SETFONT;
    for (std::size_t i = 4; i < t.size(); ++i) {
        const std::string& w = t[i].text;
        auto [key, val] = keyval(w);
        if (w == "font") {
            // The font takes two more tokens, a quoted face and a size. The bound is checked first
            // so that neither index runs past the end.
            if (i + 2 >= t.size() || !t[i + 1].quoted)
                throw error(at.file, at.line, "font needs \"face\" size");
            d.face = t[i + 1].text;
            d.points = static_cast<int>(number(t[i + 2].text, at, "font size"));
            // Steps over face and size; the loop's own ++i then moves to the next word.
            i += 2;
        } else if (w == "popup") {
            d.style |= WS_POPUP;
        } else if (w == "child") {
            d.style |= WS_CHILD;
        } else if (w == "caption") {
            // WS_CAPTION is two bits and contains WS_BORDER, so a caption brings the border with
            // it.
            d.style |= WS_CAPTION;
        } else if (w == "sysmenu") {
            d.style |= WS_SYSMENU;
        } else if (w == "modalframe") {
            d.style |= DS_MODALFRAME;
        } else if (w == "thickframe") {
            d.style |= WS_THICKFRAME;
        } else if (w == "toolwindow") {
            d.exstyle |= WS_EX_TOOLWINDOW;
        } else if (w == "center") {
            d.style |= DS_CENTER;
        } else if (w == "visible") {
            d.style |= WS_VISIBLE;
        } else if (key == "style") {
            d.style |= hexflag(val, at);
        } else if (key == "exstyle") {
            d.exstyle |= hexflag(val, at);
        } else if (key == "at") {
            int p[2];
            parse_geometry(val, p, 2, at);
            d.x = p[0], d.y = p[1];
            // Marks the position as given, so that at=0,0 differs from no position at all.
            d.has_pos = true;
        } else if (key == "layout" && val == "designed") {
            d.designed = true;
        } else {
            throw error(at.file, at.line, "unknown dialog word '" + w + "'");
        }
    }
    // Tested at the end so that bits from style= count as well. Having neither of the two is
    // accepted.
    if ((d.style & WS_POPUP) && (d.style & WS_CHILD))
        throw error(at.file, at.line, "a dialog is popup or child");
}

// Looks beside the resource file first and then in dirs in their order. The first regular file
// found wins, so a local file hides one of the same name further on.
std::string find_asset_file(const std::string& name, const std::string& file_dir,
                            const std::vector<std::string>& dirs, const where& at) {
    namespace fs = std::filesystem;
    std::vector<std::string> all{file_dir};
    all.insert(all.end(), dirs.begin(), dirs.end());
    for (const std::string& d : all) {
        // If name is an absolute path, the / operator drops d and the name is used as it is.
        fs::path p = fs::path(d) / name;
        // With an error code a directory that cannot be read counts as not found and the search
        // goes on; the other overload would throw.
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    throw error(at.file, at.line, "missing asset '" + name + "'");
}

// Expects '#' and exactly six hex digits. Red and blue change places while green stays: #FF8000 is
// read as 0xFF8000 and returned as 0x000080FF.
std::uint32_t parse_colour(const std::string& v, const where& at) {
    if (v.size() != 7 || v[0] != '#') throw error(at.file, at.line, "bad colour '" + v + "'");
    std::uint32_t rgb = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        int h = hexval(v[i]);
        if (h < 0) throw error(at.file, at.line, "bad colour '" + v + "'");
        rgb = rgb * 16 + static_cast<std::uint32_t>(h);
    }
    // #RRGGBB to 0x00BBGGRR
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

}  // namespace

// Hands the tokens to the block parsers in the shared tok type, as token is private to this file.
std::vector<tok> tokenize_line(const std::string& line, const where& at) {
    std::vector<tok> out;
    for (token& t : tokenize(line, at)) out.push_back({std::move(t.text), t.quoted});
    return out;
}

// Gives the block parsers the same id rules as dialogs and strings, including the record kept in
// src.names.
idref parse_idref(const tok& t, const where& at, resource_source& src) {
    token k;
    k.text = t.text;
    k.quoted = t.quoted;
    return parse_id(k, at, src);
}

// Adds the file's contents to src without clearing it, so several files can be read into one and
// share their names. An error throws midway and leaves in src what was read before it.
void parse_file(const std::string& path, const std::vector<std::string>& asset_dirs, resource_source& src) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw error(path, 0, "cannot read the file");
    // Asset names are tried relative to the resource file's own directory, not the working
    // directory.
    std::string dir = std::filesystem::path(path).parent_path().string();
    std::string line;
    int lineno = 0;
    // Dialogs and strings are tracked by state, while menu, accelerator and ribbon blocks are
    // tracked by fb. A frame block starts only at the top, so at most one of the two is open.
    enum { top, in_dialog, in_strings } state = top;
    dialog cur;
    frame_block fb;
    while (std::getline(in, line)) {
        ++lineno;
        where at{path, lineno};
        std::vector<token> t = tokenize(line, at);
        if (t.empty()) continue;
        // A quoted first token gives an empty word, so it cannot be taken for a keyword or an
        // "end".
        const std::string& w = t[0].quoted ? std::string() : t[0].text;
        // An open frame block comes first and receives every line, even one that begins with
        // "dialog", until its own "end" closes it.
        if (fb.active() || (state == top && (w == "menu" || w == "accelerators" || w == "ribbon"))) {
            std::vector<tok> ft = tokenize_line(line, at);
            if (fb.active())
                parse_frame_line(ft, at, src, fb);
            else
                begin_frame_block(ft, at, src, fb);
            continue;
        }
        if (state == in_dialog) {
            if (w == "end" && t.size() == 1) {
                // The dialog joins src once it is complete. cur must be reset after the move, or
                // styles, position and controls could carry over into the next dialog.
                src.dialogs.push_back(std::move(cur));
                cur = dialog{};
                state = top;
            } else {
                cur.controls.push_back(parse_control(t, at, src));
                // The path is resolved here because this function knows the search directories and
                // parse_control does not.
                if (!cur.controls.back().data.empty())
                    cur.controls.back().data = find_asset_file(cur.controls.back().data, dir, asset_dirs, at);
            }
            continue;
        }
        if (state == in_strings) {
            // The size test leaves room for a string whose id is the name end, since such a line
            // has two tokens.
            if (w == "end" && t.size() == 1) {
                state = top;
                continue;
            }
            if (t.size() != 2 || !t[1].quoted) throw error(path, lineno, "a string line is: id \"text\"");
            src.strings.push_back({parse_id(t[0], at, src), t[1].text});
            continue;
        }
        if (w == "dialog") {
            parse_dialog_header(t, at, cur, src);
            state = in_dialog;
        } else if (w == "name") {
            // name NAME=number: a command id that no element, menu or string carries.
            if (t.size() != 2 || t[1].quoted || t[1].text.find('=') == std::string::npos)
                throw error(path, lineno, "a name line is: name NAME=number");
            // Called for its side effect of recording the name and checking it for conflicts; the
            // returned id is not needed.
            parse_id(t[1], at, src);
        } else if (w == "strings") {
            if (t.size() != 1) throw error(path, lineno, "strings takes no arguments");
            state = in_strings;
        } else if (w == "icon" || w == "bitmap" || w == "animation" || w == "cursor") {
            if (t.size() < 3 || !t[2].quoted) throw error(path, lineno, w + " needs an id and a \"file\"");
            asset a;
            a.at = at;
            a.type = w == "icon" ? "ICON" : w == "bitmap" ? "BITMAP" : w == "cursor" ? "CURSOR" : "ANIMATION";
            // The id may be a bare name that gets its number later, even from a file read after
            // this one.
            a.id = parse_id(t[1], at, src);
            a.path = find_asset_file(t[2].text, dir, asset_dirs, at);
            for (std::size_t i = 3; i < t.size(); ++i) {
                auto [key, val] = keyval(t[i].text);
                if (key == "mask" && w == "bitmap")
                    a.mask = parse_colour(val, at);
                else
                    throw error(path, lineno, "unknown flag '" + t[i].text + "' for " + w);
            }
            src.assets.push_back(std::move(a));
        } else if (w == "data") {
            // data "NAME" type="TYPE" "file"
            if (t.size() != 4 || !t[1].quoted || !t[3].quoted || keyval(t[2].text).first != "type")
                throw error(path, lineno, "data is: data \"NAME\" type=\"TYPE\" \"file\"");
            // This asset is known by its name and its id is left at the default. has_bitmap skips
            // it for that reason, even when the type is BITMAP.
            asset a;
            a.at = at;
            a.name = t[1].text;
            a.type = keyval(t[2].text).second;
            a.path = find_asset_file(t[3].text, dir, asset_dirs, at);
            src.assets.push_back(std::move(a));
        } else {
            throw error(path, lineno, "unknown statement '" + t[0].text + "'");
        }
    }
    // A block left open at the end of the file is reported at the last line read, not where it
    // began. Blocks cannot continue in another file.
    if (state != top || fb.active()) throw error(path, lineno, "missing 'end'");
}

}  // namespace rcl
