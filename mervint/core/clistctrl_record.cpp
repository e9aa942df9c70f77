// clistctrl: the row record text (writing, reading) and the operations that
// take one: adding rows, finding a row by its record.
#include <algorithm>
#include <iterator>
#include <climits>
#include <cstdio>
#include <cstring>

#include "core/clistctrl.h"
#include "mfc/wnd/listappend.h"
#include "textutil/numscan.h"
#include "textutil/strcase.h"
#include "textutil/strings.h"

namespace {

// The separators of a record: the first two characters of the alphabet
// that occur in none of the record's parts. A record whose parts use up the
// alphabet falls back on bytes outside it, so that it still reads back.
class separators {
public:
    separators() noexcept { strncpyz(alphabet_, tu::kUnusedAlphabet); }
    void exclude(const char* text) noexcept {
        strunused(alphabet_, text, alphabet_);
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) used_[*p] = true;
    }
    void pick(char* s1, char* s2) const noexcept {
        char found[2] = {0, 0};
        int k = 0;
        for (const char* a = alphabet_; *a && k < 2; ++a) found[k++] = *a;
        for (int c = 1; c < 256 && k < 2; ++c)
            if (!used_[c] && (k == 0 || c != static_cast<unsigned char>(found[0])))
                found[k++] = static_cast<char>(c);
        *s1 = found[0];
        *s2 = found[1];
    }

private:
    char alphabet_[128];
    bool used_[256] = {};
};

// Appends text to buf at *len, keeping the terminator within size.
void append(char* buf, int size, int* len, const char* text) {
    int n = strncpyl(buf + *len, text, size - *len);
    *len += n;
}

}  // namespace

// ---- the split record --------------------------------------------------------

void clistctrl::crecord::splitfields(const char* text, const char* options, char delim) noexcept {
    cwords w(space_, sizeof space_, options);
    const char set[2] = {delim, 0};
    if (delim) w.setdelims(set, 1);
    int n = w.split(text);
    n_ = n < kfields ? n : kfields;
    for (int i = 0; i < n_; ++i) f_[i] = w.word(i);
}

// Splits by hand into the words the word splitter gives in modes ld and pd
// with empty words kept: rows are added one record at a time, and laying
// out the splitter's tables for each would cost more than the split.
int clistctrl::parserecord(crecord& out, const char* record) const {
    int rc = splitrecord(out, record);
    if (out.pos == -1) out.pos = rowcount();
    return rc;
}

int clistctrl::splitrecord(crecord& out, const char* record) const {
    out.data = none_;
    out.pos = -1;
    out.n_ = 0;
    if (!record) return -1;
    // The words at s1, the first character: 0 is s2, 1 the item data, 2 the
    // position, 3 the fields (words after it are cut off, as any text
    // holding s1 would be).
    const char s1 = record[0];
    const char* word[4] = {};
    std::size_t len[4] = {};
    int n = 0;
    for (const char* p = s1 ? record + 1 : nullptr; p && n < 4; ++n) {
        const char* end = std::strchr(p, s1);
        word[n] = p;
        len[n] = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
        p = end ? end + 1 : nullptr;
    }
    auto number = [](const char* w, std::size_t l, std::int32_t* v) {
        char digits[32];
        std::size_t k = l < sizeof digits - 1 ? l : sizeof digits - 1;
        std::memcpy(digits, w, k);
        digits[k] = '\0';
        strtosw(v, 4, digits, 10);
    };
    if (n > 1 && len[1]) number(word[1], len[1], &out.data);
    if (n > 2 && len[2]) number(word[2], len[2], &out.pos);
    if (n > 3) {
        // The fields at s2, empty ones kept; a field that does not fit the
        // space reads as empty.
        const char s2 = record[1];
        const char* p = word[3];
        const char* const stop = word[3] + len[3];
        std::size_t used = 0;
        int count = 0;
        for (;;) {
            const char* end = p;
            while (end < stop && *end != s2) ++end;
            if (count < kfields) {
                std::size_t l = static_cast<std::size_t>(end - p);
                if (used + l + 1 <= sizeof out.space_) {
                    char* f = out.space_ + used;
                    std::memcpy(f, p, l);
                    f[l] = '\0';
                    out.f_[count] = f;
                    used += l + 1;
                } else {
                    out.f_[count] = nullptr;
                }
            }
            ++count;
            if (end >= stop) break;
            p = end + 1;
        }
        out.n_ = count < kfields ? count : kfields;
    }
    return 0;
}

char* clistctrl::getrowrecord(char* buf, int size, int row) const {
    if (!buf || size <= 0 || row == -1) return buf;
    // The texts from column 0 up to the first empty one, at most 20: a
    // first pass finds them and the separators, a second writes them.
    static constexpr int kmaxtexts = 20;
    char text[krecordsize];
    char data[16], pos[16];
    std::snprintf(data, sizeof data, "%d", static_cast<int>(getitemdata(row)));
    std::snprintf(pos, sizeof pos, "%d", validrow(row));
    separators sep;
    sep.exclude(data);
    int n = 0;
    while (n < kmaxtexts && *getitemtext(text, row, n)) {
        sep.exclude(text);
        ++n;
    }
    sep.exclude(pos);
    char s1, s2;
    sep.pick(&s1, &s2);
    const char head[4] = {s1, s2, s1, 0};
    const char one[2] = {s1, 0};
    const char two[2] = {s2, 0};
    int len = 0;
    buf[0] = '\0';
    append(buf, size, &len, head);
    append(buf, size, &len, data);
    append(buf, size, &len, one);
    append(buf, size, &len, pos);
    append(buf, size, &len, one);
    for (int i = 0; i < n; ++i) {
        if (i) append(buf, size, &len, two);
        append(buf, size, &len, getitemtext(text, row, i));
    }
    return buf;
}

// ---- adding and finding rows by record --------------------------------------

// Column 0: the row with the data, else the row with the text (none when
// neither). A later column: writes the text into that column of the row.
int clistctrl::matchrow(int row, int column, data_t data, const char* text) {
    if (column > 0) {
        if (row >= 0) SetItemText(row, column, text);
        return row;
    }
    int found = findbydata(data);
    if (found < 0) found = findbytext(text);
    return found;
}

int clistctrl::widthbound(const char* text) {
    if (!advanced_) {
        CFont* font = GetFont();
        for (int c = ' '; c <= '~'; ++c) {
            const char one[2] = {static_cast<char>(c), 0};
            advance_[c - ' '] = static_cast<short>(GetStringWidth(one));
        }
        advancefont_ = font;
        advanced_ = true;
    }
    // One pixel more for each character: rounding and kerning never add
    // that much.
    int sum = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p < ' ' || *p > '~') return -1;
        sum += advance_[*p - ' '] + 1;
    }
    return sum;
}

// Columns grow to their texts plus 15 pixels, never shrink; the no-widen
// column keeps its width. A text is measured only when its bound does not
// show that the column is wide enough already.
void clistctrl::endbatch() {
    if (batch_ > 0 && --batch_ == 0) {
        forgetwidths();
        batchfont_ = false;
    }
}

// The column's width from the list, or within a batch from what the batch
// has read or set; exists tells whether the column is there.
int clistctrl::columnwidth(int column, bool* exists) {
    const auto at = static_cast<std::size_t>(column);
    if (batch_ && at < batchwidths_.size() && batchwidths_[at] != -2) {
        *exists = batchwidths_[at] >= 0;
        return std::max(batchwidths_[at], 0);
    }
    LVCOLUMNA col{};
    col.mask = LVCF_WIDTH;
    *exists = GetColumn(column, &col) != FALSE;
    if (batch_) {
        if (batchwidths_.size() <= at) batchwidths_.resize(at + 1, -2);
        batchwidths_[at] = *exists ? std::max(col.cx, 0) : -1;
    }
    return *exists ? col.cx : 0;
}

void clistctrl::checkfont() {
    if (!batch_ || !batchfont_) {
        if (advanced_ && GetFont() != advancefont_) advanced_ = false;  // measured in another font
        batchfont_ = batch_ > 0;
    }
}

void clistctrl::widencolumn(int p, const char* text, int nowiden) {
    bool exists = false;
    const int cx = columnwidth(p, &exists);
    if (p == nowiden) {
        if (!exists) insertcolumn(p, " ", 'l', -1, 0);
        return;
    }
    if (exists) {
        int bound = widthbound(text);
        if (bound >= 0 && bound + 15 <= cx) return;
    }
    int need = GetStringWidth(text) + 15;
    if (!exists) {
        insertcolumn(p, " ", 'l', need, 0);
    } else if (cx < need) {
        SetColumnWidth(p, need);
        if (batch_) batchwidths_[static_cast<std::size_t>(p)] = -2;  // read back: the list may bound it
    }
}

void clistctrl::widencolumns(const crecord& r, int nowiden) {
    checkfont();
    for (int p = 0; p < r.count(); ++p) widencolumn(p, r.field(p), nowiden);
}

int clistctrl::addparsed(const crecord& r, int findexisting, int nowiden, int image) {
    if (!m_hWnd) return -1;
    widencolumns(r, nowiden);
    int row = -1;
    int result = 0;
    for (int p = 0; p < r.count(); ++p) {
        if (p == 0) {
            if (findexisting == 1) row = matchrow(-1, 0, r.data, r.field(0));
            if (row < 0) {
                // A position past the rows appends: the row count is not needed.
                int at = r.pos < 0 ? INT_MAX : r.pos;
                row = setcell(at, 0, r.data, r.field(0), image);
                result = 0;
            } else {
                result = -1;
            }
            if (row < 0) return -1;
        } else {
            setcell(row, p, none_, r.field(p), image);
        }
    }
    return result;
}

int clistctrl::addrow(const char* record, int findexisting, int nowiden, int image) {
    crecord r;
    if (splitrecord(r, record) != 0) return -1;
    return addparsed(r, findexisting, nowiden, image);
}

int clistctrl::appendrows(const data_t* data, const char* const* texts, int rows, int columns, int nowiden,
                          int image) {
    if (!m_hWnd) return -1;
    if (!texts || rows <= 0 || columns <= 0) return 0;
    // The image list cannot change while the rows go in: asked once.
    const UINT mask = image >= -1 && hassmallimages() ? LVIF_IMAGE : 0;
    // The rows go in by blocks; the columns are widened (and made) for a
    // block's rows first: a row keeps only the texts of columns there when
    // it goes in, and no row's columns are made by a later one.
    constexpr int kblock = 128;
    LVAPPENDROWA block[kblock];
    beginbatch();
    checkfont();
    // The widest character's advance once the list has measured them (-1
    // before): a text of plain ASCII no longer than the column can hold of
    // it needs no measuring.
    int widest = advanced_ ? *std::max_element(std::begin(advance_), std::end(advance_)) : -1;
    auto fitsbylength = [this](int p, const char* text, int most) {
        if (most < 0) return false;
        bool exists = false;
        const int cx = columnwidth(p, &exists);
        if (!exists) return false;
        const std::size_t len = std::strlen(text);
        // widthbound's sum is at most (most + 1) per character; it is
        // only valid for characters from " " to "~".
        if (static_cast<long long>(len) * (most + 1) + 15 > cx) return false;
        for (std::size_t i = 0; i < len; ++i)
            if (static_cast<unsigned char>(text[i]) < ' ' || static_cast<unsigned char>(text[i]) > '~')
                return false;
        return true;
    };
    int added = 0;
    for (int from = 0; from < rows; from += kblock) {
        const int count = std::min(kblock, rows - from);
        for (int k = 0; k < count; ++k) {
            const int i = from + k;
            const char* const* row = texts + static_cast<std::size_t>(i) * static_cast<std::size_t>(columns);
            int n = 1;
            while (n < columns && row[n]) ++n;
            for (int p = 0; p < n; ++p) {
                const char* text = row[p] ? row[p] : "";
                if (p != nowiden && fitsbylength(p, text, widest)) continue;
                widencolumn(p, text, nowiden);
                if (widest < 0 && advanced_)
                    widest = *std::max_element(std::begin(advance_), std::end(advance_));
            }
            block[k] = LVAPPENDROWA{row, n, static_cast<LPARAM>(data ? data[i] : none_), image};
        }
        const int in = ListAppendRows(*this, block, count, mask);
        if (in > 0) added += in;
    }
    endbatch();
    return added;
}

int clistctrl::addrowfields(data_t data, int pos, const char* fields, int findexisting, int nowiden,
                            int image) {
    if (!fields) return -1;
    crecord r;
    r.data = data;
    r.pos = pos;
    // A separator, then each field after it; at most 20 fields.
    r.splitfields(fields, " ld 1 word 20 wosp 2000", 0);
    return addparsed(r, findexisting, nowiden, image);
}

int clistctrl::findbyrecord(const char* record) {
    if (!record) return -1;
    crecord r;
    parserecord(r, record);
    int row = -1;
    for (int p = 0; p < r.count(); ++p) {
        if (p == 0) {
            row = matchrow(-1, 0, r.data, r.field(0));
        } else if (*r.field(p)) {
            matchrow(row, p, none_, r.field(p));
        }
        if (row < 0) break;
    }
    return row;
}
