// cevtdlg: the "Board Meetings" query dialog and its factory entry.
#include "fingov/evtdlg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "qkit/dateopts.h"
#include "qkit/idlgcmd.h"
#include "core/rtc.h"
#include "expr/cfenc.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "query/datecheck.h"
#include "query/showqueryerr.h"
#include "streams/cfd.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

// Registers the board-meetings dialog under its title and implements it. Each line of the purpose
// file becomes a list row with the text in column 0 and the code in column 1, and the row's image,
// 1 or 0, is its mark. Icon clicks, the menu, a recall and a clearing change that image; validate
// counts it and getoptions turns it into the "-event" codes. Rows can be added only once the list
// control has a window, so setmasters has to run after that.
trtc<cevtdlg> regcevtdlg(&rtcqd, cevtdlg::ktitle);

BEGIN_MESSAGE_MAP(cevtdlg, cqdialog)
    ON_BN_CLICKED(cqdialog::kand, &cevtdlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &cevtdlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &cevtdlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &cevtdlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &cevtdlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &cevtdlg::OnAddData)
    ON_COMMAND(cselmenu::kselectall, &cevtdlg::OnSelectAll)
    ON_COMMAND(cselmenu::kunselectall, &cevtdlg::OnUnselectAll)
    ON_NOTIFY(NM_RCLICK, cevtdlg::klist, &cevtdlg::OnListRClick)
END_MESSAGE_MAP()

namespace {

// Joins the date box's entries in "-refhistory"; cficdlg splits its recalled histories on the same
// sign.
constexpr char krowsep[] = "@";

// Copies the value at the parser's position, cut to limit - 1 characters: with a limit of 2000, a
// value of 2000 characters comes back as 1999. A missing or empty value gives an empty string.
std::string fieldof(cparse& p, int limit) {
    const char* start = nullptr;
    int len = 0;
    p.fieldspan(&start, &len);
    if (!start || len <= 0) return {};
    return std::string(start, static_cast<std::size_t>(len < limit ? len : limit - 1));
}

}  // namespace

// ---- the list's callbacks -----------------------------------------------------------------------

int cevtdlg::clcb::onlbuttondown(CWnd*, int row, clistctrl::data_t, const char*, int onimage, int, int, int) {
    if (!dlg_ || row < 0 || !onimage) return 0;
    // An image other than 1 becomes 1, so after a click the row holds one of the two values that
    // countmarks and getoptions tell apart.
    dlg_->list.setimage(row, dlg_->list.getimage(row) == 1 ? 0 : 1);
    return 0;
}

// ---- life ---------------------------------------------------------------------------------------

cevtdlg::cevtdlg() : cqdialog(kidd) {
    strncpyz(cmdname, kverb);
    outputkind = 'E';
    setrefdatecheck(yrcheck_fqmwl);
}

cevtdlg::~cevtdlg() {
    // The window has to go here, while list, refdate and marks still exist; they are destroyed as
    // soon as this body ends.
    if (GetSafeHwnd()) DestroyWindow();
}

void cevtdlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    exchangedates(dx, &refdate, nullptr);
    // Data exchange can run many times in a dialog's life, so the list is attached only while it
    // has no window, and only when the template has the control.
    if (hasctl(klist) && !list.GetSafeHwnd()) DDX_Control(dx, klist, list);
}

BOOL cevtdlg::OnInitDialog() {
    cqdialog::OnInitDialog();
    disableopt("ao");
    tooltip.Activate(TRUE);
    // The order of the two Add calls fixes the image numbers: the first icon is 0 (unmarked), the
    // second 1 (marked). The handle test keeps a repeated initialisation from adding the icons
    // twice.
    if (!marks.GetSafeHandle() && marks.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0)) {
        marks.Add(AfxLoadIconRes(kmarkoff));
        marks.Add(AfxLoadIconRes(kmarkon));
    }
    if (list.GetSafeHwnd()) {
        list.SetImageList(&marks, LVSIL_SMALL);
        list.insertcolumn(0, "Select Board Meeting Purpose(s):", 'l', 430, 0);
        // Zero width hides this column from the user. It holds each purpose's code, which
        // getoptions and markpurposes read back.
        list.insertcolumn(1, "", 'l', 0, 0);
    }
    strncpyz(helpkey, "evtname");
    if (refdate.GetSafeHwnd()) refdate.settext(kdefdate, 0);
    return TRUE;
}

// ---- purposes -----------------------------------------------------------------------------------

void cevtdlg::setmasters(const char* opt) {
    if (!opt || !*opt) return;
    std::string copy(opt);
    cparse p;
    p.set(copy.c_str());
    // Options may be parted by blanks, tabs or bars. Each "-bmdate" found adds its file's purposes
    // to the rows already there, as nothing here empties the list.
    while (p.skip(" \t|"), p.more()) {
        char value[kfieldsize] = "";
        if (!p.keyfield("-bmdate", value)) {
            p.step();
            continue;
        }
        char path[1024] = "";
        getmasterfile(path, static_cast<int>(sizeof path), value);
        readpurposes(path);
    }
}

int cevtdlg::readpurposes(const char* path) {
    cab::cfd file;
    if (!path || file.fopen(path, "rb") != 0) return -1;
    cfenc enc(&file);
    std::vector<char> line(klinesize);
    // The result of addpurpose is not looked at, so a line with a missing option or a repeated
    // text is passed over and the reading goes on.
    while (enc.readline(nullptr, line.data(), klinesize, 's') >= 0) {
        // strcspn gives the full length when there is no line end, so the write then only replaces
        // the terminator with itself.
        line[std::strcspn(line.data(), "\r\n")] = 0;
        if (line[0]) addpurpose(line.data());
    }
    file.close();
    return 0;
}

// Collects both options in whatever order they stand on the line, steps over other words, and adds
// the row in two moves: first the text with its item data, then the code.
int cevtdlg::addpurpose(const char* line) {
    if (!line || !list.GetSafeHwnd()) return -1;
    std::string copy(line);
    cparse p;
    p.set(copy.c_str());
    char event[kfieldsize] = "", code[kfieldsize] = "";
    bool hasevent = false, hascode = false;
    while (p.skip(" \t"), p.more()) {
        if (p.keyfield("-event", event))
            hasevent = true;
        else if (p.keyfield("-exprlist", code))
            hascode = true;
        else
            p.step();
    }
    if (!hasevent || !hascode) return -1;
    const int rows = list.GetItemCount();
    std::string record = "|~|" + std::to_string(rows) + "||" + event;
    // A purpose already listed answers -1 and keeps its own code.
    if (list.addrow(record.c_str(), 1, 0, 0) != 0) return -1;
    // Appended: the new row is the last.
    const int row = list.GetItemCount() - 1;
    // The item data is the row count before the insertion, so a list of 3 rows gives the new row 3
    // the data 3. The check keeps the code from being written to a different row.
    if (row < 0 || list.getitemdata(row) != rows) return -1;
    list.setcell(row, 1, rows, code, -2);
    return 0;
}

int cevtdlg::setmarks(int image) {
    // Row -1 addresses all rows at once.
    if (list.GetSafeHwnd() && list.GetItemCount() > 0) list.setimage(-1, image);
    return 0;
}

// Old marks go first, so a null or empty code list leaves nothing marked.
int cevtdlg::markpurposes(const char* codes) {
    setmarks(0);
    if (!codes || !*codes || !list.GetSafeHwnd()) return 0;
    std::vector<std::string> wanted;
    const char* at = codes;
    while (static_cast<int>(wanted.size()) < kmaxcodes) {
        const char* comma = std::strchr(at, ',');
        // Codes are taken exactly as they stand between commas, blanks included: "a,b" gives "a"
        // and "b", and "a, b" gives "a" and " b". Codes beyond kmaxcodes are ignored.
        wanted.emplace_back(at, comma ? static_cast<std::size_t>(comma - at) : std::strlen(at));
        if (!comma) break;
        at = comma + 1;
    }
    char text[kfieldsize];
    for (int row = 0, n = list.GetItemCount(); row < n; ++row) {
        list.getitemtext(text, row, 1);
        for (const std::string& w : wanted)
            if (w == text) {
                list.setimage(row, 1);
                break;
            }
    }
    return 0;
}

void cevtdlg::OnListRClick(NMHDR*, LRESULT* result) {
    *result = 0;
    if (!list.GetSafeHwnd() || list.GetItemCount() == 0) return;
    CPoint pt;
    GetCursorPos(&pt);
    // The chosen entry comes back as a command through the message map, where OnSelectAll and
    // OnUnselectAll call setmarks with 1 or 0.
    menus.listpopup(&list, pt, this, cselmenu::kmenumarks, 0);
}

// ---- the command --------------------------------------------------------------------------------

int cevtdlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    CWaitCursor wait;
    idlgcmd::appender out(buf, size);
    std::string codes;
    char code[kfieldsize];
    for (int row = 0, n = list.GetSafeHwnd() ? list.GetItemCount() : 0; row < n; ++row) {
        // Codes are joined in row order, not in the order of marking: marked rows with the codes
        // "a" and "b" give " -event{a,b}". With no mark the option is still written, as "
        // -event{}".
        if (list.getimage(row) != 1) continue;
        list.getitemtext(code, row, 1);
        if (!codes.empty()) codes += ",";
        codes += code;
    }
    if (!out.put(" -event{" + codes + "}")) return -1;
    if (!out.put(dateopts::refoption(dateopts::readref(refdate)))) return -1;
    char common[ktextsize] = "";
    if (addcommonopts(common, sizeof common, "ae") != 0 || !out.put(common)) return -1;
    char tmpl[ktextsize] = "";
    if (hasgrid()) grid.getselspec(tmpl, sizeof tmpl);
    if (!out.put(std::string(" -awstmpl{") + tmpl + "}")) return -1;
    // Any positive setting is sent as 1 and the rest as 0; recallcmd reads the number back.
    if (!out.put(" -repeatcompinaws{" + std::to_string(getrepeatcomp() > 0 ? 1 : 0) + "}")) return -1;
    return 0;
}

int cevtdlg::validate(const char* code) {
    const bool all = hasctl(kall) && IsDlgButtonChecked(kall) == BST_CHECKED;
    // Outside these two cases the marks are not counted, and the base's checks alone decide.
    // Inside them 1 to 20 marks pass.
    if (all || (code && std::strcmp(code, "n") == 0)) {
        const int n = countmarks();
        if (n == 0) {
            showqueryerr(13, 0, ksubject);
            return -1;
        }
        if (n > kmaxmarks) {
            showqueryerr(14, 0, ksubject);
            return -1;
        }
    }
    return cqdialog::validate(code) != 0 ? -1 : 0;
}

// ---- recall, clearing, history ------------------------------------------------------------------

int cevtdlg::recallcmd(const char* text, int mode) {
    CWaitCursor wait;
    // The base reads the whole text first; the loop below then picks out only this dialog's own
    // options and steps over the others. A null text is parsed as an empty one.
    cqdialog::recallcmd(text, mode);
    std::string copy(text ? text : "");
    cparse p;
    p.set(copy.c_str());
    while (p.skip(" \t"), p.more()) {
        if (dateopts::recall(p, &refdate, nullptr)) {
            continue;
        } else if (p.key("-event")) {
            markpurposes(fieldof(p, kfieldsize).c_str());
        } else if (p.key("-repeatcompinaws")) {
            setrepeatcomp(p.getint());
        } else {
            p.step();
        }
    }
    return 0;
}

int cevtdlg::clearall() noexcept {
    cqdialog::clearall();
    setmarks(0);
    if (refdate.GetSafeHwnd()) refdate.settext(kdefdate, 0);
    if (hasctl(ksortfriendly)) CheckDlgButton(ksortfriendly, BST_UNCHECKED);
    return 0;
}

int cevtdlg::gethistory(char* buf, int size) {
    if (!buf || size < 1) return -1;
    char hist[kfieldsize] = "";
    if (refdate.GetSafeHwnd()) refdate.jointext(hist, sizeof hist, krowsep);
    const std::string text = std::string(" -refhistory{") + hist + "}";
    // Keeps 20 characters spare. An empty history gives 14 characters, " -refhistory{}", so size
    // must be at least 35, since 14 + 20 has to stay below it.
    if (static_cast<int>(text.size()) + 20 >= size) return -1;
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return 0;
}
