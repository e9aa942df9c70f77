// cmdqueue: the command queue file reader, the sheet colours and the text
// label.
#include "rcs/cmdqueue.h"

#include <cstdio>

#include "textutil/ascii.h"
#include "textutil/strings.h"
#include "win32/files.h"

namespace crcs {

namespace {

// Returns a view into the same characters, without a copy, so it lives only as long as the text
// behind v. An all-blank input gives an empty view.
std::string_view trimmed(std::string_view v) noexcept {
    while (!v.empty() && tu::isblank(v.front())) v.remove_prefix(1);
    while (!v.empty() && tu::isblank(v.back())) v.remove_suffix(1);
    return v;
}

// The keys of a record line and the bit each sets.
constexpr struct {
    // Keys must match exactly, blanks included: "time =x" has the key "time " and matches none of
    // them.
    std::string_view key;
    cmdkeybit bit;
} kkeys[] = {
    {"command", kcmdcommand}, {"qtcmdtxt", kcmdqtcmdtxt}, {"cmdkey", kcmdcmdkey},
    {"status", kcmdstatus},   {"errormsg", kcmderrormsg}, {"cmdwork", kcmdcmdwork},
    {"time", kcmdtime},       {"dbupdttime", kcmddbupdt},
};

// The record being read.
class reader {
public:
    // The dialect is held by reference and must outlive the reader.
    reader(const cmddialect& d, void (*each)(const cmdrecord&, void*), void* ctx) noexcept
        : d_(d), each_(each), ctx_(ctx) {}

    // Drives the record state: "SOCU" opens a record, "EOCU" closes it, and lines in between are
    // read as key=value. Outside a record everything but "SOCU" is ignored.
    void line(std::string_view l) {
        if (l.size() > kcmdline) l = l.substr(0, kcmdline);
        if (d_.trimlines) {
            // Here the line ends at its first carriage return, wherever that stands, so " SOCU
            // \rx" reads as "SOCU". Without trimlines only one trailing carriage return goes, and
            // "SOCU " with a blank is no marker.
            l = trimmed(l.substr(0, l.find('\r')));
            if (l.empty()) return;
        } else if (!l.empty() && l.back() == '\r') {
            l.remove_suffix(1);
        }
        if (l == "SOCU") {
            // A record a new "SOCU" interrupts is given unclosed.
            if (open_) end(false);
            begin();
            return;
        }
        if (!open_) return;
        if (l == "EOCU") {
            end(true);
            return;
        }
        // Split at the first '=', so a value may hold more of them: "command=a=b" has the value
        // "a=b".
        const std::size_t eq = l.find('=');
        if (eq == std::string_view::npos) return;
        keyline(l.substr(0, eq), l.substr(eq + 1));
    }

    // The file's end.
    void finish() {
        if (open_) end(d_.closedatend);
    }

    int count = 0;

private:
    void begin() {
        // One record object serves all records, so its contents last only until the callback
        // returns. lastqt_ needs no reset: end() reads it only when the qtcmdtxt bit is set, and
        // the line that sets the bit also sets lastqt_.
        r_.seen = 0;
        r_.closed = false;
        r_.command = r_.qtcmdtxt = r_.cmdkey = r_.status = r_.errormsg = r_.time = r_.dbupdttime = {};
        r_.works.clear();
        r_.shown.clear();
        qtcommand_ = {};
        open_ = true;
    }

    // A repeated key replaces the earlier value, except cmdwork, whose values are collected in
    // order. Unknown keys are ignored.
    void keyline(std::string_view k, std::string_view v) {
        for (const auto& e : kkeys) {
            if (k != e.key) continue;
            // Set for an empty value too, so that a key without a value can be told from a missing
            // one.
            r_.seen |= e.bit;
            switch (e.bit) {
            case kcmdcommand: r_.command = d_.trimtexts ? trimmed(v) : v; break;
            case kcmdqtcmdtxt:
                if (d_.trimtexts) v = trimmed(v);
                // An empty line does not erase an earlier qtcmdtxt in the record, though lastqt_
                // below does become empty.
                if (!v.empty()) r_.qtcmdtxt = v;
                // An empty one shows the command read so far.
                qtcommand_ = v.empty() ? r_.command : std::string_view{};
                lastqt_ = v;
                break;
            case kcmdcmdkey: r_.cmdkey = v; break;
            case kcmdstatus: r_.status = v; break;
            case kcmderrormsg: r_.errormsg = v; break;
            case kcmdcmdwork: r_.works.push_back(v); break;
            case kcmdtime: r_.time = v; break;
            case kcmddbupdt: r_.dbupdttime = v; break;
            }
            return;
        }
    }

    // Chooses the shown text: the last qtcmdtxt in full if not empty, else the command remembered
    // with it, cut to kcmdshown. Without a qtcmdtxt line a closed record shows its command, cut
    // likewise, and an unclosed one shows nothing.
    void end(bool closed) {
        r_.closed = closed;
        std::string_view s;
        if (r_.has(kcmdqtcmdtxt))
            s = lastqt_.empty() ? qtcommand_.substr(0, kcmdshown) : lastqt_;
        else if (closed)
            s = r_.command.substr(0, kcmdshown);
        // Copied because the bar characters are replaced in it; the other fields are views of the
        // file text, which must stay unchanged.
        r_.shown.assign(s);
        for (char& c : r_.shown)
            if (c == d_.bar) c = d_.shownbar;
        open_ = false;
        ++count;
        each_(r_, ctx_);
    }

    const cmddialect& d_;
    void (*each_)(const cmdrecord&, void*);
    void* ctx_;
    cmdrecord r_;
    std::string_view qtcommand_;  // the command read before the last qtcmdtxt line
    std::string_view lastqt_;     // the last qtcmdtxt value, empty or not
    bool open_ = false;
};

}  // namespace

// "10:00|10:05" gives "10:00"; without a bar the whole text is the start.
std::string_view cmdstart(std::string_view time) noexcept { return time.substr(0, time.find('|')); }

// The second field only: "a|b|c" gives "b", and a text without a bar gives an empty view.
std::string_view cmdend(std::string_view time) noexcept {
    const std::size_t bar = time.find('|');
    if (bar == std::string_view::npos) return {};
    const std::string_view rest = time.substr(bar + 1);
    return rest.substr(0, rest.find('|'));
}

// The records hold views into text, so a callback that keeps one must keep text alive or copy. A
// last line without a line feed is still read, and a final line feed adds no empty line.
int eachcmdrecord(std::string_view text, const cmddialect& d, void (*each)(const cmdrecord&, void*),
                  void* ctx) noexcept {
    reader rd(d, each, ctx);
    try {
        while (!text.empty()) {
            const std::size_t nl = text.find('\n');
            rd.line(text.substr(0, nl));
            text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        }
        rd.finish();
    } catch (...) {
        // Reached when the callback throws or memory runs out; records given before that have
        // already been handled by the callback.
        return -1;
    }
    return rd.count;
}

// out is replaced only after the whole file was read; on -1 it keeps its old contents.
int readcmdfile(const char* path, std::string& out) noexcept {
    if (!path || !*path) return -1;
    std::FILE* f = win32::fopen(path, "rb");
    if (!f) return -1;
    int rc = 0;
    try {
        std::string data;
        // Room for the whole file at once where its size is known.
        if (std::fseek(f, 0, SEEK_END) == 0) {
            // Only a hint for reserve: the loop below reads to the real end, so a wrong or failed
            // size does no harm.
            const long size = std::ftell(f);
            if (size > 0) data.reserve(static_cast<std::size_t>(size));
        }
        // Needed because the size query left the position at the end of the file.
        std::rewind(f);
        char buf[65536];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
        // fread gives 0 both at the end and on an error; only this tells a complete file from a
        // broken read.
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

// Returns 1 with the colour for a known kind. A null or unknown kind gives 0 and leaves *out as it
// was; out may be null when only the answer matters.
int sheetcolour(const char* kind, COLORREF* out) noexcept {
    static constexpr struct {
        const char* kind;
        COLORREF colour;
    } kinds[] = {
        {"Company Sheet", RGB(0, 0, 255)},
        {"Index Sheet", RGB(163, 73, 164)},
        {"Aggregate Indicator Sheet", RGB(0, 128, 64)},
    };
    for (const auto& k : kinds) {
        if (kind && streq(kind, k.kind)) {
            if (out) *out = k.colour;
            return 1;
        }
    }
    return 0;
}

// Mode "ADD" with name "x" and server "srv" gives "Append to 'x' [srv]". A null or other mode
// reads as "New", and null names as empty text. Not noexcept: a failed allocation reaches the
// caller.
std::string cmdtextlabel(const char* server, const char* name, const char* mode) {
    const char* action = "New";
    if (mode && strieq(mode, "ADD"))
        action = "Append to";
    else if (mode && strieq(mode, "REPLACE"))
        action = "Replace";
    std::string s = action;
    s += " '";
    s += name ? name : "";
    s += "' [";
    s += server ? server : "";
    s += "]";
    return s;
}

}  // namespace crcs
