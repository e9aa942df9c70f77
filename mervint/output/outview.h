#pragma once
// coutview (output view): the one view of the "output" document, where
// query results arrive as output sheets. Its client area is the sheet tab
// dialog (coutputdlg); every tab shows a sheet page (cmdlg) holding the
// sheets (coutv units of "outdu", made through the registry rtcout).
//
// showdata finds the sheet that shows a data name, or makes one of the
// kind, loads it ("update") and names its tab; addsheet makes a sheet and
// gives it a page and a tab; the lookups answer the on-top sheet by kind.
// The view keeps no sheet pointers: every lookup walks "outdu" again.
// Failures answer -1 and show nothing. UI thread only.
#include <cstdint>

#include "mfc/frame/view.h"
#include "output/outputdlg.h"

namespace cvu {
class cv;
}
class coutv;

class coutview : public CView {
    DECLARE_DYNCREATE(coutview)
public:
    static constexpr int kname = 200;      // data names: at most 199 characters
    static constexpr int kdvtitle = 20000; // a "dvtitle.list" title: at most 19999

    coutview();
    ~coutview() override;

    // The application's output view (the output template's), or null.
    static coutview* get();

    coutputdlg dlg;
    int sheetsperpage = 1;  // never changed: a page takes one sheet
    int rowsort = 1, colsort = 1;

    // Finds the sheet showing the data name (ignoring case; the newest
    // first) or makes one of the kind, sends it "update" with the kind's
    // load options and sets its status and tab from "dvtitle.list". 0; 0
    // and nothing done for a missing name or kind; -1 when the name is not
    // one plain file name (empty, ".", "..", a separator, a control
    // character, over 199 characters) or no sheet could be made; else the
    // non-zero answer of "update" (the sheet and its tab are removed).
    int showdata(const char* dataname, const char* kind, const char* text = nullptr, int flag = 0);
    // Makes a sheet of a grid kind or "Chart" (exact names, registered in
    // rtcout), on a new page with a new tab unless the current page has
    // room; brings it to front. 0 with the unit in *out (when given), -1.
    int addsheet(cvu::cv** out, const char* kind, int ignored = 0);

    // The on-top sheet, and the on-top sheet when it is of a group (else
    // null).
    coutv* getontop() const;
    coutv* getgridsheet() const;
    coutv* getchartsheet() const;
    coutv* getnewssheet() const;
    coutv* gettextsheet() const;
    coutv* gettranscriptsheet() const;
    coutv* getratingssheet() const;
    // When the on-top sheet is of the group: its unit into *out and its
    // canprint; else 0 with *out untouched.
    int gridavailable(cvu::cv** out) const;
    int chartavailable(cvu::cv** out) const;
    int newsavailable(cvu::cv** out) const;
    // The verb to the on-top sheet of the grid, news, text, transcript,
    // ratings or chart group: its answer, or -1 without one.
    int sendtextverb(const char* verb);
    // The tab dialog's refreshstatus (0) and deleteontop.
    int refreshstatus();
    int deletesheet();

    // The data name of a sheet's data path: the file-name part cut before
    // its first "." (at most 199 characters) into out; out.
    static char* dataname(char* out, int size, const char* path) noexcept;
    // The group tests (exact names).
    static int isgridkind(const char* kind) noexcept;
    static int ischartkind(const char* kind) noexcept;

    void OnDraw(CDC* dc) override;
    void OnActivateView(BOOL activate, CView* activate_view, CView* deactive_view) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    // The load options of a kind into out (empty for kinds without them).
    static void loadoptions(char* out, int size, const char* kind);
    // "iscurrent" 1: 4, then 3 or 2 by the pending-commands flag; else 1.
    static void applycurrent(coutv* sheet, int iscurrent);
};
