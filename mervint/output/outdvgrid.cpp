// coutdvgrid: construction, registration, set-up, the verbs, the cell
// texts and the window hooks (right click, keys, resizing, copy).
#include "output/outdvgrid.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/cmsgdlg.h"
#include "core/rtc.h"
#include "core/svc/svcaggregate.h"
#include "settings/cwini.h"
#include "fields/ffvf.h"
#include "shared/frameutil.h"
#include "mfc/base/cmdids.h"
#include "mfc/wnd/findreplace.h"
#include "mfc/wnd/menu.h"
#include "mfc/wnd/tabctrl.h"
#include "output/mdlg.h"
#include "rcs/gdspec.h"
#include "rcs/wrcs.h"
#include "streams/fdio.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"

namespace {

// These registrars are namespace-scope objects, so the four kinds enter rtcout during static
// initialisation, before any code asks the registry for a sheet by its kind name.
trtc<coutdvgrid> regcompany(&rtcout, "Company Sheet");
trtc<coutdvgrid> regindex(&rtcout, "Index Sheet");
trtc<coutdvgrid> regaggregates(&rtcout, "Aggregates Sheet");
trtc<coutdvgrid> regaggindicator(&rtcout, "Aggregate Indicator Sheet");

// A plain function with the signature of the sendcmd pointer, because the address of a member
// function of glob could not be stored there.
int globsend(const char* cmd, int plan) { return glob.sendcmd(cmd, plan); }

// The caption and count label of each kind.
struct kindtext {
    const char* kind;
    const char* caption;
    const char* label;
};
// Searched from the top by kind. The last two kinds share a caption but not a count label: one
// counts sets, the other companies.
constexpr kindtext kkinds[] = {
    {"Company Sheet", "Output Sheet of Companies", "No. of Companies"},
    {"Index Sheet", "Output Sheet of Indices", "No. of Indices"},
    {"Aggregates Sheet", "Output Sheet of Sets", "No. of Companies"},
    {"Aggregate Indicator Sheet", "Output Sheet of Sets in columns", "No. of Sets"},
    {"Aggregate Year Sheet", "Output Sheet of Sets in columns", "No. of Companies"},
};

// The length limit of 1 << 20 is far above any kind name, so the comparison covers the whole text,
// ignoring case. A null kind matches no entry. The result points into the static table and stays
// valid.
const kindtext* findkind(const char* kind) {
    for (const auto& k : kkinds)
        if (kind && stricmpn(kind, k.kind, 1 << 20) == 0) return &k;
    return nullptr;
}

// Menu ids of the sheet's popup (menu 170).
enum : UINT {
    kmenusheet = 170,
    idcopy = ID_EDIT_COPY,
    idclearall = ID_EDIT_CLEARALL,
    iddelrows = ID_EDIT_DELROWS,
    iddelcols = ID_EDIT_DELCOLS,
    idsortradv = ID_TOOLS_SORTRADV,
    idsortrasc = ID_TOOLS_SORTRASC,
    idsortrdsc = ID_TOOLS_SORTRDSC,
    idsortcadv = ID_TOOLS_SORTCADV,
    idsortcasc = ID_TOOLS_SORTCASC,
    idsortcdsc = ID_TOOLS_SORTCDSC,
    idrankcasc = ID_TOOLS_RANKCASC,
    idrankrasc = ID_TOOLS_RANKRASC,
    idrankrdsc = ID_TOOLS_RANKRDSC,
    idrankcdsc = ID_TOOLS_RANKCDSC,
    idplothist = ID_PLOT_HISTOGRAM,
    idplotyear = ID_PLOT_SCATTER_YEAR,
    idplotind = ID_PLOT_SCATTER_IND,
    idconstituent = ID_SHOW_CONSTITUENT,
};

// The find dialog's notices.
const UINT kfindmsg = ::RegisterWindowMessageA(FINDMSGSTRING);

// The later of the two separators wins, so "a/b\c" gives "c". A path without separators comes back
// whole, and one that ends in a separator gives an empty text. The result points into path and
// lives only as long as it does.
const char* filepart(const char* path) {
    const char* s = std::strrchr(path, '/');
    const char* b = std::strrchr(path, '\\');
    if (b && (!s || b > s)) s = b;
    return s ? s + 1 : path;
}

}  // namespace

int (*coutdvgrid::sendcmd)(const char* cmd, int plan) = &globsend;

// Menu commands arrive here because the popup is tracked with the sheet as its owner. The find
// notice needs the registered-message form, since its number is only known at run time and is held
// in kfindmsg.
BEGIN_MESSAGE_MAP(coutdvgrid, CGXGridWnd)
    ON_COMMAND(idcopy, &coutdvgrid::OnCopyCmd)
    ON_COMMAND(idclearall, &coutdvgrid::OnClearAll)
    ON_COMMAND(iddelrows, &coutdvgrid::OnDeleteRows)
    ON_COMMAND(iddelcols, &coutdvgrid::OnDeleteCols)
    ON_COMMAND(idsortrasc, &coutdvgrid::OnSortRowsAsc)
    ON_COMMAND(idsortrdsc, &coutdvgrid::OnSortRowsDsc)
    ON_COMMAND(idsortradv, &coutdvgrid::OnSortRowsMulti)
    ON_COMMAND(idsortcasc, &coutdvgrid::OnSortColsAsc)
    ON_COMMAND(idsortcdsc, &coutdvgrid::OnSortColsDsc)
    ON_COMMAND(idsortcadv, &coutdvgrid::OnSortColsMulti)
    ON_COMMAND(idrankcasc, &coutdvgrid::OnRanking)
    ON_COMMAND(idrankrasc, &coutdvgrid::OnRanking)
    ON_COMMAND(idrankrdsc, &coutdvgrid::OnRanking)
    ON_COMMAND(idrankcdsc, &coutdvgrid::OnRanking)
    ON_COMMAND(ID_EDIT_FIND, &coutdvgrid::OnEditFind)
    ON_WM_TIMER()
    ON_COMMAND(idconstituent, &coutdvgrid::OnConstituents)
    ON_COMMAND(idplothist, &coutdvgrid::OnPlotHistogram)
    ON_COMMAND(idplotind, &coutdvgrid::OnPlotScatterRows)
    ON_COMMAND(idplotyear, &coutdvgrid::OnPlotScatterCols)
    ON_REGISTERED_MESSAGE(kfindmsg, &coutdvgrid::onfind)
END_MESSAGE_MAP()

coutdvgrid::coutdvgrid() : coutv(cvu::koutputlist) { msgwnd = new cmsgdlg; }

// Helper windows are ended before the grid's own window. Each pointer is cleared once its window
// is dealt with, so a message that arrives during the rest of the teardown finds null and not a
// dead object.
coutdvgrid::~coutdvgrid() {
    syncarmed(false);
    // Forgotten first: its window goes without a notice to the sheet.
    CFindReplaceDialog* find = finddlg;
    finddlg = nullptr;
    if (find) find->DestroyWindow();
    // This window was made through the aggregates service, so it is handed back to the service and
    // not deleted here.
    if (constituents) svc::aggregate().destroydisplay(constituents);
    constituents = nullptr;
    // The message window may exist only as an object, as Copy creates its window on demand. The
    // window is therefore destroyed only when there is one, while the object is deleted in either
    // case.
    if (msgwnd && msgwnd->GetSafeHwnd()) msgwnd->DestroyWindow();
    delete msgwnd;
    msgwnd = nullptr;
    // Done in this destructor body, while the object is still a complete coutdvgrid, so messages
    // sent during destruction still reach this class's handlers and overrides.
    if (GetSafeHwnd()) DestroyWindow();
}

int coutdvgrid::release() noexcept {
    // A sheet whose init failed is not deleted here and stays with its creator. After the delete
    // no member may be touched, so the answer is a constant.
    if (created) delete this;
    return 0;
}

// For an unknown kind the caller's own pointer is returned, so the answer is valid only as long as
// the argument is.
const char* coutdvgrid::captionof(const char* kind) noexcept {
    const kindtext* k = findkind(kind);
    return k ? k->caption : (kind ? kind : "");
}

const char* coutdvgrid::countlabelof(const char* kind) noexcept {
    const kindtext* k = findkind(kind);
    return k ? k->label : "No. of Companies";
}

int coutdvgrid::getcountlabel(char* buf, int size) const noexcept {
    if (buf && size > 0) strncpyz(buf, countlabelof(name()), size);
    return 0;
}

// A size of zero or less leaves buf untouched and still answers 0. Only a null buf is an error.
int coutdvgrid::getpath(char* buf, int size) const noexcept {
    if (!buf) return -1;
    if (size > 0) strncpyz(buf, path, size);
    return 0;
}

// Creates and configures the window first and reads the unit's name afterwards. A bad text
// therefore answers -1 with the window already there, and created stays 0 so that release leaves
// the object alone.
int coutdvgrid::init(CWnd* parent, const char* text) noexcept {
    created = 0;
    if (!Create(0x50801044, CRect(0, 0, 1, 1), parent, 0)) return -1;
    Initialize();
    CGXGridParam* param = GetParam();
    // Dragging rows or columns is off because a grid cell is tied to its store cell by position
    // alone: store (r, c) is grid (r + 1, c + 1).
    param->EnableMoveRows(FALSE);
    param->EnableMoveCols(FALSE);
    SetRowCount(0, 0);
    SetColCount(0, 0);
    ImplementPrinting();
    ImplementResizeToFit();
    ImplementHideCells();
    ImplementFindReplace();
    ImplementCutPaste();
    ImplementTextDataExchange();
    EnableIntelliMouse(TRUE);
    CGXStyle colhead;
    colhead.SetFont(CGXFont().SetBold(TRUE)).SetHorizontalAlignment(DT_RIGHT);
    ChangeColHeaderStyle(colhead, gxOverride, 0);
    CGXStyle rowhead;
    rowhead.SetFont(CGXFont().SetBold(TRUE));
    ChangeRowHeaderStyle(rowhead, gxOverride, 0);

    char words[4][kcell] = {};
    int count = 0;
    // Splits text at the bars into at most four words, enough to tell two from too many. "Index
    // Sheet|outdu" gives 2, "a|b|c" gives 3, and an empty or null text gives one empty word, so
    // the last two cases fail below.
    for (const char* p = text ? text : ""; count < 4;) {
        const char* bar = std::strchr(p, '|');
        const int n = bar ? static_cast<int>(bar - p) : static_cast<int>(std::strlen(p));
        // The size passed includes the terminator, hence n + 1 for a word of n characters. Longer
        // words are cut to kcell - 1.
        strncpyz(words[count++], p, n + 1 < kcell ? n + 1 : kcell);
        if (!bar) break;
        p = bar + 1;
    }
    int rc = -1;
    // The type is set only after the name was accepted. With any other word count neither is
    // called and rc stays -1.
    if (count == 2 && setname(words[0]) == 0) rc = settype(words[1]);
    if (rc == 0) strncpyz(caption, captionof(name()));
    int tabs = 0;
    // The number of tabs already present is the zero-based index the next added tab gets: with
    // three tabs the sheet gets 3. A parent that is no page of a tab control gives 0.
    if (auto* pg = dynamic_cast<cmdlg*>(parent))
        if (auto* tc = dynamic_cast<CTabCtrl*>(pg->parentwnd)) tabs = tc->GetItemCount();
    tabno = tabs < 0 ? 0 : tabs;
    created = rc == 0 ? 1 : 0;
    return rc;
}

int coutdvgrid::getcwnd(CWnd** out) noexcept {
    if (!out) return -1;
    *out = this;
    return 0;
}

int coutdvgrid::canprint() noexcept {
    // Grid row 0 and column 0 are not in the counts, so the heading area is grid rows 1 to FR.
    // With FR at 3, two rows answer 0 and three rows can answer 1. A negative FR or FC turns into
    // a huge unsigned value and answers 0.
    return GetRowCount() >= static_cast<ROWCOL>(FR) && GetColCount() >= static_cast<ROWCOL>(FC) ? 1 : 0;
}

void coutdvgrid::cleargrid() noexcept {
    // The sheet is read-only, so the lock is lifted before the grid is changed.
    LockReadOnly(FALSE);
    // Frozen parts are released while their rows and columns still exist. FR, FC, HR and HC are
    // not reset here, so canprint answers 0 on the emptied grid as soon as FR or FC is above zero.
    SetFrozenRows(0, 0, 0);
    SetFrozenCols(0, 0, 0);
    SetRowCount(0, 0);
    SetColCount(0, 0);
    Redraw();
}

int coutdvgrid::clear() noexcept {
    cleargrid();
    char command[kcommand + 1];
    const int n = std::snprintf(command, sizeof command, "ClearSheet -rcsname{%s}", filepart(path));
    // snprintf returns the length the full text would need, so a larger value than kcommand means
    // it was cut. A cut command is never sent, but the grid has already been emptied by then.
    if (n < 0 || n > kcommand) {
        dlog("Command line too big to execute");
        return -1;
    }
    return sendcmd(command, glob.planmode);
}

// ---- cell texts ------------------------------------------------------------------

namespace {

int showabbrev() {
    // The setting is looked up at each call, so a changed value applies to the next text
    // formatted. A missing item counts as off.
    const cwini* item = winifind("Output_sheet", "ShowAbbrevType");
    const auto* v = item ? static_cast<const std::int32_t*>(item->variable()) : nullptr;
    return v ? *v : 0;
}

// DecimalScale as a number of decimals within 0-15; 2 when it is no number.
int decimals() {
    const cwini* item = winifind("Output_sheet", "DecimalScale");
    const char* text = item ? static_cast<const char*>(item->variable()) : nullptr;
    if (!text) return 2;
    char* end = nullptr;
    // strtol takes a leading number and ignores what follows, so "3 places" gives 3. When no digit
    // was read, end stays at text and the default 2 applies. "20" is cut to 15 and "-1" raised to
    // 0.
    const long n = std::strtol(text, &end, 10);
    if (end == text) return 2;
    return n < 0 ? 0 : n > 15 ? 15 : static_cast<int>(n);
}

int marker(char* buf, const char* text) {
    // Emptied first, so that with the setting off the cell shows blank and not the text of the
    // cell formatted before into the same buffer.
    buf[0] = '\0';
    if (showabbrev()) strncpyz(buf, text ? text : "", coutdvgrid::kcell);
    return 0;
}

}  // namespace

int coutdvgrid::decimalscale() noexcept { return decimals(); }

int coutdvgrid::fmtna(char* buf, const char* m) noexcept { return marker(buf, m); }
int coutdvgrid::fmtnu(char* buf, const char* m) noexcept { return marker(buf, m); }
int coutdvgrid::fmter(char* buf, const char* m) noexcept { return marker(buf, m); }

// The numbers are written by to_chars, which gives printf's "%ld" and
// "%.*f" without the cost of a format string (a load writes a million of
// them); a text that would not fit goes through snprintf, which cuts it.
int coutdvgrid::fmtsn(char* buf, std::int32_t value) noexcept {
    // One byte is kept back for the terminator. A 32-bit number needs at most 11 characters, so
    // the conversion cannot run out of room and its error code is not looked at.
    const std::to_chars_result r = std::to_chars(buf, buf + kcell - 1, value);
    *r.ptr = '\0';
    return 0;
}

int coutdvgrid::fmtsr(char* buf, double value) noexcept {
    // This exact double, the lowest 32-bit integer, marks a missing value. The test must come
    // before formatting, or the cell would show it as an ordinary number.
    if (value == -2147483648.0) {
        std::snprintf(buf, kcell, "N.A.");
        return 0;
    }
    // During a load the setting is cached in loaddecimals_, which saves a lookup per cell. Outside
    // a load it is -1 and the setting is read afresh. With 2 places, 2.5 shows as "2.50".
    const int places = loaddecimals_ >= 0 ? loaddecimals_ : decimals();
    const std::to_chars_result r =
        std::to_chars(buf, buf + kcell - 1, value, std::chars_format::fixed, places);
    if (r.ec == std::errc())
        *r.ptr = '\0';
    else
        std::snprintf(buf, kcell, "%.*f", places, value);
    return 0;
}

int coutdvgrid::fmtpd(char* buf, std::int32_t value) noexcept {
    // Only whether the value is zero is shown, not the value: 7 gives "pd= @" and 0 gives "pd=
    // NULL".
    std::snprintf(buf, kcell, "pd= %s", value ? "@" : "NULL");
    return 0;
}

int coutdvgrid::fmtpc(char* buf, std::int32_t value) noexcept {
    std::snprintf(buf, kcell, "pc= %s", value ? "@" : "NULL");
    return 0;
}

int coutdvgrid::fmtda(char* buf, std::int32_t date) noexcept {
    // Dates count from 1, so zero and negative values show as "NA". This differs from the "N.A."
    // of fmtsr.
    if (date < 1)
        std::snprintf(buf, kcell, "%s", "NA");
    else
        formatoutputdate(buf, kcell, date);
    return 0;
}

int coutdvgrid::fmtst(char* buf, const char* text) noexcept {
    std::snprintf(buf, kcell, "%s", text ? text : "");
    return 0;
}

// ---- verbs ---------------------------------------------------------------------------

int coutdvgrid::exec(void* result, const char* verb, cvu::argcur& args) noexcept {
    // The base class decides about a null verb, since the comparisons below need a text.
    if (!verb) return coutv::exec(result, verb, args);
    // result must point to at least kpathsize bytes, as no size comes with the verb. A null result
    // answers 0 here, although getrcspath itself answers -1 for a null buffer.
    if (std::strcmp(verb, "getrcspath") == 0)
        return result ? getrcspath(static_cast<char*>(result), kpathsize) : 0;
    if (std::strcmp(verb, "update") == 0) return update(args.nexts());
    // The text verb leaves a hidden sheet alone, while a direct call of clear empties it whether
    // shown or not.
    if (std::strcmp(verb, "clear") == 0) return clearshown();
    if (std::strcmp(verb, "resetfvpath") == 0) return resetfvpath(args.nexts());
    if (std::strcmp(verb, "copy") == 0) return copy();
    if (std::strcmp(verb, "canzoom") == 0) return canzoom();
    if (std::strcmp(verb, "zoomin") == 0) return zoomin();
    if (std::strcmp(verb, "zoomout") == 0) return zoomout();
    if (std::strcmp(verb, "zoomnormal") == 0) return zoomnormal();
    if (std::strcmp(verb, "setprintarea") == 0) {
        // Each variable is initialised in turn, which fixes the order in which the arguments are
        // consumed. Passing four nexti calls to one function would leave that order open.
        const std::int32_t left = args.nexti(), top = args.nexti(), right = args.nexti(),
                           bottom = args.nexti();
        // The old area is dropped before the new one is checked, so a rejected request leaves no
        // print area at all.
        printareaset = 0;
        // The sign is tested before the cast, because a negative number would become a large
        // unsigned one. Both limits are included, and 0 means the grid's own header row or column.
        const auto within = [](std::int32_t v, ROWCOL n) { return v >= 0 && static_cast<ROWCOL>(v) <= n; };
        if (!within(left, GetColCount()) || !within(right, GetColCount()) || !within(top, GetRowCount()) ||
            !within(bottom, GetRowCount()))
            return -1;
        // The verb gives left, top, right, bottom but SetCells takes the rows first. "1 2 5 9"
        // thus covers rows 2 to 9 of columns 1 to 5.
        printarea.SetCells(top, left, bottom, right);
        printareaset = 1;
        return 0;
    }
    if (std::strcmp(verb, "clearprintarea") == 0) {
        printareaset = 0;
        return 0;
    }
    if (std::strcmp(verb, "letters") == 0) return letters();
    if (std::strcmp(verb, "labels") == 0) return labels();
    return coutv::exec(result, verb, args);
}

int coutdvgrid::clearshown() noexcept { return IsWindowVisible() ? clear() : 0; }

int coutdvgrid::getrcspath(char* buf, int size) noexcept {
    if (!buf) return -1;
    strncpyz(buf, path, size < kpathsize ? size : kpathsize);
    return 0;
}

int coutdvgrid::resetfvpath(const char* p) noexcept {
    // Room for the longest path of 1023 characters, the two characters of the suffix and the
    // terminator: 1026 bytes.
    char f[kpathsize + 2], v[kpathsize + 2];
    std::snprintf(f, sizeof f, "%s.f", path);
    std::snprintf(v, sizeof v, "%s.v", path);
    // The pair of the path the sheet keeps is never deleted.
    if (path[0] && std::strcmp(path, p ? p : "") != 0) {
        DeleteFile(f);
        DeleteFile(v);
    }
    strncpyz(path, p ? p : "");
    return 0;
}

int coutdvgrid::update(const char* options) noexcept { return loadsheet(options, nullptr); }

int coutdvgrid::copy() noexcept { return Copy() ? 0 : -1; }

int coutdvgrid::canzoom() noexcept { return canprint() ? 0 : -1; }

int coutdvgrid::zoomin() noexcept {
    const int z = GetZoom();
    // The step is cut to a whole number, so 100 goes to 133 and then to 176. Zooming out uses
    // another factor and does not exactly undo it.
    SetZoom(z + static_cast<int>(z * 0.33), GX_UPDATENOW);
    return 0;
}

int coutdvgrid::zoomout() noexcept {
    const int z = GetZoom();
    const int nz = z - static_cast<int>(z * 0.25);
    // A step that would reach 25 or less is not taken. From 100 the steps are 75, 57, 43 and 33;
    // the next would be 25, so the zoom stays at 33.
    if (nz > 25) SetZoom(nz, GX_UPDATENOW);
    return 0;
}

int coutdvgrid::zoomnormal() noexcept {
    SetZoom(100, GX_UPDATENOW);
    return 0;
}

// ---- window hooks ----------------------------------------------------------------------

BOOL coutdvgrid::OnTrackColWidth(ROWCOL col) {
    // Refusing the tracking keeps the user from pulling a hidden column open with the mouse. A
    // nonzero glob.apn lifts this, here and for rows below.
    if (IsColHidden(col) && !glob.apn) return FALSE;
    return CGXGridWnd::OnTrackColWidth(col);
}

BOOL coutdvgrid::OnTrackRowHeight(ROWCOL row) {
    if (IsRowHidden(row) && !glob.apn) return FALSE;
    return CGXGridWnd::OnTrackRowHeight(row);
}

BOOL coutdvgrid::OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) {
    // The click first brings this sheet to the front, and its page is repainted only when that
    // worked. A sheet may have no page.
    if (makeontop() == 0 && page) page->Invalidate();
    CMenu menu;
    if (menu.LoadMenu(kmenusheet)) {
        if (CMenu* popup = menu.GetSubMenu(0)) {
            // The menu is loaded anew for each click, so the states start afresh. These four are
            // greyed first and only an "Aggregate Indicator Sheet" gets them back below.
            for (UINT id : {idplotind, idplotyear, idplothist, idconstituent})
                popup->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
            if (std::strcmp(name(), "Chart") == 0)
                for (UINT id : {idrankcasc, idrankcdsc, idrankrasc, idrankrdsc})
                    popup->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
            if (std::strcmp(name(), "Aggregate Indicator Sheet") == 0) {
                CRowColArray rows, cols;
                // Partly selected rows count as well as whole ones, and the current cell counts
                // when no range is selected. A plain click in a cell thus gives one row and one
                // column.
                const ROWCOL nr = GetSelectedRows(rows, FALSE, TRUE);
                const ROWCOL nc = GetSelectedCols(cols, FALSE, TRUE);
                popup->EnableMenuItem(idconstituent, MF_BYCOMMAND | MF_ENABLED);
                // The histogram needs a single cell, the scatter plots exactly two columns or two
                // rows. A two by two selection enables both scatter plots.
                if (nr == 1 && nc == 1) popup->EnableMenuItem(idplothist, MF_BYCOMMAND | MF_ENABLED);
                if (nc == 2) popup->EnableMenuItem(idplotyear, MF_BYCOMMAND | MF_ENABLED);
                if (nr == 2) popup->EnableMenuItem(idplotind, MF_BYCOMMAND | MF_ENABLED);
            }
            // pt is in client coordinates and TrackPopupMenu takes screen coordinates.
            CPoint at = pt;
            ClientToScreen(&at);
            popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x + 5, at.y + 5, this);
        }
    }
    return CGXGridWnd::OnRButtonClickedRowCol(row, col, flags, pt);
}

BOOL coutdvgrid::OnGridKeyDown(UINT ch, UINT repeat, UINT flags) {
    ROWCOL r = 0, c = 0;
    if (!canprint() || !GetCurrentCell(&r, &c)) return CGXGridWnd::OnGridKeyDown(ch, repeat, flags);
    if (ch == VK_UP || ch == VK_DOWN || ch == VK_LEFT || ch == VK_RIGHT) {
        // Setting a timer that is already running restarts it, so while an arrow key is held down
        // the linked windows wait, and they follow once the keys pause.
        SetTimer(1, 100, nullptr);
        SetTimer(2, 50, nullptr);
    }
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    // Ctrl+Up goes to the first data row in the same column, Ctrl+Left to the first data column in
    // the same row. Ctrl with the other arrows keeps the grid's own behaviour.
    if (ctrl && (ch == VK_UP || ch == VK_LEFT)) {
        // The layout counts from the layout text in cell (1, 1); a
        // missing or broken text gives 0 for both.
        const CString text = GetValueRowCol(1, 1);
        int fr = 0, fc = 0;
        if (!text.IsEmpty()) {
            cgdspec spec(static_cast<const char*>(text.GetString()));
            fr = spec.getfr() < 0 ? 0 : spec.getfr();
            fc = spec.getfc() < 0 ? 0 : spec.getfc();
        }
        if (ch == VK_UP) {
            dlog("VK_UP");
            // Heading rows are grid rows 1 to fr, so with fr at 3 the first data row is 4. Without
            // a layout text the target is row 1.
            SetCurrentCell(static_cast<ROWCOL>(fr) + 1, c);
        } else {
            SetCurrentCell(r, static_cast<ROWCOL>(fc) + 1);
        }
        // The key counts as handled, or the grid would move the current cell once more from its
        // new place.
        return TRUE;
    }
    // Swallowed, so that the grid's own delete handling never sees the key and the cells of the
    // sheet stay as loaded.
    if (ch == VK_DELETE) return TRUE;
    return CGXGridWnd::OnGridKeyDown(ch, repeat, flags);
}

// ---- copy -----------------------------------------------------------------------------

BOOL coutdvgrid::Copy() {
    dlog("TRACE 1");
    char f[kpathsize + 2], v[kpathsize + 2];
    std::snprintf(f, sizeof f, "%s.f", path);
    std::snprintf(v, sizeof v, "%s.v", path);
    const ROWCOL R = GetRowCount(), C = GetColCount();
    // One file of the pair is enough to try the load. When there is no pair or the load fails, the
    // selection is copied without being cut to the shown part.
    if (path[0] && (fexist(f) || fexist(v))) {
        dlog("TRACE 2");
        chfvkv::cffvf files(f, v);
        cwrcs store(&files);
        if (store.load() == 0) {
            dlog("TRACE 3");
            store.sethead(store.getfr(), store.getfc());
            // Negative counts become 0 before the cast, as ROWCOL is unsigned and would turn them
            // into huge limits.
            const ROWCOL hr = static_cast<ROWCOL>(store.gethr() < 0 ? 0 : store.gethr());
            const ROWCOL hc = static_cast<ROWCOL>(store.gethc() < 0 ? 0 : store.gethc());
            // This is the grid's own range list and not a copy, so cutting it here changes what
            // CGXGridWnd::Copy takes below.
            CGXRangeList* list = GetParam()->GetRangeList();
            clipcopyranges(list, R, C, hr, hc);
            ROWCOL cr = 0, cc = 0;
            if (list->IsEmpty() && !GetCurrentCell(&cr, &cc))
                AfxMessageBox("Please select content to copy", MB_OK);
            dlog("TRACE 4");
            store.save(0);
        }
    }
    dlog("TRACE 5");
    // msgopen records that this call opened the window, and only then is it destroyed at the end.
    // The object stays for the next copy.
    if (msgwnd && !msgwnd->GetSafeHwnd() && msgwnd->Create(cmsgdlg::IDD, this)) {
        msgopen = 1;
        msgwnd->ShowWindow(SW_SHOW);
        msgwnd->setmsg("Processing Operation on Output Sheet. Please Wait...");
    }
    dlog("TRACE 6");
    // The size of the whole grid, not of the selection.
    copiedcells = static_cast<std::int32_t>(R * C);
    // The former lock state is kept and put back afterwards, so a copy made inside an outer lock
    // does not end that lock.
    const BOOL lock = LockUpdate(TRUE);
    CWnd* parent = GetParent();
    if (parent) parent->SetRedraw(FALSE);
    BOOL rc = FALSE;
    if (CanCopy()) {
        dlog("TRACE 7");
        CGXGridParam* param = GetParam();
        // The flags are changed for this one copy only and restored right after it, so other
        // clipboard operations keep their own.
        const UINT flags = param->GetClipboardFlags();
        param->SetClipboardFlags(56);
        rc = CGXGridWnd::Copy();
        param->SetClipboardFlags(flags);
        dlog("TRACE 8");
    } else {
        dlog("Unable to copy selected content from output sheet!");
    }
    if (msgopen && msgwnd && msgwnd->GetSafeHwnd()) msgwnd->DestroyWindow();
    msgopen = 0;
    // Painting is allowed again before Redraw is called, since a repaint asked for under the lock
    // would not show.
    if (parent) parent->SetRedraw(TRUE);
    LockUpdate(lock);
    Redraw();
    dlog("TRACE 17");
    return rc;
}

// ---- menu handlers ---------------------------------------------------------------------

void coutdvgrid::OnCopyCmd() { copy(); }
void coutdvgrid::OnClearAll() { clearshown(); }
void coutdvgrid::OnDeleteRows() { deleterows(); }
void coutdvgrid::OnDeleteCols() { deletecols(); }
void coutdvgrid::OnSortRowsAsc() {
    // The sorts run only on a sheet that has at least its heading rows and columns. The other sort
    // handlers keep the same guard.
    if (canprint()) sortrows(0);
}
void coutdvgrid::OnSortRowsDsc() {
    if (canprint()) sortrows(1);
}
void coutdvgrid::OnSortRowsMulti() {
    if (canprint()) sortrowsmulti();
}
void coutdvgrid::OnSortColsAsc() {
    if (canprint()) sortcols(0);
}
void coutdvgrid::OnSortColsDsc() {
    if (canprint()) sortcols(1);
}
void coutdvgrid::OnSortColsMulti() {
    if (canprint()) sortcolsmulti();
}
void coutdvgrid::OnRanking() { canprint(); }

// Walks the list and replaces each range that touches hidden or header cells. With R 20, C 10, hr
// 2 and hc 1, the whole columns 3 to 4 (top 0) become rows 3 to 20 of columns 3 to 4. An empty
// list stays empty.
void coutdvgrid::clipcopyranges(CGXRangeList* list, ROWCOL R, ROWCOL C, ROWCOL hr, ROWCOL hc) noexcept {
    if (!list) return;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the position of the current range is kept for SetAt.
        const POSITION at = pos;
        const CGXRange* r = list->GetNext(pos);
        // True when no row or no column is left outside the hidden part, so there is nothing to
        // cut the ranges to.
        if (C < hc + 1 || R < hr + 1) {
            list->SetAt(at, new CGXRange(R, C));
            return;
        }
        // Passes ranges that already start in the shown part. Every replaced range meets this test
        // too, which is why restarting from the head comes to an end.
        if (r->left >= hc + 1 && r->top >= hr + 1) continue;
        // Copied out first, as SetAt replaces the entry that r points to.
        ROWCOL top = r->top, left = r->left, bottom = r->bottom, right = r->right;
        // A zero edge stands for a whole row or column. It must be tested before the edges are
        // raised below, which would wipe out the mark.
        if (left == 0) right = C;
        if (top == 0) bottom = R;
        if (left < hc + 1) left = hc + 1;
        if (top < hr + 1) top = hr + 1;
        // A range wholly inside the hidden part keeps its first shown line
        // (the walk restarts, so it must not normalise back into it).
        if (right < left) right = left;
        if (bottom < top) bottom = top;
        list->SetAt(at, new CGXRange(top, left, bottom, right));
        pos = list->GetHeadPosition();
    }
}
