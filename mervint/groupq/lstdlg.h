#pragma once
// lstdlg (listing classification dialog, clstdlg): the query dialog
// "Listing Classification" (template 6075). One list (1352) holds a row
// per listing group of the listing master ("-lstmast"), sorted by name,
// each with a mark ticked by a click on its icon; the NSE is the row that
// stood last after the fill. The command carries the flags of the ticked
// groups and the NSE's tick:
//   <head> -bseflag{A,T} -nse{0|1} -awstmpl{spec}
//
// The NSE row is remembered by its item data, so a column click that
// re-sorts the list changes neither which flags are sent nor what "-nse"
// says. The dialog owns its master, list, image list and callback.
// Refusals: query message 13 ("listing group") for an empty tick list
// under "All Companies" or "n", 8 for options that do not fit; "And" and
// "Add data" send without checks. UI thread only; nothing throws.
#include "core/clistctrl.h"
#include "groupq/dlgkit.h"
#include "mfc/wnd/imagelist.h"
#include "query/cqdialog.h"
#include "recol/master.h"

class clstdlg : public cqdialog {
public:
    enum : int { kidd = 6075, klist = 1352 };
    enum : UINT { kiconoff = 151, kiconon = 156 };
    static constexpr char kverb[] = "QueryOnListingGroups";
    static constexpr char kword[] = "listing group";
    static constexpr int kflagsize = 200;  // the joined flags (199 characters)
    static constexpr int kflags = 200;     // flags a recall reads

    // The list's callback: a click on a row's icon flips its tick.
    using cdlist = groupq::cmarkcb;

    clstdlg();
    ~clstdlg() override;

    cdlist cb{&list, 0};
    clistctrl list{&cb, this, 0};
    CImageList images;
    crecol::cmaster master;
    int sortflag = 0;  // direction of the last column click

    // The item data of the NSE row; hasnse 0 while the list is empty.
    int nsedata() const noexcept { return nse_; }
    int hasnse() const noexcept { return hasnse_; }
    // The row standing for the NSE, or -1.
    int nserow() const;

    BOOL OnInitDialog() override;
    // "-lstmast": the master loaded and every record a row; the NSE row
    // remembered.
    void setmasters(const char* opt) override;
    // " -bseflag{} -nse{} -awstmpl{}": 0, or -1 when one does not fit.
    int getoptions(char* buf, int size) override;
    int validate(const char* code) override;
    int onand() override { return execute("a"); }
    int onadddata() override { return execute("ao"); }
    // "-bseflag" and "-nse" read, the dialog cleared, the base's recall,
    // then the rows of the flags (and the NSE) ticked. 0.
    int recallcmd(const char* text, int mode) override;
    int clearall() noexcept override;
    const char* getclassname() override { return "clstdlg"; }
    int exec(void* result, const char* verb, cvu::argcur& args) noexcept override;
    // The column click: the direction flips (the first click ascending).
    void sortcolumn(int column);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnAnd() { onand(); }
    afx_msg void OnOr() { onor(); }
    afx_msg void OnNot() { onnot(); }
    afx_msg void OnNewSheet() { onnewsheet(); }
    afx_msg void OnReplace() { onreplace(); }
    afx_msg void OnAddData() { onadddata(); }
    afx_msg void OnColumn(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void fill();
    int nse_ = 0;
    int hasnse_ = 0;
};
