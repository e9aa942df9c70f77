// The planner's command tests, the list's rule, plan-mode rows and the
// paste text.
#include "planner/io/plcmds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Each name is compared with those at lower indexes, so a duplicate fails at the later one. Each
// must then be accepted bare in its own case and again in lower case with an option behind it.
// Adding or removing a verb means changing the count here and the index of the null check at the
// end together.
TEST(PlNames, NinetyFourDistinctNamesEachAcceptedAsPrefixInAnyCase) {
    ASSERT_EQ(plio::plnamecount(), 94);
    for (int i = 0; i < plio::plnamecount(); ++i) {
        std::string n = plio::plname(i);
        for (int j = 0; j < i; ++j) EXPECT_STRNE(plio::plname(j), n.c_str());
        std::string lower = n;
        // Adds 32 to ASCII capitals and leaves other characters alone, so the result does not
        // depend on the locale.
        for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        EXPECT_EQ(plio::isquerycmd(n.c_str()), 1) << n;
        EXPECT_EQ(plio::isquerycmd((lower + " -x{1}").c_str()), 1) << n;
    }
    // 94 is one past the last valid index, 93, and must give null.
    EXPECT_EQ(plio::plname(94), nullptr);
}

// Names match as prefixes: "deleteoutqueue now" is special because it starts with "deleteoutq",
// while "SelectCompanie" is one letter short and fails. Each text goes to both functions, so a row
// also shows that the other table refuses it.
TEST(PlNames, QueryAndSpecialTable) {
    struct Case {
        const char* text;
        int query;
        int special;
    } cases[] = {
        {"QueryOnDebtPrices -a{1}", 1, 0},
        {"SelectCompaniesByClassification -x", 1, 0},
        {"selectcompanies", 1, 0},
        {" SelectCompanies", 0, 0},  // a leading blank is no verb
        {"SelectCompanie", 0, 0},
        {"QueryOnDirectorDesi", 0, 0},
        {"qAggStock", 0, 0},
        {"Unknown -x", 0, 0},
        {"", 0, 0},
        {"DeleteOutq", 0, 1},
        {"deleteoutqueue now", 0, 1},
        {"USERABORTALL", 0, 1},
        {"QueryOnFinanceDataAvailability -x", 0, 1},
        {"QueryOnFinanceStatements -x", 1, 0},
        {"DeleteRows -info{TOP|1|2}", 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plio::isquerycmd(c.text), c.query) << c.text;
        EXPECT_EQ(plio::isspecialcmd(c.text), c.special) << c.text;
    }
    // Null is answered like an empty text, with 0 from both.
    EXPECT_EQ(plio::isquerycmd(nullptr), 0);
    EXPECT_EQ(plio::isspecialcmd(nullptr), 0);
}

// Offers texts one after another to a list that keeps what is accepted.
struct List {
    // The accepted texts in order; the last is what the next text is compared with for a repeat.
    std::vector<std::string> rows;
    // Starts at -1, which is neither answer, so a flag that was never written fails the check.
    int special = -1;
    bool add(const std::string& text) {
        // Static storage keeps kMaxCmd bytes off the stack. The next call overwrites it, so an
        // accepted text is copied into rows at once.
        static char out[plio::kMaxCmd];
        // An empty string stands for "no row yet". Otherwise the pointer goes into the last string
        // of rows and is good only until rows changes.
        const char* last = rows.empty() ? "" : rows.back().c_str();
        // The special flag is written even when the text is refused, so callers may read it after
        // either result.
        if (!plio::acceptcmd(text.c_str(), last, out, sizeof out, &special)) return false;
        rows.emplace_back(out);
        return true;
    }
};

// All steps share one list, so their order matters: a step's result depends on the row accepted
// before it. The first step stores "SortRows a" after the cut, and the second is refused against
// that stored text, not against the longer text first offered.
TEST(PlAccept, RuleOverASequence) {
    struct Step {
        const char* text;
        const char* row;  // the new last row, null when skipped
        int special;
    } steps[] = {
        {"SortRows a\n\rSortCols b", "SortRows a", 0},  // cut at "\n\r"
        {"SortRows a", nullptr, 0},                     // repeat of the last row
        {"SortCols b", "SortCols b", 0},
        {"SortRows a", "SortRows a", 0},  // A B A keeps three
        {"sortrows a", "sortrows a", 0},  // a repeat counts case
        {"SortRows a\n", "SortRows a\n", 0},
        {"/* note */ SortRows c", " SortRows c", 0},  // the blank stays
        {"SortRows c */ x", "SortRows c */ x", 0},    // no opening mark: unchanged
        {"/* a */SortRows /* b */ d", "SortRows /* b */ d", 0},
        {"/* x */ UserAbortAll", nullptr, 1},
        {"BatchDescription= SortRows", nullptr, 0},
        {"batchdescription=SortRows e", nullptr, 0},  // no blank: not the key, and no verb
        {"UserAbortAll", nullptr, 1},
        {"Unknown", nullptr, 0},
        {"", nullptr, 0},
    };
    List l;
    for (const auto& s : steps) {
        // Taken before the call, because a refused text must leave the number of rows as it was.
        const size_t before = l.rows.size();
        const bool took = l.add(s.text);
        EXPECT_EQ(took, s.row != nullptr) << s.text;
        if (s.row) {
            EXPECT_EQ(l.rows.back(), s.row) << s.text;
        } else {
            EXPECT_EQ(l.rows.size(), before) << s.text;
        }
        // The flag is not checked after the empty text, so the 0 in that step says nothing about
        // it.
        if (*s.text) {
            EXPECT_EQ(l.special, s.special) << s.text;
        }
    }
}

// The text is refused twice over, as a special command and as a repeat, and the flag must still go
// from 0 to 1.
TEST(PlAccept, SpecialFlagFollowsEvenASkippedRepeat) {
    int special = 0;
    char out[64];
    EXPECT_EQ(plio::acceptcmd("DeleteOutq", "DeleteOutq", out, sizeof out, &special), 0);
    EXPECT_EQ(special, 1);
}

TEST(PlAccept, TwentyThousandCharactersAreNeverPlannedNorCut) {
    // "SortRows " takes 9 characters and the terminator one byte, so 20000 - 1 - 9 = 19990 letters
    // make 19999, the longest text that fits.
    const std::string fits = "SortRows " + std::string(plio::kMaxCmd - 1 - 9, 'x');
    const std::string over = fits + "y";
    ASSERT_EQ(fits.size(), 19999u);
    static char out[plio::kMaxCmd];
    // The null last argument shows that a caller may do without the special flag.
    EXPECT_EQ(plio::acceptcmd(fits.c_str(), "", out, sizeof out, nullptr), 1);
    EXPECT_EQ(std::string(out), fits);
    // At 20000 characters the text is refused and the buffer emptied; what the earlier call left
    // in it must not remain.
    EXPECT_EQ(plio::acceptcmd(over.c_str(), "", out, sizeof out, nullptr), 0);
    EXPECT_STREQ(out, "");
    // A cut before the limit makes the command short enough.
    EXPECT_EQ(plio::acceptcmd(("SortRows a\n\r" + over).c_str(), "", out, sizeof out, nullptr), 1);
    EXPECT_STREQ(out, "SortRows a");
}

// Gathers the rows planrows reports. The address of rows travels as the context argument, because
// a lambda used as a plain function pointer cannot capture.
std::vector<std::string> rowsof(const std::string& text) {
    std::vector<std::string> rows;
    plio::planrows(
        text.c_str(),
        [](void* ctx, const char* row, int len) {
            // Built from pointer and length, so the row needs no terminator of its own.
            static_cast<std::vector<std::string>*>(ctx)->emplace_back(row, len);
        },
        &rows);
    return rows;
}

// The first line decides for the whole text: if it is special or unknown no row comes out, even
// with "SortRows a" behind it. Once it is a query, later lines pass without a known verb, as "not
// a verb" does. Empty lines give no row.
TEST(PlRows, PlanModeSplit) {
    using V = std::vector<std::string>;
    EXPECT_EQ(rowsof("SortRows a"), V({"SortRows a"}));
    EXPECT_EQ(rowsof("SortRows a\nnot a verb"), V({"SortRows a", "not a verb"}));
    EXPECT_EQ(rowsof("SortRows a\r\nSortCols b\r\n"), V({"SortRows a", "SortCols b"}));
    EXPECT_EQ(rowsof("SortRows a\n\n\nSortCols b\n"), V({"SortRows a", "SortCols b"}));
    EXPECT_EQ(rowsof("UserAbortAll\nSortRows a"), V());
    EXPECT_EQ(rowsof("Unknown\nSortRows a"), V());
    EXPECT_EQ(rowsof(""), V());
    // Thirty lines give thirty rows: no row holds a line feed.
    std::string many;
    for (int i = 0; i < 30; ++i) many += "SortRows " + std::to_string(i) + "\n";
    const V got = rowsof(many);
    ASSERT_EQ(got.size(), 30u);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(got[i], "SortRows " + std::to_string(i));
    // A line too long for one command is left out, the others stay.
    EXPECT_EQ(rowsof("SortRows a\n" + std::string(plio::kMaxCmd, 'x') + "\nSortCols b"),
              V({"SortRows a", "SortCols b"}));
}

// Blanks and tabs go from line ends, and carriage returns go even from the start of a line: "a
// \t\r\n\rSortCols b" becomes "a", a line feed and "SortCols b". A last line without a line feed
// gets one, but an empty text stays empty.
TEST(PlPaste, LinesAsSentForChecking) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"SortRows a\nSortCols b", "SortRows a\nSortCols b\n"},
        {"SortRows a  \t\r\n\rSortCols b\r\r\n", "SortRows a\nSortCols b\n"},
        {"a\n\nb\n", "a\n\nb\n"},  // empty lines kept
        {"a\n", "a\n"},
        {"  lead stays\n", "  lead stays\n"},
        {"", ""},
        {std::string("x\xff"
                     "y\n\xff",
                     5),
         std::string("x\xff"
                     "y\n\xff\n",
                     6)},  // 0xFF is data
    };
    for (const auto& c : cases) {
        char out[256];
        const int n = plio::pastetext(c.in.data(), static_cast<int>(c.in.size()), out, sizeof out);
        // Stops here on failure, since -1 used as a string length below would turn into a huge
        // size.
        ASSERT_GE(n, 0) << c.in;
        EXPECT_EQ(std::string(out, n), c.out) << c.in;
    }
    char small[4];
    // Seven characters cannot fit in four bytes. The answer is -1 with an empty buffer, not the
    // part that would fit.
    EXPECT_EQ(plio::pastetext("abcdef\n", 7, small, sizeof small), -1);
    EXPECT_STREQ(small, "");
}

}  // namespace
