// The registry and the ini files: every item written in one batch, every
// item read with its fallback.
#include "settings/cwini.h"
#include "textutil/strings.h"
#include "win32/ini.h"

int cwini::cwini2ini::visit(cwini* item) noexcept {
    item->totext(text_);
    WritePrivateProfileStringA(item->section(), item->key(), text_, path_);
    return 0;
}

int cwini::cini2wini::visit(cwini* item) noexcept {
    char fallback[ktext];
    if (usedefaults_) {
        strncpyz(fallback, item->defaulttext());
    } else {
        item->totext(fallback);
    }
    GetPrivateProfileStringA(item->section(), item->key(), fallback, text_, sizeof text_, path_);
    winisettext(item->section(), item->key(), text_);
    return 0;
}

int winiwrite(const char* path) noexcept {
    if (!path || !*path) return 0;
    try {
        // One lock, one read and one rename for the whole list, so a reader
        // of the same file (the notifier) never meets half a save.
        win32::IniBatch batch(path);
        cwini::cwini2ini v(path);
        winiwalk(v);
        batch.commit();
    } catch (...) {
        // A batch that cannot be kept (no memory) writes nothing.
    }
    return 0;
}

int winiread(const char* path, int usedefaults) noexcept {
    if (!path) return 0;
    cwini::cini2wini v(path, usedefaults);
    winiwalk(v);
    return 0;
}
