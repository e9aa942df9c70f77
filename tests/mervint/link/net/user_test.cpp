// The session record: field widths, clear, the whole password.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "link/net/user.h"

namespace {

using getter = const char* (cuser::*)() const noexcept;
using setter = int (cuser::*)(const char*) noexcept;

// A row reaches one text field through member-function pointers, so a single loop can run the same
// checks on setters and getters that share these two signatures.
struct field {
    const char* name;
    setter set;
    getter get;
    int width;
    bool cleared;  // emptied by clear
};

// The widths count the terminating null: a field of width 200 keeps at most 199 characters. A new
// text field needs a row here, with the right last column, to be covered by both loops below.
const field kFields[] = {
    {"login id", &cuser::setloginid, &cuser::getloginid, 200, true},
    {"about", &cuser::setaboutus, &cuser::getaboutus, 2000, false},
    {"user id", &cuser::setuid, &cuser::getuid, 200, true},
    {"worker", &cuser::setworker, &cuser::getworker, 2000, true},
    {"status", &cuser::setstatus, &cuser::getstatus, 2000, true},
    {"message", &cuser::setmessage, &cuser::getmessage, 20000, true},
    {"error title", &cuser::seterrtitle, &cuser::geterrtitle, 200, false},
    {"server time", &cuser::setservertime, &cuser::getservertime, 2000, true},
    {"message type", &cuser::setmsgtype, &cuser::getmsgtype, 200, false},
    {"update message", &cuser::setupdmsg, &cuser::getupdmsg, 2000, false},
    {"access points", &cuser::setaddprd, &cuser::getaddprd, 200, false},
    {"agreement address", &cuser::setagreeurl, &cuser::getagreeurl, 2000, false},
};

TEST(User, WidthsAndClear) {
    auto u = std::make_unique<cuser>();
    for (const auto& f : kFields) {
        SCOPED_TRACE(f.name);
        EXPECT_STREQ((u.get()->*f.get)(), "");
        // Five characters over the width force a cut. For width 200 the input has 205 characters
        // and 199 come back, yet the setter still returns 0.
        const std::string longer(static_cast<std::size_t>(f.width) + 5, 'x');
        EXPECT_EQ((u.get()->*f.set)(longer.c_str()), 0);
        EXPECT_EQ(std::string((u.get()->*f.get)()), longer.substr(0, static_cast<std::size_t>(f.width - 1)));
        // Null empties the field and counts as success. The v stored afterwards gives clear
        // something to remove or to keep.
        EXPECT_EQ((u.get()->*f.set)(nullptr), 0);
        EXPECT_STREQ((u.get()->*f.get)(), "");
        (u.get()->*f.set)("v");
    }
    const std::string pw = "0123456789abcdefghij|}KLMNOPQRS";  // 31 characters
    u->setpassword(pw.c_str());
    u->setagreeflag(1);
    u->clear();
    for (const auto& f : kFields) {
        SCOPED_TRACE(f.name);
        EXPECT_STREQ((u.get()->*f.get)(), f.cleared ? "" : "v");
    }
    // The password and the agreement flag survive clear, and the password comes back with all 31
    // characters.
    EXPECT_EQ(u->getpassword(), pw);
    EXPECT_EQ(u->getagreeflag(), 1);
    u->setpassword("short");
    EXPECT_STREQ(u->getpassword(), "short");
    u->setpassword(nullptr);
    EXPECT_STREQ(u->getpassword(), "");
}

}  // namespace
