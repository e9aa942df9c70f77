// cidialog::cqtedialog: validating a condition, adding its clauses to the
// grid, expanding macros.
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/cglob.h"
#include "expr/macexp.h"
#include "idialog/cqtedialog.h"
#include "kits/condsplit.h"
#include "mfc/wnd/cursor.h"
#include "query/showqueryerr.h"
#include "textutil/strings.h"

namespace {

constexpr char kspecial[] =
    "The entered text is not a valid expression as it contains special characters!\n"
    "It is recommended to type in the expression to avoid special characters";
constexpr int kheadersize = 201;  // 200 characters
constexpr int kunitsize = 200;    // 199 characters
constexpr int kclausemax = 2000;  // a clause this long or longer is not added

// Each byte is read as unsigned because plain char may be signed: 0xE9 is 233 here, but as a
// signed char it would be -23 and slip past the test for values above 127.
bool hasnonascii(const char* text) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (*p > 127) return true;
    return false;
}

// Gives null when memory runs out instead of throwing, so each caller tests the pointer. A
// successful buffer starts as an empty string.
std::unique_ptr<char[]> area(int size) {
    std::unique_ptr<char[]> a(new (std::nothrow) char[static_cast<std::size_t>(size)]);
    if (a) a[0] = 0;
    return a;
}

}  // namespace

// Expands into a scratch buffer first, then copies at most size - 1 characters into dest. The
// answer is the expander's own, so a cut made by that copy does not show in it. A bad argument or
// a missing expander gives -1.
int cidialog::cqtedialog::expandexpr(char* dest, int size, const char* text) {
    if (!dest || size <= 0 || !text || !*text) return -1;
    dest[0] = 0;
    if (!expander) return -1;
    auto out = area(kexpandsize);
    if (!out) return -1;
    const int rc = expander->expand(out.get(), kexpandsize, text, -1);
    strncpyz(dest, out.get(), size);
    return rc;
}

int cidialog::cqtedialog::validate(const char* text, int, char* clauses, int size, int* count) {
    CWaitCursor wait;
    if (!text || !*text) return 0;
    if (hasnonascii(text)) {
        AfxMessageBox(kspecial);
        return -1;
    }
    auto pieces = area(kclausearea);
    auto expanded = area(kexpandsize);
    auto err = area(kerrsize);
    if (!pieces || !expanded || !err) return -1;
    int n = 0;
    // The text is split twice: once into a private buffer that the checks below walk, and once
    // into the caller's buffer, if one was given. The caller thus receives the clauses as typed,
    // with macros unexpanded.
    if (mxkits::splitcond(&n, pieces.get(), kclausearea, text) == 0 && clauses && size > 0 && count)
        mxkits::splitcond(count, clauses, size, text);
    int answer = 0;
    const char* clause = pieces.get();
    // Clauses lie back to back, each with its own terminator, so "RSI" at offset 0 puts the next
    // one at offset 4. The first failure ends the loop.
    for (int i = 0; i < n && answer == 0; ++i, clause += std::strlen(clause) + 1) {
        if (const int rc = expandexpr(expanded.get(), kexpandsize, clause); rc != 0) {
            const std::string msg = std::strlen(expanded.get()) <= 200
                                        ? std::string("Expression ") + clause + " too long"
                                        : std::string("Expression too long");
            AfxMessageBox(msg.c_str());
            answer = rc;
            break;
        }
        err[0] = 0;
        if (!glob.compileexpr(expanded.get(), vocabcheck, err.get(), kerrsize)) {
            answer = -1;
            showqueryerr(5, 0, err[0] ? err.get() : clause);
        }
    }
    // Without clauses the loop never ran and the answer is still 0, so this case has to be turned
    // into a failure here.
    if (n == 0) {
        answer = -1;
        AfxMessageBox("Please enter a valid expression!");
    }
    return answer;
}

int cidialog::cqtedialog::addexprs(const char* text) {
    CWaitCursor wait;
    if (!text || !*text) return 0;
    auto clauses = area(kclausearea);
    if (!clauses) return -1;
    int n = 0;
    const int rc = validate(text, 0, clauses.get(), kclausearea, &n);
    if (rc == 0 && n > 0) {
        expgrid.lock(0);
        // Without a list window there are no rows to search, and each clause then serves as its
        // own header.
        const int rows = explist.GetSafeHwnd() ? explist.GetItemCount() : 0;
        const char* clause = clauses.get();
        for (int i = 0; i < n; ++i, clause += std::strlen(clause) + 1) {
            // The header and unit of the first expression-list row that
            // names the clause in brackets.
            char header[kheadersize] = "", unit[kunitsize] = "";
            bool found = false;
            // The brackets force a whole-name match: "RSI" is not found in "[RSI14]". A row
            // "Relative Strength [RSI]" matches at offset 18, so the header becomes the 18
            // characters before the bracket, trailing blank included.
            const std::string bracketed = std::string("[") + clause + "]";
            for (int r = 0; r < rows && !found; ++r) {
                const CString name = explist.GetItemText(r, 0);
                const char* at = stristr(name.GetString(), bracketed.c_str());
                if (!at) continue;
                found = true;
                const int len = static_cast<int>(at - name.GetString());
                strncpyz(header, std::string(name.GetString(), static_cast<std::size_t>(len)).c_str());
                strncpyz(unit, explist.GetItemText(r, 1).GetString());
            }
            if (std::strlen(clause) >= static_cast<std::size_t>(kclausemax)) continue;
            if (!found) strncpyz(header, clause);
            expgrid.addexprtext(clause, header, unit, 0, -1, -1);
        }
        expgrid.lock(1);
    }
    // Reached after a failed validation too, when no row was added.
    gridchanged();
    expgrid.Redraw();
    return rc;
}
