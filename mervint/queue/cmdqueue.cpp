// cmdqueue: the queue files' records from the record form, and the time
// fields.
#include "queue/cmdqueue.h"

namespace cmdq {

namespace {

// The keys of a record line and the bit each sets.
constexpr struct {
    std::string_view key;
    cmdkeybit bit;
} kkeys[] = {
    {"command", kcmdcommand}, {"qtcmdtxt", kcmdqtcmdtxt}, {"cmdkey", kcmdcmdkey},
    {"status", kcmdstatus},   {"errormsg", kcmderrormsg}, {"cmdwork", kcmdcmdwork},
    {"time", kcmdtime},       {"dbupdttime", kcmddbupdt},
};

// The record form of a queue dialect.
const formdialect& formof(const cmddialect& d) noexcept { return d.trimlines ? koutqform : kplannerform; }

// Folds the form's records into the queue's.
class builder {
public:
    builder(const cmddialect& d, void (*each)(const cmdrecord&, void*), void* ctx) noexcept
        : d_(d), each_(each), ctx_(ctx) {}

    void record(const formrecord& f) {
        begin();
        for (const formline& l : f.lines) keyline(l.key, l.value);
        end(f.end == ended::eocu || (f.end == ended::text && d_.closedatend));
    }

private:
    void begin() {
        r_.seen = 0;
        r_.command = r_.qtcmdtxt = r_.cmdkey = r_.status = r_.errormsg = r_.time = r_.dbupdttime = {};
        r_.works.clear();
        r_.shown.clear();
        qtcommand_ = lastqt_ = {};
    }

    void keyline(std::string_view k, std::string_view v) {
        for (const auto& e : kkeys) {
            if (k != e.key) continue;
            r_.seen |= e.bit;
            switch (e.bit) {
            case kcmdcommand: r_.command = d_.trimtexts ? trimset(v, " \t") : v; break;
            case kcmdqtcmdtxt:
                if (d_.trimtexts) v = trimset(v, " \t");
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

    void end(bool closed) {
        r_.closed = closed;
        std::string_view s;
        if (r_.has(kcmdqtcmdtxt))
            s = lastqt_.empty() ? qtcommand_.substr(0, kcmdshown) : lastqt_;
        else if (closed)
            s = r_.command.substr(0, kcmdshown);
        r_.shown.assign(s);
        for (char& c : r_.shown)
            if (c == d_.bar) c = d_.shownbar;
        each_(r_, ctx_);
    }

    const cmddialect& d_;
    void (*each_)(const cmdrecord&, void*);
    void* ctx_;
    cmdrecord r_;
    std::string_view qtcommand_;  // the command read before the last qtcmdtxt line
    std::string_view lastqt_;     // the last qtcmdtxt value, empty or not
};

}  // namespace

std::string_view cmdstart(std::string_view time) noexcept { return time.substr(0, time.find('|')); }

std::string_view cmdend(std::string_view time) noexcept {
    const std::size_t bar = time.find('|');
    if (bar == std::string_view::npos) return {};
    const std::string_view rest = time.substr(bar + 1);
    return rest.substr(0, rest.find('|'));
}

int eachcmdrecord(std::string_view text, const cmddialect& d, void (*each)(const cmdrecord&, void*),
                  void* ctx) noexcept {
    builder b(d, each, ctx);
    return eachform(text, formof(d), [&](const formrecord& f) { b.record(f); });
}

}  // namespace cmdq
