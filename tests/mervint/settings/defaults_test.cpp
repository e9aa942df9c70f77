// The client's 39 settings against an independent copy of their table:
// order, sections, keys, types, defaults, hidden flags and choice lists,
// and that this program (which names none of them) sees every one, since
// the registrations are linked whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/cwinitypes.h"
#include "settings/defaults.h"
#include "textutil/strwarn.h"

namespace {

// One expected setting, kept as plain text and typed out separately from the registrations, so a
// change to a default there has to be repeated here on purpose.
struct row {
    const char* section;
    const char* key;
    const char* type;
    const char* deftext;
    // Entries are separated by "|". In enuml lists an entry is label=value and deftext holds the
    // value: "Columns=1|Rows=0" with default "1" means Columns.
    const char* choices;  // cddl / enum lists; null for the others
    bool hidden;
};

// The section name shared by the two separator rows, 13 and 17. Their keys, Blank and Blank1, tell
// them apart.
const char* const kSep = "------------------------------------";

// Rows 1 to 39 as the client's settings are specified.
const row kRows[] = {
    {"TXT_Output", "TXT_Format", "enuml", "OSC",
     "TXT (Cos in rows & Date in cols)=OSC|TXT (Cos & Date in rows)=DX", false},
    {"Chart_Viewer", "BackColor", "colorref", "255:255:255", nullptr, false},
    {"Chart_Viewer", "SeriesIn", "enuml", "1", "Columns=1|Rows=0", false},
    {"Chart_Viewer", "Type", "chart", "Line", nullptr, false},
    {"Output_sheet", "DecimalScale", "cddl", "2", "2|3|4|5|6|7|8|9|10|11|12|13|14|15", false},
    {"Output_sheet", "FontColor2", "colorref", "0:0:255", nullptr, false},
    {"Output_sheet", "FontColor1", "colorref", "255:0:0", nullptr, false},
    {"Output_sheet", "FontSize", "fontsize", "9", nullptr, false},
    {"Output_sheet", "FontName", "fontname", "Arial", nullptr, false},
    {"Output_sheet", "ShowAbbrevType", "bool", "0", nullptr, false},
    {"Output_sheet", "DateFormat", "date", "Regional Default", nullptr, false},
    {"Output_sheet", "Defdateval", "char", "dd-mm-yyyy", nullptr, true},
    {kSep, "Blank", "blank", "", nullptr, false},
    {"Report_Viewer", "Maximize_Window", "bool", "1", nullptr, false},
    {"Report_Viewer", "DefaultSetToLoad", "entitydlg", "", nullptr, false},
    {"Report_Viewer", "Reporting_Format", "cddl", "Default", "Default", false},
    {kSep, "Blank1", "blank", "", nullptr, false},
    {"On_Merovanix_Start_Up", "Text_Dir", "path", ".", nullptr, false},
    {"On_Merovanix_Start_Up", "Exchange", "cddl", "BSE", "BSE|NSE", false},
    {"On_Merovanix_Start_Up", "Currency", "cddl", "Rs. Million",
     "Rs. Crore|Rs. Million|Mln. UK pound|Mln. US dollar|Mln. Euro|Bln. Yen", false},
    {"On_Merovanix_Start_Up", "PrintReportInColor", "bool", "1", nullptr, false},
    {"On_Merovanix_Start_Up", "ReportChartTemplate", "qvstyledlg", "", nullptr, false},
    {"On_Merovanix_Start_Up", "QuerySelections", "enuml", "0", "None=0|Save & Load=1|Save=2|Load=3", false},
    {"On_Merovanix_Start_Up", "QueryDatesHistory", "enuml", "0", "Default=0|Save & Load=1|Save=2|Load=3",
     false},
    {"On_Merovanix_Start_Up", "MinNavigatorWidth(%)", "long", "15", nullptr, false},
    {"On_Merovanix_Start_Up", "ShowQueryNavigator", "bool", "1", nullptr, false},
    {"On_Merovanix_Start_Up", "DefaultQueryStartUp", "qnamedlg", "", nullptr, false},
    {"On_Merovanix_Start_Up", "PopupAlertsDisplayTimeSecs", "cddl", "5", "5|6|7|8|9|10", false},
    {"On_Merovanix_Start_Up", "PopupAlertsFrequencySecs", "long", "30", nullptr, false},
    {"On_Merovanix_Start_Up", "ShowPopupAlerts", "bool", "1", nullptr, false},
    {"On_Merovanix_Start_Up", "DisableAllNotifications", "bool", "0", nullptr, false},
    // Certificates are checked unless the user turns it off.
    {"Connections", "Verify_Peer", "bool", "1", nullptr, true},
    {"Connections", "Ask_Environment", "bool", "1", nullptr, true},
    {"Connections", "Set_Environment", "enuml", "0", "Live=0|Beta=1|Development=2|Web Test=3", true},
    {"Connections", "Con_Timeout(secs)", "cddl", "30", "10|20|30|40|50|60", true},
    {"Connections", "Timeout(minutes)", "cddl", "5", "5|6|7|8|9|10", true},
    {"Connections", "Profile2", "connections", "-type{Not Defined}", nullptr, true},
    {"Connections", "Profile1", "connections", "-type{Direct}", nullptr, true},
    {"ZANT_Masters", "Directory", "path", ".", nullptr, true},
};
// Stops the build when a row is added or dropped, since the test below indexes with the fixed
// numbers 39 and 38.
static_assert(sizeof kRows / sizeof kRows[0] == 39);

// Follows the registry's chain into a vector so that the items can be indexed from the far end.
// The pointers still belong to the registry, and nothing here frees them.
std::vector<cwini*> walk() {
    std::vector<cwini*> items;
    for (cwini* i = winihead(); i; i = i->next()) items.push_back(i);
    return items;
}

TEST(WiniDefaults, ThirtyNineItemsNewestFirstMatchingTheTable) {
    // Other tests in the same program may have changed values, so all items go back to their
    // defaults before they are compared.
    winidefaults(nullptr);
    std::vector<cwini*> items = walk();
    // Has to be an ASSERT: with fewer items, the index 38 - r below would run past the end of the
    // vector.
    ASSERT_EQ(items.size(), 39u);
    ASSERT_EQ(kwinidefaults, 39);
    for (std::size_t r = 0; r < 39; ++r) {
        const row& want = kRows[r];
        // For r = 0 this is items[38], the last one met, and for r = 38 it is items[0].
        cwini* item = items[38 - r];  // the walk meets row 39 first
        SCOPED_TRACE("row " + std::to_string(r + 1) + " " + want.key);
        EXPECT_STREQ(item->section(), want.section);
        EXPECT_STREQ(item->key(), want.key);
        EXPECT_STREQ(item->typeword(), want.type);
        EXPECT_STREQ(item->defaulttext(), want.deftext);
        EXPECT_EQ(item->ishidden(), want.hidden);
        // With the hidden bit masked out nothing may remain, so a default item that carries some
        // other flag fails here.
        EXPECT_EQ(item->flags() & ~cwini::khidden, 0u);
        // Checked in both directions: an item of this class must have a list in the table, and
        // another item must have none. Types with a fixed list of their own, such as chart, date
        // and fontsize, are not of this class, so their rows hold null.
        if (auto* cd = dynamic_cast<cwinicd*>(item)) {
            ASSERT_NE(want.choices, nullptr);
            EXPECT_STREQ(cd->choices(), want.choices);
        } else {
            EXPECT_EQ(want.choices, nullptr);
        }
        // Every value starts as its default (a separator holds none).
        char text[cwini::ktext];
        // The buffer is filled and also returned, which lets the call stand directly inside the
        // comparison.
        EXPECT_STREQ(item->totext(text), want.deftext);
        // The text items' buffers are 200 bytes, numbers and colours 4.
        if (dynamic_cast<cwinica*>(item) || dynamic_cast<cwiniblank*>(item))
            EXPECT_EQ(item->size(), 200);
        else
            EXPECT_EQ(item->size(), 4);
        // Each item has a variable of its own.
        for (std::size_t o = 0; o < r; ++o) EXPECT_NE(item->variable(), items[38 - o]->variable());
    }
}

// Looks at properties that the table does not cover. Items are found by key alone here, without
// their section.
TEST(WiniDefaults, PathsTakeSeveralFoldersAndDialogItemsShareOneEventWord) {
    for (const char* key : {"Text_Dir", "Directory"}) {
        // The cast gives null both for a key that is not found and for an item of another class,
        // so the ASSERT below must come before the first use of p.
        auto* p = dynamic_cast<cwinipa*>(winifindkey(key));
        ASSERT_NE(p, nullptr) << key;
        EXPECT_EQ(p->multiple(), 1) << key;
    }
    for (const char* key : {"DefaultSetToLoad", "ReportChartTemplate", "DefaultQueryStartUp"}) {
        auto* d = dynamic_cast<cwiniudlg*>(winifindkey(key));
        ASSERT_NE(d, nullptr) << key;
        EXPECT_STREQ(d->eventword(), "dialog");
        // The dialog is named by the type word itself, so DefaultQueryStartUp opens "qnamedlg".
        // Renaming a type would rename its dialog too.
        EXPECT_STREQ(d->dialogname(), d->typeword());
    }
}

TEST(WiniDefaults, FixedChoiceListsOfTheTypes) {
    // These lists are constants of their classes, with entries separated by newlines, unlike the
    // "|" of the table's lists. The table's defaults for these types, "Line", "Regional Default"
    // and "9", each appear in their list and must stay there if a list is changed.
    EXPECT_STREQ(cwinict::kchoices, "Line\nBar\nPoint\nArea\nPie\nFastLine");
    EXPECT_STREQ(cwinidt::kchoices,
                 "Regional Default\ndd-mmm-yyyy\ndd mmm yyyy\ndd.mm.yyyy\ndd-mm-yyyy\ndd/mm/yyyy\ndd/mm/yy\n"
                 "mmm yyyy\nmmm-yyyy\nyyyy\nyyyymmdd\nyyyy.mm.dd\nyyyymm\nyyyy-mm-dd");
    // Built up as "1\n2\n" and so on to "20". The newline goes in front of every number but the
    // first, so the text neither starts nor ends with one.
    std::string one_to_twenty;
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int i = 1; i <= 20; ++i) one_to_twenty += (i > 1 ? "\n" : "") + std::to_string(i);
    // Closes the pair opened above the loop, so that the warnings are off for that loop alone.
    MX_STRING_WARNINGS_ON
    EXPECT_EQ(cwinipr::kchoices, one_to_twenty);
    // The sizes are not evenly spaced (10, 12, 14, later 36, 48, 72), so this list is written out
    // rather than built by a loop.
    EXPECT_STREQ(cwinifs::kchoices, "8\n9\n10\n12\n14\n16\n18\n20\n22\n24\n26\n28\n30\n32\n34\n36\n48\n72");
}

}  // namespace
