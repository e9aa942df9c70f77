#pragma once
// crcod (report code) and crcod::crcodbase (report code base): the grouping
// class of the report-code targets and the command target base. Report code
// is a text of lines, one command each ("setrowcount 10",
// "setst R0C0r1c1 'a text'"); a target splits a line into words and
// dispatches its keyword. The base holds the origin, the home cell and the
// last row and column that every cell reference is relative to; the counts
// are derived from them, never stored.
//
// Failure: an unknown keyword, or a known one with the wrong number of
// words, answers -1 and leaves the caller's result variable as it was.
// Nothing throws and nothing is logged. A target owns nothing but its
// splitter; it is used on one thread.
#include <cstdio>
#include <memory>

class crcod {
public:
    virtual ~crcod() = default;

    // Special values of a count in a parsed reference, and of an edge that
    // was not asked for in a resolution.
    static constexpr int kUpTo = -2000;   // "<": from the home up to the position
    static constexpr int kToEnd = -2001;  // ">": from the position to the end
    static constexpr int kAll = -2002;    // "*", or no count given
    static constexpr int kUndefined = -99999999;
    // Nesting of boxes ("X") read at most; deeper boxes stop the reading.
    static constexpr int kMaxBoxDepth = 32;
    // A line of report code with its end characters fits in this many bytes.
    static constexpr int kLineSize = 20000;

    // A parsed reference (modes, counts, offsets; edges as by-products) or
    // a resolved rectangle (absolute first row and column, edges, counts).
    struct range_t {
        int rowmode = 0;  // 0: row counted from the home; 2: from the end
        int colmode = 0;
        int rows = 0;  // count or special value; resolved: rows covered
        int columns = 0;
        int row = 0;  // offset; resolved: first row
        int column = 0;
        int top = 0;
        int left = 0;
        int bottom = 0;
        int right = 0;
    };

    class crcodbase;
    class crcodredir;
    class crcodchart;
    class crcodgrid;

    // True for a metadata line of the report viewer: after leading blanks
    // and tabs its first 8 characters are "yearlist" or its first 12
    // "peercategory", case ignored. Null is not one.
    static bool ismetaline(const char* line) noexcept;

    // Called with each metadata line (trimmed, terminated); ctx is the
    // caller's.
    using metafn = void (*)(void* ctx, const char* line);

    // The reader of report code, the one every reader of ".rcod" text uses
    // (the report viewer's run included). Its line rule:
    //   - a line ends at the first line feed, carriage return or form feed,
    //     so LF, CR LF (with an empty line between the two, which runs as
    //     a line of no words and does nothing), CR alone and FF all end a
    //     line; the last line needs no end, and runs when it holds a byte;
    //   - a line's text is at most kLineSize - 1 characters: the rest of a
    //     longer line, up to its end, is dropped (it never runs as a line
    //     of its own); a zero byte ends the line's text the same way;
    //   - blanks and tabs around a line are cut;
    //   - a metadata line (ismetaline) goes to on_meta (when not null) and
    //     never to the target; every other line, empty ones included, goes
    //     to target.exec, and reading goes on whatever exec answers.
    // Each call holds its own line buffer, so a line whose command reads
    // report code in turn leaves the lines still to come intact.
    // Answers the number of command lines run, or -1 for a null target or
    // text, or without memory for the buffer (size < 0: the text runs to
    // its zero byte).
    static int feedlines(crcodbase* target, const char* text, long long size, metafn on_meta,
                         void* ctx) noexcept;
    // The same over an open file, read in blocks to its end.
    static int feedlines(crcodbase* target, std::FILE* file, metafn on_meta, void* ctx) noexcept;
};

class crcod::crcodbase : public crcod {
public:
    crcodbase() noexcept;
    ~crcodbase() override;
    crcodbase(const crcodbase&) = delete;
    crcodbase& operator=(const crcodbase&) = delete;

    // ---- the virtual operations, in their slot order ----
    // Brackets a run of lines; the base answers 0.
    virtual int begin();
    virtual int end();
    // last row - home row + origin row; the same for columns.
    virtual int getrowcount();
    virtual int getcolcount();
    // -1 and no change while the last row or last column is below 1; else 0.
    virtual int setorig(int row, int col);
    virtual int sethome(int row, int col);
    // last row = n + home row - origin row; answers 0.
    virtual int setrowcount(int n);
    virtual int setcolcount(int n);
    // Puts a text into the cells of a resolved range; the base answers 0.
    virtual int setst(const range_t& range, const char* text);
    // Runs one split line: the base keywords "setrowcount" n,
    // "setcolcount" n, "getrowcount", "getcolcount", "setst" ref text,
    // "setorig" r c, "sethome" r c, each only with exactly its word count.
    // A recognised keyword stores its answer in result and returns it;
    // anything else answers -1 and leaves result alone.
    virtual int dispatch(int& result, int argc, const char* const* argv);
    // Splits one line ("word 2000 wosp 20000 mode sh langc") and returns
    // what dispatch answers; an empty or null line answers -1.
    virtual int exec(int& result, const char* line);

    // ---- references ----
    // Parses a cell reference into ref (modes, counts, offsets; edges as
    // by-products); *end gets where reading stopped. Numbers read as strtol
    // reads them, held to the 32-bit range. Answers 0.
    int parseref(range_t& ref, const char* text, const char** end = nullptr);
    // Resolves a parsed reference against the home and the counts into an
    // absolute rectangle; edges lists the edges wanted ("ltrb"), others get
    // kUndefined. Computed in 64 bits, each edge held to the 32-bit range;
    // rows and columns are 0 or more. Answers 0.
    int resolve(range_t& out, const range_t& ref, const char* edges);
    // Parses text into a cleared scratch record and resolves it with
    // "ltrb" into out; returns &out.
    range_t* range(range_t& out, const char* text);
    // The kind of a count: 0 up to, 1 a number, 2 to the end, 3 all.
    static int rowcountkind(const range_t& ref) noexcept;
    static int colcountkind(const range_t& ref) noexcept;

    int origrow() const noexcept { return origrow_; }
    int origcol() const noexcept { return origcol_; }
    int homerow() const noexcept { return homerow_; }
    int homecol() const noexcept { return homecol_; }
    int lastrow() const noexcept { return lastrow_; }
    int lastcol() const noexcept { return lastcol_; }

    // Words a line is split into at most.
    static constexpr int kMaxWords = 2000;

private:
    struct splitter;
    // Answers 1 when a box nested too deep stopped the reading, else 0.
    int parseref(range_t& ref, const char* text, const char** end, int depth);
    int runsplit(splitter& s, int& result, const char* line);
    int runlocal(int& result, const char* line);

    int origrow_ = 1;
    int origcol_ = 1;
    int homerow_ = 1;
    int homecol_ = 1;
    int lastrow_ = 0;
    int lastcol_ = 0;
    std::unique_ptr<splitter> split_;  // configured once; null when it could not be made
    bool busy_ = false;                // a line of this target is being split
};
