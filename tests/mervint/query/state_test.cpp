// The saved state of a query dialog: what the query service hands to the
// application's state file at exit and what the dialog recalls after its
// first load, for every value of "QuerySelections" and "QueryDatesHistory";
// a stored text without the separator; a dialog never post-loaded.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/rtc.h"
#include "core/svc/svcquery.h"
#include "query/cqdialog.h"
#include "dlgtest.h"
#include "settings/cwini.h"
#include "textutil/strings.h"

namespace {

constexpr DWORD kchild = WS_CHILD | WS_VISIBLE;
constexpr int kidd = 9980;
const mx::dlg_item kitems[] = {
    {"Button", kchild | BS_AUTORADIOBUTTON | WS_GROUP, 0, cqdialog::kall, "All Companies", 7, 7, 100, 10,
     nullptr, 0, 0},
    {"Button", kchild | BS_AUTORADIOBUTTON, 0, cqdialog::kinos, "Companies in OS", 7, 20, 100, 10, nullptr, 0,
     0},
    {"GXWND", kchild | WS_BORDER, 0, cqdialog::kgrid, "", 110, 7, 200, 60, nullptr, 0, 0},
};
// The dialog class below looks this template up by kidd. It carries just the two radio buttons and
// the grid, and the item count is computed from kitems, so adding a control there needs no second
// edit.
const mx::dlg_template kdialogs[] = {
    {kidd, "State Query", WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 320, 80, false, "MS Sans Serif", 8,
     true, kitems, sizeof kitems / sizeof kitems[0]},
};
const mx::resource_set ktestset = {"statetest", nullptr, 0, kdialogs, 1, nullptr, 0};
// One byte between the selections and the history in a stored text. It is a std::string so that +
// can join it to literals.
const std::string ksep = "\xDE";

// The state file as the application keeps it: name -> text.
std::map<std::string, std::string> store;

// Gives -1 and leaves buf untouched when the name has no entry, or when contained is non-null and
// occurs nowhere in the text. A null contained accepts any entry.
int getsta(const char* name, char* buf, int size, const char* contained) {
    auto it = store.find(name);
    if (it == store.end() || (contained && it->second.find(contained) == std::string::npos)) return -1;
    strncpyz(buf, it->second.c_str(), size);
    return 0;
}

// Splits a stored text at its single separator: part "state" gives what stands before it, any
// other part what follows. No separator, or a second one, is a failure for both parts. contained
// is matched against the whole text before the split, so a match in one half also lets the other
// half through.
int loadsta(char* buf, int size, const char* name, const char* contained, const char* part) {
    char text[20001];
    if (getsta(name, text, sizeof text, contained) != 0) return -1;
    const std::string t = text;
    const std::size_t sep = t.find(ksep);
    if (sep == std::string::npos || t.find(ksep, sep + 1) != std::string::npos) return -1;
    strncpyz(buf, (std::string(part) == "state" ? t.substr(0, sep) : t.substr(sep + 1)).c_str(), size);
    return 0;
}

class leaf : public cqdialog {
public:
    // This command name is the key under which the tests put and expect the record in store.
    leaf() : cqdialog(kidd) { strncpyz(cmdname, "QueryOnState"); }
    const char* qt = "";
    std::vector<std::string> recalled;  // "mode text"
    // A marker for freshly built selections. The "-l{o}" that precedes it in the expected text
    // does not come from this override.
    int getoptions(char* buf, int size) override {
        strncpyz(buf, " -lf{NEW}", size);
        return 0;
    }
    int gethistory(char* buf, int size) override {
        strncpyz(buf, "-hist{NEW}", size);
        return 0;
    }
    const char* getqtopt() override { return qt; }
    // Records restoremode as it stands during the call, which is how the tests tell a recalled
    // selection (1) from a recalled history (2).
    int recallcmd(const char* text, int mode) override {
        recalled.push_back(std::to_string(restoremode) + " " + text + " " + std::to_string(mode));
        return 0;
    }
};

class SavedState : public ::testing::Test {
protected:
    dlgtest::sets res;
    leaf* d = nullptr;
    // The template must be registered before Create, which needs it. A failed ASSERT here skips
    // the test body, but TearDown still runs and deletes the dialog.
    void SetUp() override {
        mx::add_resource_set(&ktestset);
        d = new leaf();
        ASSERT_TRUE(d->Create(kidd, nullptr));
        d->CheckDlgButton(cqdialog::kall, BST_CHECKED);
        qdhost.getsta = getsta;
        qdhost.loadsta = loadsta;
        store.clear();
    }
    void TearDown() override {
        delete d;
        // qdhost outlives the fixture, so a fresh value drops the pointers to this suite's two
        // hooks.
        qdhost = cqdhost{};
        winidefaults("On_Merovanix_Start_Up");
    }
    // ASSERT_EQ needs a function returning void. A failure returns from this helper alone; the
    // calling test goes on.
    static void settings(int selections, int history) {
        ASSERT_EQ(winisettext("On_Merovanix_Start_Up", "QuerySelections", std::to_string(selections).c_str()),
                  0);
        ASSERT_EQ(winisettext("On_Merovanix_Start_Up", "QueryDatesHistory", std::to_string(history).c_str()),
                  0);
    }
    // What the query service answers the application for the dialog.
    std::string saved(int* rc = nullptr) {
        char name[200] = "x", text[20001] = "x";
        const int r = svc::query().getstate(d, name, sizeof name, text, sizeof text);
        if (rc) *rc = r;
        return r == 0 ? std::string(name) + "|" + text : "";
    }
};

TEST_F(SavedState, EverySettingPair) {
    // The setting values as the two lambdas read them: 0 neither saves nor restores, 1 does both,
    // 2 only saves, 3 only restores.
    auto saves = [](int m) { return m == 1 || m == 2; };
    auto restores = [](int m) { return m == 1 || m == 3; };
    for (int s = 0; s <= 3; ++s)
        for (int h = 0; h <= 3; ++h) {
            settings(s, h);
            store["QueryOnState"] = "OLDSEL" + ksep + "OLDHIST";
            d->recalled.clear();
            // Both flags are needed: loadstate gives -1 without the first, and getstate gives -1
            // without the second.
            d->mastersloaded_ = 1;
            d->postloaded = 1;
            // A half that is not to be saved is carried over from the stored text, not dropped.
            // With s=2 and h=3 the answer is "-l{o} -lf{NEW}", the separator, then "OLDHIST".
            const std::string want = "QueryOnState|" + std::string(saves(s) ? "-l{o} -lf{NEW}" : "OLDSEL") +
                                     ksep + (saves(h) ? "-hist{NEW}" : "OLDHIST");
            EXPECT_EQ(saved(), want) << s << h;
            // saved() does not write to store, so the load still sees the old texts.
            EXPECT_EQ(d->loadstate(), 0);
            std::vector<std::string> calls;
            // The history is recalled before the selections, and comparing vectors checks that
            // order. For s=2, h=3 the one call is "2 OLDHIST 0".
            if (restores(h)) calls.push_back("2 OLDHIST 0");
            if (restores(s)) calls.push_back("1 OLDSEL 0");
            EXPECT_EQ(d->recalled, calls) << s << h;
            EXPECT_EQ(d->restoremode, 0);
        }
}

TEST_F(SavedState, TextsAndDialogsThatGiveNothing) {
    settings(1, 1);
    d->mastersloaded_ = 1;
    // Without the separator only the selections come back.
    store["QueryOnState"] = "-l{a} -lf{ONLY}";
    EXPECT_EQ(d->postload(), 0);
    EXPECT_EQ(d->recalled, std::vector<std::string>{"1 -l{a} -lf{ONLY} 0"});
    // A query-type option the stored text lacks: nothing is recalled.
    d->recalled.clear();
    d->qt = "-qt{fc}";
    // The store still holds the text without "-qt{fc}". Finding nothing to recall is no error, so
    // the result stays 0.
    EXPECT_EQ(d->loadstate(), 0);
    EXPECT_TRUE(d->recalled.empty());
    // The option stands only in the selections half, yet the history "B" is recalled too, because
    // loadsta searches the unsplit text.
    store["QueryOnState"] = "-qt{fc} A" + ksep + "B";
    EXPECT_EQ(d->loadstate(), 0);
    EXPECT_EQ(d->recalled, (std::vector<std::string>{"2 B 0", "1 -qt{fc} A 0"}));
    // Before the masters loaded: -1 and nothing cleared.
    d->mastersloaded_ = 0;
    EXPECT_EQ(d->loadstate(), -1);
    // Never post-loaded: no record, the application keeps the older one.
    int rc = 0;
    d->postloaded = 0;
    EXPECT_EQ(saved(&rc), "");
    EXPECT_EQ(rc, -1);
}

}  // namespace
