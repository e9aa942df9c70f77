// Fuzz entry of length/type/data records: a layout text, then the record
// bytes. Records are read from a memory stream as a reader does, checking
// each length against its buffer before reading the data, until a read
// fails; the plain four-byte layer reads the same bytes.
#include <cstdint>
#include <cstring>

#include "fuzzinput.h"
#include "streams/cmb.h"
#include "streams/ltdrec.h"

namespace {

void readall(cltdrec::cbase& r) {
    char buf[256];
    for (int i = 0; i < 10000; ++i) {
        int len = 0, type = 0;
        if (r.rhead(&len, &type) != 0) return;
        if (len < 0 || len > static_cast<int>(sizeof buf)) return;
        if (r.rdata(buf, len) != 0) return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    std::size_t cut = 0;
    while (cut < size && data[cut] != 0) ++cut;
    mxfuzz::part layout = mxfuzz::makepart(data, cut);
    const std::size_t at = cut < size ? cut + 1 : size;
    mxfuzz::part recs = mxfuzz::makepart(data + at, size - at);
    {
        cab::cmb s(recs.bytes.get(), static_cast<int>(recs.size), 0);
        cltdrec::cltdyn r(&s, layout.c());
        readall(r);
        char buf[200];
        r.print(buf);
    }
    {
        cab::cmb s(recs.bytes.get(), static_cast<int>(recs.size), 0);
        cltdrec::cbase r(&s);
        readall(r);
    }
    return 0;
}
