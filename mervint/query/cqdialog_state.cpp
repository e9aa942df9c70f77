// cqdialog: the saved state of a query kind (its selections and its date
// history) produced at exit and recalled after the first load, as the
// settings "QuerySelections" and "QueryDatesHistory" say: 1 saves and
// restores, 2 saves only, 3 restores and keeps the stored text, anything
// else keeps the stored text and does not restore.
#include <cstdlib>
#include <cstring>

#include "core/cglob.h"
#include "query/cqdialog.h"
#include "settings/cwini.h"
#include "settings/cwinitypes.h"
#include "textutil/strings.h"

namespace {

constexpr char ksection[] = "On_Merovanix_Start_Up";
constexpr char kselections[] = "QuerySelections";
constexpr char khistory[] = "QueryDatesHistory";
constexpr char kpartsep = static_cast<char>(0xDE);
constexpr int kstate = 20000;

// The setting's number; 0 when it is missing.
int setting(const char* key) {
    cwini* item = winifind(ksection, key);
    if (auto* text = dynamic_cast<cwinica*>(item)) return static_cast<int>(text->getlong());
    if (auto* number = dynamic_cast<cwinisi*>(item)) return static_cast<int>(*number->getptr());
    return 0;
}

bool saves(int mode) { return mode == 1 || mode == 2; }
bool restores(int mode) { return mode == 1 || mode == 3; }

}  // namespace

int cqdialog::postload() { return loadstate(); }

int cqdialog::savestate(char* name, int nsize, char* text, int tsize) {
    if (name && nsize > 0) name[0] = 0;
    if (text && tsize > 0) text[0] = 0;
    if (!name || !text || tsize < 2 || !postloaded || static_cast<int>(std::strlen(cmdname)) >= nsize)
        return -1;
    strncpyz(name, cmdname, nsize);
    // The separator and the terminator are kept free.
    const int room = tsize - 1;
    int rc1, rc2;
    if (saves(setting(kselections))) {
        rc1 = cqdialog::getoptions(text, room);
        const int at = static_cast<int>(std::strlen(text));
        if (rc1 == 0) rc1 = getoptions(text + at, room - at);
        if (rc1 != 0) text[at] = 0;
    } else {
        rc1 = qdhost.loadsta ? qdhost.loadsta(text, room, name, getqtopt(), "state") : -1;
    }
    int at = static_cast<int>(std::strlen(text));
    text[at++] = kpartsep;
    text[at] = 0;
    if (saves(setting(khistory)))
        rc2 = gethistory(text + at, tsize - at);
    else
        rc2 = qdhost.loadsta ? qdhost.loadsta(text + at, tsize - at, name, getqtopt(), "history") : -1;
    if (rc2 != 0) text[at] = 0;
    return rc1 == 0 || rc2 == 0 ? 0 : -1;
}

int cqdialog::loadstate() {
    if (!mastersloaded_) return -1;
    clearall();
    char text[kstate + 1] = "";
    const char* qt = getqtopt();
    if (!qdhost.getsta ||
        qdhost.getsta(cmdname, text, static_cast<int>(sizeof text), qt && *qt ? qt : nullptr) != 0)
        return 0;
    char* first = std::strchr(text, kpartsep);
    char* last = std::strrchr(text, kpartsep);
    const char* history = last ? last + 1 : "";
    if (first) *first = 0;
    if (*history && restores(setting(khistory))) {
        restoremode = 2;
        recallcmd(history, 0);
    }
    if (text[0]) {
        if (restores(setting(kselections))) {
            restoremode = 1;
            recallcmd(text, 0);
        }
        layoutoutputopts();
    }
    restoremode = 0;
    return 0;
}
