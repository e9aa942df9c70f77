// The demo's vocabulary admits what each Advanced Query page offers: a
// condition over the indicators of the page's tree compiles with the
// page's own check, against the vocabulary master and sections the demo
// serves; a record another page names stays refused.
#include <gtest/gtest.h>

#include "coinfo/cshpdlg.h"
#include "demofix.h"
#include "query/exprvocab.h"

namespace {

using VocabDemo = demofix::road<cshpdlg>;

TEST_F(VocabDemo, EachAdvancedQueryPageAdmitsItsTreesIndicators) {
    const struct {
        const char* page;
        cev::vocabcheckfn check;
        const char* text;
        int want;
    } cases[] = {
        {"Annual Financial Statements", exprvocab_vfin, "sales > 100 and pat > 0", 1},
        {"Interim Financial Statements", exprvocab_vitm, "q_sales > 10", 1},
        {"Aggregate Annual", exprvocab_vafin, "total_assets > 0", 1},
        {"Equity Ownership", exprvocab_vshp, "promoters_pct > 50 and fii_pct + mf_pct > 10", 1},
        {"Stock Prices & Ratios", exprvocab_vstk, "close_price >= 100 and pe_ratio < 40", 1},
        {"Related Party Transactions", exprvocab_vrparty, "rp_sales + rp_purchases > 5", 1},
        {"Index Numbers", exprvocab_vsin, "index_high - index_low > 100", 1},
        // Another page's record.
        {"Equity Ownership", exprvocab_vshp, "sales > 100", 0},
        {"Stock Prices & Ratios", exprvocab_vstk, "promoters_pct > 50", 0},
        {"Index Numbers", exprvocab_vsin, "close_price > 1", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(glob.compileexpr(c.text, c.check, nullptr, 0), c.want) << c.page << ": " << c.text;
}

}  // namespace
