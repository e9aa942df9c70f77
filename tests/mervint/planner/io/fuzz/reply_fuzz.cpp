// Fuzz entry: any bytes as a validation reply; every record handed on must
// be a rejection with a command and a message or an acceptance.
#include <cstdint>
#include <cstdlib>

#include "planner/io/plreply.h"

namespace {
void check(void*, plio::plverdict v, const plio::plrecord& r) {
    if (v == plio::plverdict::rejected && (r.command.empty() || r.errormsg.empty())) std::abort();
    if (r.command.size() >= 20000 || r.errormsg.size() >= 20000 || r.status.size() >= 200) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    plio::readreplytext(reinterpret_cast<const char*>(data), static_cast<long>(size), check, nullptr);
    return 0;
}
