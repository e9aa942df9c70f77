// The mnemonic lookup against a plain walk over the opcode table: every
// mnemonic, each followed by word and non-word characters, and near
// misses (cut short, one character longer, other case, prefixes).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "expr/optab.h"
#include "textutil/ascii.h"

namespace {

// The reference: the first entry in probe order whose whole mnemonic
// starts the text.
int walkfind(const char* text) {
    for (int i = 0; i < cev::kOpCount; ++i) {
        const cev::opent_t& e = cev::optab[cev::optab[i].order];
        if (std::strncmp(text, e.opname, static_cast<std::size_t>(e.opnamelen)) != 0) continue;
        const char next = text[e.opnamelen];
        if (tu::isalnum(next) || next == '_') continue;
        return e.opnum;
    }
    return -1;
}

std::vector<std::string> cases() {
    // Characters that end a word and characters that continue one.
    const char* const tails[] = {"",     " ",    "\t", ",", ";", "\n", ":", "-",  "$",   ".",
                                 "\x80", "\xff", "x",  "X", "_", "0",  "9", " 1", "\t:3"};
    std::vector<std::string> v = {"", " stop", "$stop", "_", "0", "\x80", "stopstop", "s", "S"};
    for (int op = 0; op < cev::kOpCount; ++op) {
        const std::string name = cev::optab[op].opname;
        for (const char* t : tails) v.push_back(name + t);
        for (std::size_t n = 1; n < name.size(); ++n) v.push_back(name.substr(0, n));  // prefixes
        std::string flip = name;
        for (char& c : flip) c = static_cast<char>(tu::isupper(c) ? tu::tolower(c) : tu::toupper(c));
        v.push_back(flip);
        v.push_back(flip + " 1");
        std::string last = name;
        last.back() = last.back() == 'z' ? 'a' : static_cast<char>(last.back() + 1);
        v.push_back(last);
        v.push_back(" " + name);  // no blanks are skipped
    }
    return v;
}

TEST(OpFind, AgreesWithPlainWalk) {
    int found = 0;
    for (const std::string& s : cases()) {
        const int want = walkfind(s.c_str());
        EXPECT_EQ(cev::opfind(s.c_str()), want) << "text [" << s << "]";
        found += want >= 0;
    }
    EXPECT_GT(found, 0);
}

TEST(OpFind, EveryMnemonicFindsItsOpcode) {
    for (int op = 0; op < cev::kOpCount; ++op) {
        const std::string name = cev::optab[op].opname;
        EXPECT_EQ(cev::opfind(name.c_str()), op) << name;
        EXPECT_EQ(cev::opfind((name + " 12").c_str()), op) << name;
        EXPECT_EQ(cev::opfind((name + "_").c_str()), -1) << name;
    }
}

TEST(OpFind, EdgeTexts) {
    EXPECT_EQ(cev::opfind(nullptr), -1);
    EXPECT_EQ(cev::opfind(""), -1);
    // Case matters: sli and sLi are two opcodes.
    EXPECT_NE(cev::opfind("sli"), cev::opfind("sLi"));
    EXPECT_EQ(cev::opfind("sLi"), walkfind("sLi"));
    // A long word that starts with a mnemonic is no match, nor is a text
    // that ends before the mnemonic does.
    EXPECT_EQ(cev::opfind("stopping"), -1);
    EXPECT_EQ(cev::opfind("sto"), -1);
}

}  // namespace
