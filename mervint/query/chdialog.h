#pragma once
// chdialog (query-type entity-list dialog): the entity-list base for
// dialogs that offer several kinds of query over the same entities, chosen
// in the combo "Select query type" (1266) above the lists. Choosing another
// type empties both search texts and the found list (the selected rows
// stay) and tells the leaf the new type through onquerytype, so that its
// search hooks search for it. The full load (1103) is hidden in these
// dialogs. UI thread only; nothing throws.
#include "query/cfdialog.h"

class chdialog : public cfdialog {
public:
    enum : int { ktypecombo = 1266 };

    explicit chdialog(UINT template_id, CWnd* parent = nullptr);
    ~chdialog() override;

    CComboBox typecombo;  // 1266; the leaf fills its items
    CString querytype;    // its text

    // Told the chosen type's text; 0 in this base.
    virtual int onquerytype(const char* type);
    // Other names.
    int ontypechange(const char* type) { return onquerytype(type); }
    int querytypechanged(const char* type) { return onquerytype(type); }
    int settype(const char* type) { return onquerytype(type); }

    // Appends name to the combo (nothing for null). 0.
    int addquerytype(const char* name);
    // Selects entry index of the combo and runs resetsearch (a selection
    // made in code sends no change notification): resetsearch's answer;
    // -1 without the combo or for an index it does not hold.
    int selecttype(int index);
    // The query-type text into buf (cut to size-1). 0; -1 without a buffer.
    int getquerytype(char* buf, int size);

    BOOL OnInitDialog() override;
    const char* getclassname() override { return "chdialog"; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnTypeChange() { resetsearch(); }
    DECLARE_MESSAGE_MAP()
};
