// Edits: single line (QLineEdit) and multi-line (QPlainTextEdit, "\r\n"
// line ends in the text), read-only, password, digits only, text limit.
// EN_UPDATE then EN_CHANGE follow every change of the text, by the user or
// by the program (SetWindowText, ReplaceSel); EN_SETFOCUS and EN_KILLFOCUS
// follow focus changes.
#include <algorithm>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextBlock>

#include "mfc/wnd/ctl_qt.h"
#include "mfc/wnd/screen.h"

// Drives edit controls over two Qt widgets behind one procedure, edit_proc, which picks the
// single-line or multi-line widget for each message. The window record's text is what the program
// reads: user input flows from the widget's signals into it and on to the parent through
// changed(), while program changes run under a program_change guard and are stored by the
// procedure. In multi-line edits the record holds the program's bytes and the widget
// '\n'-separated text, so map_pos converts selections between them. CEdit sends EM_ messages once
// Create has attached the procedure.
IMPLEMENT_DYNAMIC(CEdit, CWnd)

namespace mx {
namespace {

// Expects plain '\n' line ends, as the widget gives them: "a\nb" becomes "a\r\nb", but a '\r'
// already there would be doubled.
std::string to_crlf(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}
QString from_crlf(const QString& s) {
    QString t = s;
    t.replace("\r\n", "\n");
    return t;
}

void changed(HWND w) {
    // Each call looks the handle up again, so if the parent destroys the edit on EN_UPDATE the
    // second call does nothing.
    notify_command(w, EN_UPDATE);
    notify_command(w, EN_CHANGE);
}

// Positions of a multi-line edit are offsets into the program's text, in
// which a line end the widget shows as one character is "\r\n" (or the
// lone "\r" or "\n" the program wrote) and a character beyond ASCII is
// the bytes that spell it. The two texts are walked side by side.
int unit_bytes(const std::string& prog, std::size_t p) {
    const auto* u = reinterpret_cast<const unsigned char*>(prog.data());
    const std::size_t n = prog.size();
    if (p >= n) return 1;
    const unsigned char c = u[p];
    // C3 A9 is a 2-byte character and E2 82 AC a 3-byte one. Bytes that cannot start a sequence
    // (80 to C1) count as 1.
    const int len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 1;
    // Bytes above F4 got 3 from the line before and are brought back to 1 here, as is a sequence
    // the text cuts short.
    if (len == 1 || c > 0xF4 || p + static_cast<std::size_t>(len) > n) return 1;
    // A missing continuation byte makes the lead count alone, so the walk in map_pos moves on by
    // one byte.
    for (int k = 1; k < len; ++k)
        if ((u[p + static_cast<std::size_t>(k)] & 0xC0) != 0x80) return 1;
    return len;
}

// The program offset of the widget's position pos (clamped to the text),
// or with to_widget the widget position of the program offset pos (an
// offset inside a line end or a character stands before it).
int map_pos(const std::string& prog, const QString& plain, int pos, bool to_widget) {
    // With "a\r\nb" shown as "a\nb", widget position 2 maps to offset 1 + 2 = 3. The other way,
    // offset 2 lies inside the line end: 1 + 2 exceeds 2, so the walk stops at widget position 1.
    std::size_t p = 0;
    int i = 0;
    const int size = static_cast<int>(plain.size());
    for (; i < size; ++i) {
        if (!to_widget && i >= pos) break;
        int step;
        if (plain[i] == QLatin1Char('\n')) {
            step = p + 1 < prog.size() && prog[p] == '\r' && prog[p + 1] == '\n' ? 2 : 1;
        } else if (plain[i].isLowSurrogate()) {
            step = 0;  // spelt with its high half
        } else {
            step = unit_bytes(prog, p);
        }
        if (to_widget && static_cast<int>(p) + step > pos) break;
        p += static_cast<std::size_t>(step);
    }
    return to_widget ? i : static_cast<int>(p);
}

int text_length(const std::string& prog, const QString& plain) {
    // The offset of the widget's end, in the units the multi-line selections use; EM_SETSEL clamps
    // to it.
    return map_pos(prog, plain, static_cast<int>(plain.size()), false);
}

// The text limit of a multi-line edit holds for what the user types or
// pastes: what passes it is taken back from just before the caret, where
// the input went.
void keep_limit(QPlainTextEdit* e, HWND w) {
    window_record* r = table_get(w);
    if (!r) return;
    auto it = r->props.find("mx.limit");
    // No stored limit and a stored 0 both mean unlimited.
    const auto limit = it == r->props.end() ? 0 : static_cast<int>(reinterpret_cast<UINT_PTR>(it->second));
    if (limit <= 0) return;
    const QString plain = e->toPlainText();
    // The text as the program will read it: "\r\n" line ends, UTF-8.
    auto cost = [](QChar c) {
        // Costs match to_crlf and UTF-8: a line end 2, é 2, € 3. A surrogate pair costs 4 on its
        // high half and 0 on its low one.
        if (c == QLatin1Char('\n')) return 2;
        if (c.isHighSurrogate()) return 4;
        if (c.isLowSurrogate()) return 0;
        return c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : 3;
    };
    int length = 0;
    for (QChar c : plain) length += cost(c);
    int over = length - limit;
    if (over <= 0) return;
    QTextCursor c = e->textCursor();
    int end = c.position();
    int start = end;
    // Walks back from the caret until the excess is paid. With limit 5 and the caret at the end,
    // "abc\nd" costs 6, so one step back over "d" is enough.
    while (over > 0 && start > 0) {
        over -= cost(plain[start - 1]);
        --start;
    }
    if (start > 0 && plain[start].isLowSurrogate()) --start;  // never half a pair
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    // Without the blocker the removal would emit textChanged and re-enter the handler that called
    // this.
    QSignalBlocker block(e);
    c.removeSelectedText();
    e->setTextCursor(c);
    ::MessageBeep(0xFFFFFFFF);
}

template <class W>
using edit_widget = focus_notifier<W, EN_SETFOCUS, EN_KILLFOCUS>;

QWidget* make_edit(QWidget* parent, DWORD style) {
    QWidget* made;
    if (style & ES_MULTILINE) {
        auto* e = new Hosted<edit_widget<QPlainTextEdit>>(parent);
        e->setReadOnly(style & ES_READONLY);
        e->setLineWrapMode((style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        // Tab moves on to the next control instead of putting a tab character in the text.
        e->setTabChangesFocus(true);
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [e] {
            // textChanged also fires for setPlainText and insertPlainText. edit_proc reports those
            // itself, and storing the widget's text here would replace the bytes the program
            // wrote.
            if (in_program_change()) return;
            HWND w = table_from_widget(e);
            if (!w) return;
            // The limit comes first, so the record and the parent see the trimmed text.
            keep_limit(e, w);
            text_from_user(w, to_crlf(from_qstring(e->toPlainText())));
            changed(w);
        });
        made = e;
    } else {
        auto* e = new Hosted<edit_widget<QLineEdit>>(parent);
        e->setReadOnly(style & ES_READONLY);
        e->setFrame((style & WS_BORDER) != 0);
        if (style & ES_PASSWORD) e->setEchoMode(QLineEdit::Password);
        // The validator has the edit as its Qt parent and is deleted with it.
        if (style & ES_NUMBER)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
        // setText does not emit textEdited, so the text set by set_widget_text does not come
        // through here.
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            HWND w = table_from_widget(e);
            if (!w) return;
            window_record* r = table_get(w);
            if (r && (r->style & ES_UPPERCASE) && t != t.toUpper()) {
                // setText moves the caret to the end, so its place is saved and put back; the
                // blocker keeps the replacement from signalling.
                QSignalBlocker b(e);
                int pos = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(pos);
            }
            text_from_user(w, from_qstring(e->text()));
            changed(w);
        });
        made = e;
    }
    // Without WS_TABSTOP the edit takes the focus by click and is left out of the Tab order.
    made->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    return made;
}

void set_widget_text(HWND w, const std::string& bytes) {
    program_change guard;
    // A window has one of the two widgets, so at most one of these branches runs.
    if (auto* e = widget_as<QLineEdit>(w)) e->setText(to_qstring(bytes));
    if (auto* e = widget_as<QPlainTextEdit>(w)) e->setPlainText(from_crlf(to_qstring(bytes)));
}

// The record follows the widget after an edit of the program.
void sync_from_widget(HWND w) {
    std::string t;
    if (auto* e = widget_as<QLineEdit>(w)) t = from_qstring(e->text());
    if (auto* e = widget_as<QPlainTextEdit>(w)) t = to_crlf(from_qstring(e->toPlainText()));
    if (window_record* r = table_get(w)) {
        r->text = t;
        // False although the text came from the widget, since the change was the program's.
        r->text_from_widget = false;
    }
}

LRESULT edit_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    window_record* r = table_get(w);
    if (!r) return 0;
    auto* line = widget_as<QLineEdit>(w);
    auto* multi = widget_as<QPlainTextEdit>(w);
    switch (msg) {
    case WM_SETTEXT:
        // The record is filled first and the widget set from it. The guard in set_widget_text
        // keeps textChanged from writing back, so the program's own line ends survive in the
        // record.
        control_default(w, msg, wp, lp);
        set_widget_text(w, r->text);
        changed(w);
        return TRUE;
    case EM_LIMITTEXT: {
        // 0 asks for the largest limit, which for a QLineEdit is 32767. The record keeps the raw
        // 0, which the multi-line paths read as no limit.
        int n = wp ? static_cast<int>(wp) : 0x7FFFFFFE;
        if (line) line->setMaxLength(n > 32767 && !wp ? 32767 : n);
        r->props["mx.limit"] = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(wp));
        return 0;
    }
    case EM_GETLIMITTEXT: {
        if (line) return line->maxLength();
        auto it = r->props.find("mx.limit");
        const auto limit =
            it == r->props.end() ? 0 : static_cast<LRESULT>(reinterpret_cast<UINT_PTR>(it->second));
        return limit > 0 ? limit : 0x7FFFFFFE;
    }
    case EM_SETSEL: {
        // A negative start drops the selection and a negative end means the end of the text, so
        // (0, -1) selects everything.
        int start = static_cast<int>(wp), end = static_cast<int>(lp);
        if (line) {
            int len = static_cast<int>(line->text().size());
            if (start < 0) {
                line->deselect();
                return 0;
            }
            if (end < 0 || end > len) end = len;
            if (start > len) start = len;
            line->setSelection(start, end - start);
        } else if (multi) {
            QTextCursor c = multi->textCursor();
            const QString plain = multi->toPlainText();
            const int len = text_length(r->text, plain);
            if (start < 0) {
                c.clearSelection();
            } else {
                if (end < 0 || end > len) end = len;
                // The first call sets the anchor and the second moves the caret away from it. For
                // "a\r\nb", (0, -1) clamps the end to 4 and selects widget positions 0 to 3.
                c.setPosition(map_pos(r->text, plain, std::min(start, len), true));
                c.setPosition(map_pos(r->text, plain, end, true), QTextCursor::KeepAnchor);
            }
            multi->setTextCursor(c);
        }
        return 0;
    }
    case EM_GETSEL: {
        int s = 0, e = 0;
        if (line) {
            s = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
            e = s + static_cast<int>(line->selectedText().size());
        } else if (multi) {
            const QString plain = multi->toPlainText();
            s = map_pos(r->text, plain, multi->textCursor().selectionStart(), false);
            e = map_pos(r->text, plain, multi->textCursor().selectionEnd(), false);
        }
        if (wp) *reinterpret_cast<DWORD*>(wp) = static_cast<DWORD>(s);
        if (lp) *reinterpret_cast<DWORD*>(lp) = static_cast<DWORD>(e);
        // The packed result holds 16 bits per offset; longer texts need the pointers, which
        // CEdit::GetSel uses.
        return MAKELONG(static_cast<WORD>(s), static_cast<WORD>(e));
    }
    case EM_REPLACESEL: {
        QString t = to_qstring(lp ? reinterpret_cast<const char*>(lp) : "");
        {
            // The braces end the guard before changed() runs, so what the parent's handler does is
            // not counted as part of this insertion.
            program_change guard;
            if (line) line->insert(t);
            if (multi) multi->insertPlainText(from_crlf(t));
        }
        // The multi-line handler returned early under the guard, so the record is brought up to
        // date here, before the parent is told.
        sync_from_widget(w);
        changed(w);
        return 0;
    }
    case EM_SETREADONLY:
        if (line) line->setReadOnly(wp != 0);
        if (multi) multi->setReadOnly(wp != 0);
        // Keeps the style in the record in step with the widget.
        r->style = wp ? (r->style | ES_READONLY) : (r->style & ~static_cast<DWORD>(ES_READONLY));
        return TRUE;
    // Counts text blocks, so a line the widget wraps counts once.
    case EM_GETLINECOUNT: return multi ? multi->document()->blockCount() : 1;
    default: return control_default(w, msg, wp, lp);
    }
}

void edit_init(HWND w, const dlg_item& item) {
    // A template limit of 0 sends no message and leaves the widget's default.
    if (item.limit > 0) edit_proc(w, EM_LIMITTEXT, static_cast<WPARAM>(item.limit), 0);
}

CWnd* make_object() { return new CEdit; }

}  // namespace

void register_edit() { register_control({"Edit", &make_edit, &edit_proc, &make_object, &edit_init}); }

}  // namespace mx

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    mx::ensure_controls();
    if (!CWnd::Create("Edit", "", style, rect, parent, id)) return FALSE;
    mx::attach_control_proc(m_hWnd);
    return TRUE;
}
void CEdit::SetLimitText(UINT max) { ::SendMessage(m_hWnd, EM_LIMITTEXT, max, 0); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(::SendMessage(m_hWnd, EM_GETLIMITTEXT, 0, 0)); }
void CEdit::SetSel(int start, int end, BOOL) {
    ::SendMessage(m_hWnd, EM_SETSEL, static_cast<WPARAM>(start), end);
}
void CEdit::GetSel(int& start, int& end) const {
    DWORD s = 0, e = 0;
    ::SendMessage(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    start = static_cast<int>(s);
    end = static_cast<int>(e);
}
void CEdit::ReplaceSel(LPCSTR text, BOOL can_undo) {
    ::SendMessage(m_hWnd, EM_REPLACESEL, can_undo, reinterpret_cast<LPARAM>(text));
}
BOOL CEdit::SetReadOnly(BOOL ro) { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_SETREADONLY, ro, 0)); }
int CEdit::GetLineCount() const { return static_cast<int>(::SendMessage(m_hWnd, EM_GETLINECOUNT, 0, 0)); }
