// Fuzz entry of the viewer's command readers: the input is five texts
// between zero bytes. The first is given to the three readers (print,
// export, many-report export) with roomy and with tiny buffers: every
// buffer comes back terminated within its size. The others are a set's
// name and code and a report's code and shade: what the print and export
// writers accept, their readers give back, the set name with its blanks
// and quotes included.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzzinput.h"
#include "viewer/qvcmdtext.h"

namespace {

void fits(const char* buf, std::size_t size) {
    if (strnlen(buf, size) >= size) std::abort();
}

// Texts the round trip can hold: no control characters and no backslash
// (the readers turn it into a slash), and for the report's parts none of
// the blanks, quotes and "~" that separate words.
bool plain(const std::string& s, bool word) {
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7f || c == '\\') return false;
        if (word && (c == ' ' || c == '\'' || c == '"' || c == '~' || c == '|' || c == '$' || c == '`' ||
                     c == '/' || c == '*'))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    auto t = mxfuzz::texts(data, size, 5);
    const char* cmd = t[0].c();
    char a[400], b[400], c[400];
    char x[4], y[4], z[4];
    qvcmd::readprintcmd(cmd, a, sizeof a, b, sizeof b, c, sizeof c);
    for (const char* p : {a, b, c}) fits(p, sizeof a);
    qvcmd::readprintcmd(cmd, x, sizeof x, y, sizeof y, z, sizeof z);
    for (const char* p : {x, y, z}) fits(p, sizeof x);
    qvcmd::readexportcmd(cmd, a, sizeof a, b, sizeof b, c, sizeof c);
    for (const char* p : {a, b, c}) fits(p, sizeof a);
    qvcmd::readexportcmd(cmd, x, sizeof x, y, sizeof y, z, sizeof z);
    for (const char* p : {x, y, z}) fits(p, sizeof x);
    int mode = -7;
    const int found = qvcmd::readexportmanycmd(cmd, &mode, a, sizeof a, b, sizeof b, c, sizeof c);
    for (const char* p : {a, b, c}) fits(p, sizeof a);
    if (found < 0 || (found == 0 && mode != 0)) std::abort();
    qvcmd::readexportmanycmd(cmd, &mode, x, sizeof x, y, sizeof y, z, sizeof z);
    for (const char* p : {x, y, z}) fits(p, sizeof x);

    // The round trips of a set.
    const std::string name = t[1].str(), set = t[2].str(), code = t[3].str(), shade = t[4].str();
    if (name.empty() || set.empty() || code.empty() || shade.empty() || name.size() > 100 ||
        set.size() > 100 || code.size() > 100 || shade.size() > 19)
        return 0;
    if (!plain(name, false) || !plain(set, true) || !plain(code, true) || !plain(shade, true)) return 0;
    // Blanks at the ends of a name are the reader's to drop.
    if (name.front() == ' ' || name.back() == ' ') return 0;
    const qvcmd::entity e{1, -1, name.c_str(), set.c_str()};
    const std::string want = "1|" + name + "|" + set;
    char out[2000], ent[400], rc[400], rs[40];
    if (qvcmd::printcmd(out, sizeof out, 0, code.c_str(), shade.c_str(), e) == 0) {
        if (qvcmd::readprintcmd(out, ent, sizeof ent, rc, sizeof rc, rs, sizeof rs) != 3) std::abort();
        if (want != ent || code != rc || shade != rs) std::abort();
    } else if (!(name.find('\'') != std::string::npos && name.find('"') != std::string::npos)) {
        std::abort();
    }
    if (qvcmd::exportcmd(out, sizeof out, e, "", code.c_str(), shade.c_str(), "/tmp/o.xls") == 0) {
        if (qvcmd::readexportcmd(out, ent, sizeof ent, rc, sizeof rc, rs, sizeof rs) != 4) std::abort();
        if (want != ent || code + "~" + shade != rc || std::string("/tmp/o.xls") != rs) std::abort();
    }
    return 0;
}
