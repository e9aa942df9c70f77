#pragma once
// cidialog::cardialog (tab page base): a modeless child dialog made from
// its own template with the host as parent, answering the tab-page
// interface for its window, with an 80-entry auto-resize table of its own
// (empty until OnInitDialog records the template's layout). Messages are
// relayed to the host's tooltip; Ctrl+F2 also goes through the host's
// pre-translation. UI thread only.
#include "core/cardialoglist.h"
#include "idialog/cidialog.h"
#include "mfc/wnd/dialog.h"

class cidialog::cardialog : public CDialogEx, public ctabwnd {
public:
    static constexpr int karcap = 80;

    cardialog(UINT template_id, cidialog* host);
    ~cardialog() override;

    // ---- fields, in order (after the interface's id) ----
    UINT templateid = 0;
    cidialog* host = nullptr;
    ardlgentry arlist[karcap];
    int arcount = 0;
    int arcapacity = karcap;

    // ---- the tab-page interface ----
    int isready() override;
    int create() override;
    int spare() override;
    // The host's tab control repaints the page after its first paint; the
    // page shows. 0.
    int show() override;
    int hide() override;
    int move(int left, int top, int right, int bottom) override;

    // ---- added operations, in slot order ----
    virtual ardlgentry* getarlist();
    virtual int* getarcount();
    virtual int getarcap();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
