// Evaluating a compiled formula, and the functions.
#include <strings.h>

#include <algorithm>
#include <cmath>

#include "grid/formula/gxformula_impl.h"

namespace gxf {

namespace {

// The functions, by number.
enum Fn : unsigned char {
    fSUM,
    fAVG,
    fCOUNT,
    fSTD,
    fSTDP,
    fVAR,
    fVARP,
    fMEDIAN,
    fMIN,
    fMAX,
    fQUARTILE,
    fPERCENTILE,
    fABS,
    fROUND,
    fINT,
    fSQRT,
    fPOWER,
    fEXP,
    fLN,
    fLOG10,
    fIF,
    fAND,
    fOR,
    fNOT,
    fPRODUCT,
};

// callfn checks the argument count against these limits before a function runs, so the functions
// can read their required arguments without testing for them.
struct FnName {
    const char* name;
    Fn fn;
    int minargs, maxargs;  // -1: any number
};
// A compiled call holds a row number of this table, not an Fn. The two differ after the second
// name for the average: COUNT is row 3 while fCOUNT is 2.
constexpr FnName kFns[] = {
    {"SUM", fSUM, 1, -1},
    {"AVG", fAVG, 1, -1},
    {"AVERAGE", fAVG, 1, -1},
    {"COUNT", fCOUNT, 1, -1},
    {"STD", fSTD, 1, -1},
    {"STDEV", fSTD, 1, -1},
    {"STDP", fSTDP, 1, -1},
    {"VAR", fVAR, 1, -1},
    {"VARP", fVARP, 1, -1},
    {"MEDIAN", fMEDIAN, 1, -1},
    {"MIN", fMIN, 1, -1},
    {"MAX", fMAX, 1, -1},
    {"QUARTILE", fQUARTILE, 2, 2},
    {"PERCENTILE", fPERCENTILE, 2, 2},
    {"ABS", fABS, 1, 1},
    {"ROUND", fROUND, 1, 2},
    {"INT", fINT, 1, 1},
    {"SQRT", fSQRT, 1, 1},
    {"POWER", fPOWER, 2, 2},
    {"EXP", fEXP, 1, 1},
    {"LN", fLN, 1, 1},
    {"LOG10", fLOG10, 1, 1},
    {"IF", fIF, 2, 3},
    {"AND", fAND, 1, -1},
    {"OR", fOR, 1, -1},
    {"NOT", fNOT, 1, 1},
    {"PRODUCT", fPRODUCT, 1, -1},
};

// A value on the evaluation stack: a value, or a reference to cells.
struct Item {
    // Not meaningful when isref is set. A reference stays unresolved until it is used, so that
    // aggregates still see the whole range and not one value.
    Value v;
    bool isref = false;
    Rect rc;
};

// Turns an infinite or undefined result into an error in one place, so the arithmetic can compute
// first and be checked afterwards: EXP(1000) overflows and becomes Err::num.
Value num(double x) { return std::isfinite(x) ? Value::ofnum(x) : Value::oferr(Err::num); }

// A stack machine: operands come before their operator, so 2*3 pushes 2, then 3, and the
// multiplication leaves 6 in their place. The stack is borrowed and holds leftovers after a run,
// which the next run clears.
class Eval {
public:
    Eval(const Engine::Impl& s, std::vector<Item>& stack) : s_(s), st_(stack) {}

    Value run(const Formula& f) {
        const Program& p = f.prog;
        if (!p.ok) return Value::oferr(Err::name);
        st_.clear();
        for (const Node& n : p.nodes) step(n, p);
        // A well formed program leaves exactly one item; anything else is answered as an error.
        if (st_.size() != 1) return Value::oferr(Err::name);
        Value v = scalar(st_.back());
        // A formula that just refers to an empty cell shows 0, not nothing.
        if (v.kind == Value::empty) return Value::ofnum(0);
        return v;
    }

private:
    const Engine::Impl& s_;
    std::vector<Item>& st_;

    void push(Value v) {
        Item it;
        it.v = std::move(v);
        st_.push_back(std::move(it));
    }

    // The value of an item used as one value: one cell's value; a range of
    // more than one cell is "#VALUE!".
    Value scalar(const Item& it) const {
        if (!it.isref) return it.v;
        if (it.rc.r1 != it.rc.r2 || it.rc.c1 != it.rc.c2) return Value::oferr(Err::value);
        // The stored result can be taken as it is, because visit computes the precedents before it
        // evaluates the formula.
        return s_.cellvalue(it.rc.r1, it.rc.c1);
    }

    // A value as a number: empty 0, a text that is wholly a number.
    static Err tonum(const Value& v, double* x) {
        switch (v.kind) {
        case Value::empty: *x = 0; return Err::none;
        case Value::number: *x = v.num; return Err::none;
        case Value::text: return wholenumber(v.str.c_str(), x) ? Err::none : Err::value;
        // An error keeps its own code on the way through, so the reader sees the first cause and
        // not a general #VALUE!.
        default: return v.err;
        }
    }

    // An error would come out as an empty text here, so binop sorts errors out before it joins or
    // compares.
    static std::string totext(const Value& v) {
        if (v.kind == Value::number) return numtext(v.num);
        return v.kind == Value::text ? v.str : std::string();
    }

    // -1, 0, 1: numbers by value, texts ignoring case, a number before a
    // text; an empty cell is 0 against a number and "" against a text.
    static int compare(const Value& a, const Value& b) {
        // An empty cell takes the kind of the other side. Against "a" it is the text "" and comes
        // first; two empty cells are compared as numbers and are equal.
        const bool at = a.kind == Value::text || (a.kind == Value::empty && b.kind == Value::text);
        const bool bt = b.kind == Value::text || (b.kind == Value::empty && a.kind == Value::text);
        // A number stands before any text whatever they look like, so 5 is less than the text "3".
        if (at != bt) return at ? 1 : -1;
        if (at) {
            const int r = strcasecmp(totext(a).c_str(), totext(b).c_str());
            // strcasecmp may return any size of number, and this brings it to -1, 0 or 1.
            return (r > 0) - (r < 0);
        }
        const double x = a.kind == Value::number ? a.num : 0, y = b.kind == Value::number ? b.num : 0;
        return (x > y) - (x < y);
    }

    void step(const Node& n, const Program& p) {
        switch (n.op) {
        case Op::num: push(Value::ofnum(n.num)); return;
        case Op::str: push(Value::oftext(p.strs[n.idx])); return;
        case Op::err: push(Value::oferr(n.err)); return;
        case Op::name: push(Value::oferr(Err::name)); return;
        case Op::ref:
        case Op::range: {
            Item it;
            // The rectangle is pushed without reading cells; the operator or function that takes
            // it decides whether a range is allowed.
            it.isref = true;
            it.rc = n.rc;
            st_.push_back(it);
            return;
        }
        case Op::neg: {
            const Value v = scalar(st_.back());
            double x = 0;
            const Err e = tonum(v, &x);
            // The whole item is replaced, not just its value: with isref left set, the result
            // would be read as the old reference.
            st_.back() = Item{};
            st_.back().v = e != Err::none ? Value::oferr(e) : num(-x);
            return;
        }
        case Op::call: call(n); return;
        default: binop(n.op); return;
        }
    }

    void binop(Op op) {
        // The right operand lies on top and is popped; the left one stays and its place takes the
        // result. When both are errors, the left one is answered.
        const Value b = scalar(st_.back());
        st_.pop_back();
        const Value a = scalar(st_.back());
        Value r;
        if (a.kind == Value::error)
            r = a;
        else if (b.kind == Value::error)
            r = b;
        else if (op == Op::cat)
            r = Value::oftext(totext(a) + totext(b));
        else if (op >= Op::eq && op <= Op::ge) {
            // The test above relies on the six comparison operators standing together in Op, from
            // eq to ge.
            const int c = compare(a, b);
            const bool t = op == Op::eq   ? c == 0
                           : op == Op::ne ? c != 0
                           : op == Op::lt ? c < 0
                           : op == Op::gt ? c > 0
                           : op == Op::le ? c <= 0
                                          : c >= 0;
            r = Value::ofnum(t ? 1 : 0);
        } else {
            // What is left after the four basic operators is the power. Zero to a negative power
            // is a division by zero, and a negative base with a fractional exponent is undefined,
            // which num turns into Err::num.
            double x = 0, y = 0;
            Err e = tonum(a, &x);
            if (e == Err::none) e = tonum(b, &y);
            if (e != Err::none)
                r = Value::oferr(e);
            else if (op == Op::add)
                r = num(x + y);
            else if (op == Op::sub)
                r = num(x - y);
            else if (op == Op::mul)
                r = num(x * y);
            else if (op == Op::div)
                r = y == 0 ? Value::oferr(Err::div0) : num(x / y);
            else if (x == 0 && y < 0)
                r = Value::oferr(Err::div0);
            else
                r = num(std::pow(x, y));
        }
        st_.back() = Item{};
        st_.back().v = std::move(r);
    }

    // The numbers of aggregate arguments: inside references only numbers
    // count (empty cells and texts are passed over); a value given
    // directly counts when it is a number or wholly a number. The first
    // error met is answered.
    Err numbers(const Item* args, int n, std::vector<double>& out, bool skiperrors = false) const {
        for (int i = 0; i < n; ++i) {
            const Item& a = args[i];
            if (a.isref) {
                // The callback cannot return from numbers, so the first error is held here and the
                // walk over the cells runs to its end.
                Err first = Err::none;
                s_.eachcell(a.rc, [&](int r, int c, const Cell&) {
                    // Read through cellvalue because the cell itself does not hold a formula's
                    // result.
                    const Value& v = s_.cellvalue(r, c);
                    if (v.kind == Value::number)
                        out.push_back(v.num);
                    else if (v.kind == Value::error && first == Err::none && !skiperrors)
                        first = v.err;
                });
                if (first != Err::none) return first;
                continue;
            }
            double x = 0;
            switch (a.v.kind) {
            case Value::number: out.push_back(a.v.num); break;
            case Value::text:
                if (!wholenumber(a.v.str.c_str(), &x)) {
                    // This leaves the switch, so the text is not counted: COUNT(1,"x","2") gives
                    // 2.
                    if (skiperrors) break;
                    return Err::value;
                }
                out.push_back(x);
                break;
            case Value::error:
                if (!skiperrors) return a.v.err;
                break;
            default: break;
            }
        }
        return Err::none;
    }

    static double sum(const std::vector<double>& v) {
        double s = 0;
        for (double x : v) s += x;
        return s;
    }

    // Sum of squared deviations from the mean.
    static double squares(const std::vector<double>& v) {
        // The list must not be empty, since its size is the divisor; aggregate tests the size
        // before calling.
        const double m = sum(v) / static_cast<double>(v.size());
        double s = 0;
        for (double x : v) s += (x - m) * (x - m);
        return s;
    }

    static Value percentile(std::vector<double>& v, double p) {
        // Written as a negation so that an undefined p is refused as well.
        if (v.empty() || !(p >= 0 && p <= 1)) return Value::oferr(Err::num);
        std::sort(v.begin(), v.end());
        // The position falls between two sorted values and is interpolated: for 10, 20, 30, 40 and
        // p 0.25, h is 0.75 and the answer is 10 + 0.75 * 10 = 17.5. The list is sorted in place.
        const double h = (static_cast<double>(v.size()) - 1) * p;
        const size_t k = static_cast<size_t>(std::floor(h));
        // With p 1, or a single value, there is no next element to interpolate towards.
        if (k + 1 >= v.size()) return num(v[k]);
        return num(v[k] + (h - static_cast<double>(k)) * (v[k + 1] - v[k]));
    }

    Value aggregate(Fn fn, const Item* a, int n) const {
        std::vector<double> v;
        // COUNT alone passes over errors; for the other aggregates one error decides the result.
        const Err e = numbers(a, n, v, fn == fCOUNT);
        if (e != Err::none) return Value::oferr(e);
        const double cnt = static_cast<double>(v.size());
        switch (fn) {
        case fSUM: return num(sum(v));
        case fCOUNT: return Value::ofnum(cnt);
        case fAVG: return v.empty() ? Value::oferr(Err::div0) : num(sum(v) / cnt);
        // The sample forms divide by one less than the count and so need two values. For 2, 4, 6
        // the squared deviations add up to 8, so VAR is 4 and VARP 8/3.
        case fSTD: return v.size() < 2 ? Value::oferr(Err::div0) : num(std::sqrt(squares(v) / (cnt - 1)));
        case fVAR: return v.size() < 2 ? Value::oferr(Err::div0) : num(squares(v) / (cnt - 1));
        case fSTDP: return v.empty() ? Value::oferr(Err::div0) : num(std::sqrt(squares(v) / cnt));
        case fVARP: return v.empty() ? Value::oferr(Err::div0) : num(squares(v) / cnt);
        case fMEDIAN: return percentile(v, 0.5);
        case fMIN: return v.empty() ? Value::ofnum(0) : num(*std::min_element(v.begin(), v.end()));
        case fMAX: return v.empty() ? Value::ofnum(0) : num(*std::max_element(v.begin(), v.end()));
        case fPRODUCT: {
            if (v.empty()) return Value::ofnum(0);
            double p = 1;
            for (double x : v) p *= x;
            return num(p);
        }
        default: return Value::oferr(Err::name);
        }
    }

    // A logical value of AND and OR: references give their numbers only;
    // none at all is "#VALUE!".
    Value logical(Fn fn, const Item* a, int n) const {
        std::vector<double> v;
        for (int i = 0; i < n; ++i) {
            if (a[i].isref) {
                // Texts in referenced cells are passed over, whereas a text given directly must be
                // a number or the call fails.
                const Err e = numbers(a + i, 1, v);
                if (e != Err::none) return Value::oferr(e);
                continue;
            }
            double x = 0;
            const Err e = tonum(a[i].v, &x);
            if (e != Err::none) return Value::oferr(e);
            v.push_back(x);
        }
        if (v.empty()) return Value::oferr(Err::value);
        // Starts from the value that does not decide the result: true for AND, false for OR.
        // Arguments were all read before this, so an error wins even when an earlier argument
        // would have settled it.
        bool r = fn == fAND;
        for (double x : v) r = fn == fAND ? (r && x != 0) : (r || x != 0);
        return Value::ofnum(r ? 1 : 0);
    }

    Value math(Fn fn, const Item* a, int n) const {
        double x = 0, y = 0;
        Err e = tonum(scalar(a[0]), &x);
        // Without a second argument y stays 0, so ROUND with one argument rounds to a whole
        // number.
        if (e == Err::none && n > 1) e = tonum(scalar(a[1]), &y);
        if (e != Err::none) return Value::oferr(e);
        switch (fn) {
        case fABS: return num(std::fabs(x));
        // Rounds down, not towards zero: -2.5 gives -3.
        case fINT: return num(std::floor(x));
        case fROUND: {
            // Keeps the power of ten below within the range of a double.
            if (y > 300 || y < -300) return Value::oferr(Err::num);
            const double m = std::pow(10.0, std::trunc(y));
            // ROUND(1234,-2) has m 0.01: 12.34 rounds to 12, which is 1200 again after the
            // division.
            const double r = std::round(x * m) / m;  // halves away from zero
            // Scaling a very large x can overflow; such a number has no decimals left to round, so
            // it is returned unchanged.
            return num(std::isfinite(r) ? r : x);
        }
        case fSQRT: return x < 0 ? Value::oferr(Err::num) : num(std::sqrt(x));
        case fPOWER:
            if (x == 0 && y < 0) return Value::oferr(Err::div0);
            return num(std::pow(x, y));
        case fEXP: return num(std::exp(x));
        case fLN: return x <= 0 ? Value::oferr(Err::num) : num(std::log(x));
        case fLOG10: return x <= 0 ? Value::oferr(Err::num) : num(std::log10(x));
        case fNOT: return Value::ofnum(x == 0 ? 1 : 0);
        default: return Value::oferr(Err::name);
        }
    }

    Value callfn(const Node& n, const Item* a) const {
        if (n.fn >= sizeof kFns / sizeof kFns[0]) return Value::oferr(Err::name);
        const FnName& f = kFns[n.fn];
        const int argc = n.argc;
        if (argc < f.minargs || (f.maxargs >= 0 && argc > f.maxargs)) return Value::oferr(Err::value);
        switch (f.fn) {
        case fQUARTILE:
        case fPERCENTILE: {
            std::vector<double> v;
            // Only the first argument is data; the second is read as one value and may not be a
            // larger range.
            const Err e = numbers(a, 1, v);
            if (e != Err::none) return Value::oferr(e);
            double k = 0;
            const Err ke = tonum(scalar(a[1]), &k);
            if (ke != Err::none) return Value::oferr(ke);
            if (f.fn == fQUARTILE) {
                // A fraction is cut off first, so 1.9 asks for quartile 1 and becomes 0.25.
                k = std::trunc(k);
                if (k < 0 || k > 4) return Value::oferr(Err::num);
                k /= 4;
            }
            return percentile(v, k);
        }
        case fIF: {
            double c = 0;
            const Err e = tonum(scalar(a[0]), &c);
            if (e != Err::none) return Value::oferr(e);
            // Without a third argument there is no a[2] to read, so a false condition gives 0.
            if (c == 0 && argc < 3) return Value::ofnum(0);
            // Both branches were worked out before the call. Only the chosen one is looked at, so
            // an error in the other does not reach the result.
            Value r = scalar(a[c != 0 ? 1 : 2]);
            return r.kind == Value::empty ? Value::ofnum(0) : r;
        }
        case fAND:
        case fOR: return logical(f.fn, a, argc);
        case fABS:
        case fROUND:
        case fINT:
        case fSQRT:
        case fPOWER:
        case fEXP:
        case fLN:
        case fLOG10:
        case fNOT: return math(f.fn, a, argc);
        default: return aggregate(f.fn, a, argc);
        }
    }

    void call(const Node& n) {
        // The arguments are the top argc items, in the order written. callfn reads them in place,
        // so the result must be finished before the resize drops them, and nothing may be pushed
        // meanwhile.
        const size_t base = st_.size() - n.argc;
        Value r = callfn(n, st_.data() + base);
        st_.resize(base);
        push(std::move(r));
    }
};

}  // namespace

// Answers the row in kFns, which callfn later uses as its index, or -1 for an unknown name. Case
// is ignored.
int findfn(const std::string& name) noexcept {
    for (const FnName& f : kFns)
        if (strcasecmp(f.name, name.c_str()) == 0) return static_cast<int>(&f - kFns);
    return -1;
}

// Only computes; storing the result and setting the state are left to visit.
Value Engine::Impl::evaluate(const Formula& f) {
    ++evals;
    // The stack is scratch kept by the thread: a recalculation evaluates
    // formula after formula, and none calls another's evaluation.
    static thread_local std::vector<Item> stack;
    Eval e(*this, stack);
    Value v = e.run(f);
    constexpr size_t kKeep = 256;
    // Clearing would keep the storage, so an unusually large stack is swapped for an empty one.
    if (stack.capacity() > kKeep) std::vector<Item>().swap(stack);
    return v;
}

}  // namespace gxf
