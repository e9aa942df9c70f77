#pragma once
// A query dialog's saved state taken and given back: both settings
// ("QuerySelections", "QueryDatesHistory") set to save and restore, the
// state file a single text that save() fills and the dialog's loadstate
// reads. The settings and the host's slot are put back at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "query/cqdhost.h"
#include "query/cqdialog.h"
#include "settings/cwini.h"
#include "textutil/strings.h"

namespace statefix {

struct savedstate {
    cqdhost host = qdhost;
    static std::string& text() {
        static std::string t;
        return t;
    }
    savedstate() {
        EXPECT_EQ(winisettext("On_Merovanix_Start_Up", "QuerySelections", "1"), 0);
        EXPECT_EQ(winisettext("On_Merovanix_Start_Up", "QueryDatesHistory", "1"), 0);
        text().clear();
        qdhost.getsta = [](const char*, char* buf, int size, const char*) {
            if (text().empty()) return -1;
            strncpyz(buf, text().c_str(), size);
            return 0;
        };
    }
    ~savedstate() {
        qdhost = host;
        winidefaults("On_Merovanix_Start_Up");
    }
    savedstate(const savedstate&) = delete;
    savedstate& operator=(const savedstate&) = delete;
    // The dialog's state saved: savestate's answer.
    int save(cqdialog* dlg) {
        char name[cqdialog::ktextsize];
        std::vector<char> t(cqdialog::kcmdmax + 1);
        const int rc =
            dlg->savestate(name, static_cast<int>(sizeof name), t.data(), static_cast<int>(t.size()));
        text() = t.data();
        return rc;
    }
};

}  // namespace statefix
