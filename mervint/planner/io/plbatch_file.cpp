// plbatch_file: the local batch file, built aside and moved into place.
#include "planner/io/plbatch.h"

#include "streams/ckdf.h"
#include "win32/files.h"

namespace plio {

// Builds and moves the batch as a run of steps in which the first failure stops the rest and
// control still reaches the cleanup.
int savebtfile(std::string_view text, const char* plain, const char* kdf, const char* target) noexcept {
    if (!target || !*target || !kdf || !*kdf || writetext(plain, text) != 0) return -1;
    tkdf<4> k;
    const bool built = k.setpath(kdf) == 0 && k.unlinkfile() == 0 && k.create() == 0 &&
                       k.addf("ubatch", plain) == 0 && k.umd5() == 0;
    // MOVEFILE_COPY_ALLOWED lets the move reach a target on another volume by copying.
    const bool moved = built && MoveFileExA(kdf, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED);
    win32::remove(plain);
    if (!moved) win32::remove(kdf);
    return moved ? 0 : -2;
}

}  // namespace plio
