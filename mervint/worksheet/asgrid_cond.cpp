// casgrid::condformat: the conditional formatting command. The style is
// given once to the cells that meet the condition; no rule is kept.
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "mfc/wnd/cursor.h"
#include "textutil/ascii.h"
#include "worksheet/asgrid.h"
#include "worksheet/condfmtdlg.h"

namespace {

// The operators in the order the codes are tried.
enum class cmpop { none, eq, gt, lt, ne, ge, le };
constexpr std::pair<const char*, cmpop> kops[] = {{"==", cmpop::eq}, {"> ", cmpop::gt}, {"< ", cmpop::lt},
                                                  {"!=", cmpop::ne}, {">=", cmpop::ge}, {"<=", cmpop::le}};

cmpop findop(const char* code) {
    for (const auto& [text, op] : kops)
        if (code && std::strncmp(code, text, 2) == 0) return op;
    return cmpop::none;
}

// A plain decimal number: optional sign, digits with an optional
// fraction (at least one digit), an optional exponent; nothing else, no
// blanks and no thousands separator. 1 and its value, else 0.
int plainnumber(std::string_view s, double* out) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t start = i;
    std::size_t digits = 0;
    while (i < s.size() && tu::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && tu::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exp = 0;
        while (i < s.size() && tu::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++exp;
        if (exp == 0) return 0;
    }
    if (i != s.size()) return 0;
    double v = 0;
    const auto r = std::from_chars(s.data() + start, s.data() + s.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v)) return 0;
    if (out) *out = s[0] == '-' ? -v : v;
    return 1;
}

template <class T>
bool holds(cmpop op, const T& a, const T& b) {
    switch (op) {
    case cmpop::eq: return a == b;
    case cmpop::gt: return a > b;
    case cmpop::lt: return a < b;
    case cmpop::ne: return a != b;
    case cmpop::ge: return a >= b;
    case cmpop::le: return a <= b;
    case cmpop::none: break;
    }
    return false;
}

// The condition with the parameter already classified.
struct condition {
    cmpop op;
    std::string_view param;
    bool paramnumber;
    double paramvalue;
    bool test(std::string_view value) const {
        double v = 0;
        if (paramnumber && plainnumber(value, &v)) return holds(op, v, paramvalue);
        // The C library's case-sensitive byte order, as strcmp.
        const int c = value.compare(param);
        return holds(op, c, 0);
    }
};

condition makecondition(const char* code, const char* param) {
    condition c{findop(code), param ? param : "", false, 0};
    c.paramnumber = plainnumber(c.param, &c.paramvalue) != 0;
    return c;
}

}  // namespace

int casgrid::condholds(const char* code, const char* value, const char* param) {
    return makecondition(code, param).test(value ? value : "") ? 1 : 0;
}

int casgrid::condscan(const std::vector<CGXRange>& ranges, const char* code, const char* param,
                      const CGXStyle& style) {
    const condition cond = makecondition(code, param);
    if (cond.op == cmpop::none) return 0;
    // The cells are found first and styled afterwards: the walk reads the
    // store that styling writes.
    std::vector<std::pair<ROWCOL, ROWCOL>> hits;
    for (const CGXRange& range : ranges)
        ForEachStoredValue(range, [&](ROWCOL row, ROWCOL col, std::string_view value) {
            // A cell compares by what it shows: a formula by its result.
            if (value.front() == '=' && IsFormulaEngineEnabled()) {
                const CString computed = GetComputedValueRowCol(row, col);
                if (cond.test(std::string_view(computed.GetString(), computed.GetLength())))
                    hits.emplace_back(row, col);
            } else if (cond.test(value)) {
                hits.emplace_back(row, col);
            }
        });
    for (const auto& [row, col] : hits) SetStyleRange(CGXRange(row, col), style, gxOverride);
    return static_cast<int>(hits.size());
}

void casgrid::condformat() {
    CGXConditionalFormatDialog dlg(nullptr, this);
    if (dlg.DoModal() != IDOK) {
        SetFocus();
        return;
    }
    std::vector<CGXRange> ranges;
    if (ismultiple() == 0) {
        const CGXRangeList* list = GetParam()->GetRangeList();
        for (POSITION pos = list->GetHeadPosition(); pos;)
            if (const CGXRange* r = list->GetNext(pos)) ranges.push_back(*r);
    } else if (GetRowCount() > 0 && GetColCount() > 0) {
        ranges.emplace_back(1, 1, GetRowCount(), GetColCount());
    }
    {
        CWaitCursor wait;
        const BOOL was = LockUpdate(TRUE);
        BeginTrans("FormatConditional");
        condscan(ranges, dlg.oper.GetString(), dlg.parameter.GetString(), dlg.style);
        CommitTrans();
        LockUpdate(was);
        Redraw();
    }
    SetFocus();
}
