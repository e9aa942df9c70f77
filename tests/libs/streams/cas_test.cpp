#include "streams/cas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "linesink.h"
#include "textutil/strwarn.h"

namespace {

using store = cas::tasmb<200, 2000, 2000>;

// The store's order: shorter key first, then unsigned bytes.
struct keyless {
    bool operator()(const std::string& a, const std::string& b) const {
        if (a.size() != b.size()) return a.size() < b.size();
        return std::memcmp(a.data(), b.data(), a.size()) < 0;
    }
};

std::string getv(cas::cbase& s, const std::string& k) {
    char buf[2000];
    int n = 0;
    if (s.get(buf, &n, -1, k.data(), static_cast<int>(k.size())) != 0) return "<none>";
    return std::string(buf, static_cast<std::size_t>(n));
}

TEST(Cas, AppendSameKeyPackKeepsNewest) {
    store s;
    for (const char* v : {"1", "2", "3"}) EXPECT_EQ(s.appendst("k", v), 0);
    EXPECT_EQ(s.count(), 3);
    EXPECT_EQ(s.dirty(), 1);
    EXPECT_EQ(s.findst("k"), 0);
    EXPECT_EQ(s.count(), 1);
    char buf[8];
    EXPECT_EQ(s.getst(buf, "k"), 0);
    EXPECT_STREQ(buf, "3");
    EXPECT_EQ(s.ticket(), 1);
}

TEST(Cas, KeyOrderAndPadding) {
    store s;
    s.putst("aaa", "x");
    s.putst("ab", "y");
    s.putst("aa", "z");
    cas::asentry e{};
    const char* order[] = {"aa", "ab", "aaa"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(s.getentry(&e, i), 0);
        EXPECT_EQ(e.ticket, i);
        char k[8] = {0};
        s.getkey(k, e.kseek, e.kused);
        EXPECT_STREQ(k, order[i]);
    }
    store t;
    t.putst("k", "v");
    ASSERT_EQ(t.getentry(&e, 0), 0);
    EXPECT_EQ(e.kused, 2);
    EXPECT_EQ(e.ksize, 4);
    EXPECT_EQ(e.dused, 2);
    EXPECT_EQ(e.dsize, 4);
    char pad[4];
    t.getdat(pad, 0, 4);
    EXPECT_EQ(std::string(pad, 4), std::string("v\0||", 4));
}

TEST(Cas, DeleteGetMaxAndRewrites) {
    store s;
    s.putst("k", "0123456789");
    s.putst("j", "x");
    EXPECT_EQ(s.delst("j"), 0);
    EXPECT_EQ(s.delst("j"), -1);
    char buf[32];
    EXPECT_EQ(s.getst(buf, "j"), -1);
    EXPECT_EQ(s.findst("j"), 0);  // still listed until the next pack
    int n = 0;
    EXPECT_EQ(s.get(buf, &n, 1, "k"), 0);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(s.get(buf, &n, -1, "k"), 0);
    EXPECT_EQ(n, 11);
    // Zero-length data on a deleted key takes the append path.
    EXPECT_EQ(s.put("j", 2, "", 0), 0);
    EXPECT_EQ(getv(s, std::string("j\0", 2)), "");
    // Longer value: appended, old bytes stay until compaction.
    int used = s.datused();
    EXPECT_EQ(s.putst("k", "a much longer value"), 0);
    EXPECT_GT(s.datused(), used);
    EXPECT_EQ(s.compactdats(), 0);
    EXPECT_EQ(s.getst(buf, "k"), 0);
    EXPECT_STREQ(buf, "a much longer value");
    EXPECT_EQ(s.getst(buf, "j"), 0);
    // Bounded getst.
    char two[3];
    EXPECT_EQ(s.getst("k", two, sizeof two), 0);
    EXPECT_STREQ(two, "a ");
    EXPECT_EQ(s.getst("zz", two, sizeof two), -1);
}

TEST(Cas, FullDataAreaCompactsAndSucceeds) {
    store s;  // 2000 bytes of data
    std::string big(900, 'a');
    EXPECT_EQ(s.putst("a", big.c_str()), 0);
    EXPECT_EQ(s.putst("b", "small"), 0);
    std::string bigger(950, 'b');
    EXPECT_EQ(s.putst("a", bigger.c_str()), 0);  // appended: 904 + 8 + 952
    std::string biggest(990, 'c');
    // No room at the end; compaction reclaims the 904 bytes of the old value.
    EXPECT_EQ(s.putst("b", biggest.c_str()), 0);
    EXPECT_EQ(getv(s, std::string("a\0", 2)), bigger + std::string(1, '\0'));
    EXPECT_EQ(getv(s, std::string("b\0", 2)), biggest + std::string(1, '\0'));
    EXPECT_EQ(s.putst("c", std::string(500, 'd').c_str()), -1);  // really full
}

TEST(Cas, RandomOperationsMatchSortedMap) {
    cas::tasmb<400, 20000, 20000> s;
    std::map<std::string, std::string, keyless> ref;
    std::mt19937 rng(7);
    for (int step = 0; step < 3000; ++step) {
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        std::string k = "k" + std::to_string(rng() % 60);
        MX_STRING_WARNINGS_ON
        std::string v(rng() % 12, static_cast<char>('a' + rng() % 26));
        int op = static_cast<int>(rng() % 10);
        if (op < 4) {
            ASSERT_EQ(s.put(k.data(), static_cast<int>(k.size()), v.data(), static_cast<int>(v.size())), 0);
            ref[k] = v;
        } else if (op < 6) {
            ASSERT_EQ(s.append(k.data(), static_cast<int>(k.size()), v.data(), static_cast<int>(v.size())),
                      0);
            ref[k] = v;
        } else if (op < 8) {
            int r = s.del(k.data(), static_cast<int>(k.size()));
            EXPECT_EQ(r, ref.erase(k) ? 0 : -1) << step;
        } else if (op == 8) {
            s.compact(7);
        } else if (step % 500 == 9) {
            s.clear();
            ref.clear();
        }
        if (step % 50 == 0) {
            // Deletions alone leave the store clean; a reorder makes the
            // next pack drop them and renumber.
            s.sortkeyseek();
            s.pack();
            int i = 0;
            for (auto& [rk, rv] : ref) {
                cas::asentry e{};
                ASSERT_EQ(s.getentry(&e, i), 0);
                char kb[16];
                s.getkey(kb, e.kseek, e.kused);
                EXPECT_EQ(std::string(kb, static_cast<std::size_t>(e.kused)), rk);
                EXPECT_EQ(e.ticket, i);
                EXPECT_EQ(getv(s, rk), rv);
                ++i;
            }
            EXPECT_EQ(s.count(), static_cast<int>(ref.size()));
        }
    }
}

TEST(Cas, KeyBuilders) {
    store s;
    cas::ckeybuf kb(&s);
    kb.add('A').add(short(0x0102)).add(7).add(long(-1)).add(1LL).add(1.5f).add(2.5).add(3.5L);
    EXPECT_EQ(kb.length(), 1 + 2 + 4 + 4 + 8 + 4 + 8 + 8);
    EXPECT_EQ(kb.putst("v"), 0);
    char out[4];
    EXPECT_EQ(kb.get(out, nullptr, -1), 0);
    EXPECT_STREQ(out, "v");
    cas::ckeybuf t(&s, "ab");
    char p[64];
    EXPECT_STREQ(t.key().print(p), "ab_/616200");
    std::string blob(1999, 'x');
    t.add(blob.data(), static_cast<int>(blob.size()));  // 3 + 1999 > 2000
    EXPECT_TRUE(t.failed());
    EXPECT_EQ(t.putst("v"), -1);
    EXPECT_EQ(t.del(), -1);
    EXPECT_EQ(t.get(out, nullptr, -1), -1);
}

TEST(Cas, PrintDumpWalk) {
    store s;
    char b[400];
    EXPECT_STREQ(s.print(b),
                 "as.base { dir @:5600:0, key @:2000:0, dat @:2000:0, ticket 0, clean, not-created }");
    s.putst("k", "v");
    mxtest::LineSink sk;
    s.dump(&sk, 0, nullptr, nullptr);
    EXPECT_EQ(sk.text(),
              ".-------.--------.--------------------------+--------------------------.\n"
              "| seqno | ticket | key                      | dat                      | 0..1\n"
              "|       |        | seek   | used   | size   | seek   | used   | size   |\n"
              "+-------+--------+--------+--------+--------+--------+--------+--------+\n"
              "|     0 |      0 |      0 |      2 |      4 |      0 |      2 |      4 |\n"
              "'-------'--------'--------'--------'--------'--------'--------'--------'\n");
    sk.lines.clear();
    s.hexdumpkeys(&sk);
    const std::string out = sk.text();
    EXPECT_NE(out.find("|      0 | 6B 00 7C 7C" + std::string(48, ' ') + " | k_||                 |"),
              std::string::npos)
        << out;
    s.putst("a", "1");
    std::string seen;
    auto cb = [](void* u, cas::cbase*, int phase, int, const char* k, int, const char*, int) -> void* {
        *static_cast<std::string*>(u) += phase == 1 ? std::string(k) : std::to_string(phase);
        return u;
    };
    EXPECT_EQ(s.walk(0, -1, cb, &seen), &seen);
    EXPECT_EQ(seen, "0ak2");
}

// An area that cannot point into itself: every access copies, so a store
// over three of them takes the general path (records and keys read through
// the i/o object), while a memory-block store takes the in-memory one.
template <int N>
class copyio : public cas::cio {
public:
    int check(int from, int to) noexcept override { return 0 <= from && from <= to && to <= N ? 0 : -1; }
    int locate(char** out, void* buf, int pos, int len) noexcept override {
        if (!buf || pos < 0 || len < 0 || pos > N - len) return -1;
        std::memcpy(buf, bytes_ + pos, static_cast<std::size_t>(len));
        *out = static_cast<char*>(buf);
        return 0;
    }
    int write(int pos, const void* b, int len) noexcept override {
        if (pos < 0 || len < 0 || pos > N - len) return -1;
        std::memmove(bytes_ + pos, b, static_cast<std::size_t>(len));
        return 0;
    }

private:
    char bytes_[N] = {};
};

template <int E, int K, int D>
class copystoreof : public cas::cbase {
public:
    copystoreof() noexcept : cas::cbase(&dir_, &key_, &dat_) {}
    ~copystoreof() override { releaseareas(); }

private:
    copyio<E * 28> dir_;
    copyio<K> key_;
    copyio<D> dat_;
};
using copystore = copystoreof<400, 20000, 20000>;

// The store's classes are held by value: new and new[] do not compile (a
// store behind a deleted pointer would keep its whole area), placement new
// in the owner's area does.
template <class T>
concept heapnew = requires {
    new T;
};
template <class T>
concept heapnewarray = requires {
    new T[2];
};
template <class T>
concept placed = requires(void* area) {
    new (area) T;
};
template <class... T>
constexpr bool byvalueonly = ((!heapnew<T> && !heapnewarray<T> && placed<T>)&&...);
static_assert(byvalueonly<cas::cio, cas::ciomb, cas::tiomb<64>, copyio<64>, cas::cbase, store, copystore>);

TEST(Cas, BuiltInTheOwnersArea) {
    alignas(store) static unsigned char area[sizeof(store)];
    store* s = new (area) store;
    EXPECT_EQ(s->putst("k", "v"), 0);
    char buf[8];
    EXPECT_EQ(s->getst("k", buf, 8), 0);
    EXPECT_STREQ(buf, "v");
    s->~store();
}

// The store's state: counters, then every record with its key and data.
std::string entries(cas::cbase& s) {
    std::string out =
        std::to_string(s.count()) + "/" + std::to_string(s.ticket()) + "/" + std::to_string(s.dirty()) + ":";
    for (int i = 0; i < s.count(); ++i) {
        cas::asentry e{};
        char k[64] = {0}, d[64] = {0};
        if (s.getentry(&e, i) != 0) return out + "<bad entry>";
        s.getkey(k, e.kseek, e.kused);
        if (e.dseek >= 0) s.getdat(d, e.dseek, e.dused);
        out.append(reinterpret_cast<const char*>(&e), sizeof e);
        out.append(k, static_cast<std::size_t>(e.kused)).append(d, static_cast<std::size_t>(e.dused));
    }
    return out;
}

// One random step on both stores (keys "k0".."k89"): a put, a run of
// appends (short runs are merged, long ones fully sorted), a deletion, a
// compaction, a reorder, now and then a clear, or else a search, which also
// compares the last probed record. The two answers, through a and b.
template <class Fast, class Slow>
void samestep(Fast& fast, Slow& slow, std::mt19937& rng, int step, int* a, int* b) {
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    std::string k = "k" + std::to_string(rng() % 90);
    MX_STRING_WARNINGS_ON
    std::string v(rng() % 9, static_cast<char>('a' + rng() % 26));
    const int kl = static_cast<int>(k.size()), vl = static_cast<int>(v.size());
    const int op = static_cast<int>(rng() % 20);
    *a = *b = 0;
    if (op < 6) {
        *a = fast.put(k.data(), kl, v.data(), vl), *b = slow.put(k.data(), kl, v.data(), vl);
    } else if (op < 12) {
        const int run = op == 11 ? 70 : 1 + static_cast<int>(rng() % 4);
        for (int r = 0; r < run; ++r) {
            MX_STRING_WARNINGS_OFF
            std::string rk = "k" + std::to_string(rng() % 90);
            MX_STRING_WARNINGS_ON
            *a |= fast.append(rk.data(), static_cast<int>(rk.size()), v.data(), vl);
            *b |= slow.append(rk.data(), static_cast<int>(rk.size()), v.data(), vl);
        }
    } else if (op < 13) {
        *a = fast.appendnil(k.data(), kl), *b = slow.appendnil(k.data(), kl);
    } else if (op < 16) {
        *a = fast.del(k.data(), kl), *b = slow.del(k.data(), kl);
    } else if (op < 17) {
        *a = fast.compact(7), *b = slow.compact(7);
    } else if (op < 18) {
        fast.sortkeyseek(), slow.sortkeyseek();
    } else if (op < 19 && step % 300 == 7) {
        fast.clear(), slow.clear();
    } else {
        cas::asentry ea{}, eb{};
        *a = fast.find(nullptr, nullptr, &ea, k.data(), kl);
        *b = slow.find(nullptr, nullptr, &eb, k.data(), kl);
        ASSERT_EQ(std::memcmp(&ea, &eb, sizeof ea), 0) << step;  // the last probed record
    }
}

TEST(Cas, InMemoryPathMatchesGeneralPath) {
    cas::tasmb<400, 20000, 20000> fast;
    copystore slow;
    std::mt19937 rng(11);
    for (int step = 0; step < 600; ++step) {
        int a = 0, b = 0;
        ASSERT_NO_FATAL_FAILURE(samestep(fast, slow, rng, step, &a, &b));
        ASSERT_EQ(a, b) << step;
        ASSERT_EQ(entries(fast), entries(slow)) << step;
    }
}

// Searches in runs long enough for the store to build its hash index, each
// run after a random change: every answer and last probed record is the
// general path's, whether the key is present, deleted or absent, and the
// index is built again after every change that dropped it.
TEST(Cas, IndexedFindMatchesGeneralPath) {
    cas::tasmb<400, 20000, 20000> fast;
    copystore slow;
    std::mt19937 rng(23);
    int indexed = 0, filled = 0;
    for (int step = 0; step < 400; ++step) {
        int a = 0, b = 0;
        ASSERT_NO_FATAL_FAILURE(samestep(fast, slow, rng, step, &a, &b));
        ASSERT_EQ(a, b) << step;
        for (int i = 0; i < 60; ++i) {
            // Present and absent keys, and lengths the store does not hold.
            MX_STRING_WARNINGS_OFF
            const std::string k = (i % 7 ? "k" : "kk") + std::to_string(rng() % 120);
            MX_STRING_WARNINGS_ON
            const int kl = static_cast<int>(k.size());
            cas::asentry ea{}, eb{};
            ASSERT_EQ(fast.find(nullptr, nullptr, &ea, k.data(), kl),
                      slow.find(nullptr, nullptr, &eb, k.data(), kl))
                << step << " " << k;
            ASSERT_EQ(std::memcmp(&ea, &eb, sizeof ea), 0) << step << " " << k;
            ASSERT_EQ(getv(fast, k), getv(slow, k)) << step << " " << k;
        }
        // An empty store (just cleared) has nothing to index.
        indexed += fast.indexed();
        filled += fast.count() > 0;
        ASSERT_EQ(entries(fast), entries(slow)) << step;
    }
    EXPECT_EQ(indexed, filled);
    EXPECT_GT(filled, 390);
    // A put of a present key rewrites its entry and keeps the index; the
    // new value is read. A new key drops the index.
    ASSERT_GT(fast.count(), 0);
    cas::asentry e{};
    char kb[64] = {0};
    ASSERT_EQ(fast.getentry(&e, fast.count() / 2), 0);
    ASSERT_EQ(fast.getkey(kb, e.kseek, e.kused), 0);
    const std::string present(kb, static_cast<std::size_t>(e.kused));
    ASSERT_TRUE(fast.indexed());
    for (cas::cbase* s : {static_cast<cas::cbase*>(&fast), static_cast<cas::cbase*>(&slow)})
        ASSERT_EQ(s->put(present.data(), e.kused, "a longer value", 14), 0);
    EXPECT_TRUE(fast.indexed());
    EXPECT_EQ(getv(fast, present), "a longer value");
    for (cas::cbase* s : {static_cast<cas::cbase*>(&fast), static_cast<cas::cbase*>(&slow)})
        ASSERT_EQ(s->put("new", 3, "v", 1), 0);
    EXPECT_FALSE(fast.indexed());
    EXPECT_EQ(getv(fast, "new"), "v");
    EXPECT_EQ(entries(fast), entries(slow));
}

// Key comparison against memcmp (its sign): every length up to three words,
// a difference at every position, in both directions, with bytes on both
// sides of 0x80 (unsigned order) and zero bytes inside the key.
TEST(Cas, KeyCompareMatchesMemcmp) {
    store s;
    std::mt19937 rng(5);
    const unsigned char swaps[][2] = {{'a', 'b'}, {0x00, 0x01}, {0x7F, 0x80}, {0x01, 0xFF}, {'Z', 0xE9}};
    for (int len = 0; len <= 24; ++len) {
        char a[24], b[24];
        for (char& c : a) c = static_cast<char>(rng());
        std::memcpy(b, a, sizeof a);
        EXPECT_EQ(s.cmpkey(a, b, len), 0) << len;
        for (int pos = 0; pos < len; ++pos) {
            for (const auto& sw : swaps) {
                std::memcpy(b, a, sizeof a);
                a[pos] = static_cast<char>(sw[0]);
                b[pos] = static_cast<char>(sw[1]);
                // Bytes after the difference must not decide.
                for (int i = pos + 1; i < len; ++i) b[i] = static_cast<char>(~a[i]);
                const int m = std::memcmp(a, b, static_cast<std::size_t>(len));
                const int want = (m > 0) - (m < 0);
                EXPECT_EQ(s.cmpkey(a, b, len), want) << len << " " << pos;
                EXPECT_EQ(s.cmpkey(b, a, len), -want) << len << " " << pos;
            }
        }
    }
    EXPECT_EQ(s.cmpkey(nullptr, nullptr, 0), 0);
    EXPECT_EQ(s.cmpkey("a", "b", -1), 0);
}

// A store large enough that its searches ask ahead for their next probes:
// every key found, and keys that are absent (shorter, longer, between two
// present keys and beyond both ends) missed, with the same answer and the
// same last probed record as a search through the i/o objects.
TEST(Cas, LargeStoreFindMatchesGeneralPath) {
    constexpr int kKeys = 12000;
    using big = cas::tasmb<kKeys, 16 * kKeys, 8 * kKeys>;
    using bigcopy = copystoreof<kKeys, 16 * kKeys, 8 * kKeys>;
    alignas(big) static unsigned char fastarea[sizeof(big)];
    alignas(bigcopy) static unsigned char slowarea[sizeof(bigcopy)];
    big* fast = new (fastarea) big;
    bigcopy* slow = new (slowarea) bigcopy;
    std::mt19937 rng(17);
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) {
        // Even lengths 2..12 (odd lengths are left for misses), any bytes.
        std::string k(2 + 2 * (rng() % 6), '\0');
        for (char& c : k) c = static_cast<char>(rng());
        keys.push_back(k);
        const std::string v = std::to_string(i);
        const int kl = static_cast<int>(k.size()), vl = static_cast<int>(v.size());
        ASSERT_EQ(fast->append(k.data(), kl, v.data(), vl), 0);
        ASSERT_EQ(slow->append(k.data(), kl, v.data(), vl), 0);
    }
    std::vector<std::string> probes = keys;
    for (int i = 0; i < 2000; ++i) {
        std::string k = keys[rng() % keys.size()];
        switch (i % 4) {
        case 0: k.pop_back(); break;                                                 // shorter: an odd length
        case 1: k.push_back('\x80'); break;                                          // longer: an odd length
        case 2: k.back() = static_cast<char>(k.back() ^ 1); break;                   // a neighbour
        default: k.assign(k.size(), static_cast<char>(i & 1 ? 0x00 : 0xFF)); break;  // an end
        }
        probes.push_back(k);
    }
    int found = 0;
    for (const std::string& k : probes) {
        const int kl = static_cast<int>(k.size());
        cas::asentry ea{}, eb{};
        const int a = fast->find(nullptr, nullptr, &ea, k.data(), kl);
        const int b = slow->find(nullptr, nullptr, &eb, k.data(), kl);
        ASSERT_EQ(a, b);
        ASSERT_EQ(std::memcmp(&ea, &eb, sizeof ea), 0);  // the last probed record
        found += a >= 0;
    }
    // Keys repeated by chance count once.
    EXPECT_EQ(fast->count(), slow->count());
    EXPECT_GE(found, kKeys);
    EXPECT_EQ(getv(*fast, keys[0]), getv(*slow, keys[0]));
    fast->~big();
    slow->~bigcopy();
}

}  // namespace
