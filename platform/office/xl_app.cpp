// The spreadsheet application, its workbooks and sheets.
#include <cstdio>
#include <cstring>

#include "office/xl.h"
#include "win32/log.h"
#include "win32/standin.h"

namespace office::xl {

namespace {

// May point to an application that has quit but still has references, so its users test quit_ as
// well.
Application* g_app = nullptr;
int g_book_serial = 0;  // "Book1", "Book2"... within one application

// Only the text is lowered, so the tail must be given in lower case.
bool ends_with_ci(const std::string& s, const char* tail) {
    const std::size_t n = std::strlen(tail);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char a = s[s.size() - n + i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (a != tail[i]) return false;
    }
    return true;
}

// ".xls" names mean ".xlsx", on save and open alike.
std::string xlsx_path(const char* path) {
    std::string p = host_path(path);
    // "a.xls" becomes "a.xlsx", while "a.xlsx" ends in "xlsx" and stays. An empty path stays
    // empty, which the callers take as failure.
    if (ends_with_ci(p, ".xls")) p += 'x';
    return p;
}

// Folds the letters A to Z only; other characters must match byte for byte.
bool name_equal_ci(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Counts the bytes that do not continue a character. A two-byte letter such as é has one of them
// and counts once.
std::size_t utf8_chars(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

// --- Application -------------------------------------------------------

Application* Application::GetActive() {
    // After Quit() the object lives on for its remaining references but is no longer handed out.
    if (!g_app || g_app->quit_) return nullptr;
    ++g_app->refs_;
    return g_app;
}

Application* Application::Create() {
    if (unavailable()) {
        win32::logf("office: the spreadsheet application is not available");
        return nullptr;
    }
    // Forgotten, not deleted: the remaining holders still own it, and their last Release() frees
    // it.
    if (g_app && g_app->quit_) g_app = nullptr;  // goes with its last reference
    if (!g_app) {
        g_app = new Application();
        // The main window others look for while the application runs.
        g_app->window_ = win32::standin_add("XLMAIN", [](bool visible) {
            // Asks g_app at the time of the call, because the application may be gone by then.
            if (g_app) g_app->SetVisible(visible);
        });
        g_book_serial = 0;
    }
    // A new object starts with no references, so this one belongs to the caller and must be
    // matched by a Release().
    ++g_app->refs_;
    return g_app;
}

// The last call deletes the object, so the caller's pointer is dead afterwards.
void Application::Release() {
    if (--refs_ > 0) return;
    shutdown();
}

// Ends the work but not the object, which waits for its last reference. Pointers to workbooks and
// sheets die here already.
void Application::Quit() {
    if (quit_) return;
    // Set before anything else, so a second call does nothing and workbooks can no longer be
    // added, opened or activated.
    quit_ = true;
    win32::standin_remove(window_);
    window_ = nullptr;
    for (auto& b : books) {
        // Saved() stays true after the first save or an open, so later changes to such a workbook
        // are dropped here. Hidden applications and untouched workbooks leave nothing behind
        // either.
        if (!visible_ || b->Saved() || !b->touched) continue;
        const std::string target = unsaved_target("Book" + std::to_string(b->number), ".xlsx");
        if (!target.empty() && write_xlsx(*b, target)) open_in_desktop(target);
    }
    books.clear();
    active_book = nullptr;
}

void Application::shutdown() {
    if (!quit_) Quit();
    // A newer instance may have taken the place after Quit(), and it must not be cleared.
    if (g_app == this) g_app = nullptr;
    delete this;
}

Application::~Application() = default;

bool Application::SetSheetsInNewWorkbook(int n) {
    if (n < 1 || n > 255) return false;
    sheets_in_new_ = n;
    return true;
}

Workbook* Application::ActiveWorkbook() const { return active_book; }

Worksheet* Application::ActiveSheet() const { return active_book ? active_book->active_sheet() : nullptr; }

Range Application::ActiveCell() const {
    Worksheet* s = ActiveSheet();
    if (!s) return Range();
    return s->Cells(s->active_row, s->active_col);
}

bool WindowRef::SetDisplayGridlines(bool on) {
    Worksheet* s = app_->ActiveSheet();
    if (!s) return false;
    s->gridlines = on;
    s->Parent()->touched = true;
    return true;
}

bool WindowRef::DisplayGridlines() const {
    Worksheet* s = app_->ActiveSheet();
    return s && s->gridlines;
}

// --- Workbooks ---------------------------------------------------------

Workbook* WorkbooksRef::Add() {
    if (app_->quitting()) return nullptr;
    auto book = std::make_unique<Workbook>(app_);
    book->number = ++g_book_serial;
    // Adding makes the new sheet active, so going after the active one yields Sheet1, Sheet2 and
    // so on in order. In the empty workbook both arguments are null and the sheet lands at the
    // front.
    for (int i = 0; i < app_->SheetsInNewWorkbook(); ++i) book->Sheets().Add(nullptr, book->active_sheet());
    book->active = 0;
    // Adding the sheets has set the mark. Left on, it would make Quit() write out a workbook
    // nobody has changed.
    book->touched = false;
    Workbook* b = book.get();
    app_->books.push_back(std::move(book));
    app_->active_book = b;
    return b;
}

Workbook* WorkbooksRef::Open(const char* path) {
    if (app_->quitting()) return nullptr;
    const std::string p = xlsx_path(path);
    std::unique_ptr<Workbook> book = p.empty() ? nullptr : read_xlsx(app_, p);
    if (!book) {
        win32::logf("office: cannot open the workbook %s", path ? path : "");
        return nullptr;
    }
    // Keeps the mapped name, so a workbook opened as ".xls" is saved back to the ".xlsx" it came
    // from.
    book->path_ = p;
    book->saved_ = true;
    book->number = ++g_book_serial;
    Workbook* b = book.get();
    app_->books.push_back(std::move(book));
    app_->active_book = b;
    return b;
}

int WorkbooksRef::Count() const { return static_cast<int>(app_->books.size()); }

Workbook* WorkbooksRef::Item(int i) const {
    return i >= 1 && i <= Count() ? app_->books[i - 1].get() : nullptr;
}

// --- Workbook ----------------------------------------------------------

std::uint32_t Workbook::intern(const Style& s) {
    // Equal styles share one index through a text key made of every field. A field added to Style
    // must go into the key too, or two different styles would fall together.
    char head[160];
    std::snprintf(head, sizeof head, "%g|%d|%d|%lld|%lld|%d|%d|%d|%d|%d|", s.font_size, s.bold, s.underline,
                  static_cast<long long>(s.font_color), static_cast<long long>(s.fill), s.halign, s.valign,
                  s.wrap, s.orientation, s.shrink);
    std::string key = head + s.font_name;
    for (const Border& b : s.border) {
        std::snprintf(head, sizeof head, "|%d,%d,%u", b.line_style, b.weight, b.color);
        key += head;
    }
    // Offers the index the style would get at the end of the table. When the key is known, the
    // stored index wins and the table does not grow.
    auto [it, fresh] = style_index_.emplace(std::move(key), static_cast<std::uint32_t>(styles.size()));
    if (fresh) styles.push_back(s);
    return it->second;
}

bool Workbook::Activate() {
    if (app_->quitting()) return false;
    app_->active_book = this;
    return true;
}

bool Workbook::Save() {
    if (path_.empty()) {
        win32::logf("office: the workbook has no file name yet");
        return false;
    }
    return SaveAs(path_.c_str());
}

// Path and marks change only after the file is written, so a failed save leaves the workbook as
// changed as before and with its old path.
bool Workbook::SaveAs(const char* path) {
    const std::string p = xlsx_path(path);
    if (p.empty() || !write_xlsx(*this, p)) {
        win32::logf("office: cannot save the workbook as %s", path ? path : "");
        return false;
    }
    path_ = p;
    saved_ = true;
    touched = false;
    // In a visible application this happens on each successful save, including those made by
    // Save() and Close().
    if (app_->Visible()) open_in_desktop(p);
    return true;
}

bool Workbook::Close(bool save_changes) {
    // A failed save keeps the workbook open. Without a path there is nothing to save to, and the
    // changes are dropped.
    if (save_changes && touched && !path_.empty() && !Save()) return false;
    auto& books = app_->books;
    for (auto it = books.begin(); it != books.end(); ++it) {
        if (it->get() != this) continue;
        if (app_->active_book == this) app_->active_book = nullptr;
        // Copied out because erasing destroys this object along with its members.
        Application* app = app_;
        books.erase(it);  // this is gone from here on
        // The last workbook in the list takes over, but only when the closed one was active.
        if (!app->active_book && !books.empty()) app->active_book = books.back().get();
        return true;
    }
    return false;
}

// --- Sheets ------------------------------------------------------------

Worksheet* SheetsRef::Add(Worksheet* before, Worksheet* after) {
    auto& list = book_->sheets;
    std::string name;
    // Goes on counting past names in use, so a sheet renamed to "Sheet2" makes the next one
    // "Sheet3". The number is spent even when the call fails below.
    do name = "Sheet" + std::to_string(book_->next_sheet_number++);
    while (Item(name.c_str()));
    std::size_t at = static_cast<std::size_t>(book_->active);
    auto index_of = [&list](Worksheet* s) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == s) return static_cast<long>(i);
        return -1L;
    };
    // When both are given, this one decides. A sheet of another workbook is not found and gives
    // null.
    if (before) {
        const long i = index_of(before);
        if (i < 0) return nullptr;
        at = static_cast<std::size_t>(i);
    } else if (after) {
        const long i = index_of(after);
        if (i < 0) return nullptr;
        at = static_cast<std::size_t>(i) + 1;
    }
    if (at > list.size()) at = list.size();
    list.insert(list.begin() + static_cast<long>(at), std::make_unique<Worksheet>(book_, name));
    book_->active = static_cast<int>(at);
    book_->touched = true;
    return list[at].get();
}

Worksheet* SheetsRef::Item(int i) const {
    return i >= 1 && i <= Count() ? book_->sheets[i - 1].get() : nullptr;
}

Worksheet* SheetsRef::Item(const char* name) const {
    if (!name) return nullptr;
    for (auto& s : book_->sheets)
        if (name_equal_ci(s->Name(), name)) return s.get();
    return nullptr;
}

int SheetsRef::Count() const { return static_cast<int>(book_->sheets.size()); }

// --- Worksheet ---------------------------------------------------------

bool Worksheet::SetName(const char* name) {
    const std::string n = clean_text(name ? name : "");
    // The limit of 31 counts characters, not bytes. An apostrophe at either end is refused too.
    bool ok = !n.empty() && utf8_chars(n) <= 31 && n.find_first_of("[]:*?/\\") == std::string::npos &&
              n.front() != '\'' && n.back() != '\'';
    // The sheet itself is left out, so a name can be changed in case alone, as from "data" to
    // "Data".
    for (auto& s : book_->sheets)
        if (ok && s.get() != this && name_equal_ci(s->Name(), n)) ok = false;
    if (!ok) {
        win32::logf("office: \"%s\" is not a sheet name", name ? name : "");
        return false;
    }
    name_ = n;
    book_->touched = true;
    return true;
}

bool Worksheet::Activate() {
    // Activates the workbook first; once the application is quitting this fails and the active
    // sheet stays as it was.
    if (!book_->Activate()) return false;
    for (std::size_t i = 0; i < book_->sheets.size(); ++i)
        if (book_->sheets[i].get() == this) book_->active = static_cast<int>(i);
    return true;
}

bool Worksheet::SaveAs(const char* path) { return book_->SaveAs(path); }

// --- Cell names --------------------------------------------------------

std::string cell_name(int row, int col) {
    std::string letters;
    // Column letters have no zero digit, hence the c - 1. Column 28 gives B from 27 % 26 = 1, then
    // 27 / 26 = 1 gives A in front: "AB".
    for (int c = col; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row);
}

// Takes one to three capital letters and then one to seven digits, so the sums cannot overflow
// before the limits are tested. "AB12" gives column 1 * 26 + 2 = 28. The outputs are written only
// on success.
bool parse_cell_name(std::string_view s, int* row, int* col) {
    std::size_t i = 0;
    long c = 0, r = 0;
    while (i < s.size() && s[i] >= 'A' && s[i] <= 'Z' && i < 3) c = c * 26 + (s[i++] - 'A' + 1);
    // Refuses a name without letters, one without digits and a row with a leading zero. A fourth
    // letter fails in the digit loop.
    if (i == 0 || i == s.size() || s[i] == '0') return false;
    std::size_t digits = 0;
    for (; i < s.size(); ++i, ++digits) {
        if (s[i] < '0' || s[i] > '9' || digits == 7) return false;
        r = r * 10 + (s[i] - '0');
    }
    if (c < 1 || c > kMaxCols || r < 1 || r > kMaxRows) return false;
    *row = static_cast<int>(r);
    *col = static_cast<int>(c);
    return true;
}

// Character widths of the default font (11 pt) in pixels, for ASCII; wider
// characters count as a wide letter. A column's character unit is 7 pixels.
double text_width_chars(std::string_view utf8, double font_size) {
    static const unsigned char kAscii[95] = {
        // space ! " # $ % & ' ( ) * + , - . /
        3, 3, 5, 7, 7, 10, 10, 3, 4, 4, 7, 7, 4, 4, 3, 5,
        // 0-9
        7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
        // : ; < = > ? @
        3, 3, 7, 7, 7, 6, 12,
        // A-Z
        8, 8, 8, 9, 7, 6, 9, 9, 3, 5, 8, 6, 11, 9, 9, 7, 9, 8, 7, 7, 9, 8, 12, 8, 7, 7,
        // [ \ ] ^ _ `
        4, 5, 4, 7, 7, 4,
        // a-z
        7, 7, 6, 7, 7, 4, 7, 7, 3, 3, 6, 3, 11, 7, 7, 7, 7, 5, 6, 4, 7, 6, 10, 6, 6, 6,
        // { | } ~
        4, 3, 4, 7};
    // The widest finished line is in px and the current one in line, so a text with breaks is as
    // wide as its longest line.
    double px = 0, line = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c == '\n') {
            px = std::max(px, line);
            line = 0;
            continue;
        }
        // Continuation bytes add nothing, so a character beyond ASCII counts once, at 9 pixels.
        if ((c & 0xC0) == 0x80) continue;
        line += c >= 32 && c < 127 ? kAscii[c - 32] : 9;
    }
    // The last line has no break after it and is compared here.
    px = std::max(px, line) * font_size / 11.0;
    // The 0.7 is room beside the text; an empty text stays 0. "100" in 11 points is 21 pixels, 21
    // / 7 + 0.7 = 3.7 characters, and in 22 points 6.7.
    return px > 0 ? px / 7.0 + 0.7 : 0;
}

}  // namespace office::xl
