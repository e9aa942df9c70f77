// The worksheet style sheet's format choices: the grid's format names
// without the user formats, Precision only for the formats with places.
#include "worksheet/asstylesheet.h"

#include "wstest.h"

namespace {

using wstest::WorksheetTest;

TEST_F(WorksheetTest, FormatPageChoices) {
    std::vector<std::string> names;
    ASSERT_GT(asstyle::formatnames(names), 0);
    EXPECT_EQ(names.front(), "Default");
    for (const std::string& n : names) EXPECT_EQ(n.find("User"), std::string::npos) << n;
    EXPECT_NE(std::find(names.begin(), names.end(), "Percent"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Hex"), names.end());
    const struct {
        const char* name;
        int want;
    } rows[] = {{"Scientific", 1}, {"Fixed", 1}, {"Comma", 1}, {"Percent", 1}, {"Hex", 0},
                {"Default", 0},    {"fixed", 0}, {"", 0},      {nullptr, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(asstyle::takesprecision(r.name), r.want) << (r.name ? r.name : "null");
}

}  // namespace
