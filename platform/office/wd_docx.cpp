// Our .docx writer: the package parts over libzip, the story as
// paragraphs of runs, complex fields, page breaks, borders and tables.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <zip.h>

#include "office/wd.h"
#include "win32/locale.h"
#include "win32/log.h"

namespace office::wd {

namespace {

constexpr const char* kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// SetLineStyle accepts styles up to 27, but names exist for 0 to 8; the others come out as a
// single line.
const char* line_name(int style) {
    static const char* const kNames[] = {"none",    "single",     "dotted", "dashSmallGap", "dashed",
                                         "dotDash", "dotDotDash", "double", "triple"};
    return style >= 0 && style <= 8 ? kNames[style] : "single";
}

// Index 6 gives "FF0000". Index 0 and unknown indexes give "auto", which leaves the colour to the
// reader. The buffer needs six digits and the terminating zero.
std::string color_attr(int index) {
    const std::int64_t rgb = color_of_index(index);
    if (rgb < 0) return "auto";
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(rgb));
    return buf;
}

void border_xml(std::string& o, const char* tag, const BorderLine& b) {
    // A side without a line is left out altogether, so its tag does not appear.
    if (b.style == wdLineStyleNone) return;
    o += "<w:";
    o += tag;
    o += " w:val=\"" + std::string(line_name(b.style)) + "\" w:sz=\"" + std::to_string(b.width) +
         "\" w:space=\"0\" w:color=\"" + color_attr(b.color_index) + "\"/>";
}

bool any_border(const BorderSet& s) {
    for (const BorderLine& b : s)
        if (b.style != wdLineStyleNone) return true;
    return false;
}

// Writes only what differs from a default RunFormat; the rest falls to the docDefaults in
// styles_xml, so the two sets of defaults have to agree. The schema fixes the order of the
// elements: font, bold, colour, size, underline. Keep it when adding a property.
void run_props(std::string& o, const RunFormat& f) {
    const RunFormat def;
    if (f == def) return;
    o += "<w:rPr>";
    if (f.font != def.font) {
        const std::string n = xml_escape(f.font);
        o += "<w:rFonts w:ascii=\"" + n + "\" w:hAnsi=\"" + n + "\" w:cs=\"" + n + "\"/>";
    }
    if (f.bold) o += "<w:b/>";
    if (f.color_index) o += "<w:color w:val=\"" + color_attr(f.color_index) + "\"/>";
    if (f.size != def.size) {
        // w:sz counts half points, and adding 0.5 rounds to the nearest: 10.5 points gives 21, and
        // 10.3 gives 20.6, which also becomes 21.
        const std::string hp = std::to_string(static_cast<int>(f.size * 2 + 0.5));
        o += "<w:sz w:val=\"" + hp + "\"/><w:szCs w:val=\"" + hp + "\"/>";
    }
    if (f.underline) o += "<w:u w:val=\"single\"/>";
    o += "</w:rPr>";
}

void text_run(std::string& o, const RunFormat& f, const std::string& text) {
    o += "<w:r>";
    run_props(o, f);
    std::string piece;
    // Writes the plain text gathered so far. It has to run before each tab or break element so
    // that these land in the right place: "a\tb" gives a text, a tab and a text. The preserve
    // attribute keeps spaces at the ends of a piece.
    auto flush = [&] {
        if (!piece.empty()) o += "<w:t xml:space=\"preserve\">" + xml_escape(piece) + "</w:t>";
        piece.clear();
    };
    for (char c : text) {
        if (c == '\t') {
            flush();
            o += "<w:tab/>";
        } else if (c == '\n' || c == '\r') {
            flush();
            o += "<w:br/>";
        } else
            piece += c;
    }
    flush();
    o += "</w:r>";
}

// A complex field is a chain of runs: begin, the instruction, separate, the text shown until the
// field is updated, end. Each run repeats the format of the item, so the result looks the same
// whichever run the reader takes it from.
void field_runs(std::string& o, const Item& it) {
    std::string instr, shown;
    if (it.field_type == wdFieldMergeField) {
        instr = " MERGEFIELD " + it.text + " ";
        // The UTF-8 bytes of the two guillemets, so an unmerged field shows as its name between
        // them.
        shown = "\xC2\xAB" + it.text + "\xC2\xBB";
    } else if (it.field_type == wdFieldDate) {
        instr = " DATE ";
        shown = today_text();
    } else {
        // For any other type the text of the item is the field code itself. Nothing is known about
        // its result, so the part after the separator stays empty.
        instr = " " + it.text + " ";
    }
    auto mark = [&o, &it](const char* type) {
        o += "<w:r>";
        run_props(o, it.format);
        o += std::string("<w:fldChar w:fldCharType=\"") + type + "\"/></w:r>";
    };
    mark("begin");
    o += "<w:r>";
    run_props(o, it.format);
    o += "<w:instrText xml:space=\"preserve\">" + xml_escape(instr) + "</w:instrText></w:r>";
    mark("separate");
    if (!shown.empty()) text_run(o, it.format, shown);
    mark("end");
}

void paragraph(std::string& o, const std::string& runs, const BorderSet* borders) {
    o += "<w:p>";
    // Slot 5 of the set has no counterpart in a paragraph and is not written; slot 4 becomes the
    // line between paragraphs. The tags follow the order the schema asks for.
    if (borders && any_border(*borders)) {
        o += "<w:pPr><w:pBdr>";
        border_xml(o, "top", (*borders)[0]);
        border_xml(o, "left", (*borders)[1]);
        border_xml(o, "bottom", (*borders)[2]);
        border_xml(o, "right", (*borders)[3]);
        border_xml(o, "between", (*borders)[4]);
        o += "</w:pBdr></w:pPr>";
    }
    o += runs + "</w:p>";
}

void table_xml(std::string& o, const Table& t);

// Items as paragraphs; the runs after the last mark make a final paragraph
// when close_last (cells), else they are dropped (a story ends with a mark).
void story(std::string& o, const std::vector<Item>& items, const std::vector<Table>& tables,
           bool close_last) {
    // Runs are held back until their paragraph mark arrives, because the borders sit on the mark
    // but have to be written ahead of the runs.
    std::string runs;
    for (const Item& it : items) {
        switch (it.kind) {
        case Item::Text: text_run(runs, it.format, it.text); break;
        case Item::Field: field_runs(runs, it); break;
        case Item::PageBreak: runs += "<w:r><w:br w:type=\"page\"/></w:r>"; break;
        case Item::Para:
            paragraph(o, runs, &it.borders);
            runs.clear();
            break;
        case Item::Table:
            // A table stands beside paragraphs and not inside one, so runs still waiting are
            // closed off first as a paragraph without borders.
            if (!runs.empty()) {
                paragraph(o, runs, nullptr);
                runs.clear();
            }
            // An index without a table writes nothing instead of reading outside the vector.
            if (it.table >= 0 && it.table < static_cast<int>(tables.size()))
                table_xml(o, tables[static_cast<std::size_t>(it.table)]);
            break;
        }
    }
    // A table cell has to end with a paragraph, so even an empty cell gets an empty one here.
    if (close_last) paragraph(o, runs, nullptr);
}

// Columns share one width and rows one height, both in twips. With 2 columns of 5200 the table is
// 10400 wide. The fixed layout stops the reader from resizing columns to fit their text.
void table_xml(std::string& o, const Table& t) {
    const std::string w = std::to_string(t.col_twips);
    o += "<w:tbl><w:tblPr><w:tblW w:w=\"" + std::to_string(t.col_twips * t.cols) +
         "\" w:type=\"dxa\"/><w:tblLayout w:type=\"fixed\"/>";
    if (any_border(t.borders)) {
        o += "<w:tblBorders>";
        // The order of the border slots as the Borders calls number them less one; slots 4 and 5
        // are the inner lines.
        static const char* const kTags[6] = {"top", "left", "bottom", "right", "insideH", "insideV"};
        for (int i = 0; i < 6; ++i) border_xml(o, kTags[i], t.borders[static_cast<std::size_t>(i)]);
        o += "</w:tblBorders>";
    }
    o += "<w:tblCellMar><w:left w:w=\"15\" w:type=\"dxa\"/><w:right w:w=\"15\" "
         "w:type=\"dxa\"/></w:tblCellMar>";
    o += "</w:tblPr><w:tblGrid>";
    for (int c = 0; c < t.cols; ++c) o += "<w:gridCol w:w=\"" + w + "\"/>";
    o += "</w:tblGrid>";
    for (int r = 0; r < t.rows; ++r) {
        o += "<w:tr><w:trPr><w:trHeight w:val=\"" + std::to_string(t.row_twips) + "\" w:hRule=\"" +
             (t.exact_height ? "exact" : "atLeast") + "\"/></w:trPr>";
        for (int c = 0; c < t.cols; ++c) {
            o += "<w:tc><w:tcPr><w:tcW w:w=\"" + w + "\" w:type=\"dxa\"/></w:tcPr>";
            // Cells are stored row by row: with 2 columns, row 3 and column 1 is cell 7. If cells
            // is shorter than the grid, the rest are written empty.
            const std::size_t i = static_cast<std::size_t>(r * t.cols + c);
            // Gets no tables, so a table item inside a cell writes nothing and the two functions
            // do not nest any deeper.
            story(o, i < t.cells.size() ? t.cells[i] : std::vector<Item>{}, {}, true);
            o += "</w:tc>";
        }
        o += "</w:tr>";
    }
    o += "</w:tbl>";
}

std::string document_xml(const Document& d) {
    std::string o = kXmlHead;
    o += "<w:document xmlns:w=\"" + std::string(kW) +
         "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><w:body>";
    // The story ends with its own mark, so no closing paragraph is asked for. The section
    // properties must come after it as the last element of the body; they carry the page size and
    // margins in twips.
    story(o, d.items, d.tables, false);
    const Page& p = d.page;
    o += "<w:sectPr><w:pgSz w:w=\"" + std::to_string(p.width) + "\" w:h=\"" + std::to_string(p.height) +
         "\"/><w:pgMar w:top=\"" + std::to_string(p.top) + "\" w:right=\"" + std::to_string(p.right) +
         "\" w:bottom=\"" + std::to_string(p.bottom) + "\" w:left=\"" + std::to_string(p.left) +
         "\" w:header=\"0\" w:footer=\"0\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
    return o;
}

// Every part that write_to adds needs its type here. The .rels parts are covered by their
// extension, the others by name; a new part needs an entry here and a relationship below.
const char* const kContentTypes =
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "<Override PartName=\"/word/settings.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
    "<Override PartName=\"/docProps/core.xml\" "
    "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
    "<Override PartName=\"/docProps/app.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/></Types>";

// Targets are relative to the root of the package, so the document is word/document.xml.
const char* const kRootRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "officeDocument\" Target=\"word/document.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
    "core-properties\" Target=\"docProps/core.xml\"/>"
    "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "extended-properties\" Target=\"docProps/app.xml\"/></Relationships>";

// Targets are relative to the folder of document.xml, hence no word/ in front.
const char* const kDocRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "styles\" Target=\"styles.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "settings\" Target=\"settings.xml\"/></Relationships>";

// The base that run_props leaves unsaid: Calibri at 22 half points, which is 11 points. No space
// after a paragraph and a line of 240, single spacing, keep the reader's own defaults from
// stretching the text.
std::string styles_xml() {
    return std::string(kXmlHead) + "<w:styles xmlns:w=\"" + kW +
           "\"><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Calibri\" w:hAnsi=\"Calibri\" "
           "w:cs=\"Calibri\"/><w:sz w:val=\"22\"/><w:szCs w:val=\"22\"/></w:rPr></w:rPrDefault>"
           "<w:pPrDefault><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr>"
           "</w:pPrDefault></w:docDefaults><w:style w:type=\"paragraph\" w:default=\"1\" "
           "w:styleId=\"Normal\">"
           "<w:name w:val=\"Normal\"/></w:style></w:styles>";
}

std::string settings_xml() {
    return std::string(kXmlHead) + "<w:settings xmlns:w=\"" + kW +
           "\"><w:defaultTabStop w:val=\"720\"/><w:compat/></w:settings>";
}

std::string core_xml() {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    // UTC and not local time, because the stamp ends in Z.
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return std::string(kXmlHead) +
           "<cp:coreProperties "
           "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><dc:creator>Merovanix</dc:creator>"
           "<dcterms:created xsi:type=\"dcterms:W3CDTF\">" +
           stamp + "</dcterms:created></cp:coreProperties>";
}

std::string app_xml() {
    return std::string(kXmlHead) +
           "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
           "<Application>Merovanix</Application></Properties>";
}

// Adds one part from memory. libzip reads the data only when the archive is closed, long after the
// caller's temporary string is gone, so it gets a copy of its own.
bool add_member(zip_t* z, const char* name, const std::string& bytes) {
    // At least one byte, since malloc(0) may return null and would look like a failure.
    char* copy = static_cast<char*>(std::malloc(bytes.size() ? bytes.size() : 1));
    if (!copy) return false;
    std::memcpy(copy, bytes.data(), bytes.size());
    // The last argument hands the copy to libzip, which frees it with the source. Until this call
    // succeeds it is still ours to free.
    zip_source_t* src = zip_source_buffer(z, copy, bytes.size(), 1);
    if (!src) {
        std::free(copy);
        return false;
    }
    // Only a successful add takes over the source; after a failure it has to be freed here.
    if (zip_file_add(z, name, src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(src);
        return false;
    }
    return true;
}

// The callback for replace_file. ctx carries the Document that write_docx passed, so the cast is
// right only for that caller. The chain of adds stops at the first part that fails.
bool write_to(const std::string& tmp, const void* ctx) {
    const Document& d = *static_cast<const Document*>(ctx);
    int err = 0;
    zip_t* z = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return false;
    const bool ok = add_member(z, "[Content_Types].xml", std::string(kXmlHead) + kContentTypes) &&
                    add_member(z, "_rels/.rels", std::string(kXmlHead) + kRootRels) &&
                    add_member(z, "word/_rels/document.xml.rels", std::string(kXmlHead) + kDocRels) &&
                    add_member(z, "word/document.xml", document_xml(d)) &&
                    add_member(z, "word/styles.xml", styles_xml()) &&
                    add_member(z, "word/settings.xml", settings_xml()) &&
                    add_member(z, "docProps/core.xml", core_xml()) &&
                    add_member(z, "docProps/app.xml", app_xml());
    if (!ok) {
        // Drops the archive without writing it; closing it instead would put out an incomplete
        // package.
        zip_discard(z);
        return false;
    }
    // The data is really written here, so a full disk shows up at this point. A failed close
    // leaves the archive open: the message is read from it first, then it is discarded.
    if (zip_close(z) != 0) {
        win32::logf("office: %s", zip_strerror(z));
        zip_discard(z);
        return false;
    }
    return true;
}

}  // namespace

std::string today_text() {
    char picture[64];
    // Without a short date format from the locale, day, month and year are used.
    if (GetLocaleInfoA(0, LOCALE_SSHORTDATE, picture, sizeof picture) <= 0)
        std::strcpy(picture, "dd/MM/yyyy");
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string out;
    char buf[16];
    // Takes the picture one run of equal letters at a time. On the 5th, "d" gives 5 and "dd" gives
    // 05; "MMM" gives an English short month name whatever the locale. Runs with no case below,
    // separators and longer ones such as "dddd" alike, are copied as they stand.
    for (const char* p = picture; *p;) {
        // The count cannot pass the end of the string, because the terminating zero differs from
        // the current letter.
        std::size_t n = 1;
        while (p[n] == p[0]) ++n;
        if (*p == 'd' && n <= 2)
            std::snprintf(buf, sizeof buf, n == 2 ? "%02d" : "%d", tm.tm_mday);
        else if (*p == 'M' && n == 3)
            std::snprintf(buf, sizeof buf, "%s", kMonths[tm.tm_mon]);
        else if (*p == 'M' && n <= 2)
            std::snprintf(buf, sizeof buf, n == 2 ? "%02d" : "%d", tm.tm_mon + 1);
        else if (*p == 'y' && n == 4)
            std::snprintf(buf, sizeof buf, "%04d", tm.tm_year + 1900);
        else if (*p == 'y' && n == 2)
            std::snprintf(buf, sizeof buf, "%02d", tm.tm_year % 100);
        else {
            out.append(p, n);
            p += n;
            continue;
        }
        out += buf;
        p += n;
    }
    return out;
}

bool write_docx(const Document& doc, const std::string& host_path) {
    return replace_file(host_path, write_to, &doc);
}

}  // namespace office::wd
