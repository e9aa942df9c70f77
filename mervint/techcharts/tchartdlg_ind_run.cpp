// ctchartdlg: the run of an indicator chart: the series data and the
// "IndicatorChart" command, its round trip to the server, and the report
// code of the answer drawn into the dialog's chart.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/cwinappex.h"
#include "chart/chart.h"
#include "core/cglob.h"
#include "mfc/wnd/controls.h"
#include "link/net/plainname.h"
#include "link/net/webtask.h"
#include "rcod/rcodchart.h"
#include "techcharts/tchartdlg.h"
#include "textutil/dates.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"

namespace {

constexpr std::size_t kseriesdata = 20000;  // series data: at most 19999 characters
constexpr std::size_t kcommand = 40000;     // the command: at most 39999 characters
// The bottom axis' setting made by number with the label style; it has no
// role in the chart model.
constexpr int kaxisflag = 1;

// The code of the company: the third piece of the text's first entity
// record, else column 1 of the list's first selected row.
std::string companycode(ctchartdlg& d, const char* companies) {
    if (companies && companies[0]) {
        const char* at = std::strchr(companies, '@');
        const std::string first(companies,
                                at ? static_cast<std::size_t>(at - companies) : std::strlen(companies));
        const std::size_t a = first.find('|');
        const std::size_t b = a == std::string::npos ? a : first.find('|', a + 1);
        if (b == std::string::npos || first.find('|', b + 1) != std::string::npos) return "";
        return first.substr(b + 1);
    }
    if (!d.entities.m_hWnd) return "";
    for (int r = 0; r < d.entities.GetItemCount(); ++r)
        if (d.entities.GetItemState(r, LVIS_SELECTED)) {
            char code[ctchartdlg::ktext] = "";
            d.entities.getitemtext(code, r, 1);
            return code;
        }
    return "";
}

// Runs the lines of a report-code file on the target through the one
// reader of report code (its line ends, trimming and long lines).
void runlines(crcod::crcodchart& target, const char* path) {
    std::FILE* f = win32::fopen(path, "rb");
    if (!f) return;
    crcod::feedlines(&target, f, nullptr, nullptr);
    std::fclose(f);
}

bool exists(const std::string& path) { return win32::access(path.c_str(), 0) == 0; }

}  // namespace

int ctchartdlg::runindicatorchart(int makerflag, const char* file, const char* companies) {
    ccr = 0;
    setcurrepwnd(this);
    if (!file || !file[0] || !m_hWnd) {
        // The script window is never left pointing at a window that may go.
        setcurrepwnd(nullptr);
        return 0;
    }

    // The controls' values: frequency code and title.
    char freq[ktext] = "", code[ktext] = "", range[ktext] = "", title[ktext] = "";
    if (auto* box = static_cast<CComboBox*>(GetDlgItem(kfrequency))) {
        const int i = box->GetCurSel();
        if (i >= 0 && box->GetLBTextLen(i) < ktext) box->GetLBText(i, freq);
    }
    freqcode(code, sizeof code, freq);
    GetDlgItemText(krange, range, sizeof range);
    if (tree.m_hWnd)
        if (HTREEITEM item = tree.GetSelectedItem()) tree.getitemtext(title, item);

    // The series data: whole records only, in order, while they fit.
    std::string data;
    for (int i = 0; i < seriescount && i < kmaxseries; ++i) {
        const series& s = seriestab[i];
        char name[ktext], arg[ktext], icode[ktext] = "", display[ktext];
        splitindicator(name, sizeof name, arg, sizeof arg, s.indicator);
        if (strieq(name, "None"))
            strncpyz(icode, "None");
        else
            indicatorkey(icode, sizeof icode, s.file, name, s.maker);
        infodisplay(display, sizeof display, s.info);
        const std::string record = std::string("@") + s.label + "|" + icode + "|" + name + "|" + s.plottype +
                                   "|" + s.info + "|" + s.key + "|" + display;
        if (data.size() + record.size() >= kseriesdata) {
            dlog("ctchartdlg: series %d and after left out: the series data would pass %zu characters", i + 1,
                 kseriesdata - 1);
            break;
        }
        data += record;
    }

    // The chart's axes are set up before anything is sent.
    cchart& commands = chartcommands();
    commands.ctrl = &chart;
    const int n = chart.chart().seriesCount();
    for (int i = 0; i < n; ++i) {
        char cmd[64];
        std::snprintf(cmd, sizeof cmd, "bxscaletype %d date", i);
        commands.runcmd(cmd);
    }
    chart.chart().axes().bottom().labels().setStyle(2);
    chart.chart().axes().bottom().setUnnamed(kaxisflag, 1);
    crcodsetdef("def");

    const std::string cocode = companycode(*this, companies);
    if (checkrange(range) == 0 && !cocode.empty() && !data.empty())
        sendindicatorchart(makerflag, file, cocode.c_str(), std::strchr(range, '-') ? "" : code, title, range,
                           data.c_str());
    commands.ctrl = nullptr;
    setcurrepwnd(nullptr);
    return 0;
}

int ctchartdlg::sendindicatorchart(int makerflag, const char* file, const char* cocode, const char* freq,
                                   const char* title, const char* range, const char* data) {
    std::string command = "IndicatorChart -iszant{" + std::to_string(makerflag) + "} -rptfile{" + file + "}";
    if (makerexp[0]) command += std::string("-cexpfile{") + makerexp + "}";
    if (userexp[0]) command += std::string("-uexpfile{") + userexp + "}";
    command += std::string("-cocode{") + cocode + "} ";
    command +=
        std::string("-gfreq{") + freq + "} -gtitle{" + title + "} -gval{0} -gstop{0} -gdate{" + range + "} ";
    command += std::string("-seriesdata{") + data + "} ";
    command += std::string("-currency{") + glob.curcurrency.name + "} -exchange{" + glob.curexchange.name +
               "} -isannualise{" + std::to_string(glob.annualise) + "}";
    if (command.size() >= kcommand) {
        dlog("ctchartdlg: the IndicatorChart command would pass %zu characters; not sent", kcommand - 1);
        return -1;
    }
    cwebtask* web = glob.webtask();
    if (!web) return -1;

    const std::string cmdfile = std::string(glob.tmpdir) + "\\indchart.cmd";
    win32::unlink(cmdfile.c_str());
    std::FILE* f = win32::fopen(cmdfile.c_str(), "wb");
    if (!f) return -1;
    std::fprintf(f, "DATA0\n%s\nDATA2\n", command.c_str());
    std::fclose(f);

    char reply[cglob::kfolder + 40];
    std::snprintf(reply, sizeof reply, "%s\\%d%d.zip", glob.tmpdir, ymdtoday(), nowhms());
    if (web->ufiletodfile(reply, cmdfile.c_str(), "indchart", "") != 0) return -1;
    const int keep = glob.accesspoint == 2;
    const std::string folder = makerflag ? glob.zantchtdir : glob.userchtdir;
    // The answer's one member becomes a file of the chart folder that is
    // deleted after the run: only a plain name that names no file there yet
    // is used, so an existing template is never overwritten nor deleted.
    std::string member;
    if (web->strip(reply, "*.*", folder.c_str(), 0, 1) == 0) member = web->getzipfilelist();
    const std::string local = folder + "\\" + member;
    if (member.empty() || member.find('|') != std::string::npos || !mx::link::plainname(member.c_str()) ||
        exists(local)) {
        dlog("ctchartdlg: the IndicatorChart answer '%s' is not one new plain file; nothing drawn",
             member.c_str());
        if (!keep) win32::unlink(reply);
        return -1;
    }
    const int extracted = web->strip(reply, member.c_str(), folder.c_str(), 0, 0) == 0 && exists(local);
    if (extracted) runlines(rcchart, local.c_str());
    if (!keep) {
        win32::unlink(reply);
        if (extracted) win32::unlink(local.c_str());
    }
    chart.chart().repaint();
    return extracted ? 0 : -1;
}
