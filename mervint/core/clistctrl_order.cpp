// clistctrl: searching, images (check marks), sorting, duplicate removal
// and moving rows.
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "core/clistctrl.h"
#include "textutil/numscan.h"
#include "textutil/strings.h"
#include "textutil/wildcard.h"

// ---- searching ---------------------------------------------------------------

int clistctrl::search(const char* text, int wrap, int contains, int column, int wildcard) {
    int n = rowcount();
    if (n == 0) return -1;
    if (!text) text = "";
    char pattern[kcomparesize];
    strncpyz(pattern, text);
    int selected = getselected();
    int start = selected < 0 ? 0 : selected + 1;
    char cell[kcomparesize];
    // From the start to the last row, then (with wrap) from row 0 back to
    // the start.
    int steps = wrap ? n : n - start;
    for (int k = 0; k < steps; ++k) {
        int row = (start + k) % n;
        getitemtext(cell, row, column);
        bool match;
        if (contains)
            match = pattern[0] &&
                    (wildcard ? strmatch(cell, pattern, 1, -1) == 1 : std::strstr(cell, pattern) != nullptr);
        else
            match = strieq(cell, text) != 0;
        if (match) {
            SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            return row;
        }
        SetItemState(row, 0, LVIS_SELECTED);
    }
    return -1;
}

// ---- images --------------------------------------------------------------------

int clistctrl::setrowimage(int row, int image) {
    if (!hassmallimages() || row < 0 || row >= rowcount()) return -1;
    callargs a;
    fillargs(a, row);
    if (qualifier_->onsetimage(owner_, row, a.data, a.record, image)) return -1;
    LVITEMA it{};
    it.mask = LVIF_IMAGE;
    it.iItem = row;
    it.iImage = image;
    int result = SetItem(&it) ? 0 : -1;
    Invalidate(TRUE);
    return result;
}

int clistctrl::setimage(int row, int image) {
    if (!hassmallimages()) return -1;
    if (row != -1) return setrowimage(row, image);
    int result = -1;
    for (int i = 0; i < rowcount(); ++i) result = setrowimage(i, image);
    return result;
}

int clistctrl::setimagebydata(data_t data, int image) {
    if (!hassmallimages()) return -1;
    if (data != none_) {
        int row = findbydata(data);
        return row < 0 ? -1 : setrowimage(row, image);
    }
    int result = -1;
    for (int i = 0; i < rowcount(); ++i) result = setrowimage(i, image);
    return result;
}

int clistctrl::setimagebytext(const char* record, int image) {
    if (!hassmallimages()) return -1;
    if (record) {
        int row = findbyrecord(record);
        return row < 0 ? -1 : setrowimage(row, image);
    }
    int result = 0;
    for (int i = 0; i < rowcount(); ++i) result = setrowimage(i, image);
    return result;
}

int clistctrl::getimage(int row) const {
    if (row == -1) return -1;
    LVITEMA it{};
    it.mask = LVIF_IMAGE;
    it.iItem = row;
    if (!m_hWnd || !GetItem(&it)) return none_;
    return it.iImage;
}

int clistctrl::countimage(int image) const {
    int count = 0;
    for (int i = 0, n = rowcount(); i < n; ++i)
        if (getimage(i) == image) ++count;
    return count;
}

// ---- sorting ---------------------------------------------------------------------

// ---- moving row contents -----------------------------------------------------

void clistctrl::readrow(int r, int columns, rowcontents& into) {
    into.texts.resize(static_cast<std::size_t>(columns > 0 ? columns : 1) * krecordsize);
    into.item = LVITEMA{};
    into.item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    into.item.stateMask = 0xFF0F;
    into.item.iItem = r;
    into.item.pszText = into.textof(0);
    into.item.cchTextMax = krecordsize;
    if (!GetItem(&into.item)) into.textof(0)[0] = '\0';
    for (int c = 1; c < columns; ++c) getitemtext(into.textof(c), krecordsize, r, c);
}

void clistctrl::writerow(int r, int columns, rowcontents& from) {
    from.item.iItem = r;
    from.item.pszText = from.textof(0);
    SetItem(&from.item);
    for (int c = 1; c < columns; ++c) SetItemText(r, c, from.textof(c));
}

// The quicksort over the list's rows. Every compared text is read from the
// list. Its swaps go to an index of the rows (which list row holds the row
// of each place), and at the end every row that moved is rewritten once,
// all its columns with its image, item data and state: the same order as
// swapping the rows in the list each time, for a fraction of the writes.
struct clistctrl::sorter {
    clistctrl& list;
    int column;
    int columns;
    bool ascending;
    bool numeric;
    double pivotnum = 0;
    std::vector<int> row;          // row[p]: the list row of place p
    int iplace = -1, jplace = -1;  // the places whose texts itext, jtext hold
    char pivot[krecordsize];
    char itext[krecordsize];
    char jtext[krecordsize];

    sorter(clistctrl& l, int col, int cols, bool asc, bool num, int rows)
        : list(l),
          column(col),
          columns(cols),
          ascending(asc),
          numeric(num),
          row(static_cast<std::size_t>(rows)) {
        for (int p = 0; p < rows; ++p) row[static_cast<std::size_t>(p)] = p;
    }

    char* text(int place, char* buf) {
        return list.getitemtext(buf, krecordsize, row[static_cast<std::size_t>(place)], column);
    }
    const char* at(int place, char* buf, int& held) {
        if (held != place) {
            text(place, buf);
            held = place;
        }
        return buf;
    }
    // The text belongs before (side 1) or after (side -1) the pivot.
    bool beyond(const char* t, int side) const {
        bool up = ascending == (side > 0);
        if (numeric) {
            double v = strto_sd(t);
            return up ? v < pivotnum : v > pivotnum;
        }
        return up ? strilt(t, pivot) != 0 : strigt(t, pivot) != 0;
    }
    // One range: partition, then the smaller side by recursion and the
    // larger by the loop, so the depth stays logarithmic. The sides are
    // disjoint, so the order of work does not change the result.
    void sort(int first, int last) {
        while (first < last) {
            text((first + last) / 2, pivot);
            pivotnum = numeric ? strto_sd(pivot) : 0;
            iplace = jplace = -1;
            int i = first, j = last;
            while (i <= j) {
                while (i < last && beyond(at(i, itext, iplace), 1)) ++i;
                while (j > first && beyond(at(j, jtext, jplace), -1)) --j;
                if (i <= j) {
                    // Rows whose texts are equal, case ignored, stay.
                    if (!strieq(at(i, itext, iplace), at(j, jtext, jplace))) {
                        std::swap(row[static_cast<std::size_t>(i)], row[static_cast<std::size_t>(j)]);
                        iplace = jplace = -1;
                    }
                    ++i;
                    --j;
                }
            }
            if (j - first < last - i) {
                if (first < j) sort(first, j);
                first = i;
            } else {
                if (i < last) sort(i, last);
                last = j;
            }
        }
    }

    // Rewrites the rows that moved, following each cycle of the index with
    // one row held aside.
    void apply() {
        const int n = static_cast<int>(row.size());
        std::vector<bool> done(static_cast<std::size_t>(n));
        rowcontents held, moving;
        for (int p = 0; p < n; ++p) {
            if (done[static_cast<std::size_t>(p)] || row[static_cast<std::size_t>(p)] == p) continue;
            list.readrow(p, columns, held);
            int k = p;
            for (;;) {
                done[static_cast<std::size_t>(k)] = true;
                int from = row[static_cast<std::size_t>(k)];
                if (from == p) {
                    list.writerow(k, columns, held);
                    break;
                }
                list.readrow(from, columns, moving);
                list.writerow(k, columns, moving);
                k = from;
            }
        }
    }
};

int clistctrl::sortbycolumn(int column, int ascending, int first, int last) {
    int columns = headercount();
    if (column < 0 || column >= columns) return -1;
    int n = rowcount();
    if (last == -1) last = n - 1;
    if (first < 0 || last >= n || first >= last) return -1;
    auto s = std::make_unique<sorter>(*this, column, columns, ascending != 0, getcolumnflag(column) == 1, n);
    s->sort(first, last);
    s->apply();
    return 0;
}

namespace {
int comparedata(LPARAM a, LPARAM b, LPARAM) {
    auto x = static_cast<clistctrl::data_t>(a), y = static_cast<clistctrl::data_t>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}
}  // namespace

int clistctrl::sortbydata() { return m_hWnd && SortItems(&comparedata, 0) ? 1 : 0; }

// ---- duplicates -------------------------------------------------------------------

// The first of two neighbouring rows with equal keys goes. Walking from the
// top and, after deleting row i, comparing the new row i with its next
// one, row k goes exactly when it equals the row that followed it at the
// start: rows are only ever compared with their first successor. So one
// pass marks those rows; the survivors then move up over them, each once,
// and the rows left over at the bottom are deleted (from the end, where a
// deletion moves nothing). The survivors are those of starting again from
// the top after each deletion, without its quadratic number of
// comparisons or the moves of deleting rows in the middle.
template <class Equal>
void clistctrl::deleteequal(Equal&& equal) {
    int n = rowcount();
    std::vector<bool> gone(static_cast<std::size_t>(n > 0 ? n : 0));
    for (int i = 0; i + 1 < n; ++i) gone[static_cast<std::size_t>(i)] = equal(i);
    int columns = headercount();
    rowcontents moving;
    int kept = 0;
    for (int k = 0; k < n; ++k) {
        if (gone[static_cast<std::size_t>(k)]) continue;
        if (kept != k) {
            readrow(k, columns, moving);
            writerow(kept, columns, moving);
        }
        ++kept;
    }
    for (int r = n - 1; r >= kept; --r) deleterow(r);
}

int clistctrl::dedupbydata() {
    data_t next = getitemdata(0);
    deleteequal([&](int i) {
        data_t here = next;
        next = getitemdata(i + 1);
        return here == next;
    });
    return 0;
}

int clistctrl::dedupbycolumn(int column) {
    if (column < 0 || column >= headercount()) return -1;
    sortbycolumn(column, 1, 0, -1);
    char a[kcomparesize], b[kcomparesize];
    char* here = a;
    char* next = b;
    getitemtext(next, kcomparesize, 0, column);
    deleteequal([&](int i) {
        std::swap(here, next);
        getitemtext(next, kcomparesize, i + 1, column);
        return std::strcmp(here, next) == 0;
    });
    return 0;
}

// ---- moving -----------------------------------------------------------------------

// Every column of the row moves, with its item data and image: a row
// record would stop at the first empty column and lose the texts after it.
int clistctrl::moverow(int source, int target) {
    int n = rowcount();
    if (source < 0 || source >= n) return 0;
    LVITEMA it{};
    it.mask = LVIF_IMAGE | LVIF_PARAM;
    it.iItem = source;
    if (!GetItem(&it)) return 0;
    int columns = headercount();
    if (columns < 1) columns = 1;
    auto texts = std::make_unique<char[]>(static_cast<std::size_t>(columns) * krecordsize);
    for (int c = 0; c < columns; ++c)
        getitemtext(&texts[static_cast<std::size_t>(c) * krecordsize], krecordsize, source, c);
    if (target >= 0 && target < n) deleterow(source);
    int row = InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE, target, &texts[0], 0, 0, it.iImage, it.lParam);
    if (row < 0) return 0;
    for (int c = 1; c < columns; ++c) SetItemText(row, c, &texts[static_cast<std::size_t>(c) * krecordsize]);
    return 1;
}
