// Our mail merge: a tab-separated data file (field names on the first
// line, one record a line) merged into form letters or labels.
#include <fstream>

#include "office/wd.h"
#include "win32/log.h"

namespace office::wd {

namespace {

using Record = std::vector<std::string>;

// Works on its own copy because it cuts the '\r' that a line of a DOS text file keeps. Empty
// fields count: "a\t\tb" gives three, so later values stay under their names. An empty line gives
// one empty field.
std::vector<std::string> split_tabs(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t t = line.find('\t', from);
        out.push_back(line.substr(from, t == std::string::npos ? std::string::npos : t - from));
        if (t == std::string::npos) return out;
        from = t + 1;
    }
}

// Fails only if the file cannot be opened or has no first line. A file with names alone succeeds
// with no records, which Merge then treats as nothing to merge. Blank lines are skipped.
bool read_source(const std::string& path, Record* names, std::vector<Record>* records) {
    std::ifstream f(path, std::ios::binary);
    std::string line;
    if (!f || !std::getline(f, line)) return false;
    *names = split_tabs(line);
    while (std::getline(f, line))
        if (!line.empty() && line != "\r") records->push_back(split_tabs(line));
    return true;
}

// The items with their fields replaced by the record's values.
std::vector<Item> fill(const std::vector<Item>& items, const Record& names, const Record& rec) {
    std::vector<Item> out;
    out.reserve(items.size());
    for (const Item& it : items) {
        // Only merge and date fields turn into text; other fields are copied and stay fields.
        if (it.kind != Item::Field || (it.field_type != wdFieldMergeField && it.field_type != wdFieldDate)) {
            out.push_back(it);
            continue;
        }
        Item t;
        t.format = it.format;
        if (it.field_type == wdFieldDate) {
            t.text = today_text();
        } else {
            // Names must match exactly, upper and lower case included. If a name occurs twice, the
            // later column that the record reaches wins. An unknown name or a record that is too
            // short leaves the text empty.
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == it.text && i < rec.size()) t.text = clean_text(rec[i]);
        }
        out.push_back(std::move(t));
    }
    return out;
}

void merge_letters(const Document& main, const Record& names, const std::vector<Record>& records,
                   Document* out) {
    // The body without its final mark, which is added back once at the end. The story must hold at
    // least that mark.
    const std::vector<Item> body(main.items.begin(), main.items.end() - 1);
    std::vector<Item>& items = out->items;
    items.clear();
    for (std::size_t k = 0; k < records.size(); ++k) {
        if (k > 0) {
            // Two records give body, mark, page break, body, mark: the first mark ends the letter
            // before, and the break opens the next one.
            items.push_back(Item{Item::Para});
            items.push_back(Item{Item::PageBreak});
        }
        for (Item& it : fill(body, names, records[k])) items.push_back(std::move(it));
    }
    items.push_back(Item{Item::Para});
    // Kept in the same order, so the table indexes in the copied items still fit; all letters
    // refer to the same tables.
    out->tables = main.tables;
}

void merge_labels(const Document& main, const Record& names, const std::vector<Record>& records,
                  Document* out) {
    Table layout;
    std::vector<Item> cell;
    if (!main.tables.empty()) {
        // The first table of the main document sets the grid, and its first cell is the pattern
        // for every label. Without a table the whole body is the pattern on a built-in grid of 2
        // by 8.
        layout = main.tables[0];
        if (!layout.cells.empty()) cell = layout.cells[0];
    } else {
        layout.cols = 2;
        layout.rows = 8;
        layout.col_twips = 5200;
        layout.row_twips = 1980;
        layout.exact_height = true;
        cell.assign(main.items.begin(), main.items.end() - 1);
    }
    // Must not be zero, as the loop below advances by it. With 2 by 8, 20 records make two tables:
    // 16 labels, then 4 and 12 empty cells.
    const std::size_t per_page = static_cast<std::size_t>(layout.cols * layout.rows);
    out->items.clear();
    out->tables.clear();
    for (std::size_t first = 0; first < records.size(); first += per_page) {
        if (first > 0) {
            out->items.push_back(Item{Item::PageBreak});
            out->items.push_back(Item{Item::Para});
        }
        Table t = layout;
        t.cells.assign(per_page, {});
        for (std::size_t i = 0; i < per_page && first + i < records.size(); ++i)
            t.cells[i] = fill(cell, names, records[first + i]);
        Item ref{Item::Table};
        // The index is taken before the push, so it names the table about to be added.
        ref.table = static_cast<int>(out->tables.size());
        out->tables.push_back(std::move(t));
        out->items.push_back(ref);
    }
    out->items.push_back(Item{Item::Para});
}

}  // namespace

std::unique_ptr<Document> Merge(const Document& main) {
    Record names;
    std::vector<Record> records;
    if (main.merge_type < 0 || main.data_source.empty() || !read_source(main.data_source, &names, &records) ||
        records.empty()) {
        win32::logf("office: nothing to merge from %s", main.data_source.c_str());
        return nullptr;
    }
    // The merged document belongs to no application and is not in any list. It is there to be
    // written out, so methods that go through app_, such as SaveAs and Close, are not for it.
    auto out = std::make_unique<Document>(nullptr);
    out->page = main.page;
    out->labels = main.labels;
    if (main.merge_type == wdMailingLabels)
        merge_labels(main, names, records, out.get());
    else
        merge_letters(main, names, records, out.get());
    return out;
}

}  // namespace office::wd
