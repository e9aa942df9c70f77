// The executor's state: construction, the error text, the context
// variables and the process-wide executor.
#include "csectex.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "textutil/ascii.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "values/kv.h"

namespace crepex {

namespace {

// Keeps the executor's error text and its context variables. A variable lives in two parts: names_
// maps the name to an 'x' entry whose val1 is a slot number, and values_ holds the value in that
// slot. setcontext cuts its text into items and fields and stores each through setctxnum or
// setctxstr, which get the slot from slotof; ctxvalue looks up the same way but creates nothing.
// gOne and gBudget are shared by the whole process without a lock.
constexpr char kSeparator[] = "\"\\n\"";  // a double quote, a backslash, n, a double quote
constexpr int kSepLen = 4;
constexpr int kContextText = 19999;
constexpr int kContextItems = 200;
constexpr int kContextFields = 20;
constexpr int kStrValue = 199;

csectex* gOne = nullptr;
long long gBudget = 0;

// Splits text at sep into at most max parts, the last taking the rest.
std::vector<std::string> splitat(const std::string& text, char sep, int max) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        // With max 2, "a|b|c" gives "a" and "b|c". Empty parts are kept, so an empty text gives
        // one empty part.
        const std::size_t at =
            static_cast<int>(out.size()) + 1 < max ? text.find(sep, from) : std::string::npos;
        out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return out;
        from = at + 1;
    }
}

// Leading blanks, a sign, then the digits up to the first other character;
// 0 without digits.
int leadingint(const std::string& s) noexcept {
    std::size_t i = 0;
    while (i < s.size() && tu::isblank(s[i])) ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    long long v = 0;
    // v stops growing once it reaches 2^31, so it never exceeds 21474836479 and cannot overflow
    // however many digits follow.
    for (; i < s.size() && tu::isdigit(static_cast<unsigned char>(s[i])); ++i)
        if (v < 0x80000000LL) v = v * 10 + (s[i] - '0');
    if (neg) v = -v;
    // Cut to the int range after the sign is applied: "99999999999" gives 2147483647, and
    // -2147483648 is still reached.
    if (v > 0x7fffffffLL) v = 0x7fffffffLL;
    if (v < -0x80000000LL) v = -0x80000000LL;
    return static_cast<int>(v);
}

}  // namespace

csectex::csectex() noexcept = default;
csectex::~csectex() {
    if (gOne == this) gOne = nullptr;
}

csectex* csectex::init() noexcept {
    // Destroyed and built again in the same place, which empties the name table; the values are
    // cleared as well, since no name leads to them any more.
    names_.~cevsymtabs();
    new (&names_) cevsymtabs();
    for (int i = 0; i < values_.count; ++i) values_.items[i].clear();
    err_[0] = 0;
    errlen_ = 0;
    line_[0] = 0;
    linepos_ = 0;
    return this;
}

void csectex::adderror(const char* message) noexcept {
    if (!message) message = "";
    int len = static_cast<int>(std::strlen(message));
    if (len > kErrText - 1) len = kErrText - 1;
    // Drops the oldest whole messages until the new one fits.
    while (errlen_ > 0 && errlen_ + kSepLen + len > kErrText - 1) {
        // No separator means a single message is left, so the whole text is dropped.
        const char* sep = std::strstr(err_, kSeparator);
        if (!sep) {
            errlen_ = 0;
            break;
        }
        const int cut = static_cast<int>(sep - err_) + kSepLen;
        std::memmove(err_, err_ + cut, static_cast<std::size_t>(errlen_ - cut));
        errlen_ -= cut;
        // The end mark is written anew each round, because the next strstr and the length test
        // rely on it.
        err_[errlen_] = 0;
    }
    if (errlen_ > 0) {
        std::memcpy(err_ + errlen_, kSeparator, kSepLen);
        errlen_ += kSepLen;
    }
    std::memcpy(err_ + errlen_, message, static_cast<std::size_t>(len));
    errlen_ += len;
    err_[errlen_] = 0;
    dlog("Error : %s", err_);
}

int csectex::slotof(const char* name) noexcept {
    if (!name || !*name) return -1;
    cev::symtab_t* tab = nullptr;
    cev::sym_t* entry = nullptr;
    char letter = 0;
    int index = -1;
    // A name known under another letter is no context variable, so it gets an 'x' entry of its
    // own.
    if (!names_.find(name, &tab, &index, &entry, &letter) || letter != 'x') {
        index = names_.addx(name, 0, 1);
        if (index < 0) return -1;
        entry = &names_.x->entries[index];
    }
    return entry && entry->val1 >= 0 && entry->val1 < values_.count ? entry->val1 : -1;
}

int csectex::setctxnum(const char* name, int value) noexcept {
    const int slot = slotof(name);
    if (slot < 0) return -1;
    values_.items[slot].clear();
    values_.items[slot].setsn_si(value);
    return slot;
}

int csectex::setctxstr(const char* name, const char* text) noexcept {
    const int slot = slotof(name);
    if (slot < 0) return -1;
    values_.items[slot].clear();
    values_.items[slot].setst(text ? text : "");
    return slot;
}

const ckv::kv_t* csectex::ctxvalue(const char* name) noexcept {
    cev::symtab_t* tab = nullptr;
    cev::sym_t* entry = nullptr;
    char letter = 0;
    int index = -1;
    if (!name || !names_.find(name, &tab, &index, &entry, &letter) || letter != 'x' || !entry) return nullptr;
    return entry->val1 >= 0 && entry->val1 < values_.count ? &values_.items[entry->val1] : nullptr;
}

int csectex::setcontext(const char* text) noexcept {
    std::string t(text ? text : "");
    if (t.size() > kContextText) t.resize(kContextText);
    if (t.empty()) {
        dlog("No context var to be set");
        return 0;
    }
    // The first character of the text is the item separator: ";num|a|5;str|b|x|y" sets a to 5 and
    // b to "x|y".
    std::vector<std::string> items = splitat(t.substr(1), t[0], kContextItems);
    if (items.size() == 1 && items[0].empty()) {
        dlog("No context var to be set");
        return 0;
    }
    for (const std::string& item : items) {
        const std::vector<std::string> f = splitat(item, '|', kContextFields);
        // num needs exactly three fields and str at least two, so "str|b" sets an empty text.
        // Other items are skipped without a message.
        if (f.size() == 3 && strieq(f[0].c_str(), "num")) {
            setctxnum(f[1].c_str(), leadingint(f[2]));
        } else if (f.size() >= 2 && strieq(f[0].c_str(), "str")) {
            std::string v;
            // The value itself may hold bars: the fields after the name are joined again with the
            // bars that splitat took out.
            for (std::size_t i = 2; i < f.size(); ++i) v += (i > 2 ? "|" : "") + f[i];
            if (v.size() > kStrValue) v.resize(kStrValue);
            setctxstr(f[1].c_str(), v.c_str());
        }
    }
    return 0;
}

// Answers 1 for a name of 1 to kName characters without slashes, control characters or two dots in
// a row; "a..b" is refused too.
int csectex::plainname(const char* name) noexcept {
    if (!name || !*name || std::strlen(name) > kName || std::strstr(name, "..")) return 0;
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\' || tu::iscntrl(static_cast<unsigned char>(*p))) return 0;
    return 1;
}

csectex* csectex::one() noexcept {
    // Answers null when memory runs out, and the next call tries again.
    if (!gOne) gOne = new (std::nothrow) csectex();
    return gOne;
}
void csectex::destroyone() noexcept {
    delete gOne;
    gOne = nullptr;
}

// A budget of zero or less brings back kStepBudget.
long long csectex::stepbudget() noexcept { return gBudget > 0 ? gBudget : kStepBudget; }
void csectex::setstepbudget(long long steps) noexcept { gBudget = steps; }

}  // namespace crepex
