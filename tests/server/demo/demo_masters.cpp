/*
 * Generates the demo's data tree below one folder: database masters, field lists, expression
 * files, batches and templates, drawn from the demo database and from fixed tables here. Text
 * files are built in memory as strings, and the field lists and expression files then pass through
 * one byte table before they are saved. Tables pairing a name with a deferred builder let files()
 * list names without building contents, while write() walks the same tables and runs the builders.
 * Chart and report templates go through writer classes of their own. Many masters refer to each
 * other by code or name, so such values must change together.
 */
#include "server/demo/demo_masters.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <utility>

#include "server/demo/demo_db.h"
#include "expr/cfenc.h"
#include "chtfile/ctchtfile.h"
#include "templates/ctmplrdwt.h"
#include "values/kv.h"

namespace demomasters {

namespace {

using rows_t = std::vector<std::string>;

// Changes only the ASCII letters a to z, so digits, punctuation and bytes above 127 pass unchanged
// whatever the locale. It works on its own copy of the argument.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// "0102" padded with zeros to width.
std::string code(const std::vector<int>& segs, int width) {
    // Each segment takes two digits, one level of a tree: {1, 2} at width 16 gives "0102" and
    // twelve zeros, and its parent {1} gives "01" and fourteen, which sorts in front of it.
    // Segments must lie from 0 to 99, as a third digit would shift the levels after it.
    std::string s;
    for (int v : segs) {
        char b[8];
        std::snprintf(b, sizeof b, "%02d", v);
        s += b;
    }
    // The test comes before the subtraction because that is done unsigned: with more digits than
    // width it would wrap to a huge count. A code already longer than width is left as it is, not
    // cut.
    if (static_cast<int>(s.size()) < width) s.append(static_cast<std::size_t>(width) - s.size(), '0');
    return s;
}

// A text data master: columns "name type", indexes "*name col|#name ^ord col".
std::string master(const std::string& name, const std::vector<std::string>& cols, const std::string& indexes,
                   const rows_t& rows) {
    // Two lists are built from the same columns: the schema keeps name and type ("|co_code si"),
    // the spec line the names alone ("|co_code"). The spec line gives the order of the fields in
    // the data lines, so a caller's rows must follow the order of cols.
    std::string schema = "|" + name, spec;
    for (const std::string& c : cols) {
        schema += "|" + c;
        // Appended apart: GCC 12 warns falsely for "|" + c.substr(...).
        spec += "|";
        // Cuts at the first blank, so the name has to come first and be parted from its type by a
        // space. A column given without a type would be taken whole.
        spec += c.substr(0, c.find(' '));
    }
    // The schema's segment space holds the segments of all its indexes.
    int nndx = 1, nseg = 0;
    // A bar parts two indexes and a blank stands before each column of an index, so both can be
    // counted without parsing. For "*zanttmk1 template_code|#zanttmk2 ^pos_by_name template_name
    // template_code|#zanttmk3 ^pos_by_unique template_unique_name" that makes 3 indexes and 1 + 3
    // + 2 = 6 segments, the "^" columns included. A doubled blank in an index text would be
    // counted as one segment more.
    for (char c : indexes) {
        if (c == '|')
            ++nndx;
        else if (c == ' ')
            ++nseg;
    }
    // The size line states the counts ahead of the schema they describe. The segment count goes
    // out one higher than counted, so the example above is written as nseg 7.
    std::string s = "!!schemasize nrec 1 ndx " + std::to_string(nndx) + " ncol " +
                    std::to_string(cols.size()) + " nseg " + std::to_string(nseg + 1) + " nssp 4000 ntyp 4\n";
    // The number of rows is announced before the rows and is taken from the vector itself, so it
    // cannot drift from the lines that follow. An empty table still gets its schema and a data
    // size of 0.
    s += "!!schema " + schema + "|" + indexes + "\n!!datasize " + std::to_string(rows.size()) +
         "\n!!specline " + spec + "\n";
    // Rows go out in the order given and as they are: nothing is sorted, counted or escaped here.
    // Each must hold one field a column, empty ones included, and a bar or line feed inside a
    // value would break the line into wrong fields.
    for (const std::string& r : rows) s += "!!dataline |" + r + "\n";
    return s;
}

// The product (or raw material) of the demo named name; the first one when
// none is.
const demodb::product& productnamed(const demodb::db& d, const std::string& name) {
    // The match is exact, case included. The answer is a reference into d, so it lives as long as
    // the database does, and d must hold at least one product for the fallback. A caller's
    // misspelt name raises no error: it quietly yields the first product.
    for (const auto& p : d.products)
        if (p.name == name) return p;
    return d.products.front();
}

// ---- field lists and expression files ----------------------------------------

struct fldrow {
    // One line of a field list. The code has seven digits in levels of 2, 2 and 3; a group row, as
    // indrows makes it, has group set and leaves unit and name empty.
    std::string code, desc, unit, name;
    bool group;
};

// A field list: the level line, the property line, then "code|desc|unit||
// unit|name|options" rows (the name's sixth field marks an expression; the
// unit stands where both grids look for it).
std::string fldtext(const std::string& kind, const std::vector<fldrow>& rows) {
    // An example from basic.fld: the ninth identity item becomes "0109000|Face
    // Value|Rs.||Rs.|face_value|-nonclick{0} -readonly{0}", with the unit in fields 3 and 5 and
    // the name in field 6. The first line names the level widths, which have to agree with the
    // codes indrows makes.
    std::string s =
        "##_REM_##=2,2,3\n##_PROPERTY_##=" + kind + "|-nscolor{192,192,192} -scolor{230,230,230}\n";
    for (const fldrow& r : rows) {
        s += r.code + "|" + r.desc + "|" + r.unit + "||" + r.unit + "|" + r.name + "|";
        // Group rows are marked as not clickable and read only, so they serve as headings; the
        // items below them get both flags as 0.
        s += r.group ? "-nonclick{1} -readonly{1}\n" : "-nonclick{0} -readonly{0}\n";
    }
    return s;
}

// Rows of indicators grouped by their statement group, codes 2,2,3.
std::vector<fldrow> indrows(const std::vector<demodb::indicator>& inds) {
    // Groups are numbered in the order in which they first appear, items from 1 within their
    // group. The indicators of a group must stand together in the input: an item's first two
    // digits are the number of groups opened so far, so one that returned to an earlier group
    // would be coded under the latest.
    std::vector<fldrow> out;
    std::vector<std::string> groups;
    std::map<std::string, int> count;
    for (const auto& i : inds) {
        // The first indicator of a group brings the group's heading row with it, in front of its
        // items. The first group gets "0100000", the second "0200000".
        if (!count.count(i.group)) {
            groups.push_back(i.group);
            // The count starts at 0 and is raised before it is printed, so the first item is 01.
            // An item numbered 00 would have the same code as its group's row.
            count[i.group] = 0;
            out.push_back({code({static_cast<int>(groups.size())}, 7), i.group, "", "", true});
        }
        char c[32];  // room for any two numbers
        // An item one level below its group (levels 2,2,3: "gg ii 000"),
        // so that opening the group shows it.
        std::snprintf(c, sizeof c, "%02d%02d000", static_cast<int>(groups.size()), ++count[i.group]);
        out.push_back({c, i.desc, i.unit, i.name, false});
    }
    return out;
}

// A plain list of (name, description, unit) under one group.
std::vector<fldrow> listrows(const std::string& group, const std::vector<std::array<const char*, 3>>& items) {
    // The items are turned into indicators of one shared group, so that indrows does the numbering
    // here as well. Each item is {name, description, unit}. An empty list gives no rows at all,
    // not even the heading, since a heading is made only by a first item.
    std::vector<demodb::indicator> inds;
    for (const auto& it : items) inds.push_back({it[0], it[1], it[2], group.c_str()});
    std::vector<fldrow> rows = indrows(inds);
    for (auto& r : rows)
        if (r.group) r.desc = group;
    return rows;
}

// Macro lines "-Desc{} -Name{} -Value{} -Unit{}".
std::string exptext(const std::vector<std::array<const char*, 4>>& defs) {
    // The four strings are taken in the order description, name, formula, unit, which makes lines
    // such as "-Desc{Debt to Equity} -Name{debt_equity} -Value{borrowings / net_worth}
    // -Unit{Times}". Nothing is escaped, so the texts must not hold braces of their own.
    std::string s;
    for (const auto& d : defs)
        s +=
            std::string("-Desc{") + d[0] + "} -Name{" + d[1] + "} -Value{" + d[2] + "} -Unit{" + d[3] + "}\n";
    return s;
}

// The text through the client's scrambling table.
std::string scramble(const std::string& text) {
    // A substitution byte by byte: the length stays the same, and line feeds are replaced like any
    // other byte. The result is therefore binary and must not be written through a text mode
    // stream.
    unsigned char table[256];
    // The table is rebuilt at each call from the same seed, so the files written by separate calls
    // can all be read with one table.
    cfenctable(table, kCfencSeed);
    std::string out = text;
    // The cast to unsigned char comes before the indexing because plain char may be signed: a byte
    // above 127 would otherwise become a negative index.
    for (char& c : out) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
    return out;
}

// The ratios serve twice: exptext writes them with their formulas to finc.exp, and the annual
// field lists show them as the group "Ratios". Their names are also used by the profitability
// template, the user's growth template and the batch profit.bat, so a renamed ratio has to be
// renamed there too. The static vector is built at the first call, and the reference stays valid
// afterwards.
const std::vector<std::array<const char*, 4>>& annualexprs() {
    static const std::vector<std::array<const char*, 4>> v = {
        {"Operating Margin", "operating_margin", "pbdit / sales * 100", "%"},
        {"Net Profit Margin", "net_margin", "pat / sales * 100", "%"},
        {"Return on Net Worth", "return_on_net_worth", "pat / net_worth * 100", "%"},
        {"Debt to Equity", "debt_equity", "borrowings / net_worth", "Times"},
    };
    return v;
}

// ---- the maker's templates ---------------------------------------------------------

// A row of the template master: its code levels, title, kind (the
// "template_name" the dialogs filter on: "cht" for chart templates, the
// query's expression type else), file, chart type text, chart kind and,
// for an indicator chart, the report template whose indicators it offers.
struct tmplrow {
    // Becomes the template code through code(levels, 16), so {3, 2} is "0302" and twelve zeros.
    // The user's own chart leaves it empty, as it has no row in the template master.
    std::vector<int> levels;
    const char* title;
    const char* kind;
    // Empty for a heading, which yields no file. Report templates carry their extension here,
    // while charts do not: the writers add ".cht". That also keeps the chart "keyfig" and the
    // report "keyfig.tpc" apart as unique names in zanttmpl.dt.
    const char* file;
    const char* type;
    const char* chttype;
    // The default lets ordinary rows leave the field out. It must never be null, since
    // indicatorchart looks at its first character to tell the kinds apart.
    const char* indfile = "";
};

// An indicator chart draws the server's answer and has no chart file.
bool indicatorchart(const tmplrow& t) { return t.indfile[0] != 0; }

// Three places read this table: the master zanttmpl.dt takes every row, while files() and write()
// take only those with a file of their own. Of the 13 rows, 4 are headings and 3 are indicator
// charts, which leaves 3 report templates and 3 charts to be written. The indicator charts name
// report templates listed further up, so such a file cannot be renamed in one row alone.
const std::vector<tmplrow>& templates() {
    static const std::vector<tmplrow> rows = {
        {{1}, "Financial Statements", "fin", "", "", ""},
        {{1, 1}, "Key Figures", "fin", "keyfig.tpc", "", ""},
        {{1, 2}, "Profitability", "fin", "profit.tpc", "", ""},
        {{2}, "Interim Results", "itm", "", "", ""},
        {{2, 1}, "Quarterly Key Figures", "itm", "quarter.tpc", "", ""},
        {{3}, "Technical Charts", "cht", "", "-t{T}", ""},
        {{3, 1}, "Price and Volume", "cht", "pricevol", "-t{T}", "technical"},
        {{3, 2}, "Moving Averages", "cht", "movavg", "-t{T}", "technical"},
        {{3, 3}, "Momentum (MACD)", "cht", "macd", "-t{T}", "technical"},
        // The chart plotter's indicator charts of the report templates
        // above: the years' (or quarters') figures of a company.
        {{4}, "Indicator Charts", "cht", "", "-t{I}", ""},
        {{4, 1},
         "Key Figures",
         "cht",
         "keyfig",
         "-t{I} -sc{2} -freq{Y@Y} -date{10~Y}",
         "indicator",
         "keyfig.tpc"},
        {{4, 2},
         "Profitability",
         "cht",
         "profit",
         "-t{I} -sc{2} -freq{Y@Y} -date{10~Y}",
         "indicator",
         "profit.tpc"},
        {{4, 3},
         "Quarterly Key Figures",
         "cht",
         "quarter",
         "-t{I} -sc{2} -freq{Q@Q} -date{8~Q}",
         "indicator",
         "quarter.tpc"},
    };
    return rows;
}

// The records of a report template: "expression|header|unit|row".
std::vector<std::string> tptrecords(const std::string& file) {
    // The file names are compared as text, and the expressions are names from the annual and
    // interim field lists. The last field of a record numbers the rows from 1.
    if (file == "keyfig.tpc")
        return {"sales|Sales|Rs. Crore|1", "pat|Net Profit|Rs. Crore|2",
                "total_assets|Total Assets|Rs. Crore|3"};
    if (file == "profit.tpc") return {"operating_margin|Operating Margin|%|1", "net_margin|Net Margin|%|2"};
    // Reached by "quarter.tpc", and by any other name as well. A report template added to
    // templates() needs a branch of its own above, or it is written with these quarterly records.
    return {"q_sales|Quarterly Sales|Rs. Crore|1", "q_pat|Quarterly Net Profit|Rs. Crore|2"};
}

// A chart template: close price above, volume below, and the template's
// studies on the close price.
struct chtstudy {
    const char* name;
    const char* position;
    const char* title;
    // The study's periods, at most three: writecht has room for three values but passes on the
    // full length of this vector as the count.
    std::vector<int> params;
};

// Studies are chosen by the chart's file name, not its title. A name without a branch, such as
// "pricevol", gets an empty list and so a chart of price and volume alone.
std::vector<chtstudy> chtstudies(const std::string& file) {
    if (file == "movavg")
        return {{"Simple Mov. Avg", "Full Left", "SMA 20", {20}},
                {"Simple Mov. Avg", "Full Left", "SMA 50", {50}}};
    // The MACD on a pane of its own (right, below): on the volume's axis its
    // values near 0 would lie flat on the volume pane's floor.
    if (file == "macd") return {{"MACD", "Split Right 25", "MACD", {12, 26}}};
    // The demo user's own chart, which comes from userchart() and is not among templates().
    if (file == "mytrend")
        return {{"Simple Mov. Avg", "Full Left", "SMA 10", {10}},
                {"Simple Mov. Avg", "Full Left", "SMA 30", {30}}};
    return {};
}

// Fills a daily chart step by step: the general settings, two data series, then the studies for
// t.file. Only the title and the file name of t are used. The folder of path must already exist,
// as nothing here creates it, and the result of the save is handed back, which write() takes as
// success when it is 0.
int writecht(const std::string& path, const tmplrow& t) {
    ctchtfile c;
    c.setids(0, "", "");
    c.setncos(0);
    c.setdaterange("365");
    c.setfreq("Daily");
    c.settitle(t.title);
    // The number of data series, which are filled right below at the indexes 0 and 1. A third
    // series would need this count raised with it.
    c.setmaxidata(2);
    c.setdataind(0, "close");
    c.setdatapltype(0, "Line");
    c.setdataplpos(0, "Full Left");
    c.setdatapltitle(0, "Close");
    c.setdataind(1, "volume");
    c.setdatapltype(1, "Volume");
    c.setdataplpos(1, "Split Left 25");
    c.setdatapltitle(1, "Volume");
    const auto studies = chtstudies(t.file);
    // May be 0, and then the loop below does not run and the chart holds the two data series only.
    c.setmaxifunc(static_cast<std::int32_t>(studies.size()));
    for (std::size_t j = 0; j < studies.size(); ++j) {
        const int i = static_cast<int>(j);
        c.setfuncind(i, studies[j].name);
        c.setfuncsrcdata(i, 1);
        c.setfuncpltype(i, "Line");
        c.setfuncplpos(i, studies[j].position);
        c.setfuncpltitle(i, studies[j].title);
        // Fresh for each study, so no value carries over from the one before. The MACD with {12,
        // 26} sets p[0] and p[1] and leaves p[2] as constructed; a moving average sets p[0] only.
        // All three addresses are passed either way, and the count set after them says how many
        // are meant.
        ckv::kv_t p[3];
        for (std::size_t k = 0; k < studies[j].params.size() && k < 3; ++k)
            p[k] = ckv::kv_t(studies[j].params[k]);
        c.setfparams(i, &p[0], &p[1], &p[2]);
        c.setfuncmaxp(i, static_cast<std::int32_t>(studies[j].params.size()));
    }
    return c.save(path.c_str());
}

// Writes one report template from start to end and returns 0, -1 when the file does not open, or
// the code of the first record that failed. Unlike writecht it makes the folder itself, which the
// nested "mine/" paths of the user's templates rely on.
int writetpt(const std::string& path, const char* kind, const std::vector<std::string>& records) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // The writer is opened for appending below, so a file left from an earlier run has to go
    // first, or its records would stay in front of the new ones. Removing a file that does not
    // exist is no error. The error code is not looked at: a folder that could not be made shows
    // when the open fails.
    std::filesystem::remove(path, ec);
    ctmplrdwt w;
    w.setpath(path.c_str());
    if (w.open("a") != 0) return -1;
    w.settype(kind);
    int rc = 0;
    // After a failed record the others are skipped, but the loop does not return early, so the
    // writer is still closed below and the failing code is kept for the caller.
    for (const std::string& r : records)
        if (rc == 0) rc = w.writerec(r.c_str());
    w.close();
    return rc;
}

// ---- the demo user's own templates ------------------------------------------------

// Report templates of the query pages in the user's "usertpt" tree, and a
// chart template in the user's "usercht" folder (the chart windows fetch
// "usercht/NAME.cht").
struct usertpt {
    // May hold folders of its own, as "mine/growth.tpu" does; writetpt creates them.
    const char* path;  // below userfiles/usertpt
    const char* kind;
    // The same "expression|header|unit|row" form as tptrecords gives.
    std::vector<std::string> records;
};

// Only write() uses these. They belong to the user's tree, so they appear neither in the template
// master nor in the list files() returns.
const std::vector<usertpt>& usertemplates() {
    static const std::vector<usertpt> v = {
        {"mine/growth.tpu",
         "fin",
         {"sales|Sales|Rs. Crore|1", "pat|Net Profit|Rs. Crore|2", "net_margin|Net Margin|%|3"}},
        {"mine/quarters.tpu",
         "itm",
         {"q_sales|Quarterly Sales|Rs. Crore|1", "q_pat|Quarterly Net Profit|Rs. Crore|2"}},
    };
    return v;
}

// Shaped like a row of the template master so that writecht can take it, but it is not in
// templates() and so gets no code. Its file name "mytrend" is what selects the averages over 10
// and 30 in chtstudies.
const tmplrow& userchart() {
    static const tmplrow t = {{}, "My Trend", "cht", "mytrend", "-t{T}", "technical"};
    return t;
}

// ---- the data masters ------------------------------------------------------------

struct dtfile {
    // A master's file name and the function that builds its whole text. The name must be a string
    // that outlives this object, as only the pointer is kept.
    const char* file;
    std::function<std::string()> text;
};

// Collects the masters without building one: each entry holds a function that runs when write()
// calls it. The texts are therefore made from the database as it is at that later moment, and
// files() can use the names at little cost.
std::vector<dtfile> datamasters() {
    // The functions stored below keep a reference to d and are called after datamasters() has
    // returned. They rely on demodb::get() handing out an object that outlives this call.
    const demodb::db& d = demodb::get();
    std::vector<dtfile> v;
    v.push_back({"cobkgrd.dt", [&d] {
                     // With each company's registered address: the fields
                     // of the output sheet's form letters and labels.
                     rows_t r;
                     // The industry and the district of a company are positions in the database's
                     // lists, used without a check. The addresses are derived from the code:
                     // company 101 gets "101 Demo Towers", "Floor 2" (101 % 10 + 1) and the pin
                     // code 400101.
                     for (const auto& c : d.companies)
                         r.push_back(std::to_string(c.code) + "|" + upper(c.name) + ".|1|" +
                                     d.industries[c.industry].gpcode + "|" + c.isin + "|" +
                                     std::to_string(c.code) + " Demo Towers|Floor " +
                                     std::to_string(c.code % 10 + 1) + "|" +
                                     d.districts[static_cast<std::size_t>(c.district)] + " District|" +
                                     c.city + "|" + c.state + "|" + std::to_string(400000 + c.code));
                     return master("cobkgrd",
                                   {"co_code si", "company_name string l60", "co_industry_type si",
                                    "industry_gp_code string l20", "isin_code string l20",
                                    "address_1 string l60", "address_2 string l60", "address_3 string l60",
                                    "cityname string l40", "statename string l40", "pincode string l10"},
                                   "*cobkgk1 co_code|#cobkgk2 company_name", r);
                 }});
    // Three rows a company, one for each way to find it: the name in upper case, the ISIN, and a
    // number made as 500000 plus the code, so 500101 for company 101. The last field has to be one
    // of the types mralityp.dt lists.
    v.push_back({"alliases.dt", [&d] {
                     rows_t r;
                     for (const auto& c : d.companies) {
                         r.push_back(std::to_string(c.code) + "|" + upper(c.name) + "|COMPANY");
                         r.push_back(std::to_string(c.code) + "|" + c.isin + "|I");
                         r.push_back(std::to_string(c.code) + "|" + std::to_string(500000 + c.code) + "|B");
                     }
                     // Aliases compare without case, as the client matches them:
                     // a typed "Demo" finds "DEMO ALPHA LTD".
                     return master(
                         "alliases",
                         {"alliases_cocode si", "alias_name strign l80", "alliases_coid_type string l10"},
                         "#allikey alias_name|#allik3 alliases_coid_type alias_name", r);
                 }});
    // The second field of a row is the type that alliases.dt writes with each alias, so the two
    // must agree. The last field is 1 only for the BSE code, the one type whose aliases are
    // numbers.
    v.push_back({"mralityp.dt", [] {
                     // Company names first (the type the dialog opens with; the
                     // client searches names by pattern only for "COMPANY").
                     return master("mralityp",
                                   {"seq si", "co_id_type string l10", "co_id string l40", "co_id_isnum si"},
                                   "*mralitk2 seq",
                                   {"1|COMPANY|Company Name|0", "2|I|ISIN|0", "3|B|BSE Code|1"});
                 }});
    // The sets form a tree in the code's first two digits: 01 industries, 02 business groups, 03
    // indices, 04 the VORSA family, each with its members one level below. The fourth field holds
    // an index's code in the rows of single indices and 0 in the others.
    v.push_back({"indproj.dt", [&d] {
                     rows_t r;
                     // "indproj_for_agg": Y for the sets the aggregates are
                     // asked over (the industries, the business groups and
                     // the indices), N for the VORSA family and the maker's
                     // own set.
                     r.push_back(code({1}, 16) + "|All Industries|All Industries|0|Y|1|Y");
                     // Continues the position "ip3", of which the row for all industries has taken
                     // 1. It is raised at each later row of the tree, so it follows the order of
                     // the pushes, and a row put in between moves those after it along.
                     int k = 2;
                     // Industries are coded by their own number, i.code, while groups and indices
                     // below are coded by their place in the list, counted from 1. Reordering the
                     // groups or indices therefore changes their set codes; reordering the
                     // industries does not.
                     for (const auto& i : d.industries)
                         r.push_back(code({1, i.code}, 16) + "|" + i.name + " Set|" + i.name + "|0|Y|" +
                                     std::to_string(k++) + "|Y");
                     r.push_back(code({2}, 16) + "|Business Groups|Business Groups|0|Y|" +
                                 std::to_string(k++) + "|Y");
                     for (std::size_t g = 0; g < d.groups.size(); ++g)
                         r.push_back(code({2, static_cast<int>(g) + 1}, 16) + "|" + d.groups[g] + "|" +
                                     d.groups[g] + "|0|Y|" + std::to_string(k++) + "|Y");
                     r.push_back(code({3}, 16) + "|Indices|Indices|0|Y|" + std::to_string(k++) + "|Y");
                     for (std::size_t x = 0; x < d.indices.size(); ++x)
                         r.push_back(code({3, static_cast<int>(x) + 1}, 16) + "|" + d.indices[x].name + "|" +
                                     d.indices[x].name + "|" + std::to_string(d.indices[x].code) + "|Y|" +
                                     std::to_string(k++) + "|Y");
                     // The VORSA family of the index selection dialog: the
                     // same indices under a top level of their own.
                     r.push_back(code({4}, 16) + "|VORSA Indices|VORSA Indices|0|Y|" + std::to_string(k++) +
                                 "|N");
                     // The index codes are the same as under 03, so an index code alone does not
                     // single out a row of this table. The prefix in both names and the N in the
                     // last field tell the two families apart.
                     for (std::size_t x = 0; x < d.indices.size(); ++x)
                         r.push_back(code({4, static_cast<int>(x) + 1}, 16) + "|VORSA " + d.indices[x].name +
                                     "|VORSA " + d.indices[x].name + "|" + std::to_string(d.indices[x].code) +
                                     "|Y|" + std::to_string(k++) + "|N");
                     // Has no place in the tree: its code starts with a letter, which sorts behind
                     // the digits, so it comes last by code. Its position is a fixed 0 and takes
                     // no number from k.
                     r.push_back("S01|Steel Set|Steel|0|Y|0|N");
                     return master("indproj",
                                   {"industry_gp_code string l20", "ind_mqvname string l40",
                                    "industry_name string l60", "mktcap_wt_index_code si", "has_co string l2",
                                    "ip3 si", "indproj_for_agg string l2"},
                                   "*indprk1 industry_gp_code|*indprk3 ^ip3 ind_mqvname", r);
                 }});
    // The codes here are the ones the index rows of indproj.dt carry in their fourth field.
    v.push_back(
        {"indbkgrd.dt", [&d] {
             rows_t r;
             for (const auto& x : d.indices) r.push_back(std::to_string(x.code) + "|" + x.name);
             return master("indbkgrd", {"index_code si", "index_name string l60"}, "*indbkey index_code", r);
         }});
    // The heading row leaves its file name empty. The two files named are written by write() below
    // cbatch and listed by files(), and their conditions (sales with 1000, net_margin with 10)
    // have to stay in line with the descriptions here.
    v.push_back({"batch.dt", [] {
                     return master(
                         "batch",
                         {"batch_code string l20", "batch_description string l80",
                          "batch_details string l200", "batch_filename string l60"},
                         "*batch2 batch_code",
                         {"0100000|Ready Batches|Batches of the demo|",
                          "0101000|Large Steel Companies|Steel companies by sales|steelbig.bat",
                          "0102000|Profitable Companies|Companies with a net margin above 10%|profit.bat"});
                 }});
    // The database has no direct link from district to state, so it is found through the
    // companies: a district goes under the state of a company whose city bears the same name. A
    // district that is no company's city gets no row.
    v.push_back({"mrdist.dt", [&d] {
                     rows_t r;
                     for (std::size_t s = 0; s < d.states.size(); ++s) {
                         r.push_back(code({static_cast<int>(s) + 1}, 12) + "|" + d.states[s]);
                         // Counts only the districts that are written, so the codes below a state
                         // have no gaps. The first district found for the second state gets "0201"
                         // and eight zeros.
                         int k = 0;
                         for (std::size_t x = 0; x < d.districts.size(); ++x) {
                             // The search does not stop at the first hit, so with several
                             // companies in a city the last one decides. It stays null when there
                             // is none, which is why the test below looks at the pointer before
                             // the state.
                             const demodb::company* any = nullptr;
                             for (const auto& c : d.companies)
                                 if (c.city == d.districts[x]) any = &c;
                             if (any && any->state == d.states[s])
                                 r.push_back(code({static_cast<int>(s) + 1, ++k}, 12) + "|" + d.districts[x]);
                         }
                     }
                     return master("mrdist", {"district_code string l20", "district_name string l60"},
                                   "*mrdistcd district_code", r);
                 }});
    v.push_back({"mrcatmst.dt", [] {
                     // The age groups: the group's own record "0400", then
                     // its entries "04kk".
                     return master("mrcatmst", {"mst_cat_code string l20", "cat_name string l60"},
                                   "*mrcatmk1 mst_cat_code",
                                   {"0400|Age Groups", "0401|Up to 10 years", "0402|11 to 25 years",
                                    "0403|26 to 50 years", "0404|Above 50 years"});
                 }});
    // Owners are coded by their place in the list at the top level, and the business groups all go
    // below 01. The first entry of d.owners must therefore be the class that business groups
    // belong to.
    v.push_back({"mrown.dt", [&d] {
                     rows_t r;
                     for (std::size_t o = 0; o < d.owners.size(); ++o)
                         r.push_back(code({static_cast<int>(o) + 1}, 12) + "|" + d.owners[o]);
                     for (std::size_t g = 0; g < d.groups.size(); ++g)
                         r.push_back(code({1, static_cast<int>(g) + 1}, 12) + "|" + d.groups[g]);
                     return master("mrown", {"owner_gp_code string l20", "owner_gp_name string l80"},
                                   "*mrowncd owner_gp_code", r);
                 }});
    // Headings, templates and indicator charts all get a row here, even those without a file. The
    // file name is repeated in the ninth field as the unique name, and the help code stays empty.
    // Both position columns go out as 0 in every row.
    v.push_back(
        {"zanttmpl.dt", [] {
             rows_t r;
             for (const auto& t : templates())
                 r.push_back(code(t.levels, 16) + "|" + t.title + "|" + t.kind + "|" + t.file + "|" + t.type +
                             "|" + t.indfile + "||" + t.chttype + "|" + (t.file[0] ? t.file : "") + "|0|0");
             // The first index orders the rows; the others keep
             // their order in index columns of their own.
             return master("zanttmpl",
                           {"template_code string l20", "template_description string l80",
                            "template_name string l20", "template_filename string l60",
                            "template_type string l40", "template_ind_filename string l60",
                            "template_helpcode string l20", "template_chttype string l20",
                            "template_unique_name string l60", "pos_by_name si", "pos_by_unique si"},
                           "*zanttmk1 template_code|#zanttmk2 ^pos_by_name template_name template_code|"
                           "#zanttmk3 ^pos_by_unique template_unique_name",
                           r);
         }});
    v.push_back({"hpmst.dt", [] {
                     return master(
                         "hpmst", {"mst_holder_type string l40"}, "*hpmstk2 mst_holder_type",
                         {"Promoters", "Foreign Institutional Investors", "Mutual Funds", "Public"});
                 }});
    // A person on several boards gets one row, found by the name alone.
    v.push_back({"mrboss.dt", [&d] {
                     rows_t r;
                     std::map<std::string, int> seen;
                     for (const auto& x : d.directors)
                         if (!seen.count(x.name)) {
                             // Must come before the row is built: the size of the map after the
                             // insertion is the person's number, so the first name gets 1 and the
                             // next new one 2.
                             seen[x.name] = 1;
                             r.push_back(x.name + "|" + std::to_string(seen.size()));
                         }
                     return master("mrboss", {"key_person_name_mst string l60", "boss_code si"},
                                   "*bmstkey key_person_name_mst", r);
                 }});
    // The codes have two digits a level, but are not padded to one width as those made by code()
    // are: "01" is the class and "0101" an entry in it.
    v.push_back({"mrdsgcat.dt", [] {
                     return master(
                         "mrdsgcat",
                         {"mrdsgcat_desig_category_code string l20", "desig_category_name string l60"},
                         "*mrdsgck2 mrdsgcat_desig_category_code",
                         {"01|Executive", "0101|Chairman and Managing", "0102|Whole-time", "02|Non-executive",
                          "0201|Independent", "0202|Nominee"});
                 }});
    // The second field parts directors (D) from committees (C). "Chairman" occurs in both with
    // different full names, which is why the index starts with the type and not with the
    // designation.
    v.push_back({"mrdcdesig.dt", [] {
                     rows_t r;
                     for (const char* s : {"Chairman", "Managing Director", "Whole-time Director",
                                           "Independent Director", "Nominee Director"})
                         r.push_back(std::string(s) + "|D|" + s);
                     r.push_back("Chairman|C|Chairman of the Committee");
                     r.push_back("Member|C|Member of the Committee");
                     return master("mrdcdesig",
                                   {"dc_designation_mst string l60", "dc_type string l4",
                                    "dc_designation_full_name string l80"},
                                   "*mrdcdesk1 dc_type dc_designation_mst", r);
                 }});
    v.push_back({"mrcomit.dt", [] {
                     return master("mrcomit", {"mr_committee_name string l80"}, "*mrcomk1 mr_committee_name",
                                   {"Audit Committee", "Nomination and Remuneration Committee",
                                    "Stakeholders Relationship Committee"});
                 }});
    // Makes a master of one column from a text field of the companies, which the member pointer
    // selects. The map leaves each value once and in byte order. The inner function copies the
    // name pointers, which come from literals at the calls below, so it stays usable after this
    // helper is gone.
    auto names = [&d](const char* file, const char* table, const char* col, const char* ndx,
                      std::string demodb::company::*field) {
        return dtfile{file, [&d, table, col, ndx, field] {
                          std::map<std::string, int> seen;
                          for (const auto& c : d.companies) seen[c.*field] = 1;
                          rows_t r;
                          for (const auto& [n, one] : seen) r.push_back(n);
                          return master(table, {std::string(col) + " string l80"},
                                        std::string("*") + ndx + " " + col, r);
                      }};
    };
    v.push_back(names("mrbank.dt", "mrbank", "banker_name_mst", "mrbankey", &demodb::company::banker));
    v.push_back(names("mraudit.dt", "mraudit", "auditor_name_mst", "mraudkey", &demodb::company::auditor));
    v.push_back(
        names("mrregnm.dt", "mrregnm", "registrar_name_mst", "mrregnmk", &demodb::company::registrar));
    v.push_back({"mrpartnm.dt", [] {
                     return master("mrpartnm", {"partner_name_mst string l80"}, "*mrpartk1 partner_name_mst",
                                   {"Demo Partner One", "Demo Partner Two"});
                 }});
    // Only companies whose code is divisible by 4 get a subsidiary. The last four characters of
    // the name are dropped first, taken to be " Ltd", so "Demo Alpha Ltd" would give "Demo Alpha
    // Subsidiary Ltd" and not repeat the ending in the middle.
    v.push_back({"mrsbsdi.dt", [&d] {
                     rows_t r;
                     for (const auto& c : d.companies)
                         if (c.code % 4 == 0)
                             r.push_back(std::to_string(c.code) + "|" + c.name.substr(0, c.name.size() - 4) +
                                         " Subsidiary Ltd");
                     return master("mrsbsdi", {"sbsd_cocode si", "subsi_name_mst string l80"},
                                   "*mrsbskey subsi_name_mst", r);
                 }});
    v.push_back({"finptmst.dt", [] {
                     return master(
                         "finptmst",
                         {"related_party_type_code string l20", "related_party_type_mst string l80"},
                         "*finptmk2 related_party_type_mst",
                         {"01|Holding Company", "02|Subsidiary", "03|Associate", "04|Key Management"});
                 }});
    // Two agencies with seven grades each make 14 rows. The grades have to be those of
    // mrgrdord.dt, which gives them their rank.
    v.push_back({"mrasr.dt", [] {
                     rows_t r;
                     for (const char* a : {"Demo Ratings", "Demo Credit Analysis"})
                         for (const char* g : {"AAA", "AA+", "AA", "AA-", "A+", "A", "BBB+"})
                             r.push_back(std::string(a) + "|" + g + "|L|0");
                     // By agency, and by grade (the walk over the grades the
                     // credit-rating dialog lists jumps from grade to grade):
                     // the first index orders the rows, the second keeps its
                     // order in an index column of its own.
                     return master("mrasr",
                                   {"rating_agency_mst string l60", "rating_grade string l20",
                                    "sec_rating_flag string l4", "pos_by_grade si"},
                                   "*mrasrk rating_agency_mst rating_grade sec_rating_flag|"
                                   "#mrasrk2 ^pos_by_grade rating_grade rating_agency_mst sec_rating_flag",
                                   r);
                 }});
    // The codes are trees of width 20. The code of the debentures, from {1, 2}, is also what
    // debtsec.dt writes for its securities, so the two must change together.
    v.push_back({"mrsectype.dt", [] {
                     return master(
                         "mrsectype",
                         {"sectype_code string l20", "sectype_name string l60", "sec_rating_flag string l4"},
                         "*mrseck1 sectype_code",
                         {code({1}, 20) + "|Debt Instruments|Y", code({1, 1}, 20) + "|Long Term Loans|Y",
                          code({1, 2}, 20) + "|Debentures|Y", code({2}, 20) + "|Equity Shares|N"});
                 }});
    // Grades do not rank by their spelling: in byte order "A" comes before "AA" and "AAA". The
    // second field therefore holds the rank, from 1 for AAA to 7 for BBB+, counted along this
    // list.
    v.push_back({"mrgrdord.dt", [] {
                     rows_t r;
                     int k = 0;
                     for (const char* g : {"AAA", "AA+", "AA", "AA-", "A+", "A", "BBB+"})
                         r.push_back(std::string(g) + "|" + std::to_string(++k));
                     return master("mrgrdord", {"rating_grade string l20", "mrgrdord_order si"},
                                   "*mrgrdok1 rating_grade", r);
                 }});
    v.push_back({"mratst.dt", [] {
                     return master("mratst",
                                   {"rating_status_code string l20", "rating_status_name string l60"},
                                   "*mratstk1 rating_status_code",
                                   {code({1}, 14) + "|Assigned", code({2}, 14) + "|Reaffirmed",
                                    code({3}, 14) + "|Upgraded", code({4}, 14) + "|Downgraded"});
                 }});
    // Companies whose code is divisible by 3, so 102 is in and 101 is not; names keep their case
    // here.
    v.push_back({"mricinv.dt", [&d] {
                     rows_t r;
                     for (const auto& c : d.companies)
                         if (c.code % 3 == 0) r.push_back(std::to_string(c.code) + "|" + c.name);
                     return master("mricinv",
                                   {"mr_invest_entity_cocode si", "mr_invest_entity_name string l80"},
                                   "*mricink1 mr_invest_entity_cocode|#mricink2 mr_invest_entity_name", r);
                 }});
    // Both tables have the same rows and differ in name only. The file name is picked from two
    // literals because dtfile keeps just a pointer: one joined from f and ".dt" would be a
    // temporary string, gone before files() or write() read it. The comparison goes through
    // std::string so that it compares the text, not the addresses.
    for (const char* f : {"finsorttype", "itmsorttype"})
        v.push_back({f == std::string("finsorttype") ? "finsorttype.dt" : "itmsorttype.dt", [f] {
                         return master(f, {"sort_code si", "sort_name string l60"}, "*sortk1 sort_code",
                                       {"1|Sales", "2|Total Assets", "3|Profit after Tax"});
                     }});
    // The statements' dates the aggregates can be asked for, of the group
    // of all industries (the one the aggregate dialogs read): each year
    // end of the annual statements ("FS") and each quarter end of the
    // interim ones ("QS"), a full date; the dialogs' default years end at
    // the latest.
    v.push_back({"indmonths.dt", [&d] {
                     rows_t r;
                     // The same code as the row "All Industries" of indproj.dt, built with the
                     // same width, so that the dates can be looked up by that set.
                     const std::string all = code({1}, 16);
                     for (int y : d.years) r.push_back(all + "|FS|" + std::to_string(y));
                     for (int q : d.quarters) r.push_back(all + "|QS|" + std::to_string(q));
                     return master(
                         "indmonths",
                         {"indm_industry_gp_code string l20", "indm_info_type string l4", "indm_date si"},
                         "*indmk1 indm_industry_gp_code indm_info_type indm_date", r);
                 }});
    // The products/services classification: the two classes, then each
    // product and raw material one level below its class, coded as
    // demodb::product::level; the names the dialogs show are
    // "product_name_mst" in the order of "mrprkey".
    v.push_back({"mrprcod.dt", [&d] {
                     rows_t r;
                     r.push_back(code({1}, 20) + "|Products");
                     r.push_back(code({2}, 20) + "|Raw Materials");
                     for (const auto& p : d.products) r.push_back(p.level + "|" + p.name);
                     // Whole rows are compared, and since the code leads each row, it decides.
                     // Without the sort "Raw Materials", pushed second, would stand in front of
                     // the products, which belong below the first class.
                     std::sort(r.begin(), r.end());
                     return master("mrprcod", {"product_code string l24", "product_name_mst string l80"},
                                   "*mrprkey product_code", r);
                 }});
    // The aliases of each classification code, keyed by code then alias:
    // its own name (which the tree leaves out) and its other name.
    v.push_back({"prdally.dt", [&d] {
                     rows_t r;
                     for (const auto& p : d.products) {
                         r.push_back(p.level + "|" + p.name);
                         if (!p.alias.empty()) r.push_back(p.level + "|" + p.alias);
                     }
                     return master("prdally", {"prdally_product_code string l24", "product_alias string l80"},
                                   "*prdalk2 prdally_product_code product_alias", r);
                 }});
    // Both numbers of a row are 1000 plus the industry's code, so an industry 7 gives 1007 twice,
    // linked to itself. The group code is the industry's number padded to 10 digits, without the
    // leading 01 that indproj.dt puts in front.
    v.push_back({"nicmast.dt", [&d] {
                     rows_t r;
                     for (const auto& i : d.industries)
                         r.push_back(code({i.code}, 10) + "|" + i.name + "|" + std::to_string(1000 + i.code) +
                                     "|" + std::to_string(1000 + i.code));
                     return master("nicmast",
                                   {"nicmast_product_gp_code string l20", "nic_name string l80",
                                    "nic_prod_code si", "nic_linked_to_pcode si"},
                                   "*nickey nicmast_product_gp_code", r);
                 }});
    // The names the name pages search (upper case, as the search boxes
    // type them; aliases too) and the classification codes of each name.
    auto prodnames = [&d](bool raw) {
        // Gathers (name in upper case, code) pairs for either the products or the raw materials,
        // an alias giving a pair of its own with the same code. The sort goes by name first and by
        // code among equal names, which is the key order of the tables codemaster makes.
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& p : d.products)
            if (p.raw == raw)
                for (const std::string& n : {p.name, p.alias})
                    if (!n.empty()) out.emplace_back(upper(n), p.level);
        std::sort(out.begin(), out.end());
        return out;
    };
    // Keeps the names and drops the codes. The collecting function is captured by value, here and
    // in the function returned, because the local one is gone when write() asks for the text.
    auto namemaster = [prodnames](const char* file, const char* table, const char* ndx, const char* col,
                                  bool raw) {
        return dtfile{file, [prodnames, table, ndx, col, raw] {
                          rows_t r;
                          for (const auto& [n, c] : prodnames(raw)) r.push_back(n);
                          return master(table, {std::string(col) + " string l80"},
                                        std::string("*") + ndx + " " + col, r);
                      }};
    };
    // Keeps both halves of the pair, and its index covers both, so a name that belongs to several
    // classification codes can have a row for each.
    auto codemaster = [prodnames](const char* file, const char* table, const char* ndx, const char* namecol,
                                  const char* codecol, bool raw) {
        return dtfile{file, [prodnames, table, ndx, namecol, codecol, raw] {
                          rows_t r;
                          for (const auto& [n, c] : prodnames(raw)) r.push_back(n + "|" + c);
                          return master(
                              table,
                              {std::string(namecol) + " string l80", std::string(codecol) + " string l24"},
                              std::string("*") + ndx + " " + namecol + " " + codecol, r);
                      }};
    };
    v.push_back(namemaster("mrprodnm.dt", "mrprodnm", "mprdkey", "products_mst", false));
    v.push_back(namemaster("mrrawnm.dt", "mrrawnm", "mrawkey", "rawmat_name_mst", true));
    v.push_back(
        codemaster("mrprnmcd.dt", "mrprnmcd", "mrprnmk1", "mrpr_product_name", "mrpr_product_code", false));
    v.push_back(
        codemaster("mrrawnmcd.dt", "mrrawnmcd", "mrrawnmk1", "mrraw_mater_name", "mrraw_product_code", true));
    // The unit of each quantity of each classification code, keyed by the
    // quantity's field code, then the code: capacity, production, sales
    // and stocks of a product, the quantity consumed of a raw material.
    v.push_back({"mrprunit.dt", [&d] {
                     rows_t r;
                     for (const auto& p : d.products) {
                         const std::vector<const char*> fields =
                             p.raw ? std::vector<const char*>{"RQTY"}
                                   : std::vector<const char*>{"CAP", "PROD", "SALES", "OPSTK", "CLSTK"};
                         for (const char* f : fields) r.push_back(p.level + "|" + f + "|" + p.unit);
                     }
                     // The energy quantities of the energy sources (mrenp.dt).
                     for (const char* n : {"Electricity", "Coal"})
                         for (const char* f : {"EQTY", "TEQTY"})
                             r.push_back(productnamed(d, n).level + "|" + f + "|" + productnamed(d, n).unit);
                     return master("mrprunit",
                                   {"mrprunit_product_code string l24", "mrprunit_prod_field string l40",
                                    "prod_unit_name string l40"},
                                   "*mrpruk1 mrprunit_prod_field mrprunit_product_code prod_unit_name", r);
                 }});
    // The sources of energy each product consumes, keyed by the energy's
    // classification code, then the product's: electricity (a product of
    // the classification) for every product, coal (a raw material) for
    // the heavy industries'. The dialogs name an energy by its code's
    // name in mrprcod.dt.
    v.push_back({"mrenp.dt", [&d] {
                     rows_t r;
                     for (const auto& p : d.products)
                         if (!p.raw) r.push_back(productnamed(d, "Electricity").level + "|" + p.level);
                     // These names must match the database to the letter. productnamed answers an
                     // unknown one with the first product, so a renamed product would tie coal to
                     // the wrong code without an error.
                     for (const char* n : {"Steel Billets", "Electricity", "Portland Cement", "Caustic Soda"})
                         r.push_back(productnamed(d, "Coal").level + "|" + productnamed(d, n).level);
                     return master("mrenp", {"energy_code_mst string l24", "product_code_mst string l24"},
                                   "*mrenpk2 energy_code_mst product_code_mst", r);
                 }});
    // The lead managers of the deals (each once): the names the stand-in
    // matches the dialog's picks against.
    v.push_back({"mgtkaslm.dt", [&d] {
                     // The map does two things: it drops repeated managers and hands the names out
                     // in byte order.
                     std::map<std::string, int> seen;
                     for (const auto& m : d.mergers) seen[m.manager] = 1;
                     rows_t r;
                     for (const auto& [name, one] : seen) r.push_back(name);
                     return master("mgtkaslm", {"mgtkas_lead_manager string l80"},
                                   "*mgtkasl1 mgtkas_lead_manager", r);
                 }});
    v.push_back({"addimst.dt", [] {
                     return master(
                         "addimst", {"add_updt_description string l80", "addimst_type string l20"},
                         "*addimk2 add_updt_description",
                         {"New Companies|NEW", "Updated Annual Statements|FIN", "Updated Prices|PRC"});
                 }});
    // The texts behind the keys that guidlg.dt assigns to dialogs; the last field is the input
    // that goes with a text, such as 202503.
    v.push_back({"guihlp.dt", [] {
                     return master(
                         "guihlp",
                         {"guihlp_key string l40", "guihlp_desc string l200", "guihlp_input string l80"},
                         "*guihlpk2 guihlp_key",
                         {"date|A year end as yyyymm, for example 202503|202503",
                          "latest|The latest year of each company|L"});
                 }});
    // Ties dialogs to the keys of guihlp.dt: "finname" has both, "itmname" the date only. A key
    // used here needs its row there.
    v.push_back({"guidlg.dt", [] {
                     return master("guidlg", {"gui_dlg string l40", "gui_key string l40"},
                                   "*guidlgk2 gui_dlg gui_key",
                                   {"finname|date", "finname|latest", "itmname|date"});
                 }});
    // Companies whose code is divisible by 5 have a debt security. The last field is the code of
    // "Debentures" in mrsectype.dt.
    v.push_back({"debtsec.dt", [&d] {
                     rows_t r;
                     for (const auto& c : d.companies)
                         if (c.code % 5 == 0)
                             r.push_back(std::to_string(c.code) + "|" + c.name + "|" + c.isin + "|" +
                                         code({1, 2}, 20));
                     return master("debtsec",
                                   {"nse_m_wcdm_cocode si", "nse_m_wcdm_coname string l80",
                                    "nse_m_wcdm_isin_num string l20", "nse_m_wcdm_sectype_code string l20"},
                                   "*nmwdmk1 nse_m_wcdm_isin_num|#nmwdmk4 nse_m_wcdm_coname", r);
                 }});
    // The listing groups: the BSE groups of the demo's listings, the NSE
    // last.
    v.push_back({"mrlst.dt", [] {
                     return master("mrlst",
                                   {"mrlst_order si", "exch_gp_name string l60", "exch_gp_flag string l20"},
                                   "*mrlstk2 mrlst_order",
                                   {"1|BSE A Group|A", "2|BSE B Group|B", "3|BSE T Group|T",
                                    "4|BSE X Group|X", "5|NSE|NSE"});
                 }});
    v.push_back({"unitmast.dt", [] {
                     return master("unitmast", {"unit_name string l40"}, "*unitmk1 unit_name",
                                   {"%", "Rs.", "Rs. Crore", "Times"});
                 }});
    // The name is in upper case with a full stop at the end, exactly as in cobkgrd.dt, while
    // alliases.dt has it without the stop.
    v.push_back({"cobkstk.dt", [&d] {
                     rows_t r;
                     for (const auto& c : d.companies)
                         r.push_back(std::to_string(c.code) + "|" + upper(c.name) + ".");
                     return master("cobkstk", {"cs_code si", "cs_name string l80"}, "*bkstk1 cs_code", r);
                 }});
    return v;
}

// The query output types: one grid output for every key a query dialog
// looks its output types up by: the navigator entries' names and item
// names, and the keys of the dialogs that choose their own (by tab, kind
// or clubbing).
std::string qoutput() {
    // A key must match what a dialog asks for to the letter, spaces before commas and the
    // ampersands included. The entries are not cut into groups: each becomes one row of its own
    // below.
    static const char* const items[] = {
        "Select Company by Name", "Select Companies in Pre-defined Sets", "Execute Zant / User Batches",
        "Address", "Year of Incorporation", "Identity Indicators", "Ownership Classification",
        "Equity Ownership", "Equity Holding of Promoters & Major Investors", "Name of Director / Manager",
        "Designation of Director / Manager", "Committee Name & Designation", "Bankers, Auditors & Registrars",
        "Subsidiaries", "Board Meetings", "Related Party Transactions", "Annual Financial Statements",
        "Annual Financial Statements - Ind AS", "Interim Financial Statements",
        "Financial Statements - Combined", "Industry-wise Exposure of Banks", "RBI Approval of ECB",
        "Credit Ratings", "Schedule of Investments", "Aggregate Annual Financial Statements",
        "Aggregate Interim Financial Statements", "Stock Prices & Ratios", "Bulk & Block Deals",
        "Dividend Declarations", "Index Constituents", "Changes in Capital", "Location of Plants",
        "Main Product / Services Group", "Products & Raw Materials",
        // The product query's own names: its title (the name pages) and
        // the structured pages' descriptions of either mode.
        "Name of Products / Raw Materials Produced / Traded",
        "Structured Search on Products & Raw Materials, nonclub",
        "Structured Search on Products & Raw Materials, club",
        "Structured Search on Products & Raw Materials Groups", "Business Segments", "Energy Consumption",
        "Product-wise Energy Consumption", "Capital Expenditure Projects", "Mergers & Acquisitions",
        "Additions & Updations", "Select Indices by Name", "Index Numbers",
        // The item names of the entries whose display text differs.
        "Ready Batches to Pick Stocks", "Industry-wise Exposure", "Main Product/Services Group of Company",
        // The subsidiaries' tabs; the associates' dialog by its type; the
        // segments' either mode; the index constituents' other tabs.
        "Select Company by Subsidiary Name", "Select Company by Associates ,Bankers",
        "Select Company by Associates ,Auditors", "Select Company by Associates ,Auditor Partners",
        "Select Company by Associates ,Registrar", "Business Segment-wise Information, club",
        "Business Segment-wise Information, nonclub", "Index Constituents, History",
        "Index Constituents, Data"};
    rows_t r;
    // An output sheet of companies (of indices for the index queries), the
    // type the query pages enable their send buttons for.
    for (const char* it : items) {
        // "Indices" is looked for anywhere in the key, with its capital, and "Index Numbers" is
        // matched whole. The keys starting with "Index Constituents" therefore stay with the
        // companies' sheet, since a constituent is a company.
        const bool indices =
            std::string(it).find("Indices") != std::string::npos || std::string(it) == "Index Numbers";
        // Both forms end in a bar, which leaves the eighth column, the dump file, empty. The 1 is
        // the number of the output within its key, so a second output for a key would need a 2.
        r.push_back(std::string(it) + (indices ? "|1|Output Sheet|ROW~Ind|inx.rcs|OSI|i1|"
                                               : "|1|Output Sheet|ROW~Cos|cos.rcs|OSC|i1|"));
    }
    return master("qoutput",
                  {"qoutput_name string l80", "qoutput_num si", "qoutput_type string l20",
                   "qoutput_guide string l80", "qoutput_filename string l40", "qoutput_type_code string l10",
                   "qoutput_otinfo string l40", "qoutput_defdumpfile string l40"},
                  "*qoutpk2 qoutput_name qoutput_num", r);
}

// ---- the dozivuv files ----------------------------------------------------------

struct listfile {
    // A field list that is built on demand, as dtfile does for the masters; the kind goes into the
    // property line of the file.
    const char* file;
    const char* kind;
    std::function<std::vector<fldrow>()> rows;
};

// Builds the table of field lists from a few shared builders, so files with the same content
// cannot drift apart. Many differ only in the kind: finc.fld ("fqmac") and finca.fld ("mac") hold
// the same rows.
std::vector<listfile> fieldlists() {
    using I = std::vector<std::array<const char*, 3>>;
    auto annual = [] {
        // A copy, so that adding the ratios does not touch the list of the database.
        std::vector<demodb::indicator> v = demodb::annualinds();
        // The order changes here: an expression is {description, name, formula, unit}, an
        // indicator {name, description, unit, group}. The formula is left out, as exptext writes
        // it to finc.exp. The ratios are added behind the stored indicators and so stay together,
        // as indrows needs.
        for (const auto& e : annualexprs()) v.push_back({e[1], e[0], e[3], "Ratios"});
        return indrows(v);
    };
    auto interim = [] { return indrows(demodb::interiminds()); };
    auto prices = [] { return indrows(demodb::priceinds()); };
    // Returns a builder for a fixed list. The items are captured by value because the parameter
    // ends with this call, while the builder runs later.
    auto list = [](const char* group, I items) { return [group, items] { return listrows(group, items); }; };
    const I identity = {{"company_name", "Company Name", ""},
                        {"industry", "Industry", ""},
                        {"business_group", "Business Group", ""},
                        {"ownership", "Ownership", ""},
                        {"city", "City", ""},
                        {"state", "State", ""},
                        {"incorporation_year", "Year of Incorporation", ""},
                        {"isin", "ISIN", ""},
                        {"face_value", "Face Value", "Rs."},
                        {"auditor", "Auditor", ""},
                        {"banker", "Banker", ""},
                        {"registrar", "Registrar", ""}};
    // These names are used in formulas: promoters_pct in shpc.exp, fii_pct and mf_pct in the
    // user's shpu.uma.
    const I shp = {{"promoters_pct", "Promoters' Holding", "%"},
                   {"fii_pct", "Foreign Institutional Investors' Holding", "%"},
                   {"mf_pct", "Mutual Funds' Holding", "%"},
                   {"public_pct", "Public Holding", "%"}};
    // Both names are used by the sum in rparty.exp and the difference in rpartyu.uma.
    const I rparty = {{"rp_sales", "Sales to Related Parties", "Rs. Crore"},
                      {"rp_purchases", "Purchases from Related Parties", "Rs. Crore"}};
    // The formulas of sinc.exp and the user's sinu.uma refer to these three names.
    const I index = {{"index_value", "Index Value", "Points"},
                     {"index_high", "Index High", "Points"},
                     {"index_low", "Index Low", "Points"}};
    std::vector<listfile> v = {
        {"finc.fld", "fqmac", annual},
        {"finca.fld", "mac", annual},
        {"indas_finc.fld", "fqmac", annual},
        {"indas_finca.fld", "mac", annual},
        {"finc_cs.fld", "fqmac", annual},
        {"indas_finc_cs.fld", "fqmac", annual},
        {"scitmc_csann.fld", "fqmac", annual},
        {"scitmc_csqtr.fld", "fqmac", interim},
        {"saitmc.fld", "fqmac", interim},
        {"coitmc.fld", "fqmac", interim},
        {"itmca.fld", "mac", interim},
        {"stkc.fld", "fqmac", prices},
        {"stkca.fld", "mac", prices},
        {"segfin.fld", "fqmac",
         list("Segments",
              {{"segment_sales", "Segment Sales", "Rs. Crore"}, {"segment_share", "Share of Sales", "%"}})},
        {"segint.fld", "fqmac", list("Segments", {{"segment_sales", "Segment Sales", "Rs. Crore"}})},
        {"basic.fld", "mac", list("Identity", identity)},
        {"addr.fld", "mac",
         list("Address", {{"city", "City", ""}, {"state", "State", ""}, {"district", "District", ""}})},
        {"shpc.fld", "fqmac", list("Shareholding", shp)},
        {"shpca.fld", "mac", list("Shareholding", shp)},
        {"hld.fld", "mac",
         list("Holders", {{"holder_name", "Holder Name", ""}, {"holding_pct", "Holding", "%"}})},
        {"dir.fld", "mac",
         list("Directors", {{"director_name", "Director Name", ""}, {"designation", "Designation", ""}})},
        {"dsg.fld", "mac", list("Designations", {{"designation", "Designation", ""}})},
        {"rparty.fld", "mac", list("Related Parties", rparty)},
        {"rpartya.fld", "mac", list("Related Parties", rparty)},
        {"inx.fld", "mac", list("Exposure", {{"exposure", "Exposure", "Rs. Crore"}})},
        {"ecb.fld", "mac",
         list("ECB", {{"ecb_amount", "Amount Approved", "Mln. US dollar"}, {"ecb_purpose", "Purpose", ""}})},
        {"invst.fld", "mac", list("Investments", {{"investment_value", "Book Value", "Rs. Crore"}})},
        // The lists of the dated records' queries name the columns their
        // answers may hold (records/*.cpp).
        {"stkdc.fld", "mac",
         list("Deals", {{"deal_quantity", "Quantity", "Nos"},
                        {"deal_price", "Price", "Rs."},
                        {"deal_value", "Deal Value", "Rs. Crore"}})},
        {"divann.fld", "mac",
         list("Dividends",
              {{"dividend_per_share", "Dividend per Share", "Rs."}, {"dividend_pct", "Dividend Rate", "%"}})},
        {"divex.fld", "mac",
         list("Dividends",
              {{"dividend_per_share", "Dividend per Share", "Rs."}, {"dividend_pct", "Dividend Rate", "%"}})},
        {"iconsdata.fld", "mac",
         list("Constituents",
              {{"weight", "Weight", "%"}, {"market_cap", "Market Capitalisation", "Rs. Crore"}})},
        {"cahcui.fld", "mac",
         list("Capital Changes", {{"capital_change", "All Changes in Capital", ""},
                                  {"bonus_issue", "Bonus Issues", ""},
                                  {"rights_issue", "Rights Issues", ""}})},
        {"prd.fld", "mac",
         list("Products", {{"capacity", "Capacity", ""}, {"production", "Production", ""}})},
        {"prdc.fld", "mac",
         list("Products", {{"capacity", "Capacity", ""}, {"production", "Production", ""}})},
        {"raw.fld", "mac", list("Raw Materials", {{"consumption", "Consumption", ""}})},
        {"rawc.fld", "mac", list("Raw Materials", {{"consumption", "Consumption", ""}})},
        {"eng.fld", "mac",
         list("Energy", {{"energy_units", "Units Consumed", ""}, {"energy_cost", "Cost", "Rs. Crore"}})},
        {"mnac.fld", "mac", list("Mergers", {{"deal_value", "Deal Value", "Rs. Crore"}})},
        // Read by the plain indicator page of "Index Numbers", whose grid
        // takes "mac" lists.
        {"sinc.fld", "mac", list("Index Numbers", index)},
        {"sinca.fld", "mac", list("Index Numbers", index)},
        {"debtprc.fld", "mac",
         list("Debt Prices", {{"debt_price", "Price", "Rs."}, {"debt_yield", "Yield", "%"}})},
    };
    return v;
}

// The aggregate functions: "code|text|||||function key|properties".
std::string finfunc() {
    // Written by hand in the form fldtext makes: a level line, a property line, and codes of 2, 2
    // and 3 digits. The function key stands in the sixth field, where a field list has the name,
    // and the properties follow it. Only the sum is marked as checked.
    std::string s = "##_REM_##=2,2,3\n##_PROPERTY_##=mac\n";
    s += "0100000|Functions||||||\n";
    s += "0101000|Sum||||sum|ischecked{1}\n";
    s += "0102000|Average||||mean|\n";
    s += "0103000|Median||||median|\n";
    s += "0104000|Number of Companies||||count|\n";
    return s;
}

struct expfile {
    // The name with its extension: ".exp" for the maker's files, ".uma" for the user's.
    const char* file;
    // In the order exptext expects: description, name, formula, unit.
    std::vector<std::array<const char*, 4>> defs;
};

// The maker's formulas. Their operands are names from the matching field lists, so with a
// promoters_pct of 55 the expression non_promoter_pct comes to 45. The annual ratios are not
// repeated here but come from annualexprs().
std::vector<expfile> expressionfiles() {
    return {
        {"finc.exp", annualexprs()},
        {"itmc.exp", {{"Quarterly Operating Margin", "q_operating_margin", "q_pbdit / q_sales * 100", "%"}}},
        {"shpc.exp", {{"Non-promoter Holding", "non_promoter_pct", "100 - promoters_pct", "%"}}},
        {"rparty.exp", {{"Related Party Trade", "rp_trade", "rp_sales + rp_purchases", "Rs. Crore"}}},
        {"stkbsense.exp", {{"Price Range", "price_range", "high_price - low_price", "Rs."}}},
        {"sinc.exp", {{"Index Range", "index_range", "index_high - index_low", "Points"}}},
    };
}

// The demo user's expression files (".uma"): the same lines as the maker's.
std::vector<expfile> userexprs() {
    // Each name starts with "user_", which keeps it apart from the maker's expressions on the same
    // indicators. The formulas use the same operands as the maker's do.
    return {
        {"finu.uma",
         {{"Return on Assets (mine)", "user_roa", "pat / total_assets * 100", "%"},
          {"Sales per Asset (mine)", "user_asset_turn", "sales / total_assets", "Times"}}},
        {"itmu.uma", {{"Quarterly Net Margin (mine)", "user_q_margin", "q_pat / q_sales * 100", "%"}}},
        {"indasu.uma",
         {{"Return on Assets, Ind AS (mine)", "user_indas_roa", "pat / total_assets * 100", "%"}}},
        {"aggfinu.uma", {{"Aggregate Net Margin (mine)", "user_agg_margin", "pat / sales * 100", "%"}}},
        {"aggitmu.uma",
         {{"Aggregate Quarterly Margin (mine)", "user_agg_q_margin", "q_pat / q_sales * 100", "%"}}},
        {"shpu.uma", {{"Institutional Holding (mine)", "user_inst_pct", "fii_pct + mf_pct", "%"}}},
        {"rpartyu.uma",
         {{"Net Related Party Sales (mine)", "user_rp_net", "rp_sales - rp_purchases", "Rs. Crore"}}},
        {"stku.uma",
         {{"Day's Range (mine)", "user_day_range", "(high_price - low_price) / close_price * 100", "%"}}},
        {"sinu.uma",
         {{"Index Spread (mine)", "user_index_spread", "(index_high - index_low) / index_value * 100", "%"}}},
    };
}

// The purposes of board meetings the "Board Meetings" dialog lists
// ("evt.fld", scrambled as the field lists): one "-event{purpose}
// -exprlist{code}" a line.
std::string boardpurposes() {
    // These lines have neither the level line nor the property line of a field list, so fldtext is
    // not used for them.
    return "-event{Financial Results} -exprlist{01}\n"
           "-event{Dividend} -exprlist{02}\n"
           "-event{Bonus Issue} -exprlist{03}\n"
           "-event{Buyback} -exprlist{04}\n"
           "-event{Fund Raising} -exprlist{05}\n";
}

// Creates missing folders, replaces an existing file and returns false when it could not be opened
// or the writing failed. A folder that could not be made is not reported apart: the open then
// fails, the output does nothing, and the stream tests false.
bool writefile(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Binary mode keeps the line feeds and the scrambled bytes as they are on Windows, where a
    // text stream would turn each byte of value 10 into two.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

}  // namespace

// Lists (folder, file name) pairs for the maker's files, without creating or building them. The
// user's expression files, report templates and chart are left out. The files that are not in a
// table, from qoutput.dt to the batches, are named by hand here and again in write().
std::vector<std::pair<std::string, std::string>> files() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& f : datamasters()) out.emplace_back("masters", f.file);
    out.emplace_back("masters", "qoutput.dt");
    for (const auto& f : fieldlists()) out.emplace_back("dozivuv", f.file);
    out.emplace_back("dozivuv", "finfunc.fld");
    out.emplace_back("dozivuv", "evt.fld");
    for (const auto& f : expressionfiles()) out.emplace_back("dozivuv", f.file);
    out.emplace_back("dozivuv", "mnaq.dat");
    out.emplace_back("cbatch", "steelbig.bat");
    out.emplace_back("cbatch", "profit.bat");
    for (const auto& t : templates()) {
        // Headings have no file, and an indicator chart is answered by the server. The test must
        // stay the same as the one in write(), or a file would be listed that is not written, or
        // the reverse.
        if (!t.file[0] || indicatorchart(t)) continue;
        // Charts get the extension added, so "macd" is listed as "macd.cht"; a report template
        // already has it.
        if (std::string(t.kind) == "cht")
            out.emplace_back("revezov", std::string(t.file) + ".cht");
        else
            out.emplace_back("zanttpt", t.file);
    }
    return out;
}

// Writes the whole tree below out, which is given without a slash at its end, and returns 0 or -1.
// Files from an earlier run are replaced one by one, and others in the folders are left alone.
int write(const std::string& out) {
    const std::string m = out + "/masters/masters/", z = out + "/masters/dozivuv/",
                      b = out + "/masters/cbatch/";
    // Carried through the steps below with "ok = ok && ...": after the first failure the calls
    // behind it are skipped, so no further text is built or file written. What was written before
    // stays on disk.
    bool ok = true;
    // The builders run here, one master at a time. The masters are written as plain text, without
    // the scrambling.
    for (const auto& f : datamasters()) ok = ok && writefile(m + f.file, f.text());
    ok = ok && writefile(m + "qoutput.dt", qoutput());
    // The rows are built, laid out as text and only then put through the table, so the two header
    // lines are scrambled too.
    for (const auto& f : fieldlists()) ok = ok && writefile(z + f.file, scramble(fldtext(f.kind, f.rows())));
    ok = ok && writefile(z + "finfunc.fld", scramble(finfunc()));
    ok = ok && writefile(z + "evt.fld", scramble(boardpurposes()));
    for (const auto& f : expressionfiles()) ok = ok && writefile(z + f.file, scramble(exptext(f.defs)));
    // The M&A data file: one deal a line (made up).
    ok = ok && writefile(z + "mnaq.dat",
                         "-acquirer{101} -target{145} -value{420.50} -date{20240615}\n"
                         "-acquirer{133} -target{158} -value{88.00} -date{20250120}\n");
    // One query a line, its condition naming an indicator from the annual field list. The batches
    // are stored as plain text.
    ok = ok &&
         writefile(b + "steelbig.bat",
                   "QueryOnFinanceStatements -l{o} -ol{} -exprlist{sales|1000||Rs. Crore} -years{202503}\n");
    ok = ok && writefile(b + "profit.bat",
                         "QueryOnFinanceStatements -l{o} -ol{} -exprlist{net_margin|10||%} -years{202503}\n");
    // The demo user's own expressions of the annual and interim statements
    // (the client fetches "usermac/<file>" of type "usermac").
    for (const auto& u : userexprs())
        ok = ok && writefile(out + "/files/usermac/usermac/" + u.file, scramble(exptext(u.defs)));
    // The maker's chart templates and report templates the template master names.
    for (const auto& t : templates()) {
        // Skips the same rows as files() does: 7 of the 13 have nothing to write here.
        if (!t.file[0] || indicatorchart(t)) continue;
        if (std::string(t.kind) == "cht") {
            std::error_code ec;
            // writecht does not create folders, unlike writetpt and writefile, so this has to come
            // first. An error is not looked at, as the save would then fail and clear ok.
            std::filesystem::create_directories(out + "/masters/revezov", ec);
            ok = ok && writecht(out + "/masters/revezov/" + t.file + ".cht", t) == 0;
        } else {
            // The kind of the row is passed on as the template's type, "fin" or "itm", so the file
            // and its row in zanttmpl.dt agree.
            ok = ok && writetpt(out + "/masters/zanttpt/" + t.file, t.kind, tptrecords(t.file)) == 0;
        }
    }
    // The demo user's own templates, in the user's trees on the server.
    for (const usertpt& u : usertemplates())
        ok = ok && writetpt(out + "/userfiles/usertpt/" + u.path, u.kind, u.records) == 0;
    {
        std::error_code ec;
        // Needed for the same reason as the folder of the maker's charts above.
        std::filesystem::create_directories(out + "/userfiles/usercht", ec);
        // Gives "userfiles/usercht/mytrend.cht" below out; the extension is added here, as for the
        // maker's charts.
        ok = ok && writecht(out + "/userfiles/usercht/" + userchart().file + ".cht", userchart()) == 0;
    }
    return ok ? 0 : -1;
}

}  // namespace demomasters
