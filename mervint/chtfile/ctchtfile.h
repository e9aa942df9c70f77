#pragma once
// ctchtfile (chart template file): one technical chart template in memory,
// read from and written to a ".cht" file. A template names the number of
// companies (single or multiple), a date range, a frequency, a title, up to
// five data series (indicator, plot type, plot position, plot title) and up
// to five studies (indicator, source series number, plot type, position,
// title and up to three parameters held as tagged values).
//
// A file is lines of option text ("-maxidata{2}", "-dataindicator{...}
// ...") whose bytes pass through the scrambling stream cfenc. The object
// owns every field (fixed arrays; a text field holds at most its width less
// one character) and its fifteen parameter values. Nothing throws: file
// operations answer 0, -1 (cannot read or write) or -2 (the product check
// refused the file). Counts are kept between 0 and 5, a study's parameter
// count between 0 and 3.
//
// The product check needs the application's template-check override (the
// switch /m) and its display name; this library sees neither the
// application nor windows, so the application hands both over once at
// start-up (setcheckoverride, setdisplayname) and the check's message box
// goes through the UI table (MessageBoxA).
#include <cstddef>
#include <cstdint>

#include "values/kv.h"

class ctchtfile {
public:
    static constexpr int kseries = 5;               // data series at most
    static constexpr int kstudies = 5;              // studies at most
    static constexpr int kparams = 3;               // parameters of a study at most
    static constexpr int kprodid = 20;              // product id, terminator included
    static constexpr int ktext = 200;               // every other text field
    static constexpr int kline = 2000;              // a file line or piece, terminator included
    static constexpr int kparamtext = 20;           // the text form a loaded text parameter keeps
    static constexpr char kindfile[] = "tmpl.dat";  // the indicator file a load starts with

    struct series_t {
        char indicator[ktext];
        char pltype[ktext];
        char plpos[ktext];
        char pltitle[ktext];
    };
    struct study_t {
        char indicator[ktext];
        std::int32_t srcdata;
        char pltype[ktext];
        char plpos[ktext];
        char pltitle[ktext];
        char ptext[kparams][ktext];  // the text form of a text parameter
        ckv::kv_t params[kparams];
        std::int32_t maxp;
    };

    ctchtfile() noexcept;
    ~ctchtfile() = default;
    ctchtfile(const ctchtfile&) = delete;
    ctchtfile& operator=(const ctchtfile&) = delete;

    // ---- files ----
    // Reads the template at path (maker: whether it is a maker template; the
    // load does not use it). -1 when the file cannot be opened (the object
    // unchanged); else the object is emptied, the indicator file becomes
    // "tmpl.dat" marked as the maker's, and the lines are parsed (pieces of
    // at most 1999 bytes) until one answers -2 (the product check refused
    // it; what was read before stays). Answers the last line's answer.
    int load(const char* path, int maker = 0) noexcept;
    // Writes the template to path through cfenc. The text goes into a fresh
    // file in path's folder that then replaces path, so a failed write
    // leaves the old file whole. 0, or -1 (nothing changed at path).
    int save(const char* path) noexcept;
    // The plain text save writes (every line ended by "\n").
    int text(char* buf, int size) const noexcept;
    // Every field zero or empty, the parameters empty. 0.
    int clear() noexcept;

    // ---- product check ----
    // 0 when the override is set or name equals the display name (case
    // ignored); else the message box "The chart template was not made for
    // %s." with the display name and -1. number and id are not compared.
    static int checkproduct(std::int32_t number, const char* id, const char* name) noexcept;
    // The application's override (nonzero: every file passes) and display
    // name (null: the identity table's "appname", "Merovan" by default).
    static void setcheckoverride(int on) noexcept;
    static void setdisplayname(const char* name) noexcept;
    static int checkoverride() noexcept;
    static const char* displayname() noexcept;

    // ---- header ----
    int setids(std::int32_t number, const char* id, const char* name) noexcept;
    // Any out-parameter may be null; id takes kprodid bytes, name ktext.
    int getids(std::int32_t* number, char* id, char* name) const noexcept;

    // ---- fields (setters answer 0; texts are cut to their fields) ----
    // Companies: 0 single, 1 multiple (any nonzero value is 1).
    int setncos(std::int32_t n) noexcept;
    std::int32_t getncos(std::int32_t* out = nullptr) const noexcept;
    int setdaterange(const char* t) noexcept;
    const char* getdaterange() const noexcept { return daterange; }
    char* getdaterange(char* buf, int size) const noexcept;
    int setfreq(const char* t) noexcept;
    const char* getfreq() const noexcept { return freq; }
    char* getfreq(char* buf, int size) const noexcept;
    int settitle(const char* t) noexcept;
    const char* gettitle() const noexcept { return title; }
    char* gettitle(char* buf, int size) const noexcept;

    // Series count, kept between 0 and 5.
    int setmaxidata(std::int32_t n) noexcept;
    std::int32_t getmaxidata(std::int32_t* out = nullptr) const noexcept;
    // Series i (below the count; other indexes: nothing stored or copied,
    // the text getters answer "" and the copying ones null).
    int setdataind(int i, const char* t) noexcept;
    int setdatapltype(int i, const char* t) noexcept;
    int setdataplpos(int i, const char* t) noexcept;
    int setdatapltitle(int i, const char* t) noexcept;
    const char* getdataind(int i) const noexcept;
    const char* getdatapltype(int i) const noexcept;
    const char* getdataplpos(int i) const noexcept;
    const char* getdatapltitle(int i) const noexcept;
    char* getdataind(int i, char* buf, int size) const noexcept;
    char* getdatapltype(int i, char* buf, int size) const noexcept;
    char* getdataplpos(int i, char* buf, int size) const noexcept;
    char* getdatapltitle(int i, char* buf, int size) const noexcept;

    // Study count, kept between 0 and 5; study j as the series above.
    int setmaxifunc(std::int32_t n) noexcept;
    std::int32_t getmaxifunc(std::int32_t* out = nullptr) const noexcept;
    int setfuncind(int j, const char* t) noexcept;
    int setfuncsrcdata(int j, std::int32_t n) noexcept;
    int setfuncpltype(int j, const char* t) noexcept;
    int setfuncplpos(int j, const char* t) noexcept;
    int setfuncpltitle(int j, const char* t) noexcept;
    // Parameter count, kept between 0 and 3.
    int setfuncmaxp(int j, std::int32_t n) noexcept;
    const char* getfuncind(int j) const noexcept;
    std::int32_t getfuncsrcdata(int j, std::int32_t* out = nullptr) const noexcept;
    const char* getfuncpltype(int j) const noexcept;
    const char* getfuncplpos(int j) const noexcept;
    const char* getfuncpltitle(int j) const noexcept;
    std::int32_t getfuncmaxp(int j, std::int32_t* out = nullptr) const noexcept;
    char* getfuncind(int j, char* buf, int size) const noexcept;
    char* getfuncpltype(int j, char* buf, int size) const noexcept;
    char* getfuncplpos(int j, char* buf, int size) const noexcept;
    char* getfuncpltitle(int j, char* buf, int size) const noexcept;
    // Copies the three values into study j (a text also becomes the text
    // form, cut to its field). A null value empties that parameter.
    int setfparams(int j, const ckv::kv_t* p1, const ckv::kv_t* p2, const ckv::kv_t* p3) noexcept;
    // Fills as many of the three as the study's parameter count (null ones
    // skipped): a text parameter as a text made from its text form, any
    // other kind as a copy. The rest stay untouched.
    int getfparams(int j, ckv::kv_t* p1, ckv::kv_t* p2, ckv::kv_t* p3) const noexcept;

    // The indicator file (never written to a file) and its maker mark.
    int setindfile(const char* t) noexcept;
    const char* getindfile() const noexcept { return indfile; }
    // Copies at most size-1 characters; null buf: nothing.
    char* getindfile(char* buf, int size) const noexcept;
    int setindmaker(int maker) noexcept;
    int getindmaker(int* out = nullptr) const noexcept;

    // The records themselves, for readers that walk them (index below 5).
    const series_t& series(int i) const noexcept { return data[i]; }
    const study_t& study(int j) const noexcept { return funcs[j]; }

private:
    // One line of the file: 0, or -2 when the product check refused it.
    int parseline(const char* line) noexcept;
    void parseseries(const char* line) noexcept;
    void parsestudy(const char* line) noexcept;
    bool seriesok(int i) const noexcept { return i >= 0 && i < maxidata; }
    bool studyok(int j) const noexcept { return j >= 0 && j < maxifunc; }

    std::int32_t tmplid = 0;
    char prodid[kprodid];
    char prodname[ktext];
    std::int32_t ncos = 0;
    char daterange[ktext];
    char freq[ktext];
    series_t data[kseries];
    std::int32_t maxidata = 0;
    study_t funcs[kstudies];
    std::int32_t maxifunc = 0;
    char title[ktext];
    char indfile[ktext];
    std::int32_t indmaker = 0;

    // The running numbers of the load in progress.
    int curseries = 0;
    int curstudy = 0;
};
