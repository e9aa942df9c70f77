/*
 * Turns a profile write into one change, which a live batch for the path queues or rewrite puts on
 * disk at once.
 */
#include "win32/ini.h"
#include "win32/ini_store.h"
#include "win32/lasterror.h"
#include "win32/path.h"

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (!section && !key && !value) return TRUE;  // "flush the cache": no write is held back
    if (!section || !file) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string hp = win32::hostpath(file);
    if (hp.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    win32::ini::change c;
    c.section = section;
    c.has_key = key != nullptr;
    if (key) c.key = key;
    // A value without a key counts for nothing: a null key deletes the whole section.
    c.has_value = key && value;
    if (c.has_value) c.value = value;
    if (win32::ini::batch_collect(hp, c)) return TRUE;
    return win32::ini::rewrite(hp, {c}) ? TRUE : FALSE;
}
