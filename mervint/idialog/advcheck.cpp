// The Advanced Query tab's check.
#include "idialog/advcheck.h"

#include <cstring>
#include <string>
#include <vector>

#include "idialog/cqtedialog.h"
#include "query/showqueryerr.h"
#include "textutil/strings.h"
#include "textutil/words.h"

using namespace advcheck;

namespace {

// 1 when the header of grid row row (from 1) holds a separator of the
// command's rows or fields.
bool badheader(cidialog::cqtedialog* page, int row) {
    cexpgrid& g = page->getexpgrid();
    // A missing grid window or a row past the grid's end counts as a good header, since there is
    // no header text to object to.
    if (!g.GetSafeHwnd() || row > static_cast<int>(g.GetRowCount())) return false;
    const CString h = g.GetValueRowCol(static_cast<ROWCOL>(row), cexpgrid::kheader);
    return std::strpbrk(h.GetString(), "@#$") != nullptr;
}

// Without a grid window the count is 0, so the row limit in checkadvanced lets the page through.
int rowcount(cidialog::cqtedialog* page) {
    cexpgrid& g = page->getexpgrid();
    return g.GetSafeHwnd() ? static_cast<int>(g.GetRowCount()) : 0;
}

// Each expression of the comma list: an empty one (33) or a bad header (35).
int checklist(cidialog::cqtedialog* page, const char* list) {
    std::vector<char*> words(kmaxexprs);
    // Room for the text plus one terminator for each possible word.
    std::vector<char> space(std::strlen(list) + kmaxexprs + 1);
    int count = 0;
    splitpd(words.data(), &count, kmaxexprs, space.data(), nullptr, static_cast<int>(space.size()), list,
            ",");
    std::vector<char> one(space.size());
    for (int i = 0; i < count; ++i) {
        // Positions are told to the user from 1, and expression n is matched with the header of
        // grid row n: in "a,b" the second word has i = 1 and is checked against row 2.
        const std::string number = std::to_string(i + 1);
        strtrimlr(one.data(), words[i] ? words[i] : "", " \t\r\n");
        if (!one[0]) {
            showqueryerr(33, 0, number.c_str());
            return -2;
        }
        if (badheader(page, i + 1)) {
            showqueryerr(35, 0, number.c_str());
            return -2;
        }
    }
    return 0;
}

}  // namespace

int checkadvanced(cidialog* host) {
    cidialog::cqtedialog* page = host ? host->advpage : nullptr;
    if (!page) {
        showqueryerr(31, 0, "");
        return -1;
    }
    // The vectors start zeroed, so a getter that writes nothing leaves an empty string, which the
    // tests below read as absent.
    std::vector<char> cond(ktext), rows(ktext), list(ktext);
    host->getexpr(cond.data(), ktext);
    host->getexprhead(rows.data(), ktext, list.data(), ktext, "@", "$");
    int result = cond[0] || rows[0] ? 0 : -1;
    if (cond[0] && page->validate(cond.data(), 0, nullptr, 0, nullptr) != 0) return -2;
    // Tested whether or not there are expressions: a grid of 201 rows is refused even when only a
    // condition would be sent.
    if (rowcount(page) > kmaxrows) {
        showqueryerr(14, 0, "Indicator");
        return -2;
    }
    if (rows[0]) {
        // Headers without any row expression carry nothing to compute.
        if (!list[0]) {
            showqueryerr(14, 0, "Indicators");
            return -2;
        }
        // The split runs before the page's token check, so an empty expression or a bad header is
        // reported by its number first.
        if (checklist(page, list.data()) != 0) return -2;
        if (page->validate(list.data(), 0, nullptr, 0, nullptr) != 0) return -2;
        if (std::strpbrk(rows.data(), "{}")) {
            showqueryerr(32, 0, "");
            return -2;
        }
    }
    // Only the nothing-to-send case is still without a message here; each -2 above has returned
    // already.
    if (result == -1) showqueryerr(31, 0, "");
    return result;
}
