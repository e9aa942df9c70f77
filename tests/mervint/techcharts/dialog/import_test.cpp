// The import of the output view's chart sheet into the chart dialog with
// the real output window (its document, frame and view classes) and its
// real "Chart" sheet: the sheet's chart comes in whole in place of this
// chart's series and tools, by the named command and by "Current Sheet"
// (32825); with a grid sheet on top nothing changes.
#include <string>

#include "chart/model/tcchart.h"
#include "mainwnd/cchildfrm.h"
#include "output/outchildframe.h"
#include "output/outdvchart.h"
#include "output/outview.h"
#include "support/testkit.h"
#include "templatetest.h"
#include "textutil/strwarn.h"
#include "viewer/repdoc.h"

namespace {

using templatetest::TemplateTest;
using TechImport = TemplateTest;

// The output subsystem's own classes for the output template while the
// object lives; the suite's recording classes again afterwards.
struct realoutput final : svcoutput {
    svcoutput* was;
    explicit realoutput(svcoutput* previous) : was(previous) { svc::install(static_cast<svcoutput*>(this)); }
    ~realoutput() override { svc::install(was); }
    int docclasses(svc::docclasses& out) override {
        out = {RUNTIME_CLASS(cdoc), RUNTIME_CLASS(coutchildframe), RUNTIME_CLASS(coutview)};
        return 0;
    }
};

// A chart's series as "title:y0,y1,...;" texts, and its tool count.
std::string seriesof(const tchart::Chart& c) {
    std::string out;
    for (int i = 0; i < c.seriesCount(); ++i) {
        const tchart::Series& s = c.series(i);
        out += s.title() + ":";
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        for (int k = 0; k < s.yValues().count(); ++k)
            out += (k ? "," : "") + std::to_string(int(s.yValues().value(k)));
        MX_STRING_WARNINGS_ON
        out += ";";
    }
    return out;
}

TEST_F(TechImport, TheOutputChartSheetReplacesThisChart) {
    realoutput output(&outputsvc);
    templates();
    ctchartdlg* d = openchart(templatetest::kkind9);
    ASSERT_NE(d, nullptr);
    tchart::Chart& mine = d->chart.chart();
    // This chart before: one series of its own and a tool.
    mine.series(mine.addSeries(1)).add(99);
    mine.tools().add(0);
    ASSERT_EQ(mine.tools().count(), 1);

    ASSERT_NE(app.outputtemplate(), nullptr);
    app.outputtemplate()->OpenDocumentFile(nullptr, TRUE);
    mxtest::pump();
    coutview* view = coutview::get();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view, dynamic_cast<coutview*>(app.getview(app.outputtemplate())));
    // A grid sheet on top: not a chart, nothing changes.
    cvu::cv* unit = nullptr;
    ASSERT_EQ(view->addsheet(&unit, "Company Sheet"), 0);
    const std::string before = seriesof(mine);
    EXPECT_EQ(d->importoutput(), -1);
    EXPECT_EQ(seriesof(mine), before);

    // The real chart sheet on top, with two series of its own.
    ASSERT_EQ(view->addsheet(&unit, "Chart"), 0);
    auto* sheet = dynamic_cast<coutdvchart*>(coutv::of(unit));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(view->getchartsheet(), sheet);
    tchart::Chart& theirs = sheet->chart();
    for (int k = 0; k < 2; ++k) {
        tchart::Series& s = theirs.series(theirs.addSeries(k == 0 ? 0 : 1));
        s.setTitle(k == 0 ? "Sales" : "Profit");
        for (int i = 0; i < 5; ++i) s.addXY(i, 10 * (k + 1) + i * i);
    }
    const std::string want = "Sales:10,11,14,19,26;Profit:20,21,24,29,36;";
    ASSERT_EQ(seriesof(theirs), want);

    EXPECT_EQ(d->cmd("OnFileImportOutput"), 0);
    EXPECT_EQ(seriesof(mine), want);
    EXPECT_TRUE(mine == theirs);
    EXPECT_EQ(mine.tools().count(), 0);
    EXPECT_EQ(d->navigator.GetChartLink(), d->chart.GetChartLink());
    // "Current Sheet" takes it again in place of what is there; the sheet
    // keeps its own.
    mine.series(mine.addSeries(1)).add(1);
    d->SendMessage(WM_COMMAND, ctchartdlg::kcurrentsheet, 0);
    EXPECT_EQ(seriesof(mine), want);
    EXPECT_EQ(seriesof(theirs), want);
}

}  // namespace
