// The sectioned schema file: its loader (an ini walk) and its writer.
#include <cstdio>
#include <cstring>
#include <string>

#include "recol/schemaload.h"
#include "streams/fdio.h"
#include "textutil/ascii.h"
#include "textutil/clocale.h"
#include "textutil/logsink.h"
#include "win32/path.h"

namespace crecol {

namespace {
// Reads a sectioned schema text into a cschema and writes a cschema out in the same notation. load
// runs a cinipathloader over the file: each section header goes to parserec, the lines below it go
// to parsecol or parsendx by their first character, and the section's end computes the record's
// layout. The first failure stays in failed_ and is what later callbacks answer. save prints each
// record with its columns first and its indexes after them, since index entries name columns.
const char* skipws(const char* p) noexcept {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}
}  // namespace

// The loader keeps the schema by pointer and hands both buffers to the base, so all three must
// outlive it.
cinipathloader::cinipathloader(cschema* s, char* namebuf, int namesize, char* linebuf, int linesize,
                               const char* anchors) noexcept
    : cini::cwalkbase(namebuf, namesize, linebuf, linesize, anchors), schema_(s) {}

cinipathloader::~cinipathloader() = default;

int cinipathloader::vsectinit(int lineno, int sectno, const char* text) noexcept {
    if (log_) log_->printf("%6d: %6d: vsectinit %s", sectno, lineno, text);
    // Cleared before any return, so the lines of a section that is skipped or refused are ignored
    // by vsectline.
    insect_ = 0;
    if (failed_) return failed_;
    // ended_ latches: after a section named "end", all later sections are skipped too, whatever
    // their names.
    if (ended_ || std::strcmp(text, "end") == 0) {
        ended_ = 1;
        return 0;
    }
    // A header that does not begin with a letter is no error; its section is passed over.
    if (!tu::isalpha(static_cast<unsigned char>(text[0]))) return 0;
    insect_ = 1;
    const int r = parserec(*schema_, text, nullptr);
    if (r != 0) {
        insect_ = 0;
        failed_ = r;
    }
    return r;
}

int cinipathloader::vsectline(int lineno, int sectno, const char* text, int, const char* line) noexcept {
    if (log_) log_->printf("%6d: %6d: vsectline %s %s", sectno, lineno, text, line);
    if (failed_) return failed_;
    if (!insect_) return 0;
    // A letter opens a column, "*" or "#" an index. A line that begins with anything else, an
    // empty one included, leaves r at 0 and is skipped.
    const char* p = skipws(line);
    int r = 0;
    if (tu::isalpha(static_cast<unsigned char>(*p)))
        r = parsecol(*schema_, p, nullptr);
    else if (*p == '*' || *p == '#')
        r = parsendx(*schema_, p, nullptr);
    if (r != 0) {
        insect_ = 0;
        failed_ = r;
    }
    return r;
}

int cinipathloader::vsectfini(int lineno, int sectno, const char* text, int) noexcept {
    if (log_) log_->printf("%6d: %6d: vsectfini %s", sectno, lineno, text);
    // After a failure the last record's layout is not computed.
    if (insect_ && !failed_) {
        // The record of this section is the last one in the schema. Its layout waits until here
        // because its columns are complete only now; the range r, r + 1 covers that one record.
        const int r = schema_->nrec() - 1;
        if (r >= 0) schema_->layrecs(r, r + 1);
    }
    insect_ = 0;
    return failed_;
}

int cinipathloader::onsect(int lineno, int sectno, const char* name) noexcept {
    return vsectinit(lineno, sectno, name);
}
int cinipathloader::online(int lineno, int sectno, const char* name, int sectline,
                           const char* text) noexcept {
    return vsectline(lineno, sectno, name, sectline, text);
}
int cinipathloader::onsectend(int lineno, int sectno, const char* name, int sectline) noexcept {
    return vsectfini(lineno, sectno, name, sectline);
}

int load(cschema& s, const char* path) noexcept {
    char name[200];
    // Static to keep 20000 bytes off the stack, and per thread so that parallel loads do not share
    // it. A load started inside another on the same thread would overwrite the line being read.
    static thread_local char line[20000];
    cinipathloader l(&s, name, sizeof name, line, sizeof line, "DB");
    const std::string host = win32::hostpath(path);
    const int r = l.walkfile(host.c_str());
    if (r == -1 && !l.failed()) return -1;
    // A status recorded by the parsers wins over the walk's own result.
    return l.failed() ? l.failed() : r;
}

namespace {

// The default items of a column, each after a blank: "~" for none, else the
// text in "(" ")", "[" "]" or "{" "}", the first pair whose characters the
// text does not hold; a text that holds all three kinds ends the list.
void defaultstext(std::string& out, const char* def) {
    // Each item is an element letter followed by a blank, or by a character of value length + 33
    // and the text. For example A$abcB C"x holds a text of 3 ("$" is 36), none, and a text of 1,
    // and gives " (abc) ~ (x)".
    const char* p = def;
    while (*p) {
        ++p;  // the element letter
        if (!*p) break;
        // A blank is 32, one below the code of an empty text (33), so the two cannot be confused.
        if (*p == ' ') {
            out += " ~";
            ++p;
            continue;
        }
        const int len = static_cast<unsigned char>(*p++) - 33;
        // strnlen looks no further than len characters or the terminator, so an item cut short
        // ends the list instead of being read past its end.
        if (len < 0 || static_cast<std::size_t>(len) > strnlen(p, static_cast<std::size_t>(len))) break;
        const std::string t(p, static_cast<std::size_t>(len));
        p += len;
        // The reader ends a text at the first closing character, so "f(x)" has to be written as
        // "[f(x)]".
        const bool paren = t.find_first_of("()") != std::string::npos;
        const bool square = t.find_first_of("[]") != std::string::npos;
        const bool curly = t.find_first_of("{}") != std::string::npos;
        if (!paren)
            out += " (" + t + ")";
        else if (!square)
            out += " [" + t + "]";
        else if (!curly)
            out += " {" + t + "}";
        else
            break;
    }
}

}  // namespace

int save(const cschema& s, const char* path) noexcept {
    std::FILE* f = nullptr;
    const std::string host = win32::hostpath(path);
    if (!path || !*path || !fdopenok(&f, host.c_str(), "wb")) return -1;
    char work[400];
    // The widest name over all records, measured with its ":count" as printed below ("qty:3"
    // counts 5), so the type names line up through the whole file.
    int width = 0;
    for (int c = 0; c < s.ncol(); ++c) {
        const cschema::coldesc_t* cd = s.colat(c);
        const int n = cd->nel != 1 ? tu::snprintf_c(work, sizeof work, "%s:%d", s.colname(c, "?"), cd->nel)
                                   : static_cast<int>(std::strlen(s.colname(c, "?")));
        if (n > width) width = n;
    }
    for (int r = 0; r < s.nrec(); ++r) {
        const cschema::recdesc_t* rd = s.recat(r);
        std::fprintf(f, "[%s%s]\n", s.recname(r, "?"), rd->pack ? " packed" : "");
        for (int c = rd->frcol; c < rd->tocol; ++c) {
            const cschema::coldesc_t* cd = s.colat(c);
            if (!cd) continue;
            char name[400], ty[ctymod::kTyNameMax + 8], st[ctymod::kAwpmTextSize];
            if (cd->nel != 1)
                tu::snprintf_c(name, sizeof name, "%s:%d", s.colname(c, "?"), cd->nel);
            else
                tu::snprintf_c(name, sizeof name, "%s", s.colname(c, "?"));
            ctymod::tyname(ty, sizeof ty, s.colcty(c));
            s.colmod(c).awpmtext(st);
            std::string defs;
            // A negative def means the column has no default text.
            if (cd->def >= 0) {
                const char* d = s.textat(cd->def);
                if (d) defaultstext(defs, d);
            }
            tu::CLocaleScope cl;
            // No blank stands between the last two fields because every default item brings its
            // own in front.
            std::fprintf(f, "    %-*s %-10s %s%s\n", width, name, ty, st, defs.c_str());
        }
        for (int x = rd->frndx; x < rd->tondx; ++x) {
            const cschema::ndxdesc_t* nd = s.ndxat(x);
            if (!nd) continue;
            std::fprintf(f, "    %c %s", nd->uniq ? '*' : '#', s.ndxname(x, "?"));
            // A negative colno is an index without an index column, so the "^" part is left out.
            // An element number of 0 is not written, as parsendx takes 0 when the suffix is
            // absent.
            if (nd->colno >= 0) {
                std::fprintf(f, " ^%s", s.colname(nd->colno, "?"));
                if (nd->subcolno > 0) std::fprintf(f, ":%d", nd->subcolno);
            }
            for (int g = nd->frseg; g < nd->toseg; ++g) {
                const cschema::segdesc_t* sd = s.segat(g);
                if (!sd) continue;
                // Only descending segments get a prefix, since a missing one reads as ascending: "
                // name <day:2" is name ascending, then element 2 of day descending.
                std::fprintf(f, " %s%s", sd->asc ? "" : "<", s.colname(sd->colno, "?"));
                if (sd->subcolno > 0) std::fprintf(f, ":%d", sd->subcolno);
            }
            std::fputc('\n', f);
        }
    }
    fdclose(&f);
    return 0;
}

}  // namespace crecol

namespace crecol {

int cschema::parserec(const char* text, const char** cursor) noexcept {
    // The namespace must be spelled out here and below: inside the class the bare name finds the
    // member itself, not the free function.
    return crecol::parserec(*this, text, cursor);
}
int cschema::parsecol(const char* text, const char** cursor) noexcept {
    return crecol::parsecol(*this, text, cursor);
}
int cschema::parsendx(const char* text, const char** cursor) noexcept {
    return crecol::parsendx(*this, text, cursor);
}
int cschema::parseline(const char* text, const char* option) noexcept {
    return crecol::parseline(*this, text, option);
}
int cschema::load(const char* path) noexcept { return crecol::load(*this, path); }
int cschema::save(const char* path) const noexcept { return crecol::save(*this, path); }

}  // namespace crecol
