// The chart dialog's indicator templates: the rows and series set up from
// a template's type text and indicator list, editing the series, the check
// of the date range or number of observations, and the "IndicatorChart"
// run against the stand-in with the report code of its answer drawn.
#include <filesystem>
#include <string>
#include <vector>

#include "app/cwinappex.h"
#include "chart/chart.h"
#include "core/cglob.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/responder.h"
#include "tchartdlgtest.h"
#include "textutil/strwarn.h"

namespace {

namespace fs = std::filesystem;
using tchartdlgtest::TchartTest;

constexpr char ktype[] =
    "-t{I} -sc{3} -freq{M@Y@Q@M} -date{60~M} -info{Basis@Standalone~S@Consolidated~C} -cexpfile{finexp}";
constexpr char kmaker[] =
    ":Type= fin\n!1|Sales|sls\n!100|Heading|h\n!sep1|--|x\n!2|Net Profit|np\n!4|Sales{2}|s2\n";
constexpr char kuser[] = ":Type= fin\n!7|Margin|mg\n!8|Net Profit|np\n";
// The answer's report code: one red bar series of two points.
constexpr char kcode[] =
    "addseries '-chartobj{TheChart} -stype{Bar}'\\n"
    "setsrscolor '-chartobj{TheChart} -seriesix{0} -color{255:0:0}'   \\t\\n"
    "addxy '-chartobj{TheChart} -seriesix{0} -xdata{1} -ydata{10} -title{A}'\\x0c and the rest\\r\\n"
    "addxy '-chartobj{TheChart} -seriesix{0} -xdata{2} -ydata{20} -title{B}'\\n";

// The lists on the server: the maker's by checksum, the user's as a file.
void lists(const mxtest::TempDir& fix) {
    fs::create_directories(fix.file("masters/zanttpt"));
    fs::create_directories(fix.file("userfiles/usertpt"));
    fix.write("masters/zanttpt/sales.tpc", kmaker);
    fix.write("userfiles/usertpt/mine.tpu", kuser);
}

// Texts of a box's entries joined by "|", and its selection ("" none).
std::string entries(ctchartdlg* d, int id) {
    auto* box = static_cast<CComboBox*>(d->GetDlgItem(id));
    std::string out;
    for (int i = 0; box && i < box->GetCount(); ++i) {
        CString t;
        box->GetLBText(i, t);
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        out += (i ? "|" : "") + std::string(t.GetString());
        MX_STRING_WARNINGS_ON
    }
    return out;
}
std::string selected(ctchartdlg* d, int id) {
    auto* box = static_cast<CComboBox*>(d->GetDlgItem(id));
    if (!box || box->GetCurSel() < 0) return "";
    CString t;
    box->GetLBText(box->GetCurSel(), t);
    return t.GetString();
}
// The series records, one "label,indicator,plot,info,key,file,maker" a line.
std::string records(ctchartdlg* d) {
    std::string out;
    for (int i = 0; i < d->seriescount; ++i) {
        const ctchartdlg::series& s = d->seriestab[i];
        out += std::string(s.label) + "," + s.indicator + "," + s.plottype + "," + s.info + "," + s.key +
               "," + s.file + "," + std::to_string(s.maker) + "\n";
    }
    return out;
}

// A pick in a drop list as the user makes it.
void pick(ctchartdlg* d, int id, const char* text) {
    auto* box = static_cast<CComboBox*>(d->GetDlgItem(id));
    ASSERT_NE(box, nullptr);
    const int i = box->FindStringExact(-1, text);
    ASSERT_GE(i, 0) << text;
    box->SetCurSel(i);
    d->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box->m_hWnd));
}

// Message boxes answered OK, their texts kept.
struct boxes {
    std::vector<std::string> texts;
    mxtest::responder restore{};
    boxes() {
        mx::set_modal_responder([this](const mx::modal_request& r) {
            mx::modal_reply reply;
            if (r.kind != mx::modal_kind::message_box) return reply;
            texts.push_back(r.text);
            reply.mode = mx::modal_reply::answer;
            reply.code = IDOK;
            return reply;
        });
    }
};

class Ind : public TchartTest {
protected:
    void SetUp() override {
        TchartTest::SetUp();
        for (auto& f : folders) {
            std::snprintf(f.saved, sizeof f.saved, "%s", f.field);
            fs::create_directories(dir.file(f.name));
            std::snprintf(f.field, cglob::kfolder, "%s", dir.file(f.name).c_str());
        }
        glob.curcurrency = {"INR", "INR"};
        glob.curexchange = cglob::exchanges[0];
        glob.annualise = 0;
        savedap = glob.accesspoint;
    }
    void TearDown() override {
        for (auto& f : folders) std::snprintf(f.field, cglob::kfolder, "%s", f.saved);
        glob.accesspoint = savedap;
        TchartTest::TearDown();
    }
    // A chart window of kind 9 for company 10 with an indicator template
    // of type set up (tree item "Sales" selected, as a pick leaves it).
    ctchartdlg* indicatorwindow(const char* type = ktype, const char* list = "sales", int maker = 1) {
        ctchartdlg* d = openchart("ChartContainer -type{MR-SE-GG} -cocode{10} -iscompany{0}");
        if (!d) return nullptr;
        HTREEITEM item = d->tree.InsertItem("Sales");
        d->tree.SelectItem(item);
        d->setuptemplate(list, maker, type);
        return d;
    }
    std::string chartfile(const char* name) const { return dir.file("revezov") + "/" + name; }

    struct folder {
        char* field;
        const char* name;
        char saved[cglob::kfolder];
    } folders[4] = {{glob.zanttptdir, "zanttpt", {}},
                    {glob.usertptdir, "usertpt", {}},
                    {glob.zantchtdir, "revezov", {}},
                    {glob.userchtdir, "usercht", {}}};
    int savedap = 0;
};

// ---- set-up ----

TEST_F(Ind, RowsAndSeriesFromTheTypeText) {
    apptest::Session s(lists);
    const struct {
        const char* type;
        const char* list;
        int maker;
        const char *series, *indicators, *plots, *freqs, *freq, *infos, *info, *range, *records;
    } cases[] = {
        {ktype, "sales", 1, "Series 1|Series 2|Series 3", "Sales|Net Profit|Sales{2}|None", "Bar",
         "Years|Quarters|Months", "Months", "Standalone|Consolidated", "Standalone", "60",
         "Series 1,Sales,Bar,S,sls,sales,1\n"
         "Series 2,None,Bar,S,,sales,1\n"
         "Series 3,None,Bar,S,,sales,1\n"},
        // No series at all: nothing can ever be sent.
        {"-t{I} -sc{0}", "sales.tpc", 1, "", "Sales|Net Profit|Sales{2}|None", "", "", "", "", "", "10", ""},
        // A user list: each series takes the entry of its number.
        {"-t{I} -sc{4} -defptype{line} -ptype{Line~Area}", "mine", 0, "Series 1|Series 2|Series 3|Series 4",
         "Margin|Net Profit|None", "Line", "", "", "", "", "10",
         "Series 1,Margin,Line,,mg,mine,0\n"
         "Series 2,Net Profit,Line,,np,mine,0\n"
         "Series 3,None,Line,,,mine,0\n"
         "Series 4,None,Line,,,mine,0\n"},
        // A list that cannot be had: 1482 empty (no "None"), every series "None".
        {"-t{I} -sc{2}", "nosuch", 1, "Series 1|Series 2", "", "Bar", "", "", "", "", "10",
         "Series 1,None,Bar,,,nosuch,1\nSeries 2,None,Bar,,,nosuch,1\n"},
        {"-t{I} -sc{1}", "../sales", 1, "Series 1", "", "Bar", "", "", "", "", "10",
         "Series 1,None,Bar,,,../sales,1\n"},
    };
    ctchartdlg* d = openchart("ChartContainer -type{MR-SE-GG} -cocode{10} -iscompany{0}");
    ASSERT_NE(d, nullptr);
    for (const auto& c : cases) {
        d->setuptemplate(c.list, c.maker, c.type);
        EXPECT_EQ(entries(d, ctchartdlg::kseries), c.series) << c.type;
        EXPECT_EQ(selected(d, ctchartdlg::kseries), c.series[0] ? "Series 1" : "") << c.type;
        EXPECT_EQ(entries(d, ctchartdlg::kindicator), c.indicators) << c.type;
        EXPECT_EQ(selected(d, ctchartdlg::kplottype), c.plots) << c.type;
        EXPECT_EQ(entries(d, ctchartdlg::kfrequency), c.freqs) << c.type;
        EXPECT_EQ(selected(d, ctchartdlg::kfrequency), c.freq) << c.type;
        EXPECT_EQ(entries(d, ctchartdlg::kinfo), c.infos) << c.type;
        EXPECT_EQ(selected(d, ctchartdlg::kinfo), c.info) << c.type;
        EXPECT_EQ(TchartTest::shown(d, ctchartdlg::kinfo), c.infos[0] != 0) << c.type;
        char range[200] = "";
        d->GetDlgItemText(ctchartdlg::krange, range, sizeof range);
        EXPECT_STREQ(range, c.range) << c.type;
        EXPECT_EQ(records(d), c.records) << c.type;
    }
    // The first case's series 1 is shown.
    d->setuptemplate("sales", 1, ktype);
    EXPECT_EQ(selected(d, ctchartdlg::kindicator), "Sales");
    // The maker list is fetched by its checksum, the user list as a file.
    EXPECT_FALSE(s.posts("zanttpt").empty());
    EXPECT_EQ(s.posts("usertpt").size(), 1u);
    // As the user sees the row: the report window filling the main frame.
    views().back()->GetParentFrame()->MoveWindow(0, 0, 1000, 500);
    mxtest::pump();
    shot(d->m_hWnd, "indicator_rows");
}

// ---- editing ----

TEST_F(Ind, EditingTheSeries) {
    apptest::Session s(lists);
    ctchartdlg* d = indicatorwindow();
    ASSERT_NE(d, nullptr);
    // Program selections start no timer (the set-up's text of 1690 did, as
    // any change of it does); the user's picks do.
    mxtest::fire_timer(d->m_hWnd, ctchartdlg::ktimerseries);
    static_cast<CComboBox*>(d->GetDlgItem(ctchartdlg::kindicator))->SetCurSel(1);
    EXPECT_FALSE(mxtest::fire_timer(d->m_hWnd, ctchartdlg::ktimerseries));
    d->showseries();
    pick(d, ctchartdlg::kindicator, "Net Profit");
    pick(d, ctchartdlg::kplottype, "Line");
    pick(d, ctchartdlg::kinfo, "Consolidated");
    EXPECT_STREQ(d->seriestab[0].indicator, "Sales") << "stored only when the timer fires";
    ASSERT_TRUE(mxtest::fire_timer(d->m_hWnd, ctchartdlg::ktimerseries));
    EXPECT_EQ(records(d).substr(0, records(d).find('\n')), "Series 1,Net Profit,Line,C,np,sales,1");

    // Another series shows its own values; back again, the stored ones.
    pick(d, ctchartdlg::kseries, "Series 2");
    EXPECT_EQ(selected(d, ctchartdlg::kindicator), "None");
    EXPECT_EQ(selected(d, ctchartdlg::kplottype), "Bar");
    EXPECT_EQ(selected(d, ctchartdlg::kinfo), "Standalone");
    pick(d, ctchartdlg::kseries, "Series 1");
    EXPECT_EQ(selected(d, ctchartdlg::kindicator), "Net Profit");
    EXPECT_EQ(selected(d, ctchartdlg::kplottype), "Line");
    EXPECT_EQ(selected(d, ctchartdlg::kinfo), "Consolidated");

    // A range in 1690 disables the frequencies; a count enables them.
    CWnd* range = d->GetDlgItem(ctchartdlg::krange);
    CWnd* freq = d->GetDlgItem(ctchartdlg::kfrequency);
    range->SetFocus();
    range->SetWindowText("");
    ASSERT_TRUE(mxtest::type_text(range->m_hWnd, "2001-2005"));
    EXPECT_FALSE(freq->IsWindowEnabled());
    EXPECT_TRUE(mxtest::fire_timer(d->m_hWnd, ctchartdlg::ktimerseries));
    range->SetWindowText("24");
    EXPECT_TRUE(freq->IsWindowEnabled());

    // No series selected, or none at all: nothing stored.
    static_cast<CComboBox*>(d->GetDlgItem(ctchartdlg::kseries))->SetCurSel(-1);
    EXPECT_EQ(d->storeseries(), -1);
}

// ---- the range check ----

TEST_F(Ind, RangeCheck) {
    constexpr char invalid[] = "Invalid data in 'Date Range / Number of Observations'";
    const std::string invalidstop = std::string(invalid) + ".";
    const std::string rangelimit =
        "You have exceeded the maximum permissible limit of 'Date Range / Number of Observations' which is "
        "'50 "
        "years'.\nPlease scale down to the permissible limit.";
    auto countlimit = [](const char* n) {
        return std::string(
                   "You have exceeded the maximum permissible limit of 'Date Range / Number of "
                   "Observations', which is '") +
               n + "'.\nPlease scale down to the permissible limit";
    };
    const struct {
        const char* text;
        const char* freq;
        int answer;
        std::string message;  // "" none
    } cases[] = {
        {"", "Years", -1, ""},
        {"1990-2031", "", 0, ""},                 // 15339 days
        {"1950-2001", "Months", -1, rangelimit},  // 18992 days
        // 18250 days apart passes, 18251 fail (day counts as Python's datetime gives them).
        {"20000101-20491219", "", 0, ""},
        {"20000101-20491220", "", -1, rangelimit},
        {"2001-1990", "", -1, "From date should not be more than to date."},
        {"200305-200302", "", -1, "From date should not be more than to date."},
        {"202301-202302", "", 0, ""},
        {"20230301-202302", "", -1,
         "From date should not be more than to date."},  // 2023-02 ends on the 28th
        {"20230228-202302", "", 0, ""},
        {"19991213-204911", "", 0, ""},  // to 30 November 2049: 18250 days, not 18251
        {"20240229-202402", "", 0, ""},  // a leap year's February ends on the 29th
        {"1990-abc", "", -1, invalidstop},
        {"1900-2000", "", -1, invalidstop},  // no valid period
        {"20230230-2024", "", -1, invalidstop},
        {"-2000", "", -1, invalidstop},
        {"50", "Years", 0, ""},
        {"51", "Years", -1, countlimit("50 Years")},
        {"5y", "years", -1, invalid},
        {"600", "MONTHS", 0, ""},
        {"601", "Months", -1, countlimit("600 Months")},
        {"201", "Quarters", -1, countlimit("200 Quarters")},
        {"18251", "Records", -1, countlimit("18250 days")},
        {"18250", "Days", 0, ""},
        {"18251", "Days", -1, countlimit("18250 days")},  // the box's name for daily data
        {"99999999999999999999", "Days", -1, countlimit("18250 days")},
        {"5y", "Weeks", 0, ""},
        {"anything", "", 0, ""},
        {"31/12/2020", "Span One year", 0, ""},
        {"2020", "Span One Year", -1, invalid},
        {"31/02/2020", "Span One Year", -1, invalid},
    };
    for (const auto& c : cases) {
        boxes b;
        EXPECT_EQ(ctchartdlg::checkrange(c.text, c.freq), c.answer) << c.text << " " << c.freq;
        EXPECT_EQ(b.texts,
                  c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.text << " " << c.freq;
    }
    // The dialog's form takes 1724's selection.
    apptest::Session s(lists);
    ctchartdlg* d = indicatorwindow();
    ASSERT_NE(d, nullptr);
    boxes b;
    pick(d, ctchartdlg::kfrequency, "Years");
    EXPECT_EQ(d->checkrange("51"), -1);
    pick(d, ctchartdlg::kfrequency, "Months");
    EXPECT_EQ(d->checkrange("51"), 0);
    EXPECT_EQ(b.texts, std::vector<std::string>{countlimit("50 Years")});
}

// ---- the run ----

std::string sentcommand(const apptest::Session& s) {
    const auto posts = s.posts("indchart");
    if (posts.size() != 1) return "(" + std::to_string(posts.size()) + " posts)";
    const standin::Part* p = posts[0].part("filename");
    return p ? p->data : "(no file)";
}

void answer(apptest::Session& s, const std::string& members) {
    s.rules("rule\nfield type indchart\ntype application/zip\n" + members);
}

TEST_F(Ind, RunDrawsTheAnswer) {
    apptest::Session s(lists);
    // The report-code reader's rules: a line of more than 19999 characters
    // keeps only those (here blanks): its tail, a command of its own,
    // never runs; a lone CR ends a line, so the command after it runs.
    const std::string toolong = std::string(20000, ' ') + "addseries '-chartobj{TheChart} -stype{Line}'\\n";
    const std::string lonecr =
        "addxy '-chartobj{TheChart} -seriesix{0} -xdata{3} -ydata{30} -title{C}'\\r"
        "addxy '-chartobj{TheChart} -seriesix{0} -xdata{4} -ydata{40} -title{D}'\\n";
    answer(s, std::string("zip-member ic1.rcod ") + kcode + toolong + lonecr + "\n");
    ctchartdlg* d = indicatorwindow();
    ASSERT_NE(d, nullptr);
    ASSERT_STREQ(d->curentity, "0|Company - ACME ALPHA|10");
    EXPECT_EQ(d->runindicatorchart(1, "salesrpt", d->curentity), 0);
    EXPECT_EQ(
        sentcommand(s),
        "DATA0\nIndicatorChart -iszant{1} -rptfile{salesrpt}-cexpfile{finexp}-cocode{10} -gfreq{M} "
        "-gtitle{Sales} -gval{0} -gstop{0} -gdate{60} -seriesdata{@Series 1|1|Sales|Bar|S|sls|Standalone"
        "@Series 2|None|None|Bar|S||Standalone@Series 3|None|None|Bar|S||Standalone} -currency{INR} "
        "-exchange{BSE} -isannualise{0}\nDATA2\n");
    const auto posts = s.posts("indchart");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].field("work"), "ug");
    EXPECT_EQ(posts[0].field("ext"), "zip");
    EXPECT_EQ(posts[0].part("filename")->filename, "indchart.cmd");

    // Drawn: one red bar series of four points (a form feed ends a line,
    // blanks around it are trimmed); the axis set up; the files gone.
    tchart::Chart& c = d->chart.chart();
    ASSERT_EQ(c.seriesCount(), 1);
    EXPECT_EQ(c.series(0).count(), 4);
    EXPECT_EQ(c.series(0).color(), RGB(255, 0, 0));
    EXPECT_EQ(c.axes().bottom().labels().style(), 2);
    EXPECT_EQ(ctchartdlg::chartcommands().ctrl, nullptr);
    EXPECT_EQ(getcurrepwnd(), nullptr);
    EXPECT_EQ(d->ccr, 0);
    EXPECT_FALSE(fs::exists(chartfile("ic1.rcod")));
    EXPECT_TRUE(fs::is_empty(dir.file("revezov")));
    mxtest::pump();
    const mxtest::image im = mxtest::grab(d->chart.m_hWnd);
    int red = 0;
    for (COLORREF px : im.pixels) red += px == RGB(255, 0, 0);
    EXPECT_GT(red, 100) << "the bars are drawn";
    shot(d->m_hWnd, "indicator_run");

    // While the access point is number 2 the answer's files stay.
    glob.accesspoint = 2;
    EXPECT_EQ(d->runindicatorchart(1, "salesrpt", d->curentity), 0);
    EXPECT_TRUE(fs::exists(chartfile("ic1.rcod")));
}

TEST_F(Ind, RunSendsWhatTheRowsHold) {
    apptest::Session s(lists);
    answer(s, std::string("zip-member ic1.rcod ") + kcode + "\n");
    ctchartdlg* d = indicatorwindow("-t{I} -sc{2} -freq{Y@Y@M} -uexpfile{mine.uma}");
    ASSERT_NE(d, nullptr);
    // A series with an argument is looked up by its name.
    pick(d, ctchartdlg::kindicator, "Sales{2}");
    ASSERT_TRUE(mxtest::fire_timer(d->m_hWnd, ctchartdlg::ktimerseries));
    d->SetDlgItemText(ctchartdlg::krange, "2001-2010");
    EXPECT_EQ(d->runindicatorchart(1, "salesrpt", "0|ACME BETA|20@0|ACME GAMMA|35"), 0);
    EXPECT_EQ(sentcommand(s),
              "DATA0\nIndicatorChart -iszant{1} -rptfile{salesrpt}-uexpfile{mine.uma}-cocode{20} -gfreq{} "
              "-gtitle{Sales} -gval{0} -gstop{0} -gdate{2001-2010} -seriesdata{@Series 1|1|Sales|Bar||s2|"
              "@Series 2|None|None|Bar|||} -currency{INR} -exchange{BSE} -isannualise{0}\nDATA2\n");
}

// What sends nothing: a refused range (with its message), no company, no
// series, no file name.
TEST_F(Ind, RunSendsNothing) {
    apptest::Session s(lists);
    ctchartdlg* d = indicatorwindow();
    ASSERT_NE(d, nullptr);
    {
        boxes b;
        pick(d, ctchartdlg::kfrequency, "Years");
        d->SetDlgItemText(ctchartdlg::krange, "5y");
        EXPECT_EQ(d->runindicatorchart(1, "salesrpt", d->curentity), 0);
        EXPECT_EQ(b.texts, std::vector<std::string>{"Invalid data in 'Date Range / Number of Observations'"});
    }
    d->SetDlgItemText(ctchartdlg::krange, "10");
    EXPECT_EQ(d->runindicatorchart(1, "salesrpt", "0|ACME BETA"), 0);  // two pieces: no code
    EXPECT_EQ(d->runindicatorchart(1, "", d->curentity), 0);
    EXPECT_EQ(getcurrepwnd(), nullptr);
    d->setuptemplate("sales", 1, "-t{I} -sc{0}");
    EXPECT_EQ(d->runindicatorchart(1, "salesrpt", d->curentity), 0);
    EXPECT_TRUE(s.posts("indchart").empty());
}

// Only a zip of one member with a plain name that names no file of the
// chart folder yet is run: an existing template is never overwritten nor
// deleted.
TEST_F(Ind, RunRefusesOtherAnswers) {
    const char* answers[] = {
        "zip-member ic1.rcod addseries '-chartobj{TheChart} -stype{Bar}'\nzip-member ic2.rcod x\n",
        "zip-member macd.cht addseries '-chartobj{TheChart} -stype{Bar}'\n",
        "zip-member ../ic1.rcod addseries '-chartobj{TheChart} -stype{Bar}'\n",
        "body not a zip\n",
    };
    apptest::Session s(lists);
    for (const char* a : answers) answer(s, std::string("times 1\n") + a);
    ctchartdlg* d = indicatorwindow();
    ASSERT_NE(d, nullptr);
    dir.write("revezov/macd.cht", "the maker's template");
    for (const char* a : answers) {
        EXPECT_EQ(d->runindicatorchart(1, "salesrpt", d->curentity), 0) << a;
        EXPECT_EQ(d->chart.chart().seriesCount(), 0) << a;
        EXPECT_EQ(mxtest::TempDir::read(chartfile("macd.cht")), "the maker's template") << a;
        EXPECT_FALSE(fs::exists(chartfile("ic1.rcod"))) << a;
        EXPECT_FALSE(fs::exists(dir.file("ic1.rcod"))) << a;
        EXPECT_EQ(getcurrepwnd(), nullptr);
    }
    EXPECT_EQ(s.posts("indchart").size(), 4u);
}

}  // namespace
