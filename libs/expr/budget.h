#pragma once
// budget (a run kept within bounds): what a host needs to run a text it did
// not write, such as a server's template or a layout file, without letting
// it touch files or loop without end.
//  - cbudgetex, a machine that counts its steps (taken jumps and block runs;
//    every block run ends with a stop, so "While", "For" and "Loop" are
//    counted too) and stops the run past its budget: the run faults
//    ("step budget spent"), `result` is ER and spent() tells why.
//  - cnopaths, a scope in which the kits' file functions refuse every path
//    (expr/pathguard.h): they answer their failure and touch nothing. The
//    guard installed before the scope comes back at its end, so a scope
//    inside a report run leaves the report's own guard in force after it.
#include "expr/cex.h"
#include "expr/pathguard.h"

namespace cev {

class cbudgetex : public cex {
public:
    // A budget of steps over the machine's runs until restart() (0 or
    // below: 1).
    cbudgetex(cprog* prog, ckv::cv_t* data, ckv::cv_t* xval, long long budget) noexcept;

    // True once a run was stopped by the budget.
    bool spent() const noexcept { return spent_; }
    // The steps counted so far.
    long long steps() const noexcept { return steps_; }
    // A fresh count and budget.
    void restart() noexcept {
        steps_ = 0;
        spent_ = false;
    }

    void x_jr() noexcept override;
    void x_jrf() noexcept override;
    void x_jrt() noexcept override;
    void x_jrft() noexcept override;
    void x_jrcmp() noexcept override;
    void x_ljr() noexcept override;
    void x_stop() noexcept override;

private:
    // False (and the whole run stopped) once the budget is spent.
    bool step() noexcept;
    long long budget_, steps_ = 0;
    bool spent_ = false;
};

// Every path refused while it lives.
class cnopaths {
public:
    cnopaths() noexcept;
    ~cnopaths();
    cnopaths(const cnopaths&) = delete;
    cnopaths& operator=(const cnopaths&) = delete;

private:
    pathguardfn old_ = nullptr;
    void* oldcontext_ = nullptr;
};

}  // namespace cev
