// The expression-vocabulary checks through real compiles: a vocabulary
// file and a two-record schema written by the test, names resolved by the
// client's database interface (cthedbi) over the loaded schema, refused
// words collected as the compile's error text.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "core/cglob.h"
#include "core/checks/cthedbi.h"
#include "query/exprvocab.h"
#include "tempdir.h"
#include "textutil/strings.h"

namespace {

// Record "fin" holds netsales and profit, record "prices" holds close.
const char kschema[] =
    "#reccnt:2 fldcnt:3 idxcnt:1 segcnt:1 nssp:200\n"
    "[fin]\n"
    "    netsales si\n"
    "    profit si\n"
    "    * bysales netsales\n"
    "[prices]\n"
    "    close si\n";

// vfin: a doubled separator hides "clearchart"; records "fin" and "prices".
// vindas: the letter "x" separates; the record line's " prices" keeps its
// blank. vitm: an empty section. vsin: a record line that ends the body.
const char kvocab[] =
    "[vfin]\n"
    "  |getindtype||clearchart \r\n"
    "|fin|prices\n"
    "[vindas]\n"
    "xclearchartxgetindtype\n"
    "|fin| prices\n"
    "[vitm]\n"
    "[vsin]\n"
    "\n"
    "|prices\n";

class ExprVocab : public ::testing::Test {
protected:
    mxtest::TempDir dir;
    char savedvocab[cglob::kfolder] = {};
    char savedmasters[cglob::kfolder] = {};
    void SetUp() override {
        strncpyz(savedvocab, glob.vocabpath);
        strncpyz(savedmasters, glob.mastersdir);
        ASSERT_EQ(mkdir(dir.file("masters").c_str(), 0700), 0);
        dir.write("masters/mervint.ini", kschema);
        dir.write("masters/vocab.ini", kvocab);
        strncpyz(glob.mastersdir, dir.file("masters").c_str());
        glob.vocabloaded = 0;
    }
    void TearDown() override {
        glob.vocabloaded = 0;
        strncpyz(glob.vocabpath, savedvocab);
        strncpyz(glob.mastersdir, savedmasters);
    }
    void load() {
        ASSERT_EQ(glob.loadvocabmaster(), 0);
        ASSERT_EQ(glob.vocabloaded, 1);
        ASSERT_EQ(std::string(glob.vocabpath), dir.file("masters/vocab.ini"));
    }
    // The compile's verdict and its error text ("" when none).
    static std::pair<int, std::string> compile(const char* text, cev::vocabcheckfn check) {
        char err[2000] = "";
        const int ok = glob.compileexpr(text, check, err, sizeof err);
        return {ok, err};
    }
};

TEST_F(ExprVocab, DatabaseInterfaceFollowsTheSchema) {
    cthedbi dbi;
    EXPECT_EQ(dbi.findname("netsales"), -1) << "before the schema loads";
    load();
    EXPECT_EQ(dbi.findname("netsales"), glob.dbschema.findcol("netsales"));
    EXPECT_EQ(dbi.colnum("close"), glob.dbschema.findcol("close"));
    EXPECT_GE(dbi.findname("close"), 0);
    EXPECT_EQ(dbi.findname(""), -1);
    EXPECT_EQ(dbi.findname(nullptr), -1);
    EXPECT_EQ(dbi.findname("nosuch"), -1);
    ckv::kv_t v{};
    EXPECT_EQ(dbi.getcol(&v, 0), -1);
    char tag[40];
    EXPECT_STREQ(dbi.tag(tag, sizeof tag, nullptr), "ev.dbi");
}

// (check, text, compiles, the refused words)
struct VocabCase {
    cev::vocabcheckfn check;
    const char* text;
    int ok;
    const char* err;
};

TEST_F(ExprVocab, CompilesByTheSection) {
    load();
    const VocabCase cases[] = {
        {exprvocab_vitm, "abs(1)+ymdnow()", 1, ""},
        {exprvocab_vfin, "getnumfmt(1)", 1, ""},
        // Not a function of the tables (names are case-sensitive): the
        // compiler refuses it itself and the page names the expression.
        {exprvocab_vfin, "ABS(1)", 0, ""},
        {exprvocab_vfin, "getindtype(1)", 1, ""},
        {exprvocab_vfin, "clearchart(1)", 0, "clearchart"},
        {exprvocab_vitm, "getindtype(1)", 0, "getindtype"},
        {exprvocab_vindas, "clearchart(1)+getindtype(2)", 1, ""},
        {exprvocab_vfin, "netsales>0 && close<2", 1, ""},
        {exprvocab_vindas, "netsales+profit", 1, ""},
        {exprvocab_vindas, "close>0", 0, "close"},
        {exprvocab_vitm, "netsales", 0, "netsales"},
        {exprvocab_vsin, "close+1", 1, ""},
        {exprvocab_vsin, "netsales+1", 0, "netsales"},
        {exprvocab_vitm, "clearchart(close)", 0, "clearchart\nclose"},
        {exprvocab_vstk, "\"text\"+2.5", 1, ""},
    };
    for (const VocabCase& c : cases) {
        const auto [ok, err] = compile(c.text, c.check);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(err, c.err) << c.text;
    }
}

// Without the file only the built-in functions pass, and every database
// name whose column has a record is refused.
TEST_F(ExprVocab, MissingFile) {
    load();
    strncpyz(glob.vocabpath, dir.file("none.ini").c_str());
    EXPECT_EQ(compile("abs(1)", exprvocab_vfin), std::make_pair(1, std::string()));
    EXPECT_EQ(compile("getindtype(netsales)", exprvocab_vfin),
              std::make_pair(0, std::string("getindtype\nnetsales")));
}

// Tokens judged directly: a column without a record, other token codes of
// the evaluator's tables, kinds other than 0, and kind 0; a refused word
// too long for the line is cut behind the marker.
TEST_F(ExprVocab, TokenKindsAndLongWords) {
    load();
    glob.curcompiler = nullptr;  // no compile in progress
    cev::tok_t t;
    t.kind = cev::TK_REF;
    t.col = 9999;
    EXPECT_EQ(exprvocab_vitm(&t, "gone", cev::T_DBICOLNO), 1) << "no record";
    EXPECT_EQ(exprvocab_vitm(&t, "zz", cev::T_NMC), 1);
    for (int kind : {cev::TK_SN, cev::TK_ST, cev::TK_OP, cev::TK_KW, cev::TK_ID}) {
        t.kind = kind;
        EXPECT_EQ(exprvocab_vitm(&t, "zz", cev::T_IDENT), 1) << kind;
    }
    t.kind = cev::TK_NONE;
    EXPECT_EQ(exprvocab_vfin(&t, "zz", cev::T_IDENT), 0);
    EXPECT_EQ(exprvocab_vfin(nullptr, "zz", cev::T_VRF), 0);

    cev::ccg cg{nullptr, nullptr, nullptr, nullptr};
    cg.setsink(&glob.dlog);
    glob.dlog.clear();
    glob.curcompiler = &cg;
    const std::string word(300, 'w');
    EXPECT_EQ(exprvocab_vfin(&t, word.c_str(), cev::T_IDENT), 0);
    glob.curcompiler = nullptr;
    EXPECT_EQ(std::string(glob.dlog.collected()), word.substr(0, exprvocab::kmsg - 1 - 15));
    glob.dlog.clear();
    EXPECT_EQ(exprvocab_vfin(&t, "quiet", cev::T_IDENT), 0) << "no compile: nothing written";
    EXPECT_STREQ(glob.dlog.collected(), "");
}

// A function line word of 2000 characters or more is cut to 1999; the
// vocabulary holds the cut word.
TEST_F(ExprVocab, LongFunctionWord) {
    const std::string longword(2100, 'f');
    dir.write("masters/vocab.ini", "[vfin]\n|" + longword + "|getindtype\n");
    load();
    glob.curcompiler = nullptr;  // no compile in progress
    cev::tok_t t;
    t.kind = cev::TK_REF;
    EXPECT_EQ(exprvocab_vfin(&t, longword.substr(0, 1999).c_str(), cev::T_VRF), 1);
    EXPECT_EQ(exprvocab_vfin(&t, longword.c_str(), cev::T_VRF), 0);
    EXPECT_EQ(exprvocab_vfin(&t, "getindtype", cev::T_VRF), 1);
}

}  // namespace
