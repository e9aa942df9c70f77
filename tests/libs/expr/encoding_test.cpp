// Assembly: instruction sizes against the table, labels and jump offsets,
// lines that produce nothing, appending, refusals, and the name form.
#include <gtest/gtest.h>

#include <cstring>

#include "expr/codewalk.h"
#include "expr/kit.h"
#include "expr/optab.h"
#include "exprtest.h"

namespace {

using exprtest::vm;

TEST(Optab, TableShape) {
    for (int i = 0; i < cev::kOpCount; ++i) {
        EXPECT_EQ(cev::optab[i].opnum, i);
        EXPECT_NE(cev::optab[i].handler, nullptr);
        EXPECT_EQ(cev::opfind(cev::optab[i].opname), i) << cev::optab[i].opname;
    }
    const cev::opent_t* end = cev::opentry(114);
    EXPECT_EQ(end->opnum, -1);
    EXPECT_EQ(end->opnamelen, -1);
    EXPECT_EQ(end->handler, nullptr);
    EXPECT_EQ(cev::opentry(-1), end);
    EXPECT_EQ(cev::opentry(32767), end);
    // Whole-word matches only.
    EXPECT_EQ(cev::opfind("vrf1 x"), 89);
    EXPECT_EQ(cev::opfind("vrf 12 x"), 87);
    EXPECT_EQ(cev::opfind("vrfx"), -1);
    EXPECT_EQ(cev::opfind("pope_"), -1);
    EXPECT_EQ(cev::opfind("jrcmp"), 56);
    EXPECT_STREQ(cev::mlkindname(24), "ML_cbr");
    EXPECT_STREQ(cev::mlkindname(26), "ML_?");
    char buf[80];
    EXPECT_STREQ(cev::mlkindsvis(buf, sizeof buf, cev::optab[56].kinds + 1), "j3 j2 j1 j0");
    EXPECT_STREQ(cev::mlkindsvis(buf, sizeof buf, nullptr), "null");
}

// Each mnemonic with sample operands assembles to 1 + its table units
// (counted ones: 1 + 2 + their data).
TEST(Assembler, SizesMatchTable) {
    const struct {
        const char* line;
        int units;
    } rows[] = {
        {"$op0", 1},
        {"$sci 5", 2},
        {"$ssi 5", 2},
        {"$sii 5", 3},
        {"$sli 5", 3},
        {"$sLi 5", 5},
        {"$sfi I1", 3},
        {"$sdi I1", 5},
        {"$sqi I1", 5},
        {"$pdi 0", 5},
        {"$pci 0", 5},
        {"$dai 20200101", 3},
        {"$nni 1:2", 7},
        {"$jr :0", 3},
        {"$jrft :0 :0", 5},
        {"$jrcmp :0 :0 :0 :0", 9},
        {"$gcr 3 0", 7},
        {"$gcv 3 0", 7},
        {"$ggv 1", 3},
        {"$nmc NAV", 5},
        {"$vrf 12 x", 7},
        {"$vrf0 x", 5},
        {"$vrf9 x", 5},
        {"$xpu0 x", 5},
        {"$xpu2 x", 5},
        {"$lentr 2", 3},
        {"$lwipe 0 1", 5},
        {"$lquit 1 1", 5},
        {"$gcol 1", 3},
        {"$scol 1", 3},
        {"$mbi 3:1:0A0B0C", 1 + 2 + 4 + 2},
    };
    for (const auto& r : rows) {
        vm v;
        ASSERT_EQ(v.load(r.line), 0) << r.line;
        EXPECT_EQ(v.prog.count, r.units) << r.line;
        int op;
        cev::asmline(r.line, -1, nullptr, &op, nullptr);
        if (!cev::optab[op].varlen) {
            EXPECT_EQ(v.prog.count, 1 + cev::optab[op].units) << r.line;
        }
    }
    // A text of n characters: 1 + 2 + 2 + (w (n + 1) + 1) / 2 units.
    for (const char* s : {"", "a", "ab", "abcdefg"}) {
        vm v;
        ASSERT_EQ(v.load("$sti " + exprtest::stword(s)), 0);
        const int n = static_cast<int>(std::strlen(s));
        EXPECT_EQ(v.prog.count, 1 + 2 + 2 + (n + 1 + 1) / 2) << s;
        EXPECT_EQ(cev::rd32(v.prog.code + 1), v.prog.count - 3);
        EXPECT_EQ(cev::rd32(v.prog.code + 3), n + 1);
    }
}

TEST(Assembler, LabelsAndOffsets) {
    vm v;
    // A label alone on its line names the next instruction.
    ASSERT_EQ(v.load("$zero\n:7\n$zero\n$jr :7\n$jr :9\n:9 $stop\n"), 0);
    EXPECT_EQ(v.prog.count, 1 + 1 + 3 + 3 + 1);
    // jr :7 at 2: offset = 1 - (2 + 3) = -4; jr :9 at 5, next instruction: 0.
    EXPECT_EQ(cev::rd32(v.prog.code + 3), -4);
    EXPECT_EQ(cev::rd32(v.prog.code + 6), 0);
    // jrcmp: each offset counts from the instruction's end.
    vm w;
    ASSERT_EQ(w.load(":1 $zero\n$jrcmp :1 :2 :3 :2\n:2 $zero\n:3 $stop"), 0);
    const int end = 1 + 9;
    EXPECT_EQ(cev::rd32(w.prog.code + 2), 0 - end);
    EXPECT_EQ(cev::rd32(w.prog.code + 4), end - end);
    EXPECT_EQ(cev::rd32(w.prog.code + 6), end + 1 - end);
    EXPECT_EQ(cev::rd32(w.prog.code + 8), 0);
}

TEST(Assembler, LinesWithoutCode) {
    vm v;
    ASSERT_EQ(v.load("; comment\n?? $zero\n   \n$nosuch 1\nzero\n$zerox\n  $zero ; x\n"), 0);
    EXPECT_EQ(v.prog.count, 1);
    EXPECT_EQ(v.prog.code[0], 4);
    // Appends after count.
    ASSERT_EQ(v.load("$pone\n"), 0);
    EXPECT_EQ(v.prog.count, 2);
    EXPECT_EQ(v.prog.code[1], 5);
}

// Refusals write nothing and leave count.
TEST(Assembler, Refusals) {
    cev::tprog<4> small;
    EXPECT_EQ(cev::assemble(&small, "$zero\n$sii 1\n$stop", -1, 10, 0), -1);
    EXPECT_EQ(small.count, 0);
    EXPECT_EQ(small.code[0], 0);
    EXPECT_EQ(cev::assemble(&small, "$zero\n$sii 1", -1, 10, 0), 0);
    EXPECT_EQ(small.count, 4);
    vm v;
    EXPECT_EQ(v.load("$zero\n:10 $zero", 10), -1);
    EXPECT_EQ(v.load("$zero\n$jr :10", 10), -1);
    EXPECT_EQ(v.load(std::string(20001, ' ') + "\n$zero"), -1);
    EXPECT_EQ(v.prog.count, 0);
    EXPECT_EQ(v.load(std::string(20000, ' ') + "\n$zero"), 0);
    // A text header that claims more bytes than any program holds.
    EXPECT_EQ(v.load("$sti %99999999999:1=1_a"), -1);
}

TEST(Codewalk, StepsAndStopsOnDamage) {
    vm v;
    ASSERT_EQ(v.load("$zero\n$sti " + exprtest::stword("abcdefg") + "\n$stop"), 0);
    // The text instruction: 1 + 2 + 6 units of data (n and 8 bytes) = 9.
    std::vector<int> seen;
    auto cb = [](void* u, cev::codeinst_t* in) {
        static_cast<std::vector<int>*>(u)->push_back(in->next - in->pos);
        return 0;
    };
    EXPECT_EQ(cev::codewalk(v.prog.code, 0, v.prog.count, cb, &seen, nullptr), 0);
    EXPECT_EQ(seen, (std::vector<int>{1, 9, 1}));
    // A counted length that runs past the end stops the walk.
    cev::wr32(v.prog.code + 2, 5000);
    seen.clear();
    EXPECT_EQ(cev::codewalk(v.prog.code, 0, v.prog.count, cb, &seen, nullptr), -1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    // A fixed operand cut by the end.
    EXPECT_EQ(cev::codewalk(v.prog.code, 0, 1, cb, &seen, nullptr), 0);
    vm w;
    ASSERT_EQ(w.load("$sii 5"), 0);
    EXPECT_EQ(cev::codewalk(w.prog.code, 0, 2, cb, &seen, nullptr), -1);
}

TEST(Assembler, NameForm) {
    cev::kitunseal();
    vm v;
    ASSERT_EQ(v.load("$nmc evk-core\n$vrf2 nosuchname\n$zero"), 0);
    cev::unit_t names[100], back[100];
    const int n = cev::codetonames(names, 100, v.prog.code, 0, v.prog.count);
    ASSERT_GT(n, 0);
    // "evk-core" and its zero: 9 bytes, 5 units; 0xDB pads.
    EXPECT_EQ(names[1], 5);
    EXPECT_EQ(std::memcmp(names + 2, "evk-core", 9), 0);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(names + 2)[9], 0xDB);
    const int m = cev::codefromnames(back, 100, names, 0, n);
    ASSERT_EQ(m, v.prog.count);
    EXPECT_EQ(std::memcmp(back, v.prog.code, static_cast<std::size_t>(m) * 2), 0);
    EXPECT_EQ(cev::codetonames(names, 3, v.prog.code, 0, v.prog.count), -1);
}

}  // namespace
