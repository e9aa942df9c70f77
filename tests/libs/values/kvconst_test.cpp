// The named-constant tree: shape, section counts, the contents given in
// full, lookups, and the index against the plain walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "values/kvconst.h"

using namespace ckv;

namespace {

// The node found may carry a shorter name than the text, as "WM_USER+1" finds WM_USER. Callers
// that need the exact name therefore compare id as well. Mode 1 ignores letter case.
const nk_t* find(const char* name, int mode = 0) {
    const nk_t* n = nullptr;
    return nkfind(&n, nkroot, name, mode) ? n : nullptr;
}

// Filled by the first call of allnodes and reused by the later cases, so the big tree is walked
// once per process.
std::vector<const nk_t*> g_nodes;
// The walk calls back in phase 0 before a list, phase 1 for a node and phase 2 after the list.
// Keeping phase 1 alone stores a node once, where the first node of a list would otherwise appear
// three times. Returning v unchanged lets the walk go on.
int collect(void* u, const nk_t* n, int, int phase, int v) noexcept {
    if (phase == 1) static_cast<std::vector<const nk_t*>*>(u)->push_back(n);
    return v;
}
const std::vector<const nk_t*>& allnodes() {
    // Starting at nkroot with a count of 1 puts the root itself first in the result. The depth
    // limit -1 means no limit. Each list comes in full before the contents of its directories, and
    // the order is what "first" means in the lookup cases below.
    if (g_nodes.empty()) nkwalk(nkroot, 1, 0, -1, collect, &g_nodes, 0);
    return g_nodes;
}
// The first node of the walk with exactly this name.
const nk_t* bytename(const char* name) {
    // Compares whole strings, so it reaches names that contain a "." where find would stop at an
    // earlier word.
    for (const nk_t* n : allnodes())
        if (std::strcmp(n->id, name) == 0) return n;
    return nullptr;
}
bool endswith(const std::string& s, const std::string& t) {
    // The size test comes first because s.size() - t.size() is unsigned and would wrap for a short
    // s.
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

}  // namespace

TEST(KvConst, RootShape) {
    ASSERT_NE(nkroot, nullptr);
    EXPECT_STREQ(nkroot->id, "nk.lroot");
    const nk_dir* r = nkroot->asdir();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->count, 24);
    // One slot more than children: slot 24 holds the end marker, which has a null id, length -1
    // and its kind bit without the live bit.
    EXPECT_EQ(r->slots, 25);
    const nk_t* end = r->child->nth(24);
    EXPECT_EQ(end->id, nullptr);
    EXPECT_EQ(end->il, -1);
    EXPECT_EQ(end->fl, NKF_DIR);
    EXPECT_EQ(end->es, NK_STRIDE_DIR);
    // Each child of the root is a wrapper named after the one node it holds, with ".desc" added.
    // These wrappers have as many slots as children, so there is no end marker to look for in
    // them.
    for (int i = 0; i < 24; ++i) {
        const nk_dir* d = r->child->nth(i)->asdir();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(endswith(d->h.id, ".desc")) << d->h.id;
        EXPECT_EQ(d->count, 1);
        EXPECT_EQ(d->slots, 1);
        EXPECT_EQ(std::string(d->h.id), std::string(d->child->id) + ".desc");
    }
}

TEST(KvConst, EveryNodeIsLiveWithItsNameLength) {
    const auto& all = allnodes();
    // The 5285 leaves counted further down, the root and its 24 wrappers already make 5310.
    EXPECT_GT(all.size(), 5300u);
    for (const nk_t* n : all) {
        ASSERT_NE(n->id, nullptr);
        EXPECT_EQ(n->il, static_cast<int>(std::strlen(n->id))) << n->id;
        EXPECT_TRUE(n->islive()) << n->id;
        // The stride stored in a node has to match the record type its kind bit claims. KPD nodes
        // such as stdin have no arm of their own and fall to the last one, so the check also needs
        // the KPD and KSN strides to be equal.
        EXPECT_EQ(n->es, n->isdir()   ? NK_STRIDE_DIR
                         : n->iskst() ? NK_STRIDE_KST
                         : n->iskpc() ? NK_STRIDE_KPC
                         : n->isksr() ? NK_STRIDE_KSR
                                      : NK_STRIDE_KSN)
            << n->id;
    }
}

TEST(KvConst, SectionsInOrderWithTheirCounts) {
    // A vector and not a map, because the order of the sections is checked along with their
    // counts.
    const std::vector<std::pair<std::string, int>> expect = {
        {"nk.lcolor", 725},    {"nk.lcset", 16},     {"nk.lmath.sn", 3},   {"nk.lmath.sr", 20},
        {"nk.lmath.pc", 2},    {"nk.lsignal", 37},   {"nk.lrlimit", 18},   {"nk.lwmfc", 44},
        {"nk.lwmisc", 731},    {"nk.lwnm", 265},     {"nk.lwstyle", 348},  {"nk.lwtapi", 766},
        {"nk.lwwmname", 1025}, {"nk.lwwmuser", 201}, {"nk.lwwmctrl", 695}, {"nk.lxtdio.sn", 307},
        {"nk.lxtdio.pd", 4},   {"nk.lresid", 0},     {"nk.lsoket", 78},    {"nk.l00", 0},
        {"nk.l01", 0},         {"nk.l02", 0},        {"nk.l03", 0},        {"nk.l04", 0},
        {"nk.l05", 0},         {"nk.l06", 0},        {"nk.l07", 0},        {"nk.l08", 0},
        {"nk.l09", 0},
    };
    // Sections are the directories whose children are not directories (or
    // that have none), in walk order.
    std::vector<std::pair<std::string, int>> got;
    for (const nk_t* n : allnodes()) {
        const nk_dir* d = n->asdir();
        if (!d || endswith(n->id, ".desc") || n == nkroot) continue;
        // The count is tested first since the child of an empty directory is its end marker, whose
        // kind says nothing about being a group. An empty directory is thus taken as a section
        // with count 0.
        if (d->count > 0 && d->child->isdir()) continue;  // a group
        got.emplace_back(n->id, d->count);
        // One slot more than children, the last an end marker of the kind.
        const nk_t* end = d->child->nth(d->count);
        EXPECT_EQ(d->slots, d->count + 1) << n->id;
        EXPECT_EQ(end->id, nullptr) << n->id;
        EXPECT_FALSE(end->islive()) << n->id;
    }
    EXPECT_EQ(got, expect);
    // 5285 is the sum of the section counts in the list above, from 725 and 16 down to 78. A leaf
    // placed outside the sections would break this total while the list still matched.
    int leaves = 0;
    for (const nk_t* n : allnodes()) leaves += !n->isdir();
    EXPECT_EQ(leaves, 5285);
}

TEST(KvConst, CharacterSets) {
    // The texts are compared in order and with repeats: CS_XDIGIT holds the ten digits twice, once
    // before each letter case, which makes 32 characters.
    const std::map<std::string, std::string> expect = {
        {"CS_ALNUM", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"},
        {"CS_ALPHA", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"CS_DIGIT", "0123456789"},
        {"CS_LOWER", "abcdefghijklmnopqrstuvwxyz"},
        {"CS_PUNCT", "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
        {"CS_UPPER", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"CS_BDIGIT", "01"},
        {"CS_ODIGIT", "01234567"},
        {"CS_DDIGIT", "0123456789"},
        {"CS_XDIGIT", "0123456789ABCDEF0123456789abcdef"},
        {"CS_UPPER_", "ABCDEFGHIJKLMNOPQRSTUVWXYZ_"},
        {"CS_LOWER_", "abcdefghijklmnopqrstuvwxyz_"},
        {"CS_ALPHA_", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_"},
        {"CS_ALNUM_", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"},
        {"CS_SPACETAB", " \t"},
    };
    for (const auto& [name, text] : expect) {
        const nk_t* n = find(name.c_str());
        ASSERT_NE(n, nullptr) << name;
        // Shows that the longest name won: CS_ALNUM_ must not be answered with CS_ALNUM, whose
        // name begins the same text.
        ASSERT_STREQ(n->id, name.c_str());
        const nk_st* st = n->askst();
        ASSERT_NE(st, nullptr) << name;
        EXPECT_EQ(st->vst.width, 1);
        // Has to hold before the next lines, which read text.size() characters and one more from
        // the stored pointer.
        ASSERT_EQ(st->vst.length, static_cast<int>(text.size())) << name;
        EXPECT_EQ(std::string(static_cast<const char*>(st->vst.chars), text.size()), text);
        // A zero follows the counted characters, so the sets also work as C strings although
        // length does not include it.
        EXPECT_EQ(static_cast<const char*>(st->vst.chars)[text.size()], 0);
    }
    // The public reference for the punctuation set: the C library's ispunct.
    std::string punct;
    // Going up by character code builds the string in ascending order, so the comparison fixes the
    // order of CS_PUNCT and not just its members.
    for (int c = 0; c < 128; ++c)
        if (std::ispunct(c)) punct += static_cast<char>(c);
    EXPECT_EQ(punct, expect.at("CS_PUNCT"));
    const nk_st* ascii = find("CS_ASCII")->askst();
    ASSERT_EQ(ascii->vst.length, 128);
    // Character 0 comes first in this set, so a C string comparison would see an empty text. The
    // bytes are compared one by one instead.
    for (int c = 0; c < 128; ++c) EXPECT_EQ(static_cast<const unsigned char*>(ascii->vst.chars)[c], c);
}

TEST(KvConst, MathAgainstTheCLibrary) {
    const std::map<std::string, double> expect = {
        {"M_E", M_E},
        {"M_LOG2E", M_LOG2E},
        {"M_LOG10E", M_LOG10E},
        {"M_LN2", M_LN2},
        {"M_LN10", M_LN10},
        {"M_PI", M_PI},
        {"M_2PI", 2 * M_PI},
        {"M_3PI", 3 * M_PI},
        {"M_4PI", 4 * M_PI},
        {"M_PI_2", M_PI_2},
        {"M_PI_4", M_PI_4},
        {"M_1_PI", M_1_PI},
        {"M_2_PI", M_2_PI},
        {"M_2_SQRTPI", M_2_SQRTPI},
        {"M_SQRT2", M_SQRT2},
        {"M_SQRT1_2", M_SQRT1_2},
        {"M_ER_EQUITORIAL", 6378099.0},
        {"M_ER_EQUITORIAL_DELTA", 116.0},
        {"M_ER_EQUIVOLUME", 6371200.0},
        {"M_ER_POLAR", 6356631.0},
    };
    for (const auto& [name, v] : expect) {
        const nk_t* n = find(name.c_str());
        ASSERT_NE(n, nullptr) << name;
        EXPECT_STREQ(n->id, name.c_str());
        EXPECT_TRUE(n->isksr());
        // Compared without a tolerance: the table must hold the very double that the expression
        // gives, including the rounding in a product such as 3 * M_PI.
        EXPECT_EQ(n->sd(), v) << name;
    }
    EXPECT_EQ(find("TRUE")->si(), 1);
    EXPECT_EQ(find("FALSE")->si(), 0);
    EXPECT_EQ(find("HIZ")->si(), 2);
    for (const char* f : {"sin", "cos"}) {
        const nk_pc* pc = find(f)->askpc();
        ASSERT_NE(pc, nullptr);
        EXPECT_STREQ(pc->rtype, "sd");
        EXPECT_STREQ(pc->atype, "sd");
        // The node keeps an untyped function pointer. The two type texts say it takes and returns
        // a double, which is what makes the cast back and the call below valid.
        auto fn = reinterpret_cast<double (*)(double)>(pc->vpc);
        EXPECT_EQ(fn(0.5), std::strcmp(f, "sin") == 0 ? std::sin(0.5) : std::cos(0.5));
    }
}

TEST(KvConst, LookupsOfFixedValues) {
    // Each row gives the text searched, the name expected and its number. "WM_USER+1" stops at
    // WM_USER with 1024, because "+" ends the word, while "WM_USER17" is a name of its own with
    // 1024 + 17 = 1041. Combined flags are the OR of their parts: O_CREAT_RDWR_TEXT_TRUNC is 256 +
    // 2 + 16384 + 512 = 17154. For the two CS_ rows the 0 is a filler.
    struct {
        const char* text;
        const char* name;
        long long value;
    } cases[] = {
        {"SIGABRT", "SIGABRT", 22},
        {"SIGBREAK", "SIGBREAK", 21},
        {"SIGTTOU", "SIGTTOU", 22},
        {"SIGPOLL", "SIGPOLL", 29},
        {"RLIMIT_OFILE", "RLIMIT_OFILE", 7},
        {"RLIMIT_NLIMITS", "RLIMIT_NLIMITS", 16},
        {"ID_INDICATOR_EXT", "ID_INDICATOR_EXT", 0xE700},
        {"ID_INDICATOR_XZ", "ID_INDICATOR_XZ", 0xE729},
        {"SBPS_STRETCH", "SBPS_STRETCH", 0x8000000},
        {"WM_USER17", "WM_USER17", 1041},
        {"WM_USER200", "WM_USER200", 1224},
        {"WM_USER+1", "WM_USER", 1024},
        {"WM_USER0", "WM_USER0", 1024},
        {"WM_NULL", "WM_NULL", 0},
        {"O_WRONLY_TRUNC_CREAT", "O_WRONLY_TRUNC_CREAT", 769},
        {"O_TRUNC_CREAT_WRONLY", "O_TRUNC_CREAT_WRONLY", 769},
        {"O_BINARY_CREAT", "O_BINARY_CREAT", 33024},
        {"O_CREAT_RDWR_TEXT_TRUNC", "O_CREAT_RDWR_TEXT_TRUNC", 17154},
        {"O_EXCL", "O_EXCL", 1024},
        {"O_APPEND", "O_APPEND", 8},
        {"EOF", "EOF", -1},
        {"S_IFMT", "S_IFMT", 61440},
        {"SOCK_SEQPACKET", "SOCK_SEQPACKET", 5},
        {"AF_MAX", "AF_MAX", 22},
        {"SOL_SOCKET", "SOL_SOCKET", 65535},
        {"INADDR_NONE", "INADDR_NONE", -1},
        {"INADDR_LOOPBACK", "INADDR_LOOPBACK", 2130706433},
        {"INVALID_SOKET", "INVALID_SOKET", -1},
        {"CTLCOLOR_MAX", "CTLCOLOR_MAX", 7},
        {"COLOR_GRADIENTINACTIVECAPTION", "COLOR_GRADIENTINACTIVECAPTION", 28},
        {"COLOR_AliceBlue", "COLOR_AliceBlue", 0xF0F8FF},
        {"COLOR_Gray", "COLOR_Gray", 0x808080},
        {"COLOR_GrayW", "COLOR_GrayW", 0x808080},
        {"COLOR_GrayX", "COLOR_GrayX", 0xBEBEBE},
        {"COLOR_Gray100", "COLOR_Gray100", 0xFFFFFF},
        {"COLOR_Gold4", "COLOR_Gold4", 0x8B7500},
        {"IDC_STATIC", "IDC_STATIC", -1},
        {"IDOK", "IDOK", 1},
        {"IDCANCEL", "IDCANCEL", 2},
        {"IDC_HELP", "IDC_HELP", 32651},
        {"CS_ALNUM+1", "CS_ALNUM", 0},
        {"CS_ALNUM_", "CS_ALNUM_", 0},
    };
    for (const auto& c : cases) {
        const nk_t* n = nullptr;
        const char* end = nullptr;
        ASSERT_EQ(nkfindx(&n, nkroot, c.text, &end, 0), 1) << c.text;
        EXPECT_STREQ(n->id, c.name);
        // end points into the searched text just after the matched name, so for "WM_USER+1" it is
        // 7 and leaves "+1" to the caller.
        EXPECT_EQ(end - c.text, static_cast<long>(std::strlen(c.name)));
        // Text nodes have no number to compare.
        if (!n->iskst()) {
            EXPECT_EQ(n->sL(), c.value) << c.text;
        }
    }
    // The Windows-defined families are present by sample.
    for (const char* name : {"WM_CREATE", "LB_ADDSTRING", "BN_CLICKED", "TVN_SELCHANGEDA", "WS_OVERLAPPED",
                             "LVM_GETITEMA", "LINEERR_ALLOCATED", "MB_OK", "SO_REUSEADDR"}) {
        const nk_t* n = find(name);
        ASSERT_NE(n, nullptr) << name;
        EXPECT_STREQ(n->id, name);
    }
    EXPECT_EQ(find("WM_CREATE")->si(), 1);
    // The same text fails in mode 0 and succeeds in mode 1, so letter case is what separates the
    // two modes.
    EXPECT_EQ(find("wm_create"), nullptr);
    EXPECT_STREQ(find("wm_create", 1)->id, "WM_CREATE");
    EXPECT_EQ(find("NO_SUCH_NAME_AT_ALL"), nullptr);
}

TEST(KvConst, StdioAddresses) {
    // Compares addresses, so the table must hold the very stream objects of the C library this
    // test is linked with.
    EXPECT_EQ(find("stdin")->askpd()->vpd, stdin);
    EXPECT_EQ(find("stdout")->askpd()->vpd, stdout);
    EXPECT_EQ(find("stderr")->askpd()->vpd, stderr);
    const nk_t* null = find("NULL");
    EXPECT_EQ(null->askpd()->vpd, nullptr);
    // The whole word is compared, so a stray extra bit in the flags would fail here too.
    EXPECT_EQ(null->fl, NKF_LIVE | NKF_KPD);
    // NULL is the first of four entries, so stepping four records on lands on the end marker. Its
    // flags are the KPD bit 0x40 without the live bit.
    const nk_t* end = null->nth(4);
    EXPECT_EQ(end->id, nullptr);
    EXPECT_EQ(end->fl, 0x40);
    EXPECT_EQ(end->es, NK_STRIDE_KPD);
}

// The combined open-flag names, made independently of the table: every
// ordered choice of 2-4 distinct parts with at most one access mode and at
// most one of TEXT and BINARY, sorted by name in character-code order.
TEST(KvConst, CombinedOpenFlags) {
    // The order matters to the code below: indexes 0 to 2 are the access modes, and 5 and 6 are
    // TEXT and BINARY.
    const std::vector<std::pair<std::string, int>> parts = {{"RDONLY", 0},    {"WRONLY", 1},  {"RDWR", 2},
                                                            {"CREAT", 256},   {"TRUNC", 512}, {"TEXT", 16384},
                                                            {"BINARY", 32768}};
    std::vector<std::pair<std::string, int>> combos;
    std::vector<int> idx;
    // A lambda cannot name itself, so it is handed itself as an argument. Each call looks at the
    // choice in idx, then extends it by one unused part at a time and takes that part off again.
    auto rec = [&](auto&& self) -> void {
        if (idx.size() >= 2) {
            std::string name = "O";
            int v = 0, acc = 0, tb = 0;
            for (int i : idx) {
                name += "_" + parts[i].first;
                v |= parts[i].second;
                acc += i <= 2;
                tb += i >= 5;
            }
            // A choice with two access modes is dropped here but still extended. That is harmless,
            // because the extensions contain the same two and are dropped as well.
            if (acc <= 1 && tb <= 1) combos.emplace_back(name, v);
        }
        if (idx.size() == 4) return;
        for (int i = 0; i < 7; ++i) {
            if (std::find(idx.begin(), idx.end(), i) != idx.end()) continue;
            idx.push_back(i);
            self(self);
            idx.pop_back();
        }
    };
    rec(rec);
    std::sort(combos.begin(), combos.end());
    // There are 17 valid sets of two parts, 17 of three and 6 of four. Counting their orders gives
    // 17 * 2 + 17 * 6 + 6 * 24 = 34 + 102 + 144 = 280.
    ASSERT_EQ(combos.size(), 280u);
    // "." ends a word: the search for nk.lxtdio.sn stops at nk.lxtdio.
    EXPECT_STREQ(find("nk.lxtdio.sn")->id, "nk.lxtdio");
    const nk_dir* sec = bytename("nk.lxtdio.sn")->asdir();
    ASSERT_NE(sec, nullptr);
    ASSERT_EQ(sec->count, 307);
    // The combined names fill the end of the section: 307 - 280 = 27 other entries come first,
    // from STDIN at 0 to S_IFCHR at 26. The loop then steps node by node to the last child.
    const nk_t* n = sec->child->nth(27);
    for (const auto& [name, v] : combos) {
        EXPECT_STREQ(n->id, name.c_str());
        EXPECT_EQ(n->si(), v) << name;
        n = n->next();
    }
    EXPECT_STREQ(sec->child->id, "STDIN");
    EXPECT_STREQ(sec->child->nth(26)->id, "S_IFCHR");
}

TEST(KvConst, SignalsAreTheTablesNotTheHosts) {
    // SIGABRT stands sixth yet has the value 22. Comparing with the host's own macro would fail on
    // Linux, where it is 6.
    const char* order[] = {"SIGHUP", "SIGINT", "SIGQUIT", "SIGILL", "SIGTRAP", "SIGABRT"};
    const nk_dir* sec = find("nk.lsignal")->asdir();
    for (int i = 0; i < 6; ++i) EXPECT_STREQ(sec->child->nth(i)->id, order[i]);
    EXPECT_EQ(sec->child->nth(5)->si(), 22);
}

// The index answers exactly as the walk: same node, same end, same
// longest-prefix end when nothing is found, in both modes; and so does a
// search that asks for the node alone (nkfind, its own path).
TEST(KvConst, IndexMatchesTheWalk) {
    // Checked first because the comparison below says something about the index just when the
    // index is in use.
    ASSERT_EQ(nkconstindexed(), 1);
    std::vector<std::string> texts;
    const auto& all = allnodes();
    // Every 23rd node gives about 230 names from all over the tree, with six texts made from each.
    for (std::size_t i = 0; i < all.size(); i += 23) {
        const std::string id = all[i]->id;
        std::string lower = id;
        // Passing a negative char to tolower is undefined, hence the cast through unsigned char.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // "+1" ends the word after the name, while "_" and "0" carry it on and so should miss
        // unless a longer name exists. The lower-case form separates the two modes, and the first
        // half of a name tries texts that break off early.
        for (const std::string& t : {id, id + "+1", id + "_", id + "0", lower, id.substr(0, id.size() / 2)})
            texts.push_back(t);
    }
    // Edge cases picked by hand: empty text, a leading separator, bytes above 127, mixed case, and
    // names that begin other names or contain a ".".
    for (const char* t : {"",
                          "+",
                          "WM_USER+1",
                          "WM_USER0",
                          "WM_USER201",
                          "CS_ALNUM_",
                          "CS_ALNUM_X",
                          "O_WRONLY_TRUNC_CREATX",
                          "nk",
                          "nk.lroot.x",
                          "nk.l",
                          "WM_\x80",
                          "\xC3\xA9t\xC3\xA9",
                          "sin(x)",
                          "COLOR_GRAY",
                          "cOlOr_gray50",
                          "stdout.x",
                          "NULLX",
                          "M_PI_2_",
                          "SIGABRT22",
                          "X",
                          "Z",
                          "_",
                          "nk.lmath.sn",
                          "NK.LXTDIO.PD.DESC",
                          "COLOR_Gray1000",
                          "nk.lroot",
                          "Nk.LwWm+1",
                          "nk.lwwm.desc",
                          "nk.",
                          "nk.lroot+nk",
                          "nk_lroot"})
        texts.push_back(t);
    for (const std::string& t : texts) {
        for (int mode : {0, 1}) {
            const nk_t *a = nullptr, *b = nullptr;
            const char *ea = nullptr, *eb = nullptr;
            const int ra = nkfindx(&a, nkroot, t.c_str(), &ea, mode);
            const int rb = nkfindwalk(&b, nkroot, t.c_str(), &eb, mode);
            ASSERT_EQ(ra, rb) << t << " mode " << mode;
            // Nodes are compared by address, so two nodes with equal names still count as
            // different. The ends can be compared the same way because both searches get the same
            // unchanged buffer.
            ASSERT_EQ(a, b) << t << " mode " << mode;
            ASSERT_EQ(ea, eb) << t << " mode " << mode;
            const nk_t* c = nullptr;
            // Without an end to report the search goes its own way, so it is held against the walk
            // separately.
            ASSERT_EQ(nkfind(&c, nkroot, t.c_str(), mode), rb) << t << " mode " << mode;
            ASSERT_EQ(c, b) << t << " mode " << mode;
        }
    }
}

// Every name, through the index, finds the first node of the walk whose
// name is the text or the text cut before a ".".
TEST(KvConst, IndexFindsEveryName) {
    // emplace leaves an existing key alone, so of several nodes with one name the earliest in walk
    // order stays.
    std::map<std::string, const nk_t*> first;
    for (const nk_t* n : allnodes()) first.emplace(n->id, n);
    std::map<const nk_t*, std::size_t> ord;
    // The size is read before the insertion, which numbers the nodes 0, 1, 2 and so on in walk
    // order.
    for (const nk_t* n : allnodes()) ord.emplace(n, ord.size());
    for (const nk_t* n : allnodes()) {
        const std::string id = n->id;
        const nk_t* expect = first.at(id);
        // Each cut before a "." is a word the search could stop at. For "nk.lxtdio.sn" the cut
        // "nk.lxtdio" is a node that comes earlier in the walk, so it is expected in place of the
        // full name.
        for (std::size_t dot = id.find('.'); dot != std::string::npos; dot = id.find('.', dot + 1)) {
            auto it = first.find(id.substr(0, dot));
            if (it != first.end() && ord.at(it->second) < ord.at(expect)) expect = it->second;
        }
        const nk_t* got = nullptr;
        const char* end = nullptr;
        ASSERT_EQ(nkfindx(&got, nkroot, n->id, &end, 0), 1) << id;
        ASSERT_EQ(got, expect) << id;
        ASSERT_EQ(end, n->id + std::strlen(expect->id)) << id;
    }
}
