// The base verb table of a bare unit, long texts, null results, and the
// typed arguments of a derived unit's own verb (too few, wrong kinds).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "core/vu/cvu.h"
#include "tempdir.h"
#include "textutil/dlog.h"

namespace {

// The debug log into a file of the test's folder.
class VerbLog : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first so that no log settings of an earlier test remain when the file is
        // named.
        tu::dlog_reset();
        dlogctl("+w%s", path.c_str());
    }
    void TearDown() override { tu::dlog_reset(); }
    std::string log() const { return mxtest::TempDir::read(path); }
    // What the log gained since the last call.
    std::string fresh() {
        // Reads the whole file again and returns the part past the offset kept in seen. With seen
        // at 40 and a file of 55 bytes it returns the last 15. If the file has shrunk, the start
        // is clamped to its size, because substr throws on a start past the end; the answer is
        // then empty.
        std::string all = log();
        std::string added = all.substr(seen < all.size() ? seen : all.size());
        seen = all.size();
        return added;
    }
    // Must stay declared before path, whose initializer calls dir.file.
    mxtest::TempDir dir;
    std::string path = dir.file("debug.log");
    std::size_t seen = 0;
};

// Not zero, so that a stray zero or terminator written by a verb shows up as a changed byte.
constexpr unsigned char kUntouched = 0x5A;

// What a row expects in the result area.
enum class got { nothing, nameaddr, typeaddr, namecopy, ticket, nextticket, nullwnd };

TEST_F(VerbLog, BaseVerbTable) {
    // One unit serves all the rows, so their order matters: copyname expects the "Chart" that the
    // setname row stored.
    cvu::cv u;
    const struct {
        const char* verb;
        const char* text;  // the one text argument, or null for none
        int answer;
        got result;
    } rows[] = {
        // clang-format off
        {"", nullptr, 0, got::nothing},
        {"setname", "Chart", 0, got::nothing},
        {"settype", "outdu", 0, got::nothing},
        {"getname", nullptr, 0, got::nameaddr},
        {"gettype", nullptr, 0, got::typeaddr},
        {"copyname", nullptr, 0, got::namecopy},
        {"getticket", nullptr, 0, got::ticket},
        {"getsticket", nullptr, 0, got::nextticket},
        {"getcwnd", nullptr, -1, got::nullwnd},
        {"gethwnd", nullptr, -1, got::nothing},
        {"activate", nullptr, -1, got::nothing},
        {"canprint", nullptr, 0, got::nothing},
        {"clear", nullptr, -1, got::nothing},
        {"print", nullptr, -1, got::nothing},
        {"GetName", nullptr, -1, got::nothing},  // case counts
        {"getname ", nullptr, -1, got::nothing},
        {"re-size", nullptr, -1, got::nothing},
        // clang-format on
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string("verb \"") + r.verb + "\"");
        alignas(8) unsigned char res[256];
        std::memset(res, kUntouched, sizeof res);
        // Copies, not pointers: a verb that changed the unit's text in place would otherwise
        // change the expected value with it.
        const std::string name0 = u.name(), type0 = u.type();
        // A row without a text sends no argument at all, which is not the same as sending a null
        // one.
        const int rc = r.text ? cvu::cmdr(&u, res, r.verb, r.text) : cvu::cmdr(&u, res, r.verb);
        EXPECT_EQ(rc, r.answer);
        // The bytes a row may write; the rest stays as it was.
        std::size_t wrote = 0;
        switch (r.result) {
        case got::nothing: break;
        case got::nameaddr:
        case got::typeaddr: {
            const char* p = nullptr;
            std::memcpy(&p, res, sizeof p);
            // Compares addresses, not characters: the verb hands out the unit's own text, not a
            // copy of it.
            EXPECT_EQ(p, r.result == got::nameaddr ? u.name() : u.type());
            wrote = sizeof p;
            break;
        }
        case got::namecopy:
            EXPECT_STREQ(reinterpret_cast<const char*>(res), "Chart");
            // "Chart" needs only 6 bytes, but the verb may use the whole text area, so the check
            // for stray writes starts behind it.
            wrote = cvu::ktextsize;
            break;
        case got::ticket:
        case got::nextticket: {
            std::int32_t t = -7;
            std::memcpy(&t, res, sizeof t);
            // For getsticket the expected value is read after the send, so the two agree only if
            // asking for the next ticket does not use it up.
            EXPECT_EQ(t, r.result == got::ticket ? u.ticket() : cvu::cv::nextticket());
            wrote = sizeof t;
            break;
        }
        // The verb answers -1 and still writes: the caller's pointer becomes null, so these bytes
        // count as written.
        case got::nullwnd: {
            void* p = &u;
            std::memcpy(&p, res, sizeof p);
            EXPECT_EQ(p, nullptr);
            wrote = sizeof p;
            break;
        }
        }
        // For a row that expects nothing, wrote is 0 and all 256 bytes are checked. The loop stops
        // at the first changed byte, so an overrun gives one failure and not hundreds.
        for (std::size_t i = wrote; i < sizeof res; ++i)
            if (res[i] != kUntouched) {
                ADD_FAILURE() << "result byte " << i << " written";
                break;
            }
        // Only the two setters change the unit.
        EXPECT_EQ(u.name(), std::strcmp(r.verb, "setname") == 0 ? std::string(r.text) : name0);
        EXPECT_EQ(u.type(), std::strcmp(r.verb, "settype") == 0 ? std::string(r.text) : type0);
    }
    // Holds only while no other unit is made after u in this test.
    EXPECT_EQ(u.ticket() + 1, cvu::cv::nextticket());
    const std::string text = log();
    EXPECT_NE(text.find("name Chart\n"), std::string::npos) << text;
    EXPECT_NE(text.find("vtype outdu\n"), std::string::npos) << text;
}

TEST_F(VerbLog, LongTextsAreCutAt199) {
    cvu::cv u;
    const std::string longtext(250, 'n'), longtype(250, 't');
    EXPECT_EQ(cvu::cmd(&u, "setname", longtext.c_str()), 0);
    EXPECT_EQ(cvu::cmd(&u, "settype", longtype.c_str()), 0);
    char copy[256];
    // The filler holds no terminator, so the string read back from copy ends at 199 characters
    // only if the verb wrote one there.
    std::memset(copy, 'x', sizeof copy);
    EXPECT_EQ(cvu::cmdr(&u, copy, "copyname"), 0);
    EXPECT_EQ(std::string(copy), longtext.substr(0, 199));
    // 256 bytes less the 200 of the text area leaves 56 that must still be filler.
    EXPECT_EQ(std::string(copy + cvu::ktextsize, copy + sizeof copy), std::string(56, 'x'))
        << "at most 200 bytes";
    EXPECT_EQ(std::string(u.type()), longtype.substr(0, 199));
    EXPECT_NE(log().find("name " + longtext.substr(0, 199) + "\n"), std::string::npos);
    // A null text empties the name.
    EXPECT_EQ(cvu::cmd(&u, "setname", nullptr), 0);
    EXPECT_STREQ(u.name(), "");
}

TEST(Verbs, NullResultsAndSendersAreRefused) {
    cvu::cv u;
    for (const char* verb : {"getname", "gettype", "copyname", "getticket", "getsticket", "getcwnd"})
        EXPECT_EQ(cvu::cmdr(&u, nullptr, verb), -1) << verb;
    // The empty verb succeeds even without a result area, whereas a null verb is refused below.
    EXPECT_EQ(cvu::cmdr(&u, nullptr, ""), 0);
    EXPECT_EQ(cvu::cmd(nullptr, "getname"), -1);
    EXPECT_EQ(cvu::cmd(&u, nullptr), -1);
}

// A derived unit with one verb of its own: "setsize" (integer, text).
struct sizeunit : cvu::cv {
    // Both start values differ from what a missing argument yields (0 and "(null)"), so a verb
    // that never ran can be told from one that read defaults.
    std::int32_t size = -1;
    std::string label = "unset";
    int exec(void* result, const char* verb, cvu::argcur& args) noexcept override {
        if (std::strcmp(verb, "setsize") == 0) {
            size = args.nexti();
            const char* s = args.nexts();
            // A std::string must not be assigned from a null pointer, and nexts gives null for a
            // null, missing or mistyped text.
            label = s ? s : "(null)";
            return 0;
        }
        // No argument has been read at this point, so the base verb still finds its own from the
        // first one on.
        return cvu::cv::exec(result, verb, args);
    }
};

TEST_F(VerbLog, DerivedVerbAndTypedArguments) {
    sizeunit u;
    int dummy = 0;
    const struct {
        const char* what;
        // A function for each row, because the number and the C++ types of the arguments are what
        // is tested, and plain table columns would fix both.
        std::function<int(cvu::cv*)> send;
        std::int32_t size;
        const char* label;
        const char* logline;  // the debug line the send adds, or null for none
    } rows[] = {
        {"both", [](cvu::cv* p) { return cvu::cmd(p, "setsize", 7, "wide"); }, 7, "wide", nullptr},
        {"null text", [](cvu::cv* p) { return cvu::cmd(p, "setsize", 3, nullptr); }, 3, "(null)", nullptr},
        {"short", [](cvu::cv* p) { return cvu::cmd(p, "setsize", short{-2}, "s"); }, -2, "s", nullptr},
        {"unsigned", [](cvu::cv* p) { return cvu::cmd(p, "setsize", 9u, "u"); }, 9, "u", nullptr},
        {"text missing", [](cvu::cv* p) { return cvu::cmd(p, "setsize", 7); }, 7, "(null)",
         "cvu: setsize argument 1: missing"},
        {"none at all", [](cvu::cv* p) { return cvu::cmd(p, "setsize"); }, 0, "(null)",
         "cvu: setsize argument 0: missing"},
        {"swapped", [](cvu::cv* p) { return cvu::cmd(p, "setsize", "wide", 7); }, 0, "(null)",
         "cvu: setsize argument 0: text read as integer"},
        {"pointer for text", [&](cvu::cv* p) { return cvu::cmd(p, "setsize", 5, &dummy); }, 5, "(null)",
         "cvu: setsize argument 1: pointer read as text"},
    };
    // Drops whatever was logged so far, so the first row sees only its own lines.
    fresh();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // Several rows in turn expect "(null)", so a value left from the row before could pass for
        // a new one.
        u.size = -1;
        u.label = "unset";
        // Bad arguments do not fail the send: the verb gets 0 or null, and only the log tells.
        EXPECT_EQ(r.send(&u), 0);
        EXPECT_EQ(u.size, r.size);
        EXPECT_EQ(u.label, r.label);
        const std::string added = fresh();
        if (r.logline)
            EXPECT_NE(added.find(r.logline), std::string::npos) << added;
        else
            EXPECT_EQ(added.find("cvu:"), std::string::npos) << added;
    }
    // The swapped row reads its second argument as a text too.
    cvu::cmd(&u, "setsize", "wide", 7);
    // The mistyped first argument was still used up, so the text read lands on argument 1 and
    // finds the 7.
    EXPECT_NE(fresh().find("cvu: setsize argument 1: integer read as text"), std::string::npos);

    // Base verbs pass through, unknown ones end at the base.
    EXPECT_EQ(cvu::cmd(&u, "setname", "Grid"), 0);
    const char* name = nullptr;
    EXPECT_EQ(cvu::cmdr(&u, &name, "getname"), 0);
    EXPECT_STREQ(name, "Grid");
    EXPECT_EQ(cvu::cmd(&u, "canprint"), 0);
    EXPECT_EQ(cvu::cmd(&u, "nosuchverb", 1, "x"), -1);
}

TEST(Verbs, CursorReadsInOrderAndCounts) {
    int target = 0;
    const cvu::argcur::arg packed[] = {cvu::argcur::pack(42), cvu::argcur::pack("t"),
                                       cvu::argcur::pack(&target), cvu::argcur::pack(true)};
    cvu::argcur cur("v", packed, 4);
    EXPECT_EQ(cur.count(), 4);
    EXPECT_EQ(cur.nexti(), 42);
    EXPECT_STREQ(cur.nexts(), "t");
    EXPECT_EQ(cur.left(), 2);
    EXPECT_EQ(cur.nextp(), &target);
    // A bool is packed as an integer, so true reads back as 1.
    EXPECT_EQ(cur.nexti(), 1);
    EXPECT_EQ(cur.left(), 0);
    EXPECT_EQ(cur.nextp(), nullptr);
    // The read past the end counts too: four arguments and one failed read make 5, while left
    // stays at 0.
    EXPECT_EQ(cur.index(), 5);
    // A cursor without arguments reads like an exhausted one, and its verb is an empty text, not
    // null.
    cvu::argcur empty;
    EXPECT_EQ(empty.nexti(), 0);
    EXPECT_STREQ(empty.verb(), "");
}

}  // namespace
