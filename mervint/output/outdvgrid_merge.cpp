// The mail merge's data file of the grid sheet's form letters and mailing
// labels: the selected companies' names and addresses from the company
// master, one record a company.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "core/appobjects.h"
#include "core/cglob.h"
#include "link/net/webtask.h"
#include "output/outdvgrid.h"
#include "recol/master.h"
#include "textutil/ascii.h"
#include "textutil/dlog.h"
#include "win32/files.h"

namespace {

// The company master ("masters~cobkgrd.dt" in the masters folder), fetched
// when its checksum differs and loaded once a run into commaster; null
// when it cannot be loaded.
crecol::cmaster* companies() noexcept {
    if (commaster) return commaster->isloaded() ? commaster : nullptr;
    if (cwebtask* web = glob.webtask()) {
        int flag = 0;
        web->dfileusingmd5(nullptr, glob.mastersdir, "masters~cobkgrd.dt", &flag, 0);
    }
    char path[cglob::kfolder * 2];
    std::snprintf(path, sizeof path, "%s/%s", glob.mastersdir, "cobkgrd.dt");
    auto* m = new (std::nothrow) crecol::cmaster(path);
    if (!m) return nullptr;
    if (m->load() != 0) {
        delete m;
        return nullptr;
    }
    commaster = m;
    return m;
}

// A value as one field of the tab-separated file: tabs and line ends
// become blanks.
void putfield(std::string& out, const char* text) {
    for (const char* p = text ? text : ""; *p; ++p) out += *p == '\t' || *p == '\r' || *p == '\n' ? ' ' : *p;
}

// The code as a number: false for anything but digits around blanks.
bool codenumber(const std::string& code, long* n) {
    std::size_t a = 0, b = code.size();
    while (a < b && tu::isspace(static_cast<unsigned char>(code[a]))) ++a;
    while (b > a && tu::isspace(static_cast<unsigned char>(code[b - 1]))) --b;
    if (a == b || b - a > 9) return false;
    for (std::size_t i = a; i < b; ++i)
        if (!tu::isdigit(static_cast<unsigned char>(code[i]))) return false;
    *n = std::strtol(code.c_str() + a, nullptr, 10);
    return true;
}

}  // namespace

int coutdvgrid::writemergedata(const char* path, const std::string& codes) noexcept {
    if (!path || !*path) return -1;
    try {
        crecol::cmaster* m = companies();
        const int ndx = m ? m->findndx("cobkgk1") : -1;
        if (ndx < 0 || m->openndx(ndx) < 0) {
            dlog("letters: the company master or its index cobkgk1 is not available");
            return -1;
        }
        int cols[sizeof kmergefields / sizeof kmergefields[0]];
        std::string text;
        for (std::size_t i = 0; i < sizeof kmergefields / sizeof kmergefields[0]; ++i) {
            cols[i] = m->findcol(kmergefields[i]);
            if (i) text += '\t';
            text += kmergefields[i];
        }
        text += '\n';
        int records = 0;
        for (std::size_t at = 0; at <= codes.size();) {
            std::size_t bar = codes.find('|', at);
            if (bar == std::string::npos) bar = codes.size();
            long code = 0;
            if (codenumber(codes.substr(at, bar - at), &code) &&
                m->findeq(ndx, static_cast<std::int32_t>(code)) == 0) {
                for (std::size_t i = 0; i < sizeof kmergefields / sizeof kmergefields[0]; ++i) {
                    if (i) text += '\t';
                    if (cols[i] >= 0) putfield(text, m->getstr(cols[i]));
                }
                text += '\n';
                ++records;
            }
            at = bar + 1;
        }
        m->closendx(ndx);
        if (records == 0) return 0;
        std::FILE* f = win32::fopen(path, "wb");
        if (!f) return -1;
        const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        if (std::fclose(f) != 0 || !ok) {
            win32::unlink(path);
            return -1;
        }
        return records;
    } catch (...) {
        return -1;
    }
}
