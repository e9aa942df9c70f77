#pragma once
// ctickbardlg (ticker bar): the strip in the main frame's caption bar. From
// left to right: Refresh, a browser with the ticker page (the application's
// notices and the server's message page as an HTML marquee), a browser with
// the status page (queued and running queries, from the notifier's files),
// and the NEW OUTPUTS button that blinks while the notifier reports new
// outputs and opens them when clicked.
//
// Notices: addmsg mode 1 shows a message and keeps it as a standing
// message (at most 50, no duplicates), mode 0 takes one down (and off the
// ticker when it is the message on show, which the usual page replaces),
// mode -1 shows it once. Standing messages rotate every three seconds, then the
// default or server page shows for a minute. Every hour the bar fetches the
// server's message page and the database time-stamp, which goes to the
// main frame's status bar through the caption hook. Pages the bar writes
// carry the message as text: "&", "<", ">" and '"' are escaped, and a
// colour is taken only when it is "#" and up to 20 letters and digits; the
// server's own message page is shown as the server wrote it.
//
// The main frame and the output library reach the bar and its commands
// through hooks (setcaptionhook, setnewoutputshook); current() is the bar
// whose window exists. No message box. UI thread only.
#include <cstdint>

#include "mfc/wnd/controls.h"
#include "mfc/wnd/dialog.h"
#include "web/webbrowser.h"

class ctickbardlg : public CDialogEx {
public:
    enum { IDD = 435 };
    static constexpr int krefresh = 1828;
    static constexpr int kticker = 1829;
    static constexpr int kstatus = 1077;
    static constexpr int knewoutputs = 1006;
    static constexpr int kplainicon = 390;
    static constexpr int klitcon = 393;
    static constexpr int kmaxmsgs = 50;
    static constexpr int kentry = 2000;        // an entry: 1,999 characters
    static constexpr int kmaxmessage = 19994;  // a message on the page
    static constexpr UINT_PTR krotate = 100;
    static constexpr UINT_PTR khourly = 200;
    static constexpr UINT_PTR kstatustimer = 300;
    static constexpr UINT kshowms = 3000;
    static constexpr UINT kdefaultms = 60000;
    static constexpr UINT khourms = 3600000;
    static constexpr UINT ksecondms = 1000;
    static constexpr const char* kdefaultbg = "#657383";
    static constexpr const char* kdefaultfg = "white";

    // The main frame's status-bar text; New Outputs (set by the output
    // library that owns the command; without a hook the button does
    // nothing).
    using captionfn = void (*)(const char* text);
    using commandfn = void (*)();
    static void setcaptionhook(captionfn fn) noexcept;
    static void setnewoutputshook(commandfn fn) noexcept;
    // The bar whose window exists (the newest), else null.
    static ctickbardlg* current() noexcept;

    explicit ctickbardlg(CWnd* parent = nullptr);
    ~ctickbardlg() override;

    BOOL OnInitDialog() override;

    // Shows a message (null or "": the server's page of today, else the
    // default page) and keeps (1) or only shows (-1) it; 0 takes it down
    // and shows nothing new unless it was on show, when the usual page
    // comes instead. Colours may be null or "".
    void addmsg(const char* message, int mode, const char* background, const char* font);
    // Takes the standing message with these texts down: the last entry
    // moves into its place.
    void removemsg(const char* message, const char* background, const char* font);
    // Fetches the server's message page, shows the page, fetches the
    // database time-stamp.
    void start();
    // The server's message page into "<temp>/msgticker" when it changed;
    // a failed fetch or a page whose first line is not "<html>" removes it.
    // The fetch's result.
    int fetchmsgticker();
    // "statusinfo.txt" from the server: the global time-stamp and the
    // status-bar text. 0, or -1 when nothing usable came.
    int fetchtimestamp();

    // The ticker page of a message (null or "": the default text with the
    // home page) written anew at path. 0, or -1 when it cannot be written.
    static int writepage(const char* path, const char* message, const char* background, const char* font);
    // 1 for a missing path or file, or one not modified today (local
    // dates); 0 when modified today.
    static int isstale(const char* path);
    // The colour when it is "#" and 1 to 20 letters and digits (the "#"
    // optional), else null.
    static const char* safecolour(const char* colour) noexcept;

    // The timers' steps (also for the tests).
    void onrotate();
    void onhourly();
    void onstatus();

    // What the tests read.
    int count() const noexcept { return count_; }
    const char* entry(int i) const noexcept { return i >= 0 && i < count_ ? entries_[i] : ""; }
    int rotation() const noexcept { return rotation_; }
    int laststate() const noexcept { return laststate_; }
    // The message on show ("message~background~font"; "" the usual page).
    const char* onshow() const noexcept { return onshow_; }
    int blink() const noexcept { return blink_; }
    HICON shownicon() const noexcept { return shown_; }
    HICON plainicon() const noexcept { return plain_; }
    HICON liticon() const noexcept { return lit_; }
    CWebBrowser2& tickerbrowser() noexcept { return ticker_; }
    CWebBrowser2& statusbrowser() noexcept { return status_; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnRefresh();
    afx_msg void OnNewOutputs();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    static void makekey(char* key, int size, const char* message, const char* background, const char* font);
    void seticon(HICON icon);
    void layout();
    // "<folder>/<name>" into dst.
    static void pathin(char* dst, int size, const char* folder, const char* name);

    HICON plain_ = nullptr;
    HICON lit_ = nullptr;
    HICON shown_ = nullptr;
    int blink_ = 0;
    char entries_[kmaxmsgs][kentry] = {};
    int count_ = 0;
    char onshow_[kentry] = {};
    int rotation_ = 0;
    int laststate_ = 0;
    std::int64_t lasttime_ = 0;
    CWebBrowser2 ticker_;
    CWebBrowser2 status_;
    ctickbardlg* prevbar_ = nullptr;
};
