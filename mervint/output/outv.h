#pragma once
// coutv (output sheet unit): the layer between the view unit (cvu::cv) and
// the output sheet classes. Every grid and chart sheet of the output view
// is one; it carries what the view and its tab dialog work with (tab title,
// caption, status, page, on-top flag, tab number) and answers the verbs
// that find, make, bring to front and delete the sheets of the list
// "outdu".
//
// The output library calls a sheet's operations (its data path, loading,
// copy, zoom, the chart's 3D view and editor, ...) as the virtual functions
// below, which the sheet classes override; the verbs of the same names in
// exec are for the callers below the output library, which know a sheet
// only as a view unit. The sheet class owns its coutv; the page (cmdlg)
// only points at it and sends it "delete" when it removes it. Exactly one sheet of the program
// carries the on-top flag once one was brought to front; the flag moves
// only through makeontop, the status only through setstatus. Failures
// answer -1 and change nothing. UI thread only.
#include <cstdint>

#include "core/vu/cvu.h"

class CWnd;

// Tab status of a sheet (the names are the system's own).
enum : std::int32_t {
    TB_NONE = 0,      // no status
    TB_BLANK = 1,     // an ordinary sheet
    TB_CURNT = 2,     // the current sheet of its kind
    TB_DIMCURNT = 3,  // the current sheet of its kind while the server holds queued commands
    TB_BLANKALL = 4,  // an order to setstatus: every sheet of this kind becomes TB_BLANK
};

class coutv : public cvu::cv {
public:
    static constexpr int ktitle = 200;  // title and caption: at most 199 characters
    static constexpr int kpath = 1024;  // the sheet class's own path: at most 1023

    // An ordinary sheet, off top, on no page and no tab. list as cv's.
    explicit coutv(const char* list = nullptr) noexcept;
    ~coutv() override;

    // The sheet verbs first (case-sensitive, in this order; every walk is
    // over "outdu" from its newest unit, the on-top sheet the first met
    // with the flag), then cv::exec:
    //   "saveas" (path)       the on-top sheet's saveas; 0
    //   "getcurdv" (kind)     the first sheet named kind with status 2
    //                         into *(cvu::cv**)result, nothing when none; 0
    //   "getticket" (ticket)  the sheet with that ticket into the result;
    //                         0, or -1 (nothing written) when none has it
    //   "getactivedv" (kind)  as "getcurdv"
    //   "createdv" (kind, page)  a new sheet of that kind through rtcout
    //                         with "<kind>|outdu" into the result; -1 when
    //                         the kind is not registered or creation fails
    //   "clearontop"          the on-top sheet's clear; 0
    //   "getontop"            the on-top sheet into the result (nothing
    //                         when none); 0
    //   "delete"              the registry entry of this sheet's name
    //                         destroys it; -1 (nothing done) when the name
    //                         is no registered kind
    //   "setparent" (page)    setparent
    //   "makeontop"           makeontop's answer
    //   "isontop"             1 when on top, else 0
    // A verb whose result pointer is null writes nothing.
    int exec(void* result, const char* verb, cvu::argcur& args) noexcept override;

    // The two hooks of the sheet classes; neither does anything here (0).
    // The first is called by a sheet class after it made or cleared itself,
    // the second is the target of "saveas".
    virtual int onsheet(int code) noexcept;
    virtual int saveas(const char* path) noexcept;

    // ---- the sheet operations ----
    // A sheet class overrides those it has and answers the verb of the same
    // name in its exec through them. Here each does nothing and answers -1
    // (a sheet without the operation), as exec answers a verb no class
    // knows.
    // The path of the sheet's data (its file pair "<path>.f"/"<path>.v")
    // into buf, cut to size-1 ("getrcspath").
    virtual int getrcspath(char* buf, int size) noexcept;
    // path becomes the sheet's data path ("resetfvpath").
    virtual int resetfvpath(const char* path) noexcept;
    // Loads the sheet's data with the output options ("update").
    virtual int update(const char* options) noexcept;
    // The sheet onto the clipboard ("copy").
    virtual int copy() noexcept;
    // 0 when the sheet can zoom now ("canzoom"); the zoom steps ("zoomin",
    // "zoomout", "zoomnormal").
    virtual int canzoom() noexcept;
    virtual int zoomin() noexcept;
    virtual int zoomout() noexcept;
    virtual int zoomnormal() noexcept;
    // Mailing labels of the selected rows ("labels").
    virtual int labels() noexcept;
    // The sheet's notes ("notes"): no sheet class keeps notes yet.
    virtual int notes() noexcept;
    // The chart's 3D view on or off ("3dview"); the chart editor at a page
    // ("charteditor").
    virtual int view3d() noexcept;
    virtual int charteditor(int tab) noexcept;

    // A non-null page becomes the sheet's page (null keeps the one it has);
    // 0.
    int setparent(CWnd* parent) noexcept;

    // 0-3 are stored; 4 (TB_BLANKALL) makes every "outdu" sheet named as
    // this one, this one included, TB_BLANK; anything else stores TB_BLANK.
    void setstatus(int value) noexcept;
    // Brings the sheet to front: every other sheet loses the flag; when
    // this one had it already -1 and nothing else happens to it; otherwise
    // it takes the flag, the view's tab dialog hears ontopready, the tab of
    // this sheet's number loses its highlight and the view's document title
    // becomes the caption. 0.
    int makeontop() noexcept;
    // Before this sheet is deleted: the sheet made right after it (the unit
    // just before it in the global list, when that is an output sheet with
    // nothing made in between), else the sheet after the on-top one, comes
    // to front. 0.
    int passontop() noexcept;

    // The on-top sheet of "outdu", or null.
    static coutv* findontop() noexcept;
    // The unit as an output sheet, or null.
    static coutv* of(cvu::cv* unit) noexcept;

    char title[ktitle] = {};    // the text of the sheet's tab (the view writes it)
    char caption[ktitle] = {};  // the document title while the sheet is in front
    char pathtext[kpath] = {};  // the sheet class's own path (the chart file)
    std::int32_t status = TB_BLANK;
    CWnd* page = nullptr;  // the page that holds the sheet ("setparent")
    int ontop = 0;
    std::int32_t tabno = -1;  // the index of the tab whose page holds it
};
