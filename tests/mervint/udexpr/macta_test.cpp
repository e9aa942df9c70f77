// The expression selection dialog run modally over code-list files written
// by the test: the tree and list a table of small files builds (levels,
// zero segments, field counts, refused levels lines), the window cut to
// the tree, using lines and items, type-ahead, search with wrap, the
// preview and its copy, the Delete messages and moving the window.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mfc/wnd/controls.h"
#include "clipboard.h"
#include "dlgtest.h"
#include "tempdir.h"
#include "textutil/strwarn.h"
#include "udexpr/cmacta.h"

namespace {

using mx::modal_kind;

// The callback is a plain function pointer, so the recorder travels as the user pointer and take
// casts it back. The recorder must outlive the dialog that holds its address.
struct macrecorder {
    std::vector<std::string> got;
    static void take(void* user, const char* text) {
        static_cast<macrecorder*>(user)->got.emplace_back(text);
    }
};

// The tree as "text[child,child]" in item order.
std::string treetext(ctreectrl& tree, HTREEITEM item) {
    // Walks the siblings from item onwards and calls itself for children, so a parent with two
    // children gives "Sales{sls}[Net{net},Gross{gro}]". A null item, as in an empty tree, gives an
    // empty string.
    std::string out;
    for (; item; item = tree.GetNextSiblingItem(item)) {
        if (!out.empty()) out += ",";
        char text[2000];
        tree.getitemtext(text, item);
        out += text;
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        if (HTREEITEM child = tree.GetChildItem(item)) out += "[" + treetext(tree, child) + "]";
        MX_STRING_WARNINGS_ON
    }
    return out;
}

std::string listtext(CListBox& list) {
    std::string out;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString s;
        list.GetText(i, s);
        // The index decides about the bar, not the text so far, so an empty first line would still
        // be told apart from no line.
        out += (i ? "|" : "") + std::string(s.GetString());
    }
    return out;
}

std::string preview(HWND w) { return dlgtest::text_of(w, cmacta::kpreview); }

// The user moves the list's selection to the line with the keyboard.
void pickline(cmacta& dlg, int line) {
    // Real keys are used because a list box sends no selection change for SetCurSel, and the
    // preview follows those notices. Home fixes the starting line, so the number of Down presses
    // equals the line index.
    dlg.list.SetFocus();
    mxtest::press_key(dlg.list.m_hWnd, VK_HOME);
    for (int i = 0; i < line; ++i) mxtest::press_key(dlg.list.m_hWnd, VK_DOWN);
}

class Macta : public ::testing::Test {
protected:
    dlgtest::sets res;
    mxtest::TempDir dir;
    // Collects over the whole test: a second run in the same test would add to the same list.
    macrecorder rec;

    // Runs the dialog over the file; drive runs inside its modal loop,
    // then the close box ends it. more: the message boxes drive expects.
    void run(const std::string& path, const std::function<void(cmacta&, HWND)>& drive,
             std::initializer_list<mxtest::expect> more = {}) {
        // A new dialog for each run, so no selection or search text carries over from an earlier
        // one.
        cmacta dlg(&macrecorder::take, &rec, nullptr, path.c_str());
        // The dialog is the first script entry and the message boxes follow in the order they are
        // expected. The close box is pressed after drive returns, so drive must leave the dialog
        // open.
        std::vector<mxtest::expect> script{{modal_kind::dialog, "Select Expression", "",
                                            mxtest::run([&](HWND w) {
                                                drive(dlg, w);
                                                mxtest::close_box(w);
                                            }),
                                            cmacta::IDD}};
        script.insert(script.end(), more.begin(), more.end());
        runscript(dlg, script);
    }

private:
    // The responder is given a braced list, whose length is fixed when compiling, hence one case
    // for each script size. A script has one to four entries: the dialog and up to three message
    // boxes. DoModal gives IDCANCEL in all cases because the close box ends the dialog.
    void runscript(cmacta& dlg, const std::vector<mxtest::expect>& script) {
        switch (script.size()) {
        case 1: {
            mxtest::responder r({script[0]});
            EXPECT_EQ(dlg.DoModal(), IDCANCEL);
            break;
        }
        case 2: {
            mxtest::responder r({script[0], script[1]});
            EXPECT_EQ(dlg.DoModal(), IDCANCEL);
            break;
        }
        case 3: {
            mxtest::responder r({script[0], script[1], script[2]});
            EXPECT_EQ(dlg.DoModal(), IDCANCEL);
            break;
        }
        default: {
            mxtest::responder r({script[0], script[1], script[2], script[3]});
            EXPECT_EQ(dlg.DoModal(), IDCANCEL);
            break;
        }
        }
    }
};

mxtest::expect box(const char* text) { return {modal_kind::message_box, "", text, mxtest::answer(IDOK)}; }

constexpr char kcodes[] =
    "#LEVELS=3,2\n"
    "100|Sales{sls}\r\n"
    "100010|Net Sales{nsales}\n"
    "100020|Gross{gro}\n"
    "200|Costs\n"
    "200010|Raw material cost{rmc}\n";

TEST_F(Macta, CodeListsBuildTheTreeAndTheList) {
    // Without a levels line the widths are 2, so 1010 splits into 10 and 10 and goes under 10. The
    // refused levels lines show by the same nesting: taken as given, eleven ones would read 1010
    // as 1 then 0, and a width of 20 would read it as one segment, both leaving B at the top. With
    // "#levels = 1" the code 12 splits into 1 and 2. Codes with a zero first segment or without
    // their parent level go to the top.
    const struct {
        const char* name;
        const char* file;
        const char* tree;
        const char* list;
    } cases[] = {
        {"levels 3 and 2", "#LEVELS=3,2\n100|Sales{sls}\n100010|Net{net}\n100020|Gross{gro}\n",
         "Sales{sls}[Net{net},Gross{gro}]", "Sales{sls}|Net{net}|Gross{gro}"},
        {"keyword anywhere, any case", "x #levels = 1\n1|A\n12|B\n", "A[B]", "A|B"},
        {"leading zero segment", "10|A{a}\n1010|B{b}\n0010|C{c}\n", "A{a}[B{b}],C{c}", "A{a}|B{b}|C{c}"},
        {"three fields: tree only", "10|A{a}|extra\n1010|B{b}\n", "A{a}[B{b}]", "B{b}"},
        {"no bar: skipped", "plain text\n10|A{a}\n", "A{a}", "A{a}"},
        {"eleven widths ignored", "#LEVELS=1,1,1,1,1,1,1,1,1,1,1\n10|A\n1010|B\n", "A[B]", "A|B"},
        {"width 0 ignored", "#LEVELS=0,2\n10|A\n1010|B\n", "A[B]", "A|B"},
        {"width 20 ignored", "#LEVELS=20\n10|A\n1010|B\n", "A[B]", "A|B"},
        {"deeper than its parent level", "10|A\n101010|C\n", "A,C", "A|C"},
        {"empty file", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file name is written again for each case, so the dialog has to read it afresh
        // on every run.
        const std::string path = dir.write("codes.txt", c.file);
        std::string tree, list;
        run(path, [&](cmacta& dlg, HWND) {
            // Both views are read inside the modal loop, while their windows still exist.
            tree = treetext(dlg.tree, dlg.tree.GetRootItem());
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            list = listtext(dlg.list);
            MX_STRING_WARNINGS_ON
        });
        EXPECT_EQ(tree, c.tree);
        EXPECT_EQ(list, c.list);
    }
    // A missing file: empty views and no message.
    std::string tree = "x";
    // The tree text starts as "x", so an empty result proves that the callback ran and found no
    // items. The script has no message box entry, as none is expected.
    run(dir.file("missing.txt"),
        [&](cmacta& dlg, HWND) { tree = treetext(dlg.tree, dlg.tree.GetRootItem()); });
    EXPECT_EQ(tree, "");
}

TEST_F(Macta, LevelsAndCodesWithoutAWindow) {
    // Starts with the widths of 2 and is shared by the calls below, so the order matters:
    // codedepth works with what the last readlevels left here.
    int w[cmacta::klevels] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    // The result is 0 when the line has no levels keyword, -1 when the widths are refused and 1
    // when they are taken. The gap in "3,,2" is enough to refuse the line.
    EXPECT_EQ(cmacta::readlevels("100|Sales", w), 0);
    EXPECT_EQ(cmacta::readlevels("#LEVELS=3,,2", w), -1);
    EXPECT_EQ(cmacta::readlevels("#LEVELS=3,2", w), 1);
    EXPECT_EQ(w[0], 3);
    EXPECT_EQ(w[1], 2);
    // Widths the line does not give keep their old value.
    EXPECT_EQ(w[2], 2);
    // The depth is the index of the last segment before the first zero one, and -1 if the first is
    // zero or the code is empty. With widths 3, 2, 2 the code 1000101 is 100, 01, 01 and so depth
    // 2, while 100000 is 100, 00, 0 and so depth 0. A short segment counts too: "1" has depth 0.
    const struct {
        const char* code;
        int depth;
    } depths[] = {{"100", 0}, {"100010", 1}, {"1000101", 2}, {"000010", -1},
                  {"", -1},   {"100000", 0}, {"1", 0}};
    for (const auto& d : depths) EXPECT_EQ(cmacta::codedepth(d.code, w), d.depth) << d.code;
    // The code is the text between the first opening brace and the closing one after it, so
    // "a{b}c{d}" gives "b". A closing brace that comes before the opening one does not count. "{}"
    // succeeds with an empty code, so the result is needed to tell it from a label without braces.
    const struct {
        const char* label;
        int rc;
        const char* code;
    } labels[] = {{"Sales{sls}", 0, "sls"}, {"a{b}c{d}", 0, "b"}, {"Sales", -1, ""},
                  {"x}y{z", -1, ""},        {"{}", 0, ""},        {"a{b", -1, ""}};
    for (const auto& l : labels) {
        // Left unset on purpose of the check below: labelcode has to store an empty string on
        // failure as well.
        char code[20];
        EXPECT_EQ(cmacta::labelcode(code, l.label), l.rc) << l.label;
        EXPECT_STREQ(code, l.code) << l.label;
    }
}

TEST_F(Macta, OpensInTheTreeViewCutToTheTree) {
    // The starting values are the opposite of what is expected, so a callback that never ran could
    // not pass.
    int width = 0, right = 0;
    std::string button, switched;
    bool listshown = true, treeshown = false, switchedlist = false;
    CString tip;
    run(dir.write("codes.txt", kcodes), [&](cmacta& dlg, HWND w) {
        CRect tr, cr;
        dlg.tree.GetWindowRect(&tr);
        // The tree's rectangle comes in screen coordinates and must be converted before its right
        // edge can be compared with the client width.
        dlg.ScreenToClient(&tr);
        dlg.GetClientRect(&cr);
        width = cr.Width();
        right = tr.right;
        button = dlgtest::text_of(w, cmacta::kswitch);
        treeshown = dlgtest::visible(w, cmacta::ktree);
        listshown = dlgtest::visible(w, cmacta::klist);
        // No expression is chosen and the search text is empty, so these buttons start disabled.
        for (int id :
             {cmacta::kmacro, cmacta::kimport, cmacta::kexport, cmacta::knew, cmacta::kedit, cmacta::ksearch})
            EXPECT_FALSE(dlgtest::enabled(w, id)) << id;
        EXPECT_TRUE(dlgtest::checked(w, cmacta::kviewuse));
        dlg.tips.GetText(tip, dlg.GetDlgItem(cmacta::kswitch));
        EXPECT_STREQ(tip.GetString(), cmacta::kswitchtip);
        dlg.tips.GetText(tip, dlg.GetDlgItem(cmacta::kcopy));
        EXPECT_STREQ(tip.GetString(), cmacta::kcopytip);
        // The first top-level item is expanded.
        EXPECT_TRUE(dlg.tree.GetItemState(dlg.tree.GetRootItem(), TVIS_EXPANDED) & TVIS_EXPANDED);
        // One click swaps the whole set: the list and its type-ahead box appear, the tree goes,
        // and the button names the view it would switch to next.
        mxtest::click(w, cmacta::kswitch);
        switched = dlgtest::text_of(w, cmacta::kswitch);
        switchedlist = dlgtest::visible(w, cmacta::klist) && dlgtest::visible(w, cmacta::ktypeahead) &&
                       !dlgtest::visible(w, cmacta::ktree);
    });
    // The client area ends five pixels to the right of the tree.
    EXPECT_EQ(width, right + 5);
    EXPECT_EQ(button, "List &View");
    EXPECT_TRUE(treeshown);
    EXPECT_FALSE(listshown);
    EXPECT_EQ(switched, "Tree &View");
    EXPECT_TRUE(switchedlist);
}

TEST_F(Macta, UsingLinesAndItemsHandsTheCodesOver) {
    const std::string path = dir.write("codes.txt", kcodes);
    std::string last;
    run(path, [&](cmacta& dlg, HWND w) {
        mxtest::click(w, cmacta::kswitch);  // the list
        // A real double click on the first line.
        // The user picks the first line and double-clicks it.
        pickline(dlg, 0);
        // The message a list box sends its parent on a double click: control id in the low word,
        // notice in the high word, window handle in lParam.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(cmacta::klist, LBN_DBLCLK),
                        reinterpret_cast<LPARAM>(dlg.list.m_hWnd));
        dlg.uselist(3);  // "Costs": no braces, the whole line
        dlg.uselist(4);
        // A tree item: its text found in the list after the list's selection.
        HTREEITEM sales = dlg.tree.GetRootItem();
        dlg.usetree(dlg.tree.GetChildItem(sales));  // Net Sales{nsales}
        EXPECT_EQ(dlg.list.GetCurSel(), 1);
        // The new text matches no list line, so usetree returns -1, the recorder gets no fifth
        // entry and the last chosen code stays "nsales".
        dlg.tree.SetItemText(sales, "zzz");  // in no line: nothing happens
        EXPECT_EQ(dlg.usetree(sales), -1);
        last = dlg.lastchosen();
    });
    // One entry for each successful use, in call order: the double click, uselist twice, then
    // usetree.
    EXPECT_EQ(rec.got, (std::vector<std::string>{"sls", "Costs", "rmc", "nsales"}));
    EXPECT_EQ(last, "nsales");
}

TEST_F(Macta, TypeAheadSelectsOrKeepsTheText) {
    std::string matched, kept, before, after;
    // Neither a line nor the -1 a list box gives for no selection, so an unrun callback would
    // show.
    int selected = -2;
    run(dir.write("codes.txt", kcodes), [&](cmacta& dlg, HWND w) {
        mxtest::click(w, cmacta::kswitch);
        // Picks "Gross{gro}" as the user would, which sets the preview to "gro" before anything is
        // typed.
        pickline(dlg, 2);
        before = preview(w);
        mxtest::type_text(dlg.typeahead.m_hWnd, " ne");
        selected = dlg.list.GetCurSel();
        matched = dlgtest::text_of(w, cmacta::ktypeahead);
        // No line starts with "neq", so the new letter is taken back. The text stays at three
        // characters with the caret at its end, ready for another letter.
        mxtest::type_text(dlg.typeahead.m_hWnd, "q");
        kept = dlgtest::text_of(w, cmacta::ktypeahead);
        int start = 0, end = 0;
        dlg.typeahead.GetSel(start, end);
        EXPECT_EQ(start, 3);
        EXPECT_EQ(end, 3);
        after = preview(w);
    });
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(matched, " ne");
    EXPECT_EQ(kept, " ne");
    // Selections the dialog makes leave the preview alone.
    EXPECT_EQ(before, "gro");
    EXPECT_EQ(after, "gro");
}

TEST_F(Macta, SearchFindsNextAndWrapsInBothViews) {
    std::vector<std::string> found;
    run(dir.write("codes.txt", kcodes),
        [&](cmacta& dlg, HWND w) {
            // Reads the selected tree item afresh at each call, after each search has moved the
            // selection.
            auto treesel = [&] {
                char text[2000] = "";
                dlg.tree.getitemtext(text, dlg.tree.GetSelectedItem());
                return std::string(text);
            };
            // "sal" occurs in "Sales" and "Net Sales", so it is found anywhere in the text and in
            // any case. Typing it also enables the search button.
            mxtest::type_text(dlg.searchedit.m_hWnd, "sal");
            EXPECT_TRUE(dlgtest::enabled(w, cmacta::ksearch));
            mxtest::click(w, cmacta::ksearch);
            found.push_back(treesel());
            mxtest::click(w, cmacta::ksearch);
            found.push_back(treesel());
            mxtest::click(w, cmacta::ksearch);  // wraps to the first
            found.push_back(treesel());
            mxtest::click(w, cmacta::kswitch);
            dlg.list.SetCurSel(1);
            mxtest::click(w, cmacta::ksearch);  // after "Net Sales": wraps
            found.push_back(std::to_string(dlg.list.GetCurSel()));
            dlg.searchedit.SetFocus();
            mxtest::press_key(dlg.searchedit.m_hWnd, VK_RETURN);  // Enter searches too
            found.push_back(std::to_string(dlg.list.GetCurSel()));
            dlg.searchedit.SetWindowText("");
            EXPECT_FALSE(dlgtest::enabled(w, cmacta::ksearch));
            dlg.searchedit.SetWindowText("xyz");
            // Nothing matches, so the dialog shows the message box that the script holds as its
            // second entry.
            mxtest::click(w, cmacta::ksearch);
        },
        {box("Cannot find xyz")});
    EXPECT_EQ(found, (std::vector<std::string>{"Sales{sls}", "Net Sales{nsales}", "Sales{sls}", "0", "1"}));
}

TEST_F(Macta, PreviewFollowsTheUserAndCopies) {
    std::string ontree, onlist, copied;
    run(dir.write("codes.txt", kcodes), [&](cmacta& dlg, HWND w) {
        // A tree control reports a selection change made from code too, so no keys are needed
        // here, unlike in the list.
        dlg.tree.SelectItem(dlg.tree.GetChildItem(dlg.tree.GetRootItem()));
        ontree = preview(w);
        mxtest::click(w, cmacta::kswitch);
        pickline(dlg, 2);
        onlist = preview(w);
        // Puts known text on the clipboard first, so "gro" can only have come from the copy
        // button.
        mxtest::clipboard_put(CF_TEXT, "old");
        mxtest::click(w, cmacta::kcopy);
        mxtest::clipboard_get(CF_TEXT, &copied);
    });
    EXPECT_EQ(ontree, "nsales");
    EXPECT_EQ(onlist, "gro");
    EXPECT_EQ(copied, "gro");
}

TEST_F(Macta, DeleteRemovesNothing) {
    int items = 0;
    run(dir.write("codes.txt", kcodes),
        [&](cmacta& dlg, HWND w) {
            dlg.tree.SetFocus();
            mxtest::press_key(dlg.tree.m_hWnd, VK_DELETE);  // no selection
            dlg.tree.SelectItem(dlg.tree.GetRootItem());
            mxtest::press_key(dlg.tree.m_hWnd, VK_DELETE);
            mxtest::click(w, cmacta::kswitch);
            dlg.list.SetCurSel(0);
            mxtest::press_key(dlg.list.m_hWnd, VK_DELETE);
            items = static_cast<int>(dlg.tree.GetCount()) + dlg.list.GetCount();
        },
        {box("No selection found to delete"), box("Cannot delete macro"),
         box("No selection found to delete")});
    // The five code lines of the file are still in both views.
    EXPECT_EQ(items, 5 + 5);
}

TEST_F(Macta, APressOnAFreePartMovesTheWindow) {
    CRect before, after;
    run(dir.write("codes.txt", kcodes), [&](cmacta& dlg, HWND w) {
        dlg.GetWindowRect(&before);
        CRect tr;
        dlg.tree.GetWindowRect(&tr);
        dlg.ScreenToClient(&tr);
        // The point is in client coordinates and must lie on no control, or the press would go to
        // that control and not to the dialog.
        const int x = 3, y = tr.bottom + 2;  // left of the buttons' row
        mxtest::mouse_press(w, x, y);
        mxtest::mouse_move(w, x + 30, y + 20);
        mxtest::mouse_release(w, x + 30, y + 20);
        dlg.GetWindowRect(&after);
    });
    // The window moves by as much as the mouse did, 30 across and 20 down.
    EXPECT_EQ(after.left - before.left, 30);
    EXPECT_EQ(after.top - before.top, 20);
}

}  // namespace
