// Common dialogs answered by the responder: default extension, the
// extension-different flag, must-exist, bounded buffers, folders, colours.
#include <gtest/gtest.h>

#include <cstring>

#include "common/tempdir.h"
#include "mfc/wnd/commdlg.h"
#include "mfc/wnd/qtbridge.h"
#include "support/testkit.h"

namespace {

// Feeds scripted replies to the file, folder and colour dialogs and checks what the dialog code
// makes of them. The responder holding the replies is built before the dialog call; where it holds
// several, they are used in order, one for each call. For a file dialog an accepting reply is
// still just a proposal: the name gets its extension and folder, and a missing file or a short
// buffer turns IDOK into IDCANCEL. One test calls the filter text conversion directly, without a
// dialog.
mx::modal_reply file_answer(int code, const std::string& path) {
    mx::modal_reply r = mxtest::answer(code);
    if (!path.empty()) r.paths.push_back(path);
    return r;
}

struct file_row {
    const char* what;
    BOOL open;
    DWORD flags;
    // Empty means that the user cancels: the test then replies IDCANCEL with no path.
    const char* answered;  // relative to the temp folder
    INT_PTR result;
    const char* path;  // relative; expected GetPathName
    // Compared just for rows that end with IDOK.
    bool ext_different;
};

TEST(FileDialog, AnswersThroughTheResponder) {
    mxtest::TempDir dir;
    dir.write("have.csv", "x");
    // The extension rule compares with "txt": "out" becomes "out.txt", "out.csv" is kept and
    // flagged, and "out.TXT" is kept without the flag because case is ignored. For "none.csv" the
    // reply is IDOK, yet DoModal gives IDCANCEL since the file is not there.
    const file_row rows[] = {
        {"default extension added", FALSE, OFN_OVERWRITEPROMPT, "out", IDOK, "out.txt", false},
        {"other extension flagged", FALSE, 0, "out.csv", IDOK, "out.csv", true},
        {"same extension, any case", FALSE, 0, "out.TXT", IDOK, "out.TXT", false},
        {"must exist and does", TRUE, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, "have.csv", IDOK, "have.csv",
         true},
        {"must exist and does not", TRUE, OFN_FILEMUSTEXIST, "none.csv", IDCANCEL, "", false},
        {"cancelled", TRUE, 0, "", IDCANCEL, "", false},
    };
    for (const file_row& r : rows) {
        SCOPED_TRACE(r.what);
        CFileDialog d(r.open, "txt", nullptr, r.flags, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||");
        d.m_ofn.lpstrTitle = "Select";
        std::string answered = *r.answered ? dir.file(r.answered) : "";
        mxtest::responder script{{mx::modal_kind::file_dialog, "Select", "",
                                  file_answer(*r.answered ? IDOK : IDCANCEL, answered)}};
        EXPECT_EQ(d.DoModal(), r.result);
        EXPECT_STREQ(d.GetPathName().GetString(), *r.path ? dir.file(r.path).c_str() : "");
        if (r.result == IDOK) {
            EXPECT_EQ((d.m_ofn.Flags & OFN_EXTENSIONDIFFERENT) != 0, r.ext_different);
        }
    }
    // The filter pairs are the "|" form converted.
    CFileDialog f(TRUE, nullptr, nullptr, 0, "A (*.a)|*.a;*.b||");
    // An assertion that ends the test, because the comparison below reads through this pointer.
    ASSERT_NE(f.m_ofn.lpstrFilter, nullptr);
    // The text has embedded nulls, so it is compared by length: 7 characters and a null, 7 more
    // and a null, then the null that ends the list, 17 bytes in total.
    EXPECT_EQ(std::memcmp(f.m_ofn.lpstrFilter, "A (*.a)\0*.a;*.b\0\0", 17), 0);
}

// A name answered without a folder is taken in the dialog's initial
// folder, as a name typed into the dialog is; a full path stays as it is.
// Each pair shows its description with its patterns once: a description
// that already names them in brackets is not given them again.
TEST(FileDialog, FilterTextsNameTheirPatternsOnce) {
    // Brackets alone do not count as naming the patterns: "Data (2007)" still gets "(*.dat)"
    // added, while "Sheets (*.xls;*.xlsx)" is not given a second list and just has its semicolon
    // turned into a space.
    const char pairs[] =
        "User Template Files (*.tpu)\0*.tpu\0Workbooks\0*.xls;*.xlsx\0"
        "Sheets (*.xls;*.xlsx)\0*.xls;*.xlsx\0Data (2007)\0*.dat\0\0";
    EXPECT_EQ(mx::file_name_filters(pairs),
              (QStringList{"User Template Files (*.tpu)", "Workbooks (*.xls *.xlsx)", "Sheets (*.xls *.xlsx)",
                           "Data (2007) (*.dat)"}));
    EXPECT_TRUE(mx::file_name_filters(nullptr).isEmpty());
}

TEST(FileDialog, ANameAloneIsInTheInitialFolder) {
    mxtest::TempDir dir, other;
    dir.write("saved.aws", "x");
    other.write("elsewhere.aws", "y");
    // "saved" needs both steps, the extension "aws" and then the initial folder, before the
    // must-exist check can find it. "elsewhere.aws" exists in the other folder alone, so it is
    // refused by name but accepted by full path.
    const struct {
        std::string answered, path;
        INT_PTR result;
    } rows[] = {
        {"saved.aws", dir.file("saved.aws"), IDOK},
        {"saved", dir.file("saved.aws"), IDOK},
        {other.file("elsewhere.aws"), other.file("elsewhere.aws"), IDOK},
        {"elsewhere.aws", "", IDCANCEL},  // not in the initial folder
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.answered);
        CFileDialog d(TRUE, "aws", nullptr, OFN_FILEMUSTEXIST, "WorkSheet files (*.aws)|*.aws|");
        // lpstrInitialDir holds a pointer and not a copy, so the string is kept in a local that
        // outlives DoModal.
        const std::string start = dir.path();
        d.m_ofn.lpstrInitialDir = start.c_str();
        mxtest::responder script{{mx::modal_kind::file_dialog, "", "", file_answer(IDOK, r.answered)}};
        EXPECT_EQ(d.DoModal(), r.result);
        EXPECT_STREQ(d.GetPathName().GetString(), r.path.c_str());
    }
}

TEST(FileDialog, APathLongerThanTheCallersBufferIsRefused) {
    CFileDialog d(FALSE);
    char small[8] = "";
    d.m_ofn.lpstrFile = small;
    // The answered path needs 20 characters and a null, 21 bytes against the 8 here.
    d.m_ofn.nMaxFile = sizeof small;
    mxtest::responder script{
        {mx::modal_kind::file_dialog, "", "", file_answer(IDOK, "/tmp/a-long-name.txt")}};
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    // The buffer is left as it was, with no cut-off piece of the path in it.
    EXPECT_STREQ(small, "");
}

TEST(FolderDialog, PathsAndChoicesWithoutOne) {
    char name[MAX_PATH] = "";
    BROWSEINFO bi{};
    bi.lpszTitle = "Select Folder";
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    // Receives the display name of the choice, here the last part of the folder's path.
    bi.pszDisplayName = name;
    mx::modal_reply chosen = mxtest::answer(IDOK);
    chosen.folder = "/data/reports";
    // Accepted but with no folder: a choice that has no file system path. It still yields an item
    // list, which then fails to convert.
    mx::modal_reply no_path = mxtest::answer(IDOK);
    mxtest::responder script{{mx::modal_kind::folder_dialog, "Select Folder", "", chosen},
                             {mx::modal_kind::folder_dialog, "Select Folder", "", no_path},
                             {mx::modal_kind::folder_dialog, "Select Folder", "", mxtest::answer(IDCANCEL)}};
    char path[MAX_PATH];
    LPITEMIDLIST a = SHBrowseForFolder(&bi);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(SHGetPathFromIDList(a, path));
    EXPECT_STREQ(path, "/data/reports");
    EXPECT_STREQ(name, "reports");
    // The item list belongs to the caller and must be freed after use, whether or not it had a
    // path.
    CoTaskMemFree(a);
    LPITEMIDLIST b = SHBrowseForFolder(&bi);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(SHGetPathFromIDList(b, path));
    CoTaskMemFree(b);
    EXPECT_EQ(SHBrowseForFolder(&bi), nullptr);
}

TEST(ColorDialog, KeepsTheInitialColourOnCancel) {
    CColorDialog d(RGB(1, 2, 3));
    mx::modal_reply ok = mxtest::answer(IDOK);
    ok.colour = RGB(0, 150, 255);
    mxtest::responder script{{mx::modal_kind::color_dialog, "", "", mxtest::answer(IDCANCEL)},
                             {mx::modal_kind::color_dialog, "", "", ok}};
    // Cancel is tried first because an accepted colour replaces the initial one in the same
    // object.
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(d.GetColor(), RGB(1, 2, 3));
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(d.GetColor(), RGB(0, 150, 255));
}

}  // namespace
