// Fuzz entry of the queue-file counts: the input is one queue file, counted
// as finished commands and as pending ones, and each line is searched for
// the output field.
#include <cstdint>
#include <string>

#include "core/ncount.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    const std::string path = mxfuzz::scratch() + "/outq.txt";
    if (!mxfuzz::putfile(path, data, size)) return 0;
    notify::countnewoutputs(path.c_str());
    int processing = 0;
    notify::countqueued(&processing, path.c_str());
    const mxfuzz::part text = mxfuzz::makepart(data, size);
    char value[8];
    notify::getoutdata(value, sizeof value, text.c(), "-outdata");
    return 0;
}
