// ctickbardlg: the ticker bar's pages, notices, timers and layout.
#include "link/ui/ctickbardlg.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "shared/frameutil.h"
#include "mfc/wnd/ddx.h"
#include "link/net/downloader.h"
#include "link/net/user.h"
#include "link/net/webtask.h"
#include "settings/cwini.h"
#include "settings/cwinitypes.h"
#include "textutil/ascii.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "link/ui/clienthost.h"
#include "win32/files.h"
#include "win32/ui.h"

// Runs a caption strip off files and timers: pages are written or fetched as files, then two
// embedded browsers navigate to them. A notice goes through addmsg, which writes the page, records
// its key as the one on show and, for mode 1, in the standing list; onrotate later feeds each
// stored entry back through addmsg. OnTimer splits three timer ids between rotation, the hourly
// fetch and the one-second status check. The fetch methods only refresh files and the time-stamp,
// so start calls addmsg between them to put a new server page on show. Live bars form a linked
// list through prevbar_, whose head is what current returns.
static_assert(ctickbardlg::IDD == IDD_TICKERBAR);
static_assert(ctickbardlg::kplainicon == IDI_NEWOUTPUTS);
static_assert(ctickbardlg::klitcon == IDI_NEWOUTPUTS_LIT);

namespace {

// Both hooks are shared by the whole program, not held per bar, and stay null until another module
// sets them, so each use tests for null first.
ctickbardlg::captionfn captionhook = nullptr;
ctickbardlg::commandfn newoutputshook = nullptr;
ctickbardlg* bars = nullptr;  // bars with a window, newest first

// The text with "&", "<", ">" and '"' as entities.
std::string escaped(const char* text) {
    // Works one character at a time on the source, so the "&" of an entity just written is not
    // escaped again: "a<b&c" becomes "a&lt;b&amp;c".
    std::string out;
    for (const char* c = text; *c; ++c) {
        switch (*c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += *c;
        }
    }
    return out;
}

bool exists(const char* path) { return win32::access(path, F_OK) == 0; }

// Reads the setting anew at each call, so a change takes effect at the next status tick. A missing
// setting counts as notifications on.
int notificationsoff() {
    cwini* item = winifind("On_Merovanix_Start_Up", "DisableAllNotifications");
    // The quick way reads the number behind a cwinisi item directly. An item of another type, or
    // one with no number behind it, is turned into text and parsed, where text that is not a
    // number gives 0. The cast of a null item is null too, so the missing case falls through to
    // the test below.
    auto* flag = dynamic_cast<cwinisi*>(item);
    if (flag && flag->getptr()) return *flag->getptr() != 0;
    if (!item) return 0;
    char text[40] = "";
    item->totext(text, sizeof text, nullptr);
    return std::atoi(text) != 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(ctickbardlg, CDialogEx)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_BN_CLICKED(ctickbardlg::krefresh, &ctickbardlg::OnRefresh)
    ON_BN_CLICKED(ctickbardlg::knewoutputs, &ctickbardlg::OnNewOutputs)
END_MESSAGE_MAP()

void ctickbardlg::setcaptionhook(captionfn fn) noexcept { captionhook = fn; }
void ctickbardlg::setnewoutputshook(commandfn fn) noexcept { newoutputshook = fn; }
ctickbardlg* ctickbardlg::current() noexcept { return bars; }

ctickbardlg::ctickbardlg(CWnd* parent) : CDialogEx(static_cast<UINT>(IDD), parent) {}

ctickbardlg::~ctickbardlg() {
    // Walks the links by address, so the head and a middle bar are unlinked by the same
    // assignment. A bar whose window was destroyed has already left the list in OnDestroy; the
    // walk then finds nothing and changes nothing.
    for (ctickbardlg** p = &bars; *p; p = &(*p)->prevbar_) {
        if (*p == this) {
            *p = prevbar_;
            break;
        }
    }
}

// Binds the two browser members to their controls. Until this has run they have no window, which
// is why addmsg, onstatus and layout test GetSafeHwnd before using them.
void ctickbardlg::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, kticker, ticker_);
    DDX_Control(dx, kstatus, status_);
}

void ctickbardlg::pathin(char* dst, int size, const char* folder, const char* name) {
    std::snprintf(dst, static_cast<std::size_t>(size), "%s/%s", folder, name);
}

BOOL ctickbardlg::OnInitDialog() {
    // The base call runs the data exchange that attaches ticker_ and status_, so it has to come
    // before layout and addmsg, which would otherwise skip the browsers.
    CDialogEx::OnInitDialog();
    prevbar_ = bars;
    bars = this;
    // Without the New Outputs button there is no status timer, so onstatus is not run by the timer
    // and the status page stays unwritten.
    if (GetDlgItem(knewoutputs)) {
        plain_ = AfxLoadIconRes(kplainicon);
        lit_ = AfxLoadIconRes(klitcon);
        seticon(plain_);
        // Starts at 1 so that the first tick that finds the notifier's file shows the lit icon at
        // once.
        blink_ = 1;
        SetTimer(kstatustimer, ksecondms);
    }
    SetTimer(khourly, khourms);
    layout();
    addmsg(nullptr, -1, nullptr, nullptr);
    return TRUE;
}

// Both are empty so that Enter and Escape cannot close a bar that lives inside the frame.
void ctickbardlg::OnOK() {}
void ctickbardlg::OnCancel() {}

void ctickbardlg::seticon(HICON icon) {
    if (auto* button = static_cast<CButton*>(GetDlgItem(knewoutputs))) {
        button->SetIcon(icon);
        // Set only when the button exists, so shown_ is the icon really on the button.
        shown_ = icon;
    }
}

// The colour goes into the page's markup as it stands, so anything that could end the attribute or
// the style is refused whole, not trimmed. "#657383" and "white" pass; "red;x" fails at the
// semicolon, a lone "#" fails because no character follows it, and 21 characters fail at index 20.
const char* ctickbardlg::safecolour(const char* colour) noexcept {
    if (!colour) return nullptr;
    const char* c = colour[0] == '#' ? colour + 1 : colour;
    int n = 0;
    for (; c[n]; ++n)
        if (!tu::isalnum(c[n]) || n >= 20) return nullptr;
    return n >= 1 ? colour : nullptr;
}

int ctickbardlg::writepage(const char* path, const char* message, const char* background, const char* font) {
    if (!path || !*path) return -1;
    std::FILE* f = win32::fopen(path, "wb");
    if (!f) return -1;
    const char* bg = safecolour(background);
    const char* fg = safecolour(font);
    // Large enough for the longest result: "color:" is 6, an accepted colour at most 21 with its
    // "#", and the terminator 1, so 28 of 40.
    char colour[40];
    std::snprintf(colour, sizeof colour, "color:%s", fg ? fg : kdefaultfg);
    const bool msg = message && *message;
    std::fprintf(f, "<html>\n <head>\n  <title>Ticker Page</title>\n </head>\n");
    std::fprintf(f, " <body bgcolor= '%s' scroll= 'no'>\n", bg ? bg : kdefaultbg);
    // A message slides up once and stays readable; the default text, being longer, uses the
    // marquee's ordinary sideways scroll.
    if (msg) {
        std::fprintf(
            f,
            "  <marquee style= 'font-family:Times New Roman; %s; font-size:15px; position:relative; top: "
            "-15px; left: -10px;' height= 18 direction= 'up' behavior= 'slide' scrolldelay=10 "
            "scrollamount=2>\n",
            colour);
    } else {
        std::fprintf(
            f,
            "  <marquee style= 'font-family:Times New Roman; %s; font-size:15px; position:relative; top: "
            "-15px; left: -10px;' scrolldelay=10 scrollamount=2>\n",
            colour);
    }
    std::fprintf(
        f,
        "   <div onmousedown='return false;' onselectstart='return false;' oncontextmenu='return false;'>\n");
    std::fprintf(f, "    <b>\n");
    if (msg) {
        // The length is capped before escaping, so the cut cannot fall inside an entity; the text
        // on the page may grow longer than the cap.
        const std::string text(message, strnlen(message, kmaxmessage));
        std::fprintf(f, "    %s\n", escaped(text.c_str()).c_str());
    } else {
        const std::string home = escaped(glob.deploy.homepage);
        std::fprintf(f, "    To seek clarification on content and operations, visit \n");
        std::fprintf(f, "     <a href= '%s' target= '_blank' style= 'color: #E0FFFF'>%s</a>\n", home.c_str(),
                     home.c_str());
    }
    std::fprintf(f, "    </b>\n   </div>\n  </marquee>\n </body>\n</html>\n");
    // The error flag is read before the close, and fclose runs whatever its value, so the file is
    // not left open. A failure of either gives -1, and addmsg then does not navigate to a
    // half-written page.
    const bool ok = !std::ferror(f);
    return std::fclose(f) == 0 && ok ? 0 : -1;
}

int ctickbardlg::isstale(const char* path) {
    struct ::stat st {};
    if (!path || !*path || win32::stat(path, &st) != 0) return 1;
    // Compares calendar days and not an age of 24 hours: a page written at 23:59 is stale two
    // minutes later.
    const std::time_t when = st.st_mtime, now = std::time(nullptr);
    std::tm a{}, b{};
    if (!localtime_r(&when, &a) || !localtime_r(&now, &b)) return 1;
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday ? 0 : 1;
}

// The key is a notice's identity in entries_ and onshow_. Null and "" give the same key, and a
// notice without texts gives "~~", never "". Text beyond the buffer is cut, so callers must use
// buffers of the same size, kentry, for two keys to compare equal.
void ctickbardlg::makekey(char* key, int size, const char* message, const char* background,
                          const char* font) {
    std::snprintf(key, static_cast<std::size_t>(size), "%s~%s~%s", message ? message : "",
                  background ? background : "", font ? font : "");
}

// Mode 0 only removes. Every other call first clears onshow_, then picks a page: the message's
// own, the server's page when it is of today, or the default one. The page path stays empty when
// writing failed, and the browser then keeps what it shows.
void ctickbardlg::addmsg(const char* message, int mode, const char* background, const char* font) {
    char page[cglob::kfolder + 20] = "";
    char ticker[cglob::kfolder + 20];
    pathin(ticker, sizeof ticker, glob.workdir, "ticker");
    if (mode == 0) {
        // Taken down: off the standing list, and off the ticker when it is
        // the one on show (a "please wait" line once its wait is over).
        char key[kentry];
        makekey(key, sizeof key, message, background, font);
        removemsg(message, background, font);
        // The nested call shows the usual page. It cannot come back here, as it passes mode -1,
        // and onshow_ is "" whenever the usual page is up, which no key built by makekey equals.
        if (std::strcmp(key, onshow_) == 0) addmsg(nullptr, -1, nullptr, nullptr);
        return;
    }
    onshow_[0] = 0;
    if (message && *message) {
        if (exists(ticker)) win32::unlink(ticker);
        if (writepage(ticker, message, background, font) == 0) strncpyz(page, ticker);
        makekey(onshow_, sizeof onshow_, message, background, font);
        if (mode == 1) {
            // onrotate shows stored entries with mode 1 as well; this search is what keeps each
            // rotation from adding its entry again. When the list is full the message is still
            // shown but not kept.
            bool found = false;
            for (int i = 0; i < count_ && !found; ++i) found = std::strcmp(entries_[i], onshow_) == 0;
            if (!found && count_ < kmaxmsgs) strncpyz(entries_[count_++], onshow_);
        }
        // Setting a timer with an id already in use replaces its period, so each message starts
        // its own three seconds.
        if (GetSafeHwnd()) SetTimer(krotate, kshowms);
    } else {
        char server[cglob::kfolder + 20];
        pathin(server, sizeof server, glob.tmpdir, "msgticker");
        if (isstale(server) == 0) {
            strncpyz(page, server);
        } else {
            if (exists(ticker)) win32::unlink(ticker);
            if (writepage(ticker, nullptr, background, font) == 0) strncpyz(page, ticker);
        }
        // Only an empty list sets the long period here. With standing messages the caller's period
        // must survive, such as the minute onrotate has just set.
        if (count_ == 0 && GetSafeHwnd()) SetTimer(krotate, khourms);
    }
    if (page[0] && ticker_.GetSafeHwnd()) {
        ticker_.Navigate(page);
        ticker_.Invalidate();
    }
}

void ctickbardlg::removemsg(const char* message, const char* background, const char* font) {
    char key[kentry];
    makekey(key, sizeof key, message, background, font);
    for (int i = 0; i < count_; ++i) {
        if (std::strcmp(entries_[i], key) != 0) continue;
        // The last entry fills the gap, so the entries in use stay at 0 to count_ - 1 but their
        // order changes. rotation_ is not touched; onrotate copes with one that is now past the
        // end.
        if (i != count_ - 1) strncpyz(entries_[i], entries_[count_ - 1]);
        entries_[count_ - 1][0] = 0;
        --count_;
        return;
    }
}

void ctickbardlg::onrotate() {
    if (count_ == 0) {
        // Reached after a message shown once with nothing standing: the short timer ends here, and
        // addmsg sets it again with the hourly period.
        KillTimer(krotate);
        addmsg(nullptr, -1, nullptr, nullptr);
        return;
    }
    // One round shows entries 0 to count_ - 1 and then the usual page. With two entries rotation_
    // goes 0, 1, 2; at 2 it returns to 0 and the usual page gets its minute. The next tick shows
    // entry 0, and addmsg brings back the three-second period.
    if (rotation_ >= count_) {
        rotation_ = 0;
        SetTimer(krotate, kdefaultms);
        addmsg(nullptr, -1, nullptr, nullptr);
        return;
    }
    // message~background~font, empty fields kept.
    const char* e = entries_[rotation_];
    // Only an entry with exactly two "~" can be split without doubt. Any other is passed over, and
    // rotation_ still moves on, so it cannot hold up the round.
    const char* t1 = std::strchr(e, '~');
    const char* t2 = t1 ? std::strchr(t1 + 1, '~') : nullptr;
    if (t1 && t2 && !std::strchr(t2 + 1, '~')) {
        const std::string text(e, static_cast<std::size_t>(t1 - e));
        const std::string bg(t1 + 1, static_cast<std::size_t>(t2 - t1 - 1));
        const std::string fg(t2 + 1);
        addmsg(text.c_str(), 1, bg.empty() ? nullptr : bg.c_str(), fg.empty() ? nullptr : fg.c_str());
    }
    ++rotation_;
}

void ctickbardlg::onhourly() {
    // Nothing is fetched before a login or while the downloader is busy; the hour is then skipped,
    // not made up later.
    if (!getclientuser().getloginid()[0] || getdownloader().busy) return;
    fetchmsgticker();
    fetchtimestamp();
}

int ctickbardlg::fetchmsgticker() {
    char path[cglob::kfolder + 20];
    pathin(path, sizeof path, glob.tmpdir, "msgticker");
    int flag = 0;
    const int rc = getclientwebtask().dfileusingmd5(nullptr, glob.tmpdir, "masters~msgticker", &flag, 0);
    if (rc == -1) {
        // Removing the page makes isstale report 1, so the next addmsg falls back to the default
        // page.
        win32::unlink(path);
        return rc;
    }
    // The check runs after every result but -1, so it also covers a page left from an earlier
    // fetch. It keeps a reply that is not a page, such as a line of error text, off the ticker.
    if (std::FILE* f = win32::fopen(path, "rb")) {
        char line[2000] = "";
        if (!std::fgets(line, sizeof line, f)) line[0] = 0;
        std::fclose(f);
        strtrimlr(line, line, " \r\n\t");
        if (!strieq(line, "<html>")) win32::unlink(path);
    }
    return rc;
}

int ctickbardlg::fetchtimestamp() {
    char path[cglob::kfolder + 20];
    pathin(path, sizeof path, glob.tmpdir, "statusinfo.txt");
    // The old file goes first, so a download that writes nothing cannot pass off the previous
    // time-stamp as new.
    win32::unlink(path);
    if (getclientwebtask().downlfileas(path, "getlastupdtstr", "", nullptr, "txt") != 0) return -1;
    std::FILE* f = win32::fopen(path, "rb");
    if (!f) return -1;
    char line[20] = "";
    if (!std::fgets(line, sizeof line, f)) line[0] = 0;
    std::fclose(f);
    line[std::strcspn(line, "\r\n")] = 0;
    if (!line[0]) return -1;
    strncpyz(glob.dbtimestamp, line);
    // The line must be a date and a time in digits with exactly one "_" between them. The time is
    // taken apart by division: 143005 gives 14, then 1430 % 100 = 30, then 5, shown as (14:30:05).
    const char* under = std::strchr(line, '_');
    if (!under || std::strchr(under + 1, '_')) return -1;
    const long date = std::strtol(line, nullptr, 10);
    const long time = std::strtol(under + 1, nullptr, 10);
    char day[200] = "";
    formatdate(day, "R3 %b %Y", static_cast<std::int32_t>(date));
    char text[300];
    std::snprintf(text, sizeof text, "Database Timestamp: %s,(%02d:%02d:%02d)", day,
                  static_cast<int>(time / 10000), static_cast<int>(time / 100 % 100),
                  static_cast<int>(time % 100));
    dlog("Merovanix %s", text);
    if (win32::has_main_window() && captionhook) captionhook(text);
    return 0;
}

// One tick works out a state: 0 while the notifier's status file exists, 1 with notifications off,
// 2 without the file. States 1 and 2 show a small page of their own, written only when the state
// changes, so the browser does not reload each second.
void ctickbardlg::onstatus() {
    int state = 0;
    const char* text = "";
    if (notificationsoff()) {
        state = 1;
        text = "All Alerts Disabled";
        seticon(plain_);
    } else {
        char prog[cglob::kfolder + 20], pend[cglob::kfolder + 20];
        pathin(prog, sizeof prog, glob.tmpdir, glob.progfile);
        pathin(pend, sizeof pend, glob.tmpdir, glob.pendstat);
        // The file's mere existence is the signal. While it is there the icon changes on every
        // tick; once it is gone the plain icon returns at the next tick.
        if (exists(prog)) {
            seticon(blink_ ? lit_ : plain_);
            blink_ = !blink_;
        } else {
            seticon(plain_);
        }
        struct ::stat st {};
        if (win32::stat(pend, &st) == 0) {
            // Forgetting the last state here makes the "Queued: 0" page be written again when the
            // status file goes away.
            laststate_ = 0;
            // The page is loaded again only when the file's modification time differs from the one
            // last shown.
            if (static_cast<std::int64_t>(st.st_mtime) != lasttime_) {
                lasttime_ = st.st_mtime;
                if (status_.GetSafeHwnd()) {
                    status_.Navigate(pend);
                    status_.Invalidate();
                }
            }
        } else {
            state = 2;
            text = "Queued: 0, Processing: 0";
        }
    }
    if ((state == 1 || state == 2) && state != laststate_) {
        laststate_ = state;
        char page[cglob::kfolder + 20];
        pathin(page, sizeof page, glob.tmpdir, "dis_alerts");
        if (std::FILE* f = win32::fopen(page, "wb")) {
            std::fprintf(
                f,
                "<html>\n<body bgcolor=\"blue\" scroll=\"no\">\n<div style= \"position:absolute; top: 1px; "
                "left:4px;\">\n<p><font face= \"Arial\" color=\"white\" "
                "size=2>%s</font></p>\n</div>\n</body>\n"
                "</html>\n",
                text);
            std::fclose(f);
        }
        if (exists(page) && status_.GetSafeHwnd()) {
            status_.Navigate(page);
            status_.Invalidate();
        }
    }
}

void ctickbardlg::start() {
    // The fetch comes before addmsg, which looks at the file on disk to choose between the
    // server's page and the default.
    fetchmsgticker();
    addmsg(nullptr, -1, nullptr, nullptr);
    fetchtimestamp();
}

void ctickbardlg::OnTimer(UINT_PTR id) {
    if (id == krotate)
        onrotate();
    else if (id == khourly)
        onhourly();
    else if (id == kstatustimer)
        onstatus();
}

// Places the controls from the right edge inwards, and the ticker takes what is left. With a bar
// 1000 wide, a button of 100, a status page of 300 and Refresh ending at 80, the status page
// starts at 600 and the ticker runs from 82 with a width of 518.
void ctickbardlg::layout() {
    if (!GetSafeHwnd()) return;
    CRect bar, refresh, button, status;
    GetClientRect(&bar);
    CWnd* r = GetDlgItem(krefresh);
    CWnd* b = GetDlgItem(knewoutputs);
    // A size message can arrive before the controls exist; there is nothing to place then.
    if (!r || !b) return;
    auto sized = [this](CWnd* w, CRect& rc) {
        w->GetWindowRect(&rc);
        ScreenToClient(&rc);
    };
    sized(r, refresh);
    sized(b, button);
    if (status_.GetSafeHwnd()) {
        sized(&status_, status);
        const int x = bar.right - button.Width() - status.Width();
        status_.MoveWindow(x, 0, status.Width(), status.Height(), TRUE);
        // The rectangle still holds the old position; the ticker's width below is reckoned from
        // the new one.
        status.MoveToXY(x, 0);
    } else {
        // Without a status browser an empty rectangle at the button's left edge stands in, so the
        // ticker reaches up to the button.
        status.SetRect(bar.right - button.Width(), 0, bar.right - button.Width(), bar.bottom);
    }
    if (ticker_.GetSafeHwnd()) {
        b->MoveWindow(bar.right - button.Width(), 0, button.Width(), button.Height(), TRUE);
        const int left = refresh.right + 2;
        // In a narrow bar the difference turns negative; the ticker then gets width 0.
        ticker_.MoveWindow(left, 0, status.left - left > 0 ? status.left - left : 0, bar.Height(), TRUE);
    }
}

void ctickbardlg::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    layout();
}

void ctickbardlg::OnRefresh() { start(); }

void ctickbardlg::OnNewOutputs() {
    if (newoutputshook) newoutputshook();
}

void ctickbardlg::OnDestroy() {
    char ticker[cglob::kfolder + 20];
    pathin(ticker, sizeof ticker, glob.workdir, "ticker");
    if (exists(ticker)) win32::unlink(ticker);
    // Leaves the list while the object still exists, so current does not return a bar without a
    // window.
    for (ctickbardlg** p = &bars; *p; p = &(*p)->prevbar_) {
        if (*p == this) {
            *p = prevbar_;
            break;
        }
    }
    prevbar_ = nullptr;
    CDialogEx::OnDestroy();
}
