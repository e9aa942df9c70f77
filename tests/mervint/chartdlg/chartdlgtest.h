#pragma once
// What the chart dialog suites share: a recording viewer service (titles,
// next-window requests and annotation dialogs asked of it), installed for
// the life of one object, and a report view to host the windows.
#include <string>
#include <utility>
#include <vector>

#include "core/svc/svcviewer.h"
#include "mfc/frame/view.h"

namespace chartdlgtest {

class fakeviewer : public svcviewer {
public:
    fakeviewer() { svc::install(this); }
    ~fakeviewer() override { svc::install(nullptr); }
    int settitle(CView* view, const char* text) override {
        titles.emplace_back(view, text ? text : "");
        return 0;
    }
    void nextwindow(CView* view) override { nexts.push_back(view); }
    int annotedlg(tchart::Tools* tools, CWnd* parent) override {
        annotes.emplace_back(tools, parent);
        return annoteanswer;
    }

    std::vector<std::pair<CView*, std::string>> titles;
    std::vector<CView*> nexts;
    std::vector<std::pair<tchart::Tools*, CWnd*>> annotes;
    int annoteanswer = 0;
};

// A report view without a window: the services only pass it on.
class reportview : public CView {};

}  // namespace chartdlgtest
