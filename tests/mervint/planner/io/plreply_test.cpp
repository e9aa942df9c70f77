// The validation reply reader.
#include "planner/io/plreply.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "tempdir.h"

namespace {

struct Seen {
    std::vector<std::string> lines;  // "R|command|status|message" or "A|command"
};

// Turns each reported record into one line, so a single comparison checks verdicts, values and
// order. ctx must point to a Seen, and status and message are kept for rejected records alone.
void collect(void* ctx, plio::plverdict v, const plio::plrecord& r) {
    auto* s = static_cast<Seen*>(ctx);
    if (v == plio::plverdict::rejected)
        s->lines.push_back("R|" + r.command + "|" + r.status + "|" + r.errormsg);
    else
        s->lines.push_back("A|" + r.command);
}

// The result is 1 once a rejection has been reported and 0 otherwise, so a NOTOK without a
// message, which is not reported, leaves it at 0. "EOCU" closes a record and "SOCU" is not
// required. Keys and status words match in any case, and an unknown status such as "maybe" reports
// nothing.
TEST(PlReply, RecordsTable) {
    using V = std::vector<std::string>;
    struct Case {
        const char* reply;
        int result;
        V seen;
    } cases[] = {
        {"SOCU\ncommand=SortRows a\nstatus=OK\nEOCU\nSOCU\ncommand=SortCols b\nstatus=OK\nEOCU\n", 0,
         V{"A|SortRows a", "A|SortCols b"}},
        {"COMMAND=x\nSTATUS=NotOk\nERRORMSG= bad option \t\neocu\n", 1, V{"R|x|NotOk|bad option"}},
        {"command= \t SortRows a  \nstatus=\tok\nEOCU\n", 0, V{"A|SortRows a"}},
        {"command =x\nstatus=OK\nEOCU\n", 0, V{"A|"}},      // a blank before "=" hides the key
        {" command=x\nstatus=OK\nEOCU\n", 0, V{"A|"}},      // and a blank before the key
        {"command=x\nstatus=NOTOK\nEOCU\n", 0, V{}},        // a rejection without reason is no row
        {"command=x\nstatus=NOTOK\nerrormsg=m\n", 0, V{}},  // a last record without end
        {"command=x\nno equals\n\nother=1\nstatus=NOTOK\nerrormsg=a=b\nEOCU\n", 1, V{"R|x|NOTOK|a=b"}},
        {"command=a\r\nstatus=OK\r\nEOCU\r\n", 0, V{"A|a"}},
        {"command=a\nstatus=OK\nEOCU\ncommand=b\nstatus=NOTOK\nerrormsg=m\nEOCU\ncommand=c\nstatus="
         "OK\nEOCU\n",
         1, V{"A|a", "R|b|NOTOK|m", "A|c"}},
        {"command=a\nstatus=maybe\nEOCU\n", 0, V{}},
        {"", 0, V{}},
    };
    for (const auto& c : cases) {
        Seen s;
        const std::string text = c.reply;
        EXPECT_EQ(plio::readreplytext(text.data(), static_cast<long>(text.size()), collect, &s), c.result)
            << c.reply;
        EXPECT_EQ(s.lines, c.seen) << c.reply;
    }
}

TEST(PlReply, ValuesAreCutToTheirBuffers) {
    // The 300 blanks behind NOTOK must be dropped without losing the status itself.
    const std::string text = "command=" + std::string(25000, 'c') + "\nstatus=NOTOK" + std::string(300, ' ') +
                             "\nerrormsg=" + std::string(25000, 'm') + "\nEOCU\n";
    plio::plrecord got;
    plio::readreplytext(
        text.data(), static_cast<long>(text.size()),
        [](void* ctx, plio::plverdict, const plio::plrecord& r) { *static_cast<plio::plrecord*>(ctx) = r; },
        &got);
    // The limit applies to the value alone, so all 19999 characters are the command's. The queue
    // reader counts the key as well and keeps 19991.
    EXPECT_EQ(got.command.size(), 19999u);
    EXPECT_EQ(got.errormsg.size(), 19999u);
    EXPECT_EQ(got.status, "NOTOK");
}

// Memory running out while the reply is read (here in the sink, as the
// planner's list does when it grows) is a failure, never "nothing
// rejected": the records before it stand.
TEST(PlReply, OutOfMemoryIsAFailure) {
    const std::string text =
        "command=a\nstatus=OK\nEOCU\ncommand=b\nstatus=OK\nEOCU\ncommand=c\nstatus=NOTOK\n"
        "errormsg=m\nEOCU\n";
    std::vector<std::string> seen;
    // Throws when one command is already stored, that is at the second record: "a" is kept, "b"
    // fails and the rejected "c" is never reached.
    auto failsecond = [](void* ctx, plio::plverdict, const plio::plrecord& r) {
        auto* s = static_cast<std::vector<std::string>*>(ctx);
        if (s->size() == 1) throw std::bad_alloc();
        s->push_back(r.command);
    };
    // -2 differs from 0 and 1 and from the -1 of an unreadable file, so a caller can tell a reply
    // read halfway from a finished one.
    EXPECT_EQ(plio::readreplytext(text.data(), static_cast<long>(text.size()), failsecond, &seen), -2);
    EXPECT_EQ(seen, std::vector<std::string>{"a"});
    mxtest::TempDir dir;
    const std::string path = dir.write("errpl.txt", text);
    // The sink decides by the size of seen, so with "a" still in it the file read would throw at
    // the first record, not the second.
    seen.clear();
    EXPECT_EQ(plio::readreply(path.c_str(), failsecond, &seen), -2);
}

TEST(PlReply, FromFileAndMissingFile) {
    mxtest::TempDir dir;
    const std::string path = dir.write("errpl.txt", "SOCU\ncommand=a\nstatus=NOTOK\nerrormsg=m\nEOCU\n");
    Seen s;
    EXPECT_EQ(plio::readreply(path.c_str(), collect, &s), 1);
    EXPECT_EQ(s.lines, std::vector<std::string>{"R|a|NOTOK|m"});
    // A missing file, an empty path and a null path each give -1 without calling the sink, so the
    // one line from the good read stays alone.
    EXPECT_EQ(plio::readreply(dir.file("none.txt").c_str(), collect, &s), -1);
    EXPECT_EQ(plio::readreply("", collect, &s), -1);
    EXPECT_EQ(plio::readreply(nullptr, collect, &s), -1);
    EXPECT_EQ(s.lines.size(), 1u);
}

}  // namespace
