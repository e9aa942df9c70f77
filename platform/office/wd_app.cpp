// The word-processor application, its documents, the selection and fields.
#include <cstring>
#include <string_view>

#include "office/wd.h"
#include "win32/log.h"
#include "win32/standin.h"
#include "win32/ui.h"

namespace office::wd {

namespace {

// The one shared application, or null. The pointer holds no reference of its own: GetActive and
// Create add one for their caller and Release drops it. It may still point at an application that
// has quit while someone holds a reference, so quit_ has to be checked along with it.
Application* g_app = nullptr;

// Folds only the letters of s, and only ASCII ones, so tail must be given in lower case. "A.DOC"
// ends with ".doc" here, while "a.docx" does not.
bool ends_with_ci(const std::string& s, const char* tail) {
    const std::size_t n = std::char_traits<char>::length(tail);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char a = s[s.size() - n + i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (a != tail[i]) return false;
    }
    return true;
}

}  // namespace

// Indexes 1 to 16 give a colour as 0xRRGGBB, so 2 is blue and 6 is red. Index 0 (automatic) gives
// -1 just like an index out of range, so the setters test for 0 themselves before they refuse a
// negative result.
std::int64_t color_of_index(int i) noexcept {
    static const std::uint32_t kPalette[17] = {0,        0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFF00FF,
                                               0xFF0000, 0xFFFF00, 0xFFFFFF, 0x000080, 0x008080, 0x008000,
                                               0x800080, 0x800000, 0x808000, 0x808080, 0xC0C0C0};
    return i >= 1 && i <= 16 ? kPalette[i] : -1;
}

// --- Application -------------------------------------------------------

Application* Application::GetActive() {
    // After Quit the object lives on until its last reference goes, but it no longer counts as
    // running.
    if (!g_app || g_app->quit_) return nullptr;
    ++g_app->refs_;
    return g_app;
}

// Hands out the running application if there is one, so several callers share its documents and
// its active document. Each successful call adds a reference that the caller gives back with
// Release.
Application* Application::Create() {
    if (unavailable()) {
        win32::logf("office: the word processor is not available");
        return nullptr;
    }
    if (g_app && g_app->quit_) g_app = nullptr;  // goes with its last reference
    if (!g_app) {
        g_app = new Application();
        // The main window others look for while the application runs.
        g_app->window_ = win32::standin_add("OpusApp", [](bool visible) {
            // Looks the application up through the global instead of a captured pointer, so a call
            // that comes when there is none does nothing.
            if (g_app) g_app->SetVisible(visible);
        });
        g_app->normal.load();
    }
    ++g_app->refs_;
    return g_app;
}

// The last reference runs shutdown, which deletes the object; the caller must not use its pointer
// after this.
void Application::Release() {
    if (--refs_ > 0) return;
    shutdown();
}

void Application::Quit() {
    if (quit_) return;
    // Set before any other work, so that GetActive, Add and Open already refuse while the
    // documents are written out below. A second Quit returns at once.
    quit_ = true;
    win32::standin_remove(window_);
    window_ = nullptr;
    for (auto& d : docs) {
        // Only a visible application leaves its unsaved work behind as files; a hidden one drops
        // its documents without writing them.
        if (!visible_ || d->Saved() || d->empty()) continue;
        const Document* out = d.get();
        std::unique_ptr<Document> merged;
        // A main document with a merge type and a data source is written as its merged result. If
        // Merge returns null, the main document itself goes out. merged is declared outside the
        // condition because out points into it until write_docx is done.
        if (d->merge_type >= 0 && !d->data_source.empty() && (merged = Merge(*d))) out = merged.get();
        const std::string stem = (d->labels ? "Labels" : "Document") + std::to_string(d->number);
        const std::string target = unsaved_target(stem, ".docx");
        if (!target.empty() && write_docx(*out, target)) open_in_desktop(target);
    }
    // Destroys the documents, so any Document pointer a caller still holds is dead from here on.
    // With active null, the Selection methods find no document and fail.
    docs.clear();
    active = nullptr;
}

void Application::shutdown() {
    if (!quit_) Quit();
    // After a Quit, Create may already have put a new application in g_app while this one waited
    // for its last Release; that newer one must stay.
    if (g_app == this) g_app = nullptr;
    delete this;
}

Template* Application::Templates(int i) { return i == 1 ? &normal : nullptr; }

// --- Documents ---------------------------------------------------------

Document* Documents::adopt(std::unique_ptr<Document> d) {
    // Taken before the move, which leaves d null. The vector holds pointers, so p stays valid when
    // docs grows; it dies when the document is closed or the application quits.
    Document* p = d.get();
    app_->docs.push_back(std::move(d));
    app_->active = p;
    return p;
}

Document* Documents::Add() {
    if (app_->quitting()) return nullptr;
    auto d = std::make_unique<Document>(app_);
    // Numbers count up and are not given back by Close, so the names Quit builds from them, such
    // as Document3, differ within one run.
    d->number = ++app_->doc_serial;
    return adopt(std::move(d));
}

Document* Documents::Open(const char* path) {
    if (app_->quitting()) return nullptr;
    std::string p = host_path(path);
    // A caller that saved "letter.doc" really has "letter.docx" on disk and finds it again by the
    // old name.
    if (!p.empty() && ends_with_ci(p, ".doc")) p += 'x';  // as SaveAs names it
    auto d = p.empty() ? nullptr : read_docx(app_, p);
    if (!d) {
        win32::logf("office: cannot open the document %s", path ? path : "");
        return nullptr;
    }
    d->path_ = p;
    d->saved_ = true;
    d->number = ++app_->doc_serial;
    return adopt(std::move(d));
}

int Documents::Count() const { return static_cast<int>(app_->docs.size()); }

// Counts from 1: Item(1) is docs[0], and an index outside 1 to Count() gives null.
Document* Documents::Item(int i) const { return i >= 1 && i <= Count() ? app_->docs[i - 1].get() : nullptr; }

// --- Document ----------------------------------------------------------

bool Document::Activate() {
    if (app_->quitting()) return false;
    app_->active = this;
    return true;
}

bool Document::Save() {
    if (path_.empty()) {
        win32::logf("office: the document has no file name yet");
        return false;
    }
    return SaveAs(path_.c_str());
}

bool Document::SaveAs(const char* path) {
    // From Save, path points into path_ itself. p is a separate copy, and path is not read again
    // once path_ has been assigned.
    std::string p = host_path(path);
    if (!p.empty() && ends_with_ci(p, ".doc")) p += 'x';
    if (p.empty() || !write_docx(*this, p)) {
        win32::logf("office: cannot save the document as %s", path ? path : "");
        return false;
    }
    // Changed only after the file is written, so a failed save leaves the former name and the
    // unsaved state as they were.
    path_ = p;
    saved_ = true;
    touched = false;
    if (app_->Visible()) open_in_desktop(p);
    return true;
}

bool Document::Close(bool save_changes) {
    // A failed save keeps the document open. One that has no file name yet is closed without
    // saving, even when save_changes is set.
    if (save_changes && touched && !path_.empty() && !Save()) return false;
    auto& docs = app_->docs;
    for (auto it = docs.begin(); it != docs.end(); ++it) {
        if (it->get() != this) continue;
        // Copied out because the erase below destroys this document, and app_ with it.
        Application* app = app_;
        if (app->active == this) app->active = nullptr;
        docs.erase(it);
        // If the closed document was the active one, the last in the list takes over; otherwise
        // the active document does not change.
        if (!app->active && !docs.empty()) app->active = docs.back().get();
        return true;
    }
    return false;
}

// Puts with in place of the items from a up to but not including b; the edits of the selection and
// Fields::Add come through here. items must hold at least its final mark. With 5 items, a = 2 and
// b = 5, b is cut to 4: items 2 and 3 go and the mark at 4 stays.
void Document::replace(std::size_t a, std::size_t b, std::vector<Item> with) {
    const std::size_t last = items.size() - 1;  // the final mark stays
    a = std::min(a, last);
    b = std::min(std::max(a, b), last);
    items.erase(items.begin() + static_cast<long>(a), items.begin() + static_cast<long>(b));
    const std::size_t n = with.size();
    items.insert(items.begin() + static_cast<long>(a), std::make_move_iterator(with.begin()),
                 std::make_move_iterator(with.end()));
    // Leaves the new items selected, so a font call right after SetText formats the new text.
    // Callers that want an insertion point behind them collapse the selection themselves.
    sel_start = a;
    sel_end = a + n;
    touched = true;
}

// --- Selection ---------------------------------------------------------

Document* Selection::doc() const { return app_->active; }

// Replaces the selection with one text item. Null or empty text adds no item, which makes the call
// a plain delete.
bool Selection::SetText(const char* text) {
    Document* d = doc();
    if (!d) return false;
    Item it;
    it.text = clean_text(text ? text : "");
    // The new text takes the format at the insertion point.
    if (d->sel_start > 0 && d->items[d->sel_start - 1].kind == Item::Text)
        it.format = d->items[d->sel_start - 1].format;
    std::vector<Item> with;
    if (!it.text.empty()) with.push_back(std::move(it));
    d->replace(d->sel_start, d->sel_end, std::move(with));
    return true;
}

// A paragraph mark reads as '\r'. Fields, page breaks and tables add nothing, so positions in the
// string do not match item positions.
std::string Selection::Text() const {
    Document* d = doc();
    std::string out;
    if (!d) return out;
    for (std::size_t i = d->sel_start; i < d->sel_end && i < d->items.size(); ++i) {
        const Item& it = d->items[i];
        if (it.kind == Item::Text) out += it.text;
        if (it.kind == Item::Para) out += '\r';
    }
    return out;
}

SelFont Selection::Font() { return SelFont(doc()); }

// There is no line layout, so the end of the line is the next paragraph mark or page break at or
// after the end of the selection. With wdMove the selection collapses there; any other extend
// value keeps its start.
bool Selection::EndKey(int unit, int extend) {
    Document* d = doc();
    if (!d || unit != wdLine) return false;
    std::size_t p = d->sel_end;
    while (p < d->items.size() && d->items[p].kind != Item::Para && d->items[p].kind != Item::PageBreak) ++p;
    if (extend == wdMove) d->sel_start = p;
    d->sel_end = p;
    return true;
}

bool Selection::TypeParagraph() {
    Document* d = doc();
    if (!d) return false;
    d->replace(d->sel_start, d->sel_end, {Item{Item::Para}});
    d->sel_start = d->sel_end;  // after the new mark
    return true;
}

bool Selection::Paste() {
    Document* d = doc();
    std::string text;
    if (!d || !OpenClipboard(nullptr)) return false;
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        // The length is bounded by the size of the memory block, so data without a terminating
        // zero is not read past its end. The text is copied out before the clipboard closes,
        // because the handle belongs to the clipboard.
        if (const char* p = static_cast<const char*>(GlobalLock(h)))
            text.assign(p, strnlen(p, GlobalSize(h)));
        GlobalUnlock(h);
    }
    CloseClipboard();
    // Nothing to paste leaves the selection as it was, not deleted.
    if (text.empty()) return false;
    std::vector<Item> with;
    std::size_t from = 0;
    // "a\r\nb" becomes text, mark, text. A mark is added only for a newline, so the last piece
    // joins whatever follows the selection. from may equal the size when the text ends in a
    // newline; that round finds an empty piece and stops.
    while (from <= text.size()) {
        std::size_t nl = text.find('\n', from);
        std::string line = text.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) with.push_back(Item{Item::Text, {}, clean_text(line)});
        if (nl == std::string::npos) break;
        with.push_back(Item{Item::Para});
        from = nl + 1;
    }
    d->replace(d->sel_start, d->sel_end, std::move(with));
    d->sel_start = d->sel_end;
    return true;
}

bool Selection::WholeStory() {
    Document* d = doc();
    if (!d) return false;
    d->sel_start = 0;
    // Takes in the final mark too; replace cuts it off again, so typing over the whole story still
    // leaves a valid document.
    d->sel_end = d->items.size();
    return true;
}

// Only collapses the selection to its start. After WholeStory that is the top of the document.
bool Selection::MoveUp() {
    Document* d = doc();
    if (!d) return false;
    d->sel_end = d->sel_start;
    return true;
}

wd::Borders Selection::Borders() { return wd::Borders(doc()); }

// Copies the positions as they are now; later edits do not adjust them.
wd::Range Selection::Range() const {
    Document* d = doc();
    return d ? wd::Range{d, d->sel_start, d->sel_end} : wd::Range{};
}

// --- Font and borders of the selection ---------------------------------

namespace {

// Calls fn on the format of each selected text and field item. Table items are passed over, so the
// text in their cells keeps its format. An empty selection changes no format but still succeeds
// and marks the document as touched.
template <class F>
bool each_run(Document* d, F fn) {
    if (!d) return false;
    for (std::size_t i = d->sel_start; i < d->sel_end && i < d->items.size(); ++i)
        if (d->items[i].kind == Item::Text || d->items[i].kind == Item::Field) fn(d->items[i].format);
    d->touched = true;
    return true;
}

}  // namespace

bool SelFont::SetBold(bool on) {
    return each_run(doc_, [on](RunFormat& f) { f.bold = on; });
}

bool SelFont::SetName(const char* name) {
    const std::string n = clean_text(name ? name : "");
    if (n.empty()) return false;
    return each_run(doc_, [&n](RunFormat& f) { f.font = n; });
}

bool SelFont::SetSize(double points) {
    // Written as a negated range so that NaN, which fails every comparison, is refused as well.
    if (!(points >= 1 && points <= 1638)) return false;
    return each_run(doc_, [points](RunFormat& f) { f.size = points; });
}

bool SelFont::SetUnderline(int kind) {
    // Every kind but 0 is stored as 1, since the writer knows a single underline only.
    return each_run(doc_, [kind](RunFormat& f) { f.underline = kind ? 1 : 0; });
}

bool SelFont::SetColorIndex(int index) {
    if (index != 0 && color_of_index(index) < 0) return false;
    return each_run(doc_, [index](RunFormat& f) { f.color_index = index; });
}

// i counts from 1 and picks the slot i - 1, so 1 is the top line in the writer's order. Both the
// selected paragraph marks and the selected tables take the change. value travels beside fn
// because a plain function pointer cannot carry a capture.
bool Borders::apply(int i, void (*fn)(BorderLine&, int), int value) {
    if (!doc_ || i < 1 || i > Count()) return false;
    std::vector<bool> seen(doc_->tables.size());
    for (std::size_t k = doc_->sel_start; k < doc_->sel_end && k < doc_->items.size(); ++k) {
        wd::Item& it = doc_->items[k];
        if (it.kind == wd::Item::Para) fn(it.borders[static_cast<std::size_t>(i - 1)], value);
        if (it.kind == wd::Item::Table && it.table >= 0 && it.table < static_cast<int>(doc_->tables.size()))
            fn(doc_->tables[static_cast<std::size_t>(it.table)].borders[static_cast<std::size_t>(i - 1)],
               value);
    }
    doc_->touched = true;
    return true;
}

bool BorderRef::SetLineStyle(int style) {
    if (style < 0 || style > 27) return false;
    return b_->apply(
        i_, [](BorderLine& b, int v) { b.style = v; }, style);
}

bool BorderRef::SetLineWidth(int eighths) {
    // Eighths of a point, the unit of w:sz, so the writer copies the number unchanged: 2 is a
    // quarter point and 96 is 12 points.
    if (eighths < 2 || eighths > 96) return false;
    return b_->apply(
        i_, [](BorderLine& b, int v) { b.width = v; }, eighths);
}

bool BorderRef::SetColorIndex(int index) {
    if (index != 0 && color_of_index(index) < 0) return false;
    return b_->apply(
        i_, [](BorderLine& b, int v) { b.color_index = v; }, index);
}

// --- Fields and mail merge ---------------------------------------------

bool Fields::Add(const wd::Range& at, int type, const char* text) {
    // Positions mean nothing in another document, so the range must come from this one.
    if (!doc_ || at.doc != doc_) return false;
    Item it;
    it.kind = Item::Field;
    it.field_type = type;
    it.text = clean_text(text ? text : "");
    // A merge field without a name could not be matched with a column of the data source.
    if (type == wdFieldMergeField && it.text.empty()) return false;
    // What the range covers is replaced by the field; a range with equal ends only inserts.
    doc_->replace(at.start, at.end, {std::move(it)});
    return true;
}

// Counts the fields of the story itself, not those inside table cells.
int Fields::Count() const {
    int n = 0;
    if (doc_)
        for (const Item& it : doc_->items) n += it.kind == Item::Field;
    return n;
}

bool MailMerge::SetMainDocumentType(int type) {
    if (!doc_ || (type != wdFormLetters && type != wdMailingLabels)) return false;
    doc_->merge_type = type;
    return true;
}

int MailMerge::MainDocumentType() const { return doc_ ? doc_->merge_type : -1; }

// Only the path is kept here. The file is first read by Merge, so a missing or empty file shows up
// there and not as a failure of this call.
bool MailMerge::OpenDataSource(const char* path) {
    if (!doc_) return false;
    const std::string p = host_path(path);
    if (p.empty()) return false;
    doc_->data_source = p;
    return true;
}

}  // namespace office::wd
