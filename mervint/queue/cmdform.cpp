// cmdform: the record form reader and the file reading.
#include "queue/cmdform.h"

#include <cstdio>

#include "textutil/ascii.h"
#include "win32/files.h"

namespace cmdq {

namespace {

// The record being read.
class reader {
public:
    // The dialect is held by reference, so it must outlive the reader.
    reader(const formdialect& d, void (*each)(const formrecord&, void*), void* ctx) noexcept
        : d_(d), each_(each), ctx_(ctx) {}

    void start(bool empty) {
        if (d_.frame != framing::marked && !empty) begin();
    }

    void line(std::string_view l) {
        // The NUL cut comes before the length limit and both before the trimming, so blanks left
        // at the cut are trimmed too and a marker is compared only in its final form.
        if (d_.nulends) l = l.substr(0, l.find('\0'));
        if (d_.linemax && l.size() > d_.linemax) l = l.substr(0, d_.linemax);
        switch (d_.trim) {
        case linetrim::none:
            if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
            break;
        case linetrim::blanks: l = trimset(l.substr(0, l.find('\r')), " \t"); break;
        case linetrim::blankscr: l = trimset(l, " \t\r"); break;
        }
        if (sameword(l, "SOCU", d_.caselessmarks)) {
            if (d_.frame == framing::eocuruns) return;
            if (open_) end(ended::socu);
            begin();
            return;
        }
        if (!open_) return;
        if (d_.frame != framing::socuruns && sameword(l, "EOCU", d_.caselessmarks)) {
            end(ended::eocu);
            // The next record opens at once, since no SOCU will do so in this framing.
            if (d_.frame == framing::eocuruns) begin();
            return;
        }
        const std::size_t eq = l.find('=');
        if (eq != std::string_view::npos) r_.lines.push_back({l.substr(0, eq), l.substr(eq + 1)});
    }

    // The text's end.
    void finish() {
        // After the last EOCU the eocuruns framing has already opened another record; if no key
        // line followed, it is dropped, so the lines A=1 and EOCU give one record and not two.
        if (open_ && !(d_.frame == framing::eocuruns && r_.lines.empty())) end(ended::text);
    }

    int count = 0;

private:
    void begin() {
        // The record handed to the callback is emptied here for the next one, so a callback must
        // copy the lines it wants to keep.
        r_.lines.clear();
        open_ = true;
    }

    void end(ended how) {
        r_.end = how;
        open_ = false;
        ++count;
        each_(r_, ctx_);
    }

    const formdialect& d_;
    void (*each_)(const formrecord&, void*);
    void* ctx_;
    formrecord r_;
    bool open_ = false;
};

}  // namespace

bool sameword(std::string_view a, std::string_view b, bool caseless) noexcept {
    if (!caseless) return a == b;
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (tu::tolower(static_cast<unsigned char>(a[i])) != tu::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view trimset(std::string_view v, std::string_view set) noexcept {
    const std::size_t first = v.find_first_not_of(set);
    // Text that is empty or made only of set characters ends here; below, a last character outside
    // the set is sure to exist.
    if (first == std::string_view::npos) return {};
    return v.substr(first, v.find_last_not_of(set) - first + 1);
}

int eachform(std::string_view text, const formdialect& d, void (*each)(const formrecord&, void*),
             void* ctx) noexcept {
    reader rd(d, each, ctx);
    try {
        rd.start(text.empty());
        while (!text.empty()) {
            const std::size_t nl = text.find('\n');
            rd.line(text.substr(0, nl));
            // A line feed at the very end leaves the text empty, so no extra empty line is read; a
            // last line without one is still taken whole.
            text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        }
        rd.finish();
    } catch (...) {
        return -1;
    }
    return rd.count;
}

int readcmdfile(const char* path, std::string& out) noexcept {
    if (!path || !*path) return -1;
    std::FILE* f = win32::fopen(path, "rb");
    if (!f) return -1;
    int rc = 0;
    try {
        // The text is gathered apart and swapped in only after the read ends without error, so a
        // failure halfway leaves out as it was.
        std::string data;
        // Room for the whole file at once where its size is known.
        if (std::fseek(f, 0, SEEK_END) == 0) {
            const long size = std::ftell(f);
            if (size > 0) data.reserve(static_cast<std::size_t>(size));
        }
        std::rewind(f);
        char buf[65536];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
        if (std::ferror(f))
            rc = -1;
        else
            out.swap(data);
    } catch (...) {
        rc = -1;
    }
    std::fclose(f);
    return rc;
}

}  // namespace cmdq
