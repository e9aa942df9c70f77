// Fuzz entry of the grid data layout text: the text is read as a
// read-only layout and from a writable buffer of the size the first
// byte picks; every key is read back, the text form rendered into the
// buffer and into a small one, and one layout copied from the
// other.
#include <cstdint>
#include <vector>

#include "fuzzinput.h"
#include "rcs/gdspec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > cgdspec::kTextSize * 2) return 0;
    mxfuzz::part text = mxfuzz::makepart(data + 1, size - 1);
    cgdspec ro(static_cast<const char*>(text.c()));
    const int bufsize = (data[0] & 1) ? 40 : cgdspec::kTextSize;
    std::vector<char> buf(bufsize);
    const std::size_t n = text.size < buf.size() - 1 ? text.size : buf.size() - 1;
    for (std::size_t i = 0; i < n; ++i) buf[i] = text.c()[i];
    buf[n] = 0;
    cgdspec rw(buf.data(), bufsize);
    rw.parse(text.c());
    for (cgdspec* s : {&ro, &rw}) {
        s->getgt();
        s->getgk();
        s->getrk();
        s->getrt();
        s->getxr();
        s->getxc();
        s->getsr();
        s->getsc();
        s->getqvhr();
        s->getqvhc();
        s->getoerc();
        s->getderc();
        s->getcolinfo();
        s->getwsinfo();
        s->getfr();
        s->getfc();
        s->gethr();
        s->gethc();
        s->getkr();
        s->getkc();
        s->getqvtrc();
        s->getoeflow();
    }
    char small[24];
    ro.text(small, sizeof small);
    static char big[cgdspec::kTextSize];
    ro.text(big, sizeof big);
    rw.copyfrom(&ro);
    rw.render();
    rw.load(nullptr, 0);
    return 0;
}
