// The schedule of investments dialog's paste over an investment master of
// 100,000 names (index "mricink2" by name):
// - BM_pastenames: cinvstdlg::matchnames with 10,000 pasted names (mixed
//   case, blanks around, one in ten unknown) against the same pieces
//   upper-cased and looked up in a std::map of upper-cased names (target
//   ratio <= 3).
// Both sides must give the same rows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "common/platmain.h"
#include "groupq/invstdlg.h"
#include "mfc/base/resources.h"
#include "recol/master.h"
#include "textutil/ascii.h"

// Creates a master of names together with a map of the same names, and one long pasted text that
// both sides have to resolve. The dialog's matchnames goes through the master's name index, while
// mapnames cuts the text itself and asks the map. Both append result rows in the order of the
// text, so the two vectors can be compared directly.
extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

constexpr int kNames = 100000, kPasted = 10000;

// 7919 shares no factor with 100,000, so the numbers 0 to 99,999 each occur once, in scattered
// order: name(1) holds 007919. The largest argument used is 9,998 * 13 = 129,974, whose product of
// about 1.03 billion still fits an int.
std::string name(int i) {
    char b[64];
    std::snprintf(b, sizeof b, "COMPANY %06d INVESTMENTS LTD", (i * 7919) % kNames);
    return b;
}

struct fixture {
    mxbench::scratch dir{"groupq-paste"};
    crecol::cmaster master;
    int ndx = -1, namecol = -1, codecol = -1;
    std::map<std::string, int> names;  // the baseline's
    std::string text;
    fixture() {
        std::string s =
            "!!schemasize nrec 1 ndx 2 ncol 3 nseg 2 nssp 400 ntyp 3\n"
            "!!schema |mricinv|mr_invest_entity_name string l60|mr_invest_entity_cocode si|ndxpos si|"
            "*mricink1 mr_invest_entity_cocode|#mricink2 ^ndxpos mr_invest_entity_name\n"
            "!!datasize " +
            std::to_string(kNames) + "\n!!specline |mr_invest_entity_name|mr_invest_entity_cocode\n";
        for (int i = 0; i < kNames; ++i) {
            s += "!!dataline |" + name(i) + "|" + std::to_string(i + 1) + "\n";
            // The map holds the same code, i + 1, as the data line, so the rows of both sides can
            // match to the letter.
            names.emplace(name(i), i + 1);
        }
        const std::string path = dir.path("mricinv.dt");
        mxbench::writefile(path, s.data(), s.size());
        master.reset(path.c_str());
        if (master.load() != 0) mxbench::fail("no master");
        ndx = master.findndx("mricink2");
        namecol = master.findcol("mr_invest_entity_name");
        codecol = master.findcol("mr_invest_entity_cocode");
        if (ndx < 0 || namecol < 0 || codecol < 0) mxbench::fail("no index or column");
        for (int i = 0; i < kPasted; ++i) {
            // Every i ending in 9 gives an unknown name, 1,000 in all. The others step through the
            // master by 13 and never repeat a name.
            std::string n = i % 10 == 9 ? "NO SUCH NAME " + std::to_string(i) : name(i * 13);
            if (i % 2) n[1] = static_cast<char>(tu::tolower(static_cast<unsigned char>(n[1])));
            // Varies the blanks and separators: two of three pieces get a leading blank, and every
            // fourth ends in a blank and a line break instead of a bar.
            text += (i % 3 ? " " : "") + n + (i % 4 ? "|" : " \r\n");
        }
    }
};

// The baseline: the same pieces, upper-cased, looked up in the map.
void mapnames(const fixture& f, std::vector<std::string>* rows) {
    std::string piece;
    for (std::size_t at = 0; at < f.text.size();) {
        std::size_t end = f.text.find_first_of("|\n", at);
        if (end == std::string::npos) end = f.text.size();
        piece.assign(f.text, at, end - at);
        at = end + 1;
        // The carriage return has to go before the trimming, which knows only blanks and tabs:
        // "NAME \r" would otherwise keep its tail and not be found.
        if (const std::size_t eol = piece.find('\r'); eol != std::string::npos) piece.resize(eol);
        const std::size_t first = piece.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        piece = piece.substr(first, piece.find_last_not_of(" \t") - first + 1);
        for (char& c : piece) c = static_cast<char>(tu::toupper(static_cast<unsigned char>(c)));
        const auto it = f.names.find(piece);
        if (it == f.names.end()) continue;
        // Uses the spelling of the master and not the pasted one. The first piece gives
        // "|~|0||COMPANY 000000 INVESTMENTS LTD~1".
        rows->push_back("|~|0||" + it->first + "~" + std::to_string(it->second));
    }
}

void BM_pastenames(benchmark::State& state) {
    fixture f;
    std::vector<std::string> ours, base;
    mxbench::interleave(
        state,
        [&] {
            ours.clear();
            if (cinvstdlg::matchnames(f.master, f.ndx, f.namecol, f.codecol, f.text, &ours) < 0)
                mxbench::fail("the name index does not open");
        },
        [&] {
            base.clear();
            mapnames(f, &base);
        },
        {.after = [&] {
            // 10,000 pieces less the 1,000 unknown ones leave 9,000 rows, so two equally empty
            // results do not pass.
            if (ours != base || ours.size() != static_cast<std::size_t>(kPasted - kPasted / 10))
                mxbench::fail("rows differ: %zu / %zu", ours.size(), base.size());
        }});
    mxbench::target(state, 3);
}
BENCHMARK(BM_pastenames)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) { return mxbench::appmain(argc, argv, {&res_common, &res_client}); }
