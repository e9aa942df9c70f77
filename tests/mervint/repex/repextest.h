#pragma once
// The report executor's test bench: the client's folders pointed into a
// temporary folder, report files written there, a fresh executor, a real
// grid window offscreen, and a program run on a target grid.
#include <filesystem>
#include <memory>
#include <string>

#include "tempdir.h"
#include "core/cglob.h"
#include "grid/view/gxall.h"
#include "mervint/kits/kitrun.h"
#include "repex/csectex.h"
#include "repex/kitgrid.h"
#include "repex/repex.h"
#include "settings/cwini.h"
#include "textutil/strings.h"

namespace repextest {

// The temporary, text and report folders inside one TempDir ("tmp",
// "text", "reps"); the old ones come back afterwards.
struct folders {
    mxtest::TempDir dir;
    char saved[3][cglob::kfolder];
    char textdir[cglob::kfolder] = "";
    folders() {
        crepex::installrepex();
        // The text runs take the text folder from the setting.
        if (cwini* item = winifind("On_Merovanix_Start_Up", "Text_Dir")) item->totext(textdir);
        winisettext("On_Merovanix_Start_Up", "Text_Dir", dir.file("text").c_str());
        strncpyz(saved[0], glob.tmpdir);
        strncpyz(saved[1], glob.textdir);
        strncpyz(saved[2], glob.userrepsdir);
        for (const char* f : {"tmp", "text", "reps"}) std::filesystem::create_directories(dir.file(f));
        strncpyz(glob.tmpdir, dir.file("tmp").c_str());
        strncpyz(glob.textdir, dir.file("text").c_str());
        strncpyz(glob.userrepsdir, dir.file("reps").c_str());
    }
    ~folders() {
        winisettext("On_Merovanix_Start_Up", "Text_Dir", textdir);
        strncpyz(glob.tmpdir, saved[0]);
        strncpyz(glob.textdir, saved[1]);
        strncpyz(glob.userrepsdir, saved[2]);
    }
    std::string tmp(const std::string& name) const { return dir.file("tmp/" + name); }
    // <tmp>/<name>.rpt with the three sections; work is the body of
    // "work".
    void report(const std::string& name, const std::string& work, const std::string& init = "0;",
                const std::string& fini = "0;") const {
        dir.write("tmp/" + name + ".rpt",
                  "[init]\n" + init + "\n[work]\n" + work + "\n[fini]\n" + fini + "\n");
    }
};

// A grid window of rows x cols inside a top window; rows 19 pixels high,
// the header column 30 wide and columns 64: cell (r, c) spans x from
// 30 + 64 (c - 1) and y from 19 r.
struct gridhost {
    CWnd top;
    CGXGridWnd grid;
    gridhost(ROWCOL rows, ROWCOL cols) {
        top.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 500), nullptr, 0);
        grid.Create(WS_VISIBLE, CRect(0, 0, 680, 480), &top, 100);
        grid.Initialize();
        grid.SetRowCount(rows);
        grid.SetColCount(cols);
        grid.SetColWidth(0, 0, 30);
    }
    ~gridhost() {
        grid.DestroyWindow();
        top.DestroyWindow();
    }
};

// Runs a program (compiled as text) with grid as the target grid.
struct onrunner {
    CGXGridCore* old;
    explicit onrunner(CGXGridCore* grid) : old(crepex::settargetgrid(grid)) {}
    ~onrunner() { crepex::settargetgrid(old); }
    std::string run(const std::string& src) { return show(src); }
    // A fresh runner for each program.
    static std::string show(const std::string& src) {
        auto r = std::make_unique<kittest::runner>();
        return kittest::show(r->run(src));
    }
};

// A value as kittest shows it; "none" for no value.
inline std::string show(const ckv::kv_t* v) { return v ? kittest::show(*v) : "none"; }

}  // namespace repextest
