/*
 * Turns bzip2 action and result numbers into constant texts and raw bytes into a quoted text; no
 * state is kept, and numbers outside the tables give "?" instead of an index past their ends.
 */
#include "streams/cz.h"
#include "textutil/escapes.h"

const char* czactname(int action) noexcept {
    switch (action) {
    case 0: return "RUN";
    case 1: return "FLUSH";
    case 2: return "FINISH";
    default: return "?";
    }
}

const char* czresultname(int result) noexcept {
    static const char* const ok[] = {"OK", "RUN_OK", "FLUSH_OK", "FINISH_OK", "STREAM_END"};
    static const char* const err[] = {"SEQUENCE_ERROR", "PARAM_ERROR",      "MEM_ERROR",
                                      "DATA_ERROR",     "DATA_ERROR_MAGIC", "IO_ERROR",
                                      "UNEXPECTED_EOF", "OUTBUFF_FULL",     "CONFIG_ERROR"};
    if (result >= 0 && result <= 4) return ok[result];
    // Negated and shifted by one, so -1 reads err[0] and -9 reads err[8].
    if (result <= -1 && result >= -9) return err[-result - 1];
    return "?";
}

char* czquoted(char* buf, const void* bytes, int n) noexcept {
    int size = 2000;
    return strescape(buf, &size, static_cast<const char*>(bytes), n, "\"");
}
