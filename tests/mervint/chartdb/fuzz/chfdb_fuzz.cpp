// Fuzz entry of the stock chart builder's text steps, through a server link
// that does no transfer. The input is four texts between zero bytes: an
// option line (its template is the second text, written scrambled into the
// maker's chart folder and named by "-tfile" after the line's own options,
// so "-ctfile" and "-utfile" of the line still decide first), template
// lines as a chart template file holds them, a study entry, and one study
// line. The steps: the option walk with the date range and the codes, the
// index codes and base date, the entry split, the option text of studies 0
// to 6, and the template line walk into a stock chart over no control.
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "chartdb/cchfdb.h"
#include "core/cglob.h"
#include "expr/cfenc.h"
#include "fuzzinput.h"
#include "rcharts/rcscht.h"
#include "streams/cfd.h"
#include "textutil/strings.h"

namespace {

struct nolink final : cchfdb::transfer {
    int dfileusingmd5(char*, int, const char*, const char*, int) override { return -1; }
    int downlfileas(const char*, const char*, const char*) override { return -1; }
    int ufiletodfile(const char*, const char*, const char*) override { return -1; }
    int strip(const char*, const char*, const char*, int, int) override { return -1; }
    const char* getzipfilelist() override { return ""; }
};

nolink g_link;

const std::string& folder() {
    static const std::string dir = [] {
        const std::string d = mxfuzz::scratch() + "/revezov";
        ::mkdir(d.c_str(), 0700);
        strncpyz(glob.zantchtdir, d.c_str());
        strncpyz(glob.userchtdir, (mxfuzz::scratch() + "/usercht").c_str());
        strncpyz(glob.dbtimestamp, "20240314_101500");
        cchfdb::settransfer(&g_link);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = folder() + "/t.cht";
    const auto t = mxfuzz::texts(data, size, 4);
    {
        cab::cfd file;
        if (file.fopen(path.c_str(), "wb") == 0) {
            cfenc enc(&file);
            enc.write(t[1].c(), static_cast<int>(t[1].size));
            file.close();
        }
    }
    cchfdb b(nullptr);
    const std::string line = t[0].str() + " -tfile{" + path + "}";
    b.setopts(line.c_str());
    char buf[cchfdb::kText];
    b.getindexcodes(buf, cchfdb::kIndexCodes);
    b.getbase100(buf, cchfdb::kBase);
    char name[cchfdb::kName];
    char params[3][cchfdb::kName] = {};
    cchfdb::splitfunc(t[2].c(), name, sizeof name, params);
    for (int n = 0; n < 7; ++n) b.getfuncopts(buf, sizeof buf, n, t[3].c());
    crcscht chart(nullptr);
    b.readcht(&chart);
    return 0;
}
