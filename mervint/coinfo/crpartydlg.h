#pragma once
// crpartydlg (related party dialog): the query dialog "Related Party
// Transactions". The analyst checks party types (list 1350, from the
// party-type master named by "-typerparty"), chooses individual parties
// (1022) or the sum over all parties of a type (1024), states the
// transaction condition as ticked indicators with ranges (Query tab) or
// as user-defined expressions (Advanced Query tab) and sends
// "QueryOnRelatedPartyTransactions" with the dates, the output sheet's
// template and the common options.
//
// The dialog owns its pages and its master. Refusals show one numbered
// query message each and send nothing; options that do not fit fail
// whole (query message 8), a party-type list included: it is never sent
// cut or empty in its place. UI thread only.
#include <string>

#include "client/client_ids.h"
#include "core/clistctrl.h"
#include "idialog/cqtedialog.h"
#include "idialog/cqtidialog.h"
#include "pwrp/cidialogex.h"
#include "recol/master.h"

class crpartydlg : public cidialogex {
public:
    enum : int { kidd = 30057, kframe = 1052, kindividual = 1022, kallparty = 1024, ktypes = 1350 };
    enum : UINT { kmenu = 351, kselectall = ID_SEL_SELECTALL, kunselectall = ID_SEL_DESELECTALL };
    static constexpr char ktitle[] = "Related Party Transactions";
    static constexpr char kverb[] = "QueryOnRelatedPartyTransactions";
    static constexpr char kindividualname[] = "Individual Party";
    static constexpr char kallname[] = "All Party";
    static constexpr int kcodesmax = 2000;  // the checked codes must stay below this

    explicit crpartydlg(CWnd* parent = nullptr);
    ~crpartydlg() override;

    cqtidialog qpage;
    cqtedialog exprpage;
    crecol::cmaster master;  // the party types ("finptmst.dt")
    clistctrl types{nullptr, this, -1};
    char partyname[ktextsize] = {};

    void DoDataExchange(CDataExchange* dx) override;
    // cidialogex's; the list's columns and check boxes, the anchors, the
    // help key, the dates "L" and "AP", individual parties. 1.
    BOOL OnInitDialog() override;
    // "-rparty", "-arparty", "-exprparty" to the pages, "-typerparty" the
    // party-type master reset and loaded; then cidialogex's.
    void setmasters(const char* opt) override;
    // cidialogex's (its failure returned); then the party types into the
    // list; the columns retitled. The base's answer.
    int loadmasters() override;
    // Party types, party name, the tab's selection, dates, the output
    // sheet's template, sort friendly, common options "ace": 0, or -1
    // (size below 1, a part that does not fit, a party-type list of 2000
    // characters or more).
    int getoptions(char* buf, int size) override;
    // With "All Companies" a party type must be checked (6); Query tab:
    // ranges, 1-200 ticked rows (31, 14), good cells (34), a list (31);
    // Advanced Query tab: checkadvanced. Then cqdialog's.
    int validate(const char* code) override;
    // cqdialog's, the tab, then the options back into the controls. 0.
    int recallcmd(const char* text, int mode) override;
    // Dates "L" and "AP", no party type checked, individual parties, then
    // cidialogex's. 0.
    int clearall() noexcept override;
    const char* getclassname() override { return "crpartydlg"; }

    // The checked rows' codes joined by "|" in list order; false when they
    // reach 2000 characters (out then empty).
    bool getpartytypes(std::string& out) const;
    // Checks the rows whose code equals an item of the "|" list; other rows
    // keep their state.
    void checkpartytypes(const char* codes);
    void checkall(int check);
    // The party name follows the checked radio.
    void onindividual();
    void onallparty();
    // The party-type master's rows into the list: 0, or -1 (the debug line
    // "Index Open OR Field Code Failed" for a missing column or index).
    int filltypes();

protected:
    afx_msg void OnIndividual() { onindividual(); }
    afx_msg void OnAllParty() { onallparty(); }
    afx_msg void OnSelectAll() { checkall(1); }
    afx_msg void OnUnselectAll() { checkall(0); }
    afx_msg void OnTypeMenu(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()
};
