// The query state file: lookups by name, the merge with the open query
// dialogs' states (every record kept, whatever its size), the rename over
// the old file, and the upload to the stand-in.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "apptest.h"
#include "core/cglob.h"
#include "core/vu/cvu.h"
#include "textutil/dlog.h"
#include "textutil/strwarn.h"

namespace {

using apptest::AppTest;

// Builds one record as the file stores it: rec("other", "abc") gives "@other|3|abc" and a newline.
// The size counts the payload's bytes without that newline.
std::string rec(const std::string& name, const std::string& payload) {
    return "@" + name + "|" + std::to_string(payload.size()) + "|" + payload + "\n";
}

// A query dialog unit with (or without) a window.
struct dialog : cvu::cv {
    CWnd wnd;
    std::string name, state;
    // The base constructor puts the unit on the query list that savesta() walks, so a dialog takes
    // part in the merge for as long as it exists.
    dialog(const std::string& n, const std::string& s, bool window)
        : cvu::cv(cvu::kquerylist), name(n), state(s) {
        if (window) wnd.CreateEx(0, nullptr, n.c_str(), WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    }
    // Succeeds even for a unit without a window; the caller can tell only by the missing handle in
    // the CWnd.
    int getcwnd(CWnd** out) noexcept override {
        *out = &wnd;
        return 0;
    }
};

// The query framework's state operation over those units.
struct queries : svcquery {
    queries() { svc::install(static_cast<svcquery*>(this)); }
    ~queries() override { svc::install(static_cast<svcquery*>(nullptr)); }
    // The cast holds because dialog is the only kind of unit these tests put on the query list.
    // Both texts are cut to the sizes the caller gives.
    int getstate(cvu::cv* unit, char* name, int nsize, char* state, int ssize) override {
        auto* d = static_cast<dialog*>(unit);
        std::snprintf(name, static_cast<std::size_t>(nsize), "%s", d->name.c_str());
        std::snprintf(state, static_cast<std::size_t>(ssize), "%s", d->state.c_str());
        return 0;
    }
};

struct StaFile : AppTest {
    queries q;
    std::string path() const { return std::string(glob.profiledir) + "/merovanix.sta"; }
    // Binary mode keeps the bytes as given, and the temporary stream is closed before the call
    // returns, so the file can be read at once.
    void put(const std::string& bytes) { std::ofstream(path(), std::ios::binary) << bytes; }
    std::string get() const { return mxtest::TempDir::read(path()); }
};

// The byte 0xDE parts the state from the history. The letter after the escape must not be a hex
// digit, or the compiler would take it into the escape. Two names differ only in case, so that the
// contained text has something to choose between.
const std::string kfile = rec("QueryA", "s1\xDEh1") + rec("other", "abc") + rec("querya", "s2\xDEh2 more") +
                          rec("Plain", "no separator");

TEST_F(StaFile, Lookups) {
    put(kfile);
    const struct {
        const char* name;
        const char* contained;
        int rc;
        std::string found;
    } rows[] = {
        {"QUERYA", nullptr, 0, "s1\xDEh1"}, {"querya", "h2", 0, "s2\xDEh2 more"},
        {"QueryA", "zz", -1, ""},           {"Other", "", 0, "abc"},
        {"Missing", nullptr, -1, ""},       {"", nullptr, -1, ""},
    };
    // Names match without regard to case and the first match wins: "querya" alone finds s1. With
    // "h2" the first record is passed over and the second is returned. An empty contained text
    // acts like none.
    for (const auto& r : rows) {
        // Filled beforehand to show that a failed lookup empties the buffer.
        char buf[100] = "dirty";
        EXPECT_EQ(app.findsta(r.name, buf, sizeof buf, r.contained), r.rc) << r.name;
        EXPECT_EQ(std::string(buf), r.found) << r.name;
    }
    // Exactly room for "abc" and its terminator.
    char small[4];
    EXPECT_EQ(app.getquerystate("other", small, sizeof small, nullptr), 0);
    EXPECT_STREQ(small, "abc");
    // With a size of 3 only two characters fit, and the call still returns 0, so the caller is not
    // told of the cut.
    EXPECT_EQ(app.getsta("Plain", small, 3, nullptr), 0);
    EXPECT_STREQ(small, "no") << "cut to the buffer";

    const struct {
        const char* name;
        const char* contained;
        const char* part;
        int rc;
        const char* got;
    } parts[] = {
        {"querya", nullptr, "state", 0, "s1"},       {"querya", nullptr, "history", 0, "h1"},
        {"querya", "more", "history", 0, "h2 more"}, {"Plain", nullptr, "state", -1, ""},
        {"querya", nullptr, "other", -1, ""},        {"nothing", nullptr, "state", -1, ""},
    };
    // A part is found only if the record has the separator, so "Plain" fails although its record
    // exists; a part name other than state or history fails too.
    for (const auto& p : parts) {
        char buf[100] = "dirty";
        EXPECT_EQ(app.loadsta(buf, sizeof buf, p.name, p.contained, p.part), p.rc) << p.name << " " << p.part;
        EXPECT_STREQ(buf, p.got) << p.name << " " << p.part;
    }
    std::filesystem::remove(path());
    char buf[10] = "dirty";
    EXPECT_EQ(app.findsta("querya", buf, sizeof buf, nullptr), -1) << "missing file";
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(app.loadsta(buf, sizeof buf, "querya", nullptr, "state"), -1);
}

// Every old record survives the merge byte for byte, whatever the count or
// sizes; the open dialogs' records come first and replace their names.
TEST_F(StaFile, MergeKeepsEveryRecord) {
    std::string old;
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int i = 0; i < 90; ++i) old += rec("R" + std::to_string(i), "payload " + std::to_string(i));
    MX_STRING_WARNINGS_ON
    const std::string big(25000, 'x');
    // Together with the 25,000-byte payload this shows that neither a name nor a payload is cut to
    // some fixed buffer.
    const std::string longname(300, 'N');
    old += rec("Big", big) + rec(longname, "long name") + rec("QueryA", "old\xDEstate") + rec("Tail", "t");
    put(old + "@Cut|50|short");  // a record cut short at the end is dropped
    // The first two have the same name apart from case; both are written, and both replace the old
    // QueryA. The third has no window, so the old Tail record stays.
    dialog a("QUERYA", "new a", true), b("querya", "new b", true), hidden("Tail", "hidden", false);
    EXPECT_EQ(app.savesta(), 0);
    // The open dialogs in the order of their unit list, the one without a
    // window left out.
    std::string want;
    // The expected order is read from the unit list itself, so the test does not depend on whether
    // new units join at the front or the back.
    cvu::cudlr units(cvu::kquerylist);
    for (std::intptr_t it = units.first(); !units.isnone(it); it = units.rightof(it)) {
        auto* d = static_cast<dialog*>(cvu::tocv(it));
        if (d != &hidden) want += rec(d->name, d->state);
    }
    // Both records have the same length, 16 bytes each, so 32 bytes prove that the walk met both
    // dialogs and left the hidden one out.
    ASSERT_EQ(want.size(), rec("QUERYA", "new a").size() * 2);
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int i = 0; i < 90; ++i) want += rec("R" + std::to_string(i), "payload " + std::to_string(i));
    MX_STRING_WARNINGS_ON
    want += rec("Big", big) + rec(longname, "long name") + rec("Tail", "t");
    const std::string got = get();
    EXPECT_EQ(got.size(), want.size());
    // EXPECT_TRUE rather than EXPECT_EQ, so that a failure does not print more than 25,000 bytes;
    // the size check above gives the first hint.
    EXPECT_TRUE(got == want) << "byte for byte";
    // The merge is written under this name and renamed over the old file, so nothing may be left
    // of it.
    EXPECT_FALSE(std::filesystem::exists(path() + ".new"));
    struct ::stat st {};
    ASSERT_EQ(::stat(path().c_str(), &st), 0);
    // Readable and writable by the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(StaFile, MergeOfEmptyMissingAndBrokenFiles) {
    dialog a("QueryA", "a", true);
    const struct {
        const char* name;
        bool exists;
        std::string before;
        std::string after;
    } rows[] = {
        {"missing", false, "", rec("QueryA", "a")},
        {"empty", true, "", rec("QueryA", "a")},
        {"header not one", true, rec("X", "1") + "@Bad|1x|zz\n" + rec("Y", "2"),
         rec("QueryA", "a") + rec("X", "1")},
    };
    // In the last row the size "1x" is not a number, so reading stops there: X is kept, while Y
    // behind the broken record is lost with it. The file is removed first because the previous
    // row's merge left one.
    for (const auto& r : rows) {
        std::filesystem::remove(path());
        if (r.exists) put(r.before);
        EXPECT_EQ(app.savesta(), 0) << r.name;
        EXPECT_EQ(get(), r.after) << r.name;
    }
    // Until the settings are loaded savesta() returns 0 and does nothing, so even bytes that form
    // no record stay as they were.
    app.settingsloaded = 0;
    put("unchanged");
    EXPECT_EQ(app.savesta(), 0);
    EXPECT_EQ(get(), "unchanged");
}

TEST_F(StaFile, UploadAndDeleteOrKeep) {
    apptest::logfile log;
    dialog a("QueryA", "a\xDEh", true);
    {
        // With a session open, savesta() goes on from the merge to the upload.
        apptest::Session s;
        put(rec("Old", "o"));
        EXPECT_EQ(app.savesta(), 0);
        EXPECT_FALSE(std::filesystem::exists(path())) << "uploaded, then deleted";
        const auto up = s.posts("profile");
        ASSERT_EQ(up.size(), 1u);
        EXPECT_EQ(mxtest::TempDir::read(s.run.file("profile/demo/merovanix.sta")),
                  rec("QueryA", "a\xDEh") + rec("Old", "o"));
        bool guide = false;
        // This part tells the server where the file belongs in the user's folder.
        for (const auto& p : up[0].parts)
            guide = guide || (p.name == "guide" && p.data == "profile/merovanix.sta");
        EXPECT_TRUE(guide);
        const std::string text = log.text();
        const std::size_t load = text.find("loading sta file"), del = text.find("DELETING LOCAL STA FILE..."),
                          done = text.find("DELETED LOCAL STA FILE...");
        // A text not found gives npos, the largest value. A missing last line would therefore pass
        // the order checks, which is why it is checked on its own below.
        EXPECT_NE(load, std::string::npos);
        EXPECT_LT(load, del);
        EXPECT_LT(del, done);
        EXPECT_NE(done, std::string::npos);
    }
    {
        apptest::Session s;
        // Makes the server answer this upload with a failed status.
        s.rules(
            "rule\nfield work up\nfield type profile\ntype text/plain\nbody "
            "DATA0\\nSTATUS=FAILED\\nDATA2\\n\n");
        put("");
        // Still 0 although the upload was refused: the result does not tell the caller, but the
        // local copy remains and the state is not lost.
        EXPECT_EQ(app.savesta(), 0);
        EXPECT_EQ(get(), rec("QueryA", "a\xDEh")) << "refused: the merged file stays";
    }
}

}  // namespace
