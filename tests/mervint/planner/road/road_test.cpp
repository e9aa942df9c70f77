// The planner in the main frame against the stand-in: commands triggered
// in plan mode land in the real planner, are run, inserted, edited and
// pasted through the server's check, open the query dialog that builds
// them ("Identity Indicators") and tell their meaning; the planner view's
// frame, ribbon routing and enabling.
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mfc/wnd/controls.h"
#include "clipboard.h"
#include "coinfo/cbasdlg.h"
#include "core/cglob.h"
#include "core/svc/svcplanner.h"
#include "dlgtest.h"
#include "expr/cfenc.h"
#include "mainwnd/cqdview.h"
#include "mainwndtest.h"
#include "planner/btplchildframe.h"
#include "planner/compdeldlg.h"
#include "planner/io/plcmds.h"
#include "planner/btpldlg.h"
#include "planner/btplview.h"
#include "query/cpledit.h"
#include "query/cqmngr.h"
#include "query/qdesc.h"
#include "settings/cwini.h"
#include "streams/cfd.h"
#include "uitest.h"
#include "unzip/unzip.h"

namespace {

using mx::modal_kind;

// The server link's fixture as a part of the main frame's.
struct linkpart : uitest::LinkUi {
    // TestBody is pure virtual in the test base class. The empty body allows this fixture to be a
    // plain member, whose SetUp and TearDown are then called by hand; the using lines below make
    // the members it needs public.
    void TestBody() override {}
    using LinkUi::fix;
    using LinkUi::login;
    using LinkUi::logout;
    using LinkUi::SetUp;
    using LinkUi::srv;
    using LinkUi::startserver;
    using LinkUi::TearDown;
    using LinkUi::work;
};

// The masters of "Identity Indicators" as the server keeps them.
const char kqoutput[] =
    "!!schemasize nrec 1 ndx 1 ncol 8 nseg 2 nssp 800 ntyp 4\n"
    "!!schema |qoutput|qoutput_name string l60|qoutput_num si|qoutput_type string l20|qoutput_guide string "
    "l80|"
    "qoutput_filename string l40|qoutput_type_code string l10|qoutput_otinfo string l40|"
    "qoutput_defdumpfile string l40|*qoutpk2 qoutput_name qoutput_num\n"
    "!!datasize 2\n"
    "!!specline |qoutput_name|qoutput_num|qoutput_type|qoutput_guide|qoutput_filename|qoutput_type_code|"
    "qoutput_otinfo|qoutput_defdumpfile\n"
    "!!dataline |Identity Indicators|1|OSC|ROW~Cos|bascos.rcs|OSC|i1|\n"
    "!!dataline |Identity Indicators|2|TXT|ROW~Cos|bastxt.rcs|TXT|i2|bas.txt\n";
// Its one field carries the name that kcmd uses in -exprlist, which is how the values 1990 and
// 2000 find their row in the query dialog's grid.
const char kbasic[] =
    "##_REM_##=2,2,3\n##_PROPERTY_##=mac|\n"
    "0100000|Year of Incorporation|Year|||x|-min{1900} -max{2100} -isfloat{0}\n";
// A complete command for the query dialog. SetUp maps its verb to the title "Identity Indicators",
// and its -awstmpl value names the file in the first data line of kqoutput.
const char kcmd[] =
    "QueryOnBasicInformation -l{o} -ol{x} -exprlist{Year of Incorporation|1990|2000|Year} "
    "-awstmpl{bascos.rcs|1} -currency{INR} -annualise{0}";

// The queue page as the planner drives it: the queue files it is asked to
// read again.
class queuepage : public cbtplpage {
public:
    int create(cbtpldlg* planner) override {
        return w.CreateEx(0, nullptr, "queue", WS_CHILD, CRect(0, 0, 10, 10), planner, 0) ? 0 : -1;
    }
    CWnd* wnd() override { return w.GetSafeHwnd() ? &w : nullptr; }
    int loadq(const char* path) override {
        loads.emplace_back(path);
        return 0;
    }
    void showfind() override { finding = 1; }
    // Counts calls besides clearing the flag, so hides also grows when no find window was showing.
    void hidefind() override {
        finding = 0;
        ++hides;
    }
    int findshown() override { return finding; }
    CWnd w;
    std::vector<std::string> loads;
    int finding = 0, hides = 0;
    // The page made last, set by the creator in SetUp. It is emptied before the planner is
    // created, so a test can tell that this run really made one.
    static inline queuepage* made = nullptr;
};

class PlannerRoad : public mwtest::MainWndTest {
protected:
    linkpart link;
    std::string user;
    char saveduser[cglob::kfolder] = {};
    cbtpldlg* pl = nullptr;

    // The order matters: main frame, then link, then the files on both sides, then server and
    // login. The query manager and the planner come last, since they work on top of all that.
    void SetUp() override {
        MainWndTest::SetUp();
        link.SetUp();
        win32::unzip_register();
        const std::string masters = link.work.file("masters"), dozivuv = link.work.file("dozivuv");
        user = link.work.file("user");
        ::mkdir(dozivuv.c_str(), 0700);
        ::mkdir(user.c_str(), 0700);
        // Kept for TearDown, because the user folder is pointed into this test's work folder.
        strncpyz(saveduser, glob.userdir);
        strncpyz(glob.userdir, user.c_str());
        strncpyz(glob.dozivuvdir, dozivuv.c_str());
        // Maps the folder names used for the masters to local folders of this test, so no files
        // from an earlier run are picked up.
        glob.foldermap.clear();
        glob.foldermap.putst("/masters", masters.c_str());
        glob.foldermap.putst("/dozivuv", dozivuv.c_str());
        link.fix.write("users.ini", "[ann]\npassword=pw\nuid=U1\n");
        uitest::put(link.fix, "masters/masters/qoutput.dt", kqoutput);
        const std::string fld = uitest::put(link.fix, "masters/dozivuv/basic.fld", "");
        cab::cfd f;
        ASSERT_EQ(f.fopen(fld.c_str(), "wb"), 0);
        cfenc e(&f);
        // The field file is written through cfenc, not as plain text. The length leaves out the
        // string's closing zero.
        e.write(kbasic, static_cast<int>(sizeof kbasic - 1));
        f.close();
        link.startserver();
        link.login();
        resetoutput();
        glob.planmode = glob.planoff = glob.outqdirty = 0;
        glob.plannerfound = 0;
        glob.planner = nullptr;
        // Links the command's verb to the dialog's title. View Dialog needs this to find the
        // dialog; "SortRows" gets no such entry, which the test for an unknown verb relies on.
        glob.querytitles.putst("QueryOnBasicInformation", "Identity Indicators");
        ASSERT_EQ(getqmngr().init(), 0);
        ASSERT_NE(openquery(), nullptr);
        // The planner as the send routine finds it: a hidden document.
        queuepage::made = nullptr;
        // Set before findplanner, which creates the planner and with it the pages. The lambda
        // captures nothing, so it can serve as a plain function pointer; it also notes the new
        // page in made.
        btpl::setpagecreator(0, [] { return static_cast<cbtplpage*>(queuepage::made = new queuepage); });
        pl = svc::planner().findplanner();
        ASSERT_NE(pl, nullptr);
        mxtest::pump();
    }
    void TearDown() override {
        for (CWnd* w = view() ? view()->GetWindow(GW_CHILD) : nullptr; w; w = w->GetWindow(GW_HWNDNEXT))
            if (auto* d = dynamic_cast<cbasdlg*>(w)) {
                // An open query dialog is released while the link and the main frame still exist.
                // The walk ends there, so it never steps on from a window that may be gone.
                d->release();
                break;
            }
        qdesc::stop();
        btpl::setpagecreator(0, nullptr);
        getqmngr().reset();
        strncpyz(glob.userdir, saveduser);
        glob.planmode = glob.planoff = glob.outqdirty = 0;
        glob.plannerfound = 0;
        glob.planner = nullptr;
        glob.foldermap.clear();
        resetoutput();
        // The link is taken down before the main frame, the reverse of SetUp.
        link.logout();
        link.TearDown();
        MainWndTest::TearDown();
    }
    static void resetoutput() {
        // The output master is a static that outlives a test. Deleting it and clearing the loaded
        // mark makes the next dialog read the masters again.
        delete cqdialog::outputmaster;
        cqdialog::outputmaster = nullptr;
        cqdialog::outputloaded = 0;
    }
    // The pane's parent is the view; the cast gives null if it is some other window.
    cbtplview* plview() { return dynamic_cast<cbtplview*>(pl->GetParent()); }
    CFrameWnd* plframe() { return plview()->GetParentFrame(); }
    // The user switches the ribbon to the planner's tab.
    void plannertab() {
        frame->getribbon()->SetActiveCategory(frame->getribbon()->GetCategory(glob.catplanner));
        mxtest::pump();
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        // The buffer has the size of the longest command the planner handles, so rows are compared
        // uncut.
        char t[plio::kMaxCmd];
        for (int i = 0; i < pl->list.GetItemCount(); ++i) out.emplace_back(pl->list.getitemtext(t, i, 0));
        return out;
    }
    void select(std::initializer_list<int> which) {
        for (int i = 0; i < pl->list.GetItemCount(); ++i) pl->list.SetItemState(i, 0, LVIS_SELECTED);
        for (int i : which) pl->list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        mxtest::pump();
    }
    // Requests of a type, in order.
    std::vector<standin::Recorded> requests(const std::string& type) const {
        std::vector<standin::Recorded> out;
        for (const auto& r : link.srv->requests())
            if (r.field("type") == type) out.push_back(r);
        return out;
    }
    // The commands of the query posts, in order.
    std::vector<std::string> sent() const {
        std::vector<std::string> out;
        for (const auto& r : requests("query"))
            if (const auto* p = r.part("filename")) {
                std::string body = p->data;
                const std::string head = "DATA0\n", foot = "\nDATA2\n";
                // A query post wraps its command in marker lines: "DATA0\nSortRows 1\nDATA2\n"
                // becomes "SortRows 1". A marker is cut off only where it is present, so a body
                // with another frame would show up whole in a failed comparison.
                if (body.rfind(head, 0) == 0) body = body.substr(head.size());
                if (body.size() >= foot.size() &&
                    body.compare(body.size() - foot.size(), foot.size(), foot) == 0)
                    body.resize(body.size() - foot.size());
                out.push_back(body);
            }
        return out;
    }
    // The uploaded texts of the server's checks, in order.
    std::vector<std::string> checked() const {
        std::vector<std::string> out;
        for (const auto& r : requests("validatecmd"))
            if (const auto* p = r.part("filename")) out.push_back(p->data);
        return out;
    }
    // The command editor run by the user: the text typed over the old one.
    static mxtest::expect editor(const std::string& text, std::string* shown = nullptr) {
        // The new text is captured by value and shown as a pointer, so the string behind shown
        // must outlive the dialog. The old text is read before it is overwritten.
        return {modal_kind::dialog, "", "", mxtest::run([text, shown](HWND w) {
                    if (shown) *shown = dlgtest::text_of(w, cpledit::kedit);
                    CWnd::FromHandle(w)->SetDlgItemText(cpledit::kedit, text.c_str());
                    mxtest::click(w, IDOK);
                }),
                cpledit::IDD};
    }
    // The validation list: nothing to do when it ends by itself; with
    // rejections its rows are read and the user closes it.
    static mxtest::expect verdict(std::vector<std::string>* listed = nullptr) {
        return {modal_kind::dialog, "Command Validation Status", "", mxtest::run([listed](HWND w) {
                    // Without a list to fill, the handler returns at once and the dialog has to
                    // close by itself, as it does when the server accepts all lines.
                    if (!listed) return;
                    auto* list =
                        dynamic_cast<clistctrl*>(CWnd::FromHandle(::GetDlgItem(w, cerrbtlistdlg::klist)));
                    char cmd[2000], why[2000];
                    // Rows come out as "command|reason", from columns 0 and 2. If the list control
                    // is not found, the loop ends at once and listed stays empty, which the
                    // caller's comparison then catches.
                    for (int i = 0; list && i < list->GetItemCount(); ++i)
                        listed->push_back(std::string(list->getitemtext(cmd, i, 0)) + "|" +
                                          list->getitemtext(why, i, 2));
                    mxtest::press_key(w, VK_ESCAPE);
                }),
                cerrbtlistdlg::IDD};
    }
    // Returns the first query dialog among the main view's children, or null when none is open.
    cbasdlg* basdlg() {
        for (CWnd* w = view()->GetWindow(GW_CHILD); w; w = w->GetWindow(GW_HWNDNEXT))
            if (auto* d = dynamic_cast<cbasdlg*>(w)) return d;
        return nullptr;
    }
};

TEST_F(PlannerRoad, PlanModeTriggersBecomeRowsAndNothingIsSent) {
    link.srv->clear();
    glob.planmode = 1;
    // "Identity Indicators" triggered by the user in plan mode.
    ASSERT_EQ(view()->showquery("Identity Indicators"), 0);
    cbasdlg* d = basdlg();
    ASSERT_NE(d, nullptr);
    // The dialog finishes loading on a timer. The test fires it by hand instead of waiting, and
    // recallcmd needs the loaded dialog.
    ASSERT_TRUE(mxtest::fire_timer(d->m_hWnd, cqdialog::kloadtimer));
    ASSERT_EQ(d->recallcmd(kcmd, 0), 0);
    // Counted after the dialog has loaded, so requests made by the loading itself do not disturb
    // the comparison.
    const std::size_t before = link.srv->requests().size();
    EXPECT_EQ(d->onnewsheet(), 0);
    // A two-line command: two rows.
    EXPECT_EQ(glob.sendcmd("QueryOnAllDirectors -a{1}\r\nSortRows x\n", glob.planmode), 0);
    EXPECT_EQ(link.srv->requests().size(), before);
    const auto r = rows();
    ASSERT_EQ(r.size(), 3u);
    // Compares the start alone, because the dialog builds the command anew from its controls and
    // the rest need not match kcmd letter for letter.
    EXPECT_EQ(r[0].rfind("QueryOnBasicInformation -l{o}", 0), 0u) << r[0];
    EXPECT_EQ(r[1], "QueryOnAllDirectors -a{1}");
    EXPECT_EQ(r[2], "SortRows x");
}

TEST_F(PlannerRoad, ExecuteSendsTheSelectedRowsInOrderAndRefreshesOnce) {
    for (const char* t : {"SortRows 1", "SortRows 2", "SortCols 3", "SortCols 4"}) pl->addcmd(t);
    // The planner's frame has to be the active one, since the command is sent to the main frame
    // and routed from there.
    plannertab();
    ASSERT_EQ(frame->MDIGetActive(), plframe());
    // Leaves out row 2, so the test sees both the order and the skipping of unselected rows.
    select({0, 1, 3});
    link.srv->clear();
    glob.planmode = 1;
    glob.planoff = 0;
    frame->SendMessage(WM_COMMAND, ID_RUNBT);
    mxtest::pump();
    EXPECT_EQ(sent(), (std::vector<std::string>{"SortRows 1", "SortRows 2", "SortCols 4"}));
    // The rows are really sent although plan mode is on, and afterwards plan mode must be on again
    // with planoff back at 0. Otherwise the next trigger would be sent instead of becoming a row.
    EXPECT_EQ(glob.planmode, 1);
    EXPECT_EQ(glob.planoff, 0);
    EXPECT_EQ(glob.outqdirty, 0);
    const auto q = requests("alloutqf");
    // One queue download for three commands: the refresh follows the whole run, not each row.
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].field("guide"), "-cmdkey[0]~-aggcmdkey[0]");
    // The queue page reads the queue file the download left.
    ASSERT_NE(queuepage::made, nullptr);
    EXPECT_EQ(queuepage::made->loads, std::vector<std::string>{pl->qpath()});
    EXPECT_TRUE(uitest::exists(pl->qpath()));
    // Switching tabs afterwards fetches nothing.
    CRect t1, t0;
    // Switching away and back would fetch the queue again if the run had left outqdirty set.
    pl->tab.GetItemRect(1, &t1);
    pl->tab.GetItemRect(0, &t0);
    mxtest::click_at(pl->tab.m_hWnd, t1.CenterPoint().x, t1.CenterPoint().y);
    mxtest::click_at(pl->tab.m_hWnd, t0.CenterPoint().x, t0.CenterPoint().y);
    plannertab();
    mxtest::pump();
    EXPECT_EQ(requests("alloutqf").size(), 1u);
    glob.planmode = 0;
}

TEST_F(PlannerRoad, InsertAndEditGoThroughTheServersCheck) {
    link.srv->brain().set_validation("bad", "Unknown option bad");
    pl->addcmd("SortRows 1");
    plannertab();
    // Insert Row, nothing selected: appended, trimmed, checked as typed.
    {
        // The responder lists the dialogs in the order they must appear: first the editor, then
        // the validation list. Blanks and the tab around the text are gone both in the row and in
        // what the server gets.
        mxtest::responder r({editor("  SortRows good -a{1}\t "), verdict()});
        frame->SendMessage(WM_COMMAND, ID_BUTTON_INSERT_ROW);
        mxtest::pump();
    }
    EXPECT_EQ(rows(), (std::vector<std::string>{"SortRows 1", "SortRows good -a{1}"}));
    EXPECT_EQ(checked(), (std::vector<std::string>{"SortRows good -a{1}"}));
    // The inserted row becomes the selected one.
    EXPECT_EQ(pl->list.GetNextItem(-1, LVNI_SELECTED), 1);
    // A rejected command is listed with the server's reason and not inserted;
    // one row selected: the insert goes above it.
    select({0});
    std::vector<std::string> listed;
    {
        mxtest::responder r({editor("SortRows bad"), verdict(&listed)});
        mxtest::press_key(pl->list.m_hWnd, VK_INSERT);
        mxtest::pump();
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"SortRows bad|Unknown option bad"}));
    EXPECT_EQ(rows().size(), 2u);
    {
        // The rejected insert left row 0 selected, so this one goes above "SortRows 1" without a
        // new select.
        mxtest::responder r({editor("SortCols above"), verdict()});
        mxtest::press_key(pl->list.m_hWnd, VK_INSERT);
        mxtest::pump();
    }
    EXPECT_EQ(rows(), (std::vector<std::string>{"SortCols above", "SortRows 1", "SortRows good -a{1}"}));
    // Special, unknown and overlong commands never reach the server (a
    // longer text would have been cut into another command).
    const std::size_t checks = checked().size();
    // "SortRows " has 9 characters, so the text is exactly kMaxCmd long, one more than a buffer of
    // that size can hold with its closing zero.
    const std::string overlong = "SortRows " + std::string(plio::kMaxCmd - 9, 'x');
    for (const std::string& bad : {std::string("UserAbortAll"), std::string("Unknown -a{1}"), overlong}) {
        mxtest::responder r(
            {editor(bad), {modal_kind::message_box, "", "Invalid Command", mxtest::answer(IDOK)}});
        pl->insertcmd(0);
        mxtest::pump();
        // A typed special command is refused like an unknown one and must not leave the special
        // mark set.
        EXPECT_EQ(pl->getspecial(), 0) << bad.size();
    }
    EXPECT_EQ(checked().size(), checks);
    EXPECT_EQ(rows().size(), 3u);
    // A double-click edits the row: the editor shows its text.
    CRect row;
    // Measured once and used for both double-clicks: an edit replaces the text in place, so row 1
    // stays where it is.
    pl->list.GetItemRect(1, &row, LVIR_BOUNDS);
    std::string shown;
    {
        mxtest::responder r({editor("SortRows edited", &shown), verdict()});
        mxtest::double_click_at(pl->list.m_hWnd, row.left + 30, row.CenterPoint().y);
        mxtest::pump();
    }
    EXPECT_EQ(shown, "SortRows 1");
    EXPECT_EQ(rows(), (std::vector<std::string>{"SortCols above", "SortRows edited", "SortRows good -a{1}"}));
    // Cancelled in the editor: the row stays.
    {
        mxtest::responder r({{modal_kind::dialog, "", "", mxtest::answer(IDCANCEL), cpledit::IDD}});
        mxtest::double_click_at(pl->list.m_hWnd, row.left + 30, row.CenterPoint().y);
        mxtest::pump();
    }
    EXPECT_EQ(rows()[1], "SortRows edited");
}

TEST_F(PlannerRoad, PasteAddsAllOrNothing) {
    link.srv->brain().set_validation("bad", "Unknown option bad");
    pl->addcmd("SortRows last");
    const struct {
        const char* clip;
        bool rejected;
        std::vector<std::string> rows;
    } cases[] = {
        // One rejected line of three: the list stays as it was.
        {"SortRows p1\r\nSortRows bad\nSortCols p3\n", true, {"SortRows last"}},
        // The last row repeated adds no row although the server accepts it.
        {"SortRows last\n", false, {"SortRows last"}},
        {"SortRows p1 \nSortCols p2", false, {"SortRows last", "SortRows p1", "SortCols p2"}},
    };
    // The cases share one list and run in order. The first two must leave the single row alone,
    // because the third adds behind it.
    for (const auto& c : cases) {
        mxtest::clipboard_put(CF_TEXT, c.clip);
        std::vector<std::string> listed;
        {
            // A string list is passed only when a rejection is expected. In the other cases the
            // validation list must close without the user.
            mxtest::responder r({verdict(c.rejected ? &listed : nullptr)});
            mxtest::press_key(pl->list.m_hWnd, 'V', MK_CONTROL);
            mxtest::pump();
        }
        EXPECT_EQ(rows(), c.rows) << c.clip;
        EXPECT_EQ(listed.size(), c.rejected ? 1u : 0u) << c.clip;
    }
    // What the server got for the last paste: the blank after "p1" is trimmed and the last line
    // has its newline.
    EXPECT_EQ(checked().back(), "SortRows p1\nSortCols p2\n");
}

TEST_F(PlannerRoad, ATypedDeleteRowsCommandOpensItsEditorAndIsNotChecked) {
    link.srv->clear();
    {
        // The verb stands in the middle of the text and is still noticed. The delete editor then
        // opens with an empty preview, so nothing of the typed text is carried over.
        mxtest::responder r({editor("x DeleteRows y"),
                             {modal_kind::dialog, "Delete Companies", "", mxtest::run([](HWND w) {
                                  EXPECT_EQ(dlgtest::text_of(w, ccompdeldlg::kpreview), "");
                                  CWnd::FromHandle(w)->SetDlgItemText(ccompdeldlg::kcount, "1");
                                  CWnd::FromHandle(w)->SetDlgItemText(ccompdeldlg::kstart, "3");
                                  CWnd::FromHandle(w)->SetDlgItemText(ccompdeldlg::krows, "2");
                                  // Update builds the command from the fields before Done closes
                                  // the dialog: start 3 and 2 rows give "DeleteRows
                                  // -info{TOP|3|2}".
                                  mxtest::click(w, ccompdeldlg::kupdate);
                                  mxtest::click(w, ccompdeldlg::kdone);
                              }),
                              ccompdeldlg::IDD}});
        pl->oninsert();
        mxtest::pump();
    }
    EXPECT_EQ(rows(), (std::vector<std::string>{"DeleteRows -info{TOP|3|2}"}));
    // A double-click opens the editor on the row's ranges.
    CRect row;
    pl->list.GetItemRect(0, &row, LVIR_BOUNDS);
    {
        mxtest::responder r({{modal_kind::dialog, "Delete Companies", "", mxtest::run([](HWND w) {
                                  EXPECT_EQ(dlgtest::text_of(w, ccompdeldlg::kpreview),
                                            "DeleteRows -info{TOP|3|2}");
                                  EXPECT_EQ(dlgtest::text_of(w, ccompdeldlg::kstart), "3");
                                  // Only the row count changes. The start of 3 was read back from
                                  // the row, so the result is TOP|3|7.
                                  CWnd::FromHandle(w)->SetDlgItemText(ccompdeldlg::krows, "7");
                                  mxtest::click(w, ccompdeldlg::kupdate);
                                  mxtest::click(w, ccompdeldlg::kdone);
                              }),
                              ccompdeldlg::IDD}});
        mxtest::double_click_at(pl->list.m_hWnd, row.left + 30, row.CenterPoint().y);
        mxtest::pump();
    }
    EXPECT_EQ(rows(), (std::vector<std::string>{"DeleteRows -info{TOP|3|7}"}));
    EXPECT_TRUE(link.srv->requests().empty());
}

TEST_F(PlannerRoad, ViewDialogBringsTheQueryDialogWhichTakesTheCommand) {
    pl->addcmd(kcmd);
    plannertab();
    select({0});
    {
        mxtest::responder r({{modal_kind::popup_menu, "", "View  Dialog", mxtest::run([](HWND) {
                                  EXPECT_TRUE(mxtest::pick_menu(cbtpldlg::kcmdview));
                              })}});
        ::SendMessageA(pl->m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pl->list.m_hWnd),
                       MAKELPARAM(20, 20));
        mxtest::pump();
    }
    EXPECT_EQ(frame->MDIGetActive(), app.findframe(app.querytemplate())) << "the query frame came forward";
    cbasdlg* d = basdlg();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(view()->currentkind, cqdview::findquerykind("Identity Indicators"));
    std::string clip;
    // View Dialog also leaves the command on the clipboard.
    ASSERT_TRUE(mxtest::clipboard_get(CF_TEXT, &clip));
    EXPECT_EQ(clip, kcmd);
    ASSERT_TRUE(mxtest::fire_timer(d->m_hWnd, cqdialog::kloadtimer));
    // The order of the timers matters: the first completes the dialog's loading, the second lets
    // the planner put the command into it. The grid can only take the values once its rows exist.
    ASSERT_TRUE(mxtest::fire_timer(pl->m_hWnd, cbtpldlg::kviewtimer));
    mxtest::pump();
    // The grid row is filled from -exprlist{Year of Incorporation|1990|2000|Year}: ticked, from
    // 1990, to 2000.
    EXPECT_EQ(d->exprgrid.GetValueRowCol(1, cmacgrid::kcheck).GetString(), std::string("1"));
    EXPECT_EQ(d->exprgrid.GetValueRowCol(1, cmacgrid::kfrom).GetString(), std::string("1990"));
    EXPECT_EQ(d->exprgrid.GetValueRowCol(1, cmacgrid::kto).GetString(), std::string("2000"));
}

TEST_F(PlannerRoad, MeaningShowsTheHintAndTheDescriptionOnce) {
    pl->addcmd(kcmd);
    plannertab();
    // The dialog is opened and loaded beforehand, so Meaning finds it ready; plannertab then
    // returns to the planner.
    ASSERT_EQ(view()->showquery("Identity Indicators"), 0);
    ASSERT_TRUE(mxtest::fire_timer(basdlg()->m_hWnd, cqdialog::kloadtimer));
    plannertab();
    select({0});
    {
        mxtest::responder r({{modal_kind::popup_menu, "", "Meaning", mxtest::run([](HWND) {
                                  EXPECT_TRUE(mxtest::pick_menu(cbtpldlg::kcmdmeaning));
                              })}});
        ::SendMessageA(pl->m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pl->list.m_hWnd),
                       MAKELPARAM(20, 20));
        mxtest::pump();
    }
    // The pick only switches the description mode on. The message comes later, from the planner's
    // timer.
    EXPECT_EQ(qdesc::on, 1);
    {
        mxtest::responder r(
            {{modal_kind::message_box, "", "Execute 'Identity Indicators' Query Trigger to display companies",
              mxtest::answer(IDOK), -1, MB_OK | MB_ICONINFORMATION}});
        ASSERT_TRUE(mxtest::fire_timer(pl->m_hWnd, cbtpldlg::kviewtimer));
        mxtest::pump();
    }
    // The mode is off and its text empty after the message, so the next trigger runs as a query
    // and is not explained again.
    EXPECT_EQ(qdesc::on, 0);
    EXPECT_EQ(qdesc::text[0], '\0');
}

TEST_F(PlannerRoad, UnknownVerbFindsNoDialog) {
    mxtest::responder r({{modal_kind::message_box, "Dialog Finder Status", "No Dialog found for this Query!",
                          mxtest::answer(IDOK), -1, MB_OK | MB_ICONEXCLAMATION}});
    pl->viewdialog("SortRows 1");
}

TEST_F(PlannerRoad, ClosedFrameComesBackWithTheSameRows) {
    pl->addcmd("SortRows kept");
    plannertab();
    CFrameWnd* f = plframe();
    ASSERT_TRUE(f->IsWindowVisible());
    // Closing the frame hides it and does not destroy the planner, which is why the same pointer
    // and rows are found again below.
    EXPECT_TRUE(mxtest::close_box(f->m_hWnd));
    mxtest::pump();
    EXPECT_FALSE(f->IsWindowVisible());
    EXPECT_NE(frame->MDIGetActive(), f);
    // Goes to another tab first, so that plannertab is a real change of category and brings the
    // frame back.
    frame->getribbon()->SetActiveCategory(frame->getribbon()->GetCategory(glob.catquery));
    mxtest::pump();
    plannertab();
    EXPECT_TRUE(f->IsWindowVisible());
    EXPECT_EQ(svc::planner().findplanner(), pl);
    EXPECT_EQ(rows(), std::vector<std::string>{"SortRows kept"});
    char title[200] = "";
    f->GetWindowText(title, sizeof title);
    EXPECT_NE(std::string(title).find(cbtplview::ktitle), std::string::npos) << title;
}

TEST_F(PlannerRoad, AnotherRibbonTabHidesTheFindWindow) {
    plannertab();
    ASSERT_NE(queuepage::made, nullptr);
    // Find is routed to the current page; leaving the planner's tab then has to reach hidefind.
    frame->SendMessage(WM_COMMAND, ID_FIND);
    EXPECT_EQ(queuepage::made->finding, 1);
    frame->getribbon()->SetActiveCategory(frame->getribbon()->GetCategory(glob.catquery));
    mxtest::pump();
    EXPECT_EQ(queuepage::made->finding, 0);
}

TEST_F(PlannerRoad, FocusBringsThePlannersRibbonTabUnlessTheUserChoseOne) {
    plannertab();
    cmfcribbonbar* bar = frame->getribbon();
    // With 0 the focus switches the ribbon to the planner's tab; with 1 it stays on the output
    // tab. The mark works once: it is 0 again after the focus in both rounds, so the next focus
    // may switch.
    for (int chosen : {0, 1}) {
        bar->SetActiveCategory(bar->GetCategory(glob.catoutput));
        mxtest::pump();
        glob.nocatswitch = chosen;
        plview()->SendMessage(WM_SETFOCUS);
        mxtest::pump();
        EXPECT_EQ(bar->GetCategoryIndex(bar->GetActiveCategory()), chosen ? glob.catoutput : glob.catplanner)
            << chosen;
        EXPECT_EQ(glob.nocatswitch, 0);
    }
}

TEST_F(PlannerRoad, RibbonEnablingFollowsTheList) {
    plannertab();
    auto state = [&](UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        // TRUE disables a command that has no handler, so a false answer can mean either that a
        // handler refused it or that the planner does not handle it at all.
        ui.DoUpdate(frame, TRUE);
        return ui.m_enabled != FALSE;
    };
    const struct {
        UINT id;
        bool empty, filled, selected;
    } cases[] = {
        {ID_PLANNER_CLEAR_ALL, false, true, true},
        {ID_EDIT_COPY, false, false, true},
        {ID_EDIT_PASTE, true, true, true},
        {ID_BUTTON_INSERT_ROW, true, true, true},
        {ID_BUTTON_DELETE_ROW, false, false, true},
        {ID_RUNBT, false, false, true},
        {IDC_EXPBTTOPL, false, false, false},
        {ID_FIND, false, false, false},
        {ID_CURRENCY, false, false, false},
        {ID_EXCHANGE, false, false, false},
        {ID_ANNUALISE, false, false, false},
        {ID_FILE_NEW, false, false, false},
        {ID_FILE_PRINT_DIRECT, false, false, false},
        {32829, true, true, true},
        // The batch commands: loads and Execute File always, saves with rows.
        {ID_LDDISK, true, true, true},
        {ID_FILE_OPEN, true, true, true},
        {ID_LDCLOUD, true, true, true},
        {ID_RUNFILE, true, true, true},
        {ID_FILE_SAVEL, false, true, true},
        {33225, false, true, true},
        {ID_FILE_SAVES, false, true, true},
    };
    // The same table is checked against no rows, one row and one selected row. The states build on
    // each other, so the loops must keep this order.
    for (const auto& c : cases) EXPECT_EQ(state(c.id), c.empty) << c.id;
    pl->addcmd("SortRows 1");
    for (const auto& c : cases) EXPECT_EQ(state(c.id), c.filled) << c.id;
    select({0});
    for (const auto& c : cases) EXPECT_EQ(state(c.id), c.selected) << c.id;
    // Clear through the ribbon.
    frame->SendMessage(WM_COMMAND, ID_PLANNER_CLEAR_ALL);
    EXPECT_EQ(pl->rowcount(), 0);
}

TEST_F(PlannerRoad, ViewTextDirectoryFollowsTheFolder) {
    plannertab();
    const std::string dir = link.work.file("texts");
    // The setting names the folder before it exists, so the first check shows that a stored path
    // alone does not enable the command.
    winisettext("On_Merovanix_Start_Up", "Text_Dir", dir.c_str());
    // Asks anew at each call, so the folder made in between is noticed without writing the setting
    // again.
    auto enabled = [&] {
        CCmdUI ui;
        ui.m_nID = ID_VIEWTXTOP;
        ui.DoUpdate(frame, TRUE);
        return ui.m_enabled != FALSE;
    };
    EXPECT_FALSE(enabled());
    ::mkdir(dir.c_str(), 0700);
    EXPECT_TRUE(enabled());
    frame->SendMessage(WM_COMMAND, ID_VIEWTXTOP);
    EXPECT_EQ(mxtest::opened(), std::vector<std::string>{dir});
}

}  // namespace
