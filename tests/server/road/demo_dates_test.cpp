// The demo's vocabulary file lets the query dialogs' default dates pass
// their own date checks: each default compiled, as the dialog compiles it
// before it sends, with the check the dialog installs and the demo's
// "vocab.ini" (the compiler hands the checks the separators and the
// statement end, which only the vocabulary admits).
#include <gtest/gtest.h>

#include <string>

#include "core/cglob.h"
#include "query/datecheck.h"
#include "textutil/strings.h"

namespace {

struct DefaultDate {
    const char* entry;  // the navigator entry
    const char* text;   // its default date text
    cev::vocabcheckfn check;
};

// The defaults the dialogs fill in, with their checks.
const DefaultDate kDefaults[] = {
    {"Dividend Declarations", "D15", yrcheck_fqmw},
    {"Changes in Capital", "ALL", yrvocabcheck_noln},
    {"Mergers & Acquisitions", "D365", yrcheck_tln},
    {"Bulk & Block Deals", "D15", yrcheck_fqmn},
    {"Annual Financial Statements", "L", yrcheck_tqmwdn},
    {"Interim Financial Statements", "L", yrcheck_tmwn},
    {"Stock Prices & Ratios", "D365", yrcheck_fqmn},
    {"Output dates of the statements", "AP", yocheck_tqmwdn},
    {"a span of year ends", "202403 - 202503", yrvocabcheck},
    {"two Output dates", "L,L-1", yovocabcheck},
};

class DemoDates : public ::testing::Test {
protected:
    char saved[cglob::kfolder] = {};
    void SetUp() override {
        strncpyz(saved, glob.vocabpath);
        strncpyz(glob.vocabpath, MX_DEMO_FIXTURE "/masters/masters/vocab.ini");
    }
    void TearDown() override { strncpyz(glob.vocabpath, saved); }
};

TEST_F(DemoDates, EveryDefaultDatePassesItsDialogsCheck) {
    for (const DefaultDate& d : kDefaults)
        EXPECT_EQ(glob.compileexpr(d.text, d.check, nullptr, 0), 1) << d.entry << ": " << d.text;
}

// The vocabulary admits the separators, not other operators or words.
TEST_F(DemoDates, OtherWordsStayRefused) {
    for (const char* text : {"L+1", "TODAY", "D15*2"})
        EXPECT_EQ(glob.compileexpr(text, yrvocabcheck, nullptr, 0), 0) << text;
}

}  // namespace
