#pragma once
// cchfdb (chart from database): the stock chart builder. One object serves
// one chart: run() reads a "ChartOnStock" line, fetches the chart template
// (".cht") from the server into the maker's or the user's chart folder,
// asks the server for the data with a "QueryOnStockForChart" command file,
// unpacks the zip of sheet files the server answers and has a stock chart
// (crcscht) over the same control draw the template's series and studies.
//
// Ownership: the control stays the caller's; the template object is the
// builder's. The company master (commaster) that the code lists are
// classified with is made and loaded on first need and then stays for the
// run of the client.
//
// Failure: run answers 0 once the server answered and the chart step was
// reached (also when the stock chart refused the data), otherwise -1 or the
// status of the template fetch or of the date check. The command file, the
// zip and its members never outlive a run. Texts from outside (codes,
// template names, zip members, dates) never reach the command, a path or a
// buffer in a form other than the one checked here: a piece that does not
// fit its text whole ends the run with -1 and a message, nothing is cut.
#include <cstdint>

class CTCHTChart;
class crcscht;
class ctchtfile;

class cchfdb {
public:
    static constexpr int kText = 2000;       // option values, study entries
    static constexpr int kDays = 20000;      // the "-ndays" value
    static constexpr int kName = 200;        // template names, study texts
    static constexpr int kQuery = 20000;     // the query text, the expression list
    static constexpr int kStudies = 5;       // study entries kept
    static constexpr int kCodes = 19;        // company codes kept
    static constexpr int kIndexCodes = 200;  // the index codes text
    static constexpr int kBase = 20;         // the base date text
    static constexpr int kWords = 200;       // words of a split list

    // The message of a run that outgrew its texts or that the stock chart
    // refused.
    static constexpr const char kTooMuch[] =
        "Error in processing chart information.\nPlease reduce the set of selections and try again!";

    explicit cchfdb(CTCHTChart* control) noexcept;
    virtual ~cchfdb();
    cchfdb(const cchfdb&) = delete;
    cchfdb& operator=(const cchfdb&) = delete;

    // The one entry: options, template, query, exchange, drawing. -1 for an
    // empty line.
    int run(const char* line) noexcept;

    // ---- the steps ---------------------------------------------------------
    // Reads the options, fetches and loads the template and writes the
    // company codes text: 0, -1, or the template fetch's status.
    int setopts(const char* text) noexcept;
    // The query text into buf (kQuery bytes at most used) and the accepted
    // code list into accepted: 0, or the status that ends the run (-1 with
    // the message shown, or the date check's status).
    int makequery(char* buf, int size, char* accepted, int asize) noexcept;
    // Index codes of the "Index Relative" studies joined by "|": 0 when
    // some were found, -1 when none, -2 when they do not fit size.
    int getindexcodes(char* buf, int size) noexcept;
    // Kind of a code list split at its first character: 1 empty, more than
    // 200 words, or a master missing; else 2 companies only, 3 indices
    // only, 4 both, 0 neither.
    int getcotype(const char* list) noexcept;
    // The indicator list ("@"-joined records) and the expression list
    // (","-joined expansions) for the accepted list: 0 when either is not
    // empty, -1 when both are, -2 when a list outgrew its size.
    int getexprlists(char* ind, int isize, char* expr, int esize, const char* list) noexcept;
    // The base date of the last "Index Relative" or "Relative Performance"
    // study: 0 when found (cut to size), else -1.
    int getbase100(char* buf, int size) noexcept;
    // Gives the stock chart the template's title, series and studies. 0.
    int addseries(crcscht* chart) noexcept;
    int readcht(crcscht* chart) noexcept;
    // A study entry "name$p1|p2|p3": 0 with the name and one to three
    // parameters filled (each cut to 199 characters); -1 when the entry
    // does not split at "$" into two parts or has no parameter (nothing
    // filled), or more than three (the name only).
    static int splitfunc(const char* entry, char* name, int nsize, char (*params)[kName]) noexcept;
    // The option text of study number n from its template line. 0.
    int getfuncopts(char* buf, int size, int n, const char* line) noexcept;
    // The data series' indicators expanded and joined by "@": 0, or -1 when
    // none expands or the text outgrows size.
    int getdataexprs(char* buf, int size) noexcept;

    // ---- what the options gave (read back by the tests) --------------------
    const char* cocodes() const noexcept { return cocodes_; }
    const char* daterange() const noexcept { return range_; }
    const char* chartpath() const noexcept { return path_; }
    int maker() const noexcept { return maker_; }
    int ndays() const noexcept { return ndays_; }
    int studycount() const noexcept { return nstudies_; }
    const char* study(int i) const noexcept { return i >= 0 && i < kStudies ? studies_[i] : ""; }
    int codecount() const noexcept { return ncodes_; }
    std::int32_t code(int i) const noexcept { return i >= 0 && i < ncodes_ ? codes_[i] : -1; }
    int shexdt() const noexcept { return shexdt_; }
    int islive() const noexcept { return islive_; }
    int showevent() const noexcept { return event_; }
    const ctchtfile& chart() const noexcept { return *tmpl_; }

    // ---- the transfers -------------------------------------------------------
    // What run asks of the server link, answered as the server link's calls
    // of the same names answer. Tests install their own; null restores the
    // server link's.
    struct transfer {
        virtual ~transfer() = default;
        virtual int dfileusingmd5(char* file, int fsize, const char* folder, const char* spec,
                                  int showerr) = 0;
        virtual int downlfileas(const char* target, const char* type, const char* srvname) = 0;
        virtual int ufiletodfile(const char* target, const char* path, const char* type) = 0;
        virtual int strip(const char* zip, const char* pattern, const char* dest, int test, int list) = 0;
        virtual const char* getzipfilelist() = 0;
    };
    static void settransfer(transfer* t) noexcept;

private:
    struct params3 {
        char p[3][kName];
    };
    // The option walk, the date range and the template (cchfdb_opts.cpp).
    void readcodes(const char* value, int* status) noexcept;
    void readstudies(const char* value) noexcept;
    void readrange(const char* value) noexcept;
    int fetchtemplate(const char* cname, const char* uname, const char* tpath) noexcept;
    void writecodes(int status) noexcept;
    // Walks the studies (live entries or the template's) named "Index
    // Relative" (all 0) or also "Relative Performance" (all 1); calls back
    // with the name and the first two parameter values.
    template <typename F>
    void eachrelative(int all, F&& f) noexcept;
    // The company master, made on first need: 0 when loaded.
    static int companymaster() noexcept;
    // The exchange with the server and the drawing (cchfdb_run.cpp).
    int exchange(char* query, int qsize, const char* accepted) noexcept;

    CTCHTChart* control_ = nullptr;
    ctchtfile* tmpl_ = nullptr;
    char path_[kText] = {};
    char cocodes_[kText] = {};
    char range_[kText] = {};
    int maker_ = 0;
    int ndays_ = -1;
    int shexdt_ = 0;
    int islive_ = 0;
    int nstudies_ = -1;
    int event_ = 0;
    char studies_[kStudies][kText] = {};
    std::int32_t codes_[kCodes] = {};
    int ncodes_ = 0;
};
