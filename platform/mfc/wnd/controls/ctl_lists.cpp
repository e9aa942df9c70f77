// Combo boxes (drop-down and drop-list) and list boxes: items keep the
// program's bytes and a pointer-sized item datum; sorted controls insert
// AddString in order ignoring case, InsertString always at its position.
// CBN_SELCHANGE, CBN_EDITCHANGE, CBN_DROPDOWN, LBN_SELCHANGE and LBN_DBLCLK
// are for the user only; CBN_SETFOCUS and CBN_KILLFOCUS follow the focus.
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include <cstring>

#include "mfc/wnd/ctl_qt.h"

// Carries the messages of Windows combo boxes and list boxes over to QComboBox and QListWidget.
// The methods of CComboBox and CListBox turn calls into messages; combo_proc and listbox_proc
// receive them, and list_common does the work both share through list_ops, after lb_to_cb has
// turned list box codes into CB_ codes. In the other direction, Qt signals raised by the user go
// out through notify_command, while a program_change guard marks changes made by messages so that
// they stay quiet. register_lists ties each class name to the functions that build, run and fill
// the control.
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)

namespace mx {
namespace {

// The item's exact bytes are kept beside the shown text, which is a converted QString, so lookups,
// sorting and text queries work on what the program passed in.
constexpr int kBytesRole = Qt::UserRole + 1;
constexpr int kDataRole = Qt::UserRole;

// The list model both controls share, over a combo or a list widget.
struct list_ops {
    // ops_of fills these in. The methods test combo first and otherwise take list as set, so one
    // of the two has to be there before an item is touched.
    QComboBox* combo = nullptr;
    QListWidget* list = nullptr;

    int count() const { return combo ? combo->count() : list ? list->count() : 0; }
    // i has to be a row that exists: QListWidget::item gives null outside the range. list_common
    // checks the index before it calls this.
    std::string bytes(int i) const {
        QVariant v = combo ? combo->itemData(i, kBytesRole) : list->item(i)->data(kBytesRole);
        return v.toByteArray().toStdString();
    }
    // i runs from 0 to count(), where count() appends. The datum starts as a 64-bit 0, so data()
    // can read an item the program never gave a value.
    void insert(int i, const std::string& b) {
        QString shown = to_qstring(b);
        if (combo) {
            combo->insertItem(i, shown);
            combo->setItemData(i, QByteArray::fromStdString(b), kBytesRole);
            combo->setItemData(i, QVariant::fromValue<qulonglong>(0), kDataRole);
        } else {
            auto* it = new QListWidgetItem(shown);
            // Both roles are filled in before insertItem hands the item to the list, so the list
            // never holds a row without its bytes.
            it->setData(kBytesRole, QByteArray::fromStdString(b));
            it->setData(kDataRole, QVariant::fromValue<qulonglong>(0));
            list->insertItem(i, it);
        }
    }
    // takeItem gives the item back to the caller, so the list box branch has to delete it; the
    // combo frees its own.
    void remove(int i) {
        if (combo)
            combo->removeItem(i);
        else
            delete list->takeItem(i);
    }
    void clear() {
        if (combo)
            combo->clear();
        else
            list->clear();
    }
    DWORD_PTR data(int i) const {
        QVariant v = combo ? combo->itemData(i, kDataRole) : list->item(i)->data(kDataRole);
        return static_cast<DWORD_PTR>(v.toULongLong());
    }
    void set_data(int i, DWORD_PTR d) {
        QVariant v = QVariant::fromValue<qulonglong>(d);
        if (combo)
            combo->setItemData(i, v, kDataRole);
        else
            list->item(i)->setData(kDataRole, v);
    }
    // A list of one selected row answers its selected row: the row the
    // focus made current without selecting it is no choice.
    int current() const {
        if (combo) return combo->currentIndex();
        const QListWidgetItem* at = list->currentItem();
        if (list->selectionMode() == QAbstractItemView::SingleSelection && at && !at->isSelected()) return -1;
        return list->currentRow();
    }
    void set_current(int i) {
        if (combo) {
            combo->setCurrentIndex(i);
        } else if (i < 0) {
            // The current row and the selected rows are separate things in a QListWidget, so both
            // are dropped.
            list->setCurrentRow(-1);
            list->clearSelection();
        } else {
            list->setCurrentRow(i);
        }
    }
    // Windows' prefix search (case ignored), starting after start and
    // wrapping; exact compares whole texts.
    int find(int start, const std::string& text, bool exact) const {
        int n = count();
        if (n == 0) return -1;
        // The start row itself is tried last. With 3 items and start 2, first is 3 and the rows
        // tried are 0, 1, 2; with start 0 they are 1, 2, 0. A start of -1 or past the end begins
        // at row 0.
        int first = start < 0 || start >= n ? 0 : start + 1;
        for (int k = 0; k < n; ++k) {
            int i = (first + k) % n;
            std::string b = bytes(i);
            // In a prefix search substr cuts the item to the length of text, so an item shorter
            // than text cannot match, and an empty text matches the first row tried.
            if (exact ? compare_nocase(b, text) == 0 : compare_nocase(b.substr(0, text.size()), text) == 0)
                return i;
        }
        return -1;
    }
};

list_ops ops_of(HWND w) {
    list_ops o;
    o.combo = widget_as<QComboBox>(w);
    o.list = widget_as<QListWidget>(w);
    return o;
}

bool sorted(HWND w) {
    window_record* r = table_get(w);
    if (!r) return false;
    if (r->wndclass == "ComboBoxEx32") return false;  // never sorts
    // The sort bit differs between the two classes, so the class name decides which one is tested.
    // The style is read at each call: setting the bit later affects the next AddString but does
    // not reorder rows already there.
    return r->wndclass == "ComboBox" ? (r->style & CBS_SORT) != 0 : (r->style & LBS_SORT) != 0;
}

// The combo's text follows its selection.
void combo_text_from_selection(HWND w) {
    list_ops o = ops_of(w);
    window_record* r = table_get(w);
    if (!o.combo || !r) return;
    int i = o.combo->currentIndex();
    // The record takes the item's bytes, not the shown text converted back, so the program reads
    // exactly what it stored. No selection gives an empty text.
    r->text = i >= 0 ? o.bytes(i) : std::string();
    r->text_from_widget = false;
    if (o.combo->isEditable() && o.combo->lineEdit()) {
        // setText would raise textChanged; the record already holds the text, so the edit field is
        // changed silently.
        QSignalBlocker b(o.combo->lineEdit());
        o.combo->lineEdit()->setText(to_qstring(r->text));
    }
}

// What an editable combo's box shows ("" for other controls): adding a
// string leaves it as it is.
QString box_text(const list_ops& o) {
    return o.combo && o.combo->isEditable() && o.combo->lineEdit() ? o.combo->lineEdit()->text() : QString();
}

// After an insert into a combo with no selection: still none, and an
// editable combo's box keeps the text it had (Qt selects the first item of
// an empty combo, and dropping that selection empties the box).
void keep_no_selection(const list_ops& o, const QString& edit_text) {
    if (!o.combo) return;
    o.combo->setCurrentIndex(-1);
    // The text is compared first because setText moves the caret to the end and drops the
    // selection and undo steps, even when the text is the same.
    if (o.combo->isEditable() && o.combo->lineEdit() && o.combo->lineEdit()->text() != edit_text) {
        QSignalBlocker b(o.combo->lineEdit());
        o.combo->lineEdit()->setText(edit_text);
    }
}

// Messages both controls share, as CB_ codes.
LRESULT list_common(HWND w, UINT cb, WPARAM wp, LPARAM lp, bool* handled) {
    list_ops o = ops_of(w);
    *handled = true;
    // Lives until the function returns. The list box's itemSelectionChanged handler asks
    // in_program_change(), so a selection changed by any message below sends no LBN_SELCHANGE.
    program_change guard;
    int n = o.count();
    // An index of -1 arrives as a WPARAM with all bits set; the cast to int makes it -1 again for
    // the range checks below.
    int i = static_cast<int>(wp);
    switch (cb) {
    case CB_ADDSTRING: {
        // A null text is taken as an empty one.
        std::string b = lp ? reinterpret_cast<const char*>(lp) : "";
        int at = n;
        // Stops at the first item greater than b, so equal texts keep the order they were added
        // in. With "Ant", "bee", "Cat", adding "BEE" passes the first two and lands at 2. Items
        // that InsertString placed out of order are not moved, and the scan still ends at the
        // first greater one.
        if (sorted(w))
            for (at = 0; at < n && compare_nocase(o.bytes(at), b) <= 0; ++at) {}
        // The selection and the box text are read before the insert, because the insert can change
        // both. When an item was selected, Qt keeps it selected and moves its index along.
        int cur = o.current();
        const QString edit_text = box_text(o);
        o.insert(at, b);
        // A combo has no selection until the program or the user makes one.
        if (cur < 0) keep_no_selection(o, edit_text);
        return at;
    }
    case CB_INSERTSTRING: {
        // i == n is allowed and appends, as -1 does. The sort style is not looked at here.
        if (i < -1 || i > n) return CB_ERR;
        int at = i < 0 ? n : i;
        int cur = o.current();
        const QString edit_text = box_text(o);
        o.insert(at, lp ? reinterpret_cast<const char*>(lp) : "");
        if (cur < 0) keep_no_selection(o, edit_text);
        return at;
    }
    case CB_DELETESTRING:
        if (i < 0 || i >= n) return CB_ERR;
        o.remove(i);
        // The answer is the number of items left.
        return n - 1;
    case CB_RESETCONTENT: o.clear(); return 0;
    case CB_GETCOUNT: return n;
    case CB_GETCURSEL: return o.current();
    case CB_SETCURSEL:
        // Clearing with -1 and failing on a bad index both answer CB_ERR and both leave nothing
        // selected, so the result does not tell them apart.
        if (i < -1 || i >= n) {
            o.set_current(-1);
            return CB_ERR;
        }
        o.set_current(i);
        return i < 0 ? CB_ERR : i;
    case CB_GETLBTEXTLEN: return i >= 0 && i < n ? static_cast<LRESULT>(o.bytes(i).size()) : CB_ERR;
    case CB_GETLBTEXT: {
        if (i < 0 || i >= n || !lp) return CB_ERR;
        std::string b = o.bytes(i);
        // Copies the terminating zero as well, so the caller's buffer needs one byte more than
        // CB_GETLBTEXTLEN answers: 4 bytes for "abc". The returned length leaves the zero out.
        std::memcpy(reinterpret_cast<char*>(lp), b.c_str(), b.size() + 1);
        return static_cast<LRESULT>(b.size());
    }
    case CB_SETITEMDATA:
        if (i < 0 || i >= n) return CB_ERR;
        o.set_data(i, static_cast<DWORD_PTR>(lp));
        return 0;
    // A stored datum with all bits set reads the same as CB_ERR, so a caller that keeps such
    // values has to check the index itself.
    case CB_GETITEMDATA: return i >= 0 && i < n ? static_cast<LRESULT>(o.data(i)) : CB_ERR;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return o.find(i, lp ? reinterpret_cast<const char*>(lp) : "", cb == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
        int f = o.find(i, lp ? reinterpret_cast<const char*>(lp) : "", false);
        // When nothing matches, the selection stays as it was and f, which is -1, goes back as
        // CB_ERR.
        if (f >= 0) o.set_current(f);
        return f;
    }
    // Tells the caller that the message is not a shared one, so combo_proc goes on to its own
    // switch.
    default: *handled = false; return 0;
    }
}

class combo_widget : public QComboBox {
public:
    using QComboBox::QComboBox;
    void showPopup() override {
        // The notice goes out before the popup opens, so a handler can still fill the list that is
        // about to show. CB_SHOWDROPDOWN opens it under a program_change guard, which keeps the
        // notice back.
        if (HWND w = table_from_widget(this); w && !in_program_change()) notify_command(w, CBN_DROPDOWN);
        QComboBox::showPopup();
    }

protected:
    // CBN_SETFOCUS and CBN_KILLFOCUS follow focus changes (the edit field
    // of a drop-down combo passes its focus on to the combo).
    void focusInEvent(QFocusEvent* e) override {
        QComboBox::focusInEvent(e);
        if (HWND w = table_from_widget(this)) notify_command(w, CBN_SETFOCUS);
    }
    void focusOutEvent(QFocusEvent* e) override {
        QComboBox::focusOutEvent(e);
        if (HWND w = table_from_widget(this)) notify_command(w, CBN_KILLFOCUS);
    }
};

// The edit part of a CBS_UPPERCASE combo converts typed text as an
// ES_UPPERCASE edit does, keeping the caret.
void combo_uppercase(QLineEdit* e, HWND w, QString& t) {
    window_record* r = table_get(w);
    // Text that is already upper case returns here, leaving the edit field and its caret
    // untouched.
    if (!r || !(r->style & CBS_UPPERCASE) || t == t.toUpper()) return;
    // t belongs to the caller, which stores it as the window's text after this call, so the record
    // and the box agree.
    t = t.toUpper();
    QSignalBlocker b(e);
    // setText puts the caret at the end, so its place is kept and restored; otherwise typing in
    // the middle of a word would jump to the end after each letter.
    const int pos = e->cursorPosition();
    e->setText(t);
    e->setCursorPosition(pos);
}

QWidget* make_combo(QWidget* parent, DWORD style) {
    auto* c = new Hosted<combo_widget>(parent);
    // The low two bits of the style hold the combo's kind. This has to come before the lineEdit()
    // test below, since a combo that is not editable has no line edit.
    c->setEditable((style & 0x3) == CBS_DROPDOWN);
    // By default Qt adds the typed text to the list when Enter is pressed; the items here change
    // only on the program's request.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // activated is raised for the user's choices and not by setCurrentIndex, so no program_change
    // test is needed. The text is brought up to date before the notice, so a CBN_SELCHANGE handler
    // reads the new choice.
    QObject::connect(c, &QComboBox::activated, c, [c](int) {
        HWND w = table_from_widget(c);
        if (!w) return;
        combo_text_from_selection(w);
        notify_command(w, CBN_SELCHANGE);
    });
    // textEdited, unlike textChanged, is not raised by setText, so text set by the program gives
    // no CBN_EDITCHANGE. The typed text is upper-cased if needed and stored before the notice goes
    // out.
    if (c->lineEdit())
        QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [c](const QString& typed) {
            HWND w = table_from_widget(c);
            if (!w) return;
            QString t = typed;
            combo_uppercase(c->lineEdit(), w, t);
            text_from_user(w, from_qstring(t));
            notify_command(w, CBN_EDITCHANGE);
        });
    return c;
}

LRESULT combo_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    window_record* r = table_get(w);
    if (!r) return 0;
    bool handled = false;
    LRESULT res = list_common(w, msg, wp, lp, &handled);
    if (handled) {
        // These four can change which item is selected, so the combo's text is renewed.
        // CB_ADDSTRING and CB_INSERTSTRING are left out because adding an item must not replace
        // what the user typed.
        if (msg == CB_SETCURSEL || msg == CB_SELECTSTRING || msg == CB_RESETCONTENT || msg == CB_DELETESTRING)
            combo_text_from_selection(w);
        return res;
    }
    auto* c = widget_as<QComboBox>(w);
    switch (msg) {
    case WM_SETTEXT:
        // Runs first, because the edit field is then filled from the record's text. The selected
        // index is not changed.
        control_default(w, msg, wp, lp);
        if (c && c->lineEdit()) {
            QSignalBlocker b(c->lineEdit());
            c->lineEdit()->setText(to_qstring(r->text));
        }
        return TRUE;
    case CB_SHOWDROPDOWN:
        if (c) {
            program_change guard;
            if (wp)
                c->showPopup();
            else
                c->hidePopup();
        }
        return TRUE;
    case CB_LIMITTEXT:
        // A limit of 0 means the largest one, 32767, which is also QLineEdit's own default.
        // QLineEdit cuts a longer text already in the box.
        if (c && c->lineEdit()) c->lineEdit()->setMaxLength(wp ? static_cast<int>(wp) : 32767);
        return TRUE;
    case CB_GETEDITSEL: {
        // The edit box's selection (start, end); the caret alone is an
        // empty selection at the caret. CB_ERR without an edit box.
        if (!c || !c->lineEdit()) return CB_ERR;
        QLineEdit* e = c->lineEdit();
        int start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
        int end = e->hasSelectedText() ? e->selectionEnd() : start;
        if (wp) *reinterpret_cast<DWORD*>(wp) = static_cast<DWORD>(start);
        if (lp) *reinterpret_cast<DWORD*>(lp) = static_cast<DWORD>(end);
        // The result packs both positions into 16 bits each, while the pointers get them in full.
        // With "ell" selected in "hello" start is 1 and end is 4, giving 0x00040001.
        return MAKELONG(start, end);
    }
    case CB_SETEDITSEL: {
        // LOWORD start, HIWORD end (-1: the end of the text; a start of -1
        // removes the selection).
        if (!c || !c->lineEdit()) return CB_ERR;
        QLineEdit* e = c->lineEdit();
        int len = static_cast<int>(e->text().size());
        // The casts to short turn 0xFFFF back into -1. For SetEditSel(0, -1) on "hello", start is
        // 0 and end is -1, which becomes 5 below, so the whole text is selected.
        int start = static_cast<short>(LOWORD(lp)), end = static_cast<short>(HIWORD(lp));
        if (start < 0) {
            e->deselect();
            return TRUE;
        }
        if (end < 0 || end > len) end = len;
        if (start > len) start = len;
        // Equal positions only place the caret. A start after the end gives a negative length,
        // which Qt selects backwards: 4 and 2 select the characters from 2 to 4 and leave the
        // caret at 2.
        if (start == end)
            e->setCursorPosition(end);
        else
            e->setSelection(start, end - start);
        return TRUE;
    }
    default: return control_default(w, msg, wp, lp);
    }
}

// Several rows with LBS_MULTIPLESEL (each click toggles) or
// LBS_EXTENDEDSEL (Shift and Ctrl extend), else one.
QAbstractItemView::SelectionMode listbox_mode(DWORD style) {
    // When both bits are set, LBS_MULTIPLESEL wins.
    if (style & LBS_MULTIPLESEL) return QAbstractItemView::MultiSelection;
    if (style & LBS_EXTENDEDSEL) return QAbstractItemView::ExtendedSelection;
    return QAbstractItemView::SingleSelection;
}

// A list box of one selected row selects the row the keyboard moves to,
// also when the move stays on the current row: the focus makes the first
// row current without selecting it, and Home (or Down in a list of one)
// then chooses it.
class listbox_widget : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // The base class moves the current row first; the code below then looks at where the move
        // ended.
        QListWidget::keyPressEvent(e);
        if (selectionMode() != QAbstractItemView::SingleSelection || e->modifiers() != Qt::NoModifier) return;
        switch (e->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: break;
        default: return;
        }
        QListWidgetItem* at = currentItem();
        // A row the base class has already selected is left alone, so one key press does not give
        // a second LBN_SELCHANGE. A row selected here does send it, as no program_change guard is
        // active.
        if (at && !at->isSelected() && (at->flags() & Qt::ItemIsEnabled))
            setCurrentItem(at, QItemSelectionModel::ClearAndSelect);
    }
};

QWidget* make_listbox(QWidget* parent, DWORD style) {
    auto* l = new Hosted<listbox_widget>(parent);
    l->setSelectionMode(listbox_mode(style));
    // Without the scroll style the bar stays hidden even when the rows do not fit.
    l->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    l->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    l->setFrameShape((style & WS_BORDER) ? QFrame::Box : QFrame::NoFrame);
    l->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    QObject::connect(l, &QListWidget::itemSelectionChanged, l, [l] {
        HWND w = table_from_widget(l);
        window_record* r = table_get(w);
        // LBS_NOTIFY is read from the record when the signal comes, not from the style the box was
        // made with, so a later style change takes effect.
        if (!r || in_program_change() || !(r->style & LBS_NOTIFY)) return;
        notify_command(w, LBN_SELCHANGE);
    });
    QObject::connect(l, &QListWidget::itemDoubleClicked, l, [l](QListWidgetItem*) {
        HWND w = table_from_widget(l);
        window_record* r = table_get(w);
        if (!r || !(r->style & LBS_NOTIFY)) return;
        notify_command(w, LBN_DBLCLK);
    });
    return l;
}

// Answers 0 for a message the two controls do not share; none of the CB_ codes is 0, so
// listbox_proc can use the result as its test.
UINT lb_to_cb(UINT msg) {
    switch (msg) {
    case LB_ADDSTRING: return CB_ADDSTRING;
    case LB_INSERTSTRING: return CB_INSERTSTRING;
    case LB_DELETESTRING: return CB_DELETESTRING;
    case LB_RESETCONTENT: return CB_RESETCONTENT;
    case LB_GETCOUNT: return CB_GETCOUNT;
    case LB_GETCURSEL: return CB_GETCURSEL;
    case LB_SETCURSEL: return CB_SETCURSEL;
    case LB_GETTEXTLEN: return CB_GETLBTEXTLEN;
    case LB_GETTEXT: return CB_GETLBTEXT;
    case LB_SETITEMDATA: return CB_SETITEMDATA;
    case LB_GETITEMDATA: return CB_GETITEMDATA;
    case LB_FINDSTRING: return CB_FINDSTRING;
    case LB_FINDSTRINGEXACT: return CB_FINDSTRINGEXACT;
    case LB_SELECTSTRING: return CB_SELECTSTRING;
    default: return 0;
    }
}

LRESULT listbox_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    // handled needs no check, since list_common has a case for each code lb_to_cb gives. The
    // results go back unchanged because CB_ERR and LB_ERR are both -1.
    if (UINT cb = lb_to_cb(msg)) {
        bool handled = false;
        return list_common(w, cb, wp, lp, &handled);
    }
    auto* l = widget_as<QListWidget>(w);
    int i = static_cast<int>(wp);
    switch (msg) {
    case LB_GETSEL: {
        // The row comes in lp here, not in wp as in most messages of this control.
        if (!l || static_cast<int>(lp) < 0 || static_cast<int>(lp) >= l->count()) return LB_ERR;
        return l->item(static_cast<int>(lp))->isSelected() ? 1 : 0;
    }
    case LB_SETSEL: {
        // wp: select; lp: the index, -1 for all.
        if (!l) return LB_ERR;
        // Each setSelected call can raise itemSelectionChanged; the guard keeps these from
        // becoming LBN_SELCHANGE.
        program_change guard;
        int idx = static_cast<int>(lp);
        if (idx == -1) {
            for (int k = 0; k < l->count(); ++k) l->item(k)->setSelected(wp != 0);
            return 0;
        }
        if (idx < 0 || idx >= l->count()) return LB_ERR;
        l->item(idx)->setSelected(wp != 0);
        return 0;
    }
    case LB_GETSELCOUNT: return l ? static_cast<LRESULT>(l->selectedItems().size()) : LB_ERR;
    case LB_GETSELITEMS: {
        // wp: room; lp: the indexes, in row order.
        if (!l || !lp) return LB_ERR;
        auto* out = reinterpret_cast<int*>(lp);
        int n = 0;
        // Stops when the caller's array is full. With rows 1, 3 and 4 selected and room for 2, it
        // writes 1 and 3 and answers 2.
        for (int k = 0; k < l->count() && n < static_cast<int>(wp); ++k)
            if (l->item(k)->isSelected()) out[n++] = k;
        return n;
    }
    case WM_STYLECHANGED: {
        window_record* r = table_get(w);
        // The message also comes for extended styles, which do not matter here. The new mode is
        // taken from the record, so the record has to hold the new style by the time this runs.
        if (!l || !r || wp != static_cast<WPARAM>(GWL_STYLE)) return 0;
        QAbstractItemView::SelectionMode mode = listbox_mode(r->style);
        if (mode == l->selectionMode()) return 0;
        program_change guard;
        if (mode == QAbstractItemView::SingleSelection) {
            // One selected row stays: the current one when selected, else the first.
            QListWidgetItem* keep =
                l->currentItem() && l->currentItem()->isSelected() ? l->currentItem() : nullptr;
            for (int k = 0; k < l->count() && !keep; ++k)
                if (l->item(k)->isSelected()) keep = l->item(k);
            // The extra rows are unselected while the old mode is still set, so the box enters
            // single selection with at most one row.
            for (int k = 0; k < l->count(); ++k)
                if (l->item(k) != keep) l->item(k)->setSelected(false);
            // In single selection list_ops::current() answers only for the current row, so the row
            // that stays selected must be made current too.
            if (keep) l->setCurrentItem(keep);
        }
        l->setSelectionMode(mode);
        return 0;
    }
    case LB_SETTOPINDEX:
        if (!l || i < 0 || i >= l->count()) return LB_ERR;
        l->scrollToItem(l->item(i), QAbstractItemView::PositionAtTop);
        return 0;
    default: return control_default(w, msg, wp, lp);
    }
}

void list_init(HWND w, const dlg_item& item) {
    if (!item.items) return;
    std::string all = item.items;
    std::size_t pos = 0;
    // Adding with the ADDSTRING codes means that a sorted control puts the initial items in order
    // as well.
    UINT add = std::string(item.wndclass) == "ComboBox" ? CB_ADDSTRING : LB_ADDSTRING;
    // Splits at newlines: "a\nb" adds "a" and then "b". The <= lets a text that ends in a newline
    // add a last, empty item. one is a local string, which is enough because insert copies the
    // bytes.
    while (pos <= all.size()) {
        std::size_t nl = all.find('\n', pos);
        std::string one = all.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        (add == CB_ADDSTRING ? combo_proc : listbox_proc)(w, add, 0, reinterpret_cast<LPARAM>(one.c_str()));
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
}

CWnd* make_combo_object() { return new CComboBox; }
CWnd* make_list_object() { return new CListBox; }

}  // namespace

QWidget* make_combo_widget(QWidget* parent, DWORD style) { return make_combo(parent, style); }
LRESULT combo_window_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return combo_proc(w, msg, wp, lp); }

void register_lists() {
    register_control({"ComboBox", &make_combo, &combo_proc, &make_combo_object, &list_init});
    register_control({"ListBox", &make_listbox, &listbox_proc, &make_list_object, &list_init});
}

}  // namespace mx

namespace {
LRESULT send(HWND w, UINT m, WPARAM wp, LPARAM lp) { return ::SendMessage(w, m, wp, lp); }
// Null becomes an empty string, so AddString(nullptr) adds an empty item instead of passing null
// on.
LPARAM str(LPCSTR s) { return reinterpret_cast<LPARAM>(s ? s : ""); }
// A negative index survives the trip: -1 becomes all bits set, and the message handlers cast it
// back to int.
WPARAM idx(int i) { return static_cast<WPARAM>(i); }
}  // namespace

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // ensure_controls comes before the window is created, and attach_control_proc after it, since
    // that needs the handle Create has set.
    mx::ensure_controls();
    if (!CWnd::Create("ComboBox", "", style, rect, parent, id)) return FALSE;
    mx::attach_control_proc(m_hWnd);
    return TRUE;
}
int CComboBox::AddString(LPCSTR t) { return static_cast<int>(send(m_hWnd, CB_ADDSTRING, 0, str(t))); }
int CComboBox::InsertString(int i, LPCSTR t) {
    return static_cast<int>(send(m_hWnd, CB_INSERTSTRING, idx(i), str(t)));
}
int CComboBox::DeleteString(UINT i) { return static_cast<int>(send(m_hWnd, CB_DELETESTRING, i, 0)); }
void CComboBox::ResetContent() { send(m_hWnd, CB_RESETCONTENT, 0, 0); }
int CComboBox::GetCount() const { return static_cast<int>(send(m_hWnd, CB_GETCOUNT, 0, 0)); }
int CComboBox::GetCurSel() const { return static_cast<int>(send(m_hWnd, CB_GETCURSEL, 0, 0)); }
int CComboBox::SetCurSel(int i) { return static_cast<int>(send(m_hWnd, CB_SETCURSEL, idx(i), 0)); }
int CComboBox::GetLBText(int i, LPSTR buf) const {
    return static_cast<int>(send(m_hWnd, CB_GETLBTEXT, idx(i), reinterpret_cast<LPARAM>(buf)));
}
void CComboBox::GetLBText(int i, CString& text) const {
    int n = GetLBTextLen(i);
    // A bad index answers -1 and leaves an empty text; without this test the buffer size below
    // would be computed from -1.
    if (n < 0) {
        text.Empty();
        return;
    }
    // One byte more than the length, for the terminating zero that CB_GETLBTEXT copies.
    std::string b(static_cast<std::size_t>(n) + 1, '\0');
    send(m_hWnd, CB_GETLBTEXT, idx(i), reinterpret_cast<LPARAM>(b.data()));
    text = CString(b.c_str());
}
int CComboBox::GetLBTextLen(int i) const {
    return static_cast<int>(send(m_hWnd, CB_GETLBTEXTLEN, idx(i), 0));
}
int CComboBox::SetItemData(int i, DWORD_PTR d) {
    return static_cast<int>(send(m_hWnd, CB_SETITEMDATA, idx(i), static_cast<LPARAM>(d)));
}
DWORD_PTR CComboBox::GetItemData(int i) const {
    // A bad index comes back as CB_ERR cast to DWORD_PTR, that is, all bits set.
    return static_cast<DWORD_PTR>(send(m_hWnd, CB_GETITEMDATA, idx(i), 0));
}
int CComboBox::FindString(int s, LPCSTR t) const {
    return static_cast<int>(send(m_hWnd, CB_FINDSTRING, idx(s), str(t)));
}
int CComboBox::FindStringExact(int s, LPCSTR t) const {
    return static_cast<int>(send(m_hWnd, CB_FINDSTRINGEXACT, idx(s), str(t)));
}
int CComboBox::SelectString(int s, LPCSTR t) {
    return static_cast<int>(send(m_hWnd, CB_SELECTSTRING, idx(s), str(t)));
}
void CComboBox::ShowDropDown(BOOL show) { send(m_hWnd, CB_SHOWDROPDOWN, show, 0); }
BOOL CComboBox::LimitText(int max) { return static_cast<BOOL>(send(m_hWnd, CB_LIMITTEXT, idx(max), 0)); }
DWORD CComboBox::GetEditSel() const { return static_cast<DWORD>(send(m_hWnd, CB_GETEDITSEL, 0, 0)); }
BOOL CComboBox::SetEditSel(int start, int end) {
    // -1 passes through WORD as 0xFFFF and is read as -1 again by CB_SETEDITSEL. The call is FALSE
    // only when the combo has no edit box.
    return send(m_hWnd, CB_SETEDITSEL, 0, MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end))) !=
           CB_ERR;
}

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    mx::ensure_controls();
    if (!CWnd::Create("ListBox", "", style, rect, parent, id)) return FALSE;
    mx::attach_control_proc(m_hWnd);
    return TRUE;
}
int CListBox::AddString(LPCSTR t) { return static_cast<int>(send(m_hWnd, LB_ADDSTRING, 0, str(t))); }
int CListBox::InsertString(int i, LPCSTR t) {
    return static_cast<int>(send(m_hWnd, LB_INSERTSTRING, idx(i), str(t)));
}
int CListBox::DeleteString(UINT i) { return static_cast<int>(send(m_hWnd, LB_DELETESTRING, i, 0)); }
void CListBox::ResetContent() { send(m_hWnd, LB_RESETCONTENT, 0, 0); }
int CListBox::GetCount() const { return static_cast<int>(send(m_hWnd, LB_GETCOUNT, 0, 0)); }
int CListBox::GetCurSel() const { return static_cast<int>(send(m_hWnd, LB_GETCURSEL, 0, 0)); }
int CListBox::SetCurSel(int i) { return static_cast<int>(send(m_hWnd, LB_SETCURSEL, idx(i), 0)); }
int CListBox::GetSel(int i) const { return static_cast<int>(send(m_hWnd, LB_GETSEL, 0, i)); }
// An index of -1 selects or unselects all rows.
int CListBox::SetSel(int i, BOOL s) { return static_cast<int>(send(m_hWnd, LB_SETSEL, s, i)); }
int CListBox::GetSelCount() const { return static_cast<int>(send(m_hWnd, LB_GETSELCOUNT, 0, 0)); }
int CListBox::GetSelItems(int max, int* out) const {
    // A negative max counts as no room, so nothing is written and the answer is 0.
    return static_cast<int>(
        send(m_hWnd, LB_GETSELITEMS, static_cast<WPARAM>(max > 0 ? max : 0), reinterpret_cast<LPARAM>(out)));
}
int CListBox::GetText(int i, LPSTR buf) const {
    return static_cast<int>(send(m_hWnd, LB_GETTEXT, idx(i), reinterpret_cast<LPARAM>(buf)));
}
void CListBox::GetText(int i, CString& text) const {
    // Works in two steps like CComboBox::GetLBText: the length first, which also checks the index,
    // then the copy into a buffer one byte larger.
    int n = GetTextLen(i);
    if (n < 0) {
        text.Empty();
        return;
    }
    std::string b(static_cast<std::size_t>(n) + 1, '\0');
    send(m_hWnd, LB_GETTEXT, idx(i), reinterpret_cast<LPARAM>(b.data()));
    text = CString(b.c_str());
}
int CListBox::GetTextLen(int i) const { return static_cast<int>(send(m_hWnd, LB_GETTEXTLEN, idx(i), 0)); }
int CListBox::SetItemData(int i, DWORD_PTR d) {
    return static_cast<int>(send(m_hWnd, LB_SETITEMDATA, idx(i), static_cast<LPARAM>(d)));
}
DWORD_PTR CListBox::GetItemData(int i) const {
    return static_cast<DWORD_PTR>(send(m_hWnd, LB_GETITEMDATA, idx(i), 0));
}
int CListBox::FindString(int s, LPCSTR t) const {
    return static_cast<int>(send(m_hWnd, LB_FINDSTRING, idx(s), str(t)));
}
int CListBox::FindStringExact(int s, LPCSTR t) const {
    return static_cast<int>(send(m_hWnd, LB_FINDSTRINGEXACT, idx(s), str(t)));
}
int CListBox::SelectString(int s, LPCSTR t) {
    return static_cast<int>(send(m_hWnd, LB_SELECTSTRING, idx(s), str(t)));
}
int CListBox::SetTopIndex(int i) { return static_cast<int>(send(m_hWnd, LB_SETTOPINDEX, idx(i), 0)); }
