// Progress bars, up-down arrows with a buddy, month calendars, animations
// (GIF clips) and rich edits.
#include <QBuffer>
#include <QCalendarWidget>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

#include "mfc/wnd/ctl_qt.h"
#include "win32/ui.h"

// Turns five Qt widgets into Win32-style controls driven by window messages. For each control a
// factory builds the widget, a message procedure reads and changes it, and the CWnd wrappers at
// the end send it messages and convert the results. State with no place in the widget, such as a
// step, a range, a buddy or an event mask, is kept in the window's property map through prop and
// set_prop. User actions travel the other way, from Qt signals to notifications for the parent,
// while changes made under a program_change guard stay silent. register_misc_controls must have
// run before a window of these classes is created, which create_ctl ensures.
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CMonthCalCtrl, CWnd)
IMPLEMENT_DYNAMIC(CAnimateCtrl, CWnd)
IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

namespace mx {
namespace {

// Reads an integer kept in the bits of a HANDLE in the window's property map. An unknown window or
// a name that was never set gives def, so the default of each setting lives at its call sites and
// must be the same at all of them.
template <class T>
T prop(HWND w, const char* name, T def) {
    window_record* r = table_get(w);
    if (!r) return def;
    auto it = r->props.find(name);
    return it == r->props.end() ? def : static_cast<T>(reinterpret_cast<std::intptr_t>(it->second));
}
// Does nothing for an unknown window. A stored zero counts as set: a later prop call then gives 0
// and not its default.
template <class T>
void set_prop(HWND w, const char* name, T v) {
    if (window_record* r = table_get(w))
        r->props[name] = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(v));
}

// ---- progress -----------------------------------------------------------
QWidget* make_progress(QWidget* parent, DWORD) {
    auto* p = new Hosted<QProgressBar>(parent);
    p->setRange(0, 100);
    // A fresh QProgressBar is in its reset state, with a value below the minimum. The explicit
    // zero makes PBM_GETPOS answer 0 from the start.
    p->setValue(0);
    p->setTextVisible(false);
    return p;
}

LRESULT progress_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    auto* p = widget_as<QProgressBar>(w);
    if (!p) return control_default(w, msg, wp, lp);
    // Taken before the switch because the messages that move the bar answer with the position it
    // had before.
    int old = p->value();
    switch (msg) {
    case PBM_SETRANGE: {
        // The old range goes back in one value, minimum in the low word and maximum in the high
        // word: 0 to 100 gives 0x00640000.
        LRESULT prev = MAKELONG(static_cast<WORD>(p->minimum()), static_cast<WORD>(p->maximum()));
        // The casts to short restore the sign: a limit of -10 arrives as the word 0xFFF6 and must
        // not become 65526.
        p->setRange(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
        return prev;
    }
    case PBM_SETRANGE32: {
        // The limits set here are full integers, but the answer has 16 bits for each: an old
        // maximum of 70000 is reported as 4464. PBM_GETRANGE gives the whole value.
        LRESULT prev = MAKELONG(static_cast<WORD>(p->minimum()), static_cast<WORD>(p->maximum()));
        p->setRange(static_cast<int>(wp), static_cast<int>(lp));
        return prev;
    }
    case PBM_GETRANGE: return wp ? p->minimum() : p->maximum();
    // QProgressBar ignores a value outside its range, so without the clamp a position of 120 in 0
    // to 100 would leave the bar where it was and not fill it.
    case PBM_SETPOS: p->setValue(std::clamp(static_cast<int>(wp), p->minimum(), p->maximum())); return old;
    case PBM_DELTAPOS:
        // The cast to int lets the delta be negative. Unlike PBM_STEPIT this stops at the ends: 95
        // plus 10 in a range of 0 to 100 gives 100.
        p->setValue(std::clamp(old + static_cast<int>(wp), p->minimum(), p->maximum()));
        return old;
    case PBM_GETPOS: return old;
    case PBM_SETSTEP: {
        // Until a step is set it is 10, the same default that PBM_STEPIT uses.
        int prev = prop<int>(w, "mx.step", 10);
        set_prop(w, "mx.step", static_cast<int>(wp));
        return prev;
    }
    case PBM_STEPIT: {
        // Past the end the bar starts over from the beginning.
        int next = old + prop<int>(w, "mx.step", 10);
        // With 0 to 100 and a step of 10, a bar at 90 goes to 100, and the next step, 110, puts it
        // back to 0. Landing exactly on the maximum does not wrap.
        p->setValue(next > p->maximum() ? p->minimum() : next);
        return old;
    }
    default: return control_default(w, msg, wp, lp);
    }
}
CWnd* make_progress_object() { return new CProgressCtrl; }

// ---- up-down ------------------------------------------------------------
class updown_widget : public QWidget {
public:
    // Two arrow buttons stacked without gaps. They expand both ways, so they share whatever size
    // the control is given.
    explicit updown_widget(QWidget* parent) : QWidget(parent) {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        up = new QToolButton(this);
        down = new QToolButton(this);
        up->setArrowType(Qt::UpArrow);
        down->setArrowType(Qt::DownArrow);
        for (QToolButton* b : {up, down}) {
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            // A click on an arrow must not take the keyboard focus away from the edit the user is
            // working in.
            b->setFocusPolicy(Qt::NoFocus);
            l->addWidget(b);
        }
    }
    // Owned by this widget as their Qt parent. They are public so that make_updown can connect
    // their clicks.
    QToolButton* up;
    QToolButton* down;
};

// Writes the position into the buddy as decimal text, if the control has UDS_SETBUDDYINT. The
// buddy is kept as a bare handle, so it is looked up in the table each time: a buddy that is unset
// or already destroyed is skipped.
void updown_set_buddy_text(HWND w, int pos) {
    HWND buddy = reinterpret_cast<HWND>(prop<std::intptr_t>(w, "mx.buddy", 0));
    window_record* r = table_get(w);
    if (!r || !table_get(buddy) || !(r->style & UDS_SETBUDDYINT)) return;
    char buf[24];
    std::snprintf(buf, sizeof buf, "%d", pos);
    // The buddy's own EN_CHANGE follows, as for any program change.
    ::SendMessageA(buddy, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(buf));
}

// One click of an arrow, delta being 1 for up and -1 for down. The parent is asked first, then the
// position is stored, then the parent gets WM_VSCROLL, and the buddy's text comes last.
void updown_step(HWND w, int delta) {
    // With no range set, the lower limit is 100 and the upper 0. That is a reversed range, so the
    // up arrow then lowers the position.
    int lo = prop<int>(w, "mx.lo", 100), hi = prop<int>(w, "mx.hi", 0);
    int pos = prop<int>(w, "mx.pos", 0);
    NMUPDOWN nm{};
    nm.iPos = pos;
    // The up arrow moves towards mx.hi whichever way the range runs: with 100 to 0 and a position
    // of 40, a click on up gives a delta of -1 and the position 39.
    nm.iDelta = lo <= hi ? delta : -delta;                // a reversed range counts down
    // The step is read back from nm.iDelta after this call, so a parent that changes iDelta in its
    // handler changes the size of the step.
    if (notify_parent(w, &nm.hdr, UDN_DELTAPOS)) return;  // vetoed
    int next = pos + nm.iDelta;
    int a = std::min(lo, hi), b = std::max(lo, hi);
    // std::clamp needs its bounds in ascending order, hence the sorted pair and not lo and hi. The
    // position stops at the ends and does not wrap.
    next = std::clamp(next, a, b);
    // At the end of the range a further click sends no WM_VSCROLL and leaves the buddy's text
    // alone.
    if (next == pos) return;
    // Stored before the parent is told, so that a WM_VSCROLL handler asking for the position gets
    // the new one.
    set_prop(w, "mx.pos", next);
    // Looked up only now, because the UDN_DELTAPOS handler may have destroyed the window.
    window_record* r = table_get(w);
    // The message has 16 bits for the position: 70000 arrives as 4464. A handler for a wide range
    // has to ask with UDM_GETPOS32.
    if (r && table_get(r->parent))
        deliver(r->parent, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(next)),
                reinterpret_cast<LPARAM>(w));
    updown_set_buddy_text(w, next);
}

QWidget* make_updown(QWidget* parent, DWORD) {
    auto* u = new Hosted<updown_widget>(parent);
    // The factory is not given a window handle, so the handle is looked up at each click. With u
    // as the context object the connection ends when the widget does.
    QObject::connect(u->up, &QToolButton::clicked, u, [u] {
        if (HWND w = table_from_widget(u)) updown_step(w, 1);
    });
    QObject::connect(u->down, &QToolButton::clicked, u, [u] {
        if (HWND w = table_from_widget(u)) updown_step(w, -1);
    });
    return u;
}

LRESULT updown_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case UDM_SETRANGE:
        // The lower limit sits in the high word and the upper in the low word, the reverse of
        // PBM_SETRANGE. CSpinButtonCtrl::SetRange packs them to match.
        set_prop(w, "mx.lo", static_cast<short>(HIWORD(lp)));
        set_prop(w, "mx.hi", static_cast<short>(LOWORD(lp)));
        return 0;
    case UDM_SETRANGE32:
        set_prop(w, "mx.lo", static_cast<int>(wp));
        set_prop(w, "mx.hi", static_cast<int>(lp));
        return 0;
    case UDM_GETRANGE32:
        // Either pointer may be null when the caller wants one limit only.
        if (wp) *reinterpret_cast<int*>(wp) = prop<int>(w, "mx.lo", 100);
        if (lp) *reinterpret_cast<int*>(lp) = prop<int>(w, "mx.hi", 0);
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        int old = prop<int>(w, "mx.pos", 0);
        // UDM_SETPOS carries a signed 16-bit position in the low word, so 0xFFFF means -1.
        // UDM_SETPOS32 uses the whole integer.
        int v = msg == UDM_SETPOS ? static_cast<short>(LOWORD(lp)) : static_cast<int>(lp);
        int lo = prop<int>(w, "mx.lo", 100), hi = prop<int>(w, "mx.hi", 0);
        // The range may be reversed, so its limits are sorted first: with 100 to 0, a position of
        // 150 becomes 100.
        v = std::clamp(v, std::min(lo, hi), std::max(lo, hi));
        set_prop(w, "mx.pos", v);
        // A position set by the program updates the buddy, but the parent gets neither
        // UDN_DELTAPOS nor WM_VSCROLL.
        updown_set_buddy_text(w, v);
        return old;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: return prop<int>(w, "mx.pos", 0);
    case UDM_SETBUDDY: {
        LRESULT old = prop<std::intptr_t>(w, "mx.buddy", 0);
        // Only the handle is noted. The buddy's text first changes with the next position that is
        // set or clicked.
        set_prop(w, "mx.buddy", reinterpret_cast<std::intptr_t>(reinterpret_cast<HWND>(wp)));
        return old;
    }
    case UDM_GETBUDDY: return prop<std::intptr_t>(w, "mx.buddy", 0);
    default: return control_default(w, msg, wp, lp);
    }
}

// Runs for a control made from a dialog template and gives a UDS_AUTOBUDDY control its buddy.
void updown_init(HWND w, const dlg_item& item) {
    window_record* r = table_get(w);
    window_record* p = r ? table_get(r->parent) : nullptr;
    if (!p || !(item.style & UDS_AUTOBUDDY)) return;
    // The buddy is the control before it in template order.
    auto it = std::find(p->children.begin(), p->children.end(), w);
    // The first child has nothing before it, and end means the window is not among its parent's
    // children. In both cases no buddy is set.
    if (it != p->children.begin() && it != p->children.end())
        updown_proc(w, UDM_SETBUDDY, reinterpret_cast<WPARAM>(*(it - 1)), 0);
}
CWnd* make_updown_object() { return new CSpinButtonCtrl; }

// ---- month calendar ------------------------------------------------------
QWidget* make_monthcal(QWidget* parent, DWORD style) {
    auto* c = new Hosted<QCalendarWidget>(parent);
    c->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    c->setGridVisible(false);
    (void)style;
    // Shared by both signals below: sends the selected day to the parent under the given
    // notification code.
    auto sel = [c](int code) {
        HWND w = table_from_widget(c);
        // QCalendarWidget emits selectionChanged for program changes too. The guard held by
        // MCM_SETCURSEL is what stops them here.
        if (!w || in_program_change()) return;
        NMSELCHANGE nm{};
        QDate d = c->selectedDate();
        nm.stSelStart.wYear = static_cast<WORD>(d.year());
        nm.stSelStart.wMonth = static_cast<WORD>(d.month());
        nm.stSelStart.wDay = static_cast<WORD>(d.day());
        // Qt numbers the days from Monday 1 to Sunday 7, SYSTEMTIME from Sunday 0 to Saturday 6.
        // The remainder turns 7 into 0 and keeps the rest.
        nm.stSelStart.wDayOfWeek = static_cast<WORD>(d.dayOfWeek() % 7);
        // One day is selected at a time, so the selection starts and ends on it.
        nm.stSelEnd = nm.stSelStart;
        notify_parent(w, &nm.nmhdr, code);
    };
    // Moving the selection with the keys gives MCN_SELCHANGE without MCN_SELECT, and a click on
    // the day already selected gives MCN_SELECT alone.
    QObject::connect(c, &QCalendarWidget::selectionChanged, c, [sel] { sel(MCN_SELCHANGE); });
    QObject::connect(c, &QCalendarWidget::clicked, c, [sel](QDate) { sel(MCN_SELECT); });
    return c;
}

LRESULT monthcal_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    auto* c = widget_as<QCalendarWidget>(w);
    if (!c) return control_default(w, msg, wp, lp);
    switch (msg) {
    case MCM_GETCURSEL: {
        auto* st = reinterpret_cast<SYSTEMTIME*>(lp);
        if (!st) return FALSE;
        // Only the date is filled in below. The clearing that follows leaves the time fields at
        // zero.
        QDate d = c->selectedDate();
        *st = SYSTEMTIME{};
        st->wYear = static_cast<WORD>(d.year());
        st->wMonth = static_cast<WORD>(d.month());
        st->wDay = static_cast<WORD>(d.day());
        st->wDayOfWeek = static_cast<WORD>(d.dayOfWeek() % 7);
        return TRUE;
    }
    case MCM_SETCURSEL: {
        auto* st = reinterpret_cast<const SYSTEMTIME*>(lp);
        if (!st) return FALSE;
        QDate d(st->wYear, st->wMonth, st->wDay);
        // A date that does not exist, such as 31 February, is refused and the selection stays.
        if (!d.isValid()) return FALSE;
        program_change guard;
        c->setSelectedDate(d);
        return TRUE;
    }
    case MCM_SETCOLOR: {
        COLORREF col = static_cast<COLORREF>(lp);
        QColor q(GetRValue(col), GetGValue(col), GetBValue(col));
        QPalette pal = c->palette();
        // The region picks a palette role. One not listed here leaves the palette as it was.
        if (wp == MCSC_TITLEBK) pal.setColor(QPalette::Highlight, q);
        if (wp == MCSC_BACKGROUND) pal.setColor(QPalette::Base, q);
        if (wp == MCSC_TEXT) pal.setColor(QPalette::Text, q);
        if (wp == MCSC_TITLETEXT) pal.setColor(QPalette::HighlightedText, q);
        c->setPalette(pal);
        COLORREF prev = prop<COLORREF>(w, wp == MCSC_TITLEBK ? "mx.titlebk" : "mx.colour", 0);
        set_prop(w, wp == MCSC_TITLEBK ? "mx.titlebk" : "mx.colour", col);
        return static_cast<LRESULT>(prev);
    }
    default: return control_default(w, msg, wp, lp);
    }
}
CWnd* make_monthcal_object() { return new CMonthCalCtrl; }

// ---- animation -------------------------------------------------------------
QWidget* make_animate(QWidget* parent, DWORD style) {
    auto* l = new Hosted<QLabel>(parent);
    l->setAlignment((style & ACS_CENTER) ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignTop));
    return l;
}

LRESULT animate_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    auto* l = widget_as<QLabel>(w);
    if (!l) return control_default(w, msg, wp, lp);
    switch (msg) {
    case ACM_OPENA: {
        // The old clip goes first, whatever follows: if the new one cannot be opened, the label is
        // left empty. QLabel does not own its movie, so it is detached and then deleted here.
        if (QMovie* old = l->movie()) {
            l->setMovie(nullptr);
            delete old;
        }
        if (!lp) return TRUE;  // closes the clip
        // The parameter carries a resource number in its low 16 bits, not a file name.
        int id = static_cast<int>(static_cast<std::uintptr_t>(lp) & 0xFFFF);
        const asset_res* a = find_asset("ANIMATION", id);
        if (!a) return FALSE;
        // QMovie reads its frames from the buffer while it plays, so the buffer has to live on
        // after this function. The label owns both.
        auto* buf = new QBuffer(l);
        buf->setData(reinterpret_cast<const char*>(a->data), static_cast<int>(a->size));
        auto* m = new QMovie(buf, QByteArray(), l);
        if (!m->isValid()) {
            delete m;
            return FALSE;
        }
        l->setMovie(m);
        // Shows the first frame at once, so that a clip without ACS_AUTOPLAY is visible before it
        // is played.
        m->jumpToFrame(0);
        window_record* r = table_get(w);
        if (r && (r->style & ACS_AUTOPLAY)) m->start();
        return TRUE;
    }
    case ACM_PLAY:
        if (QMovie* m = l->movie()) {
            m->start();
            return TRUE;
        }
        return FALSE;
    case ACM_STOP:
        if (QMovie* m = l->movie()) {
            // QMovie starts again from the first frame when ACM_PLAY follows a stop.
            m->stop();
            return TRUE;
        }
        return FALSE;
    default: return control_default(w, msg, wp, lp);
    }
}

void animate_init(HWND w, const dlg_item& item) {
    // A template item without a resource is skipped, since a zero parameter would mean closing the
    // clip.
    if (item.res) animate_proc(w, ACM_OPENA, 0, static_cast<LPARAM>(item.res));
}
CWnd* make_animate_object() { return new CAnimateCtrl; }

// ---- rich edit ------------------------------------------------------------
QWidget* make_richedit(QWidget* parent, DWORD style) {
    // EN_SETFOCUS and EN_KILLFOCUS whatever the event mask, as the system's
    // rich edit sends them.
    auto* e = new Hosted<focus_notifier<QTextEdit, EN_SETFOCUS, EN_KILLFOCUS>>(parent);
    // Text pasted by the user comes in plain. Formatting is applied by the program through
    // EM_SETCHARFORMAT.
    e->setAcceptRichText(false);
    e->setReadOnly(style & ES_READONLY);
    if (!(style & ES_MULTILINE)) {
        e->setLineWrapMode(QTextEdit::NoWrap);
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    e->setTabChangesFocus(true);
    QObject::connect(e, &QTextEdit::textChanged, e, [e] {
        HWND w = table_from_widget(e);
        // After a program change the code that made it must bring the window's text up to date
        // itself, as WM_SETTEXT and EM_REPLACESEL do.
        if (!w || in_program_change()) return;
        // The user's typing stops at the limit of EM_EXLIMITTEXT.
        const int limit = static_cast<int>(prop<LPARAM>(w, "mx.exlimit", 32767));
        // The excess is cut from the end of the text, wherever the user typed. With a limit of 10
        // and a full text, a letter typed at position 5 stays, the last letter drops out and the
        // caret is put back at 6.
        if (e->toPlainText().size() > limit) {
            // setPlainText emits textChanged again from inside this handler. The guard makes that
            // nested call return at once.
            program_change guard;
            QTextCursor c = e->textCursor();
            // setPlainText moves the caret to the start, so its position is noted first and
            // restored afterwards.
            const int at = c.position();
            e->setPlainText(e->toPlainText().left(limit));
            c = e->textCursor();
            c.setPosition(std::min(at, limit));
            e->setTextCursor(c);
        }
        // Comes after the cut, so that the stored text is the one on screen, and before EN_CHANGE,
        // so that a handler can already read it.
        text_from_user(w, from_qstring(e->toPlainText()));
        // Only with ENM_CHANGE in the event mask.
        if (prop<DWORD>(w, "mx.evmask", 0) & ENM_CHANGE) notify_command(w, EN_CHANGE);
    });
    return e;
}

LRESULT richedit_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    auto* e = widget_as<QTextEdit>(w);
    window_record* r = table_get(w);
    if (!e || !r) return control_default(w, msg, wp, lp);
    switch (msg) {
    case WM_SETTEXT: {
        // Runs first because the widget is then filled from r->text.
        control_default(w, msg, wp, lp);
        program_change guard;
        // Saved before the text is replaced and merged over the new text below, so that a format
        // set with SetDefaultCharFormat outlives WM_SETTEXT.
        QTextCharFormat f = e->currentCharFormat();
        e->setPlainText(to_qstring(r->text));
        QTextCursor c(e->document());
        c.select(QTextCursor::Document);
        c.mergeCharFormat(f);
        return TRUE;
    }
    case EM_SETEVENTMASK: {
        DWORD old = prop<DWORD>(w, "mx.evmask", 0);
        // Of this mask the code here looks at ENM_CHANGE, when the user edits the text.
        set_prop(w, "mx.evmask", static_cast<DWORD>(lp));
        return old;
    }
    case EM_GETEVENTMASK: return prop<DWORD>(w, "mx.evmask", 0);
    // Zero or a negative limit brings back the default of 32767. Text set by WM_SETTEXT or
    // EM_REPLACESEL is not cut, because the check skips program changes.
    case EM_EXLIMITTEXT: set_prop(w, "mx.exlimit", lp > 0 ? lp : static_cast<LPARAM>(32767)); return 0;
    case EM_SETCHARFORMAT: {
        auto* cf = reinterpret_cast<const CHARFORMAT*>(lp);
        if (!cf) return FALSE;
        QTextCharFormat f;
        // dwMask names the attributes the caller wants to set and dwEffects gives their values.
        // CFM_BOLD with no effects turns bold off, and italic, not being in the mask, keeps its
        // state through the merge.
        if (cf->dwMask & CFM_BOLD) f.setFontWeight((cf->dwEffects & CFE_BOLD) ? QFont::Bold : QFont::Normal);
        if (cf->dwMask & CFM_ITALIC) f.setFontItalic(cf->dwEffects & CFE_ITALIC);
        if (cf->dwMask & CFM_UNDERLINE) f.setFontUnderline(cf->dwEffects & CFE_UNDERLINE);
        if ((cf->dwMask & CFM_COLOR) && !(cf->dwEffects & CFE_AUTOCOLOR))
            f.setForeground(
                QColor(GetRValue(cf->crTextColor), GetGValue(cf->crTextColor), GetBValue(cf->crTextColor)));
        // QTextEdit reports a change of format as a change of text too. Unguarded, the merge would
        // look like typing and could send EN_CHANGE.
        program_change guard;
        if (wp & SCF_SELECTION) {
            e->textCursor().mergeCharFormat(f);
        } else {
            // The default format: every text now and later.
            QTextCursor c(e->document());
            c.select(QTextCursor::Document);
            c.mergeCharFormat(f);
            // The merge above reaches only text that is already there. This one covers what is
            // typed next, also in an empty document, and is the format that WM_SETTEXT picks up.
            e->mergeCurrentCharFormat(f);
        }
        return TRUE;
    }
    case EM_SETBKGNDCOLOR: {
        // A disabled rich edit keeps its colours: the palette is set for
        // every colour group.
        QPalette pal = e->palette();
        // A nonzero wp asks for the system background, white here, and lp is then not used.
        QColor q = wp ? QColor(255, 255, 255) : QColor(GetRValue(lp), GetGValue(lp), GetBValue(lp));
        pal.setColor(QPalette::All, QPalette::Base, q);
        e->setPalette(pal);
        return 0;
    }
    case EM_SETSEL: {
        QTextCursor c = e->textCursor();
        // Qt counts the closing paragraph mark as a character: "hello" has a count of 6 and a
        // length of 5.
        int len = e->document()->characterCount() - 1;
        int s = static_cast<int>(wp), en = static_cast<int>(lp);
        // A negative end means the end of the text, so SetSel(0, -1) selects everything.
        if (en < 0 || en > len) en = len;
        // The first call sets anchor and caret together, the second moves the caret alone. The
        // order makes the selection run from s to en.
        c.setPosition(std::clamp(s, 0, len));
        c.setPosition(en, QTextCursor::KeepAnchor);
        e->setTextCursor(c);
        return 0;
    }
    case EM_REPLACESEL: {
        {
            // Replaces the selection, or inserts at the caret when there is none. The guard keeps
            // textChanged from reporting it, so r->text is refreshed by hand below. A null text
            // deletes the selection.
            program_change guard;
            e->insertPlainText(to_qstring(lp ? reinterpret_cast<const char*>(lp) : ""));
        }
        r->text = from_qstring(e->toPlainText());
        return 0;
    }
    case EM_SETREADONLY: e->setReadOnly(wp != 0); return TRUE;
    case WM_COPY: {
        // The selection through the UI table, paragraph ends as "\r\n".
        const QTextCursor c = e->textCursor();
        // With nothing selected the clipboard keeps its contents.
        if (!c.hasSelection()) return 0;
        // Qt marks paragraph ends in this string with U+2029 and line breaks within a paragraph
        // with U+2028, not with newlines. Both are replaced below.
        QString t = c.selectedText();
        t.replace(QChar(0x2029), QStringLiteral("\r\n"));
        t.replace(QChar(0x2028), QStringLiteral("\r\n"));
        win32::ui().clipboard_set(from_qstring(t));
        return 0;
    }
    default: return control_default(w, msg, wp, lp);
    }
}
CWnd* make_richedit_object() { return new CRichEditCtrl; }

}  // namespace

// Each entry ties a window class name to its widget factory, message procedure and wrapper
// factory. The last field is a step for dialog template items, given for the two controls that
// take something from the template.
void register_misc_controls() {
    register_control({"msctls_progress32", &make_progress, &progress_proc, &make_progress_object, nullptr});
    register_control({"msctls_updown32", &make_updown, &updown_proc, &make_updown_object, &updown_init});
    register_control({"SysMonthCal32", &make_monthcal, &monthcal_proc, &make_monthcal_object, nullptr});
    register_control({"SysAnimate32", &make_animate, &animate_proc, &make_animate_object, &animate_init});
    register_control({"RichEdit20A", &make_richedit, &richedit_proc, &make_richedit_object, nullptr});
}

}  // namespace mx

namespace {
LRESULT send(HWND w, UINT m, WPARAM wp, LPARAM lp) { return ::SendMessage(w, m, wp, lp); }
// Shared by the Create methods of the progress bar and the up-down control. The classes must be
// registered before the window is made, and the procedure can be attached only once there is a
// handle.
BOOL create_ctl(CWnd* self, const char* cls, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    mx::ensure_controls();
    // The qualified name calls the base class's Create. A plain call would go by the control's own
    // class, whose Create is what led here.
    if (!self->CWnd::Create(cls, "", style, rect, parent, id)) return FALSE;
    mx::attach_control_proc(self->m_hWnd);
    return TRUE;
}
}  // namespace

BOOL CProgressCtrl::Create(DWORD s, const RECT& r, CWnd* p, UINT id) {
    return create_ctl(this, "msctls_progress32", s, r, p, id);
}
// The limits travel as 16-bit words. Wider ranges need SetRange32.
void CProgressCtrl::SetRange(short lo, short hi) { send(m_hWnd, PBM_SETRANGE, 0, MAKELPARAM(lo, hi)); }
void CProgressCtrl::SetRange32(int lo, int hi) { send(m_hWnd, PBM_SETRANGE32, static_cast<WPARAM>(lo), hi); }
void CProgressCtrl::GetRange(int& lo, int& hi) const {
    lo = static_cast<int>(send(m_hWnd, PBM_GETRANGE, TRUE, 0));
    hi = static_cast<int>(send(m_hWnd, PBM_GETRANGE, FALSE, 0));
}
int CProgressCtrl::SetPos(int pos) {
    return static_cast<int>(send(m_hWnd, PBM_SETPOS, static_cast<WPARAM>(pos), 0));
}
int CProgressCtrl::GetPos() const { return static_cast<int>(send(m_hWnd, PBM_GETPOS, 0, 0)); }
int CProgressCtrl::OffsetPos(int d) {
    return static_cast<int>(send(m_hWnd, PBM_DELTAPOS, static_cast<WPARAM>(d), 0));
}
int CProgressCtrl::SetStep(int s) {
    return static_cast<int>(send(m_hWnd, PBM_SETSTEP, static_cast<WPARAM>(s), 0));
}
int CProgressCtrl::StepIt() { return static_cast<int>(send(m_hWnd, PBM_STEPIT, 0, 0)); }

BOOL CSpinButtonCtrl::Create(DWORD s, const RECT& r, CWnd* p, UINT id) {
    return create_ctl(this, "msctls_updown32", s, r, p, id);
}
// A null b removes the buddy. The result is the buddy that was set before.
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* b) {
    return CWnd::FromHandle(reinterpret_cast<HWND>(
        send(m_hWnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(b ? b->m_hWnd : nullptr), 0)));
}
CWnd* CSpinButtonCtrl::GetBuddy() const {
    return CWnd::FromHandle(reinterpret_cast<HWND>(send(m_hWnd, UDM_GETBUDDY, 0, 0)));
}
// The upper limit goes into the low word, as updown_proc expects: SetRange(0, 100) packs 100 low
// and 0 high.
void CSpinButtonCtrl::SetRange(short lo, short hi) { send(m_hWnd, UDM_SETRANGE, 0, MAKELPARAM(hi, lo)); }
void CSpinButtonCtrl::SetRange32(int lo, int hi) {
    send(m_hWnd, UDM_SETRANGE32, static_cast<WPARAM>(lo), hi);
}
void CSpinButtonCtrl::GetRange32(int& lo, int& hi) const {
    send(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
}
// Uses the 32-bit message, so that a position beyond 16 bits arrives whole.
int CSpinButtonCtrl::SetPos(int pos) { return static_cast<int>(send(m_hWnd, UDM_SETPOS32, 0, pos)); }
int CSpinButtonCtrl::GetPos() const { return static_cast<int>(send(m_hWnd, UDM_GETPOS32, 0, 0)); }

BOOL CMonthCalCtrl::GetCurSel(LPSYSTEMTIME st) const {
    return static_cast<BOOL>(send(m_hWnd, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(st)));
}
BOOL CMonthCalCtrl::SetCurSel(const SYSTEMTIME* st) {
    return static_cast<BOOL>(send(m_hWnd, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(st)));
}
COLORREF CMonthCalCtrl::SetColor(int region, COLORREF c) {
    return static_cast<COLORREF>(
        send(m_hWnd, MCM_SETCOLOR, static_cast<WPARAM>(region), static_cast<LPARAM>(c)));
}

// An id of 0 closes the current clip, just as Close does.
BOOL CAnimateCtrl::Open(UINT id) {
    return static_cast<BOOL>(send(m_hWnd, ACM_OPENA, 0, static_cast<LPARAM>(id)));
}
BOOL CAnimateCtrl::Play(UINT, UINT, UINT) { return static_cast<BOOL>(send(m_hWnd, ACM_PLAY, 0, 0)); }
BOOL CAnimateCtrl::Stop() { return static_cast<BOOL>(send(m_hWnd, ACM_STOP, 0, 0)); }
BOOL CAnimateCtrl::Close() { return static_cast<BOOL>(send(m_hWnd, ACM_OPENA, 0, 0)); }

// SCF_DEFAULT lacks the SCF_SELECTION bit, so the format goes to the whole text and to what is
// typed later.
BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& cf) {
    return static_cast<BOOL>(send(m_hWnd, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)));
}
COLORREF CRichEditCtrl::SetBackgroundColor(BOOL sys, COLORREF c) {
    return static_cast<COLORREF>(send(m_hWnd, EM_SETBKGNDCOLOR, sys, static_cast<LPARAM>(c)));
}
DWORD CRichEditCtrl::SetEventMask(DWORD m) { return static_cast<DWORD>(send(m_hWnd, EM_SETEVENTMASK, 0, m)); }
DWORD CRichEditCtrl::GetEventMask() const { return static_cast<DWORD>(send(m_hWnd, EM_GETEVENTMASK, 0, 0)); }
void CRichEditCtrl::LimitText(long m) { send(m_hWnd, EM_EXLIMITTEXT, 0, static_cast<LPARAM>(m)); }
void CRichEditCtrl::SetSel(int s, int e) { send(m_hWnd, EM_SETSEL, static_cast<WPARAM>(s), e); }
void CRichEditCtrl::ReplaceSel(LPCSTR t, BOOL u) {
    send(m_hWnd, EM_REPLACESEL, u, reinterpret_cast<LPARAM>(t));
}
BOOL CRichEditCtrl::SetReadOnly(BOOL ro) { return static_cast<BOOL>(send(m_hWnd, EM_SETREADONLY, ro, 0)); }
void CRichEditCtrl::Copy() { send(m_hWnd, WM_COPY, 0, 0); }
