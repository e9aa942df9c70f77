// The indicator list reader: which lines are records, how their words are
// cut and trimmed, and lines too long to read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tempdir.h"
#include "techcharts/tchartdlg_indlist.h"

namespace {

TEST(Indlist, Lines) {
    const struct {
        const char* line;
        const char* record;  // "code|name|key", null: not a record
    } cases[] = {
        {"!1|Sales|sls", "1|Sales|sls"},
        {"#1| Net Profit \t|\tnp ", "1|Net Profit|np"},  // any record mark; words trimmed
        {":Type= fin", nullptr},                         // the type line
        {"!100|Heading|h", nullptr},                     // a code of 3 characters: a heading
        {"!1000|Heading|h", nullptr},                    // 4 characters
        {"!10000|Five|f", "10000|Five|f"},               // 5 characters: a record
        {"!sep1|--|x", nullptr},                         // a separator
        {"!SEParator|--|x", nullptr},                    // any case
        {"!se|Two|t", "se|Two|t"},
        {"! 12|Padded|p", nullptr},                                     // judged before trimming: " 12" has 3
        {"!4|Sales{2}", "4|Sales{2}|"},                                 // no key
        {"!", "||"},                                                    // only the mark: an empty record
        {"", nullptr},                                                  // an empty line
        {"!7|x|0123456789012345678901234", "7|x|0123456789012345678"},  // a key keeps 19
        {"!7|x|wAAAAAAAAles:Type= fin", "7|x|wAAAAAAAAles:Type="},      // and no blank the cut leaves
    };
    for (const auto& c : cases) {
        indlist::record r;
        const int got = indlist::parseline(c.line, r);
        EXPECT_EQ(got, c.record ? 1 : 0) << c.line;
        if (c.record && got) {
            EXPECT_EQ(std::string(r.code) + "|" + r.name + "|" + r.key, c.record) << c.line;
        }
    }
    indlist::record r;
    const std::string longname = "!1|" + std::string(300, 'N') + "|k";
    ASSERT_EQ(indlist::parseline(longname.c_str(), r), 1);
    EXPECT_EQ(std::string(r.name), std::string(199, 'N'));
}

std::vector<std::string> names(const std::string& text, bool file, int* count) {
    std::vector<std::string> out;
    auto each = [](void* ctx, const indlist::record& r) {
        static_cast<std::vector<std::string>*>(ctx)->push_back(r.name);
        return 0;
    };
    if (file) {
        mxtest::TempDir dir;
        *count = indlist::read(dir.write("list.tpc", text).c_str(), each, &out);
    } else {
        *count = indlist::readtext(text.data(), static_cast<long long>(text.size()), each, &out);
    }
    return out;
}

// A line too long to read is skipped whole: its tail never reads as a
// record. CR LF ends lines as LF does; the last line needs no end.
TEST(Indlist, FilesAndTexts) {
    const std::string text =
        ":Type= fin\r\n!1|Sales|sls\r\n!2|" + std::string(20000, 'x') + "|!9|Tail|t\n!3|Last|l";
    for (bool file : {true, false}) {
        int count = 0;
        EXPECT_EQ(names(text, file, &count), (std::vector<std::string>{"Sales", "Last"})) << file;
        EXPECT_EQ(count, 2) << file;
    }
    int count = 0;
    EXPECT_EQ(indlist::read("/nonexistent/list.tpc", nullptr, nullptr), -1);
    EXPECT_EQ(indlist::readtext(nullptr, 0, nullptr, nullptr), -1);
    // A line of 19999 characters is read; one of 20000 is not.
    for (int n : {19999, 20000}) {
        const std::string line = "!5|" + std::string(static_cast<std::size_t>(n - 5), 'y') + "|k";
        ASSERT_EQ(line.size(), static_cast<std::size_t>(n));
        names(line + "\n", true, &count);
        EXPECT_EQ(count, n < 20000 ? 1 : 0) << n;
    }
}

}  // namespace
