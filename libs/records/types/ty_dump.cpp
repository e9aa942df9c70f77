// Diagnostic dumps of the type layer: the type table and the scan tests,
// written as box tables to a log sink.
#include <cstring>

#include "textutil/clocale.h"
#include "textutil/logsink.h"
#include "textutil/strings.h"
#include "textutil/texthelp.h"
#include "types/ty.h"

namespace ctymod {

namespace {

// Walks a linked list of type descriptors and logs what each one reports or does. One dump prints
// a row of properties per descriptor; the other scans a source text with each descriptor and shows
// how much was consumed, the resulting bytes and the formatted text. A null sink, list or modifier
// is replaced by lxlnull, the registry or a default cmod, and the overloads taking modifier text
// build a cmawpm and forward to the main ones. The scan test reuses one fixed element area, which
// is why it checks sizes and clears the area before each scan.
clxl::cbase* sinkof(clxl::cbase* sink) noexcept { return sink ? sink : &lxlnull; }
// Returns the address of the head, so each walk reads the current first descriptor itself. An
// empty list prints only the table frame.
cty* const* listof(cty* const* list) noexcept { return list ? list : tyregistryhead(); }

// The ^redir column; the target is shown as it stands, not resolved.
void redircol(char* buf, int size, const cty* d) noexcept {
    if (!d->isredir()) {
        strncpyz(buf, "-", size);
        return;
    }
    // A descriptor that claims to redirect but is not a ctyredir ends up as "^null", just like one
    // without a target.
    const auto* r = dynamic_cast<const ctyredir*>(d);
    const cty* t = r ? r->target() : nullptr;
    if (!t) {
        strncpyz(buf, "^null", size);
        return;
    }
    char code[8];
    tu::snprintf_c(buf, static_cast<std::size_t>(size), "%s:%-4.4s", t->name(), tycodetext(code, t->code()));
}

const char* flagword(int flag, const char* word) noexcept { return flag ? word : "."; }

}  // namespace

int dumptypes(clxl::cbase* sink, const cmod* m, cty* const* list) noexcept {
    clxl::cbase* s = sinkof(sink);
    const cmod plain;
    // plain is declared at function level so that m stays valid for the whole dump.
    if (!m) m = &plain;
    char mod[kAwpmTextSize];
    m->awpmtext(mod);
    s->printf("%s",
              ".-----.----.----------------------.--------.------.-------------.------------."
              "--------------------------------------------------.");
    s->printf(
        "| seq | ct | ty                   | awp    | code | al-mem size | ^redir     | is-xxxxxx  "
        "                                      | mod %s",
        mod);
    s->printf("%s",
              "+-----+----+----------------------+--------+------+-------------+------------+"
              "--------------------------------------------------+");
    int seq = 0;
    for (const cty* d = *listof(list); d; d = d->next(), ++seq) {
        // The ^redir column first: the other columns may resolve the target.
        char redir[kTyNameMax + 16];
        redircol(redir, sizeof redir, d);
        const int a = d->defa();
        char awp[40];
        // An alignment outside 0-2 shows as "?" rather than reading past
        // the letters.
        tu::snprintf_c(awp, sizeof awp, "%c%d.%d", "lcr?"[a >= 0 && a <= 2 ? a : 3], d -> defw(),
                       d -> defp());
        char code[8];
        tycodetext(code, d->code());
        // Seven six-letter words and six dashes make 48 characters at most, exactly the width of
        // the column.
        char is[64];
        tu::snprintf_c(is, sizeof is, "%s-%s-%s-%s-%s-%s-%s", flagword(d->isnumber(), "number"),
                       flagword(d->isrealno(), "realno"), flagword(d->issigned(), "signed"),
                       flagword(d->isstring(), "string"), flagword(d->isstruct(), "struct"),
                       flagword(d->isbyaddr(), "byaddr"), flagword(d->isvarlen(), "varlen"));
        const int ct = d->ct(m);
        const int al = d->memalign(m);
        const int mem = d->memsize(m);
        const int size = d->size();
        // The "!" marks a descriptor whose memsize under this modifier differs from its plain
        // size().
        s->printf("| %3d | %2d | %-20.20s | %-6s | %-4.4s | %2d%4d %4d%c| %-10s | %-48.48s |", seq, ct,
                  d->name(), awp, code, al, mem, size, mem != size ? '!' : ' ', redir, is);
    }
    s->printf("%s",
              "'-----'----'----------------------'--------'------'-------------'------------'"
              "--------------------------------------------------'");
    return 0;
}

int dumptypes(clxl::cbase* sink, const char* modtext, cty* const* list) noexcept {
    const cmawpm m(modtext);
    return dumptypes(sink, &m, list);
}

namespace {

// The element as hex digits without blanks, and its text with unprintable
// bytes as "_".
struct testcols {
    // Three characters per byte, because hexdump's output still contains the blanks that fillcols
    // removes afterwards.
    char binary[3 * kTyTestSize + 1];
    char ascii[kTyTestSize + 1];
};

// text must be terminated, since its length is taken with strlen; the callers make sure of that by
// emptying it before format.
void fillcols(testcols* c, const unsigned char* elem, int n, const char* text) noexcept {
    hexdump(c->binary, static_cast<int>(sizeof c->binary), elem, n);
    strpackdrop(c->binary, " ");
    strprint(c->ascii, static_cast<int>(sizeof c->ascii), text, static_cast<int>(std::strlen(text)));
}

constexpr const char* kTooLarge = "memsize too large";

}  // namespace

int testtypes(clxl::cbase* sink, const cmod* m, const char* source, cty* const* list) noexcept {
    clxl::cbase* s = sinkof(sink);
    const cmod plain;
    if (!m) m = &plain;
    if (!source) source = "";
    char mod[kAwpmTextSize];
    m->awpmtext(mod);
    // Descriptors may access the element as a typed value, so the byte array is aligned for types
    // needing up to 16.
    alignas(16) unsigned char elem[kTyTestSize];
    char text[kTyTestSize];
    testcols cols;
    const int srclen = static_cast<int>(std::strlen(source));

    s->printf("%s",
              ".-----.------------.----------------------------------.----------------------------------."
              "----------------------------------.");
    s->printf(
        "| seq | ty         | so|urce                          | binary                           | ascii   "
        "                         | mod %s, source %s",
        mod, source);
    s->printf("%s",
              "+-----+------------+----------------------------------+----------------------------------+"
              "----------------------------------+");
    int seq = 0;
    for (const cty* d = *listof(list); d; d = d->next(), ++seq) {
        const int n = d->memsize(m);
        // The element area has a fixed size: a larger element is reported,
        // not scanned past the area's end.
        if (n > kTyTestSize) {
            // continue still runs the loop's step, so seq keeps counting and a descriptor has the
            // same number in both tables.
            s->printf("| %3d | %-10s | %-32s | %-32s | %-32s |", seq, d->name(), "", kTooLarge, "");
            continue;
        }
        // Clears the whole area, not just n bytes, so nothing from the previous descriptor can
        // show up in this row.
        std::memset(elem, 0, sizeof elem);
        // A format that writes nothing then yields an empty column instead of the previous
        // descriptor's text.
        text[0] = '\0';
        // Starting end at the source makes a scan that never sets it count as having consumed
        // nothing.
        char* end = const_cast<char*>(source);
        d->scan(m, elem, source, &end);
        d->format(m, text, sizeof text, elem);
        int used = end ? static_cast<int>(end - source) : 0;
        // Keeps used within 0 to srclen, because source + used is read as a string just below.
        if (used < 0 || used > srclen) used = used < 0 ? 0 : srclen;
        char src[kTyTextSize];
        // The bar marks where the scan stopped: "1A2" with two characters consumed shows as
        // "1A|2".
        tu::snprintf_c(src, sizeof src, "%.*s|%s", used, source, source + used);
        fillcols(&cols, elem, n > 0 ? n : 0, text);
        s->printf("| %3d | %-10s | %-32s | %-32s | %-32s |", seq, d->name(), src, cols.binary, cols.ascii);
    }
    s->printf("%s",
              "'-----'------------'----------------------------------'----------------------------------'"
              "----------------------------------'");

    s->printf(
        "%s",
        ".-----.-----.------------.----------------------------------.----------------------------------."
        "----------------------------------.");
    s->printf(
        "| seq | sub | ty         | so...ource                       | binary                           "
        "| ascii                            | mod %s, source %s",
        mod, source);
    seq = 0;
    // The second pass scans repeatedly, each time from where the last scan stopped, and prints one
    // row per item found. A descriptor that consumes nothing at the first item gets only its
    // separator line.
    for (const cty* d = *listof(list); d; d = d->next(), ++seq) {
        s->printf("%s",
                  "+-----+-----+------------+----------------------------------+---------------------------"
                  "-------+----------------------------------+");
        const int n = d->memsize(m);
        char seqtext[16];
        if (n > kTyTestSize) {
            tu::snprintf_c(seqtext, sizeof seqtext, "%d", seq);
            s->printf("| %3s | %3d | %-10s | %-32s | %-32s | %-32s |", seqtext, 0, d->name(), "", kTooLarge,
                      "");
            continue;
        }
        const char* p = source;
        // The loop ends at the end of the text or when a scan makes no progress. Otherwise p moves
        // on by at least one character, so it cannot run forever.
        for (int sub = 0;; ++sub) {
            while (*p == ' ' || *p == '\t') ++p;
            if (!*p) break;
            std::memset(elem, 0, sizeof elem);
            text[0] = '\0';
            char* end = const_cast<char*>(p);
            d->scan(m, elem, p, &end);
            const int rest = static_cast<int>(std::strlen(p));
            int used = end ? static_cast<int>(end - p) : 0;
            if (used <= 0) break;  // the scan consumed nothing: this descriptor's items end
            // Without this limit, p += used could step past the terminator and the next turn would
            // read beyond the source.
            if (used > rest) used = rest;
            d->format(m, text, sizeof text, elem);
            // Only the first item of a descriptor carries its number; the following rows show "."
            // instead.
            if (sub == 0)
                tu::snprintf_c(seqtext, sizeof seqtext, "%d", seq);
            else
                strncpyz(seqtext, ".");
            // A source longer than the column gets no padding (a negative
            // width would pad on the other side).
            const int padw = srclen < 32 ? 32 - srclen : 0;
            char src[kTyTextSize];
            // Prints the whole source with the current item in reverse video. The escape sequences
            // take no room on screen but would count towards a %-32s width, so the padding is
            // added by hand. For "12 34" at its second item, "12 " is plain, "34" is reversed and
            // 27 blanks fill up the 32 columns.
            tu::snprintf_c(src, sizeof src, "%.*s%s%.*s%s%s%*s", static_cast<int>(p - source), source,
                           "\x1b[7m", used, p, "\x1b[0m", p + used, padw, "");
            fillcols(&cols, elem, n > 0 ? n : 0, text);
            s->printf("| %3s | %3d | %-10s | %s | %-32s | %-32s |", seqtext, sub, d->name(), src, cols.binary,
                      cols.ascii);
            p += used;
        }
    }
    s->printf(
        "%s",
        "'-----'-----'------------'----------------------------------'----------------------------------'"
        "----------------------------------'");
    return 0;
}

int testtypes(clxl::cbase* sink, const char* modtext, const char* source, cty* const* list) noexcept {
    // m stays alive until the forwarded call returns, which is as long as its address is needed.
    const cmawpm m(modtext);
    return testtypes(sink, &m, source, list);
}

}  // namespace ctymod
