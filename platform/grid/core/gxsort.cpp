// Sorting rows and columns by keys, and the date reading the automatic key
// type uses.
#include "grid/core/gxsort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "grid/core/gxcore.h"

// ---- dates ------------------------------------------------------------------------

double GXDateSerial(int y, int m, int d) noexcept {
    // Days from the civil calendar (proleptic Gregorian), shifted so that
    // 30 Dec 1899 is day 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long days = era * 146097 + doe - 719468;  // days since 1970-01-01
    return static_cast<double>(days + 25569);
}

void GXSerialDate(long long serial, int* y, int* m, int* d) noexcept {
    long long z = serial - 25569 + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int dd = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int mm = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *y = static_cast<int>(yoe + era * 400 + (mm <= 2));
    *m = mm;
    *d = dd;
}

namespace {

// Reads up to max digits; false without one.
bool digits(const char*& p, int max, int* out) {
    int n = 0, v = 0;
    while (n < max && *p >= '0' && *p <= '9') {
        v = v * 10 + (*p++ - '0');
        ++n;
    }
    *out = v;
    return n > 0;
}

bool read_time(const char*& p, double* frac) {
    int h, mi, s = 0;
    if (!digits(p, 2, &h) || *p != ':') return false;
    ++p;
    if (!digits(p, 2, &mi)) return false;
    if (*p == ':') {
        ++p;
        if (!digits(p, 2, &s)) return false;
    }
    if (h > 23 || mi > 59 || s > 59) return false;
    *frac = (h * 3600 + mi * 60 + s) / 86400.0;
    return true;
}

bool valid_date(int y, int m, int d) {
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1]) return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m != 2 || d <= 28 + leap;
}

}  // namespace

bool GXParseDateTime(const char* text, double* serial) noexcept {
    if (!text) return false;
    const char* p = text;
    while (*p == ' ') ++p;
    double day = 0, frac = 0;
    const char* start = p;
    int a, b, c;
    bool date = false;
    if (digits(p, 4, &a) && (*p == '/' || *p == '-')) {
        const char sep = *p++;
        if (digits(p, 2, &b) && *p == sep) {
            ++p;
            if (digits(p, 4, &c)) {
                int y, m, d;
                if (sep == '/') {
                    m = a, d = b, y = c;
                } else {
                    y = a, m = b, d = c;
                }
                if (!valid_date(y, m, d)) return false;
                day = GXDateSerial(y, m, d);
                date = true;
            }
        }
        if (!date) return false;
        while (*p == ' ') ++p;
        if (*p && !read_time(p, &frac)) return false;
    } else {
        p = start;
        if (!read_time(p, &frac)) return false;
    }
    while (*p == ' ') ++p;
    if (*p) return false;
    *serial = day + frac;
    return true;
}

// ---- key values --------------------------------------------------------------------

namespace {

// A number of the sort's form: only "0123456789,.-e " with no minus after
// the first character; commas (thousands) are dropped; empty reads as 0.
bool sort_number(const std::string& text, double* out) {
    std::string t;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (!std::strchr("0123456789,.-e ", ch) || ch == '\0') return false;
        if (ch == '-' && i > 0) return false;
        if (ch != ',' && ch != ' ') t += ch;
    }
    if (t.empty()) {
        *out = 0;
        return true;
    }
    char* end = nullptr;
    const double d = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || !std::isfinite(d)) return false;
    *out = d;
    return true;
}

// A numeric key's value: the sort's number form, else the leading number
// (strtod), else 0. Plain decimal texts (the form numbers are stored in)
// are read in place.
double numeric_key(std::string_view text) {
    if (text.empty()) return 0;
    // Whole numbers, the common key, digit by digit (exact below 10^15).
    const std::size_t sign = text[0] == '-' ? 1 : 0;
    if (text.size() > sign && text.size() - sign <= 15) {
        long long v = 0;
        std::size_t j = sign;
        for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j) v = v * 10 + (text[j] - '0');
        if (j == text.size()) return sign ? -static_cast<double>(v) : static_cast<double>(v);
    }
    bool plain = true;
    for (std::size_t j = 0; j < text.size() && plain; ++j) {
        const char c = text[j];
        plain = (c >= '0' && c <= '9') || c == '.' || c == 'e' || (c == '-' && j == 0);
    }
    if (plain) {
        double d = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
        if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(d)) return d;
    }
    const std::string t(text);
    double d = 0;
    if (!sort_number(t, &d)) d = std::strtod(t.c_str(), nullptr);
    return d;
}

int fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

int compare_text(const std::string& a, const std::string& b, bool with_case) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = fold(static_cast<unsigned char>(a[i])), y = fold(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    if (with_case) return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
    return 0;
}

// One key over the sorted lines: numbers or texts.
struct key_column {
    bool numeric = false;
    bool descending = false;
    bool with_case = false;
    std::vector<double> num;
    std::vector<std::string> text;
};

key_column make_key(const CGXSortInfo& info, std::vector<std::string>&& cells) {
    key_column k;
    k.descending = info.sortOrder == GX_SORT_DESCENDING;
    k.with_case = info.bCase != FALSE;
    int type = info.sortType;
    std::vector<double> nums(cells.size(), 0.0);
    auto all = [&](auto read) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cells[i].empty()) {
                nums[i] = 0;
                continue;
            }
            if (!read(cells[i], &nums[i])) return false;
        }
        return true;
    };
    auto read_date = [](const std::string& s, double* d) { return GXParseDateTime(s.c_str(), d); };
    if (type == GX_SORT_AUTO) {
        bool any = false;
        for (const auto& c : cells) any |= !c.empty();
        if (any && all(read_date))
            type = GX_SORT_DATE;
        else if (all(sort_number))
            type = GX_SORT_NUMERIC;
        else
            type = GX_SORT_TEXT;
    }
    if (type == GX_SORT_DATE) {
        if (!all(read_date)) type = GX_SORT_TEXT;  // a non-date among dates sorts as text
    } else if (type == GX_SORT_NUMERIC) {
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (!sort_number(cells[i], &nums[i])) nums[i] = std::strtod(cells[i].c_str(), nullptr);
    }
    if (type == GX_SORT_TEXT) {
        k.text = std::move(cells);
    } else {
        k.numeric = true;
        k.num = std::move(nums);
    }
    return k;
}

// The order-keeping image of a key: unsigned 64-bit images compare as the
// numbers do, with -0 and 0 alike. Not for NaN.
std::uint64_t key_image(double d) {
    d += 0.0;  // -0 becomes 0
    std::uint64_t u;
    std::memcpy(&u, &d, 8);
    return (u >> 63) ? ~u : u | (std::uint64_t{1} << 63);
}

// One stable counting pass of a radix sort: the n records go from *from
// to *to in the order of their digit (byte_of, R values: a byte or wider),
// counted in c, and the two swap. A digit every record shares moves
// nothing.
template <class Record, std::size_t R, class ByteOf>
void radix_pass(Record*& from, Record*& to, std::size_t n, const std::array<std::uint32_t, R>& c,
                ByteOf byte_of) {
    if (c[byte_of(from[0])] == n) return;
    std::array<std::size_t, R> at;
    std::size_t sum = 0;
    for (std::size_t v = 0; v < R; ++v) {
        at[v] = sum;
        sum += c[v];
    }
    for (std::size_t j = 0; j < n; ++j) to[at[byte_of(from[j])]++] = from[j];
    std::swap(from, to);
}

// Sorts the n lines stably by one word each (word_of(j) for line j, below
// 2^bits), 11 bits a pass: a word of up to 32 bits goes with its line in
// 8-byte records, a wider one in 16. A digit every line shares moves
// nothing.
template <class WordOf>
void sort_by_word(unsigned bits, WordOf word_of, std::vector<ROWCOL>& order) {
    auto sort = [&]<class Word>(Word) {
        constexpr unsigned kDigit = 11;
        constexpr std::size_t kValues = std::size_t{1} << kDigit;
        const std::size_t n = order.size();
        const unsigned passes = (bits + kDigit - 1) / kDigit;
        struct record {
            Word k;
            ROWCOL line;
        };
        std::unique_ptr<record[]> recs(new record[n]), spare(new record[n]);
        std::vector<std::array<std::uint32_t, kValues>> counts(passes);
        for (auto& c : counts) c.fill(0);
        for (std::size_t j = 0; j < n; ++j) {
            const auto k = static_cast<Word>(word_of(j));
            recs[j] = {k, static_cast<ROWCOL>(j)};
            for (unsigned p = 0; p < passes; ++p) ++counts[p][(k >> (kDigit * p)) & (kValues - 1)];
        }
        record* from = recs.get();
        record* to = spare.get();
        for (unsigned p = 0; p < passes; ++p)
            radix_pass(from, to, n, counts[p], [p](const record& r) {
                return static_cast<std::size_t>((r.k >> (kDigit * p)) & (kValues - 1));
            });
        for (std::size_t j = 0; j < n; ++j) order[j] = from[j].line;
    };
    if (bits <= 32)
        sort(std::uint32_t{});
    else
        sort(std::uint64_t{});
}

// Whole-number keys packed by their ranges: each key as its distance from
// its least value (from its greatest when descending) in as many bits as
// its range takes, the first key highest, so the packed word orders the
// lines as the keys do, and ties keep their order. False, with nothing
// done, when a key holds a fraction or a number beyond 2^52, or the ranges
// take more than 64 bits.
template <std::size_t N>
bool sort_whole(const std::vector<key_column>& keys, std::vector<ROWCOL>& order) {
    constexpr double kLimit = 4503599627370496.0;  // 2^52: differences stay exact
    std::array<double, N> base{};
    std::array<unsigned, N> bits{};
    unsigned total = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const std::vector<double>& v = keys[i].num;
        double lo = v[0], hi = v[0];
        for (const double d : v) {
            if (!(d >= -kLimit && d <= kLimit) || d != std::trunc(d)) return false;
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        base[i] = keys[i].descending ? hi : lo;
        bits[i] = static_cast<unsigned>(std::bit_width(static_cast<std::uint64_t>(hi - lo)));
        total += bits[i];
    }
    if (total > 64) return false;
    if (total == 0) return true;  // every key one value: the order stands
    sort_by_word(
        total,
        [&](std::size_t j) {
            std::uint64_t packed = 0;
            for (std::size_t i = 0; i < N; ++i) {
                if (bits[i] == 0) continue;
                const double d = keys[i].descending ? base[i] - keys[i].num[j] : keys[i].num[j] - base[i];
                packed = (packed << bits[i]) | static_cast<std::uint64_t>(d);
            }
            return packed;
        },
        order);
    return true;
}

// The keys' images packed into one word when the bytes that differ
// between lines fit: a key whose lines all share its upper and lower bytes
// orders as its middle bytes do, so the middle bytes of each key, the
// first key highest, order the lines as the keys do. Sorts by that word
// instead of one word a key; false, with nothing done, when the bytes that
// differ take more than a word.
template <std::size_t N>
bool sort_packed(const std::vector<key_column>& keys, std::vector<ROWCOL>& order) {
    const std::size_t n = order.size();
    auto image = [&](std::size_t i, std::size_t j) {
        return key_image(keys[i].descending ? -keys[i].num[j] : keys[i].num[j]);
    };
    std::array<unsigned, N> low{}, bytes{};
    unsigned total = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const std::uint64_t first = image(i, 0);
        std::uint64_t diff = 0;
        for (std::size_t j = 1; j < n; ++j) diff |= image(i, j) ^ first;
        if (diff == 0) continue;  // one value: orders nothing
        low[i] = static_cast<unsigned>(std::countr_zero(diff)) / 8;
        bytes[i] = (63 - static_cast<unsigned>(std::countl_zero(diff))) / 8 - low[i] + 1;
        total += bytes[i];
    }
    if (total > 8) return false;
    if (total == 0) return true;  // every key one value: the order stands
    sort_by_word(
        8 * total,
        [&](std::size_t j) {
            std::uint64_t k = 0;
            for (std::size_t i = 0; i < N; ++i) {
                if (bytes[i] == 0) continue;
                const std::uint64_t v = image(i, j) >> (8 * low[i]);
                k = bytes[i] == 8 ? v
                                  : (k << (8 * bytes[i])) | (v & ((std::uint64_t{1} << (8 * bytes[i])) - 1));
            }
            return k;
        },
        order);
    return true;
}

// Sorts N numeric keys as values: each line's keys (descending ones
// negated) and its number in one record, stably by the keys. Keys without
// NaN go by their images through a byte-wise radix sort from the last key's
// lowest byte up (stable as it goes, and bytes all lines share cost no
// pass); NaN, which orders with nothing, leaves the records to
// std::stable_sort as they come.
template <std::size_t N>
void sort_records(const std::vector<key_column>& keys, std::vector<ROWCOL>& order) {
    const std::size_t n = order.size();
    if (n == 0) return;
    bool nan = false;
    for (std::size_t i = 0; i < N && !nan; ++i)
        for (double v : keys[i].num)
            if (v != v) {
                nan = true;
                break;
            }
    if (nan) {
        struct record {
            std::array<double, N> k;
            ROWCOL line;
        };
        std::vector<record> recs(n);
        for (std::size_t j = 0; j < n; ++j) {
            for (std::size_t i = 0; i < N; ++i)
                recs[j].k[i] = keys[i].descending ? -keys[i].num[j] : keys[i].num[j];
            recs[j].line = static_cast<ROWCOL>(j);
        }
        std::stable_sort(recs.begin(), recs.end(), [](const record& a, const record& b) {
            for (std::size_t i = 0; i < N; ++i)
                if (a.k[i] != b.k[i]) return a.k[i] < b.k[i];
            return false;
        });
        for (std::size_t j = 0; j < n; ++j) order[j] = recs[j].line;
        return;
    }
    if (sort_whole<N>(keys, order) || sort_packed<N>(keys, order)) return;
    struct record {
        std::array<std::uint64_t, N> k;
        ROWCOL line;
    };
    // Every record is written before it is read: no zeroing first.
    std::unique_ptr<record[]> recs(new record[n]), spare(new record[n]);
    // The count of every byte value at every byte of every key, in one walk.
    std::vector<std::array<std::uint32_t, 256>> counts(N * 8);
    for (auto& c : counts) c.fill(0);
    for (std::size_t j = 0; j < n; ++j) {
        record& r = recs[j];
        for (std::size_t i = 0; i < N; ++i) {
            const std::uint64_t u = key_image(keys[i].descending ? -keys[i].num[j] : keys[i].num[j]);
            r.k[i] = u;
            for (std::size_t b = 0; b < 8; ++b) ++counts[i * 8 + b][(u >> (8 * b)) & 0xFF];
        }
        r.line = static_cast<ROWCOL>(j);
    }
    record* from = recs.get();
    record* to = spare.get();
    for (std::size_t i = N; i-- > 0;)
        for (std::size_t b = 0; b < 8; ++b)
            radix_pass(from, to, n, counts[i * 8 + b],
                       [i, b](const record& r) { return (r.k[i] >> (8 * b)) & 0xFF; });
    for (std::size_t j = 0; j < n; ++j) order[j] = from[j].line;
}

void sort_by_values(const std::vector<key_column>& keys, std::vector<ROWCOL>& order) {
    switch (keys.size()) {
    case 1: sort_records<1>(keys, order); break;
    case 2: sort_records<2>(keys, order); break;
    default: sort_records<3>(keys, order); break;
    }
}

}  // namespace

// ---- sorting ------------------------------------------------------------------------

BOOL CGXGridCore::sort_lines(bool rows, const CGXRange& range, const CGXSortInfoArray& info, UINT flags) {
    if (!range.IsValid() || info.GetSize() == 0) return FALSE;
    const ROWCOL count = rows ? rows_ : cols_;
    ROWCOL first, last;
    if (range.IsTable() || (rows ? range.IsCols() : range.IsRows())) {
        first = 1, last = count;
    } else if (rows) {
        range.GetRowSpan(rows_, &first, &last);
    } else {
        range.GetColSpan(cols_, &first, &last);
    }
    if (first < 1) first = 1;
    if (last > count) last = count;
    if (first >= last) return first == last;
    for (int i = 0; i < info.GetSize(); ++i)
        if (info[i].nRC > (rows ? cols_ : rows_)) return FALSE;
    TransferCurrentCell(TRUE, GX_UPDATENOW, TRUE);

    const std::size_t n = last - first + 1;
    std::vector<key_column> keys;
    std::vector<std::vector<std::string>> texts(static_cast<std::size_t>(info.GetSize()));
    if (rows) {
        // The stored rows in order, once for all keys. Numeric keys are read
        // as numbers at once; the others keep their texts for make_key.
        const auto nkeys = static_cast<std::size_t>(info.GetSize());
        std::vector<std::vector<double>> nums(nkeys);
        for (std::size_t i = 0; i < nkeys; ++i) {
            if (info[static_cast<int>(i)].sortType == GX_SORT_NUMERIC)
                nums[i].assign(n, 0.0);
            else
                texts[i].resize(n);
        }
        for (auto it = cells_.lower_bound(first); it != cells_.end() && it->first <= last; ++it)
            for (std::size_t i = 0; i < nkeys; ++i) {
                const ROWCOL col = info[static_cast<int>(i)].nRC;
                const gx::stored_cell* c = it->second.find(col);
                const std::size_t j = it->first - first;
                // A formula sorts by its result.
                if (eval_ && eval_->isformula(it->first, col)) {
                    const std::string v = eval_->computed(it->first, col);
                    if (nums[i].empty())
                        texts[i][j] = v;
                    else
                        nums[i][j] = numeric_key(v);
                } else if (c && c->has_value()) {
                    if (nums[i].empty())
                        texts[i][j] = std::string(c->value());
                    else
                        nums[i][j] = numeric_key(c->value());
                }
            }
        for (std::size_t i = 0; i < nkeys; ++i) {
            const CGXSortInfo& k = info[static_cast<int>(i)];
            if (nums[i].empty()) {
                keys.push_back(make_key(k, std::move(texts[i])));
                continue;
            }
            key_column col;
            col.numeric = true;
            col.descending = k.sortOrder == GX_SORT_DESCENDING;
            col.with_case = k.bCase != FALSE;
            col.num = std::move(nums[i]);
            keys.push_back(std::move(col));
        }
    }
    for (int i = 0; !rows && i < info.GetSize(); ++i) {
        std::vector<std::string> cells(n);
        // A formula sorts by its result.
        auto take = [&](std::size_t j, ROWCOL r, ROWCOL col, const gx::stored_cell* c) {
            if (eval_ && eval_->isformula(r, col))
                cells[j] = eval_->computed(r, col);
            else if (c && c->has_value())
                cells[j] = std::string(c->value());
        };
        for (std::size_t j = 0; j < n; ++j) {
            const ROWCOL line = first + static_cast<ROWCOL>(j);
            take(j, info[i].nRC, line, cell(info[i].nRC, line));
        }
        keys.push_back(make_key(info[i], std::move(cells)));
    }
    std::vector<ROWCOL> order(n);
    for (std::size_t j = 0; j < n; ++j) order[j] = static_cast<ROWCOL>(j);
    const bool all_numeric =
        std::all_of(keys.begin(), keys.end(), [](const key_column& k) { return k.numeric; });
    if (all_numeric && keys.size() <= 3) {
        // One to three numeric keys: the keys with their line, side by
        // side, sorted as values (no look-ups through the order).
        sort_by_values(keys, order);
    } else if (all_numeric) {
        // Numbers only: the keys of a line side by side, descending ones
        // negated, compared in one loop.
        const std::size_t nk = keys.size();
        std::vector<double> flat(n * nk);
        for (std::size_t i = 0; i < nk; ++i)
            for (std::size_t j = 0; j < n; ++j)
                flat[j * nk + i] = keys[i].descending ? -keys[i].num[j] : keys[i].num[j];
        std::stable_sort(order.begin(), order.end(), [&](ROWCOL a, ROWCOL b) {
            const double* x = &flat[a * nk];
            const double* y = &flat[b * nk];
            for (std::size_t i = 0; i < nk; ++i)
                if (x[i] != y[i]) return x[i] < y[i];
            return false;
        });
    } else
        std::stable_sort(order.begin(), order.end(), [&](ROWCOL a, ROWCOL b) {
            for (const key_column& k : keys) {
                int r;
                if (k.numeric)
                    r = k.num[a] < k.num[b] ? -1 : k.num[a] > k.num[b] ? 1 : 0;
                else
                    r = compare_text(k.text[a], k.text[b], k.with_case);
                if (r != 0) return k.descending ? r > 0 : r < 0;
            }
            return false;
        });
    bool moved = false;
    for (std::size_t j = 0; j < n; ++j) moved |= order[j] != j;
    if (!moved) return TRUE;
    for (auto& o : order) o += first;

    step_bracket step_(this, "Sort");
    permute_lines(rows, first, order);
    OnPermutedLines(rows ? TRUE : FALSE, first, order);
    changed(nullptr, flags);
    return TRUE;
}

namespace {

// The entries of lines first..last get their new keys: their nodes are
// taken out, renamed and put back in key order before the first entry
// after last, so nothing is allocated and each insertion is at its hint.
template <class Map>
void permute_keys(Map& m, ROWCOL first, ROWCOL last, const std::vector<ROWCOL>& to_new) {
    using T = typename Map::mapped_type;
    const auto in = m.lower_bound(first);
    if (in == m.end() || in->first > last) return;  // nothing stored there
    // Every line stored (a full block): the keys stay as they are and the
    // values move among the nodes, so the tree is not touched.
    {
        std::vector<T*> vals;
        vals.reserve(to_new.size());
        for (auto it = in; it != m.end() && it->first <= last; ++it) vals.push_back(&it->second);
        if (vals.size() == to_new.size()) {
            std::vector<T> moved(vals.size());
            for (std::size_t j = 0; j < vals.size(); ++j) moved[to_new[j] - first] = std::move(*vals[j]);
            for (std::size_t j = 0; j < vals.size(); ++j) *vals[j] = std::move(moved[j]);
            return;
        }
    }
    // Slots by new line: the permutation is dense, so no sort is needed.
    std::vector<typename Map::node_type> slots(to_new.size());
    bool any = false;
    for (auto it = m.lower_bound(first); it != m.end() && it->first <= last;) {
        auto node = m.extract(it++);
        const ROWCOL k = to_new[node.key() - first];
        node.key() = k;
        slots[k - first] = std::move(node);
        any = true;
    }
    if (!any) return;
    const auto hint = m.lower_bound(first);
    for (auto& node : slots)
        if (!node.empty()) m.insert(hint, std::move(node));
}

// The cells of rows first..last when every one of them is stored: each
// row's cells are taken out in order, then each node gets the cells of the
// row that moves to it in its own array, so the arrays stay where they
// were and a later walk over the rows reads memory in order. False (nothing
// changed) when a row of the block is not stored.
bool permute_dense_rows(gx::row_map& m, ROWCOL first, ROWCOL last, const std::vector<ROWCOL>& order) {
    // The rows and their counts of cells, read in one walk in the rows'
    // order (the rows lie apart).
    std::vector<gx::row_cells*> rows;
    rows.reserve(order.size());
    std::vector<std::size_t> from;
    from.reserve(order.size() + 1);
    from.push_back(0);
    for (auto it = m.lower_bound(first); it != m.end() && it->first <= last; ++it) {
        rows.push_back(&it->second);
        from.push_back(from.back() + it->second.cells.size());
    }
    if (rows.size() != order.size()) return false;
    // Every row the same count of cells as the row that moves to it (a full
    // block): the cells move as bytes. A cell's 24 bytes hold all it owns
    // (its text, or the address of its heap block), and the permutation
    // puts each cell's bytes in exactly one place, so the copy relocates
    // every cell whole: none is constructed or destroyed, and each array
    // keeps its size.
    bool same = true;
    for (std::size_t j = 0; j < rows.size() && same; ++j) {
        const std::size_t src = order[j] - first;
        same = from[j + 1] - from[j] == from[src + 1] - from[src];
    }
    if (same) {
        // The permutation's cycles are followed in place: each row takes
        // the bytes of the row that moves to it, the first row of a cycle
        // waits in a copy of its own, so no block of the whole sheet is
        // needed. Along a cycle every row has the same count of cells.
        constexpr std::size_t kCell = sizeof(gx::stored_cell);
        std::vector<bool> done(rows.size(), false);
        std::vector<unsigned char> first_row;
        auto bytes = [](gx::row_cells* r) { return static_cast<void*>(r->cells.data()); };
        for (std::size_t s = 0; s < rows.size(); ++s) {
            if (done[s] || order[s] - first == s || rows[s]->cells.empty()) {
                done[s] = true;
                continue;
            }
            const std::size_t size = rows[s]->cells.size() * kCell;
            first_row.resize(size);
            std::memcpy(first_row.data(), bytes(rows[s]), size);
            std::size_t j = s;
            for (;;) {
                done[j] = true;
                const std::size_t src = order[j] - first;
                if (src == s) {
                    std::memcpy(bytes(rows[j]), first_row.data(), size);
                    break;
                }
                std::memcpy(bytes(rows[j]), bytes(rows[src]), size);
                j = src;
            }
        }
        return true;
    }
    std::vector<gx::stored_cell> flat;
    std::vector<std::size_t> at(rows.size() + 1);
    std::size_t total = 0;
    for (const gx::row_cells* r : rows) total += r->cells.size();
    flat.reserve(total);
    for (std::size_t j = 0; j < rows.size(); ++j) {
        at[j] = flat.size();
        for (gx::stored_cell& c : rows[j]->cells) flat.push_back(std::move(c));
        rows[j]->cells.clear();
    }
    at[rows.size()] = flat.size();
    for (std::size_t j = 0; j < rows.size(); ++j) {
        const std::size_t src = order[j] - first;
        auto& cells = rows[j]->cells;
        cells.insert(cells.end(),
                     std::make_move_iterator(flat.begin() + static_cast<std::ptrdiff_t>(at[src])),
                     std::make_move_iterator(flat.begin() + static_cast<std::ptrdiff_t>(at[src + 1])));
    }
    return true;
}

}  // namespace

void CGXGridCore::permute_lines(bool rows, ROWCOL first, const std::vector<ROWCOL>& order) {
    const ROWCOL last = first + static_cast<ROWCOL>(order.size()) - 1;
    std::vector<ROWCOL> to_new(order.size());
    for (std::size_t j = 0; j < order.size(); ++j) to_new[order[j] - first] = first + static_cast<ROWCOL>(j);
    keep_all_rows();
    last_row_ = nullptr;
    used_.valid = false;
    composed_.clear();

    // Covered blocks: one within a single moving line moves with it; one
    // across several of the lines, or reaching out of them, is uncovered.
    std::vector<CGXRange> blocks;
    if (rows)
        covers_.collect(first, last, 0, GX_MAXROWCOL, &blocks);
    else
        covers_.collect(0, GX_MAXROWCOL, first, last, &blocks);
    // A block that moves keeps its place in creation order.
    std::vector<std::pair<CGXRange, std::uint64_t>> moving;
    for (const CGXRange& b : blocks) {
        const std::uint64_t seq = covers_.seq(b.top, b.left);
        covers_.remove(b.top, b.left);
        const bool single = rows ? b.top == b.bottom : b.left == b.right;
        if (!single) continue;
        if (rows) {
            const ROWCOL r = to_new[b.top - first];
            moving.emplace_back(CGXRange(r, b.left, r, b.right), seq);
        } else {
            const ROWCOL c = to_new[b.left - first];
            moving.emplace_back(CGXRange(b.top, c, b.bottom, c), seq);
        }
    }
    for (const auto& [b, seq] : moving) covers_.set(b.top, b.left, b.bottom, b.right, seq);

    gx::span_set& hidden = rows ? hidden_rows_ : hidden_cols_;
    std::vector<ROWCOL> now_hidden;
    for (ROWCOL k = first; k <= last; ++k)
        if (hidden.contains(k)) now_hidden.push_back(to_new[k - first]);
    hidden.remove(first, last);
    for (ROWCOL k : now_hidden) hidden.add(k, k);

    if (rows) {
        if (!permute_dense_rows(cells_, first, last, order)) permute_keys(cells_, first, last, to_new);
        permute_keys(row_styles_.edit(), first, last, to_new);
        permute_keys(row_heights_, first, last, to_new);
    } else {
        for (auto& [r, row] : cells_) {
            bool any = false;
            for (auto& c : row.cells)
                if (c.col() >= first && c.col() <= last) {
                    c.set_col(to_new[c.col() - first]);
                    any = true;
                }
            if (any)
                std::sort(
                    row.cells.begin(), row.cells.end(),
                    [](const gx::stored_cell& a, const gx::stored_cell& b) { return a.col() < b.col(); });
        }
        permute_keys(col_styles_.edit(), first, last, to_new);
        permute_keys(col_widths_, first, last, to_new);
    }
    if (eval_) eval_written(eval_->permute(rows, first, order));
}

BOOL CGXGridCore::SortRows(const CGXRange& range, const CGXSortInfoArray& info, UINT flags) {
    return sort_lines(true, range, info, flags);
}

BOOL CGXGridCore::SortCols(const CGXRange& range, const CGXSortInfoArray& info, UINT flags) {
    return sort_lines(false, range, info, flags);
}

void CGXGridCore::OnPermutedLines(BOOL, ROWCOL, const std::vector<ROWCOL>&) {}
