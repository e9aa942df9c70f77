#pragma once
// Reading PDF files back with the poppler tools (pdfinfo, pdftotext,
// pdftoppm from poppler-utils): page count, title, text and a page's
// pixels. Paths are quoted for the shell; a missing tool answers empty.
#include <cstdio>
#include <string>
#include <vector>

namespace mxtest {

inline std::string shell_quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The command's standard output ("" when it cannot run).
inline std::string command_output(const std::string& cmd) {
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
    return out;
}

// A field of pdfinfo's report ("Pages", "Title"), trimmed.
inline std::string pdf_info(const std::string& pdf, const std::string& field) {
    const std::string text = command_output("pdfinfo " + shell_quote(pdf) + " 2>/dev/null");
    const std::string key = "\n" + field + ":";
    std::size_t at = ("\n" + text).find(key);
    if (at == std::string::npos) return std::string();
    std::size_t from = at + key.size() - 1, end = text.find('\n', from);
    std::string v = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
    v.erase(0, v.find_first_not_of(' '));
    return v;
}
inline int pdf_pages(const std::string& pdf) { return std::atoi(pdf_info(pdf, "Pages").c_str()); }

// The text of page (1-based), or of every page with page 0.
inline std::string pdf_text(const std::string& pdf, int page = 0) {
    std::string range =
        page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : std::string();
    return command_output("pdftotext -layout" + range + " " + shell_quote(pdf) + " - 2>/dev/null");
}

// A page rendered at dpi, as RGB pixels.
struct pdf_picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    // 0x00BBGGRR, as COLORREF.
    unsigned long at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return rgb[i] | (rgb[i + 1] << 8) | (static_cast<unsigned long>(rgb[i + 2]) << 16);
    }
};
inline pdf_picture pdf_render(const std::string& pdf, int page, int dpi = 72) {
    pdf_picture pic;
    const std::string ppm =
        command_output("pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
                       std::to_string(page) + " " + shell_quote(pdf) + " 2>/dev/null");
    // P6 <w> <h> <max>\n<bytes>
    int w = 0, h = 0, max = 0, used = 0;
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &w, &h, &max, &used) != 3 || max != 255) return pic;
    const std::size_t start = static_cast<std::size_t>(used) + 1;
    if (ppm.size() < start + static_cast<std::size_t>(w) * h * 3) return pic;
    pic.width = w;
    pic.height = h;
    pic.rgb.assign(ppm.begin() + static_cast<std::ptrdiff_t>(start), ppm.end());
    return pic;
}

}  // namespace mxtest
