// The article viewer: documents out of keyed data files, and the window.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/cglob.h"
#include "core/cpdfviewdlg.h"
#include "dlgtest.h"
#include "streams/ckdf.h"
#include "tempdir.h"
#include "textutil/strings.h"

namespace {

using mx::modal_kind;
using members = std::vector<std::pair<const char*, const char*>>;

// Members are added in the order of the list and the file is sealed at the end, so a refusal in
// the cases below comes from the members or the name and not from a missing checksum.
std::string makekdf(const mxtest::TempDir& dir, const char* name, const members& list) {
    const std::string path = dir.file(name);
    tkdf<50> k;
    EXPECT_EQ(k.setpath(path.c_str()), 0);
    EXPECT_EQ(k.create(), 0);
    for (const auto& m : list) EXPECT_EQ(k.addv(m.first, m.second), 0);
    EXPECT_EQ(k.umd5(), 0);
    return path;
}

// A dlrc member of "0" is needed before anything is written; otherwise the message is the text of
// dlmsg, or a standard one without it. The content comes from the pdf member first and from blob
// when there is none (art3 has both and gives "P"). The file type becomes the extension as
// written, so "PDF" gives art5.PDF, and an absent or empty type gives no extension.
TEST(ArticleViewer, ExtractTable) {
    const struct {
        members list;
        const char* name;
        // With 0 a file is written and the message stays empty; with -1 there is a message and no
        // document path. The types exe and desktop are refused, and so are names with a slash, a
        // backslash or two dots.
        int rc;
        const char* file;  // written into the folder; null: nothing
        const char* data;
        const char* message;
    } cases[] = {
        {{{"dlrc", "0"}, {"filetype", "pdf"}, {"pdf", "%PDF-1"}}, "art1", 0, "art1.pdf", "%PDF-1", ""},
        {{{"dlrc", "0"}, {"filetype", "pdf"}, {"blob", "B"}}, "art2", 0, "art2.pdf", "B", ""},
        {{{"dlrc", "0"}, {"pdf", "P"}, {"blob", "B"}}, "art3", 0, "art3", "P", ""},
        {{{"dlrc", "0"}, {"filetype", ""}, {"blob", "B"}}, "art4", 0, "art4", "B", ""},
        {{{"dlrc", "0"}, {"filetype", "PDF"}, {"pdf", "P"}}, "art5", 0, "art5.PDF", "P", ""},
        {{{"dlrc", "3"}, {"dlmsg", "Key expired"}, {"pdf", "P"}}, "art6", -1, nullptr, "", "Key expired"},
        {{{"dlrc", "3"}, {"pdf", "P"}}, "art7", -1, nullptr, "", "Invalid Key Information"},
        {{{"dlmsg", "No code"}, {"pdf", "P"}}, "art8", -1, nullptr, "", "No code"},
        {{{"filetype", "pdf"}, {"pdf", "P"}}, "art9", -1, nullptr, "", "Invalid Key Information"},
        {{{"dlrc", "0"}, {"filetype", "pdf"}},
         "art10",
         -1,
         nullptr,
         "",
         "Data File Information not available!"},
        {{{"dlrc", "0"}, {"filetype", "exe"}, {"pdf", "P"}},
         "art11",
         -1,
         nullptr,
         "",
         "Data File Information not available!"},
        {{{"dlrc", "0"}, {"filetype", "desktop"}, {"pdf", "P"}},
         "art12",
         -1,
         nullptr,
         "",
         "Data File Information not available!"},
        {{{"dlrc", "0"}, {"filetype", "pdf"}, {"pdf", "P"}},
         "../art13",
         -1,
         nullptr,
         "",
         "Data File Information not available!"},
        {{{"dlrc", "0"}, {"filetype", "pdf"}, {"pdf", "P"}},
         "a\\b",
         -1,
         nullptr,
         "",
         "Data File Information not available!"},
        {{{"dlrc", "0"}, {"filetype", "pdf"}, {"pdf", "P"}},
         "..",
         -1,
         nullptr,
         "",
         "Data File Information not available!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so a file left by an earlier one cannot satisfy a later one.
        mxtest::TempDir dir;
        const std::string kdf = makekdf(dir, "doc.kdf", c.list);
        // The target is a folder below the one with the data file, so a name such as ../art13
        // would point outside the target.
        const std::string out = dir.path() + "/out";
        ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
        cpdfviewdlg v;
        // A path from an earlier document is set first, because a failed extraction has to clear
        // it; otherwise the window could show the old document under the new name.
        v.setdocpath("/old/path");
        EXPECT_EQ(v.extractdoc(c.name, kdf.c_str(), out.c_str()), c.rc);
        EXPECT_STREQ(v.message(), c.message);
        if (c.file) {
            EXPECT_EQ(std::string(v.docpath()), out + "/" + c.file);
            // The zero byte is part of the expected content: text members are stored with their
            // terminator and written out with it, so "P" gives a file of two bytes.
            EXPECT_EQ(mxtest::TempDir::read(out + "/" + c.file), std::string(c.data) + '\0');
        } else {
            EXPECT_STREQ(v.docpath(), "");
        }
    }
}

TEST(ArticleViewer, EmptyArgumentsChangeNothingAndTheDownloadsFolder) {
    mxtest::TempDir dir;
    cpdfviewdlg v;
    v.setdocpath("kept");
    // A missing name or data file is turned down before the path is cleared, which is why "kept"
    // survives here while the failures in the table empty it.
    EXPECT_EQ(v.extractdoc("", "x.kdf", nullptr), -1);
    EXPECT_EQ(v.extractdoc("a", nullptr, nullptr), -1);
    EXPECT_STREQ(v.docpath(), "kept");
    const std::string kdf = makekdf(dir, "doc.kdf", {{"dlrc", "0"}, {"filetype", "txt"}, {"blob", "T"}});
    char old[cglob::kfolder];
    // The downloads folder is a global shared with other tests, so it is saved here and put back
    // on the last line. The checks in between use EXPECT, which goes on after a failure and so
    // reaches that line.
    strncpyz(old, glob.dldir);
    strncpyz(glob.dldir, dir.path().c_str());
    // An empty target folder stands for the downloads folder; with type txt and only a blob member
    // the result is note.txt in it.
    EXPECT_EQ(v.extractdoc("note", kdf.c_str(), ""), 0);
    EXPECT_EQ(std::string(v.docpath()), dir.path() + "/note.txt");
    strncpyz(glob.dldir, old);
}

TEST(ArticleViewer, SettersKeepTheirTextsAndBounds) {
    cpdfviewdlg v;
    v.settitle("Terms");
    // Empty and null titles are ignored, so a caller can pass on an optional text without losing
    // the one already set.
    v.settitle("");
    v.settitle(nullptr);
    EXPECT_STREQ(v.title(), "Terms");
    v.setbuttontext("I Agree and continue to the client");
    // The text is cut to 19 characters, which ends it inside the word "continue".
    EXPECT_STREQ(v.oktext(), "I Agree and continu");
    // The address goes into the same text that docpath() returns, so setting one replaces the
    // other; 1023 characters of the 2000 are kept.
    v.seturl(std::string(2000, 'x').c_str());
    EXPECT_EQ(std::string(v.docpath()).size(), 1023u);
    // The caption and the title are one text too, cut here to 199 characters.
    v.setcaption(std::string(300, 'y').c_str());
    EXPECT_EQ(std::string(v.title()).size(), 199u);
}

TEST(ArticleViewer, ShowsALocalPageAndHandsAPdfToTheOpener) {
    dlgtest::sets res;
    mxtest::TempDir dir;
    const std::string page =
        dir.write("page.html", "<html><body style=\"background:#00ff00\"><p>Article</p></body></html>");
    cpdfviewdlg v;
    v.setdocpath(page.c_str());
    v.settitle("Terms of Use");
    v.setoktext("I Agree");
    // These variables carry what is seen inside the modal run to the checks after it, when the
    // window is gone.
    COLORREF middle = 0;
    std::string caption, button;
    int bw = 0, bh = 0, ww = 0, wh = 0;
    // The function runs while DoModal() is waiting and gets the window of the dialog; its final
    // click is what lets DoModal() return.
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                              caption = dlgtest::text_of(w, 0);
                              button = dlgtest::text_of(w, IDOK);
                              HWND b = ::GetDlgItem(w, cpdfviewdlg::kbrowser);
                              // The page is drawn some time after the window appears, so the
                              // picture is taken again and again until the colour is there. A
                              // width of 0 means that there is no picture yet.
                              mxtest::run_until([&] {
                                  mxtest::image im = mxtest::grab(b);
                                  if (im.width == 0) return false;
                                  // Three quarters of the way down is clear of the paragraph at
                                  // the top, so the pixel shows plain background.
                                  middle = im.at(im.width / 2, im.height * 3 / 4);
                                  return middle == RGB(0, 255, 0);
                              });
                              RECT br, wr;
                              ::GetWindowRect(b, &br);
                              ::GetClientRect(w, &wr);
                              // The browser's rectangle is in screen coordinates and needs the
                              // subtraction; a client rectangle starts at 0,0, so its right and
                              // bottom are already the size.
                              bw = br.right - br.left;
                              bh = br.bottom - br.top;
                              ww = wr.right;
                              wh = wr.bottom;
                              mxtest::click(w, IDOK);
                          }),
                          cpdfviewdlg::IDD}});
    EXPECT_EQ(v.DoModal(), IDOK);
    EXPECT_EQ(caption, "Terms of Use");
    EXPECT_EQ(button, "I Agree");
    EXPECT_EQ(middle, RGB(0, 255, 0)) << "the page's background";
    // Slightly less than the full size is accepted to leave room for borders and the button: in a
    // client area 1000 wide the browser must be wider than 900.
    EXPECT_GT(bw, ww * 9 / 10) << "the browser fills the window";
    EXPECT_GT(bh, wh * 8 / 10);

    const std::string pdf = dir.write("art.pdf", "%PDF-1.4\n");
    cpdfviewdlg p;
    p.setdocpath(pdf.c_str());
    // This run only presses OK, since the document is expected in the opener's list and not in the
    // window.
    mxtest::responder r2({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) { mxtest::click(w, IDOK); }),
                           cpdfviewdlg::IDD}});
    EXPECT_EQ(p.DoModal(), IDOK);
    const std::vector<std::string> opened = mxtest::opened();
    // Must stop the test here, because back() on an empty vector is undefined.
    ASSERT_FALSE(opened.empty());
    // Just the file name is looked for, so the form in which the path is handed over is left open.
    EXPECT_NE(opened.back().find("art.pdf"), std::string::npos) << opened.back();
}

}  // namespace
