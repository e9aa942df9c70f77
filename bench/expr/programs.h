#pragma once
// The hand-assembled programs the expression benchmarks run: globals s (0)
// and i (1), externals a (0) and b (1).
namespace exprbench {

// s = 0; for (i = 0; i < 1000000; i++) s += i * 2 % 7; s
inline const char* const kLoopAsm =
    "$ggr 0\n$zero\n$asgn\n$pop\n$ggr 1\n$zero\n$asgn\n$pop\n"
    ":1 $ggv 1\n$sii 1000000\n$clt\n$jrf :2\n"
    "$ggr 0\n$ggv 0\n$ggv 1\n$sii 2\n$mul\n$sii 7\n$mod\n$add\n$asgn\n$pop\n"
    "$ggr 1\n$ggv 1\n$pone\n$add\n$asgn\n$pop\n$jr :1\n"
    ":2 $ggv 0\n$pope\n$stop\n";
// (a - b) / a * 100, run once per row.
inline const char* const kRowAsm = "$gxv 0\n$gxv 1\n$sub\n$gxv 0\n$div\n$sii 100\n$mul\n$pope\n$stop\n";
constexpr int kRows = 100000;

}  // namespace exprbench
