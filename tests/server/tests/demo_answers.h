#pragma once
// The demo's computed answers as a test asks for them: a demo session
// (demo_session.h) with computed answers on and no delay, a command sent
// as the query queue sends it, its finished queue record, and the sheet
// its work line names, downloaded as the output loader does and read into
// texts.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "demo_session.h"
#include "fields/ffvf.h"
#include "rcs/wrcs.h"

namespace sttest {

// A downloaded sheet: text of every cell ("" empty, real numbers as %.2f,
// dates as yyyymmdd and whole numbers without decimals, "NA").
using grid = std::vector<std::vector<std::string>>;

inline std::string num2(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}
// A date cell (yyyymmdd) and a whole number (a year) as the grid holds them.
inline std::string day(int ymd) { return std::to_string(ymd); }
inline std::string whole(int n) { return std::to_string(n); }

inline grid load(const mxtest::TempDir& dir, const std::string& name) {
    chfvkv::cffvf store(dir.file(name + ".f").c_str(), dir.file(name + ".v").c_str());
    cwrcs sheet(&store);
    grid g;
    if (sheet.load() != 0) return g;
    sheet.sethead(0, 0);
    for (int r = 0; r < sheet.nrows(); ++r) {
        g.emplace_back();
        for (int c = 0; c < sheet.ncols(); ++c) {
            double d = 0;
            int ymd = 0;
            std::int32_t n = 0;
            char t[400] = "";
            if (r == 0 && c == 0)
                g.back().push_back("");
            else if (sheet.getsd(&d, r, c) == 0)
                g.back().push_back(num2(d));
            else if (sheet.getda(&ymd, r, c) == 0)
                g.back().push_back(day(ymd));
            else if (sheet.getsl(&n, r, c) == 0)
                g.back().push_back(whole(n));
            else if (sheet.getst(t, r, c) == 0)
                g.back().push_back(t);
            else
                g.back().push_back("NA");
        }
    }
    sheet.save(0);
    return g;
}

struct DemoAnswers : DemoSession {
    mxtest::TempDir got;
    void SetUp() override {
        DemoSession::SetUp();
        ASSERT_TRUE(sttest::has(login("lg", kPassword).body, "STATUS=OK"));
        srv->brain().set_compute(true, 0);
    }
    // Sends command; the finished record of its key.
    standin::QueueRecord ask(const std::string& command) {
        EXPECT_TRUE(sttest::has(send({command}).body, "STATUS=OK"));
        const auto all = gd("alloutqf", "alloutqf", "zip", "-cmdkey[0]~-aggcmdkey[0]");
        // The newest record of either queue.
        standin::QueueRecord last;
        for (const char* q : {"outq.txt", "aggoutq.txt"})
            for (const auto& r : standin::Brain::parse_queue(member(all.body, q)))
                if (r.cmdkey > last.cmdkey) last = r;
        return last;
    }
    // The sheet the record's work line names, downloaded as the loader does.
    grid sheet(const standin::QueueRecord& rec, std::string* kind = nullptr) {
        if (rec.cmdworks.empty()) return {};
        const std::string& w = rec.cmdworks[0];
        const std::size_t a = w.find("-outdata{|") + 10, b = w.find('|', a), c = w.find('|', b + 1);
        const std::string name = w.substr(a, b - a);
        if (kind) *kind = w.substr(b + 1, c - b - 1);
        const auto zip = gd("rcs", name, "zip", "");
        got.write(name + ".f", member(zip.body, name + ".f"));
        got.write(name + ".v", member(zip.body, name + ".v"));
        return load(got, name);
    }
};

}  // namespace sttest
