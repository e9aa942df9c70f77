// Fuzz entry of the chart dialog's reader of the user chart listing
// ("usercht.lst" as the server sends it): the input is the listing, read
// into the empty template tree of a dialog on a shown parent, as the
// template fill reads it. The reader answers 0; every item's code is
// sixteen digits; a leaf whose text holds a "." is a ".cht" file (texts cut
// at the tree's 1999 characters aside); the tree holds no more items than
// the listing has bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/appobjects.h"
#include "core/cglob.h"
#include "fuzzinput.h"
#include "qvfuzz.h"
#include "techcharts/tchartdlg.h"
#include "textutil/strings.h"

namespace {

// The tree's longest item text.
constexpr std::size_t klongest = 1999;

// One dialog on a shown parent for one input.
struct world {
    CWnd parent;
    ctchartdlg dlg;
    bool made = false;
    world() {
        parent.CreateEx(0, nullptr, "fuzz", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0);
        made = dlg.create(&parent) == 0 && dlg.tree.m_hWnd;
    }
    ~world() {
        dlg.DestroyWindow();
        parent.DestroyWindow();
        // The destroyed windows' widgets go now, not at the exit.
        AfxPumpPendingMessages();
    }
};

void writetext(const std::string& path, const std::string& text) {
    if (!mxfuzz::putfile(path, text.data(), text.size())) std::abort();
}

bool start() {
    const bool up = qvfuzz::startplatform("userlist_fuzz");
    const std::string& dir = mxfuzz::scratch();
    // Codes of eight two-digit levels in a code column of 18 characters.
    for (int i = 0; i < 20; ++i) glob.tmplvlw[i] = i < 8 ? 2 : 0;
    writetext(
        dir + "/zanttmpl.dt",
        "!!schemasize nrec 1 ndx 1 ncol 3 nseg 2 nssp 800 ntyp 3\n"
        "!!schema |zanttmpl|template_name string l10|template_description string l80|template_code string "
        "l18|*zanttmk2 template_name template_code\n"
        "!!datasize 1\n!!specline |template_name|template_description|template_code\n"
        "!!dataline |cht|MACD|0101000000000000\n");
    mzanttmpl.reset((dir + "/zanttmpl.dt").c_str());
    if (mzanttmpl.load() != 0) std::abort();
    // A first dialog makes the platform's tables before the exit handler
    // is registered.
    {
        world first;
        if (!first.made) std::abort();
    }
    std::atexit([] {
        mzanttmpl.reset(nullptr);
        mx::platform_stop();
    });
    return up;
}

bool endscht(const char* text) {
    const std::size_t n = std::strlen(text);
    return n >= 4 && strieq(text + n - 4, ".cht");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool up = start();
    if (!up || size > 65536) return 0;
    const std::string list = mxfuzz::scratch() + "/usercht.lst";
    if (!mxfuzz::putfile(list, data, size)) std::abort();
    world w;
    if (!w.made) std::abort();
    ctchartdlg& d = w.dlg;
    if (d.adduserlist(list.c_str()) != 0) std::abort();

    std::size_t items = 0;
    char text[klongest + 1], code[40];
    for (HTREEITEM i = d.tree.GetRootItem(); i; i = d.tree.nextitem(i)) {
        ++items;
        d.itemcode(code, sizeof code, i);
        if (std::strlen(code) != 16 || std::strspn(code, "0123456789") != 16) std::abort();
        if (d.tree.GetChildItem(i) || d.tree.getitemtext(text, i) != 0) continue;
        if (std::strlen(text) < klongest && std::strchr(text, '.') && !endscht(text)) std::abort();
    }
    if (items > size + 1) std::abort();
    return 0;
}
