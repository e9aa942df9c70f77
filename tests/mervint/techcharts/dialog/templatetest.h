#pragma once
// What the template tree and chart run suites share: template codes of
// eight two-digit levels; a template master with "Price Charts" (01),
// "MACD" (0101, technical, file macd), "Sales" (0102, indicator, list
// sales), "Volume" (02), "Bad Name" (0201, a file name that is no plain
// name), "Odd Row" (0300050000000000, second level 00) and a row of
// another viewer; the maker's "macd.cht" (studies "Simple Mov. Avg" I~14
// and "Index Relative" S~20200101, S~7, range 365) in the maker chart
// folder; the user's charts a.cht, b.txt and c.cht on the server; every
// modal request recorded and answered (message boxes OK, the rest Cancel).
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "apptest.h"
#include "core/appobjects.h"
#include "core/cglob.h"
#include "mfc/wnd/responder.h"
#include "tchartdlgtest.h"
#include "chtfile/ctchtfile.h"

namespace templatetest {

namespace fs = std::filesystem;

constexpr char kmacd[] = "0101000000000000";
constexpr char kkind9[] = "ChartContainer -type{MR-SE-GG} -cocode{10} -iscompany{0}";

// Every modal request as "kind template text" lines.
struct requests {
    std::vector<std::string> seen;
    mxtest::responder restore{};
    requests() {
        mx::set_modal_responder([this](const mx::modal_request& r) {
            seen.push_back(std::string(mx::modal_kind_name(r.kind)) + " " + std::to_string(r.template_id) +
                           " " + r.text);
            mx::modal_reply reply;
            reply.mode = mx::modal_reply::answer;
            reply.code = r.kind == mx::modal_kind::message_box ? IDOK : IDCANCEL;
            return reply;
        });
    }
};

// The user's charts on the server.
inline void usercharts(const mxtest::TempDir& fix) {
    fs::create_directories(fix.file("userfiles/usercht"));
    for (const char* f : {"a.cht", "b.txt", "c.cht"}) fix.write(std::string("userfiles/usercht/") + f, "x");
}

class TemplateTest : public tchartdlgtest::TchartTest {
protected:
    void SetUp() override {
        TchartTest::SetUp();
        std::memcpy(savedwidths, glob.tmplvlw, sizeof savedwidths);
        for (int i = 0; i < 20; ++i) glob.tmplvlw[i] = i < 8 ? 2 : 0;
        for (auto& f : folders) {
            std::snprintf(f.saved, sizeof f.saved, "%s", f.field);
            fs::create_directories(dir.file(f.name));
            std::snprintf(f.field, cglob::kfolder, "%s", dir.file(f.name).c_str());
        }
        const std::vector<std::string> rows = {
            "pc|cht|Price Charts|0100000000000000|||||zant",
            "macd|cht|MACD|0101000000000000|-t{T}|macd||h1|zant",
            "sales|cht|Sales|0102000000000000|-t{I} -sc{3} -freq{M@Y@Q@M} -date{60~M}||sales||zant",
            "vol|cht|Volume|0200000000000000|-t{T}|vol|||zant",
            "bad|cht|Bad Name|0201000000000000|-t{T}|../x|||zant",
            "odd|cht|Odd Row|0300050000000000|-t{T}|odd|||zant",
            "grid|grid|A Grid|0400000000000000|-t{T}|grid|||zant",
        };
        std::string m =
            "!!schemasize nrec 1 ndx 3 ncol 9 nseg 6 nssp 800 ntyp 3\n"
            "!!schema |zanttmpl|template_unique_name string l40|template_name string "
            "l10|template_description "
            "string l80|template_code string l18|template_type string l80|template_filename string "
            "l60|template_ind_filename string l60|template_helpcode string l20|template_chttype string l20|"
            "*zanttmk1 template_code|*zanttmk2 template_name template_code|*zanttmk3 template_unique_name "
            "template_name\n!!datasize " +
            std::to_string(rows.size()) +
            "\n!!specline "
            "|template_unique_name|template_name|template_description|template_code|template_type|"
            "template_filename|template_ind_filename|template_helpcode|template_chttype\n";
        for (const auto& r : rows) m += "!!dataline |" + r + "\n";
        mzanttmpl.reset(dir.write("zanttmpl2.dt", m).c_str());
        EXPECT_EQ(mzanttmpl.load(), 0);

        ctchtfile t;
        t.setids(1, "MERV", ctchtfile::displayname());
        t.setdaterange("365");
        t.settitle("MACD");
        t.setmaxifunc(2);
        t.setfuncind(0, "Simple Mov. Avg");
        t.setfuncmaxp(0, 1);
        ckv::kv_t p14(14), none[2];
        t.setfparams(0, &p14, &none[0], &none[1]);
        t.setfuncind(1, "Index Relative");
        t.setfuncmaxp(1, 2);
        ckv::kv_t date, index;
        date.setst("20200101");
        index.setst("7");
        t.setfparams(1, &date, &index, &none[0]);
        EXPECT_EQ(t.save((dir.file("revezov") + "/macd.cht").c_str()), 0);
        // Runs stop before the chart data builder unless a test says.
        ctchartdlg::chartline = [](ctchartdlg*, const char*) { return 1; };
    }
    void TearDown() override {
        ctchartdlg::chartline = nullptr;
        std::memcpy(glob.tmplvlw, savedwidths, sizeof savedwidths);
        for (auto& f : folders) std::snprintf(f.field, cglob::kfolder, "%s", f.saved);
        TchartTest::TearDown();
    }
    // The item whose text is text (depth first), or null.
    static HTREEITEM item(ctchartdlg* d, const char* text) {
        char t[200];
        for (HTREEITEM i = d->tree.GetRootItem(); i; i = d->tree.nextitem(i))
            if (d->tree.getitemtext(t, i) == 0 && std::strcmp(t, text) == 0) return i;
        return nullptr;
    }
    static std::string text(ctchartdlg* d, int id) {
        char buf[400] = "";
        if (CWnd* w = d->GetDlgItem(id)) w->GetWindowText(buf, sizeof buf);
        return buf;
    }

    int savedwidths[20] = {};
    struct folder {
        char* field;
        const char* name;
        char saved[cglob::kfolder];
    } folders[2] = {{glob.zantchtdir, "revezov", {}}, {glob.userchtdir, "usercht", {}}};
};

}  // namespace templatetest
