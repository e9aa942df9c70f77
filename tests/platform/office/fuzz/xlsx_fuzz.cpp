// Fuzz entry of the workbook reader: the bytes are written as a package
// into a private folder and opened with Workbooks().Open; an opened
// workbook is closed again.
//
// The same entry serves two programs: the libFuzzer target (CMake option
// MX_FUZZ) and, in every build, the replay of the checked-in corpus
// (tests/libs/expr/fuzz/replay_main.cpp) as an ordinary test.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "office/xl.h"
#include "tempdir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static mxtest::TempDir dir;
    static office::xl::Application* app = office::xl::Application::Create();
    const std::string path = dir.write("input.xlsx", std::string(reinterpret_cast<const char*>(data), size));
    if (office::xl::Workbook* book = app->Workbooks().Open(path.c_str())) {
        for (int i = 1; i <= book->Sheets().Count(); ++i) book->Sheets().Item(i)->Cells(1, 1).Value();
        book->Close(false);
    }
    return 0;
}
