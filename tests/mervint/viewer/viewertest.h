#pragma once
// What the viewer suites share: the application suites' test application
// with the real report template (this library's document, frame and view),
// and a recording container registered under both kind words.
#include <string>
#include <vector>

#include "apptest.h"
#include "chartdlg/cbaserepchart.h"
#include "viewer/repchildframe.h"
#include "viewer/repdoc.h"
#include "viewer/repview.h"

namespace viewertest {

// A container that records what it is asked: its init text, its named
// commands, refreshes, finds and reloads. Commands in answers get that
// answer, the others the base's.
class reccontainer : public cbaserepchart {
public:
    explicit reccontainer(CView* host);
    int create(CWnd* parent) override;
    int init(const char* text) override;
    int vcmd(void* result, const char* name, cvu::argcur& args) override;
    int refresh() override;
    void find() override { log.push_back("find"); }
    int upload() override {
        log.push_back("upload");
        return 0;
    }
    int download() override {
        log.push_back("download");
        return 0;
    }
    int addentities(const char* text, int flag, const char* message) override;

    std::vector<std::string> log;
    static inline int initanswer = 0;
    static inline std::vector<std::pair<std::string, int>> answers;
    static inline int reloads = 0;
    static inline std::vector<std::string> inits;  // every container's init text
};

class ViewerTest : public apptest::AppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a report window on the line; answers openrepwindow's result.
    int open(const char* line);
    std::vector<crepview*> views();
    crepdoc* doc();
    static reccontainer* box(crepview* v) { return static_cast<reccontainer*>(v->container()); }
    static std::string title(crepview* v);
    // Writes a user layout file.
    static void layoutfile(const std::string& name, const std::string& text);
    static std::string readfile(const std::string& path);
};

}  // namespace viewertest
