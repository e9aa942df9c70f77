// Reading back the .docx this writer makes: paragraphs with their borders,
// runs with their fonts, complex fields, page breaks, tables and the page.
// Anything else (no main document part, nested tables, a hostile package)
// answers null.
#include <cstdlib>

#include "office/package.h"
#include "office/wd.h"
#include "office/xmlwalk.h"

namespace office::wd {

namespace {

// The first palette index from 1 to 16 whose colour matches exactly is answered; a colour outside
// the palette gives 0, not its nearest neighbour. The length test keeps words out of strtol, which
// would read the leading a of "auto" as 10.
int index_of_color(const std::string& hex) {
    if (hex.size() != 6) return 0;
    const long rgb = std::strtol(hex.c_str(), nullptr, 16);
    for (int i = 1; i <= 16; ++i)
        if (color_of_index(i) == rgb) return i;
    return 0;
}

// The position in the table is the style number, so the order of the names is fixed: "none" is 0,
// "single" 1, "double" 7. An unknown name counts as a single line, which keeps the border in
// place.
int line_style(const std::string& v) {
    static const char* const kNames[] = {"none",    "single",     "dotted", "dashSmallGap", "dashed",
                                         "dotDash", "dotDotDash", "double", "triple"};
    for (int i = 0; i < 9; ++i)
        if (v == kNames[i]) return i;
    return 1;
}

// A paragraph's "between" and a table's "insideH" share slot 4, and "insideV" takes 5. The answer
// -1 tells start() that the element is no border, so its later branches get a turn.
int border_slot(const std::string& n) {
    static const char* const kTags[] = {"top", "left", "bottom", "right", "between", "insideH", "insideV"};
    for (int i = 0; i < 7; ++i)
        if (n == kTags[i]) return i == 4 ? 4 : i == 5 ? 4 : i == 6 ? 5 : i;
    return -1;
}

// Turns the walk's events into items. The flags remember which elements are open, since a handler
// call sees one name without its parents. Text is pushed as it arrives and the Para item at the
// paragraph's end tag, so a Para closes the items before it.
struct DocPart : XmlHandler {
    Document* doc;
    std::vector<Item>* out;  // where items go: the story or a cell
    // Null outside a table; table_start() recognises a nested table by its not being null.
    Table* table = nullptr;
    Item para{Item::Para};
    // Outlives the run's end tag, so a field takes the format of the run that holds its end mark.
    RunFormat run;
    // Goes from Instr at "begin" to Result at "separate" and back to NoField at "end".
    enum { NoField, Instr, Result } field = NoField;
    std::string instr;
    bool in_run = false, in_t = false, in_instr = false, in_pbdr = false, in_tblbdr = false, in_rpr = false;

    explicit DocPart(Document* d) : doc(d), out(&d->items) {}

    // The order of the tests matters: inside a border group, names such as "left" are edges, and
    // inside run properties what has not matched by then goes to run_prop(). False can come only
    // from table_start().
    bool start(const std::string& n, const XmlAttrs& a) override {
        if (n == "p") {
            para = Item{Item::Para};
        } else if (n == "pBdr")
            in_pbdr = true;
        else if (n == "tblBorders")
            in_tblbdr = true;
        else if ((in_pbdr || in_tblbdr) && border_slot(n) >= 0)
            border(n, a);
        else if (n == "r") {
            // Run properties count only while this is set. The rPr of a paragraph's own mark comes
            // outside a run and is passed over.
            in_run = true;
            // Without the reset, a property missing from this run would be inherited from the run
            // before.
            run = RunFormat{};
        } else if (n == "rPr")
            in_rpr = in_run;
        else if (in_rpr)
            run_prop(n, a);
        else if (n == "t")
            in_t = field != Instr;
        else if (n == "instrText")
            in_instr = true;
        else if (n == "tab" && in_run)
            text("\t");
        else if (n == "br" && in_run) {
            if (a.get("type") == "page")
                out->push_back(Item{Item::PageBreak});
            else
                text("\n");
        } else if (n == "fldChar")
            return fld_char(a.get("fldCharType"));
        else if (n == "tbl")
            return table_start();
        else if (n == "gridCol" && table) {
            // The columns are counted here, but the table has one width for them, so the last
            // gridCol decides it.
            ++table->cols;
            table->col_twips = std::atoi(a.get("w").c_str());
        } else if (n == "tr" && table)
            ++table->rows;
        else if (n == "trHeight" && table) {
            table->row_twips = std::atoi(a.get("val").c_str());
            table->exact_height = a.get("hRule") == "exact";
        } else if (n == "tc" && table) {
            // Growing the vector may move the earlier cells, so the pointer is taken after the new
            // cell exists.
            table->cells.emplace_back();
            out = &table->cells.back();
        } else if (n == "pgSz") {
            // Sizes and margins stay in twips as written. A later section's values overwrite
            // these, so the last section decides the page.
            doc->page.width = std::atoi(a.get("w").c_str());
            doc->page.height = std::atoi(a.get("h").c_str());
        } else if (n == "pgMar") {
            doc->page.top = std::atoi(a.get("top").c_str());
            doc->page.bottom = std::atoi(a.get("bottom").c_str());
            doc->page.left = std::atoi(a.get("left").c_str());
            doc->page.right = std::atoi(a.get("right").c_str());
        }
        return true;
    }
    void border(const std::string& n, const XmlAttrs& a) {
        BorderLine b;
        b.style = line_style(a.get("val"));
        b.width = std::atoi(a.get("sz").c_str());
        b.color_index = index_of_color(a.get("color"));
        const int slot = border_slot(n);
        // The paragraph test comes first because a bordered paragraph can stand inside a table
        // cell, where both targets exist.
        if (in_pbdr)
            para.borders[static_cast<std::size_t>(slot)] = b;
        else if (table)
            table->borders[static_cast<std::size_t>(slot)] = b;
    }
    void run_prop(const std::string& n, const XmlAttrs& a) {
        if (n == "rFonts" && a.has("ascii")) run.font = a.get("ascii");
        if (n == "b") run.bold = a.get("val") != "0" && a.get("val") != "false";
        // The file counts half points: 21 becomes 10.5.
        if (n == "sz") run.size = std::atoi(a.get("val").c_str()) / 2.0;
        if (n == "u") run.underline = a.get("val") != "none";
        if (n == "color") run.color_index = index_of_color(a.get("val"));
    }
    bool fld_char(const std::string& type) {
        if (type == "begin") {
            field = Instr;
            instr.clear();
            return true;
        }
        if (type == "separate") {
            field = Result;
            return true;
        }
        // An "end" without a "begin" is ignored. Otherwise the instruction, which may have arrived
        // in several pieces, is trimmed and sorted by its first word.
        if (type == "end" && field != NoField) {
            Item f{Item::Field};
            f.format = run;
            std::string s = instr;
            while (!s.empty() && s.front() == ' ') s.erase(s.begin());
            while (!s.empty() && s.back() == ' ') s.pop_back();
            // The prefix with its blank is 11 characters long, so "MERGEFIELD City" leaves "City"
            // as the text. A DATE field keeps no text, and an unknown instruction is kept whole.
            if (s.rfind("MERGEFIELD ", 0) == 0) {
                f.field_type = wdFieldMergeField;
                f.text = s.substr(11);
            } else if (s.rfind("DATE", 0) == 0)
                f.field_type = wdFieldDate;
            else
                f.text = s;
            out->push_back(std::move(f));
            field = NoField;
        }
        return true;
    }
    bool table_start() {
        if (table) return false;  // nested tables are not ours
        doc->tables.emplace_back();
        table = &doc->tables.back();
        // Counted up from zero by the gridCol and tr elements that follow.
        table->cols = table->rows = 0;
        Item ref{Item::Table};
        ref.table = static_cast<int>(doc->tables.size()) - 1;
        out->push_back(ref);
        return true;
    }
    void text(std::string_view t) override {
        if (in_instr) {
            instr.append(t);
            return;
        }
        // Tabs and breaks come from start() while no t element is open, so these two strings must
        // pass. Other text outside t, such as indentation between elements, is dropped.
        if (!in_t && t != "\t" && t != "\n") return;
        if (field == Result) return;  // a field's shown text
        // Neighbouring pieces of equal format grow into one item, so "Hel" and "lo" from two runs
        // become "Hello".
        if (!out->empty() && out->back().kind == Item::Text && out->back().format == run)
            out->back().text.append(t);
        else
            out->push_back(Item{Item::Text, run, std::string(t)});
    }
    bool end(const std::string& n) override {
        if (n == "t")
            in_t = false;
        else if (n == "instrText")
            in_instr = false;
        else if (n == "rPr")
            in_rpr = false;
        else if (n == "r")
            in_run = false;
        else if (n == "pBdr")
            in_pbdr = false;
        else if (n == "tblBorders")
            in_tblbdr = false;
        else if (n == "p")
            out->push_back(para);
        else if (n == "tc" && table) {
            // Only the last Para goes. A cell of two paragraphs keeps the one between them.
            if (!out->empty() && out->back().kind == Item::Para) out->pop_back();  // the cell's own mark
            out = &doc->items;
        } else if (n == "tbl")
            table = nullptr;
        return true;
    }
};

}  // namespace

std::unique_ptr<Document> read_docx(Application* app, const std::string& path) {
    auto pkg = Package::open(path);
    std::string types, xml;
    if (!pkg || !pkg->read("[Content_Types].xml", &types) ||
        types.find("wordprocessingml.document.main+xml") == std::string::npos ||
        !pkg->read("word/document.xml", &xml))
        return nullptr;
    auto d = std::make_unique<Document>(app);
    // Whatever items a new Document starts with must not precede those read.
    d->items.clear();
    d->tables.reserve(64);
    DocPart part(d.get());
    if (!xml_walk(xml, part) || d->tables.size() > 64) return nullptr;
    // A story has to end in a Para. AutoTextEntries::Add() counts on a last item that it can leave
    // alone.
    if (d->items.empty() || d->items.back().kind != Item::Para) d->items.push_back(Item{Item::Para});
    // The cells are one flat list, so the grid must be full: 3 columns and 2 rows need exactly 6
    // cells. A row shortened by merged cells makes the whole document fail.
    for (const Table& t : d->tables)
        if (t.cols < 1 || t.rows < 1 || static_cast<int>(t.cells.size()) != t.cols * t.rows) return nullptr;
    return d;
}

}  // namespace office::wd
