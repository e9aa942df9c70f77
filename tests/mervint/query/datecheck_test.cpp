// The date-word checks: date texts compiled through the global state's
// compiler with the general kit installed and a vocabulary file written by
// the test; the vocabulary lookup's edge cases; the kit lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cglob.h"
#include "kits/genkit.h"
#include "query/datecheck.h"
#include "tempdir.h"
#include "textutil/strings.h"

namespace {

class DateChecks : public ::testing::Test {
protected:
    mxtest::TempDir dir;
    char saved[cglob::kfolder] = {};
    void SetUp() override {
        strncpyz(saved, glob.vocabpath);
        vocab("[YRVocab]\n |;|,|-|TODAY|LYEAR|NOW \n[YOVocab]\n|;|,|-|OUTNOW\n");
    }
    void TearDown() override { strncpyz(glob.vocabpath, saved); }
    void vocab(const std::string& text) { strncpyz(glob.vocabpath, dir.write("vocab.ini", text).c_str()); }
    static int compiles(const char* text, cev::vocabcheckfn check) {
        return glob.compileexpr(text, check, nullptr, 0);
    }
};

// (date text, yrvocabcheck, yovocabcheck, yrcheck_tqmwdn, yocheck_tqmwdn)
struct DateCase {
    const char* text;
    int yr, yo, yrm, yom;
};
const DateCase kDateCases[] = {
    {"L", 1, 1, 1, 1},
    {"L5", 1, 1, 1, 1},
    {"A", 1, 1, 1, 1},
    {"F2", 1, 1, 1, 1},
    {"LO3", 1, 0, 1, 0},
    {"AC1", 1, 0, 1, 0},
    {"T", 1, 1, 0, 0},
    {"Q1", 1, 1, 0, 0},
    {"MO2", 1, 0, 0, 0},
    {"WC4", 1, 0, 0, 0},
    {"D", 1, 1, 0, 0},
    {"N", 1, 1, 0, 0},
    {"TA1", 0, 0, 0, 0},
    {"LA1", 1, 0, 1, 0},
    {"AA1", 1, 0, 1, 0},
    {"LO1", 1, 0, 1, 0},
    {"TC2", 1, 0, 0, 0},
    {"U", 0, 0, 0, 0},
    {"U5", 0, 0, 0, 0},
    {"ALL", 1, 1, 1, 1},
    {"AP", 0, 1, 0, 1},
    {"0", 1, 1, 1, 1},
    {"1", 1, 1, 1, 1},
    {"1900", 1, 1, 1, 1},
    {"1901", 0, 0, 0, 0},
    {"1945", 0, 0, 0, 0},
    {"1946", 1, 1, 1, 1},
    {"2139", 1, 1, 1, 1},
    {"2140", 0, 0, 0, 0},
    {"194601", 1, 1, 1, 1},
    {"213912", 1, 1, 1, 1},
    {"194600", 0, 0, 0, 0},
    {"194613", 0, 0, 0, 0},
    {"20240229", 1, 1, 1, 1},
    {"20230230", 0, 0, 0, 0},
    // The code of "T" typed in digits is a number, not the word.
    {"912324312", 1, 1, 1, 1},
    // Operators and other words: the date vocabularies ("+" is in neither).
    {"L,T", 1, 1, 0, 0},
    {"L,F2", 1, 1, 1, 1},
    {"L-1", 1, 1, 1, 1},
    {"L+1", 0, 0, 0, 0},
    {"LO3651", 0, 0, 0, 0},
    {"A3651", 0, 0, 0, 0},
};

TEST_F(DateChecks, BaseChecksAndAMember) {
    for (const DateCase& c : kDateCases) {
        EXPECT_EQ(compiles(c.text, yrvocabcheck), c.yr) << c.text;
        EXPECT_EQ(compiles(c.text, yovocabcheck), c.yo) << c.text;
        EXPECT_EQ(compiles(c.text, yrcheck_tqmwdn), c.yrm) << c.text;
        EXPECT_EQ(compiles(c.text, checkoutdatetqmwdn), c.yom) << c.text;
    }
}

// (check, date text, accepted)
struct Member {
    cev::vocabcheckfn check;
    const char* text;
    int ok;
};
const Member kMembers[] = {
    {yrcheck_tfqmwdalln, "ALL", 0}, {yocheck_tfqmwdalln, "ALL", 0}, {yrcheck_fqmn, "ALL", 1},
    {yrcheck_fqmn, "T", 1},         {yrcheck_fqmn, "F2", 0},        {yocheck_fqmn, "NO3", 0},
    {yrcheck_tln, "LO3", 0},        {yrcheck_tln, "A", 1},          {yrcheck_fqmwl, "W", 0},
    {yrcheck_fqmwl, "D", 1},        {checkrefdatefqmwln, "L", 0},   {yocheck_fqmwln, "N", 0},
    {yrcheck_tn, "T5", 0},          {yrcheck_tn, "Q", 1},           {yrcheck_tfqwdn, "D", 0},
    {yocheck_tmwdn, "M", 0},        {yrcheck_fqmw, "N", 1},         {yocheck_fqmwn, "W3", 0},
    {yocheck_tfqwdn, "1946", 1},    {yrvocabcheck_noln, "L", 0},    {yrvocabcheck_noln, "N5", 0},
    {yrvocabcheck_noln, "T", 1},
};

TEST_F(DateChecks, Members) {
    for (const Member& m : kMembers) EXPECT_EQ(compiles(m.text, m.check), m.ok) << m.text;
}

// Words the compiler hands over as names (not numbers): the vocabulary
// decides, the sets only refuse date words and "ALL".
TEST_F(DateChecks, VocabularyWords) {
    const Member cases[] = {
        {yrvocabcheck, "TODAY", 1},      {yovocabcheck, "TODAY", 0},      {yovocabcheck, "OUTNOW", 1},
        {yrvocabcheck, "today", 0},      {yrcheck_tfqmwn, "TODAY", 1},    {yocheck_tmwn, "OUTNOW", 1},
        {yrvocabcheck, "LYEAR", 1},      {yrvocabcheck_noln, "LYEAR", 0}, {yrvocabcheck_noln, "NOW", 0},
        {yrvocabcheck_noln, "TODAY", 1}, {yrcheck_tfqmwdalln, "ALLX", 0},
    };
    vocab("[YRVocab]\n |;|,|-|TODAY|LYEAR|NOW|ALLX \n[YOVocab]\n|;|,|-|OUTNOW\n");
    for (const Member& m : cases) {
        cev::tok_t t;
        t.kind = cev::TK_ID;
        t.sn = 912324312;  // left over from an earlier token: not this word's code
        EXPECT_EQ(m.check(&t, m.text, 0), m.ok) << m.text;
    }
}

// The set tests the word's first 199 characters; an empty word is left to
// the base.
TEST_F(DateChecks, LongAndEmptyWords) {
    cev::tok_t t;
    t.kind = cev::TK_SN;
    t.sn = 912324312;  // the code of "T"
    const std::string word = "T" + std::string(250, 'x');
    EXPECT_EQ(yrvocabcheck(&t, word.c_str(), 0), 1);
    EXPECT_EQ(yrcheck_tqmwdn(&t, word.c_str(), 0), 0);
    EXPECT_EQ(yrcheck_tqmwdn(&t, (std::string(199, 'x') + "T").c_str(), 0), 1);
    EXPECT_EQ(yrcheck_tqmwdn(&t, "", 0), 1);
    EXPECT_EQ(yrvocabcheck_noln(&t, "", 0), 0);
}

// (vocabulary file, word, found)
struct Vocab {
    const char* file;
    const char* word;
    int found;
};
const std::string kLong(2000, 'w');
const Vocab kVocab[] = {
    {"[YRVocab]\n|Today|b\n", "Today", 1},
    {"[YRVocab]\n|Today|b\n", "today", 0},
    {"[YRVocab]\n|Today|b\n", "Tod", 0},
    {"[YRVocab]\n|a||b\n", "a", 1},
    {"[YRVocab]\n|a||b\n", "b", 0},
    {"[YRVocab]\n|a|b\nc|d\n", "a", 1},
    {"[YRVocab]\n|a|b\nc|d\n", "b", 0},
    {"[YRVocab]\n|a|b\nc|d\n", "c", 0},
    {"[YRVocab]\n|a|b\nc|d\n", "b\nc", 1},
    {"[YRVocab]\n|a|b\nc|d\n", "d", 1},
    {"[YRVocab]\n|\n", "a", 0},
    {"[YRVocab]\n \t\r\n\n", "a", 0},
    {"[YRVocab]\n|a\n[YRVocab]\n|b\n", "a", 1},
    {"[YRVocab]\n|a\n[YRVocab]\n|b\n", "b", 0},
    {"[YOVocab]\n|a\n", "a", 0},
    {"[ YRVocab ] ,x,y\n", "y", 1},
};

TEST_F(DateChecks, VocabularyLookup) {
    for (const Vocab& v : kVocab) {
        vocab(v.file);
        EXPECT_EQ(vocablookup("YRVocab", 20000, nullptr, v.word, 0), v.found) << v.file << " / " << v.word;
    }
    // A word of 2000 characters is not stored; the words after it are.
    vocab("[YRVocab]\n|" + kLong + "|b\n");
    EXPECT_EQ(vocablookup("YRVocab", 20000, nullptr, kLong.c_str(), 0), 0);
    EXPECT_EQ(vocablookup("YRVocab", 20000, nullptr, "b", 0), 1);
    // At most 200 words: the 200th keeps the rest of the list.
    std::string list = "[YRVocab]\n";
    for (int i = 1; i <= 201; ++i) list += "|w" + std::to_string(i);
    vocab(list + "\n");
    EXPECT_EQ(vocablookup("YRVocab", 20000, nullptr, "w199", 0), 1);
    EXPECT_EQ(vocablookup("YRVocab", 20000, nullptr, "w200|w201", 0), 1);
    EXPECT_EQ(vocablookup("YRVocab", 20000, nullptr, "w201", 0), 0);
    // The Output dates' body is read into 2000 bytes.
    vocab("[YOVocab]\n|" + std::string(1995, 'a') + "|late\n");
    EXPECT_EQ(vocablookup("YOVocab", 2000, nullptr, "late", 0), 0);
    EXPECT_EQ(vocablookup("YOVocab", 20000, nullptr, "late", 0), 1);
    // A missing file refuses every word; numbers are still judged by value.
    strncpyz(glob.vocabpath, dir.file("gone.ini").c_str());
    EXPECT_EQ(vocablookup("YRVocab", 20000, nullptr, "a", 0), 0);
    EXPECT_EQ(compiles("L", yrvocabcheck), 0);  // its end mark is a word too
    cev::tok_t t;
    t.kind = cev::TK_SN;
    t.sn = 1946;
    EXPECT_EQ(yrvocabcheck(&t, "1946", 0), 1);
}

// The general kit's lists as the name tree holds them.
TEST(GeneralKit, Lists) {
    const cev::kitklh_t* lh = mxkits::genlh();
    EXPECT_STREQ(lh[0].h.id, "L");
    EXPECT_EQ(lh[0].lo, 912312312);
    EXPECT_EQ(lh[0].hi, 912315963);
    EXPECT_STREQ(lh[8].h.id, "U");
    EXPECT_EQ(lh[8].hi, 1101234885);
    EXPECT_STREQ(lh[36].h.id, "NC");
    for (int i = 0; i < mxkits::kgenlh; ++i) {
        EXPECT_EQ(lh[i].hi - lh[i].lo, 3651) << lh[i].h.id;
        EXPECT_EQ(lh[i].h.fl, cev::CBR_KLH | cev::CBR_USED);
    }
    EXPECT_EQ(lh[37].h.id, nullptr);
    EXPECT_EQ(lh[37].h.fl, cev::CBR_KLH);
    const cev::kitksn_t* sn = mxkits::gensn();
    EXPECT_STREQ(sn[0].h.id, "CHT_TITLE");
    EXPECT_STREQ(sn[6].h.id, "ALL");
    EXPECT_EQ(sn[6].sn, 313131313);
    EXPECT_STREQ(sn[8].h.id, "AP");
    EXPECT_EQ(sn[8].sn, 123123123);
    EXPECT_STREQ(sn[17].h.id, "CHT_YDATA");
    EXPECT_EQ(sn[18].h.id, nullptr);
    // Installed in "evk-main" before any compile.
    const cev::cbr* gen = cev::kitfind("DL-evkgen");
    ASSERT_NE(gen, nullptr);
    EXPECT_EQ(gen, &mxkits::gendir()->h);
    const cev::cbr* dirs[] = {cev::kitfind("D-genlh"), cev::kitfind("D-genksn")};
    EXPECT_NE(dirs[0], nullptr);
    EXPECT_NE(dirs[1], nullptr);
    const cev::cbr* all = cev::kitfind("ALL");
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(cev::kitrec<cev::kitksn_t>(all)->sn, 313131313);
}

std::vector<long long> values;
int record(cev::tok_t* t, const char*, int) {
    if (t->kind == cev::TK_SN) values.push_back(t->sn);
    return 1;
}

// Numbered names stand for low + n while below the end.
TEST(GeneralKit, NumberedNames) {
    const std::pair<const char*, long long> cases[] = {{"T5", 912324317},    {"L", 912312312},
                                                       {"LO3", 718273626},   {"A0", 912318312},
                                                       {"A3650", 912321962}, {"U3650", 1101234884}};
    for (auto [text, code] : cases) {
        values.clear();
        EXPECT_EQ(glob.compileexpr(text, record, nullptr, 0), 1) << text;
        EXPECT_EQ(values, std::vector<long long>{code}) << text;
    }
    values.clear();
    EXPECT_EQ(glob.compileexpr("LO3651", record, nullptr, 0), 0);
    EXPECT_TRUE(values.empty());
}

}  // namespace
