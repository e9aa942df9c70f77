// Saving a workbook as .xlsx with libxlsxwriter: cells, shared formats,
// merges, sizes, gridlines, the active sheet and pictures. The file is
// written under a temporary name beside the target and renamed over it only
// when libxlsxwriter closed it without error.
#include <vector>
#include <xlsxwriter.h>
#include <zip.h>

#include "office/xl.h"
#include "win32/folders.h"
#include "win32/log.h"

namespace office::xl {

namespace {

// Builds a libxlsxwriter workbook from a Workbook, closes it to disk and checks the result before
// it may replace the target. write_xlsx hands write_to to replace_file; write_to makes the
// library's workbook and runs write_sheet on the sheets in order until one fails. The sheets share
// one Formats, so a style used many times becomes one library format. The book counts rows and
// columns from 1 and the library from 0, so positions are lowered by one on the way out.
lxw_color_t lxw_color(std::uint32_t rgb) {
    // A bare 0 means "unset" to libxlsxwriter, so black has to go in as the library's own
    // constant, which lies outside the 24-bit range.
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb;
}

std::uint8_t lxw_underline(int kind) {
    switch (kind) {
    case xlUnderlineSingle: return LXW_UNDERLINE_SINGLE;
    case xlUnderlineDouble: return LXW_UNDERLINE_DOUBLE;
    case xlUnderlineSingleAccounting: return LXW_UNDERLINE_SINGLE_ACCOUNTING;
    case xlUnderlineDoubleAccounting: return LXW_UNDERLINE_DOUBLE_ACCOUNTING;
    default: return LXW_UNDERLINE_NONE;
    }
}

std::uint8_t lxw_border(const Border& b) {
    if (b.line_style != xlContinuous) return LXW_BORDER_NONE;
    switch (b.weight) {
    case xlHairline: return LXW_BORDER_HAIR;
    case xlMedium: return LXW_BORDER_MEDIUM;
    case xlThick: return LXW_BORDER_THICK;
    default: return LXW_BORDER_THIN;
    }
}

// The libxlsxwriter formats of a workbook's styles, made when first used.
class Formats {
public:
    Formats(lxw_workbook* wb, const Workbook& book) : wb_(wb), book_(book), made_(book.styles.size()) {}

    // Null stands for the library's default format: style 0 and an index past the table both give
    // it. The workbook owns the returned format, so it must not be used after workbook_close.
    lxw_format* get(std::uint32_t style) {
        if (style == 0 || style >= made_.size()) return nullptr;
        if (!made_[style]) made_[style] = make(book_.styles[style]);
        return made_[style];
    }

private:
    lxw_format* make(const Style& s) {
        lxw_format* f = workbook_add_format(wb_);
        if (!f) return nullptr;
        const Style def;
        if (s.font_name != def.font_name) format_set_font_name(f, s.font_name.c_str());
        if (s.font_size != def.font_size) format_set_font_size(f, s.font_size);
        if (s.bold) format_set_bold(f);
        if (s.underline) format_set_underline(f, lxw_underline(s.underline));
        // A negative colour means none was chosen, while 0 is a real black. The sign has to be
        // tested before the cast, which would turn -1 into a huge value.
        if (s.font_color >= 0) format_set_font_color(f, lxw_color(static_cast<std::uint32_t>(s.font_color)));
        if (s.fill >= 0) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxw_color(static_cast<std::uint32_t>(s.fill)));
        }
        using Setter = void (*)(lxw_format*, std::uint8_t);
        using ColorSetter = void (*)(lxw_format*, lxw_color_t);
        // Both tables follow the index order of Style::border: left, top, bottom, right.
        // Reordering one without the other would give a side another side's colour.
        static const Setter kStyle[4] = {format_set_left, format_set_top, format_set_bottom,
                                         format_set_right};
        static const ColorSetter kColor[4] = {format_set_left_color, format_set_top_color,
                                              format_set_bottom_color, format_set_right_color};
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t line = lxw_border(s.border[i]);
            if (line == LXW_BORDER_NONE) continue;
            kStyle[i](f, line);
            kColor[i](f, lxw_color(s.border[i].color));
        }
        if (s.halign == xlLeft) format_set_align(f, LXW_ALIGN_LEFT);
        if (s.halign == xlCenter) format_set_align(f, LXW_ALIGN_CENTER);
        if (s.halign == xlRight) format_set_align(f, LXW_ALIGN_RIGHT);
        if (s.valign == xlTop) format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        if (s.valign == xlCenter) format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        if (s.wrap) format_set_text_wrap(f);
        if (s.orientation) format_set_rotation(f, static_cast<std::int16_t>(s.orientation));
        if (s.shrink) format_set_shrink(f);
        return f;
    }

    lxw_workbook* wb_;
    const Workbook& book_;
    std::vector<lxw_format*> made_;
};

lxw_error write_cell(lxw_worksheet* ws, int r, int c, const Cell& cell, lxw_format* f) {
    const lxw_row_t row = static_cast<lxw_row_t>(r - 1);
    const lxw_col_t col = static_cast<lxw_col_t>(c - 1);
    switch (cell.value.kind) {
    case Value::Number: return worksheet_write_number(ws, row, col, cell.value.number, f);
    case Value::Bool: return worksheet_write_boolean(ws, row, col, cell.value.number != 0, f);
    case Value::Text:
        // A formula cell holds the formula itself in value.text, so the flag must be tested before
        // the text is written as a plain string.
        if (cell.formula) return worksheet_write_formula(ws, row, col, cell.value.text.c_str(), f);
        return worksheet_write_string(ws, row, col, cell.value.text.c_str(), f);
    // The library ignores a blank without a format, so an empty cell is written only to carry its
    // style.
    case Value::Empty: return f ? worksheet_write_blank(ws, row, col, f) : LXW_NO_ERROR;
    }
    return LXW_NO_ERROR;
}

// A CF_DIB (BITMAPINFOHEADER onwards) becomes a BMP file image; PNG bytes
// pass as they are.
std::string image_file_bytes(const std::string& b) {
    if (b.size() >= 8 && b.compare(0, 4, "\x89PNG") == 0) return b;
    // Below 40 bytes there is no whole BITMAPINFOHEADER; the check also keeps the fixed reads
    // below in range, the furthest ending at byte 35.
    if (b.size() < 40) return {};
    auto u32 = [&b](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
    };
    const std::uint32_t header = u32(0);
    const std::uint16_t bits = static_cast<std::uint16_t>(static_cast<unsigned char>(b[14]) |
                                                          static_cast<unsigned char>(b[15]) << 8);
    std::uint32_t colours = u32(32);
    // A count of 0 means a full palette at 8 bits or fewer: 8 bits give 256 entries of 4 bytes.
    // With a 40-byte header the pixels then start at 14 + 40 + 1024 = 1078; a 24-bit image without
    // a palette starts at 54.
    if (colours == 0 && bits <= 8) colours = 1u << bits;
    // The three 4-byte masks follow a plain 40-byte header; larger headers hold them inside, so
    // counting them again would shift the pixels.
    const std::uint32_t masks = u32(16) == 3 && header == 40 ? 12 : 0;  // BI_BITFIELDS
    const std::uint32_t offset = 14 + header + masks + colours * 4;
    const std::uint32_t size = static_cast<std::uint32_t>(b.size() + 14);
    std::string out = "BM";
    for (std::uint32_t v : {size, 0u, offset})
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    out += b;
    return out;
}

lxw_error write_sheet(lxw_worksheet* ws, const Worksheet& s, Formats& formats) {
    lxw_error err = LXW_NO_ERROR;
    // Merges go first because worksheet_merge_range writes the whole range, its first cell as an
    // empty string; the cell loop then puts the real value over it.
    for (const Rect& m : s.merges) {
        const Cell* first = s.cell(m.r1, m.c1);
        err = worksheet_merge_range(ws, m.r1 - 1, static_cast<lxw_col_t>(m.c1 - 1), m.r2 - 1,
                                    static_cast<lxw_col_t>(m.c2 - 1), "",
                                    formats.get(first ? first->style : 0));
        if (err) return err;
    }
    for (int r = 1; r <= s.last_row(); ++r) {
        const auto& cells = s.row(r);
        for (int c = 1; c <= static_cast<int>(cells.size()); ++c) {
            const Cell& cell = cells[c - 1];
            if (cell.value.empty() && cell.style == 0) continue;
            bool covered = false;  // inside a merge, not its first cell
            // Writing a covered cell would replace the blank the merge left there. For a merge of
            // B2:C3, B2 is written and C2, B3 and C3 are skipped.
            for (const Rect& m : s.merges)
                covered |= r >= m.r1 && r <= m.r2 && c >= m.c1 && c <= m.c2 && !(r == m.r1 && c == m.c1);
            if (covered) continue;
            if ((err = write_cell(ws, r, c, cell, formats.get(cell.style)))) return err;
        }
    }
    for (const auto& [r, h] : s.row_heights)
        if ((err = worksheet_set_row(ws, static_cast<lxw_row_t>(r - 1), h, nullptr))) return err;
    for (const auto& [c, w] : s.col_widths)
        if ((err = worksheet_set_column(ws, static_cast<lxw_col_t>(c - 1), static_cast<lxw_col_t>(c - 1), w,
                                        nullptr)))
            return err;
    if (!s.gridlines) worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);
    for (const Picture& p : s.pictures) {
        const std::string bytes = image_file_bytes(p.bytes);
        if (bytes.empty()) continue;
        err = worksheet_insert_image_buffer(
            ws, static_cast<lxw_row_t>(p.row - 1), static_cast<lxw_col_t>(p.col - 1),
            reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        if (err) return err;
    }
    return LXW_NO_ERROR;
}

struct SaveJob {
    const Workbook* book;
};

bool write_to(const std::string& tmp, const void* ctx) {
    const Workbook& book = *static_cast<const SaveJob*>(ctx)->book;
    char tmpdir[1024];
    const DWORD n = GetTempPathA(sizeof tmpdir, tmpdir);
    lxw_workbook_options opts{};
    // GetTempPathA gives 0 on failure and the size needed when the buffer is too small; in both
    // cases the library picks its own temporary folder.
    opts.tmpdir = n > 0 && n < sizeof tmpdir ? tmpdir : nullptr;
    lxw_workbook* wb = workbook_new_opt(tmp.c_str(), &opts);
    if (!wb) return false;
    Formats formats(wb, book);
    lxw_error err = LXW_NO_ERROR;
    for (std::size_t i = 0; i < book.sheets.size() && !err; ++i) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, book.sheets[i]->Name().c_str());
        if (!ws) {
            err = LXW_ERROR_SHEETNAME_ALREADY_USED;
            break;
        }
        err = write_sheet(ws, *book.sheets[i], formats);
        if (static_cast<int>(i) == book.active) worksheet_activate(ws);
    }
    // Closing runs even after an error, because it also frees the workbook and its formats. An
    // earlier error is logged in preference to one from closing.
    const lxw_error closed = workbook_close(wb);
    if (err || closed) {
        win32::logf("office: libxlsxwriter: %s", lxw_strerror(err ? err : closed));
        return false;
    }
    // libxlsxwriter does not see every failed write (a full disk, a size
    // limit): the package must be whole before it may replace anything.
    int zerr = 0;
    zip_t* z = zip_open(tmp.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
    // A zip's directory lies at its end, so a file cut short fails to open; the lookup then
    // demands the main workbook part. zip_discard closes the archive without writing to it.
    const bool whole = z && zip_name_locate(z, "xl/workbook.xml", 0) >= 0;
    if (z) zip_discard(z);
    if (!whole) win32::logf("office: the saved workbook %s is incomplete", tmp.c_str());
    return whole;
}

}  // namespace

bool write_xlsx(const Workbook& book, const std::string& host_path) {
    if (book.sheets.empty()) return false;
    // The job and the book must outlive the replace_file call, since write_to reaches the book
    // through this pointer.
    SaveJob job{&book};
    return replace_file(host_path, write_to, &job);
}

}  // namespace office::xl
