// Key-value nodes: views, typed accessors, sizes, texts, stepping, walk and
// search over a small tree built here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "values/kvnode.h"

using namespace ckv;

namespace {

// Expands to two initializers, the name and its length without the terminator. It needs a string
// literal, since sizeof on a pointer would give the pointer's size.
#define NM(s) s, static_cast<std::int16_t>(sizeof(s) - 1)
constexpr std::int32_t E = NKF_LIVE;

// The last entry is an end marker: null name, length -1 and no live bit.
const nk_sn kSn[] = {
    {{NM("NEG"), NK_STRIDE_KSN, E | NKF_KSN}, -1},
    {{NM("BIG"), NK_STRIDE_KSN, E | NKF_KSN}, 300},
    {{nullptr, -1, NK_STRIDE_KSN, NKF_KSN}, 0},
};
// The second value has its top bit set, which tells a signed reading from an unsigned one.
const nk_un kUn[] = {{{NM("IND"), NK_STRIDE_KUN, E | NKF_KUN}, 0xE700u},
                     {{NM("TOP"), NK_STRIDE_KUN, E | NKF_KUN}, 0xFFFFFFFFu}};
const nk_sr kSr[] = {{{NM("R29"), NK_STRIDE_KSR, E | NKF_KSR}, 2.9},
                     {{NM("RNEG"), NK_STRIDE_KSR, E | NKF_KSR}, -2.9}};
int g_pd_target = 0;
const nk_pd kPd[] = {{{NM("PTR"), NK_STRIDE_KPD, E | NKF_KPD}, &g_pd_target}};
void fnv() {}
const nk_pc kPc[] = {{{NM("FN"), NK_STRIDE_KPC, E | NKF_KPC}, &fnv, "sd", nullptr}};
const char16_t kWide[] = u"AB";
// In this record the text comes in front of the header, so the address of the node is not the
// address of the record.
const nk_st kSt[] = {{{"xyz", 3, 1}, {NM("TXT"), NK_STRIDE_KST, E | NKF_KST}},
                     {{kWide, 2, 2}, {NM("WTXT"), NK_STRIDE_KST, E | NKF_KST}}};

// A small tree: root -> [A_DIR (live, 2 leaves), B_DIR (live, 1 leaf), DEAD (not
// live, 1 leaf), WORD, WORD_X] with a deeper dir under A_DIR.
const nk_sn kDeep[] = {{{NM("DEEP"), NK_STRIDE_KSN, E | NKF_KSN}, 7},
                       {{nullptr, -1, NK_STRIDE_KSN, NKF_KSN}, 0}};
// DEEP is reached through A_SUB, A.sub and A.deep, which puts it at depth 3 below the top list.
const nk_dir kADeep[] = {{{NM("A.deep"), NK_STRIDE_DIR, E | NKF_DIR}, &kDeep[0].h, 2, 1}};
const nk_sn kA[] = {{{NM("ALPHA"), NK_STRIDE_KSN, E | NKF_KSN}, 1},
                    {{NM("ALPHA_2"), NK_STRIDE_KSN, E | NKF_KSN}, 2},
                    {{NM("WORD"), NK_STRIDE_KSN, E | NKF_KSN}, 99},
                    {{nullptr, -1, NK_STRIDE_KSN, NKF_KSN}, 0}};
const nk_dir kAList[] = {{{NM("A.sub"), NK_STRIDE_DIR, E | NKF_DIR}, &kADeep[0].h, 1, 1}};
const nk_sn kB[] = {{{NM("Beta"), NK_STRIDE_KSN, E | NKF_KSN}, 3},
                    {{nullptr, -1, NK_STRIDE_KSN, NKF_KSN}, 0}};
// The leaf itself is live. It is hidden because its directory DEAD lacks the live bit.
const nk_sn kDead[] = {{{NM("HIDDEN"), NK_STRIDE_KSN, E | NKF_KSN}, 4}};
const nk_sn kLeafDirList[] = {{{NM("SUBLEAF"), NK_STRIDE_KSN, E | NKF_KSN}, 5}};
// The two numbers are slots and then children: A_DIR has 4 slots for 3 leaves and an end marker.
// LEAFDIR carries a KSN bit next to its DIR bit on purpose, to test which one counts.
const nk_dir kTop[] = {
    {{NM("A_DIR"), NK_STRIDE_DIR, E | NKF_DIR}, &kA[0].h, 4, 3},
    {{NM("B_DIR"), NK_STRIDE_DIR, E | NKF_DIR}, &kB[0].h, 2, 1},
    {{NM("DEAD"), NK_STRIDE_DIR, NKF_DIR}, &kDead[0].h, 1, 1},
    {{NM("A_SUB"), NK_STRIDE_DIR, E | NKF_DIR}, &kAList[0].h, 1, 1},
    {{NM("LEAFDIR"), NK_STRIDE_DIR, E | NKF_DIR | NKF_KSN}, &kLeafDirList[0].h, 1, 1},
    {{nullptr, -1, NK_STRIDE_DIR, NKF_DIR}, nullptr, 0, 0},
};
const nk_dir kRoot[] = {{{NM("ROOT"), NK_STRIDE_DIR, E | NKF_DIR}, &kTop[0].h, 6, 5}};
const nk_t* root() { return &kRoot[0].h; }

}  // namespace

TEST(KvNode, KindTestsViewsAndFreeForms) {
    const nk_t* sn = &kSn[0].h;
    const nk_t* st = &kSt[0].h;
    EXPECT_EQ(sn->isksn(), 1);
    EXPECT_EQ(sn->isdir(), 0);
    EXPECT_EQ(sn->asksn(), &kSn[0]);
    EXPECT_EQ(sn->askun(), nullptr);
    // KST views give the record start, in front of the header.
    EXPECT_EQ(st->askst(), &kSt[0]);
    EXPECT_EQ(static_cast<const nk_t*>(*st->askst()), st);
    const nk_sn* out = &kSn[1];
    // A failed get form leaves the caller's pointer as it was, unlike the ask form below. The cast
    // merely lets one variable serve for both calls.
    EXPECT_EQ(sn->getkun(reinterpret_cast<const nk_un**>(&out)), 0);
    EXPECT_EQ(out, &kSn[1]);  // left alone
    EXPECT_EQ(sn->getksn(&out), 1);
    EXPECT_EQ(out, &kSn[0]);
    const nk_un* un = &kUn[0];
    EXPECT_EQ(sn->askun(&un), nullptr);
    EXPECT_EQ(un, nullptr);  // as<K> stores its null too

    EXPECT_EQ(nk_present(nullptr), 0);
    EXPECT_EQ(nk_isksn(nullptr), 0);
    EXPECT_EQ(nk_asksn(nullptr), nullptr);
    const nk_sn* o2 = &kSn[1];
    // The free forms accept a null node. With an out pointer nk_asksn leaves it alone on failure,
    // while nk_asksnp stores null.
    EXPECT_EQ(nk_asksn(&o2, nullptr), 0);
    EXPECT_EQ(o2, &kSn[1]);
    EXPECT_EQ(nk_asksnp(&o2, nullptr), nullptr);
    EXPECT_EQ(o2, nullptr);
    EXPECT_EQ(nk_askst(st), &kSt[0]);
    EXPECT_EQ(nk_asksn(&o2, sn), 1);
    EXPECT_EQ(o2, &kSn[0]);
}

TEST(KvNode, RunTimeAccessorsConvertByKind) {
    const nk_t& neg = kSn[0].h;
    const nk_t& ind = kUn[0].h;
    const nk_t& r = kSr[0].h;
    const nk_t& big = kSn[1].h;
    EXPECT_EQ(neg.uL(), UINT64_MAX);  // sign-extended
    EXPECT_EQ(neg.us(), 65535);
    EXPECT_EQ(neg.sL(), -1);
    EXPECT_EQ(neg.sd(), -1.0);
    EXPECT_EQ(ind.sL(), 59136);  // zero-extended
    EXPECT_EQ(kUn[1].h.sL(), 4294967295LL);
    EXPECT_EQ(kUn[1].h.sd(), 4294967295.0);  // exact as unsigned
    EXPECT_EQ(kUn[1].h.si(), -1);
    EXPECT_EQ(r.si(), 2);  // truncated toward zero
    EXPECT_EQ(kSr[1].h.si(), -2);
    EXPECT_EQ(r.sd(), 2.9);
    EXPECT_FLOAT_EQ(r.sf(), 2.9f);
    // 300 is 256 + 44, so the low byte is 44 whether read as signed or unsigned.
    EXPECT_EQ(big.sc(), 44);  // 300 cut to 8 bits
    EXPECT_EQ(big.uc(), 44);
    EXPECT_EQ(big.pd(), reinterpret_cast<void*>(300));
    si_t v = 5;
    // The status differs by form: getsix returns 0 for a converted value and -1 when it stored the
    // default, whereas getsid and getsi return 1 and 0.
    EXPECT_EQ(r.getsix(&v, 9), 0);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(r.getsid(&v, 9), 1);
    EXPECT_EQ(r.getsi(nullptr), 1);  // null out: only the status
    // KPD, KPC and KST convert to nothing: the default.
    for (const nk_t* n : {&kPd[0].h, &kPc[0].h, &kSt[0].h}) {
        v = 5;
        EXPECT_EQ(n->getsix(&v, 9), -1);
        EXPECT_EQ(v, 9);
        EXPECT_EQ(n->getsid(&v, 8), 0);
        EXPECT_EQ(v, 8);
        EXPECT_EQ(n->getsi(&v), 0);
        EXPECT_EQ(v, 0);
        EXPECT_EQ(n->sdd(1.5), 1.5);
        EXPECT_EQ(n->uL(), 0u);
    }
    // A DIR bit wins over any other kind bit.
    const nk_t& leafdir = kTop[4].h;
    // LEAFDIR also has the KSN bit, yet the default comes back and its child pointer is not read
    // as a number.
    EXPECT_EQ(leafdir.sid(-7), -7);
    EXPECT_EQ(kTop[0].h.pdd(&v), &v);
}

TEST(KvNode, ViewAccessorsHaveAFixedKind) {
    EXPECT_EQ(kSr[0].si(), 2);
    EXPECT_EQ(kSr[0].sd(), 2.9);
    EXPECT_EQ(kSn[0].uL(), UINT64_MAX);
    EXPECT_EQ(kUn[0].sL(), 59136);
    EXPECT_EQ(kTop[0].sid(3), 3);
    double d = 0;
    EXPECT_EQ(kPd[0].getsdx(&d, 4.5), -1);
    EXPECT_EQ(d, 4.5);
    EXPECT_EQ(kPc[0].pcd(nullptr), nullptr);
    EXPECT_EQ(kSt[0].sqd(2.0L), 2.0L);
}

TEST(KvNode, Sizes) {
    // A size is the stride plus the name with its terminator, so NEG adds 4. A text record also
    // adds its characters and one terminating character, each times the width: WTXT adds 3 * 2 for
    // u"AB" and 5 for its name.
    struct {
        const nk_t* n;
        int expect;
    } cases[] = {
        {&kSn[0].h, NK_STRIDE_KSN + 4},
        {&kUn[0].h, NK_STRIDE_KUN + 4},
        {&kSr[1].h, NK_STRIDE_KSR + 5},
        {&kPd[0].h, NK_STRIDE_KPD + 4},
        {&kPc[0].h, NK_STRIDE_KPC + 3},
        {&kTop[0].h, NK_STRIDE_DIR + 6},
        {&kSt[0].h, NK_STRIDE_KST + 4 * 1 + 4},
        {&kSt[1].h, NK_STRIDE_KST + 3 * 2 + 5},
        {&kSn[2].h, NK_STRIDE_KSN},  // end marker: no name
    };
    for (const auto& c : cases) EXPECT_EQ(c.n->size(), c.expect) << c.n->id;
    const nk_sn cs{{NM("CS"), NK_STRIDE_KSN, E | NKF_KSN}, 0};
    EXPECT_EQ(cs.h.size(), NK_STRIDE_KSN + 3);
    EXPECT_EQ(cs.h.sizeksn(), cs.h.size());
    // With no kind bit set the size is the bare header, and even the name is left out.
    const nk_t none{"X", 1, NK_HEADER, E};
    EXPECT_EQ(none.size(), NK_HEADER);
    // This build's strides.
    EXPECT_EQ(NK_STRIDE_KSN, 24);
    EXPECT_EQ(NK_STRIDE_DIR, 32);
    EXPECT_EQ(NK_STRIDE_KPC, 40);
    EXPECT_EQ(NK_STRIDE_KST, 32);
}

TEST(KvNode, FlagText) {
    // The live bit gives E, its absence D. Known kinds follow by rising bit, and what is left is
    // printed as one hex number. For -1 the named bits make 0x1FD, so 0xFFFFFE02 remains,
    // including the unnamed bit 2.
    struct {
        std::int32_t fl;
        const char* text;
    } cases[] = {
        {5, "E:DIR"},
        {13, "E:DIR|KSN"},
        {9, "E:KSN"},
        {0x40, "D:KPD"},
        {0, "D"},
        {0x209, "E:KSN|0x200"},
        {0x1FD, "E:DIR|KSN|KUN|KSR|KPD|KPC|KST"},
        {-1, "E:DIR|KSN|KUN|KSR|KPD|KPC|KST|0xFFFFFE02"},
    };
    for (const auto& c : cases) {
        char buf[NK_FLAGSTEXT];
        EXPECT_STREQ(nkflags(buf, c.fl), c.text);
    }
    // Room for five characters and the terminator, so the text breaks off before "|KSN".
    char small[6];
    EXPECT_STREQ(nkflags(small, 13), "E:DIR");  // cut, terminated
}

TEST(KvNode, NodeAndValueTexts) {
    char buf[200];
    EXPECT_STREQ(nkvis(buf, &kSn[0].h), "{ id NEG, il 3, es 24, fl E:KSN }");
    EXPECT_STREQ(nkvis(buf, &kSn[2].h), "{ id null, il -1, es 24, fl D:KSN }");
    EXPECT_STREQ(nkvis(buf, nullptr), "null");
    char ptr[40];
    struct {
        const nk_t* n;
        // A string of its own and not a pointer, because one row formats an address into ptr and
        // that buffer is used again after the loop.
        std::string text;
    } cases[] = {
        {&kTop[0].h, "@:3/4"},
        {&kTop[5].h, "null:0/0"},
        {&kSn[0].h, "-1"},
        {&kUn[0].h, "E700"},
        {&kSr[0].h, "2.900000"},
        {&kPd[0].h,
         (std::snprintf(ptr, sizeof ptr, "%llX",
                        static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(&g_pd_target))),
          ptr)},
        {&kSt[0].h, "@:3:1:78 79 7A"},
        {&kSt[1].h, "@:2:2:41 00 42 00"},
        {nullptr, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(nkvisval(buf, c.n), c.text);
    std::snprintf(ptr, sizeof ptr, "%llX:sd:null",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(&fnv)));
    EXPECT_STREQ(kPc[0].h.visval(buf, sizeof buf), ptr);
    // A KPD address with the top bit set prints as the full 64-bit word.
    const nk_pd hi{{NM("H"), NK_STRIDE_KPD, E | NKF_KPD},
                   reinterpret_cast<const void*>(static_cast<std::intptr_t>(-2))};
    EXPECT_STREQ(nkvisval(buf, &hi.h), "FFFFFFFFFFFFFFFE");
}

// The hex dump of a long text stays inside the caller's buffer.
TEST(KvNode, TextValueDumpIsCutToTheBuffer) {
    // Filled to the last byte with no terminator, so the dump has to go by the stored length.
    static char big[4000];
    for (char& c : big) c = 'A';
    const nk_st st{{big, 3999, 1}, {NM("BIG"), NK_STRIDE_KST, E | NKF_KST}};
    char buf[32];
    std::memset(buf, 'x', sizeof buf);
    // The limit passed is 20 although the buffer has 32, so the bytes after it can show an
    // overrun. "@:3999:1:" takes 9 characters and three bytes take 8, which makes 17. One more "
    // 41" would reach 20 and leave no place for the terminator.
    nkvisval(buf, 20, &st.h);
    EXPECT_STREQ(buf, "@:3999:1:41 41 41");
    EXPECT_EQ(buf[20], 'x');
    char one[1];
    EXPECT_STREQ(nkvisval(one, &st.h), "");
}

TEST(KvNode, Stepping) {
    const nk_t* a = &kA[0].h;
    EXPECT_EQ(a->next(), &kA[1].h);
    EXPECT_EQ(a->nth(2), &kA[2].h);
    // Stepping back mirrors stepping forward, and from slot 2 two steps back reach the first
    // record.
    EXPECT_EQ(kA[2].h.prev(), &kA[1].h);
    EXPECT_EQ(kA[2].h.nthback(2), a);
    EXPECT_EQ(kSt[0].h.next(), &kSt[1].h);  // KST headers one record apart
}

namespace {
struct walklog {
    std::vector<std::string> calls;
    // A negative value turns the stop off. Otherwise logcb returns this number in phase 0.
    int stop_at_phase0 = -1;
};
int logcb(void* u, const nk_t* n, int d, int phase, int v) noexcept {
    walklog& w = *static_cast<walklog*>(u);
    // One entry reads phase:depth:name:value, with "-" for a missing node or name.
    w.calls.push_back(std::to_string(phase) + ":" + std::to_string(d) + ":" + (n && n->id ? n->id : "-") +
                      ":" + std::to_string(v));
    if (phase == 0 && w.stop_at_phase0 >= 0) return w.stop_at_phase0;
    return v;
}
std::string join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += x + " ";
    return s;
}
}  // namespace

TEST(KvNode, WalkVisitsEachListBeforeItsDirectories) {
    walklog w;
    EXPECT_EQ(nkwalk(&kTop[0].h, 5, 0, -1, logcb, &w, 0), 0);
    // Phases 0 and 2 report the first node of a list, and phase 1 runs once for each child. The
    // whole top list ends before A_DIR is entered. HIDDEN is absent because DEAD is listed but not
    // entered.
    EXPECT_EQ(join(w.calls),
              "0:0:A_DIR:0 1:0:A_DIR:0 1:0:B_DIR:0 1:0:DEAD:0 1:0:A_SUB:0 1:0:LEAFDIR:0 "
              "2:0:A_DIR:0 "
              "0:1:ALPHA:0 1:1:ALPHA:0 1:1:ALPHA_2:0 1:1:WORD:0 2:1:ALPHA:0 "
              "0:1:Beta:0 1:1:Beta:0 2:1:Beta:0 "
              "0:1:A.sub:0 1:1:A.sub:0 2:1:A.sub:0 "
              "0:2:A.deep:0 1:2:A.deep:0 2:2:A.deep:0 "
              "0:3:DEEP:0 1:3:DEEP:0 2:3:DEEP:0 "
              "0:1:SUBLEAF:0 1:1:SUBLEAF:0 2:1:SUBLEAF:0 ");
}

TEST(KvNode, WalkDepthLimitAndStop) {
    walklog w;
    nkwalk(&kTop[0].h, 5, 0, 1, logcb, &w, 0);
    EXPECT_EQ(w.calls.size(), 7u);  // phase 0, five nodes, phase 2; no directory
    walklog s;
    s.stop_at_phase0 = 5;
    // A non-zero answer in phase 0 skips the nodes, but phase 2 still runs and receives the 5,
    // which also becomes the result.
    EXPECT_EQ(nkwalk(&kTop[0].h, 5, 0, -1, logcb, &s, 0), 5);
    EXPECT_EQ(join(s.calls), "0:0:A_DIR:0 2:0:A_DIR:5 ");
    // Without a callback the start value comes straight back.
    EXPECT_EQ(nkwalk(&kTop[0].h, 5, 0, -1, nullptr, nullptr, 3), 3);
}

TEST(KvNode, FindWholeWordsInTreeOrder) {
    // end is the offset at which the search stopped. "ALPHA_3" begins with ALPHA, but "_" carries
    // the word on, so nothing is found and end stays at 5. "A" gives 0, since a name longer than
    // the text does not count as begun.
    struct {
        const char* text;
        int mode;
        const char* found;  // null: not found
        int end;
    } cases[] = {
        {"ROOT", 0, "ROOT", 4},      {"ALPHA+1", 0, "ALPHA", 5},   {"ALPHA_2", 0, "ALPHA_2", 7},
        {"ALPHA_3", 0, nullptr, 5},  // longest name that began a longer word
        {"ALPHA_2x", 0, nullptr, 7}, {"alpha", 0, nullptr, 0},     {"alpha", 1, "ALPHA", 5},
        {"BETA.x", 1, "Beta", 4},    {"WORD", 0, "WORD", 4},       {"DEEP", 0, "DEEP", 4},
        {"HIDDEN", 0, nullptr, 0},  // below a directory that is not live
        {"DEAD", 0, "DEAD", 4},      {"A.deep", 0, "A.deep", 6},   {"A", 0, nullptr, 0},
        {"", 0, nullptr, 0},         {"SUBLEAF", 0, "SUBLEAF", 7},
    };
    for (const auto& c : cases) {
        // Starts as a valid node so that a miss must visibly store null.
        const nk_t* f = &kSn[0].h;
        const char* end = nullptr;
        const int r = nkfindx(&f, root(), c.text, &end, c.mode);
        EXPECT_EQ(r, c.found ? 1 : 0) << c.text;
        if (c.found) {
            ASSERT_NE(f, nullptr) << c.text;
            EXPECT_STREQ(f->id, c.found) << c.text;
        } else {
            EXPECT_EQ(f, nullptr) << c.text;
        }
        EXPECT_EQ(end - c.text, c.end) << c.text;
        EXPECT_EQ(nkfind(nullptr, root(), c.text, c.mode), r);
    }
    // Starts non-null to show that a null text clears it.
    const char* end = "x";
    EXPECT_EQ(nkfindx(nullptr, root(), nullptr, &end, 0), 0);
    EXPECT_EQ(end, nullptr);
    EXPECT_EQ(nkfind(nullptr, nullptr, "ROOT", 0), 0);
}
