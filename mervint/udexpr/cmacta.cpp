// cmacta: the code list, its two views, search, use and the window.
#include "udexpr/cmacta.h"

#include <cstdio>
#include <cstring>

#include "client/client_ids.h"
#include "mfc/wnd/ddx.h"
#include "textutil/natnum.h"
#include "textutil/strcase.h"
#include "textutil/strings.h"
#include "textutil/wildcard.h"
#include "win32/files.h"

// Loads a text file of coded entries into a tree and a flat list, shows one of the two at a time,
// and hands the chosen entry's text to a callback. load reads level widths from the file, and
// addentry uses them to turn each code into a tree depth. The preview, search and switching all
// depend on which view is visible. Using a tree item goes through its matching list line, so the
// list must be filled even while hidden. The window can also be dragged by its free area.
static_assert(cmacta::IDD == IDD_MACTA);
static_assert(cmacta::kcopyicon == IDI_MACTA_COPY);

BEGIN_MESSAGE_MAP(cmacta, CDialog)
    ON_BN_CLICKED(cmacta::kswitch, &cmacta::onswitch)
    ON_BN_CLICKED(cmacta::ksearch, &cmacta::onsearch)
    ON_BN_CLICKED(cmacta::kcopy, &cmacta::oncopy)
    ON_EN_CHANGE(cmacta::ktypeahead, &cmacta::ontypeahead)
    ON_EN_CHANGE(cmacta::ksearchtext, &cmacta::onsearchchange)
    ON_LBN_SELCHANGE(cmacta::klist, &cmacta::onlistchange)
    ON_LBN_DBLCLK(cmacta::klist, &cmacta::onlistdblclk)
    ON_NOTIFY(TVN_SELCHANGED, cmacta::ktree, &cmacta::ontreechange)
    ON_NOTIFY(NM_SETFOCUS, cmacta::ktree, &cmacta::ontreefocus)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

constexpr char kblanks[] = " \t";
constexpr char klevelword[] = "#LEVELS";

// The part of a line before its first tab.
void beforetab(char* text) {
    if (char* t = std::strchr(text, '\t')) *t = 0;
}

}  // namespace

cmacta::cmacta(callback fn, void* user, CWnd* parent, const char* path)
    : CDialog(static_cast<UINT>(IDD), parent), tree(&treecb_, nullptr), fn_(fn), user_(user), treecb_(this) {
    for (int& w : widths_) w = kdefwidth;
    // The path is only kept here; load needs the control windows, so OnInitDialog runs it.
    if (path) strncpyz(path_, path);
}

cmacta::~cmacta() = default;

// ---- the code list ----

int cmacta::readlevels(const char* line, int (&widths)[klevels]) noexcept {
    // Answers 0 for a line that is not a level line, 1 when widths were taken, and -1 for a bad
    // level line. load treats only 0 as an entry.
    if (!line || !stristr(line, klevelword)) return 0;
    const char* p = std::strchr(line, '=');
    int read[klevels + 1];
    int n = 0;
    // Parts after the first "=", split at ",": an empty rest is one part.
    for (const char* part = p ? p + 1 : nullptr; part; ++n) {
        if (n >= klevels) return -1;
        const char* comma = std::strchr(part, ',');
        const int len = comma ? static_cast<int>(comma - part) : -1;
        // An empty part is set to 0 without a conversion, so "2,,3" fails the range test below and
        // the whole line is refused.
        read[n] = len == 0 ? 0 : mtol(part, len);
        part = comma ? comma + 1 : nullptr;
    }
    if (n == 0) return -1;
    for (int i = 0; i < n; ++i)
        if (read[i] < 1 || read[i] > kmaxwidth) return -1;
    // Copied only after every part has passed, so a refused line changes nothing. Levels beyond
    // the n given keep their earlier widths.
    for (int i = 0; i < n; ++i) widths[i] = read[i];
    return 1;
}

// The depth is the number of leading non-zero parts less one. With widths 2 and 2, "0102" gives 1,
// "0100" gives 0 and "0000" gives -1.
int cmacta::codedepth(const char* code, const int (&widths)[klevels]) noexcept {
    if (!code) return -1;
    const int len = static_cast<int>(strnlen(code, kcode - 1));
    int at = 0, nonzero = 0;
    for (int i = 0; i < klevels && at < len; ++i) {
        // A width below 1 counts as 1 so that the scan always advances; the last part of a short
        // code takes whatever characters are left.
        const int w = widths[i] < 1 ? 1 : widths[i];
        const int take = at + w <= len ? w : len - at;
        if (mtol(code + at, take) == 0) break;
        ++nonzero;
        at += take;
    }
    return nonzero - 1;
}

// Takes the text between the first "{" and the next "}": "Bolt {M8}" gives "M8". Without such a
// pair dst is left empty and the answer is -1; a long text is cut to size - 1 characters.
int cmacta::labelcode(char* dst, int size, const char* label) noexcept {
    if (dst && size > 0) *dst = 0;
    const char* open = label ? std::strchr(label, '{') : nullptr;
    const char* close = open ? std::strchr(open + 1, '}') : nullptr;
    if (!close) return -1;
    if (dst && size > 0) {
        const int n =
            static_cast<int>(close - open - 1) < size - 1 ? static_cast<int>(close - open - 1) : size - 1;
        std::memcpy(dst, open + 1, static_cast<std::size_t>(n));
        dst[n] = 0;
    }
    return 0;
}

// Looser than labelcode: either brace starts the text and either ends it, so "a}b{c" gives "b". A
// line without braces is taken whole, and a missing second brace means up to the end of the line.
void cmacta::chosentext(char* dst, int size, const char* line) noexcept {
    if (!dst || size <= 0) return;
    if (!line) line = "";
    const char* first = std::strpbrk(line, "{}");
    if (!first) {
        strncpyz(dst, line, size);
        return;
    }
    const char* from = first + 1;
    const char* end = std::strpbrk(from, "{}");
    const int len = end ? static_cast<int>(end - from) : static_cast<int>(std::strlen(from));
    const int n = len < size - 1 ? len : size - 1;
    std::memcpy(dst, from, static_cast<std::size_t>(n));
    dst[n] = 0;
}

void cmacta::addentry(char* line, HTREEITEM (&slots)[kslots]) {
    // The fields at every "|": the first is the code, the second the text.
    char* bar = std::strchr(line, '|');
    if (!bar) return;
    *bar = 0;
    char* text = bar + 1;
    // A third field makes the entry a tree item only.
    char* end = std::strchr(text, '|');
    // "0102|Bolt" goes into both views, while "0100|Bolts|" makes a tree item that has no list
    // line of its own.
    const bool listed = end == nullptr;
    if (end) *end = 0;
    const int depth = codedepth(line, widths_);
    // The parent is the latest item one level up, so the file must put parents before their
    // children. Depths 0 and -1 have no parent and go to the top.
    HTREEITEM parent = depth > 0 && depth <= kslots ? slots[depth - 1] : nullptr;
    char trimmed[kline];
    strtrimlr(trimmed, text, " \t\r\n");
    HTREEITEM item = tree.appenditem(parent, 0, trimmed, -1);
    const int slot = depth < 0 ? 0 : depth;
    if (item && slot < kslots) slots[slot] = item;
    // The list keeps the text untrimmed, with any tab; findinlist cuts at the tab when it
    // compares.
    if (listed) list.AddString(text);
}

int cmacta::load(const char* path) {
    // Both views are emptied before the path is tested, so a failed load leaves them empty, not
    // showing the previous file.
    tree.deleteall();
    list.ResetContent();
    if (!path || !*path) return -1;
    std::FILE* f = win32::fopen(path, "r");
    if (!f) return -1;
    HTREEITEM slots[kslots] = {};
    // Drawing stays off while the rows go in; any new exit from the loop must turn it on again for
    // both controls.
    tree.SetRedraw(FALSE);
    list.SetRedraw(FALSE);
    char line[kline];
    while (std::fgets(line, sizeof line, f)) {
        line[std::strcspn(line, "\r\n")] = 0;
        // A level line counts for the entries after it, and good or bad it never becomes an entry
        // itself.
        if (readlevels(line, widths_) != 0) continue;
        addentry(line, slots);
    }
    std::fclose(f);
    tree.SetRedraw(TRUE);
    list.SetRedraw(TRUE);
    if (HTREEITEM first = tree.GetRootItem()) tree.Expand(first, TVE_EXPAND);
    return 0;
}

// ---- the window ----

void cmacta::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, ktree, tree);
    DDX_Control(dx, klist, list);
    DDX_Control(dx, ktypeahead, typeahead);
    DDX_Control(dx, ksearchtext, searchedit);
    DDX_Control(dx, kpreview, preview);
}

BOOL cmacta::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the control members; nothing below may use
    // them earlier.
    CDialog::OnInitDialog();
    tree.bindudlr();
    tips.Create(this);
    tips.AddTool(GetDlgItem(kswitch), kswitchtip);
    tips.AddTool(GetDlgItem(kcopy), kcopytip);
    tips.Activate(TRUE);
    for (int id : {kmacro, kimport, kexport}) GetDlgItem(id)->EnableWindow(FALSE);
    // The part of the template right of the tree is cut off.
    // The window system sizes a top-level window by its client area.
    CRect tr, cr;
    tree.GetWindowRect(&tr);
    ScreenToClient(&tr);
    GetClientRect(&cr);
    SetWindowPos(nullptr, 0, 0, tr.right + 5, cr.Height(), SWP_NOMOVE | SWP_NOZORDER);
    GetDlgItem(knew)->EnableWindow(FALSE);
    GetDlgItem(kedit)->EnableWindow(FALSE);
    CheckDlgButton(kviewuse, BST_CHECKED);
    GetDlgItem(ksearch)->EnableWindow(FALSE);
    // The dialog is not on screen yet, so IsWindowVisible is false for the tree and this call
    // brings up the tree and hides the list.
    switchview();
    // load starts from the widths as they stand, so they are put back to the default before it.
    for (int& w : widths_) w = kdefwidth;
    if (*path_) load(path_);
    if (auto* copy = static_cast<CButton*>(GetDlgItem(kcopy))) copy->SetIcon(AfxLoadIconRes(kcopyicon));
    return TRUE;
}

BOOL cmacta::PreTranslateMessage(MSG* msg) {
    tips.RelayEvent(msg);
    // Delete is caught only when the tree or the list has the focus; in the edit fields it must
    // still reach the control.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_DELETE &&
        (msg->hwnd == tree.m_hWnd || msg->hwnd == list.m_hWnd)) {
        deletekey();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

// Enter searches: the dialog has no OK.
void cmacta::OnOK() { search(); }

// The tree's visibility is the only record of the current view; no flag is kept beside it.
int cmacta::treeshown() const { return tree.m_hWnd && tree.IsWindowVisible() ? 1 : 0; }

void cmacta::switchview() {
    if (treeshown()) {
        tree.ShowWindow(SW_HIDE);
        list.ShowWindow(SW_SHOW);
        typeahead.ShowWindow(SW_SHOW);
        // The button carries the text for the view not shown, and the preview is refilled from the
        // selection of the view that has just appeared.
        SetDlgItemText(kswitch, ktreetext);
        previewlist();
    } else {
        list.ShowWindow(SW_HIDE);
        typeahead.ShowWindow(SW_HIDE);
        tree.ShowWindow(SW_SHOW);
        SetDlgItemText(kswitch, klisttext);
        previewtree();
    }
}

void cmacta::onswitch() { switchview(); }
void cmacta::onsearch() { search(); }

void cmacta::oncopy() {
    // Copy takes only the selected text, so all of it is selected first.
    preview.SetSel(0, -1);
    preview.Copy();
}

// ---- preview ----

void cmacta::showcode(const char* label) {
    char code[kline];
    // The result is not needed: a label without a brace pair gives an empty code, which clears the
    // preview.
    labelcode(code, label);
    preview.SetWindowText(code);
}

void cmacta::linetext(int line, char (&buf)[kline]) const {
    buf[0] = 0;
    // GetCurSel gives -1 without a selection; that and any line past the end yield an empty text.
    if (line < 0 || line >= list.GetCount()) return;
    CString s;
    list.GetText(line, s);
    strncpyz(buf, s.GetString());
}

void cmacta::previewlist() {
    char text[kline];
    linetext(list.GetCurSel(), text);
    showcode(text);
}

void cmacta::previewtree() {
    char text[kline] = "";
    if (HTREEITEM sel = tree.GetSelectedItem()) tree.getitemtext(text, sel);
    showcode(text);
}

void cmacta::onlistchange() { previewlist(); }
void cmacta::ontreechange(NMHDR*, LRESULT* result) {
    previewtree();
    *result = 0;
}
void cmacta::ontreefocus(NMHDR*, LRESULT* result) {
    // Focus can return without a change of selection, so the preview is refreshed here too.
    previewtree();
    *result = 0;
}

// ---- type-ahead and search ----

void cmacta::ontypeahead() {
    // Putting the old text back raises EN_CHANGE again; quiet_ keeps that call from starting
    // another round.
    if (quiet_) return;
    char text[kline], left[kline];
    CString s;
    typeahead.GetWindowText(s);
    strncpyz(text, s.GetString());
    strtriml(left, text, kblanks);
    if (!*left) {
        strncpyz(typed_, text);
        return;
    }
    const int n = static_cast<int>(std::strlen(left));
    char line[kline];
    for (int i = 0; i < list.GetCount(); ++i) {
        linetext(i, line);
        if (stricmpn(line, left, n) == 0) {
            list.SetCurSel(i);
            // The last text that matched a line is remembered as typed, leading blanks included.
            // With a line "Bolt", typing "Bo" is kept and "Bx" is turned back to "Bo".
            strncpyz(typed_, text);
            return;
        }
    }
    // No line begins so: the text as it was, the caret at its end.
    ++quiet_;
    typeahead.SetWindowText(typed_);
    const int end = static_cast<int>(std::strlen(typed_));
    typeahead.SetSel(end, end);
    --quiet_;
}

void cmacta::onsearchchange() {
    CString s;
    searchedit.GetWindowText(s);
    char text[kline];
    strncpyz(text, s.GetString());
    strtriml(searchfor_, text, kblanks);
    // Blanks alone leave searchfor_ empty, which disables the button; search tests it again
    // because Enter gets there without the button.
    GetDlgItem(ksearch)->EnableWindow(*searchfor_ ? TRUE : FALSE);
}

int cmacta::findinlist(int from, const char* text) const {
    const int count = list.GetCount();
    char line[kline];
    for (int k = 1; k <= count; ++k) {
        // Starts after from and wraps, testing from itself last: from 2 of 5 lines gives 3, 4, 0,
        // 1, 2, and from -1 starts at 0. An empty list never reaches the remainder.
        const int i = ((from < 0 ? -1 : from) + k) % count;
        linetext(i, line);
        beforetab(line);
        if (strmatch(line, text, 1, -1)) return i;
    }
    return -1;
}

HTREEITEM cmacta::findintree(HTREEITEM from, const char* text) const {
    HTREEITEM first = tree.GetRootItem();
    if (!first) return nullptr;
    char label[kline];
    // After from to the end, then once from the first item up to from.
    HTREEITEM at = from ? tree.nextitem(from) : first;
    // Without a starting item the walk begins at the first one and needs no second pass, so it
    // counts as wrapped already.
    bool wrapped = from == nullptr;
    for (;;) {
        if (!at) {
            if (wrapped) return nullptr;
            wrapped = true;
            at = first;
        }
        tree.getitemtext(label, at);
        if (strmatch(label, text, 1, -1)) return at;
        // On the second pass from is tested last, and then the walk ends; without this stop a
        // search with no match would run on past it.
        if (at == from && wrapped) return nullptr;
        at = tree.nextitem(at);
    }
}

int cmacta::search() {
    if (!*searchfor_) return 0;
    if (treeshown()) {
        if (HTREEITEM hit = findintree(tree.GetSelectedItem(), searchfor_)) {
            // Selecting the item raises TVN_SELCHANGED, so ontreechange fills the preview.
            tree.SelectItem(hit);
            tree.EnsureVisible(hit);
            return 1;
        }
    } else {
        char trimmed[kline];
        strtrimlr(trimmed, searchfor_, kblanks);
        const int hit = list.GetCount() > 0 ? findinlist(list.GetCurSel(), trimmed) : -1;
        if (hit >= 0) {
            list.SetCurSel(hit);
            return 1;
        }
    }
    char msg[kline + 20];
    std::snprintf(msg, sizeof msg, "%s%s", kcannotfind, searchfor_);
    AfxMessageBox(msg, MB_OK);
    return 0;
}

// ---- use ----

int cmacta::uselist(int line) {
    if (line < 0 || line >= list.GetCount()) return -1;
    char text[kline];
    linetext(line, text);
    // chosen_ is filled even without a callback. The callback gets a pointer to this member, whose
    // text the next use overwrites.
    chosentext(chosen_, sizeof chosen_, text);
    if (fn_) fn_(user_, chosen_);
    return 0;
}

int cmacta::usetree(HTREEITEM item) {
    if (!item || list.GetCount() == 0) return -1;
    char label[kline], trimmed[kline];
    tree.getitemtext(label, item);
    strtrimlr(trimmed, label, kblanks);
    // The label is trimmed and looked up as a list line, because uselist works from lines. When
    // nothing matches, the callback is not run.
    const int hit = findinlist(list.GetCurSel(), trimmed);
    if (hit < 0) return -1;
    list.SetCurSel(hit);
    return uselist(hit);
}

void cmacta::onlistdblclk() { uselist(list.GetCurSel()); }

int cmacta::cmycb::lbuttondblclk(void*, HTREEITEM item, data_t, const char*, int, int, int, int) {
    dlg_->usetree(item);
    return 0;
}

// ---- Delete and moving ----

void cmacta::deletekey() {
    // Nothing is removed: the key only brings up one of two messages.
    const bool item = treeshown() && tree.GetSelectedItem() != nullptr;
    AfxMessageBox(item ? kcannotdelete : knoselection, MB_OK);
}

// The window's outer rectangle becomes (x, y, w, h): placed, then set
// right by what the frame added, so the frame's size and offset count
// whichever way the window system reads the numbers.
void cmacta::placewindow(int x, int y, int w, int h) {
    SetWindowPos(nullptr, x, y, w, h, SWP_NOZORDER);
    CRect now;
    GetWindowRect(&now);
    // The error of the first placing is subtracted from the request: a left edge wanted at 100
    // that landed at 103 is asked for again at 97, and a width of 400 that became 410 as 390.
    if (now.left != x || now.top != y || now.Width() != w || now.Height() != h)
        SetWindowPos(nullptr, 2 * x - now.left, 2 * y - now.top, 2 * w - now.Width(), 2 * h - now.Height(),
                     SWP_NOZORDER);
}

// A press on a free part of the dialog moves it with the mouse.
void cmacta::OnLButtonDown(UINT flags, CPoint pt) {
    dragging_ = 1;
    dragfrom_ = pt;
    // Kept in screen coordinates, because client coordinates shift as the window itself moves.
    ClientToScreen(&dragfrom_);
    // With the capture, moves and the release arrive even when the pointer leaves the window.
    SetCapture();
    CDialog::OnLButtonDown(flags, pt);
}

void cmacta::OnMouseMove(UINT flags, CPoint pt) {
    if (dragging_ && GetCapture() == this) {
        CPoint now = pt;
        ClientToScreen(&now);
        CRect wr;
        GetWindowRect(&wr);
        placewindow(wr.left + now.x - dragfrom_.x, wr.top + now.y - dragfrom_.y, wr.Width(), wr.Height());
        // The next move is measured from here, since the window rectangle is read afresh each
        // time; keeping the first point would add earlier steps again.
        dragfrom_ = now;
    }
    CDialog::OnMouseMove(flags, pt);
}

void cmacta::OnLButtonUp(UINT flags, CPoint pt) {
    if (dragging_) {
        dragging_ = 0;
        // The drag ends even if another window has taken the capture, but only a capture held by
        // this window is released.
        if (GetCapture() == this) ReleaseCapture();
    }
    CDialog::OnLButtonUp(flags, pt);
}
