// clistctrl: construction, the row store, the default qualifier, columns
// and the plain row operations.
#include "core/clistctrl.h"

#include <cstring>

#include "textutil/numscan.h"
#include "textutil/strings.h"

// ---- the default qualifier: neutral answers --------------------------------

clistctrl::cqualifier::~cqualifier() = default;
// 0 lets the deletion go on; deletebydata() and deletebytext() keep the row on any other answer.
int clistctrl::cqualifier::ondelete(CWnd*, int, data_t, const char*, int) { return 0; }
int clistctrl::cqualifier::onbegindrag(CWnd*, int, data_t, const char*, int, int, int) { return 1; }
int clistctrl::cqualifier::onlbuttonup(CWnd*, int, data_t, const char*, int, int, int) { return 1; }
int clistctrl::cqualifier::onlbuttondown(CWnd*, int, data_t, const char*, int, int, int, int) { return 0; }
int clistctrl::cqualifier::ontimer(CWnd*, int, data_t, const char*, int, int, int, int) { return 0; }
int clistctrl::cqualifier::onlbuttondblclk(CWnd*, int, data_t, const char*, int, int, int, int) { return 0; }
int clistctrl::cqualifier::onrbuttondblclk(CWnd*, int, data_t, const char*, int, int, int, int) { return 0; }
// Leaves the two output pointers unwritten, so a caller must look at the 0 before using them.
int clistctrl::cqualifier::getcontextmenu(CWnd*, int, data_t, const char*, int*, char**, int, int, int) {
    return 0;
}
int clistctrl::cqualifier::onsetimage(CWnd*, int, data_t, const char*, int) { return 0; }
int clistctrl::cqualifier::onmousemove(CWnd*, int, data_t, const char*, int, int, int) { return 0; }

// ---- the row store ---------------------------------------------------------

clistctrl::cludlr::~cludlr() = default;

// A list without a window has a row count of 0, so no row is valid then.
int clistctrl::cludlr::isrow(std::int32_t row) const noexcept {
    return list_ && row >= 0 && row < list_->rowcount() ? 1 : 0;
}
std::int32_t clistctrl::cludlr::first() const noexcept { return isrow(0) ? 0 : none(); }
// The rows form one flat level: no row has a parent, and downof() leads to the first row only from
// none().
std::int32_t clistctrl::cludlr::upof(std::int32_t) const noexcept { return none(); }
std::int32_t clistctrl::cludlr::downof(std::int32_t row) const noexcept {
    return isnone(row) ? first() : none();
}
// Left and right are the previous and next row. With three rows, rightof(1) is 2 and rightof(2) is
// none(). The none() value is tested first, so that row - 1 or row + 1 is not formed from it.
std::int32_t clistctrl::cludlr::leftof(std::int32_t row) const noexcept {
    return !isnone(row) && isrow(row - 1) ? row - 1 : none();
}
std::int32_t clistctrl::cludlr::rightof(std::int32_t row) const noexcept {
    return !isnone(row) && isrow(row + 1) ? row + 1 : none();
}

// ---- construction ----------------------------------------------------------

clistctrl::clistctrl(cqualifier* qualifier, CWnd* owner, data_t none) noexcept
    : udlr_(this), qualifier_(qualifier ? qualifier : &defqualifier_), owner_(owner), none_(none) {}

// With a null qualifier the main constructor falls back to defqualifier_, so qualifier_ can be
// called without a null test.
clistctrl::clistctrl(data_t none) noexcept : clistctrl(nullptr, nullptr, none) {}

clistctrl::~clistctrl() {
    // A drag still running gives back the cursor, the capture and its image.
    if (dragging_ && m_hWnd) enddrag();
    // Done even when there is no window and enddrag() was skipped; deleting a null pointer does
    // nothing.
    delete dragimage_;
    dragimage_ = nullptr;
}

// A null argument keeps the present value, so null cannot bring back the default qualifier. The
// destructor does not delete the qualifier, so it has to live as long as the list may call it.
int clistctrl::setqualifier(cqualifier* qualifier, CWnd* owner) noexcept {
    if (qualifier) qualifier_ = qualifier;
    if (owner) owner_ = owner;
    return 0;
}

const char* clistctrl::classname() const noexcept { return "clistctrl"; }

int clistctrl::rowcount() const { return m_hWnd ? GetItemCount() : 0; }

int clistctrl::headercount() const {
    CHeaderCtrl* h = m_hWnd ? GetHeaderCtrl() : nullptr;
    return h ? h->GetItemCount() : 0;
}

bool clistctrl::hassmallimages() const { return m_hWnd && GetImageList(LVSIL_SMALL) != nullptr; }

// Gathers what the qualifier calls need. Row -1 stands for "no row" and gives none_ with an empty
// record.
void clistctrl::fillargs(callargs& a, int row) const {
    a.row = row;
    a.record[0] = '\0';
    if (row == -1) {
        a.data = none_;
        return;
    }
    a.data = getitemdata(row);
    getrowrecord(a.record, row);
}

// ---- columns ---------------------------------------------------------------

namespace {
int formatof(int alignment) {
    switch (alignment) {
    case 'c':
    case 'C': return LVCFMT_CENTER;
    case 'r':
    case 'R': return LVCFMT_RIGHT;
    default: return LVCFMT_LEFT;
    }
}
// Goes through formatof() so that only 'c', 'r' or 'l' is stored: 'R' becomes 'r' and an unknown
// letter becomes 'l'.
char letterof(int alignment) {
    int f = formatof(alignment);
    return f == LVCFMT_CENTER ? 'c' : f == LVCFMT_RIGHT ? 'r' : 'l';
}
}  // namespace

// Returns the index the control gave the column, which callers should use instead of the one they
// asked for, or a negative value on failure.
int clistctrl::insertcolumn(int index, const char* title, int alignment, int width, int numeric) {
    forgetwidths();
    if (!m_hWnd) return -1;
    // Only an empty list is switched to report view, which also turns off sorting and label
    // editing; a list with rows keeps its style.
    if (GetItemCount() == 0) {
        ModifyStyle(LVS_TYPEMASK | LVS_SORTASCENDING | LVS_SORTDESCENDING | LVS_EDITLABELS,
                    LVS_REPORT | LVS_SHOWSELALWAYS);
        DeleteAllItems();
        Invalidate(TRUE);
    }
    // Tested after the style change, so a call with a null title still prepares an empty list but
    // adds no column.
    if (!title) return -1;
    int at = InsertColumn(index, title, formatof(alignment), width);
    if (at < 0) return at;
    // A column made with width 0 is locked at once; hide is 0 because the width is already zero.
    if (width == 0) lockcolumn(at, 0);
    // Columns from kcolumns on exist in the control but have no entry here, and getcolumnflag()
    // answers -1 for them.
    if (at < kcolumns) {
        column_settings& s = settings_[at];
        s.numeric = numeric;
        s.alignment = letterof(alignment);
        s.width = width;
        if (*title) strncpyz(s.title, title);
    }
    return at;
}

// The first character of spec separates columns and the second separates fields. With ";" as the
// second, "1;Qty;r;60" gives column 1 the title Qty, right alignment and width 60. SetColumn
// changes existing columns and creates none. The result is that of the last column handled.
int clistctrl::setcolumns(const char* spec) {
    forgetwidths();
    if (!m_hWnd || !spec || !spec[0] || !spec[1]) return 0;
    // The whole text at d1, then each column at d2 (empty fields kept).
    alignas(4) char outer[4 * 200 + 2000 + 64];
    alignas(4) char inner[4 * 200 + 2000 + 64];
    cwords columns(outer, sizeof outer, "ld 1 word 200 wosp 2000");
    int n = columns.split(spec);
    const char d2[2] = {spec[1], 0};
    int result = 0;
    for (int i = 1; i < n && i < 200; ++i) {
        const char* c = columns.word(i);
        if (!c) break;
        cwords f(inner, sizeof inner, "pd word 200 wosp 2000");
        f.setdelims(d2, 1);
        int k = f.split(c);
        // Fields missing at the end read as empty text, so the lines below need no test of the
        // field count.
        auto field = [&](int j) -> const char* {
            const char* w = j < k ? f.word(j) : nullptr;
            return w ? w : "";
        };
        if (!*field(0)) {
            // A column without an index is skipped and the later ones are still set; -1 is
            // returned only if no later column replaces it.
            result = -1;
            continue;
        }
        int index = 0;
        strtosw(&index, 4, field(0), 10);
        LVCOLUMNA col{};
        col.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
        col.pszText = const_cast<char*>(field(1));
        col.fmt = formatof(static_cast<unsigned char>(field(2)[0]));
        // The width used when the fourth field is empty or missing.
        col.cx = 150;
        if (*field(3)) strtosw(&col.cx, 4, field(3), 10);
        result = SetColumn(index, &col) ? 1 : 0;
    }
    return result;
}

// The lock is the value 1 in the header item's lParam. Only hide == 1 also sets the width to 0;
// other values leave the width as it is.
int clistctrl::lockcolumn(int column, int hide) {
    forgetwidths();
    CHeaderCtrl* h = m_hWnd ? GetHeaderCtrl() : nullptr;
    if (!h || column < 0 || column >= h->GetItemCount()) return -1;
    HDITEMA hd{};
    hd.mask = HDI_LPARAM;
    hd.lParam = 1;
    if (hide == 1) {
        hd.mask |= HDI_WIDTH;
        hd.cxy = 0;
    }
    return h->SetItem(column, &hd) ? 0 : -1;
}

int clistctrl::fixcolumnwidth(int column, int width) {
    forgetwidths();
    if (width < 0 || column < 0 || !m_hWnd) return -1;
    if (column >= headercount()) {
        // The new column may get a lower index than requested, so column takes the returned one
        // and the lock goes to the column really made. The title is a blank because insertcolumn()
        // refuses null.
        column = insertcolumn(column, " ", 'l', width, 0);
        if (column < 0) return -1;
    } else {
        SetColumnWidth(column, width);
    }
    return lockcolumn(column, 0) == 0 ? 0 : -1;
}

int clistctrl::setheaderimage(CImageList* images, int column, int image) {
    CHeaderCtrl* h = m_hWnd ? GetHeaderCtrl() : nullptr;
    if (!h || !images || column < 0) return 0;
    h->SetImageList(images);
    HDITEMA hd{};
    hd.mask = HDI_FORMAT;
    // The present format is read first so that the alignment bits survive when the image bits are
    // changed.
    if (!h->GetItem(column, &hd)) return 0;
    // -2 takes the image off the header; any other value is set as the image index and shown to
    // the right of the text.
    if (image == -2) {
        hd.fmt &= ~(HDF_IMAGE | HDF_BITMAP_ON_RIGHT);
    } else {
        hd.mask |= HDI_IMAGE;
        hd.fmt |= HDF_IMAGE | HDF_BITMAP_ON_RIGHT;
        hd.iImage = image;
    }
    return h->SetItem(column, &hd);
}

// Asks for column after column until the control refuses one, so the index of the first refusal is
// the count.
int clistctrl::getcolumncount() const {
    if (!m_hWnd) return 0;
    int n = 0;
    LVCOLUMNA col{};
    col.mask = LVCF_WIDTH;
    while (GetColumn(n, &col)) ++n;
    return n;
}

int clistctrl::getcolumnflag(int column) const noexcept {
    return column >= 0 && column < kcolumns ? settings_[column].numeric : -1;
}

int clistctrl::setcolumnflag(int column, int flag) noexcept {
    if (column < 0 || column >= kcolumns || (flag != 0 && flag != 1)) return -1;
    settings_[column].numeric = flag;
    return 0;
}

// ---- rows ------------------------------------------------------------------

int clistctrl::insertat(int row, const char* text, data_t data, int image) {
    UINT mask = LVIF_TEXT | LVIF_PARAM;
    // The image is passed only if the list has small images. An index below -1 means no image,
    // while -1 is I_IMAGECALLBACK, which makes the control ask its parent for it.
    if (image >= -1 && hassmallimages()) mask |= LVIF_IMAGE;
    return InsertItem(mask, row, text ? text : "", 0, 0, image, static_cast<LPARAM>(data));
}

// Column 0 inserts a new row, and the other columns only set text in an existing one. Fill column
// 0 first and use the returned row for the rest; data and image count only for column 0.
int clistctrl::setcell(int row, int column, data_t data, const char* text, int image) {
    if (column < 0 || !m_hWnd) return -1;
    if (column == 0) return insertat(row, text, data, image);
    SetItemText(row, column, text ? text : "");
    return row;
}

int clistctrl::deleterow(int row) { return m_hWnd && DeleteItem(row) ? 0 : -1; }

// The qualifier is asked before the row goes, while its data and record can still be read. -1
// covers both a row not found and a refused deletion.
int clistctrl::deletebydata(data_t data) {
    int row = findbydata(data);
    if (row < 0) return -1;
    callargs a;
    fillargs(a, row);
    if (qualifier_->ondelete(owner_, row, a.data, a.record, 0)) return -1;
    return deleterow(row);
}

int clistctrl::deletebytext(const char* record) {
    if (!record) return -1;
    int row = findbyrecord(record);
    if (row < 0) return -1;
    callargs a;
    fillargs(a, row);
    if (qualifier_->ondelete(owner_, row, a.data, a.record, 0)) return -1;
    return deleterow(row);
}

// none_ is returned for a row that cannot be read, so data equal to none_ cannot be told apart
// from a failure.
clistctrl::data_t clistctrl::getitemdata(int row) const {
    if (row < 0 || !m_hWnd) return none_;
    LVITEMA it{};
    it.mask = LVIF_PARAM;
    it.iItem = row;
    if (!GetItem(&it)) return none_;
    return static_cast<data_t>(it.lParam);
}

int clistctrl::setitemdata(data_t data, int row) {
    if (row == -1 || !m_hWnd) return -1;
    // The cast goes through LPARAM so that a negative value is stored in the same form
    // findbydata() searches for.
    return SetItemData(row, static_cast<DWORD_PTR>(static_cast<LPARAM>(data))) ? 0 : -1;
}

int clistctrl::replacedata(data_t newdata, data_t olddata) {
    // An olddata of -1 is not searched for; it is passed on as row -1, which setitemdata()
    // refuses, as it does when the search finds nothing.
    return setitemdata(newdata, olddata == -1 ? -1 : findbydata(olddata));
}

int clistctrl::setdatabyrecord(data_t data, const char* record) {
    return setitemdata(data, record ? findbyrecord(record) : -1);
}

char* clistctrl::getitemtext(char* buf, int size, int row, int column) const {
    if (!buf || size <= 0) return buf;
    // Terminated before the checks, so the caller gets an empty string for a bad row or column or
    // a missing window.
    buf[0] = '\0';
    // A row outside the list is one the list view cannot read.
    if (row < 0 || column < 0 || !m_hWnd) return buf;
    LVITEMA it{};
    it.mask = LVIF_TEXT;
    it.iItem = row;
    it.iSubItem = column;
    it.pszText = buf;
    it.cchTextMax = size;
    if (!GetItem(&it)) buf[0] = '\0';
    return buf;
}

// The row count itself is accepted, as the place after the last row: with three rows 0 to 3 pass
// and 4 gives -1.
int clistctrl::validrow(int index) const { return index >= 0 && index <= rowcount() ? index : -1; }

// Gives the first selected row only, or -1 when none is selected.
int clistctrl::getselected() const { return m_hWnd ? GetNextItem(-1, LVNI_SELECTED) : -1; }

void clistctrl::clearselection() {
    for (int i = 0, n = rowcount(); i < n; ++i) SetItemState(i, 0, LVIS_SELECTED);
}

int clistctrl::findbydata(data_t data) const {
    if (!m_hWnd) return -1;
    LVFINDINFOA f{};
    f.flags = LVFI_PARAM;
    f.lParam = static_cast<LPARAM>(data);
    // Starting at -1 makes the search include row 0; the first match wins if several rows hold the
    // same data.
    return FindItem(&f, -1);
}

int clistctrl::findbytext(const char* text) const {
    if (!m_hWnd || !text) return -1;
    LVFINDINFOA f{};
    // Without LVFI_PARTIAL the whole item text must match, and the item text is that of column 0.
    f.flags = LVFI_STRING;
    f.psz = text;
    return FindItem(&f, -1);
}
