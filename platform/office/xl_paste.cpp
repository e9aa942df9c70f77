// Pasting the clipboard into a sheet as if typed. Text rows end at "\r\n"
// or "\n", fields at tabs, and a field opening with a double quote runs to
// its closing quote ("" inside stands for one). A field becomes a number
// only when typing it would: a plain decimal number of at most 15
// significant digits without a leading zero before another digit; every
// other field, formula-looking ones included, stays text, so outside data
// never turns into a live formula. Without text, a CF_DIB image becomes a
// picture at the active cell. Nothing is written beyond the sheet.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "office/xl.h"
#include "win32/log.h"
#include "win32/ui.h"

namespace office::xl {

static bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::vector<std::vector<std::string>> split_clipboard_text(std::string_view t) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    std::size_t i = 0;
    bool row_open = false;
    while (i < t.size()) {
        row_open = true;
        if (field.empty() && t[i] == '"') {
            // A quoted field: to the closing quote.
            std::size_t j = i + 1;
            std::string q;
            bool closed = false;
            while (j < t.size()) {
                if (t[j] == '"') {
                    if (j + 1 < t.size() && t[j + 1] == '"') {
                        q += '"';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                q += t[j++];
            }
            if (closed && (j == t.size() || t[j] == '\t' || t[j] == '\r' || t[j] == '\n')) {
                field = std::move(q);
                i = j;
                if (i == t.size()) break;
            }
        }
        const char c = t[i];
        if (c == '\t') {
            row.push_back(std::move(field));
            field.clear();
            ++i;
        } else if (c == '\n' || (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n')) {
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
            row_open = false;
            i += c == '\r' ? 2 : 1;
        } else {
            field += c;
            ++i;
        }
    }
    if (row_open) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return rows;
}

bool typed_number(std::string_view f, double* out) {
    std::size_t i = 0;
    if (i < f.size() && (f[i] == '+' || f[i] == '-')) ++i;
    const std::size_t int_start = i;
    while (i < f.size() && is_digit(f[i])) ++i;
    const std::size_t int_len = i - int_start;
    if (int_len == 0) return false;
    if (int_len > 1 && f[int_start] == '0') return false;  // "007" is a text
    std::size_t frac_len = 0;
    if (i < f.size() && f[i] == '.') {
        ++i;
        while (i < f.size() && is_digit(f[i])) ++i, ++frac_len;
        if (frac_len == 0) return false;
    }
    if (i < f.size() && (f[i] == 'e' || f[i] == 'E')) {
        ++i;
        if (i < f.size() && (f[i] == '+' || f[i] == '-')) ++i;
        const std::size_t e = i;
        while (i < f.size() && is_digit(f[i])) ++i;
        if (i == e) return false;
    }
    if (i != f.size()) return false;
    // Significant digits: leading zeros of the integer and fraction do not count.
    int sig = 0;
    bool seen = false;
    for (std::size_t k = int_start; k < f.size() && f[k] != 'e' && f[k] != 'E'; ++k) {
        if (f[k] == '.') continue;
        if (f[k] != '0') seen = true;
        if (seen) ++sig;
    }
    if (sig > 15) return false;
    const std::string s(f);
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    if (!std::isfinite(d)) return false;
    *out = d;
    return true;
}

namespace {

bool clipboard_bytes(UINT format, std::string* out) {
    if (!IsClipboardFormatAvailable(format) || !OpenClipboard(nullptr)) return false;
    bool ok = false;
    if (HANDLE h = GetClipboardData(format)) {
        if (const char* p = static_cast<const char*>(GlobalLock(h))) {
            const std::size_t n = GlobalSize(h);
            *out = format == CF_DIB ? std::string(p, n) : std::string(p, strnlen(p, n));
            ok = true;
        }
        GlobalUnlock(h);
    }
    CloseClipboard();
    return ok;
}

}  // namespace

bool Worksheet::Paste() {
    std::string bytes;
    if (clipboard_bytes(CF_TEXT, &bytes)) {
        const auto rows = split_clipboard_text(bytes);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const long row = active_row + static_cast<long>(r);
            if (row > kMaxRows) break;
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const long col = active_col + static_cast<long>(c);
                if (col > kMaxCols) break;
                Cell* cell = cell_for_write(static_cast<int>(row), static_cast<int>(col));
                const std::string& f = rows[r][c];
                double d;
                cell->formula = false;
                if (f.empty())
                    cell->value = Value{};
                else if (typed_number(f, &d))
                    cell->value = Value::of_number(d);
                else
                    cell->value = Value::of_text(clean_text(f));
            }
        }
        book_->touched = true;
        return true;
    }
    if (clipboard_bytes(CF_DIB, &bytes) && bytes.size() >= 40) {
        pictures.push_back(Picture{active_row, active_col, std::move(bytes)});
        book_->touched = true;
        return true;
    }
    win32::logf("office: nothing on the clipboard to paste");
    return false;
}

}  // namespace office::xl
