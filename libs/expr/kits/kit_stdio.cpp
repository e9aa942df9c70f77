// The kit "evk-stdio": the debug log, formatted output through the
// formatting engine, stdio streams, whole-file operations and the
// standard-stream constants.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "expr/fm.h"
#include "expr/kits/kitargs.h"
#include "expr/kits.h"
#include "expr/pathguard.h"
#include "streams/fdio.h"
#include "streams/filecopy.h"
#include "textutil/dlog.h"
#include "win32/files.h"
#include "win32/path.h"

namespace cev {

namespace {

using ckv::cv_t;
using ckv::kv_t;
using namespace kitargs;

// Gives the language logging, printing, file streams and whole-file operations. Text output takes
// two paths: format() builds a bounded text in memory for the log and sprintf families, while
// tosink() runs the same engine straight into a stream or descriptor. The list behind opened() is
// the shared state: ffopen adds to it, ffclose and kitstreamreset remove from it, and a stream
// argument is accepted only when it is in the list or is a standard stream. Opening, deleting,
// copying and existence tests ask pathallowed first and pass a flag that tells writing from
// reading.
constexpr int kFormatArea = 200000;
constexpr int kLineLimit = 20000;

// Streams opened by "fopen" and not yet closed.
std::vector<std::FILE*>& opened() {
    // A static inside the function is built on first use, so the list works whatever order the
    // program's static objects are initialised in.
    static std::vector<std::FILE*> list;
    return list;
}
bool isstd(std::FILE* f) noexcept { return f == stdin || f == stdout || f == stderr; }

// Formats the text of argument 0 with the arguments from `first` on into a
// new string; false when argument 0 is not a text.
bool format(const cv_t* a, int fmtindex, int first, int newline, std::string* out) {
    std::string f;
    if (!textcopy(at(a, fmtindex), &f)) return false;
    // The area is large, so it lives on the heap and is freed on return; dest carries its size as
    // the limit for the engine.
    std::unique_ptr<char[]> area(new char[kFormatArea]);
    fm::memdest dest{area.get(), kFormatArea};
    fm::argcursor args{a->items, first, a->count, first};
    const auto n =
        fm::run(nullptr, &fm::memsink, nullptr, f.c_str(), 1, &args, &dest, 1, nullptr, 0, newline);
    // The length comes from the engine's count and not from a search for a terminator.
    out->assign(area.get(), static_cast<std::size_t>(n));
    return true;
}

// The debug-log family: 0 entry, 1 line, 2 exit, 3 control. A first
// argument that is not a text counts as the empty text and gives 0.
template <int Kind>
int logtext(kv_t* r, cv_t* a, cv_t*, cex*) {
    std::string t;
    // A lone argument is logged as it stands, so "50%" needs no doubled percent sign. Formatting
    // starts with the second argument.
    if (a->count <= 1) {
        if (!textcopy(at(a, 0), &t)) return 0;
    } else if (!format(a, 0, 1, 0, &t)) {
        return 0;
    }
    switch (Kind) {
    // The finished text goes through "%s" so that percent signs in it are not read as a format
    // again.
    case 0: dlogentr("%s", t.c_str()); break;
    case 1: dlog("%s", t.c_str()); break;
    case 2: dlogquit("%s", t.c_str()); break;
    default: dlogctl(t.c_str());
    }
    r->setsn_si(static_cast<int>(t.size()));
    return 0;
}
// Bound to the names with a leading underscore, which accept the same arguments and log nothing.
int lognothing(kv_t*, cv_t*, cv_t*, cex*) { return 0; }

template <int Newline>
int fsprintf(kv_t* r, cv_t* a, cv_t*, cex*) {
    std::string t;
    // A format that is not a text gives the empty text here, where the printing functions give -1.
    if (!format(a, 0, 1, Newline, &t)) t.clear();
    settext(r, t.data(), static_cast<int>(t.size()));
    return 0;
}

// Runs the format of argument fmtindex into a stream or descriptor sink.
std::int64_t tosink(const cv_t* a, int fmtindex, int newline, const fm::ops_t* ops, void* sink) {
    std::string f;
    // The result is not tested, because the callers have already checked with text() that this
    // argument is a text.
    textcopy(at(a, fmtindex), &f);
    // The values start right after the format. For fprintf(f, "%d", 7) the format index is 1 and
    // the cursor starts at 2.
    fm::argcursor args{a->items, fmtindex + 1, a->count, fmtindex + 1};
    return fm::run(nullptr, ops, nullptr, f.c_str(), 1, &args, sink, 1, nullptr, 0, newline);
}

template <int Newline>
int ffprintf(kv_t* r, cv_t* a, cv_t*, cex*) {
    const char* p;
    int n;
    // Used only as a test of the kind; p and n are not needed afterwards.
    if (!text(at(a, 1), &p, &n)) {
        r->setsn_si(-1);
        return 0;
    }
    const kv_t* s = at(a, 0);
    if (s->kind == KV_KPD) {
        auto* f = static_cast<std::FILE*>(s->payload.pd);
        // The pointer comes from a language value, so it has to be a known stream before anything
        // is written through it.
        if (!f || !kitstreamknown(f)) {
            r->setsn_si(-1);
            return 0;
        }
        r->setsn_si(static_cast<int>(tosink(a, 1, Newline, &fm::filesink, f)));
        // Flushing after each call keeps the order when stream and descriptor output are mixed.
        // Otherwise text waiting in the buffer of stdout could appear after a later write to
        // descriptor 1.
        std::fflush(f);
    } else if (s->kind == KV_KSN) {
        int fd = s->payload.sn;
        // fdsink receives the address of the descriptor, while filesink receives the stream
        // pointer itself.
        r->setsn_si(static_cast<int>(tosink(a, 1, Newline, &fm::fdsink, &fd)));
    } else {
        r->setsn_si(-1);
    }
    return 0;
}

template <int Newline>
int fprintf_(kv_t* r, cv_t* a, cv_t*, cex*) {
    const char* p;
    int n;
    if (!text(at(a, 0), &p, &n)) {
        r->setsn_si(-1);
        return 0;
    }
    r->setsn_si(static_cast<int>(tosink(a, 0, Newline, &fm::filesink, stdout)));
    std::fflush(stdout);
    return 0;
}

int ffopen(kv_t* r, cv_t* a, cv_t*, cex*) {
    std::string path, mode;
    std::FILE* f = nullptr;
    // The mode decides which permission is asked for: "rb" counts as reading, while "r+" counts as
    // writing because of the plus sign.
    if (textcopy(at(a, 0), &path) && textcopy(at(a, 1), &mode) &&
        pathallowed(path.c_str(), mode.find_first_of("wa+") != std::string::npos)) {
        f = win32::fopen(path.c_str(), mode.c_str());
        if (f) opened().push_back(f);
    }
    // Wrong kinds, a refused path and a failed open all give the null pointer.
    r->setpd_pd(f);
    return 0;
}

// The stream of argument 0 when "fopen" opened it (or it is a standard
// stream); null otherwise.
std::FILE* streamof(const cv_t* a) noexcept {
    const kv_t* v = at(a, 0);
    if (!v || v->kind != KV_KPD || !v->payload.pd) return nullptr;
    auto* f = static_cast<std::FILE*>(v->payload.pd);
    // The pointer is only compared with known streams here, not followed.
    return kitstreamknown(f) ? f : nullptr;
}

int ffclose(kv_t* r, cv_t* a, cv_t*, cex*) {
    std::FILE* f = streamof(a);
    if (!f) {
        r->setsn_si(-1);
        return 0;
    }
    // The standard streams stay open.
    if (!isstd(f)) {
        auto& l = opened();
        for (auto it = l.begin(); it != l.end(); ++it)
            if (*it == f) {
                // The entry goes before the stream is closed, so the list holds no closed stream.
                // The loop must end here because erase invalidates the iterator.
                l.erase(it);
                break;
            }
        std::fclose(f);
    }
    return 0;
}

int ffseek(kv_t* r, cv_t* a, cv_t*, cex*) {
    std::FILE* f = streamof(a);
    int off, origin;
    if (!f || !integer(at(a, 1), &off) || !integer(at(a, 2), &origin)) {
        r->setsn_si(-1);
        return 0;
    }
    // An origin other than 1 or 2 counts from the start of the file.
    const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    r->setsn_si(std::fseek(f, off, whence));
    return 0;
}

int fftell(kv_t* r, cv_t* a, cv_t*, cex*) {
    std::FILE* f = streamof(a);
    // -1 stands both for an unknown stream and for a failed ftell.
    r->setsn_si(f ? static_cast<int>(std::ftell(f)) : -1);
    return 0;
}

int ffreadline(kv_t* r, cv_t* a, cv_t*, cex*) {
    std::FILE* f = streamof(a);
    if (!f) {
        r->setsn_si(-1);
        return 0;
    }
    std::unique_ptr<char[]> buf(new char[kLineLimit]);
    if (freadline(f, buf.get(), kLineLimit)) {
        r->setst(buf.get());
    } else if (a->count >= 2) {
        // When no line is read, the second argument is returned as it is, so the caller can choose
        // its own end marker; without one the result is NU.
        r->assign(a->items[1]);
    } else {
        r->setnu();
    }
    return 0;
}

int funlink(kv_t* r, cv_t* a, cv_t*, cex*) {
    std::string p;
    // The permission test sees the path as the caller wrote it; hostpath is applied afterwards.
    // Refusal and a failed unlink both give -1.
    r->setsn_si(textcopy(at(a, 0), &p) && pathallowed(p.c_str(), 1)
                    ? ::unlink(win32::hostpath(p.c_str()).c_str())
                    : -1);
    return 0;
}

template <int Dir>
int fexists(kv_t* r, cv_t* a, cv_t*, cex*) {
    std::string p;
    // -1 marks a wrong kind or a refused path, apart from the answer of the existence test.
    r->setsn_si(!textcopy(at(a, 0), &p) || !pathallowed(p.c_str(), 0) ? -1
                : Dir                                                 ? dexist(p.c_str())
                                                                      : fexist(p.c_str()));
    return 0;
}

// (destination, source).
template <int Append>
int fcopy(kv_t* r, cv_t* a, cv_t*, cex*) {
    std::string d, s;
    // The destination is checked for writing and the source for reading, before either file is
    // touched.
    if (!textcopy(at(a, 0), &d) || !textcopy(at(a, 1), &s) || !pathallowed(d.c_str(), 1) ||
        !pathallowed(s.c_str(), 0)) {
        r->setsn_si(-1);
        return 0;
    }
    r->setsn_si(Append ? appendfile(d.c_str(), s.c_str()) : copyfile(d.c_str(), s.c_str()));
    return 0;
}

int fpathshrink(kv_t* r, cv_t* a, cv_t*, cex*) {
    std::string p;
    int size;
    // size is unset until integer() succeeds, so its sign must be tested last.
    if (!textcopy(at(a, 0), &p) || !integer(at(a, 1), &size) || size < 0) {
        r->setsn_si(-1);
        return 0;
    }
    r->setsn_si(pathshrink(p.c_str(), size));
    return 0;
}

constexpr std::int32_t kVrf = sizeof(kitvrf_t);
constexpr std::int32_t kDir = sizeof(kitdir_t);
constexpr std::int32_t kKsn = sizeof(kitksn_t);
#define MX_VRF(fn, name, spec)                             \
    {                                                      \
        fn, spec, 0, 0, { name, CBR_VRF | CBR_USED, kVrf } \
    }
constinit kitvrf_t gStdio[] = {
    MX_VRF(logtext<0>, "ENTR", "v..v"),      MX_VRF(logtext<0>, "ENTR_", "v..v"),
    MX_VRF(lognothing, "_ENTR", "v..v"),     MX_VRF(logtext<1>, "DLOG", "v..v"),
    MX_VRF(logtext<1>, "DLOG_", "v..v"),     MX_VRF(lognothing, "_DLOG", "v..v"),
    MX_VRF(logtext<2>, "QUIT", "v..v"),      MX_VRF(logtext<2>, "QUIT_", "v..v"),
    MX_VRF(lognothing, "_QUIT", "v..v"),     MX_VRF(logtext<3>, "DCTL", "v..v"),
    MX_VRF(logtext<3>, "DCTL_", "v..v"),     MX_VRF(lognothing, "_DCTL", "v..v"),
    MX_VRF(fsprintf<0>, "sprintf", "v..v"),  MX_VRF(fsprintf<1>, "splinef", "v..v"),
    MX_VRF(ffprintf<0>, "fprintf", "vv..v"), MX_VRF(ffprintf<1>, "fplinef", "vv..v"),
    MX_VRF(fprintf_<0>, "printf", "v..v"),   MX_VRF(fprintf_<1>, "plinef", "v..v"),
    MX_VRF(ffopen, "fopen", "vv"),           MX_VRF(ffclose, "fclose", "v"),
    MX_VRF(ffseek, "fseek", "vvv"),          MX_VRF(fftell, "ftell", "v"),
    MX_VRF(ffreadline, "freadline", "v.v"),  MX_VRF(funlink, "unlink", "v"),
    MX_VRF(fexists<0>, "fexist", "v"),       MX_VRF(fexists<1>, "dexist", "v"),
    MX_VRF(fcopy<0>, "copyfile", "vv"),      MX_VRF(fcopy<1>, "appendfile", "vv"),
    MX_VRF(fpathshrink, "pathshrink", "vv"), {nullptr, "", 0, 0, {nullptr, CBR_VRF, kVrf}},
};
#undef MX_VRF
constexpr int kStdioCount = static_cast<int>(sizeof gStdio / sizeof gStdio[0]) - 1;
// A new row needs this number raised as well.
static_assert(kStdioCount == 29);

// These are descriptor numbers, so fprintf(STDOUT, ...) takes the descriptor branch of ffprintf,
// while the constant stdout takes the stream branch.
constinit kitksn_t gStdioSn[] = {
    {{"STDIN", CBR_KSN | CBR_USED, kKsn}, 0},
    {{"STDOUT", CBR_KSN | CBR_USED, kKsn}, 1},
    {{"STDERR", CBR_KSN | CBR_USED, kKsn}, 2},
    {{nullptr, CBR_KSN, kKsn}, 0},
};

constinit kitdir_t gLists[] = {
    {{"L-stdiosn", CBR_DIR | CBR_USED, kDir}, &gStdioSn[0].h, 4, 3},
    {{"L-stdiovrf", CBR_DIR | CBR_USED, kDir}, &gStdio[0].h, kStdioCount + 1, kStdioCount},
};
// "L-stdiopd" is linked at start-up (the streams are known only then).
kitdir_t gPdList = {{"L-stdiopd", CBR_DIR | CBR_USED, kDir}, nullptr, 4, 3};
constinit kitdir_t gDirs[] = {
    {{"D-stdiosn", CBR_DIR | CBR_USED, kDir}, &gLists[0].h, 1, 1},
    {{"D-stdiopd", CBR_DIR | CBR_USED, kDir}, &gPdList.h, 1, 1},
    {{"D-stdiovrf", CBR_DIR | CBR_USED, kDir}, &gLists[1].h, 1, 1},
    {{nullptr, CBR_DIR, kDir}, nullptr, 0, 0},
};
// gPdList has no child until this initialiser runs. kitstdiopd() builds its list on the first
// call, so the order of initialisation between files does not matter.
[[maybe_unused]] const int gPdFilled = (gPdList.dir = &kitstdiopd()->h, 0);

}  // namespace

int kitstreamknown(std::FILE* f) noexcept {
    if (!f) return 0;
    if (isstd(f)) return 1;
    // A linear search by address. The standard streams are handled above because they are not in
    // the list.
    for (std::FILE* g : opened())
        if (g == f) return 1;
    return 0;
}

int kitstreamreset() noexcept {
    int n = 0;
    for (std::FILE* f : opened()) {
        std::fclose(f);
        ++n;
    }
    // Cleared only after the loop, since changing the vector inside it would invalidate the
    // iteration.
    opened().clear();
    return n;
}

constinit kitdir_t kittopstdio = {{"DL-evkstdio", CBR_DIR | CBR_USED, kDir}, &gDirs[0].h, 4, 3};

}  // namespace cev
