// The masters of the demo data set against what the client asks for: every
// navigator entry's master list (the table the navigator itself reads) and
// the masters the client fetches outside the query dialogs are listed by
// the stand-in's MD5 answer without "-errbuff", come in the masters zip
// without an error member, and read as their kind: data masters load,
// field lists carry their property line and codes of the set's levels,
// expression files define names with values.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "demo_session.h"
#include "expr/cfenc.h"
#include "mainwnd/querykinds.h"
#include "recol/master.h"
#include "server/demo/demo_masters.h"

using sttest::DemoSession;

namespace {

// Master lists the client asks for outside the navigator's rows.
const char* const kOtherLists[][2] = {
    {"query output types", "-otmast{|masters~qoutput.dt}"},
    {"date help", "-guihlpmast{|masters~guihlp.dt} | -guidlgmast{|masters~guidlg.dt}"},
    {"critical masters", "-a{|masters~tlvldata.dt} | -b{|masters~currlist.dt} | -c{|masters~qhlpdlg.dt} | "
                         "-d{|masters~mervint.ini} | -e{|masters~vocab.ini} | -f{|masters~qhlpdlg.ini} | "
                         "-g{|masters~msgticker}"},
    {"report masters", "-a{|masters~reptree.dt} | -b{|masters~mrshade.dt} | -c{|masters~replist.dt} | "
                       "-d{|masters~zanttmpl.dt} | -e{|masters~indproj.dt} | -f{|masters~indbkgrd.dt} | "
                       "-g{|masters~cobkstk.dt} | -h{|masters~coindtype.dt} | -i{|masters~zantmqv.dt} | "
                       "-j{|masters~cobkgrd.dt}"},
    {"debt prices and units", "-a{|masters~debtsec.dt} | -b{|masters~unitmast.dt} | -c{|dozivuv~debtprc.fld}"},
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

// Why a file of the generated folder does not read as its kind ("" when it does).
std::string fault(const std::string& path) {
    const std::string bytes = mxtest::TempDir::read(path);
    if (bytes.empty()) return "missing or empty";
    const std::string ext = path.substr(path.find_last_of('.') + 1);
    if (ext == "dt") {
        crecol::cmaster m(path.c_str());
        if (m.load() != 0) return "does not load as a data master";
        return m.datasize() > 0 ? "" : "has no rows";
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

TEST_F(DemoSession, EveryGeneratedMasterReadsAsItsKind) {
    std::set<std::string> seen;
    for (const auto& [word, file] : demomasters::files()) {
        EXPECT_TRUE(seen.insert(word + "/" + file).second) << "written twice: " << file;
        EXPECT_EQ(fault(fix.file("masters/" + word + "/" + file)), "") << word << "~" << file;
    }
}
