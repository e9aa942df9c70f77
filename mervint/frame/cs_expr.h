#pragma once
// cs_expr (expression holder): one expression of the expression language
// kept as text and computed as a whole number. A derived class that keeps
// its text elsewhere overrides getexpr, through which evaluate always takes
// its source (the split layout's size records give their 2000-character
// formulas that way).
//
// evaluate compiles and runs afresh on every call; a text that does not
// compile, or whose run passes ksteps taken jumps and block runs, gives
// -9999, a program without a value or with a text value gives 0, a real
// value is cut toward zero. The text comes with a layout, from outside:
// while it runs the file functions refuse every path. Nothing is kept
// between calls.
#include <cstdint>

class cs_expr {
public:
    static constexpr int ktext = 200;     // the own text: at most 199 characters
    static constexpr int ksource = 2000;  // the source evaluate reads: at most 1999
    static constexpr long kfailed = -9999;
    static constexpr long long ksteps = 100000;

    cs_expr() noexcept = default;
    virtual ~cs_expr() = default;

    // Copies the text into buf (cut to size - 1, always terminated); 0, or
    // -1 for a missing buffer or a size below 1.
    virtual int getexpr(char* buf, int size);
    // Stores at most 199 characters of text (null: ""). 0.
    int setexpr(const char* text) noexcept;
    // The expression's value as described above.
    long evaluate();

protected:
    char text_[ktext] = {};
};
