#pragma once
// indhistdlg (index history page, cindhistdlg): the second page of "Index
// Constituents", the picker page on template 385 for the query on changes
// in index constituents. Its marks, tree, manager and selection list are
// its own (independent of the picker page's over the one index master);
// everything else is the picker page's. Enter and Escape inside the page
// do nothing. UI thread only; nothing throws.
#include "groupq/indsmpldlg.h"

class cindhistdlg : public cindsmpldlg {
public:
    enum : int { kidd = 385 };

    explicit cindhistdlg(CWnd* parent = nullptr) noexcept;
    ~cindhistdlg() override;

    // The picker page's, on this page's own controls.
    void setmasters(const char* spec) { cindsmpldlg::setmasters(spec); }
    int clear() override { return cindsmpldlg::clear(); }
    BOOL OnInitDialog() override { return cindsmpldlg::OnInitDialog(); }
    void OnOK() override {}
    void OnCancel() override {}
};
