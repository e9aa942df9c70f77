#pragma once
// The tabbed query dialogs' test bench: a test template with the tab
// control 1324, the year combos 1032 and 1440 and the query dialog base's
// lower band; a leaf on cidialog made through the factory with both pages,
// with the Query page only, or with none; list files for the Query page's
// grid.
#include <gtest/gtest.h>

#include <string>

#include "core/rtc.h"
#include "idialog/cqtedialog.h"
#include "idialog/cqtidialog.h"
#include "dlgtest.h"
#include "qgridtest.h"
#include "query/qdesc.h"
#include "textutil/strings.h"

namespace idialogtest {

inline constexpr int kidd = 9960;
inline constexpr DWORD kchild = WS_CHILD | WS_VISIBLE;

// The tabs on top, the base's band below them (dialog units).
inline const mx::dlg_item kitems[] = {
    {"SysTabControl32", kchild | WS_TABSTOP, 0, cidialog::ktab, "", 0, 0, 615, 312, nullptr, 0, 0},
    {"ComboBox", kchild | CBS_DROPDOWN, 0, cqdialog::kqueryon, "", 7, 325, 125, 50, nullptr, 0, 0},
    {"ComboBox", kchild | CBS_DROPDOWN, 0, cqdialog::koutdates, "", 7, 345, 125, 50, nullptr, 0, 0},
    {"Button", kchild | BS_AUTORADIOBUTTON | WS_GROUP, 0, cqdialog::kall, "All Companies", 160, 318, 105, 10,
     nullptr, 0, 0},
    {"Button", kchild | BS_AUTORADIOBUTTON, 0, cqdialog::kinos, "Companies in OS", 160, 331, 105, 10, nullptr,
     0, 0},
    {"Static", kchild, 0, cqdialog::kdumplabel, "Filename :", 160, 345, 60, 8, nullptr, 0, 0},
    {"Edit", kchild | WS_BORDER | ES_AUTOHSCROLL, 0, cqdialog::kdumpfile, "", 160, 355, 105, 12, nullptr, 0,
     0},
    {"GXWND", kchild | WS_BORDER, 0, cqdialog::kgrid, "", 273, 316, 220, 52, nullptr, 0, 0},
    {"Button", kchild | BS_PUSHBUTTON, 0, cqdialog::kor, "A&dd : Add to Current List", 497, 318, 116, 13,
     nullptr, 0, 0},
    {"Button", kchild | BS_PUSHBUTTON, 0, cqdialog::knew, "&New : Create New List", 497, 333, 116, 13,
     nullptr, 0, 0},
    {"Button", kchild | BS_PUSHBUTTON, 0, cqdialog::kreplace, "Repla&ce:Replace current OS/AWS", 497, 348,
     116, 13, nullptr, 0, 0},
};
inline const mx::dlg_template kdialogs[] = {
    {kidd, "Tabbed Query", WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 616, 372, false, "MS Sans Serif", 8,
     true, kitems, sizeof kitems / sizeof kitems[0]},
};
inline const mx::resource_set ktestset = {"idtest", nullptr, 0, kdialogs, 1, nullptr, 0};

// A Query page that counts its hooks; reloaduma answers reloadrc.
class countquery : public cidialog::cqtidialog {
public:
    explicit countquery(cidialog* host) : cqtidialog(cqtidialog::kidd, host) {}
    int selchanges = 0;
    int reloads = 0;
    int reloadrc = 0;
    int selchanged() override {
        ++selchanges;
        return cqtidialog::selchanged();
    }
    int reloaduma() override {
        ++reloads;
        return reloadrc;
    }
    int layouts = 0;
    int initlayout() override {
        ++layouts;
        return cqtidialog::initlayout();
    }
};

// An Advanced Query page that counts its hooks.
class countadv : public cidialog::cqtedialog {
public:
    explicit countadv(cidialog* host) : cqtedialog(cqtedialog::kidd, host, nullptr, 0) {}
    int gridchanges = 0;
    int unselects = 0;
    int candels = 0;
    int gridchanged() override {
        ++gridchanges;
        return cqtedialog::gridchanged();
    }
    int unselectall() override {
        ++unselects;
        return 0;
    }
    int candelrows() override {
        ++candels;
        return cqtedialog::candelrows();
    }
    int loads = 0;
    int loadrc = 0;  // answered instead of the page's own when set
    int loadmasters() override {
        ++loads;
        const int rc = cqtedialog::loadmasters();
        return loadrc ? loadrc : rc;
    }
};

// The leaf: N pages (0 none, 1 the Query page, 2 both).
template <int N>
class leaf : public cidialog {
public:
    leaf() : cidialog(idialogtest::kidd, nullptr, N >= 1 ? &qpage : nullptr, N >= 2 ? &apage : nullptr) {
        strncpyz(cmdname, "QueryOnTabs");
    }
    // The window goes before the pages do.
    ~leaf() override {
        if (GetSafeHwnd()) DestroyWindow();
    }
    countquery qpage{this};
    countadv apage{this};
    const char* getclassname() override { return "leaf"; }
};

inline const char* title(int n) { return n == 0 ? "Tabs None" : n == 1 ? "Tabs Query" : "Tabs Both"; }

// A made leaf of N pages, released at the end.
template <int N>
struct made {
    dlgtest::sets res;
    leaf<N>* dlg = nullptr;
    made() {
        mx::add_resource_set(&ktestset);
        cqdialog::successms = 0;
        cvu::cv* out = nullptr;
        const std::string text = std::string(title(N)) + "|qddu";
        EXPECT_EQ(rtccreate(rtcqd, title(N), &out, nullptr, text.c_str()), 0);
        dlg = dynamic_cast<leaf<N>*>(out);
        EXPECT_NE(dlg, nullptr);
        if (dlg) dlg->ShowWindow(SW_SHOW);
    }
    ~made() {
        if (dlg) dlg->release();
        qdesc::stop();
    }
    made(const made&) = delete;
    made& operator=(const made&) = delete;
    leaf<N>* operator->() const { return dlg; }
};

}  // namespace idialogtest
