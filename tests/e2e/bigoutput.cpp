// The big output: its sheet pair and its queue record.
#include "bigoutput.h"

#include <fstream>
#include <utility>

#include "fields/ffvf.h"
#include "server/packing.h"
#include "rcs/wrcs.h"

namespace e2e {

namespace {

// A number of its place (splitmix64 of the cell's index).
std::uint32_t mixed(int r, int c) {
    // The index r * kbigcols + c differs for every cell as long as c stays below kbigcols: row 2,
    // column 3 gives 27. The 64-bit unsigned steps wrap by definition, so a cell's number is the
    // same on every run.
    std::uint64_t z =
        static_cast<std::uint64_t>(r) * kbigcols + static_cast<std::uint64_t>(c) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

}  // namespace

std::string big_code(int r) { return std::to_string(100000 + r); }

// The factor scatters neighbouring rows: row 2 gives 15838, row 13 gives 102947 - 100003 = 2944.
std::string big_company(int r) { return "Company " + std::to_string(r * 7919 % 100003); }

double big_number(int r, int c) {
    const std::uint32_t x = mixed(r, c);
    // If x is 1234567, a real column gets 234567 / 100.0 = 2345.67 and an integer column 34567,
    // which is whole and so survives write_big_pair's cast to int32.
    return big_real(c) ? (x % 1000000) / 100.0 : static_cast<double>(x % 100000);
}

bool write_big_pair(const std::string& base, int rows) {
    const std::string f = base + ".f", v = base + ".v";
    chfvkv::cffvf files(f.c_str(), v.c_str());
    cwrcs w(&files);
    if (w.load() != 0) return false;
    w.setfr(2);
    w.setfc(2);
    w.sethr(1);
    w.sethc(1);
    w.applyspec();
    w.sethead(0, 0);
    for (int c = 2; c < kbigcols; ++c) {
        w.setst(0, c, ("ind" + std::to_string(c)).c_str());
        w.setst(1, c, ("Indicator " + std::to_string(c)).c_str());
    }
    // r is the sheet row, past the two heading rows, so 30000 rows fill 2 to 30001; tests pass the
    // same r to the big_ functions to recompute a cell.
    for (int r = 2; r < rows + 2; ++r) {
        w.setst(r, 0, big_code(r).c_str());
        w.setst(r, 1, big_company(r).c_str());
        for (int c = 2; c < kbigcols; ++c) {
            if (big_real(c))
                w.setsd(r, c, big_number(r, c));
            else
                w.setsl(r, c, static_cast<std::int32_t>(big_number(r, c)));
        }
    }
    return w.save(0) == 0;
}

std::string add_big_output(const std::string& fixture, int rows) {
    const std::string base = fixture + "/results/" + kbigname;
    if (!write_big_pair(base, rows)) return "cannot write the big sheet pair";
    // The pair's archive is made now, as a server makes it when the query
    // ends, not while the client waits for its download.
    std::string f, v;
    // The && chain reads both halves before either is moved into the archive, and stops at the
    // first failure. Members carry bare names, without the results folder.
    if (!standin::read_file(base + ".f", f) || !standin::read_file(base + ".v", v) ||
        !standin::write_file(base + ".zip",
                             standin::zip_pack({{std::string(kbigname) + ".f", std::move(f)},
                                                {std::string(kbigname) + ".v", std::move(v)}})))
        return "cannot write the big sheet pair's archive";
    // Appending keeps the records already queued; the new one names its output by kbigname, as the
    // files above are named.
    std::ofstream q(fixture + "/queues/outq.txt", std::ios::app);
    q << "SOCU\ncmdkey=2\ncommand=QueryOnFinanceStatements -l{o} -ol{} -exprlist{sales|||Rs. Crore} "
         "-refyear{202503}\n"
         "qtcmdtxt=Annual Financial Statements: "
      << rows
      << " rows\nstatus=OK\nerrormsg=\n"
         "cmdwork=-work{displaydata} -outdata{|"
      << kbigname
      << "|Company Sheet|Annual Financial Statements|0}\n"
         "time=20260105 10:16:02|20260105 10:16:09\ndbupdttime=20260105_101609\nEOCU\n";
    return q ? "" : "cannot add the queue record";
}

}  // namespace e2e
