// The masters of the demo data set against what the client asks for: every
// navigator entry's master list (the table the navigator itself reads) and
// the masters the client fetches outside the query dialogs are listed by
// the stand-in's MD5 answer without "-errbuff", come in the masters zip
// without an error member, and read as their kind: data masters load,
// field lists carry their property line and codes of the set's levels,
// expression files define names with values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <strings.h>

#include "demo_session.h"
#include "expr/cfenc.h"
#include "mainwnd/querykinds.h"
#include "recol/master.h"
#include "server/demo/demo_db.h"
#include "server/demo/demo_masters.h"
#include "chtfile/ctchtfile.h"
#include "templates/ctmplrdwt.h"
#include "techcharts/tchartdlg_cosfile.h"
#include "udexpr/umafile.h"

using sttest::DemoSession;

namespace {

// Master lists the client asks for outside the navigator's rows.
const char* const kOtherLists[][2] = {
    {"query output types", "-otmast{|masters~qoutput.dt}"},
    {"date help", "-guihlpmast{|masters~guihlp.dt} | -guidlgmast{|masters~guidlg.dt}"},
    {"critical masters",
     "-a{|masters~tlvldata.dt} | -b{|masters~currlist.dt} | -c{|masters~qhlpdlg.dt} | "
     "-d{|masters~mervint.ini} | -e{|masters~vocab.ini} | -f{|masters~qhlpdlg.ini} | "
     "-g{|masters~msgticker}"},
    {"report masters",
     "-a{|masters~reptree.dt} | -b{|masters~mrshade.dt} | -c{|masters~replist.dt} | "
     "-d{|masters~zanttmpl.dt} | -e{|masters~indproj.dt} | -f{|masters~indbkgrd.dt} | "
     "-g{|masters~cobkstk.dt} | -h{|masters~coindtype.dt} | -i{|masters~zantmqv.dt} | "
     "-j{|masters~cobkgrd.dt}"},
    {"debt prices and units",
     "-a{|masters~debtsec.dt} | -b{|masters~unitmast.dt} | -c{|dozivuv~debtprc.fld}"},
};

using pairs_t = std::vector<std::pair<std::string, std::string>>;

// The (folder word, file) pairs of a master list, as the dialog asks them.
pairs_t pairsof(const std::string& spec) {
    pairs_t out;
    static const std::regex item(R"(\{\|?([A-Za-z]+)~([^}|~]+)\})");
    for (auto it = std::sregex_iterator(spec.begin(), spec.end(), item); it != std::sregex_iterator(); ++it)
        out.emplace_back((*it)[1].str(), (*it)[2].str());
    return out;
}

// The MD5 guide of the pairs: `word "f1,f2"` groups.
std::string guideof(const pairs_t& pairs) {
    std::map<std::string, std::string> groups;
    std::vector<std::string> order;
    for (const auto& [w, f] : pairs) {
        if (!groups.count(w)) order.push_back(w);
        std::string& g = groups[w];
        g += (g.empty() ? "" : ",") + f;
    }
    std::string out;
    for (const auto& w : order) out += (out.empty() ? "" : " ") + w + " \"" + groups[w] + "\"";
    return out;
}

std::string unscramble(const std::string& bytes) {
    unsigned char table[256];
    cfenctable(table, kCfencSeed);
    std::string out = bytes;
    for (char& c : out) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
    return out;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) out.push_back(l);
    return out;
}

// A report template's records as its reader hands them over.
struct tptreader : ctmplrdwt {
    std::vector<std::string> records;
    int onrecord(void*, int, const char* text, int) override {
        records.emplace_back(text);
        return 0;
    }
};

// Why a chart template does not read through the chart's own reader.
std::string chtfault(const std::string& path) {
    ctchtfile t;
    if (t.load(path.c_str(), 1) != 0) return "does not load as a chart template";
    if (t.getmaxidata() < 1) return "has no data series";
    for (int i = 0; i < t.getmaxidata(); ++i)
        if (!t.getdataind(i)[0]) return "a data series without an indicator";
    for (int j = 0; j < t.getmaxifunc(); ++j)
        if (!t.getfuncind(j)[0] || t.getfuncsrcdata(j) < 1 || t.getfuncsrcdata(j) > t.getmaxidata())
            return "a study without an indicator or a source series";
    return "";
}

// Why a report template does not read through the template reader.
std::string tptfault(const std::string& path) {
    tptreader r;
    r.setpath(path.c_str());
    if (r.read(nullptr, 0, 0) != 0) return "does not open";
    if (!r.gettype()[0]) return "has no type line";
    if (r.records.empty()) return "has no records";
    for (const std::string& rec : r.records)
        if (std::count(rec.begin(), rec.end(), '|') != 3) return "a record not of four fields: " + rec;
    return "";
}

// Why a file of the generated folder does not read as its kind ("" when it does).
std::string fault(const std::string& path) {
    const std::string bytes = mxtest::TempDir::read(path);
    if (bytes.empty()) return "missing or empty";
    const std::string ext = path.substr(path.find_last_of('.') + 1);
    if (ext == "dt") {
        crecol::cmaster m(path.c_str());
        if (m.load() != 0) return "does not load as a data master";
        // Every index the schema names is there to be found.
        static const std::regex ndx(R"(\|[*#]([A-Za-z0-9_]+) )");
        for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), ndx); it != std::sregex_iterator();
             ++it)
            if (m.findndx((*it)[1].str().c_str()) < 0) return "index " + (*it)[1].str() + " does not load";
        return m.datasize() > 0 ? "" : "has no rows";
    }
    // The board meetings' purposes: "-event{purpose} -exprlist{code}" a line.
    if (path.size() >= 8 && path.compare(path.size() - 8, 8, "/evt.fld") == 0) {
        int rows = 0;
        for (const std::string& l : lines(unscramble(bytes))) {
            if (l.find("-event{") == std::string::npos || l.find("-exprlist{") == std::string::npos)
                return "a purpose line without -event or -exprlist: " + l;
            ++rows;
        }
        return rows > 0 ? "" : "no purposes";
    }
    if (ext == "fld") {
        const auto ls = lines(unscramble(bytes));
        bool property = false;
        int rows = 0;
        for (const std::string& l : ls) {
            if (l.rfind("##_REM_##=", 0) == 0) continue;
            if (l.rfind("##_PROPERTY_##=", 0) == 0) {
                property = true;
                continue;
            }
            if (!property) return "a row before the property line";
            if (l.find('|') != 7) return "a row whose code is not of the levels 2,2,3: " + l;
            ++rows;
        }
        return property && rows > 0 ? "" : "no property line or no rows";
    }
    if (ext == "cht") return chtfault(path);
    if (ext == "tpc") return tptfault(path);
    if (ext == "exp") {
        for (const std::string& l : lines(unscramble(bytes)))
            if (l.find("-Name{") == std::string::npos || l.find("-Value{") == std::string::npos)
                return "a line without -Name or -Value: " + l;
        return "";
    }
    return "";
}

}  // namespace

TEST_F(DemoSession, EveryNavigatorEntryFindsItsMasters) {
    ASSERT_TRUE(sttest::has(login("lg", kPassword).body, "STATUS=OK"));
    std::vector<std::pair<std::string, std::string>> lists;
    for (int i = 0; i < kqueryrowcount; ++i) lists.emplace_back(kqueryrows[i].display, kqueryrows[i].masters);
    for (const auto& o : kOtherLists) lists.emplace_back(o[0], o[1]);
    ASSERT_GE(kqueryrowcount, 40);
    for (const auto& [what, spec] : lists) {
        SCOPED_TRACE(what);
        const pairs_t pairs = pairsof(spec);
        if (pairs.empty()) continue;
        // What the dialog asks: the MD5 list, then the masters in one zip.
        const auto md5 = gd("version", "", "txt", guideof(pairs));
        EXPECT_EQ(md5.body.find("-errbuff"), std::string::npos) << md5.body;
        const auto zip = gd("uimast", "", "zip", guideof(pairs));
        EXPECT_EQ(member(zip.body, "uimast_err.txt"), "<missing>");
        for (const auto& [word, file] : pairs)
            EXPECT_EQ(fault(fix.file("masters/" + word + "/" + file)), "") << word << "~" << file;
    }
}

// Every key a query dialog looks its output types up by (under index
// "qoutpk2", the name compared without regard to case) has an output type,
// else the dialog's grid is empty and its command goes out with an empty
// "-awstmpl{}": the item name of each navigator entry, whose dialog takes
// it as its query name, and the keys of the dialogs that choose their own.
TEST_F(DemoSession, EveryQueryDialogFindsItsOutputTypes) {
    crecol::cmaster m(fix.file("masters/masters/qoutput.dt").c_str());
    ASSERT_EQ(m.load(), 0);
    const int ndx = m.findndx("qoutpk2"), col = m.findcol("qoutput_name");
    ASSERT_GE(ndx, 0);
    ASSERT_GE(col, 0);
    ASSERT_GE(m.openndx(ndx), 0);
    std::multiset<std::string> names;
    const auto lower = [](std::string t) {
        for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    for (int rc = m.first(ndx); rc == 0; rc = m.next(ndx)) names.insert(lower(m.getstr(col)));
    m.closendx(ndx);
    // The dialogs that pass their own keys instead of their item names.
    const std::set<std::string> own = {"Select Company by Associates", "Business Segment-wise Information"};
    std::vector<std::string> keys = {
        "Select Company by Subsidiary Name",  // the subsidiaries' tabs
        "Subsidiaries",
        "Select Company by Associates ,Bankers",  // the associates' name and type
        "Select Company by Associates ,Auditors",
        "Select Company by Associates ,Auditor Partners",
        "Select Company by Associates ,Registrar",
        "Business Segment-wise Information, club",  // the segments' either mode
        "Business Segment-wise Information, nonclub",
        "Index Constituents",  // the index constituents' tabs
        "Index Constituents, History",
        "Index Constituents, Data",
        "Structured Search on Products & Raw Materials, club",  // the products' pages
        "Structured Search on Products & Raw Materials, nonclub",
        "Name of Products / Raw Materials Produced / Traded",
    };
    for (int i = 0; i < kqueryrowcount; ++i)
        if (!own.count(qkinds::itemof(kqueryrows[i]))) keys.emplace_back(qkinds::itemof(kqueryrows[i]));
    for (const std::string& k : keys) EXPECT_GE(names.count(lower(k)), 1u) << k;
}

TEST_F(DemoSession, EveryGeneratedMasterReadsAsItsKind) {
    std::set<std::string> seen;
    for (const auto& [word, file] : demomasters::files()) {
        EXPECT_TRUE(seen.insert(word + "/" + file).second) << "written twice: " << file;
        EXPECT_EQ(fault(fix.file("masters/" + word + "/" + file)), "") << word << "~" << file;
    }
}

// "Select Company by Name" on the demo's masters as a user types: the
// identifier types come company names ("COMPANY", the type whose pattern
// search the dialog offers) first, and the auto search's landing on the
// alias index for a typed "Demo" (type, then the text, as the dialog
// positions it) starts the run of all 60 demo companies' names, in any
// case the user types them.
TEST_F(DemoSession, CompanyNamesAreFoundAsTheUserTypesThem) {
    crecol::cmaster types(fix.file("masters/masters/mralityp.dt").c_str());
    ASSERT_EQ(types.load(), 0);
    const int bytype = types.findndx("mralitk2"), ctype = types.findcol("co_id_type");
    ASSERT_TRUE(bytype >= 0 && ctype >= 0);
    ASSERT_GE(types.openndx(bytype), 0);
    ASSERT_EQ(types.first(bytype), 0);
    EXPECT_STREQ(types.getstr(ctype), "COMPANY");
    types.closendx(bytype);

    crecol::cmaster aliases(fix.file("masters/masters/alliases.dt").c_str());
    ASSERT_EQ(aliases.load(), 0);
    const int k3 = aliases.findndx("allik3"), cname = aliases.findcol("alias_name"),
              cktype = aliases.findcol("alliases_coid_type");
    ASSERT_TRUE(k3 >= 0 && cname >= 0 && cktype >= 0);
    ASSERT_GE(aliases.openndx(k3), 0);
    for (const char* typed : {"Demo", "DEMO", "demo"}) {
        SCOPED_TRACE(typed);
        int found = 0;
        for (int rc = aliases.findge(k3, "COMPANY", typed); rc == 0; rc = aliases.next(k3)) {
            if (std::string(aliases.getstr(cktype)) != "COMPANY") break;
            if (strncasecmp(aliases.getstr(cname), typed, 4) != 0) break;
            ++found;
        }
        EXPECT_EQ(found, 60);
    }
    aliases.closendx(k3);
}

// Every template the template master names, as the chart dialog and the
// report template dialog find it: the chart rows under "cht" by index
// "zanttmk2", every row by code ("zanttmk1") and by unique name
// ("zanttmk3"); its file is listed by the stand-in's MD5 answer, comes in
// the masters zip and reads back through the client's reader.
TEST_F(DemoSession, EveryTemplateOfTheTemplateMasterIsServedAndReads) {
    ASSERT_TRUE(sttest::has(login("lg", kPassword).body, "STATUS=OK"));
    crecol::cmaster m(fix.file("masters/masters/zanttmpl.dt").c_str());
    ASSERT_EQ(m.load(), 0);
    const int byname = m.findndx("zanttmk2"), bycode = m.findndx("zanttmk1"),
              byunique = m.findndx("zanttmk3");
    const int cname = m.findcol("template_name"), cfile = m.findcol("template_filename"),
              ccode = m.findcol("template_code"), cdesc = m.findcol("template_description"),
              ctype = m.findcol("template_type"), cunique = m.findcol("template_unique_name"),
              cind = m.findcol("template_ind_filename");
    ASSERT_TRUE(byname >= 0 && bycode >= 0 && byunique >= 0) << byname << " " << bycode << " " << byunique;
    for (const char* col : {"template_ind_filename", "template_helpcode", "template_chttype"})
        EXPECT_GE(m.findcol(col), 0) << col;
    ASSERT_TRUE(cname >= 0 && cfile >= 0 && ccode >= 0 && cdesc >= 0 && ctype >= 0 && cunique >= 0 &&
                cind >= 0);
    struct row {
        std::string code, name, file, desc, type, unique, ind;
    };
    std::vector<row> rows;
    ASSERT_GE(m.openndx(byname), 0);
    for (int rc = m.first(byname); rc == 0; rc = m.next(byname))
        rows.push_back({m.getstr(ccode), m.getstr(cname), m.getstr(cfile), m.getstr(cdesc), m.getstr(ctype),
                        m.getstr(cunique), m.getstr(cind)});
    // The chart dialog starts at the first "cht" row: the index keeps the
    // rows in name order (an index column of its own), not the codes'.
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i - 1].name, rows[i].name) << rows[i].code;
    ASSERT_EQ(m.findge(byname, "cht", ""), 0);
    EXPECT_STREQ(m.getstr(cname), "cht");
    m.closendx(byname);
    ASSERT_GE(m.openndx(byunique), 0);
    ASSERT_EQ(m.findge(byunique, "pricevol"), 0);
    EXPECT_STREQ(m.getstr(cunique), "pricevol");
    m.closendx(byunique);
    int charts = 0, reports = 0, indicators = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(r.code + " " + r.desc);
        ASSERT_GE(m.openndx(bycode), 0);
        EXPECT_EQ(m.find(bycode, r.code.c_str()), 0);
        m.closendx(bycode);
        if (r.file.empty()) continue;
        // An indicator chart offers the indicators of a report template,
        // which it names; a technical chart is a chart file.
        const bool indicator = r.name == "cht" && r.type.rfind("-t{I} ", 0) == 0;
        const bool chart = r.name == "cht" && !indicator;
        if (r.name == "cht") EXPECT_EQ(r.unique, r.file);
        if (chart) EXPECT_EQ(r.type, "-t{T}");
        EXPECT_EQ(r.ind.empty(), !indicator);
        const std::string word = chart ? "revezov" : "zanttpt", file = chart       ? r.file + ".cht"
                                                                       : indicator ? r.ind
                                                                                   : r.file;
        const std::string guide = word + " \"" + file + "\"";
        const auto md5 = gd("version", "", "txt", guide);
        EXPECT_EQ(md5.body.find("-errbuff"), std::string::npos) << md5.body;
        EXPECT_NE(md5.body.find("-file{" + file + "}"), std::string::npos) << md5.body;
        const std::string bytes = member(gd("uimast", "", "zip", guide).body, file);
        ASSERT_NE(bytes, "<missing>") << file;
        const std::string local = run.write(file, bytes);
        if (chart) {
            EXPECT_EQ(chtfault(local), "");
            ctchtfile t;
            ASSERT_EQ(t.load(local.c_str(), 1), 0);
            char title[ctchtfile::ktext];
            EXPECT_EQ(std::string(t.gettitle(title, sizeof title)), r.desc);
            ++charts;
        } else {
            EXPECT_EQ(tptfault(local), "");
            tptreader t;
            t.setpath(local.c_str());
            ASSERT_EQ(t.read(nullptr, 0, 0), 0);
            if (!indicator) EXPECT_EQ(std::string(t.gettype()), r.name);
            ++(indicator ? indicators : reports);
        }
    }
    EXPECT_GE(charts, 1);
    EXPECT_GE(reports, 1);
    EXPECT_GE(indicators, 1);
}

// Every set of the demo's set master that has companies (indproj.dt,
// "has_co" Y) answers "getcofromcset" with its constituents, one code a
// line as the chart dialog's set reader takes them, each a company of the
// company master; a set the demo lacks gets an error, not an empty set.
TEST_F(DemoSession, EverySetOfTheSetMasterHasItsCompanies) {
    ASSERT_TRUE(sttest::has(login("lg", kPassword).body, "STATUS=OK"));
    crecol::cmaster sets(fix.file("masters/masters/indproj.dt").c_str());
    ASSERT_EQ(sets.load(), 0);
    crecol::cmaster cos(fix.file("masters/masters/cobkgrd.dt").c_str());
    ASSERT_EQ(cos.load(), 0);
    const int bycode = sets.findndx("indprk1"), ccode = sets.findcol("industry_gp_code"),
              chas = sets.findcol("has_co"), conames = cos.findndx("cobkgk1");
    ASSERT_TRUE(bycode >= 0 && ccode >= 0 && chas >= 0 && conames >= 0);
    std::vector<std::string> codes;
    ASSERT_GE(sets.openndx(bycode), 0);
    for (int rc = sets.first(bycode); rc == 0; rc = sets.next(bycode))
        if (std::string(sets.getstr(chas)) == "Y") codes.emplace_back(sets.getstr(ccode));
    sets.closendx(bycode);
    ASSERT_GE(codes.size(), 10u);
    ASSERT_GE(cos.openndx(conames), 0);
    struct reading {
        crecol::cmaster* cos;
        int ndx;
        std::vector<long long> codes, unknown;
    };
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        const auto got = gd("getcofromcset", "", "bz2", "-zantset{" + code + "}");
        const std::string text = sttest::bz2_unpack(got.body);
        ASSERT_FALSE(text.empty()) << got.body;
        reading r{&cos, conames, {}, {}};
        const int n = cosfile::readtext(
            text.c_str(), static_cast<long long>(text.size()),
            [](void* ctx, const char* c) {
                auto& r = *static_cast<reading*>(ctx);
                const long long v = std::strtoll(c, nullptr, 10);
                (r.cos->findeq(r.ndx, v) == 0 ? r.codes : r.unknown).push_back(v);
                return 0;
            },
            &r);
        EXPECT_GT(n, 0);
        EXPECT_EQ(r.unknown, std::vector<long long>{});
        EXPECT_EQ(std::set<long long>(r.codes.begin(), r.codes.end()).size(), r.codes.size())
            << "a code twice";
    }
    cos.closendx(conames);
    for (const char* missing : {"0199000000000000", "X99", ""}) {
        const auto got = gd("getcofromcset", "", "bz2", std::string("-zantset{") + missing + "}");
        EXPECT_TRUE(sttest::has(got.body, "STATUS=FAILED") || sttest::has(got.body, "-errbuff")) << missing;
    }
}

// The demo user's expression files come as the query page's refresh asks
// them ("usermac", "usermac/<file>") and read through the expression file
// reader: each of their names has a value and a unit.
TEST_F(DemoSession, TheDemoUsersExpressionsAreServedAndRead) {
    ASSERT_TRUE(sttest::has(login("lg", kPassword).body, "STATUS=OK"));
    const std::pair<const char*, std::vector<const char*>> files[] = {
        {"finu.uma", {"user_roa", "user_asset_turn"}},
        {"itmu.uma", {"user_q_margin"}},
        {"indasu.uma", {"user_indas_roa"}},
        {"aggfinu.uma", {"user_agg_margin"}},
        {"aggitmu.uma", {"user_agg_q_margin"}},
        {"shpu.uma", {"user_inst_pct"}},
        {"rpartyu.uma", {"user_rp_net"}},
        {"stku.uma", {"user_day_range"}},
        {"sinu.uma", {"user_index_spread"}},
    };
    for (const auto& [file, names] : files) {
        SCOPED_TRACE(file);
        const auto got = gd("usermac", std::string("usermac/") + file, "", "");
        ASSERT_FALSE(got.body.empty());
        const std::string local = run.write(file, got.body);
        for (const char* name : names) {
            char value[8000] = "", unit[20] = "";
            EXPECT_EQ(findnamevalue(value, sizeof value, unit, sizeof unit, name, local.c_str()), 0) << name;
            EXPECT_NE(value[0], 0) << name;
            EXPECT_NE(unit[0], 0) << name;
        }
    }
}

// A kind of expressions the user never saved is an empty set, not an
// error (the query page would show the error to a new user); other files
// the store lacks, and paths out of it, stay errors.
TEST_F(DemoSession, AMissingExpressionSetIsEmpty) {
    ASSERT_TRUE(sttest::has(login("lg", kPassword).body, "STATUS=OK"));
    const struct {
        const char* file;
        const char* ext;
        bool empty;
    } cases[] = {
        {"usermac/neveru.uma", "", true}, {"usermac/neveru.uma", "bz2", true},
        {"usermac/never.fld", "", false}, {"usermac/../secret.uma", "", false},
        {"/etc/neveru.uma", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.ext);
        const auto got = gd("usermac", c.file, c.ext, "");
        EXPECT_EQ(got.content_type.find("error") == std::string::npos, c.empty) << got.body;
        if (c.empty && !*c.ext) {
            EXPECT_EQ(got.body, "");
        }
        if (c.empty && *c.ext) {
            EXPECT_NE(got.content_type.find("bz2"), std::string::npos);
        }
    }
}

// The demo user owns templates on the server: the listings of the user's
// "usertpt" and "usercht" trees name them, and each downloads as the
// template dialogs fetch it and reads with its reader.
TEST_F(DemoSession, TheDemoUsersTemplatesAreListedServedAndRead) {
    ASSERT_TRUE(sttest::has(login("lg", kPassword).body, "STATUS=OK"));
    const struct {
        const char* kind;
        const char* ext;  // of the files the dialogs offer
        int least;
    } kinds[] = {{"usertpt", ".tpu", 2}, {"usercht", ".cht", 1}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        const auto listing = gd(k.kind, "", "txt", "listing");
        std::istringstream in(listing.body);
        std::string line;
        ASSERT_TRUE(std::getline(in, line));
        EXPECT_EQ(line, k.kind);
        int files = 0;
        while (std::getline(in, line)) {
            if (line.size() < 4 || line.substr(line.size() - 4) != k.ext) continue;
            SCOPED_TRACE(line);
            ++files;
            const auto got = gd(k.kind, line, "", "");
            ASSERT_EQ(got.content_type.find("error"), std::string::npos) << got.body;
            const std::string local =
                run.write(std::string(k.kind) + std::to_string(files) + k.ext, got.body);
            if (std::string(k.ext) == ".cht") {
                EXPECT_EQ(chtfault(local), "");
                ctchtfile t;
                EXPECT_EQ(t.load(local.c_str(), 1), 0);
            } else {
                EXPECT_EQ(tptfault(local), "");
                tptreader t;
                t.setpath(local.c_str());
                ASSERT_EQ(t.read(nullptr, 0, 0), 0);
                const std::string type = t.gettype();
                EXPECT_TRUE(type == "fin" || type == "itm") << type;
            }
        }
        EXPECT_GE(files, k.least) << listing.body;
    }
}

// The aggregate dialogs' default years end at the latest date of their
// statements that indmonths.dt holds for the group of all industries,
// found as the dialogs find it: the last key at or before the group, the
// statement type and any date. The annual dialog ("FS") lands on the
// demo's last year end, the interim one ("QS") on its last quarter end.
TEST_F(DemoSession, TheAggregateDialogsFindTheLatestStatementDates) {
    const std::string path = fix.file("masters/masters/indmonths.dt");
    const demodb::db& d = demodb::get();
    const struct {
        const char* type;
        int latest;
    } cases[] = {{"FS", d.years.back()}, {"QS", d.quarters.back()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        crecol::cmaster m(path.c_str());
        ASSERT_EQ(m.load(), 0);
        const int date = m.findcol("indm_date"), group = m.findcol("indm_industry_gp_code"),
                  type = m.findcol("indm_info_type"), ndx = m.findndx("indmk1");
        ASSERT_TRUE(date >= 0 && group >= 0 && type >= 0 && ndx >= 0);
        ASSERT_EQ(m.openndx(ndx), 0);
        ASSERT_EQ(m.findle(ndx, "0100000000000000", c.type, 99999999), 0);
        EXPECT_STREQ(m.getstr(group), "0100000000000000");
        EXPECT_STREQ(m.getstr(type), c.type);
        EXPECT_EQ(m.getsi(date), c.latest);
        m.closendx(ndx);
    }
}

// The aggregate functions' keys as the function tree reads them (the
// sixth field of a line of at least seven): the aggregate check wants a
// key holding "sum" or "mean" among those ticked, so the average, a mean,
// is keyed "mean" and passes alone; the sum is ticked at load.
TEST_F(DemoSession, TheAggregateFunctionsAreKeyedAsTheCheckReadsThem) {
    std::map<std::string, std::pair<std::string, std::string>> keys;  // text -> key, properties
    for (const std::string& l :
         lines(unscramble(mxtest::TempDir::read(fix.file("masters/dozivuv/finfunc.fld"))))) {
        if (l.find("##_") != std::string::npos) continue;
        std::vector<std::string> f;
        std::istringstream in(l);
        for (std::string w; std::getline(in, w, '|');) f.push_back(w);
        if (l.back() == '|') f.push_back("");
        if (f.size() >= 7) keys[f[1]] = {f[5], f[6]};
    }
    const std::map<std::string, std::pair<std::string, std::string>> want = {
        {"Functions", {"", ""}},
        {"Sum", {"sum", "ischecked{1}"}},
        {"Average", {"mean", ""}},
        {"Median", {"median", ""}},
        {"Number of Companies", {"count", ""}}};
    EXPECT_EQ(keys, want);
}

// Masters whose keys the dialogs walk as the database holds them: the
// lead managers' master names each manager of the deals once (the
// stand-in matches the picks against the deals); the agency master's
// second index runs by grade, which the grade list jumps along; the set
// master flags for the aggregates the business groups and the indices
// ("Y"), not the VORSA family.
TEST_F(DemoSession, TheMastersKeysAreTheDatabasesNames) {
    const demodb::db& d = demodb::get();
    auto column = [this](const char* file, const char* ndxname, const char* colname) {
        std::vector<std::string> out;
        crecol::cmaster m(fix.file(std::string("masters/masters/") + file).c_str());
        if (m.load() != 0) return out;
        const int ndx = m.findndx(ndxname), col = m.findcol(colname);
        if (ndx < 0 || col < 0 || m.openndx(ndx) < 0) return out;
        for (int rc = m.first(ndx); rc == 0; rc = m.next(ndx)) out.emplace_back(m.getstr(col));
        m.closendx(ndx);
        return out;
    };
    std::set<std::string> managers;
    for (const demodb::merger& m : d.mergers) managers.insert(m.manager);
    EXPECT_EQ(column("mgtkaslm.dt", "mgtkasl1", "mgtkas_lead_manager"),
              std::vector<std::string>(managers.begin(), managers.end()));

    const std::vector<std::string> grades = column("mrasr.dt", "mrasrk2", "rating_grade");
    ASSERT_FALSE(grades.empty());
    EXPECT_TRUE(std::is_sorted(grades.begin(), grades.end())) << ::testing::PrintToString(grades);

    const std::vector<std::string> codes = column("indproj.dt", "indprk1", "industry_gp_code"),
                                   flags = column("indproj.dt", "indprk1", "indproj_for_agg");
    ASSERT_EQ(codes.size(), flags.size());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::string family = codes[i].substr(0, 2);
        EXPECT_EQ(flags[i], family == "01" || family == "02" || family == "03" ? "Y" : "N") << codes[i];
    }
}
