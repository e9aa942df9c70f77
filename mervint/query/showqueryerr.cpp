// showqueryerr: the message table, the forming of a text and the box.
#include "query/showqueryerr.h"

#include <cstdio>
#include <cstring>

#include "mfc/base/afx.h"
#include "textutil/strings.h"
#include "textutil/words.h"

namespace {

// Forms a numbered message in two stages and hands it to a message box. formtext picks the
// template for the code and fills it into a static scratch buffer, then queryerrtext copies that
// into the caller's buffer with the code in brackets behind it. showqueryerr runs this on its own
// static buffer and either shows the result or just returns its length. Because the scratch
// buffers are static, two threads must not form messages at the same time.
constexpr int kbuffer = 20000;

// The message texts by code (index = code; null: no row). "%s" stands for
// the argument.
constexpr const char* ktexts[41] = {
    nullptr,
    /* 1 */ "Merovanix could not find any company matching the selected criteria.",
    /* 2 */ "No %s selected",
    /* 3 */ "The date entered in '%s' is invalid.\nPlease enter a valid date to execute your query.",
    /* 4 */ "'%s' cannot be left blank.\nPlease enter a valid date to execute your query.",
    /* 5 */
    "The expression entered is incorrect because of the following Invalid Tokens:\n%s\n\nMake "
    "corrections to the expression and execute the query again.",
    /* 6 */ "No %s selected.",
    /* 7 */
    "To execute this query at least one entry of a year in yyyy format is required.\nMake valid "
    "entries in the From/To boxes provided.",
    /* 8 */ "Query command is too large to execute. Please reduce the selections.",
    /* 9 */ "Selected expression (\"%s\") is incorrect.",
    /* 10 */ "Please enter a %s to save your user-defined expression.",
    /* 11 */ "No Product Groups to save. Create one or more Product groups and use the Save feature.",
    /* 12 */
    "The group selected from the Select Indices box is not an Index.\nPlease select an Index and "
    "execute the query again.",
    /* 13 */
    "To execute this query at least one %s should be selected.\nPlease select at least one %s and "
    "execute the query again.",
    /* 14 */
    "The selected %s have exceeded the permissible selection limit.\nPlease scale down it to execute "
    "the query.",
    /* 15 */ "%s cannot be blank.\nPlease enter a valid date to execute your query.",
    /* 16 */
    "Selected Product Group is empty.\nPlease fill the Group with one or more Products and execute "
    "the query again.",
    /* 17 */
    "To execute this query select at least one State/District or enter Pincode/s, or a text "
    "pattern to search in  Address.",
    /* 18 */ "The expression box is empty. User defined expression with empty expressions cannot be saved.",
    /* 19 */ "The expression list is empty. User templates with an empty expression list cannot be saved.",
    /* 20 */ "Please select some user expressions to export",
    /* 21 */ "Too many Companies selected.\nYou have selected %s companies. Maximum allowed is 150",
    /* 22 */ "No Product Groups to save. Create one or more Product groups and use the Save feature.",
    /* 23 */ "Please select a unit for this query and execute the query again.",
    /* 24 */ "%s is %s than %s",
    /* 25 */ "The value '%s' is invalid.\nPlease enter a valid value to execute your query.",
    /* 26 */ "Please enter a valid date proximity to execute your query.",
    /* 27 */ "Incorrect Year entered in the '%s' box.\n Enter correct Year and then execute the query.",
    /* 28 */ "Incorrect Pincode or Range of pincode entered\n Enter correct Year and then execute the query.",
    /* 29 */ "Please select at least one %s!",
    /* 30 */ "Range is not allowed for %s date.",
    /* 31 */
    "To execute this query at least one indicator should be selected.\nPlease select one or more "
    "indicators and execute the query again.",
    /* 32 */
    "The description/unit entered is incorrect because of Invalid Tokens like {}.\n\nMake Corrections "
    "and execute the query again.",
    /* 33 */ "The Expression at row %s is not valid!",
    /* 34 */ "The selected expressions/indicators are invalid!",
    /* 35 */
    "The Header at row %s has invalid characters!\nHeader Text cannot contain any of the following "
    "characters [ @#$ ]\n",
    /* 36 */
    "Unable to perform aggregates on following operations:\n%s\n\nPlease select a valid sort "
    "indicator type",
    /* 37 */ "Please select at least Sum or Mean function to perform aggregates",
    /* 38 */ "Query requires Annualise mode!\nPlease turn ON Annualise mode and try again",
    /* 39 */ "Query does not require Annualise mode!\nPlease turn OFF Annualise mode and try again",
    /* 40 */
    "The count of selected companies have exceeded the permissible selection limit of %s.\nPlease "
    "scale down it to execute the query.",
};

// A bounded text builder: appends are cut at the buffer's end.
struct builder {
    // The buffer belongs to the caller, who must set its first byte to 0 before the first add,
    // since an add of nothing writes no terminator.
    char* buf;
    int size;
    int len = 0;
    void add(const char* s, int n) noexcept {
        // One byte is kept for the terminator: with size 10 and len 7 there is room for 2, so
        // adding abc stores ab and ends at buf[9]. A full buffer gives 0 and the add is dropped.
        if (n > size - 1 - len) n = size - 1 - len;
        if (n <= 0) return;
        std::memcpy(buf + len, s, static_cast<std::size_t>(n));
        len += n;
        buf[len] = 0;
    }
    void add(const char* s) noexcept { add(s, static_cast<int>(std::strlen(s))); }
};

// The template with each "%s" taken in turn from args (missing ones "").
void fill(builder& b, const char* tmpl, const char* const* args, int nargs) noexcept {
    int next = 0;
    // The search goes on in the template behind each placeholder and never in the inserted text,
    // so a %s inside an argument comes out as typed and cannot use up a further argument.
    for (const char* p = tmpl; *p;) {
        const char* at = std::strstr(p, "%s");
        if (!at) {
            b.add(p);
            break;
        }
        b.add(p, static_cast<int>(at - p));
        b.add(next < nargs && args[next] ? args[next] : "");
        ++next;
        p = at + 2;
    }
}

// The message text of code into b; false when nothing is formed.
bool formtext(builder& b, int code, const char* arg) noexcept {
    if (code == 99) {
        b.add(arg);
        return true;
    }
    // Keeps the index inside the table and off its null row 0, which fill would read through.
    if (code < 1 || code > 40) return false;
    if (code == 24) {
        char* parts[20];
        static char space[2000];
        int count = 0;
        splitpd(parts, &count, 20, space, nullptr, static_cast<int>(sizeof space), arg, "|");
        if (count != 3) return false;
        // The argument holds first, second, comparison, while the template wants the comparison in
        // the middle: From|To|later becomes From is later than To.
        const char* order[3] = {parts[0], parts[2], parts[1]};
        fill(b, ktexts[24], order, 3);
        return true;
    }
    // The argument is given twice because the template of code 13 names it twice; templates with
    // one placeholder use the first copy and those with none ignore it.
    const char* both[2] = {arg, arg};
    fill(b, ktexts[code], both, 2);
    return true;
}

}  // namespace

int queryerrtext(char* buf, int size, int code, const char* argument) noexcept {
    if (!buf || size <= 0) return 0;
    // Cleared before the argument is read, so a failure leaves an empty text; an argument lying in
    // buf itself would be lost here.
    buf[0] = 0;
    if (!argument) argument = "";
    static char text[kbuffer];
    text[0] = 0;
    builder t{text, kbuffer};
    if (!formtext(t, code, argument)) return 0;
    char number[16];
    std::snprintf(number, sizeof number, " [%d]", code);
    // The text goes in first, so when space is short the bracketed code is what gets cut: with
    // size 10 a nine-character text fills the buffer and no number follows.
    builder shown{buf, size < kbuffer ? size : kbuffer};
    shown.add(text, t.len);
    shown.add(number);
    return shown.len;
}

int showqueryerr(int code, int quiet, const char* argument) {
    static char shown[kbuffer];
    const int len = queryerrtext(shown, code, argument);
    // The length is returned here but the box's result below, so a caller must read the return
    // value according to quiet.
    if (quiet) return len;
    return AfxMessageBox(shown, MB_OK | MB_ICONERROR, 0);
}
