#pragma once
// csectex (report section executor): runs the user report programs that
// come with a sheet of data. A report is a ".rpt" file in the temporary
// folder whose sections "init", "work" and "fini" are each a program of the
// expression language, compiled and run by itself; a program may run other
// sections by name (executesect). runaws fills a worksheet grid (the grid is
// the target grid of kitgrid.h for the run), runtext lets the program write
// a text file.
//
// The executor keeps for its whole life the five name tables (200 names
// each), the value table of the x names (200 values, all NA when made) and
// the error text, which only grows: each failure appends its message after
// the separator "\n" (four characters: a double quote, a backslash, n and a
// double quote) and the whole text goes to the debug log as "Error : %s".
// When the text would pass kErrText bytes its oldest whole messages are
// dropped, so the newest always fits.
//
// Safety: a run allows its programs to touch only files in the temporary
// folder, the text-output folder ("Text_Dir") and the user's report folder
// (the path guard of expr/pathguard.h, kept by nested runs); a refused path
// is logged as "refused path %s". Sheet and report names are plain file
// names: empty names, names over 199 characters and names holding "/",
// "\\", ".." or a control character are refused. One top-level run takes
// at most stepbudget() taken jumps and block runs; past it the program is
// stopped, the run fails and "Report stopped: too many steps" is appended.
// executesect nests at most kMaxNesting deep.
//
// One thread (the UI thread). Failures answer -1 or a non-zero status.
#include "expr/scope.h"
#include "expr/slots.h"

namespace cab {
class cbase;
}
namespace ckv {
class kv_t;
}
class CGXGridCore;

namespace crepex {

class csectex {
public:
    static constexpr int kErrText = 20000;  // bytes of the error text
    static constexpr int kLine = 2000;      // bytes of the compile line buffer
    static constexpr int kMaxNesting = 32;  // executesect depth
    static constexpr int kName = 199;       // characters of a sheet or report name
    static constexpr long long kStepBudget = 200000000;

    csectex() noexcept;
    virtual ~csectex();
    csectex(const csectex&) = delete;
    csectex& operator=(const csectex&) = delete;

    // Construction in place: empty name tables, every value NA, empty
    // error text. Answers this.
    csectex* init() noexcept;

    // Fills grid from the sheet's part files "<tmp>\sheet.f"/".v" with the
    // report "<tmp>\report.rpt". 0, or -1 / a section's status; a failure
    // with an error text shows the whole text in the grid (10 x 10 cells,
    // (1,1) to (9,9) covered).
    int runaws(CGXGridCore* grid, const char* sheet, const char* report) noexcept;
    // Runs the report for a text output: "dumpfname" is dump, "fopenmode"
    // "a+" for mode 1, else "w". Errors reach the debug log only.
    int runtext(const char* dump, const char* report, const char* sheet, int mode) noexcept;
    // Runs "init", then "work" when "init" gave 0 (else -1), then "fini"
    // (its status ignored). -1 when the ".rpt" file cannot be read.
    int run(const char* name) noexcept;
    // Compiles and runs one section of the open report. -1 when it is not
    // indexed; else the status of execab.
    int execsect(const char* name) noexcept;
    // execsect for a running program: -1 beyond kMaxNesting.
    int execnested(const char* name) noexcept;
    // Compiles and runs the section text of the stream: the compile status,
    // or when that is 0 the run status (-1 when the run was stopped).
    int execab(cab::cbase* section) noexcept;

    // Number and text variables by name (entered in the x table when
    // absent): the name's slot, or -1 when the tables are full.
    int setctxnum(const char* name, int value) noexcept;
    int setctxstr(const char* name, const char* text) noexcept;
    // Items split at the text's first character, fields at "|": "num|n|5"
    // and "str|t|a|b" set variables; anything else is ignored. 0.
    int setcontext(const char* text) noexcept;

    // The value of an x name, or null.
    const ckv::kv_t* ctxvalue(const char* name) noexcept;
    const char* errtext() const noexcept { return err_; }
    // Appends a message to the error text.
    void adderror(const char* message) noexcept;

    // The executor whose run is active (innermost), or null.
    static csectex* running() noexcept;
    // The client's one executor (the one getcsectex answers), made on
    // first use; destroyone releases it.
    static csectex* one() noexcept;
    static void destroyone() noexcept;
    // The step budget of a top-level run; tests set a small one (0: the
    // standard budget).
    static long long stepbudget() noexcept;
    static void setstepbudget(long long steps) noexcept;
    // 1 when a sheet or report name is a plain file name.
    static int plainname(const char* name) noexcept;

    // The step count of the run, for the counting machine (csectex_sect.cpp).
    long long steps = 0;
    int stopped = 0;

private:
    friend struct sectreader;
    int prepare(const char* sheet, char* context, int size) noexcept;
    void resetcontext() noexcept;
    int readsectchar(cab::cbase* section) noexcept;
    int slotof(const char* name) noexcept;

    cevsymtabs names_;
    cevslots values_;
    char err_[kErrText] = {};
    int errlen_ = 0;
    char line_[kLine] = {};
    int linepos_ = 0;
    int depth_ = 0;  // nested sections
    int runs_ = 0;   // nested runs
};

}  // namespace crepex
