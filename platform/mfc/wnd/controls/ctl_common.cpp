// What the controls share: registration, notifications to the parent, the
// program-change guard and the default procedure.
#include <QPixmap>

#include <algorithm>
#include <cstring>
#include <map>

#include "mfc/base/textcodec.h"
#include "mfc/wnd/ctl_qt.h"
#include "mfc/wnd/gdibridge.h"

namespace mx {
namespace {

// Joins the controls to the window table and gives their procedures shared services.
// register_control files a control under its window class name; attach_control_proc later finds it
// by the name in a window's record and installs its procedure, so registration has to come first.
// Notifications look up the control's record and deliver a message to its parent, and
// control_default answers the text and font messages a procedure leaves to it. The map is a
// function-local static, built on first use, so a registration during static initialisation finds
// it ready.
std::map<std::string, control_class>& classes() {
    static std::map<std::string, control_class> c;
    return c;
}
int g_program = 0;

}  // namespace

void register_control(const control_class& c) {
    // A second registration under the same name replaces the first entry in this map.
    classes()[c.wndclass] = c;
    register_widget_factory(c.wndclass, c.widget);
    register_window_class(c.wndclass, c.object);
}

const control_class* find_control(const char* wndclass) noexcept {
    if (!wndclass) return nullptr;
    auto it = classes().find(wndclass);
    // Map nodes stay put, so the pointer remains good while other classes are registered.
    return it == classes().end() ? nullptr : &it->second;
}

void attach_control_proc(HWND w) noexcept {
    window_record* r = table_get(w);
    if (!r) return;
    if (const control_class* c = find_control(r->wndclass.c_str())) r->proc = c->proc;
}

void notify_command(HWND ctl, int code) {
    window_record* r = table_get(ctl);
    if (!r || !table_get(r->parent)) return;
    // The control's id goes in the low word and the code in the high one: id 5 with EN_CHANGE
    // (0x0300) makes 0x03000005.
    deliver(r->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(r->id), static_cast<WORD>(code)),
            reinterpret_cast<LPARAM>(ctl));
}

LRESULT notify_parent(HWND ctl, NMHDR* hdr, int code) {
    window_record* r = table_get(ctl);
    // The 0 returned here reads like a parent that did not object.
    if (!r || !table_get(r->parent) || !hdr) return 0;
    hdr->hwndFrom = ctl;
    hdr->idFrom = static_cast<UINT_PTR>(r->id);
    hdr->code = static_cast<UINT>(code);
    return deliver(r->parent, WM_NOTIFY, static_cast<WPARAM>(r->id), reinterpret_cast<LPARAM>(hdr));
}

// A count and not a flag, so guards can nest and in_program_change() turns false when the last one
// ends.
program_change::program_change() noexcept { ++g_program; }
program_change::~program_change() { --g_program; }
bool in_program_change() noexcept { return g_program > 0; }

LRESULT copy_out(const std::string& s, char* buf, std::size_t size) {
    if (!buf || !size) return 0;
    // One byte is held back for the terminator: a size of 4 leaves 3 for text. The result counts
    // the text alone.
    std::size_t n = utf8_cut(s.data(), s.size(), size - 1);
    std::memcpy(buf, s.data(), n);
    buf[n] = '\0';
    return static_cast<LRESULT>(n);
}

LRESULT control_default(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    window_record* r = table_get(w);
    if (!r) return 0;
    switch (msg) {
    case WM_SETTEXT:
        r->text = lp ? reinterpret_cast<const char*>(lp) : "";
        // Marks the text as the program's own; text_from_user sets the flag for typed text.
        r->text_from_widget = false;
        return TRUE;
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(r->text.size());
    case WM_GETTEXT: return copy_out(r->text, reinterpret_cast<char*>(lp), wp);
    // Controls take the font they are given, as plain windows do.
    case WM_SETFONT: set_window_font(w, reinterpret_cast<HFONT>(wp), lp != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(window_font(w));
    default: return 0;
    }
}

void text_from_user(HWND w, const std::string& utf8) {
    if (window_record* r = table_get(w)) {
        r->text = utf8;
        r->text_from_widget = true;
    }
}

QString display_text(const std::string& bytes, bool noprefix) {
    QString s = to_qstring(bytes);
    if (noprefix) return s;
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        // "&File" becomes "File" and "A && B" becomes "A & B"; a single & is dropped even at the
        // end.
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += s[i];
    }
    return out;
}

QPixmap load_resource_pixmap(const char* type, int id) {
    const asset_res* a = find_asset(type, id);
    QPixmap p;
    // An unknown asset gives a null pixmap.
    if (a) p.loadFromData(a->data, static_cast<uint>(a->size));
    return p;
}

int compare_nocase(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Unsigned bytes put text beyond ASCII after the letters, where a signed char would sort
        // it first.
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return x < y ? -1 : 1;
    }
    // With equal starts the shorter text comes first: "ab" before "ABC".
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace mx
