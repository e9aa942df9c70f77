// The numbered query messages: the shown texts typed out here, the empty
// box of codes without a row, the box's icon and button, quiet mode, and
// arguments that are no format and do not fit.
#include <gtest/gtest.h>

#include <string>

#include "mfc/wnd/controls.h"
#include "dlgtest.h"
#include "query/showqueryerr.h"

namespace {

using mx::modal_kind;

// One call and its exact outcome. The loop compares both the text and the returned length with
// shown, so a row with an empty shown expects an empty buffer and the answer 0.
struct MessageCase {
    int code;
    const char* arg;
    const char* shown;
};

// Code 24 splits its argument at '|' and needs exactly three parts: "Sales|Cost|more" fills the
// sentence, while two or four parts give no text. The row with "%s %d %n 100%" comes back
// unchanged inside the sentence, so an argument is copied as data and not read as a format.
const MessageCase kMessageCases[] = {
    {1, nullptr, "Merovanix could not find any company matching the selected criteria. [1]"},
    {2, "company", "No company selected [2]"},
    {6, nullptr, "No  selected. [6]"},
    {13, "Industry",
     "To execute this query at least one Industry should be selected.\nPlease select at least one Industry "
     "and "
     "execute the query again. [13]"},
    {17, "x",
     "To execute this query select at least one State/District or enter Pincode/s, or a text pattern to "
     "search "
     "in  Address. [17]"},
    {24, "Sales|Cost|more", "Sales is more than Cost [24]"},
    {24, "Sales|Cost", ""},
    {24, "Sales|Cost|more|less", ""},
    {27, "From",
     "Incorrect Year entered in the 'From' box.\n Enter correct Year and then execute the query. [27]"},
    {28, nullptr,
     "Incorrect Pincode or Range of pincode entered\n Enter correct Year and then execute the query. [28]"},
    {35, "3",
     "The Header at row 3 has invalid characters!\nHeader Text cannot contain any of the following "
     "characters "
     "[ @#$ ]\n [35]"},
    {11, nullptr,
     "No Product Groups to save. Create one or more Product groups and use the Save feature. [11]"},
    {22, nullptr,
     "No Product Groups to save. Create one or more Product groups and use the Save feature. [22]"},
    {99, "'To' date should be greater than 'From' date!",
     "'To' date should be greater than 'From' date! [99]"},
    {99, nullptr, " [99]"},
    {2, "%s %d %n 100%", "No %s %d %n 100% selected [2]"},
    {0, "x", ""},
    {41, "x", ""},
    {98, "x", ""},
    {-5, "x", ""},
    {100, "x", ""},
};

TEST(QueryMessages, ShownTexts) {
    for (const MessageCase& c : kMessageCases) {
        char buf[20000];
        // No size is passed, so it has to come from the array type; a plain pointer would not
        // carry it.
        const int n = queryerrtext(buf, c.code, c.arg);
        EXPECT_EQ(std::string(buf), c.shown) << c.code;
        EXPECT_EQ(n, static_cast<int>(std::string(c.shown).size())) << c.code;
        // With 1 as the middle argument no box is shown and the text length is the answer; with 0
        // the box comes up and its button is the answer.
        EXPECT_EQ(showqueryerr(c.code, 1, c.arg), n) << c.code;
    }
}

TEST(QueryMessages, BoxHasErrorIconAndOk) {
    dlgtest::sets res;
    // The two-argument form shows too; an unknown code shows its (empty) box.
    mxtest::responder r({{modal_kind::message_box, "", "No company selected [2]", mxtest::answer(IDOK), -1,
                          MB_OK | MB_ICONERROR},
                         {modal_kind::message_box, "", "", mxtest::answer(IDOK), -1, MB_OK | MB_ICONERROR}});
    EXPECT_EQ(showqueryerr(2, 0, "company"), IDOK);
    EXPECT_EQ(showqueryerr(41, nullptr), IDOK);
    EXPECT_EQ(r.seen(), 2u);
}

// An argument longer than the buffers is cut, never written past them.
TEST(QueryMessages, LongArgumentIsCut) {
    // 30000 is more than the 20000 of buf, so the answer is 19999, one place being left for the
    // terminator.
    const std::string big(30000, 'x');
    char buf[20000];
    EXPECT_EQ(queryerrtext(buf, 13, big.c_str()), 19999);
    // "To execute this query at least one " takes 35 characters, so the first 40 end in five from
    // the argument.
    EXPECT_EQ(std::string(buf, 40), "To execute this query at least one xxxxx");
    char small[16];
    // The whole text has 23 characters. The answer is the 15 that were stored, not the length the
    // text would have had, as snprintf would report.
    EXPECT_EQ(queryerrtext(small, 2, "company"), 15);
    EXPECT_STREQ(small, "No company sele");
}

}  // namespace
