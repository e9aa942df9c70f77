// ctchartdlg: construction and registration, binding and set-up, init
// with its options and lookups, refresh and reload, upload and download,
// the named commands and the messages and timers (their work lives in the
// template, study and indicator files).
#include "techcharts/tchartdlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "chart/chart.h"
#include "core/appobjects.h"
#include "core/cglob.h"
#include "settings/cwini.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/resimage.h"
#include "mfc/wnd/screen.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"
#include "link/ui/cusrfiledlg.h"
#include "viewer/qvkit.h"
#include "viewer/qvmaster.h"
#include "viewer/repdoc.h"
#include "viewer/repview.h"

// Hosts a chart window inside a report view: builds its lists, reads the options it was opened
// with, draws the chosen entity with the chosen template and answers named commands. The option
// line becomes layout, template and entity state in init, which then places the panels and loads
// what the layout needs. List and tree clicks set changed and start a timer, and OnTimer passes
// the work on. A refresh draws only if the entity or template differs from the last one, while
// reload draws without that test. Chart commands go through one cchart shared by these windows.
BEGIN_MESSAGE_MAP(ctchartdlg, cbasechart)
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_COMMAND(ctchartdlg::kcurrentsheet, &ctchartdlg::OnCurrentSheet)
    ON_EN_CHANGE(ctchartdlg::kdays, &ctchartdlg::OnRangeChange)
    ON_NOTIFY(NM_CLICK, ctchartdlg::ktree, &ctchartdlg::OnTreeClick)
    ON_BN_CLICKED(ctchartdlg::krefresh, &ctchartdlg::OnRefreshButton)
    ON_NOTIFY(NM_CLICK, ctchartdlg::klist, &ctchartdlg::OnListClick)
    ON_BN_CLICKED(ctchartdlg::kedit, &ctchartdlg::OnEditTemplates)
    ON_CBN_SELCHANGE(ctchartdlg::kindicator, &ctchartdlg::OnIndicatorRow)
    ON_CBN_SELCHANGE(ctchartdlg::kplottype, &ctchartdlg::OnIndicatorRow)
    ON_CBN_SELCHANGE(ctchartdlg::kfrequency, &ctchartdlg::OnIndicatorRow)
    ON_CBN_SELCHANGE(ctchartdlg::kinfo, &ctchartdlg::OnIndicatorRow)
    ON_EN_CHANGE(ctchartdlg::krange, &ctchartdlg::OnRangeText)
    ON_CBN_SELCHANGE(ctchartdlg::kseries, &ctchartdlg::OnSeriesPick)
    ON_EN_CHANGE(ctchartdlg::ksearch, &ctchartdlg::OnSearchChange)
    ON_BN_CLICKED(ctchartdlg::knext, &ctchartdlg::OnNext)
    ON_NOTIFY(NM_RCLICK, ctchartdlg::ktree, &ctchartdlg::OnTreeRClick)
    ON_COMMAND(ctchartdlg::kcollapse, &ctchartdlg::OnCollapseAll)
    ON_EN_SETFOCUS(ctchartdlg::ksearch, &ctchartdlg::OnSearchFocus)
    ON_EN_KILLFOCUS(ctchartdlg::ksearch, &ctchartdlg::OnSearchBlur)
    ON_CBN_SELCHANGE(ctchartdlg::kstudy, &ctchartdlg::OnStudyChange)
    ON_EN_SETFOCUS(ctchartdlg::kparam2, &ctchartdlg::OnParam2Focus)
END_MESSAGE_MAP()

namespace {

using qv::splitfields;

// A view that is not a crepview gives a null host, which document() allows for by answering null.
cbaserepchart* makechart(CView* v) { return new ctchartdlg(dynamic_cast<crepview*>(v)); }
// The cast is unchecked; it relies on this function being registered as a pair with makechart, so
// that the chart it receives is a ctchartdlg.
int reloadchart(cbaserepchart* c) { return static_cast<ctchartdlg*>(c)->reload(); }

// The program's start registers the dialog (mx_techcharts is linked whole).
const struct registrar {
    registrar() { ctchartdlg::registercontainer(); }
} registered;

// A setting's text into buf ("" when the item is missing).
void settingtext(char* buf, int size, const char* section, const char* key) {
    buf[0] = 0;
    if (cwini* item = winifind(section, key)) item->totext(buf, size, nullptr);
}

// The named commands that go to the chart host's handler of that name.
struct handler {
    const char* name;
    void (cbasechart::*run)();
};
// vcmd runs these through a member pointer without arguments and answers 0, so a command that
// takes arguments or gives a result has to be handled in vcmd itself. Two names may share one
// handler, as OnFilePrintBT does with the print set-up.
constexpr handler khandlers[] = {
    {"OnFileExportOutput", &cbasechart::OnFileExportOutput},
    {"OnFileExportChart", &cbasechart::OnFileExportChart},
    {"OnEditDelSelLines", &cbasechart::OnEditDelSelLines},
    {"OnEditDelAllLines", &cbasechart::OnEditDelAllLines},
    {"OnViewScroll", &cbasechart::OnViewScroll},
    {"OnViewLine", &cbasechart::OnViewLine},
    {"OnEditProperties", &cbasechart::OnEditProperties},
    {"OnViewPageSingle", &cbasechart::OnViewPageSingle},
    {"OnViewPageMulti", &cbasechart::OnViewPageMulti},
    {"OnViewLegendRight", &cbasechart::OnViewLegendRight},
    {"OnViewLegendLeft", &cbasechart::OnViewLegendLeft},
    {"OnViewLegendBottom", &cbasechart::OnViewLegendBottom},
    {"OnViewLegendTop", &cbasechart::OnViewLegendTop},
    {"OnViewLegendNone", &cbasechart::OnViewLegendNone},
    {"OnFilePrintSetup", &cbasechart::OnFilePrintSetup},
    {"OnFilePrintPreview", &cbasechart::OnFilePrintPreview},
    {"OnFilePrintBT", &cbasechart::OnFilePrintSetup},
};

bool anyof(int kind, std::initializer_list<int> kinds) {
    for (int k : kinds)
        if (k == kind) return true;
    return false;
}

}  // namespace

// ---- construction --------------------------------------------------------------------------------

ctchartdlg::ctchartdlg(crepview* host) : cbasechart(nullptr) {
    view = host;
    hostview = host;
    strncpyz(searchprompt, kprompt);
}

ctchartdlg::~ctchartdlg() {
    // The shared command object outlives this window, so a pointer to the dying chart must not
    // stay in it. The test keeps the pointer when another window has meanwhile put its own chart
    // there.
    if (chartcommands().ctrl == &chart) chartcommands().ctrl = nullptr;
}

void ctchartdlg::registercontainer() {
    crepview::registermaker("chartcontainer", {&makechart, &reloadchart});
}

cchart& ctchartdlg::chartcommands() {
    // Made on first use and kept for the rest of the run. Its ctrl points at the chart of the
    // window that was initialised last, not at one chart per window.
    static cchart shared(nullptr);
    return shared;
}

int ctchartdlg::create(CWnd* parent) { return Create(static_cast<UINT>(IDD), parent) ? 0 : -1; }

crepdoc* ctchartdlg::document() const { return view ? view->GetDocument() : nullptr; }

void ctchartdlg::DoDataExchange(CDataExchange* dx) {
    cbasechart::DoDataExchange(dx);
    DDX_Control(dx, klist, entities);
    DDX_Control(dx, ktree, tree);
}

BOOL ctchartdlg::OnInitDialog() {
    // Before any layout moves them: the rows' controls as the template
    // places them.
    readrowrects();
    cbasechart::OnInitDialog();
    // A child of the view shows no menu bar.
    SetMenu(nullptr);
    anchorcount = 0;
    CRect c;
    GetClientRect(&c);
    ardlgapply(anchors, &anchorcount, kanchors, m_hWnd, c.Width(), c.Height(), &arrange, this);
    editor.SetChartLink(chart.GetChartLink());
    navigator.SetChartLink(chart.GetChartLink());

    entities.insertcolumn(0, "Select Company", 'l', 150, 0);
    // The second column has no title and a width of 0, so it takes no room in the list.
    entities.insertcolumn(1, "", 'l', 0, 0);
    entities.lockcolumn(1, 1);

    // An icon's image number follows from its place in ktreeicons, so reordering that list changes
    // the picture a number shows.
    if (treeimages.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0))
        for (int id : ktreeicons) treeimages.Add(AfxLoadIconRes(static_cast<UINT>(id)));
    tree.SetImageList(&treeimages, TVSIL_NORMAL);
    SetIcon(AfxLoadIconRes(kicon), FALSE);
    tree.bindudlr();

    // Both rows of controls start hidden; an id without a control in the dialog is passed over.
    for (int id : ktechrow)
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    for (int id : kindrow)
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    for (int id : {krefresh, kinfolabel, kinfo})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    if (auto* types = static_cast<CComboBox*>(GetDlgItem(kplottype)))
        for (const char* t : {"Bar", "Line", "Point", "Area", "Pie", "FastLine"}) types->AddString(t);

    redir.addtarget(&rcchart);
    redir.begin();
    rcchart.bind(&chartcommands());
    // The shared object must point at this chart before the first runcmd, or the clear would go to
    // the chart of a window opened earlier.
    chartcommands().ctrl = &chart;
    chartcommands().runcmd("clear");
    chartcommands().runcmd("chart3Dview 0");

    if (auto* box = static_cast<CRichEditCtrl*>(GetDlgItem(ksearch))) {
        CHARFORMAT cf{};
        cf.cbSize = sizeof cf;
        cf.dwMask = CFM_COLOR;
        cf.crTextColor = kgrey;
        box->SetDefaultCharFormat(cf);
        // A rich edit control sends EN_CHANGE only when its event mask asks for it, so without
        // this bit OnSearchChange would not run. The bits already set are kept.
        box->SetEventMask(box->GetEventMask() | ENM_CHANGE);
        box->SetWindowText(searchprompt);
    }
    if (CWnd* next = GetDlgItem(knext)) next->EnableWindow(FALSE);
    readrects();
    return TRUE;
}

// ---- init ------------------------------------------------------------------------------------------

void ctchartdlg::readtemplate(const char* value) {
    char parts[3][200];
    // Only a "source|name" value of two fields is accepted; the third slot gives a longer value
    // room to count as more than two. A refused value leaves the template state as it was.
    if (splitfields(value, '|', parts, 3) != 2) return;
    const char* source = parts[0];
    const char* name = parts[1];
    // Any source but ZANT names a user chart, which needs no table lookup: the name serves as both
    // file and title. A name containing ".rpt" is not technical, so "trend.cht" sets technical to
    // 1 and "trend.rpt" sets it to 0.
    if (!strieq(source, "ZANT")) {
        maker = 0;
        fixedtemplate = 1;
        strncpyz(fixedname, name);
        strncpyz(templatetitle, name);
        strncpyz(curtemplate, kusercode);
        technical = std::strstr(name, ".rpt") ? 0 : 1;
        return;
    }
    if (!name[0] || !anyof(qvlayout, {3, 4, 5, 6})) return;
    qv::index ix(&mzanttmpl, "zanttmk3");
    if (!ix.ok() || mzanttmpl.findge(ix.ndx(), name, "") != 0) return;
    // A findge search can stop at a row past the wanted one, so the row's kind and unique name are
    // compared before anything is copied from it.
    if (!streq(ix.text(ix.col("template_name")), "cht") ||
        !streq(ix.text(ix.col("template_unique_name")), name))
        return;
    strncpyz(templatetitle, ix.text(ix.col("template_description")));
    strncpyz(curtemplate, ix.text(ix.col("template_code")));
    strncpyz(templatetype, ix.text(ix.col("template_type")));
    strncpyz(templatefile, ix.text(ix.col("template_filename")));
    strncpyz(indicatorfile, ix.text(ix.col("template_ind_filename")));
    technical = std::strstr(templatetype, "-t{T}") ? 1 : 0;
    // technical must be set before this line. Only a template that is not technical and whose code
    // starts with "98" gets maker 0: code "98012" gives 0 and "12098" gives 1, while a technical
    // template gets 1 whatever its code.
    maker = !technical && std::strncmp(curtemplate, "98", 2) == 0 ? 0 : 1;
}

// Turns cocode into the entity text "0|name|code" and a title for the caption. With iscompany 0 it
// searches the company table by number, and with 1 it finds the project row by name and follows
// its index code to the background table. A failed lookup returns with both texts as they were.
void ctchartdlg::lookupentity() {
    if (!cocode[0]) return;
    if (iscompany == 0 && anyof(qvlayout, {3, 8, 9, 14})) {
        if (!commaster || !commaster->isloaded()) return;
        qv::index ix(commaster, "cobkgk1");
        const long long code = std::strtoll(cocode, nullptr, 10);
        if (!ix.ok() || commaster->findeq(ix.ndx(), code) != 0) return;
        std::snprintf(entitytitle, sizeof entitytitle, "Company - %s", ix.text(ix.col("company_name")));
        // The company entity carries the title, prefix included, as its name: code 123 named
        // "Sample" gives "0|Company - Sample|123". The index branch below puts the bare name in
        // the entity and the prefix only in the title.
        strncpyz(curentity, (std::string("0|") + entitytitle + "|" + cocode).c_str());
    } else if (iscompany == 1) {
        qv::index ix(&mindproj, "indprk3");
        if (!ix.ok() || mindproj.findge(ix.ndx(), cocode) != 0) return;
        if (!streq(ix.text(ix.col("ind_mqvname")), cocode)) return;
        // The index is the one the industry row names.
        const int col = ix.col("mktcap_wt_index_code");
        const long long index = col >= 0 ? mindproj.getsL(col) : -1;
        qv::index ib(&mindbkgrd, "indbkey");
        if (!ib.ok() || mindbkgrd.findeq(ib.ndx(), index) != 0) return;
        const char* iname = ib.text(ib.col("index_name"));
        std::snprintf(curentity, sizeof curentity, "0|%s|%ld", iname, static_cast<long>(index));
        std::snprintf(entitytitle, sizeof entitytitle, "Index - %s", iname);
    }
}

int ctchartdlg::init(const char* line) {
    // The base class reads the line first, and a nonzero answer from it ends the set-up before
    // anything here is touched.
    const int base = cbaserepchart::init(line);
    if (base != 0) return base;
    // Layouts 1, 13 and 2 are turned into 6, 14 and 3 before the options are read, because
    // readtemplate already tests the layout. The layout lists further down therefore need not name
    // the three.
    if (qvlayout == 1)
        qvlayout = 6;
    else if (qvlayout == 13)
        qvlayout = 14;
    else if (qvlayout == 2)
        qvlayout = 3;

    char value[ktext];
    char isco[ktext] = "";
    cparse p;
    p.set(line ? line : "");
    // Each pass takes one known option or steps over a piece it does not know, so the loop moves
    // on through foreign text. A null line is read as an empty one.
    while (p.skip(" \t"), p.more()) {
        if (p.keyfield("-template", value))
            readtemplate(value);
        else if (p.keyfield("-iscompany", isco))
            iscompany = std::atoi(isco);
        else if (!p.keyfield("-cocode", cocode) && !p.keyfield("-startset", startset))
            p.step();
    }
    if (!startset[0]) {
        char setting[ktext];
        char fields[3][200];
        settingtext(setting, sizeof setting, "Report_Viewer", "DefaultSetToLoad");
        // The setting has the form "source~a~b". ZANT takes the third field, or an empty one when
        // it is absent, and other sources take the second: "ZANT~x~5" becomes "ZANT|5" and
        // "USER~mine~5" becomes "USER|mine". A setting with a single field leaves startset empty.
        const int n = setting[0] ? splitfields(setting, '~', fields, 3) : 0;
        if (n > 1)
            strncpyz(startset, (std::string(fields[0]) + "|" +
                                (strieq(fields[0], "ZANT") ? (n > 2 ? fields[2] : "") : fields[1]))
                                   .c_str());
    }
    // This waits for the end of the loop because -iscompany and -cocode may come in either order
    // and the lookup needs both.
    lookupentity();

    placepanels(qvlayout);
    // A technical template loads its own file, or the user chart's name when no table row supplied
    // a file. One that is not technical loads the indicator file instead.
    if (anyof(qvlayout, {3, 5, 6})) {
        // A user chart named by "-template" is its own file.
        const char* file = technical ? (templatefile[0] ? templatefile : fixedname) : indicatorfile;
        if (technical) setuptemplate(indicatorfile, maker, templatetype[0] ? templatetype : "-t{T}");
        loadtemplate(!technical, maker, file, templatetype);
    }
    if (qvlayout == 3) refresh();
    if (hasentitylist(qvlayout)) loadstartset(startset);

    // The layout is applied a second time from an empty count, since placepanels has run after the
    // first time in OnInitDialog.
    anchorcount = 0;
    CRect c;
    GetClientRect(&c);
    ardlgapply(anchors, &anchorcount, kanchors, m_hWnd, c.Width(), c.Height(), &arrange, this);
    // Sent rather than posted, so the size handling is finished before the edit button is measured
    // below.
    SendMessage(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(c.Width(), c.Height()));
    if (CWnd* w = GetDlgItem(kedit)) {
        CRect r;
        w->GetWindowRect(&r);
        ScreenToClient(&r);
        redit = r;
    }
    setcaption("Chart Plotter:", "Chart list", "Chart display", templatetitle, entitytitle);
    if (qvlayout >= 7 && qvlayout <= 12) loadtemplates();
    initialised = 1;
    return 0;
}

// ---- drawing -----------------------------------------------------------------------------------------

int ctchartdlg::refresh() {
    // Each return of -1 from here on means that nothing was drawn, which covers a layout without a
    // chart as well as an unchanged choice.
    if (!anyof(qvlayout, {3, 5, 6, 9, 11, 12, 14, 16, 17})) return -1;
    // A window that charts the document's selection lets its companies go
    // when the selection was emptied (a list of companies cleared), armed
    // or not.
    if (!publishes(qvlayout) && (lastentity[0] || curentity[0])) {
        char sel[crepdoc::ktitle] = "";
        crepdoc* doc = document();
        if (doc) doc->gettitle(sel, sizeof sel);
        if (doc && !sel[0]) {
            forgetentity();
            return -1;
        }
    }
    // List and tree clicks set this flag; without it the entity and template are not even looked
    // up.
    if (!changed) return -1;
    CWaitCursor wait;
    char entity[ktext], code[ktext];
    if (getentity(entity, sizeof entity) != 0 || gettemplatecode(code, sizeof code) != 0) return -1;
    // Both must be the same to skip the drawing, so a new template for the same entity still
    // draws, and so does the reverse.
    if (strieq(entity, lastentity) && strieq(code, lasttemplate)) return -1;
    if (anyof(qvlayout, {14, 16, 17})) applytemplate(code);
    strncpyz(lastentity, curentity);
    strncpyz(lasttemplate, curtemplate);
    if (!streq(code, lasttemplate)) templatechosen = 1;
    // Layouts 5, 11 and 16 pass an empty entity text. The first argument is 1 while no template
    // has been chosen, which is also the value reload passes.
    runchart(!templatechosen, anyof(qvlayout, {5, 11, 16}) ? "" : curentity);
    return 0;
}

int ctchartdlg::reload() {
    // Draws again without asking whether anything changed. Clearing templatechosen makes later
    // refreshes pass 1 to runchart too, until a tree click or a template change sets it again.
    syncstudies(nullptr, 0);
    templatechosen = 0;
    runchart(1, hasentitylist(qvlayout) ? "" : curentity);
    return 0;
}

// ---- user chart files --------------------------------------------------------------------------------

int ctchartdlg::upload() {
    const std::string list = std::string(glob.userrepsdir) + "/usercht.lst";
    cusrfiledlg dlg("Upload", list.c_str(), "usercht", "|Usercht (*.cht)", "usercht", 1, 0, nullptr, nullptr);
    dlg.setoptions("T_USRVER|L_UPSRVER");
    dlg.pickupload();
    // The templates are read again whatever came of the dialog, so that a newly uploaded chart can
    // show up.
    loadtemplates();
    return 0;
}

int ctchartdlg::download() {
    const std::string list = std::string(glob.userrepsdir) + "/usercht.lst";
    cusrfiledlg dlg("Download", list.c_str(), "usercht", "|Usercht (*.cht)", "usercht", 1, 0, nullptr,
                    nullptr);
    dlg.setoptions("T_USRVER|L_DNSRVER");
    dlg.DoModal();
    return 0;
}

// ---- named commands -------------------------------------------------------------------------------------

int ctchartdlg::vcmd(void* result, const char* name, cvu::argcur& args) {
    // An answer of -1 means an unknown or null name, but for companylist_exist and the two
    // CanClear queries 0 means yes and -1 means no. clearselections hands on the result of
    // clearlist.
    if (!name) return -1;
    for (const handler& h : khandlers)
        if (streq(name, h.name)) {
            (this->*h.run)();
            return 0;
        }
    if (streq(name, "ongo")) {
        // Each call takes the next argument, so these statements must keep their order; written
        // inside one function call they could run in any order. A null record or null options adds
        // nothing and still answers 0.
        const char* record = args.nexts();
        const int makecurrent = args.nexti();
        const char* options = args.nexts();
        if (record && options) addentities(record, makecurrent, options);
        return 0;
    }
    if (streq(name, "companylist_exist")) return hasentitylist(qvlayout) ? 0 : -1;
    if (streq(name, "clearselections")) return clearlist();
    if (streq(name, "OnFileImportOutput")) {
        OnFileImportOutput();
        return 0;
    }
    if (streq(name, "OnEditClearAllCpy")) {
        clearallcompanies();
        return 0;
    }
    if (streq(name, "OnEditClearSelCpy")) {
        clearselcompanies();
        return 0;
    }
    // The query may come before the list has a window, which counts as nothing to clear.
    if (streq(name, "CanClearAllCpy")) return entities.m_hWnd && entities.GetItemCount() > 0 ? 0 : -1;
    if (streq(name, "CanClearSelCpy")) return entities.m_hWnd && entities.GetSelectedCount() > 0 ? 0 : -1;
    if (streq(name, "OnViewToggle")) {
        toggleview();
        return 0;
    }
    if (streq(name, "OnFilePrintDirect")) return 0;
    if (streq(name, "OnEditCopy")) {
        OnEditCopy();
        return 0;
    }
    if (streq(name, "getfromccr")) {
        // A result pointer that is given must point to an int.
        if (result) *static_cast<int*>(result) = ccr;
        return 0;
    }
    if (streq(name, "execsectccr") || streq(name, "execsect")) {
        args.nextp();
        return 0;
    }
    if (streq(name, "enablewindow")) {
        const BOOL on = args.nexti() ? TRUE : FALSE;
        for (int id : {ktree, klist, static_cast<int>(kchart), krefresh})
            if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
        if (m_hWnd) EnableWindow(on);
        return 0;
    }
    return -1;
}

// ---- messages
// ----------------------------------------------------------------------------------------------

void ctchartdlg::OnTimer(UINT_PTR id) {
    // A transfer pumps messages: the timer goes before its work.
    KillTimer(id);
    // Windows timers repeat until killed, so the kill above also makes each of these fire once per
    // start. Both pick timers end in the same handler.
    switch (id) {
    case ktimerpick:
    case ktimerpick2: ontemplatetimer(); break;
    case ktimerindex: pickindex(); break;
    case ktimersearch: onsearchtimer(); break;
    case ktimercos: oncompanytimer(); break;
    case ktimerseries: storeseries(); break;
    default: break;
    }
}

void ctchartdlg::OnCurrentSheet() { OnFileImportOutput(); }

void ctchartdlg::OnListClick(NMHDR* nm, LRESULT* result) {
    const auto* item = reinterpret_cast<const NMITEMACTIVATE*>(nm);
    // A click on the empty part of the list has item -1 and starts nothing.
    if (item && item->iItem >= 0) {
        changed = 1;
        SetTimer(ktimercos, kcosdelay, nullptr);
    }
    if (result) *result = 0;
}

void ctchartdlg::OnTreeClick(NMHDR*, LRESULT* result) {
    templatechosen = 1;
    changed = 1;
    // The tree reports a click before it has moved its selection, so the short delay lets the
    // handler find the new item selected.
    SetTimer(ktimerpick, 10, nullptr);
    if (result) *result = 0;
}

void ctchartdlg::OnRefreshButton() { reload(); }
// Starting a running timer again resets its count, so the search waits for a pause in typing:
// changes at 0, 500 and 900 ms give one search at about 2900 ms.
void ctchartdlg::OnSearchChange() { SetTimer(ktimersearch, 2000, nullptr); }
// The message map sends four boxes here, so changes to several of them within half a second are
// stored together by one storeseries call.
void ctchartdlg::OnIndicatorRow() { SetTimer(ktimerseries, 500, nullptr); }
