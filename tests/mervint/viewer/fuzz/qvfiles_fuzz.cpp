// Fuzz entry of the viewer's three local list files, read into one viewer
// of a tree and list layout made once: the input is three files (see
// mxfuzz::blobs): the favourites file, the user reports listing and a user
// set. The favourites become children of the favourites folder only for
// lines naming a report of the master, the listing only folders and
// ".rpt"/".ccr" files, and the set only rows of companies in the master;
// every row and item stays within what the files held.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/appobjects.h"
#include "core/cglob.h"
#include "fuzzinput.h"
#include "qvfuzz.h"
#include "textutil/strings.h"

namespace {

using qvfuzz::viewer;
constexpr const char* kline = "ReportContainer -type{MR-ME}";

void writetext(const std::string& path, const std::string& text) {
    if (!mxfuzz::putfile(path, text.data(), text.size())) std::abort();
}

bool start() {
    const bool up = qvfuzz::startplatform("qvfiles_fuzz");
    const std::string& dir = mxfuzz::scratch();
    for (char* folder : {glob.userrepsdir, glob.usersetsdir, glob.zantsetsdir, glob.mastersdir})
        strncpyz(folder, dir.c_str(), cglob::kfolder);
    for (int& w : glob.replvlw) w = 0;
    for (int i = 0; i < 5; ++i) glob.replvlw[i] = 2;
    glob.replvlsum = 10;
    writetext(dir + "/reptree.dt",
              "!!schemasize nrec 1 ndx 2 ncol 5 nseg 2 nssp 800 ntyp 3\n"
              "!!schema |reptree|report_code string l24|report_title string l204|reptree_filename string l60|"
              "reptree_type string l200|pos si|*reptk1 report_code|#reptk2 ^pos reptree_filename\n"
              "!!datasize 6\n!!specline |report_code|report_title|reptree_filename|reptree_type\n"
              "!!dataline |0100000000|Financials||\n"
              "!!dataline |0101000000|Balance Sheet|balsheet|-tI -variant{Default~Quarterly}\n"
              "!!dataline |0101010000|Balance Sheet Notes|bsnotes|\n"
              "!!dataline |1100000000|Key Ratios|ratios|-tA\n"
              "!!dataline |9800000000|Favourites||\n"
              "!!dataline |9900000000|User reports||\n");
    mreptree.reset((dir + "/reptree.dt").c_str());
    if (mreptree.load() != 0) std::abort();
    writetext(dir + "/cobkgrd.dt",
              "!!schemasize nrec 1 ndx 1 ncol 3 nseg 1 nssp 800 ntyp 3\n"
              "!!schema |cobkgrd|co_code si|company_name string l60|co_industry_type si|*cobkgk1 co_code\n"
              "!!datasize 2\n!!specline |co_code|company_name|co_industry_type\n"
              "!!dataline |123|TATA STEEL LTD.|1\n!!dataline |124|STEEL AUTHORITY OF INDIA LTD.|1\n");
    commaster = new crecol::cmaster((dir + "/cobkgrd.dt").c_str());
    if (commaster->load() != 0) std::abort();
    // A first viewer makes the platform's tables before the exit handler
    // is registered, so that they outlive it.
    {
        viewer first(kline);
        if (!first.ok()) std::abort();
    }
    std::atexit([] {
        delete commaster;
        commaster = nullptr;
        mreptree.reset(nullptr);
        mx::platform_stop();
    });
    return up;
}

int lines(const mxfuzz::part& p) {
    int n = 1;
    for (std::size_t i = 0; i < p.size; ++i) n += p.c()[i] == '\n';
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool up = start();
    if (!up || size > 65536) return 0;
    auto files = mxfuzz::blobs(data, size, 3);
    const std::string& dir = mxfuzz::scratch();
    const std::string list = dir + "/userreps.lst";
    mxfuzz::putfile(dir + "/" + glob.favreps, files[0].c(), files[0].size);
    mxfuzz::putfile(list, files[1].c(), files[1].size);
    mxfuzz::putfile(dir + "/fuzz.psu", files[2].c(), files[2].size);
    viewer v(kline);
    if (!v.ok()) std::abort();
    cqvdlg& q = v.q;
    cqvtree& t = q.tree;
    t.DeleteAllItems();
    q.fillreporttree();
    q.entities.DeleteAllItems();

    // Favourites: reports of the master only, at most one per line.
    q.loadfavourites();
    HTREEITEM fav = q.favouritesroot();
    if (!fav) std::abort();
    int n = 0;
    for (HTREEITEM c = t.GetChildItem(fav); c; c = t.GetNextSiblingItem(c), ++n) {
        const std::string text = t.GetItemText(c).GetString();
        if (text != "Balance Sheet" && text != "Balance Sheet Notes" && text != "Key Ratios") std::abort();
        const long long v = t.getdata64(c);
        if (v <= 0 || v > 999999999999999999LL) std::abort();
    }
    // A line longer than the reader's line is read in parts.
    if (n > lines(files[0]) + static_cast<int>(files[0].size / 4000)) std::abort();

    // User reports: folders and report files of the listing, no more items
    // than lines, and the folder named again.
    q.loaduserreports(list.c_str());
    HTREEITEM user = q.userreportsroot();
    if (!user || t.GetItemText(user) != "User reports") std::abort();
    for (HTREEITEM i = t.GetChildItem(user); i; i = t.ctreectrl::nextitem(i, user)) {
        int image = -1, selected = -1;
        t.GetItemImage(i, image, selected);
        if (image != cqvdlg::kheading && image != cqvdlg::kuserfile) std::abort();
    }
    if (q.reloaduserreports() != 0) std::abort();

    // The set: only companies of the master, at most one row per line.
    q.loadstartset("USER|fuzz.psu");
    const int rows = q.entities.GetItemCount();
    if (rows > lines(files[2]) + static_cast<int>(files[2].size / 1999)) std::abort();
    for (int r = 0; r < rows; ++r) {
        const std::string code = q.entities.GetItemText(r, 1).GetString();
        if (code.empty()) std::abort();
        const long long c = std::atoll(code.c_str());
        if (c != 123 && c != 124) std::abort();
    }
    return 0;
}
