#pragma once
// entitydlg (entity picker): centitydlg, the small modal dialog
// "Company / Set / Index" (template 380) in which the user picks one
// company (mode 0, company list view), one index (mode 1, index view) or
// one maker's or user set (mode 2, sets view); the caller reads selname,
// selcode and seltext after OK. The settings item "entitydlg"
// (Report_Viewer / DefaultSetToLoad) shows one picker in sets view at each
// click and takes seltext.
//
// cnttlmngr is the code-tree manager of the index and sets views over the
// industry master (indprojmaster, index "indprk1", eight levels of two
// digits); the dialog makes a new one at each showing and owns it.
//
// The shared company and alias masters are fetched and loaded when still
// empty (one that fails to load is dropped again). Refusals are message
// boxes ("Select some node.", "Select some Company.", "No set for "%s"
// available.", "No index for "%s" available.") and the dialog stays open.
// UI thread only; nothing throws.
#include <memory>

#include "core/clistctrl.h"
#include "frame/ctlmngr.h"
#include "frame/ctreectrl.h"
#include "mfc/wnd/afxcmn.h"
#include "mfc/wnd/dialog.h"

class cnttlmngr : public ctlmngr {
public:
    cnttlmngr();
    ~cnttlmngr() override;
    // The codes beginning "02", "03" or "04", each under the item inserted
    // last one level up, with its last non-zero segment as item data. 0;
    // -1 when the columns cannot be bound.
    virtual int fillindices(ctreectrl* tree);
};

class centitydlg : public CDialogEx {
public:
    enum { IDD = 380 };
    enum : int { ksearch = 1735, klabel = 1800, ktree = 1046, klist = 1201 };
    enum : int { kcompanies = 0, kindices = 1, ksets = 2 };
    static constexpr UINT ksearchtimer = 0;
    static constexpr int ksearchms = 2000;
    static constexpr int ktext = 200;

    explicit centitydlg(int mode, CWnd* parent = nullptr);
    ~centitydlg() override;

    int mode;
    char selname[ktext] = {};
    char selcode[ktext] = {};
    char seltext[ktext] = {};
    ctreectrl tree;
    clistctrl list{-1};

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The company search of the typed text (nothing for an empty text).
    int search();
    // The user's sets from "usersets.lst" of the temporary folder into the
    // tree (downloaded first when missing). The sets added.
    int loadusersets();
    // The short name of a group code ("" when none), and whether the entry
    // of short name and code may be chosen in this view.
    int shortname(char* buf, int size, const char* code);
    int checkavail(const char* shortname, const char* code);
    cnttlmngr* manager() noexcept { return mngr_.get(); }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnSearchChange();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg BOOL OnHelpInfo(HELPINFO*) { return TRUE; }
    afx_msg void OnDblClk(NMHDR*, LRESULT* result) {
        *result = 0;
        OnOK();
    }
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<cnttlmngr> mngr_;
    void showcount();
    // A refusal's message with the item's text.
    void refuse(const char* text);
    int confirmtree();
    int confirmlist();
};

// A shared master (commaster, aliasmaster) fetched ("masters~file") and
// loaded when still empty; one that fails to load is dropped. 0 when the
// master is loaded.
int loadsharedmaster(crecol::cmaster*& master, const char* file);
