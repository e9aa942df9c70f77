#pragma once
// A chart that records every implementation call as a text such as
// xyadd(0, "*", 731, 152.5, "", 0), generated from the command list; each
// implementation answers `answer` (`danswer` for the double commands) and
// first runs `onCall` when set. Numbers print in their shortest exact form,
// whatever the locale. Header only; links mx_chart.
#include <charconv>
#include <functional>
#include <string>
#include <vector>

#include "chart/chartbase.h"

namespace charttest {

inline std::string arg(std::int32_t v) { return std::to_string(v); }
inline std::string arg(std::uint32_t v) { return std::to_string(v) + "u"; }
inline std::string arg(double v) {
    char b[40];
    return std::string(b, std::to_chars(b, b + sizeof b, v).ptr);
}
inline std::string arg(const char* v) { return std::string("\"") + (v ? v : "(null)") + "\""; }

class recorder : public cchartbase {
public:
    std::vector<std::string> calls;
    int answer = 0;
    double danswer = 0;
    std::function<void(recorder&, const char* keyword)> onCall;

    void record(const char* keyword, std::vector<std::string> args) {
        std::string s = std::string(keyword) + "(";
        for (std::size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + args[i];
        calls.push_back(s + ")");
        if (onCall) onCall(*this, keyword);
    }

#define MXC_REC(kind, name, ...) , arg(name)
#define MXC_ANSWER_S answer
#define MXC_ANSWER_I answer
#define MXC_ANSWER_D danswer
#define X(k, keyword, types, result, fwd, args)                              \
    MXC_RESULT_##result keyword(MXC_PARAMS(args)) override {                 \
        record(#keyword, {MXC_TAIL(0 MXC_EACH(MXC_REC, MXC_UNPAREN args))}); \
        return MXC_ANSWER_##result;                                          \
    }
    MX_CHART_COMMANDS(X)
#undef X
#undef MXC_REC
#undef MXC_ANSWER_S
#undef MXC_ANSWER_I
#undef MXC_ANSWER_D
};

}  // namespace charttest
