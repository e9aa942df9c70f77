// The one template: AutoText entries and custom labels, kept in a versioned
// text file in the configuration folder so that a later application finds
// them; and the label documents made from them.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "office/wd.h"
#include "win32/folders.h"
#include "win32/log.h"

namespace office::wd {

namespace {

// load() compares the whole first line with this, so a changed text makes existing stores
// unreadable. It has to change together with the line format.
constexpr const char* kStoreHeader = "merovanix office templates 1";

// Tabs separate the fields of a stored line and line breaks end it, so neither may appear raw in a
// value. The backslash is doubled to keep the way back unambiguous.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// Works in one pass from the left, so an escaped backslash followed by t gives a backslash and a
// t, not a tab. An unknown escape yields its second character, and a lone backslash at the end is
// kept.
std::string unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

// Empty fields are kept and there is at least one field even for an empty line, which is why
// load() can look at v[0] unchecked. Two tabs in a row give an empty field between them.
std::vector<std::string> split_tabs(const std::string& line) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t t = line.find('\t', from);
        out.push_back(line.substr(from, t == std::string::npos ? std::string::npos : t - from));
        if (t == std::string::npos) return out;
        from = t + 1;
    }
}

// Called back by replace_file() with the Template as context. An entry's items must directly
// follow its line, because load() hands an item to the entry read last.
bool write_store(const std::string& tmp, const void* ctx) {
    const Template& t = *static_cast<const Template*>(ctx);
    std::ostringstream o;
    o << kStoreHeader << '\n';
    for (const AutoTextEntry& e : t.entries) {
        o << "entry\t" << escape(e.name) << '\n';
        for (const Item& it : e.items) {
            // A Table item is just an index into the tables of one document and means nothing in
            // the store.
            if (it.kind == Item::Table) continue;
            // Nine fields with the tag. load() insists on that number and reads them by position,
            // so both sides must change together.
            o << "item\t" << it.kind << '\t' << it.field_type << '\t' << it.format.bold << '\t'
              << it.format.underline << '\t' << it.format.color_index << '\t' << it.format.size << '\t'
              << escape(it.format.font) << '\t' << escape(it.text) << '\n';
        }
    }
    // Eleven fields with the tag, again matched by position in load(). The measures are written
    // with the stream's default six significant digits.
    for (const CustomLabel& l : t.labels)
        o << "label\t" << escape(l.name) << '\t' << l.NumberAcross << '\t' << l.NumberDown << '\t' << l.Height
          << '\t' << l.Width << '\t' << l.TopMargin << '\t' << l.SideMargin << '\t' << l.VerticalPitch << '\t'
          << l.HorizontalPitch << '\t' << l.PageSize << '\n';
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f << o.str();
    // Closing first flushes the buffer, so a full disk shows up in the result.
    f.close();
    return f.good();
}

}  // namespace

std::string template_store_path() { return win32::config_dir() + "/office-templates.txt"; }

bool Template::Save() {
    if (!win32::ensure_private_dir(win32::config_dir())) return false;
    return replace_file(template_store_path(), write_store, this);
}

// Both lists are emptied before the file is opened, so a missing store or a different header
// leaves an empty template. Lines with an unknown tag or the wrong number of fields are skipped,
// and the answer is still true.
bool Template::load() {
    entries.clear();
    labels.clear();
    std::ifstream f(template_store_path(), std::ios::binary);
    std::string line;
    if (!f || !std::getline(f, line) || line != kStoreHeader) return false;
    while (std::getline(f, line)) {
        const auto v = split_tabs(line);
        if (v[0] == "entry" && v.size() == 2) {
            entries.push_back(AutoTextEntry{unescape(v[1]), {}, {}});
        } else if (v[0] == "item" && v.size() == 9 && !entries.empty()) {
            Item it;
            const int kind = std::atoi(v[1].c_str());
            // Checked before the cast so that no number outside the known kinds becomes an
            // Item::Kind. The test leans on Text being the lowest and PageBreak the highest of
            // them.
            if (kind < Item::Text || kind > Item::PageBreak) continue;
            it.kind = static_cast<Item::Kind>(kind);
            it.field_type = std::atoi(v[2].c_str());
            it.format.bold = v[3] == "1";
            it.format.underline = std::atoi(v[4].c_str());
            it.format.color_index = std::atoi(v[5].c_str());
            it.format.size = std::atof(v[6].c_str());
            it.format.font = unescape(v[7]);
            it.text = unescape(v[8]);
            entries.back().items.push_back(std::move(it));
        } else if (v[0] == "label" && v.size() == 11) {
            CustomLabel l;
            l.name = unescape(v[1]);
            l.NumberAcross = std::atoi(v[2].c_str());
            l.NumberDown = std::atoi(v[3].c_str());
            l.Height = std::atof(v[4].c_str());
            l.Width = std::atof(v[5].c_str());
            l.TopMargin = std::atof(v[6].c_str());
            l.SideMargin = std::atof(v[7].c_str());
            l.VerticalPitch = std::atof(v[8].c_str());
            l.HorizontalPitch = std::atof(v[9].c_str());
            l.PageSize = std::atoi(v[10].c_str());
            labels.push_back(std::move(l));
        }
    }
    return true;
}

// --- AutoText ----------------------------------------------------------

int AutoTextEntries::Count() const { return static_cast<int>(t_->entries.size()); }

const AutoTextEntry* AutoTextEntries::Item(int i) const {
    return i >= 1 && i <= Count() ? &t_->entries[static_cast<std::size_t>(i - 1)] : nullptr;
}

// Names compare with case; a null name finds nothing.
const AutoTextEntry* AutoTextEntries::Item(const char* name) const {
    for (const AutoTextEntry& e : t_->entries)
        if (name && e.name == name) return &e;
    return nullptr;
}

// Moves the range into the template: its items are copied into the entry first and then taken out
// of the document. Tables in the range are removed too but not kept.
bool AutoTextEntries::Add(const char* name, const wd::Range& range) {
    if (!name || !*name || !range.doc) return false;
    Document* d = range.doc;
    // The document's last item stays out of reach. With 5 items, a range from 0 to 5 is cut to 0
    // to 4. This needs a document with at least one item.
    const std::size_t last = d->items.size() - 1;
    const std::size_t a = std::min(range.start, last), b = std::min(range.end, last);
    AutoTextEntry e{name, {}, {}};
    for (std::size_t i = a; i < b; ++i)
        if (d->items[i].kind != wd::Item::Table) e.items.push_back(d->items[i]);
    for (auto& old : t_->entries)
        if (old.name == name) {
            // Overwriting in place keeps the entry's index, so Item(i) still finds the same name.
            old = std::move(e);
            d->replace(a, b, {});
            return true;
        }
    t_->entries.push_back(std::move(e));
    d->replace(a, b, {});  // the added text leaves the document
    return true;
}

// --- Custom labels -----------------------------------------------------

int CustomLabels::Count() const { return static_cast<int>(t_->labels.size()); }

CustomLabel* CustomLabels::Item(int i) {
    return i >= 1 && i <= Count() ? &t_->labels[static_cast<std::size_t>(i - 1)] : nullptr;
}

CustomLabel* CustomLabels::Item(const char* name) {
    for (CustomLabel& l : t_->labels)
        if (name && l.name == name) return &l;
    return nullptr;
}

// A known name answers the existing label with its measures untouched. The pointer leads into the
// vector, so adding another new label may invalidate it.
CustomLabel* CustomLabels::Add(const char* name) {
    if (!name || !*name) return nullptr;
    if (CustomLabel* l = Item(name)) return l;
    t_->labels.push_back(CustomLabel{name});
    return &t_->labels.back();
}

bool MailingLabel::DefaultPrintBarCode() const { return app_->barcode; }
void MailingLabel::SetDefaultPrintBarCode(bool on) { app_->barcode = on; }
wd::CustomLabels MailingLabel::CustomLabels() { return wd::CustomLabels(&app_->normal); }

// Builds one page-wide table with a copy of the AutoText entry in each cell and hands the document
// to the application. The unnamed parameters have no effect.
Document* MailingLabel::CreateNewDocument(const char* name, const char*, const char* autotext, bool, int) {
    if (app_->quitting()) return nullptr;
    const CustomLabel* label = CustomLabels().Item(name);
    // At least one row and column are required, and the upper limits keep the grid to 63 * 200 =
    // 12600 cells.
    if (!label || label->NumberAcross < 1 || label->NumberDown < 1 || label->NumberAcross > 63 ||
        label->NumberDown > 200) {
        win32::logf("office: no label layout \"%s\"", name ? name : "");
        return nullptr;
    }
    // May be null when there is no such entry; the labels are then blank.
    const AutoTextEntry* entry = app_->normal.AutoTextEntries().Item(autotext);
    Document* source = app_->active;
    auto d = std::make_unique<Document>(app_);
    d->labels = true;
    d->number = ++app_->label_serial;
    // 12240 by 15840 twips is 8.5 by 11 inches at 1440 to the inch. Other values keep the new
    // document's own size.
    if (label->PageSize == 1) {
        d->page.width = 12240;
        d->page.height = 15840;
    }
    // A point is 20 twips, and adding 0.5 before the cast rounds: 13.68 points are 273.6 twips and
    // become 274.
    d->page.top = static_cast<int>(label->TopMargin * 20 + 0.5);
    d->page.left = d->page.right = static_cast<int>(label->SideMargin * 20 + 0.5);
    d->page.bottom = 0;
    Table t;
    t.cols = label->NumberAcross;
    t.rows = label->NumberDown;
    t.col_twips = static_cast<int>(label->Width * 20 + 0.5);
    t.row_twips = static_cast<int>(label->Height * 20 + 0.5);
    t.exact_height = true;
    t.cells.assign(static_cast<std::size_t>(t.cols * t.rows), entry ? entry->items : std::vector<Item>{});
    d->tables.push_back(std::move(t));
    Item table{Item::Table};
    table.table = 0;
    // Goes in front, so what a new document already holds stays behind the table.
    d->items.insert(d->items.begin(), table);
    // The labels take over the data source of the document that was active at the call, provided
    // it was set up for mailing labels.
    if (source && source->merge_type == wdMailingLabels && !source->data_source.empty()) {
        d->merge_type = wdMailingLabels;
        d->data_source = source->data_source;
    }
    d->touched = true;
    return app_->Documents().adopt(std::move(d));
}

}  // namespace office::wd
