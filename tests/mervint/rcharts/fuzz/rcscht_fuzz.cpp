// Fuzz entry of the stock chart: the input is three texts between zero
// bytes. The first describes a sheet pair, written into a temporary folder
// for the input: a line "FR FC T" and then lines "row col value" (a value
// beginning with "#" is a number, anything else a text; rows below 64,
// columns below 16). The second is the option text given to setopts with
// the sheet's "-rcspath"; the third holds template lines as the chart-file
// builder hands them on ("-title", "-maxidata", "-dataindicator",
// "-maxifunc", "-funcindi"). The chart then draws on an offscreen chart
// window. Stock codes 1 to 3 and index code 4 are in the masters; the
// definitions file is local and its server step answers "current".
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "chart/view/tchtchart.h"
#include "core/appobjects.h"
#include "core/cglob.h"
#include "expr/cfenc.h"
#include "fields/ffvf.h"
#include "fuzzinput.h"
#include "mfc/wnd/afxwin.h"
#include "mfc/wnd/responder.h"
#include "mfc/wnd/winapp.h"
#include "rcharts/rcscht.h"
#include "rcs/wrcs.h"
#include "streams/cfd.h"
#include "textutil/logsink.h"
#include "textutil/strings.h"

namespace {

std::string g_dir;

void writefile(const std::string& path, const std::string& text) {
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

std::string master(const char* rec, const char* index, const char* lines, int n) {
    return std::string("!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2\n!!schema |") + rec +
           "|code si|name string l20|*" + index + " code\n!!datasize " + std::to_string(n) +
           "\n!!specline |code|name\n" + lines;
}

bool start() {
    static int argc = 1;
    static char name[] = "rcscht_fuzz";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const bool up = mx::platform_start(argc, argv);
    {
        CWnd first;
        first.CreateEx(0, nullptr, "rcscht fuzz", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0);
        first.DestroyWindow();
    }
    std::atexit([] { mx::platform_stop(); });
    setchartsink(&lxlnull);
    // Message boxes ("Unable to Expand Expression.") are answered OK.
    mx::set_modal_responder([](const mx::modal_request&) {
        mx::modal_reply r;
        r.mode = mx::modal_reply::answer;
        r.code = IDOK;
        return r;
    });
    char tmpl[] = "/tmp/rcscht_fuzz.XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    g_dir = tmpl;
    strncpyz(glob.workdir, g_dir.c_str());
    strncpyz(glob.mastersdir, g_dir.c_str());
    glob.curexchange = cglob::exchanges[1];
    writefile(g_dir + "/cobkstk.dt",
              master("cobkstk", "bkstk1", "!!dataline |1|a\n!!dataline |2|b\n!!dataline |3|c\n", 3));
    writefile(g_dir + "/indbkgrd.dt", master("indbkgrd", "indbkey", "!!dataline |4|i\n", 1));
    mcobkstk.reset((g_dir + "/cobkstk.dt").c_str());
    mcobkstk.load();
    mindbkgrd.reset((g_dir + "/indbkgrd.dt").c_str());
    mindbkgrd.load();
    const std::string defs =
        "-Name{ohlc} -Value{high, low, open, close}\n-Name{flags} -Value{flagtext}\n"
        "-Name{stoch} -Value{close, high, low}\n-Name{loop} -Value{loop + 1}\n";
    for (const char* set : {"stknse", "sinc"}) {
        cab::cfd file;
        if (file.fopen((g_dir + "/" + set + ".exp").c_str(), "wb") == 0) {
            cfenc enc(&file);
            enc.write(defs.data(), static_cast<int>(defs.size()));
            file.close();
        }
    }
    crcscht::setmd5step([](const char*, const char*) { return 0; });
    std::atexit([] {
        mcobkstk.reset(nullptr);
        mindbkgrd.reset(nullptr);
        std::remove((g_dir + "/s.f").c_str());
        std::remove((g_dir + "/s.v").c_str());
        for (const char* f : {"cobkstk.dt", "indbkgrd.dt", "stknse.exp", "sinc.exp"})
            std::remove((g_dir + "/" + f).c_str());
        ::rmdir(g_dir.c_str());
    });
    return up;
}

void writesheet(const char* text) {
    const std::string f = g_dir + "/s.f", v = g_dir + "/s.v";
    std::remove(f.c_str());
    std::remove(v.c_str());
    chfvkv::cffvf fv(f.c_str(), v.c_str());
    cwrcs w(&fv);
    if (w.load() != 0) return;
    w.sethead(0, 0);
    std::istringstream in(text);
    std::string line;
    int fr = 8, fc = 4, t = 0;
    if (std::getline(in, line)) std::sscanf(line.c_str(), "%d %d %d", &fr, &fc, &t);
    int lines = 0;
    while (std::getline(in, line) && ++lines < 400) {
        int r = 0, c = 0, n = 0;
        if (std::sscanf(line.c_str(), "%d %d %n", &r, &c, &n) < 2 || r < 1 || r >= 64 || c < 0 || c >= 16)
            continue;
        const char* value = line.c_str() + n;
        if (*value == '#')
            w.setsd(r, c, std::atof(value + 1));
        else if (*value)
            w.setst(r, c, value);
    }
    w.setfr(fr);
    w.setfc(fc);
    w.setqvtrc(t);
    w.save(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 16384) return 0;
    static const bool up = start();
    if (!up) return 0;
    auto parts = mxfuzz::texts(data, size, 3);
    writesheet(parts[0].c());
    CWnd top;
    top.CreateEx(0, nullptr, "rcscht fuzz", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 440), nullptr, 0);
    {
        CTCHTChart window;
        window.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &top, 1);
        crcscht chart(&window);
        const std::string options = std::string(parts[1].c()) + " -rcspath{s.f|s.v}";
        if (chart.setopts(options.c_str()) == 0) {
            std::istringstream in(parts[2].c());
            std::string line;
            int added = 0;
            while (std::getline(in, line)) {
                const char* l = line.c_str();
                if (std::strncmp(l, "-title", 6) == 0) {
                    chart.settitle(l + 6);
                } else if (std::strncmp(l, "-maxidata", 9) == 0) {
                    chart.setmaxidata(std::atoi(l + 9));
                } else if (std::strncmp(l, "-dataindicator", 14) == 0) {
                    chart.adddataseries(l);
                } else if (std::strncmp(l, "-maxifunc", 9) == 0) {
                    chart.setmaxifunc(std::atoi(l + 9));
                } else if (std::strncmp(l, "-funcindi", 9) == 0 && added < chart.maxifunc()) {
                    chart.addfuncseries(l);
                    ++added;
                }
            }
            chart.draw();
        }
        window.DestroyWindow();
    }
    top.DestroyWindow();
    return 0;
}
