// csectfile: finding sections and reading key=value lines.
#include "rcs/sectfile.h"

#include <cstring>

#include "streams/fdio.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

namespace {

// The line cut at its first CR or LF.
void cutline(char* line) noexcept { line[std::strcspn(line, "\r\n")] = 0; }

}  // namespace

// Finds sections between marker lines in a text file and looks up key=value lines inside the
// current one. first and next both run find, which leaves the section's bounds in secbegin_ and
// secend_ for getvalue to work within. first has to come before next, since it replaces an unset
// range with the measured file, and find checks against that range.
csectfile::csectfile(const char* path, const char* begin, const char* end, int rangestart,
                     int rangeend) noexcept
    : rangestart_(rangestart), rangeend_(rangeend) {
    strncpyz(path_, path ? path : "");
    strncpyz(begin_, begin ? begin : "");
    strncpyz(end_, end ? end : "");
}

int csectfile::open() noexcept {
    if (!fexist(path_)) {
        dlog("FILE %s does not exists", path_);
        return -1;
    }
    // Read-only (binary and text mode are the same here).
    if (cab::cfh::open(path_, 0) != 0) {
        dlog("File %s cannot be open", path_);
        return -1;
    }
    return 0;
}

int csectfile::find(int from) noexcept {
    if (seek(from, 0) < 0) return -1;
    char line[kLine];
    bool found = false, ended = false;
    while (gets(line, kLine) >= 0) {
        cutline(line);
        // The line end is cut first, as a CR left in place would shield the blanks before it from
        // trimming.
        strtrimlr(line, line, " \t");
        // A second begin marker before the end marker moves the section start, so the last one
        // counts.
        if (strieq(line, begin_)) {
            found = true;
            secbegin_ = tell();
        }
        if (found && strieq(line, end_)) {
            secend_ = tell();
            ended = true;
            break;
        }
    }
    if (!found) return -1;
    if (!ended) return -2;
    // Both limits are inclusive, so a section whose end marker is the file's last line still
    // passes.
    auto out = [this](int p) { return p < rangestart_ || p > rangeend_; };
    if (out(secbegin_) || out(secend_)) return -3;
    return 0;
}

int csectfile::first() noexcept {
    if (rangestart_ == -1 || rangeend_ == -1) {
        rangestart_ = 0;
        rangeend_ = seek(0, 2);
    }
    return find(rangestart_);
}

int csectfile::next() noexcept { return find(secend_); }

int csectfile::getvalue(char* dst, int size, const char* key, const char* delims, int start) noexcept {
    (void)delims;
    if (start == 0) start = secbegin_;
    if (start < secbegin_ || start >= secend_ || start < rangestart_ || start >= rangeend_) return -1;
    const int saved = tell();
    int result = -2;
    if (seek(start, 0) >= 0) {
        char line[kLine];
        for (;;) {
            const int n = gets(line, kLine);
            const int after = tell();
            // secend_ lies just after the end marker line, so reading that line stops the search
            // before it is parsed.
            if (n < 0 || after >= secend_) break;
            cutline(line);
            const char* p = line;
            while (*p == ' ' || *p == '\t') ++p;
            if (const char* eq = std::strchr(p, '=')) {
                char k[kText];
                const int klen = static_cast<int>(eq - p);
                strncpyz(k, p, klen + 1 < kText ? klen + 1 : kText);
                if (key && strieq(k, key)) {
                    if (dst && size > 0) strncpyz(dst, eq + 1, size);
                    // Passing this position back as start continues the search after the matched
                    // line.
                    result = after;
                    break;
                }
            }
            // On to the next line start: the rest of a line longer than the
            // read is skipped.
            if (seek(-1, 1) < 0) break;
            int c;
            // The step back puts the LF just read in front again; without it this loop would
            // swallow the whole next line.
            while ((c = getc()) >= 0 && c != '\n') {}
            if (c < 0) break;
        }
    }
    seek(saved, 0);
    return result;
}
