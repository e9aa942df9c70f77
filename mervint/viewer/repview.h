#pragma once
// crepview (report view): the view of one report window. It hosts one
// container (a cbaserepchart made from a container line through the maker
// registry, owned and deleted with the view), forwards the ribbon commands
// of the "Report Viewer/Chart Plotter" tab to it by name, keeps the chart
// check states and the "Active" mark of the window that had the focus
// last. The view draws nothing itself.
//
// Without a container the forwarded commands do nothing and the rules
// that need one disable; operations that answer a container's result
// answer -1. UI thread only.
#include "chartdlg/cbaserepchart.h"
#include "mfc/frame/view.h"

class crepdoc;
class CCmdUI;

class crepview : public CView {
    DECLARE_DYNCREATE(crepview)

public:
    static constexpr int kcaption = 200;  // the caption: at most 199 characters
    static constexpr int kline = 200;     // characters of a line read for its kind word

    enum kind { knone = 0, kreport = 1, kchart = 2 };

    // The container classes, one per kind word ("reportcontainer",
    // "chartcontainer"): make answers a new container hosted by view (not
    // yet a window); reload, when set, redraws a container after a reload.
    struct maker {
        cbaserepchart* (*make)(CView* view) = nullptr;
        int (*reload)(cbaserepchart* c) = nullptr;
    };
    // Registers m under word (compared ignoring case); a null make removes
    // it. 0, -1 for a word that is not a kind word.
    static int registermaker(const char* word, maker m) noexcept;

    crepview();
    ~crepview() override;

    crepdoc* GetDocument() const;

    // Makes the container of line ("ReportContainer -type{...}"): -1 (and
    // nothing changes) when the first word is not a kind word or no maker
    // is registered for it; else init's result (a failed init leaves the
    // container hidden; the view keeps it in every case).
    int createcontainer(const char* line);
    cbaserepchart* container() const noexcept { return box; }
    int containerkind() const noexcept { return boxkind; }

    // The caption (cut to 199 characters) becomes the frame's text and the
    // document's title.
    void setcaption(const char* text);
    int getcaption(char* buf, int size) const;
    void settitle(const char* text) { setcaption(text); }
    void setactive(int mark) noexcept { active = mark ? 1 : 0; }
    int isactive() const noexcept { return active; }
    // Activates the frame of the next view of the document (after the
    // last: the first).
    void nextview();
    void nextwindow() { nextview(); }
    // With a container, its enablewindow(flag).
    void enablecontainer(int flag);
    void enablewindow(int flag) { enablecontainer(flag); }
    // The container's addentities for a non-empty text, else -1.
    int addentities(const char* text, int flag, const char* message);
    // The container's layout kind, its named commands: -1 without one.
    int getlayout() const;
    int vcmd(void* result, const char* name, cvu::argcur& args);
    template <class... A>
    int cmdr(void* result, const char* name, A... args) {
        return box ? box->cmdr(result, name, args...) : -1;
    }
    template <class... A>
    int cmd(const char* name, A... args) {
        return cmdr(nullptr, name, args...);
    }
    // The chart check states back to scroll, bottom, single.
    void resetchecks();

    // The check states, as the ribbon shows them.
    struct checks {
        int scroll, line;
        int top, bottom, left, right, none;
        int single, multi;
    };
    const checks& checkstate() const noexcept { return chk; }

    // Command handlers the view runs itself.
    void OnViewFind();
    void OnReload();
    void OnRepObs();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override;

protected:
    void OnActivateView(BOOL activate, CView* activate_view, CView* deactive_view) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hint_object) override;
    void OnDraw(CDC* dc) override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* old);
    DECLARE_MESSAGE_MAP()

private:
    // The commands (repview_cmds.cpp).
    BOOL runcommand(UINT id);
    BOOL updatecommand(UINT id, CCmdUI* ui);

    cbaserepchart* box = nullptr;
    int boxkind = knone;
    char caption[kcaption] = {};
    int active = 0;
    checks chk{};
    int (*boxreload)(cbaserepchart*) = nullptr;
};
