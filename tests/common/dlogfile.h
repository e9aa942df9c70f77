#pragma once
// The debug log on, one line per entry "<mark> <message>", into a file of
// its own while the object lives; off and reset afterwards.
#include <string>

#include "tempdir.h"
#include "textutil/dlog.h"

namespace mxtest {

struct DlogFile {
    TempDir dir;
    std::string path = dir.file("trace.log");
    DlogFile() {
        tu::dlog_reset();
        dlogctl(("+w" + path + "|t(l_oN)").c_str());
    }
    ~DlogFile() { tu::dlog_reset(); }
    DlogFile(const DlogFile&) = delete;
    DlogFile& operator=(const DlogFile&) = delete;
    std::string text() const { return TempDir::read(path); }
};

}  // namespace mxtest
