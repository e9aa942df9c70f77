// Building a dialog from its template: the dialog-unit mapping with fixed
// base units per template font (Linux fonts are never measured for the
// table's fonts), controls in template order, group boxes as siblings
// stacked below the others.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "mfc/base/restables.h"
#include "mfc/wnd/ctl_qt.h"
#include "mfc/wnd/dialog.h"

namespace mx {

// Turns a dialog template into live windows. dialog_base_units picks the pixel scale for the
// template's font, mul_div scales dialog units by it, and item_rect gives one control's rectangle
// in pixels. CDialog::build creates the dialog window first and keeps the base units in m_bx and
// m_by, then makes the controls in template order. Windows are created without WS_VISIBLE; a
// control's own visibility is applied once its text and class setup are done.
int mul_div(int a, int b, int c) noexcept {
    // A zero divisor gives -1, which a caller can't tell from a true result of -1.
    if (c == 0) return -1;
    long long p = static_cast<long long>(a) * b;
    long long q = c;
    bool neg = (p < 0) != (q < 0);
    p = p < 0 ? -p : p;
    q = q < 0 ? -q : q;
    // Works on magnitudes so both signs round alike: 7 * 6 / 4 is 10.5, computed as (84 + 4) / 8 =
    // 11, and -7 gives -11.
    long long r = (2 * p + q) / (2 * q);  // halves away from zero
    return static_cast<int>(neg ? -r : r);
}

namespace {

// Compares without regard to ASCII case. The loop ends at the shorter string's end, so the last
// test rejects a mere prefix: "Tahoma" does not match "Tahoma Bold". A null face matches nothing.
bool face_is(const char* face, const char* name) {
    if (!face) return false;
    for (; *face && *name; ++face, ++name) {
        char a = *face, b = *name;
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return *face == *name;
}

// Base units, font pixel size and closed combo box height, all in pixels.
struct units {
    int bx, by, px, combo;
};

}  // namespace

void dialog_base_units(const char* face, int points, int* bx, int* by, int* pixel_size, int* combo_height) {
    units u{6, 13, 11, 21};
    bool small = points == 8 && (face_is(face, "MS Sans Serif") || face_is(face, "MS Shell Dlg") ||
                                 face_is(face, "Microsoft Sans Serif") || face_is(face, "Tahoma"));
    if (small) {
        u = {6, 13, 11, 21};
    } else if (points == 10 && face_is(face, "Microsoft Sans Serif")) {
        u = {7, 16, 13, 24};
    } else {
        // Not in the table: measured once per font, with a log line.
        static std::map<std::pair<std::string, int>, units> measured;
        auto key = std::make_pair(std::string(face ? face : ""), points);
        auto it = measured.find(key);
        if (it == measured.end()) {
            QFont f(QStringLiteral("Liberation Sans"));
            // Points to pixels at 96 dpi: 9 points give 9 * 96 / 72 = 12. Kept at 1 or more
            // because Qt refuses a pixel size of zero.
            int px = std::max(1, mul_div(points, 96, 72));
            f.setPixelSize(px);
            QFontMetrics m(f);
            QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
            // The sample has 52 letters, so the advance over 26 is twice the average width, and
            // adding 1 before halving rounds it: 338 / 26 = 13, then 14 / 2 = 7 for an average of
            // 6.5.
            int w = (m.horizontalAdvance(sample) / 26 + 1) / 2;
            units mu{std::max(1, w), m.height(), px, m.height() + 8};
            std::fprintf(stderr, "dialog font \"%s\" %d has no base-unit row; measured %d x %d\n",
                         key.first.c_str(), points, mu.bx, mu.by);
            it = measured.emplace(key, mu).first;
        }
        u = it->second;
    }
    // Callers pass null for the values they don't need.
    if (bx) *bx = u.bx;
    if (by) *by = u.by;
    if (pixel_size) *pixel_size = u.px;
    if (combo_height) *combo_height = u.combo;
}

RECT item_rect(const dlg_template& t, int index) {
    int bx, by, px, combo;
    dialog_base_units(t.face, t.points, &bx, &by, &px, &combo);
    const dlg_item& it = t.items[index];
    // Right and bottom are scaled from the summed units, so items that touch in the template touch
    // in pixels. At base 6, x 3 and cx 3 give left 5 and right 9, a width of 4, where cx scaled
    // alone would give 5.
    RECT r{mul_div(it.x, bx, 4), mul_div(it.y, by, 8), mul_div(it.x + it.cx, bx, 4),
           mul_div(it.y + it.cy, by, 8)};
    // A combo box's template height includes its dropped list, so the closed height for the font
    // replaces it.
    if (std::strcmp(it.wndclass, "ComboBox") == 0 || std::strcmp(it.wndclass, "ComboBoxEx32") == 0)
        r.bottom = r.top + combo;
    return r;
}

}  // namespace mx

// Returns false at the first window that can't be created; what was made by then is not destroyed
// here.
bool CDialog::build(const mx::dlg_template* t, CWnd* parent) {
    mx::ensure_controls();
    int px, combo;
    mx::dialog_base_units(t->face, t->points, &m_bx, &m_by, &px, &combo);
    int cw = mx::mul_div(t->cx, m_bx, 4), ch = mx::mul_div(t->cy, m_by, 8);
    m_template_size = SIZE{cw, ch};
    bool child = (t->style & WS_CHILD) != 0;
    DWORD style = t->style & ~static_cast<DWORD>(WS_VISIBLE);
    if (!child) style |= WS_POPUP;
    CWnd* owner = parent;
    if (!child && !owner) owner = nullptr;
    RECT rc{0, 0, cw, ch};
    if (t->has_pos) {
        rc.left = mx::mul_div(t->x, m_bx, 4);
        rc.top = mx::mul_div(t->y, m_by, 8);
        rc.right = rc.left + cw;
        rc.bottom = rc.top + ch;
    }
    if (!CWnd::CreateEx(t->exstyle, "#32770", t->caption, style, rc, child ? parent : owner, child ? 0 : 0))
        return false;
    QWidget* dw = mx::table_get(m_hWnd)->widget.data();
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(px);
    dw->setFont(f);
    dw->setAutoFillBackground(true);
    if (!child) {
        dw->setFixedSize(cw, ch);
        if (!(t->style & WS_CAPTION)) dw->setWindowFlag(Qt::FramelessWindowHint, true);
        // A position given in the template wins over DS_CENTER.
        if ((t->style & DS_CENTER) && !t->has_pos) CenterWindow(parent);
    }
    for (std::size_t i = 0; i < t->count; ++i) {
        const mx::dlg_item& it = t->items[i];
        RECT r = mx::item_rect(*t, static_cast<int>(i));
        CWnd maker;
        DWORD cs = it.style | WS_CHILD;
        // Created hidden and without text: the text follows as WM_SETTEXT once the control's
        // procedure is attached.
        if (!maker.CreateEx(it.exstyle, it.wndclass, "", cs & ~static_cast<DWORD>(WS_VISIBLE), r, this,
                            static_cast<UINT>(it.id)))
            return false;
        // Without Detach, maker would take the new window down with it at the end of this pass.
        HWND h = maker.Detach();
        mx::attach_control_proc(h);
        mx::window_record* rec = mx::table_get(h);
        if (it.text && *it.text) ::SendMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(it.text));
        // An activex control's saved properties (rcgen's data= asset) are
        // handed to its class as the window property "MxActiveXData".
        if (it.wndclass[0] == '{') {
            char key[32];
            // Dialog 120 with control 1005 looks for the asset "120:1005".
            std::snprintf(key, sizeof key, "%d:%d", t->id, it.id);
            if (const mx::asset_res* a = mx::find_asset("ACTIVEX", 0, key))
                ::SetPropA(h, "MxActiveXData", const_cast<mx::asset_res*>(a));
        }
        if (const mx::control_class* c = mx::find_control(it.wndclass); c && c->init) c->init(h, it);
        // Looked up again, since the messages and the class's init have run in between and the
        // record may be gone.
        rec = mx::table_get(h);
        if (!rec) return false;
        if (rec->widget) {
            // The low four bits hold the button type. Lowered, the frame can't cover the controls
            // drawn inside it.
            if ((it.style & 0xF) == BS_GROUPBOX && std::strcmp(it.wndclass, "Button") == 0)
                rec->widget->lower();
            // A control without WS_VISIBLE stays hidden when the dialog shows.
            if (it.style & WS_VISIBLE)
                rec->widget->show();
            else
                rec->widget->hide();
        }
        // Creation left this bit out, and the keyboard code reads it from the record to decide
        // which controls can take Tab or a mnemonic.
        if (it.style & WS_VISIBLE) rec->style |= WS_VISIBLE;
    }
    return true;
}
