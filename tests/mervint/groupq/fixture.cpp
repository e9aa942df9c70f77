// The group dialogs' fixture: masters, icon clicks, query kinds.
#include "fixture.h"

#include <cstdio>

#include "mainwnd/querykinds.h"
#include "rcs/clipboard.h"
#include "textutil/strwarn.h"

namespace groupqfix {

// Supplies what the group dialog tests share: table texts, mouse clicks on icons, and readers that
// turn a tree or list into strings to compare. The data tables are all built by master from column
// and row strings, and road puts them in place before the dialog loads. A test then clicks with
// clickicon, which pumps the messages, and reads the outcome with marked, where image 1 means
// marked.
std::string master(const std::string& table, const std::string& index, const std::string& indexcols,
                   const std::vector<std::string>& cols, const std::vector<std::string>& rows) {
    std::string schema = "|" + table, spec;
    // A column goes whole into the schema line, but only its part before the first blank into the
    // specline: "mrlst_order si" adds "|mrlst_order si" to one and "|mrlst_order" to the other.
    for (const auto& c : cols) {
        schema += "|" + c;
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        spec += "|" + c.substr(0, c.find(' '));
        MX_STRING_WARNINGS_ON
    }
    schema += "|*" + index + " " + indexcols;
    // ncol and datasize are counted from the arguments, so a row added to a table needs no change
    // here. The values of a row must follow the order of cols.
    std::string s = "!!schemasize nrec 1 ndx 1 ncol " + std::to_string(cols.size()) +
                    " nseg 2 nssp 800 ntyp 4\n!!schema " + schema + "\n!!datasize " +
                    std::to_string(rows.size()) + "\n!!specline " + spec + "\n";
    for (const auto& r : rows) s += "!!dataline |" + r + "\n";
    return s;
}

std::string qoutput() {
    std::vector<cofix::outtype> types;
    for (const char* t : ktitles) {
        types.push_back({t, 1, "OSC", "sheet.rcs", ""});
        types.push_back({t, 2, "TXT", "text.txt", ""});
    }
    return cofix::qoutput(types);
}

namespace {
const std::vector<std::string> kowncols = {"owner_gp_code string l14", "owner_gp_name string l60"};
}

std::string ownmaster() {
    return master("mrown", "mrowncd", "owner_gp_code", kowncols,
                  {"010000000000|Promoters", "010100000000|Indian Promoters",
                   "010200000000|Foreign Promoters", "020000000000|Institutions", "020100000000|Mutual Funds",
                   "020101000000|Equity Funds", "020200000000|Banks"});
}

// Only leaves count towards the number asked for: 100 leaves give group 01 with 99, group 02 with
// one, and 102 rows in all. Zero gives no rows. Codes keep their 12 digits up to 99 groups, which
// is 9801 leaves.
std::string bigownmaster(int leaves) {
    std::vector<std::string> rows;
    char line[80];
    for (int g = 1, left = leaves; left > 0; ++g) {
        std::snprintf(line, sizeof line, "%02d0000000000|Group %d", g, g);
        rows.emplace_back(line);
        for (int l = 1; l <= 99 && left > 0; ++l, --left) {
            std::snprintf(line, sizeof line, "%02d%02d00000000|Leaf %d.%d", g, l, g, l);
            rows.emplace_back(line);
        }
    }
    return master("mrown", "mrowncd", "owner_gp_code", kowncols, rows);
}

std::string lstmaster() {
    return master("mrlst", "mrlstk2", "mrlst_order",
                  {"mrlst_order si", "exch_gp_name string l60", "exch_gp_flag string l20"},
                  {"1|BSE A Group|A", "2|BSE B Group|B", "3|BSE T Group|T", "4|NSE|NSE"});
}

// The optional rows go in first and last, so the codes stay in ascending order whichever are asked
// for.
std::string catmaster(bool group, bool others) {
    std::vector<std::string> rows;
    if (group) rows.emplace_back("0400|Age Groups");
    for (const char* r : {"0401|Up to 5 years", "0402|5 to 25 years", "0403|Above 25 years"})
        rows.emplace_back(r);
    if (others) rows.emplace_back("0501|Others");
    return master("mrcatmst", "mrcatmk1", "mst_cat_code", {"mst_cat_code string l14", "cat_name string l60"},
                  rows);
}

// Codes 7 and 9 share one name, so a name alone does not tell them apart. With noname the rows
// stay the same and just the column is renamed.
std::string indmaster(bool noname) {
    return master("indbkgrd", "indbkey", "index_code",
                  {"index_code si", noname ? "index_title string l60" : "index_name string l60"},
                  {"1|Sensex", "2|Nifty 50", "7|Bank Index", "9|Bank Index"});
}

void clickicon(ctreectrl& tree, HTREEITEM item, UINT mods) {
    ASSERT_NE(item, nullptr);
    // The item has to be in view first, as GetItemRect fails for one that is not.
    tree.EnsureVisible(item);
    CRect r;
    tree.GetItemRect(item, &r, TRUE);
    // The rectangle covers the text alone and the icon lies to its left, so up to 39 pixels are
    // tried leftwards. The hit test must name this very item and its icon, which passes over the
    // gap, the button and the indent.
    for (int x = r.left - 1; x > r.left - 40; --x) {
        UINT flags = 0;
        if (tree.HitTest(CPoint(x, r.CenterPoint().y), &flags) == item && (flags & TVHT_ONITEMICON)) {
            ASSERT_TRUE(mxtest::click_at(tree.m_hWnd, x, r.CenterPoint().y, MK_LBUTTON, mods));
            mxtest::pump();
            return;
        }
    }
    FAIL() << "no icon";
}

void clickicon(clistctrl& list, int row, UINT mods) {
    ASSERT_GE(row, 0);
    list.EnsureVisible(row, FALSE);
    CRect r;
    // A list gives the icon's own rectangle, so its centre can be clicked without a search.
    ASSERT_TRUE(list.GetItemRect(row, &r, LVIR_ICON));
    ASSERT_TRUE(mxtest::click_at(list.m_hWnd, r.CenterPoint().x, r.CenterPoint().y, MK_LBUTTON, mods));
    mxtest::pump();
}

std::string marked(ctreectrl& tree) {
    std::string s;
    for (HTREEITEM i = tree.GetRootItem(); i; i = tree.nextitem(i)) {
        // Both are reset for each item, so nothing is carried over from the one before.
        int image = 0;
        char text[200] = "";
        tree.getimage(&image, i);
        tree.getitemtext(text, i);
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        if (image == 1) s += (s.empty() ? "" : ",") + std::string(text);
        MX_STRING_WARNINGS_ON
    }
    return s;
}

std::string marked(clistctrl& list, int col) {
    std::string s;
    for (int r = 0; r < list.GetItemCount(); ++r)
        if (list.getimage(r) == 1) {
            char text[200];
            if (!s.empty()) s += ',';
            s += list.getitemtext(text, r, col);
        }
    return s;
}

std::vector<std::string> column(clistctrl& list, int col) {
    std::vector<std::string> out;
    for (int r = 0; r < list.GetItemCount(); ++r) {
        char text[200];
        out.emplace_back(list.getitemtext(text, r, col));
    }
    return out;
}

void putclip(const std::string& line) {
    cclipboard clip;
    ASSERT_EQ(clip.open("w"), 0);
    clip.puttext(line.c_str());
    // Closed before returning, because the dialog's paste cannot open the clipboard while another
    // window holds it.
    clip.close();
}

int addkind(const char* item, const char* masters) {
    const queryrow row{kquerypagetitles[0], item, nullptr, item, masters};
    qkinds::append(row, 0, kquerypagetitles[0]);
    // The index comes from a search by name once the row is in the table.
    return qkinds::findexact(item);
}

mxtest::expect box(int code, const char* word) {
    char text[2000];
    // The wording comes from queryerrtext, so a test names just the code and the word; the box is
    // answered with OK.
    queryerrtext(text, code, word);
    return {mx::modal_kind::message_box, "", text, mxtest::answer(IDOK)};
}

}  // namespace groupqfix
