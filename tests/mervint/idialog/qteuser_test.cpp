// The Advanced Query page's user-defined expressions and templates against
// the stand-in: names made on saving, definitions prepared, the length
// limit, refusals, replacing (and the save dialog reopened by timer 300),
// records and "UserExprCmd" commands with and without the exchange mask,
// deleting (and the deleted expression's rows leaving the grid), reloading
// from the server (pending, failed download), export;
// the template dialog shown and hidden with button 1363, Enter and Escape,
// Load, and the grid saved as a user template.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "idialog/advcheck.h"
#include "qtefix.h"
#include "link/ui/cusrfiledlg.h"
#include "textutil/strwarn.h"

namespace {

using mx::modal_kind;
using qtefix::box;
using qtefix::page;
using qtefix::plain;
using qtefix::savedlg;

class QteUser : public qtefix::Page {
protected:
    void setcond(const std::string& t) {
        a->condbox.SetWindowText(t.c_str());
        a->condbox.SetSel(0, 0);
    }
    void save() { ASSERT_TRUE(mxtest::click(w(), page::ksave)); }
    std::string record(const std::string& name) {
        const std::string all = plain(uma);
        const std::size_t at = all.find("-Name{" + name + "}");
        if (at == std::string::npos) return "";
        const std::size_t begin = all.rfind('\n', at);
        const std::size_t from = begin == std::string::npos ? 0 : begin + 1;
        return all.substr(from, all.find('\n', at) - from + 1);
    }
};

TEST_F(QteUser, SavedNamesAndDefinitions) {
    const struct {
        const char* cond;
        const char* typed;
        const char* name;
        const char* value;
    } cases[] = {
        {"a+b", "Growth", "user_growth", "(a+b)"},
        {"(a)+(b)", "USER_Margin", "user_margin", "((a)+(b))"},
        {" ((a)) ", "user_c", "user_c", "((a))"},
    };
    for (const auto& c : cases) {
        setcond(c.cond);
        {
            mxtest::responder r({savedlg(c.typed, "About it", "Rs")});
            save();
        }
        const std::string text = std::string("About it[") + c.name + "]";
        EXPECT_NE(item(text.c_str()), nullptr) << c.name;
        EXPECT_EQ(a->tree.GetParentItem(item(text.c_str())), a->usergroup);
        // Appended after existing lines without the mask: a blank before
        // the line feed.
        EXPECT_EQ(record(c.name),
                  std::string("-Desc{About it} -Name{") + c.name + "} -Value{" + c.value + "} -Unit{Rs} \n");
        const std::string cmd = std::string("UserExprCmd -op{add} -macname{") + c.name +
                                "} -macdesc{About it} -macvalue{" + c.value + "} -macunit{Rs}  -type{fin}";
        EXPECT_EQ(queued().back(), cmd);
        char def[2000] = "";
        EXPECT_EQ(a->expander->getuserdef(def, sizeof def, c.name), 0);
    }
    // The selected part of the condition is saved, the selection restored.
    a->condbox.SetWindowText("x > (q+r)");
    a->condbox.SetSel(4, 9);
    {
        mxtest::responder r({savedlg("part", "P", "u")});
        save();
    }
    EXPECT_NE(record("user_part").find("-Value{(q+r)}"), std::string::npos);
    int s = 0, e = 0;
    a->condbox.GetSel(s, e);
    EXPECT_EQ(s, 4);
    EXPECT_EQ(e, 9);
}

TEST_F(QteUser, PreparedDefinitions) {
    const struct {
        const char* text;
        int ok;
        const char* out;
    } cases[] = {{"a+b", 1, "(a+b)"}, {"(a)+(b)", 1, "((a)+(b))"}, {"((a))", 1, "((a))"}, {"(a", 0, ""}};
    for (const auto& c : cases) {
        char out[8000] = "";
        if (!c.ok) {
            mxtest::responder r({{modal_kind::message_box, "", "", mxtest::answer(IDOK)}});
            EXPECT_EQ(a->prepareexpr(out, sizeof out, "", c.text), 0) << c.text;
            continue;
        }
        EXPECT_EQ(a->prepareexpr(out, sizeof out, "", c.text), 1) << c.text;
        EXPECT_STREQ(out, c.out);
    }
    // A byte above 127 and (so records and commands stay readable) a brace
    // are refused before the save dialog opens.
    for (const char* bad : {"a+\xe9", "a+{b}"}) {
        setcond(bad);
        mxtest::responder r({box("contains special characters")});
        EXPECT_EQ(a->saveexpr(0, nullptr, nullptr, nullptr, nullptr), -1) << bad;
    }
    // Two clauses: Yes saves the first.
    setcond("a, b");
    {
        mxtest::responder r(
            {box("Macro found to have multiple expressions.", IDYES), savedlg("two", "T", "u")});
        save();
    }
    EXPECT_NE(record("user_two").find("-Value{(a)}"), std::string::npos);
    // 8000 characters are refused, 7999 go on to the save dialog.
    setcond(std::string(8000, 'a'));
    {
        mxtest::responder r({box("Expression cannot exceed 8000 characters")});
        save();
    }
    // 7999 pass the length check; enclosed they no longer expand.
    setcond(std::string(7999, 'a'));
    {
        mxtest::responder r({box("Expression too long")});
        EXPECT_EQ(a->saveexpr(0, nullptr, nullptr, nullptr, nullptr), -1);
    }
    // An empty condition: query message 18.
    setcond("");
    {
        mxtest::responder r({box("[18]")});
        save();
    }
}

TEST_F(QteUser, RefusalsAndReplacing) {
    int isnew = 1;
    const struct {
        const char* name;
        const char* value;
        const char* message;
    } refused[] = {
        {"sales", "(a)", "as it exists as a ZANT Database FieldName."},
        {"user_x", "(USER_X+1)", "cannot be contained within its own definition!"},
        {"sales_t", "(a)", "as it exists as a ZANT Expression."},
        {"orph_t", "(a)", "as it exists as a ZANT Expression."},  // a system item of the tree
    };
    for (const auto& c : refused) {
        mxtest::responder r({box(c.message)});
        EXPECT_EQ(a->putexpritem(&isnew, 0, c.name, "d", "u", c.value), -1) << c.name;
    }
    // Replacing asks; No reopens the save dialog 100 ms later.
    setcond("a+b");
    {
        mxtest::responder r(
            {savedlg("netsales", "Other", "u"),
             box("'user_netsales' is used in some other User Defined Expression.\nDo you still "
                 "want to update 'user_netsales'?",
                 IDYES),
             box("'Net[user_netsales]' User-defined Expression exists,\nWould you like to replace it "
                 "with 'Other[user_netsales]'?",
                 IDNO)});
        save();
    }
    EXPECT_NE(item("Net[user_netsales]"), nullptr);
    {
        mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([](HWND dlg) {
                                  EXPECT_EQ(dlgtest::text_of(dlg, csavemacdlg::kdesc), "Other");
                                  mxtest::click(dlg, IDCANCEL);
                              }),
                              csavemacdlg::IDD}});
        EXPECT_TRUE(mxtest::fire_timer(w(), page::kretrytimer));
    }
    // Editing puts the definition into the condition; a user macro read
    // as "user_net-sales" has none, and the name goes in instead.
    a->tree.SelectItem(item("Net[user_netsales]"));
    EXPECT_EQ(a->editexpr(), -1);
    EXPECT_EQ(a->editeditem, item("Net[user_netsales]"));
    EXPECT_EQ(dlgtest::text_of(w(), page::kcond), "user_netsales");
    a->tree.SelectItem(item("usermacro[user_b]"));
    EXPECT_EQ(a->editexpr(), 0);
    EXPECT_EQ(dlgtest::text_of(w(), page::kcond), "(user_netsales+1)");
    // An edited item is replaced without asking and keeps its name as typed.
    setcond("a*2");
    {
        mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([](HWND dlg) {
                                  EXPECT_EQ(dlgtest::text_of(dlg, csavemacdlg::kname), "user_b");
                                  CWnd::FromHandle(dlg)->SetDlgItemText(csavemacdlg::kdesc, "B2");
                                  CWnd::FromHandle(dlg)->SetDlgItemText(csavemacdlg::kunit, "u");
                                  mxtest::click(dlg, IDOK);
                              }),
                              csavemacdlg::IDD}});
        save();
    }
    EXPECT_NE(item("B2[user_b]"), nullptr);
    EXPECT_EQ(item("usermacro[user_b]"), nullptr);
    EXPECT_EQ(a->editeditem, nullptr);
    EXPECT_EQ(record("user_b"), "-Desc{B2} -Name{user_b} -Value{(a*2)} -Unit{u} \n");
    EXPECT_EQ(plain(uma).find("user_netsales+1"), std::string::npos) << "both old records went";
}

TEST_F(QteUser, MaskFlagInRecordAndCommand) {
    a->exchmask = 1;
    setcond("a+b");
    {
        mxtest::responder r({savedlg("m", "M", "u")});
        save();
    }
    EXPECT_EQ(record("user_m"), "-Desc{M} -Name{user_m} -Value{(a+b)} -Unit{u} -maskcheck{BSE~NSE}\n");
    EXPECT_EQ(
        queued().back(),
        "UserExprCmd -op{add} -macname{user_m} -macdesc{M} -macvalue{(a+b)} -macunit{u} -maskcheck{BSE~NSE} "
        "-type{fin}");
}

TEST_F(QteUser, Deleting) {
    {
        a->tree.SelectItem(item("Net[user_netsales]"));
        mxtest::responder r(
            {box("Cannot delete Expression 'user_netsales' as it is used in the Expression "
                 "definition of 'user_b'!")});
        EXPECT_EQ(a->deleteselexpr(), 1);
    }
    {
        a->tree.SelectItem(item("Sales[sales_t]"));
        mxtest::responder r({box("Unable to delete User-defined Expression: Sales[sales_t]")});
        EXPECT_EQ(a->deleteselexpr(), -1);
    }
    a->tree.SelectItem(item("usermacro[user_b]"));
    {
        mxtest::responder r({box("Delete user defined expression/s?", IDYES)});
        EXPECT_EQ(a->deleteselexpr(), 0);
    }
    EXPECT_EQ(item("usermacro[user_b]"), nullptr);
    EXPECT_EQ(plain(uma).find("user_b"), std::string::npos) << "both records named user_b went";
    EXPECT_NE(plain(uma).find("USER_Net-Sales"), std::string::npos);
    EXPECT_EQ(queued().back(), "UserExprCmd -op{delete} -macname{user_b} -type{fin}");
    // Removing user_a never removes user_ab, but removes USER_A.
    const std::string keyed = qgridtest::writelist(
        work, "user/u.uma", "-Desc{1} -Name{user_ab} -Value{(1)}\n-Desc{2} -Name{USER_A} -Value{(2)}\n");
    strncpyz(a->userpath, keyed.c_str());
    EXPECT_EQ(a->writeumarec(2000, "user_a", nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(plain(keyed), "-Desc{1} -Name{user_ab} -Value{(1)}\n");
    {
        mxtest::responder r({box("Cannot save to file"), box("Cannot save to file")});
        EXPECT_EQ(a->writeumarec(1000, "user_x", "", "(1)", ""), -1);
        EXPECT_EQ(a->writeumarec(2000, "", nullptr, nullptr, nullptr), -1);
    }
    {
        mxtest::responder r({box("No selection found to delete")});
        a->tree.SelectItem(nullptr);
        EXPECT_EQ(a->deleteselexpr(), 0);
    }
}

// A database knows no user-defined expression's name as a field.
struct nouserfields : qtefix::fields {
    int colnum(const char* name) noexcept override {
        return name && std::strncmp(name, "user_", 5) == 0 ? -1 : qtefix::fields::colnum(name);
    }
};
struct nouserviewer : svcviewer {
    nouserfields dbi;
    svcviewer* old = &svc::viewer();
    nouserviewer() { svc::install(this); }
    ~nouserviewer() override { svc::install(old == this ? nullptr : old); }
    cev::cdbi* hostdbi() override { return &dbi; }
};

// Deleting an expression takes the grid's rows that are it along (its
// command tells the server to forget it, so a query naming it would only
// fail there); a row that uses it in a text of its own stays, and the
// page's check refuses it by the name, since the name no longer expands.
// Reloading from the server or importing keeps the rows: the expressions
// come back. Adding the ticked expressions to the grid clears the ticks,
// so an export asks for a tick again.
TEST_F(QteUser, DeletedExpressionLeavesTheGrid) {
    nouserviewer db;
    setcond("a+b");
    {
        mxtest::responder r({savedlg("m", "M", "u")});
        save();
    }
    a->tcb.lbuttondown(a, item("M[user_m]"), 0, "M[user_m]", 1, 0, 0, 0);
    ASSERT_EQ(selected(), std::vector<std::string>{"user_m"});
    const int unselects = a->unselects;
    ASSERT_TRUE(mxtest::click(w(), page::kaddgrid));
    EXPECT_EQ(a->unselects, unselects + 1);
    a->cqtedialog::unselectall();
    EXPECT_EQ(selected(), std::vector<std::string>{});
    {
        mxtest::responder r({box("Please select some user expressions")});
        a->exportexprs();
    }
    for (const char* e : {"a", "user_m", "user_m*2", "user_b"}) a->expgrid.addexprtext(e, "h", "", 0, 0, -1);
    auto rows = [&] {
        std::vector<std::string> out;
        for (ROWCOL r = 1; r <= a->expgrid.GetRowCount(); ++r)
            out.push_back(a->expgrid.GetValueRowCol(r, cexpgrid::kexpr).GetString());
        return out;
    };
    ASSERT_EQ(rows(), (std::vector<std::string>{"user_m", "a", "user_m", "user_m*2", "user_b"}));
    // Taken out for a reload or an import (the file kept): the row stays.
    ASSERT_EQ(a->deleteexpr(item("usermacro[user_b]"), 1, 0), 0);
    EXPECT_EQ(rows().size(), 5u);
    a->expgrid.RemoveRows(5, 5);
    EXPECT_EQ(checkadvanced(d->dlg), 0);
    a->tree.SelectItem(item("M[user_m]"));
    {
        mxtest::responder r({box("Delete user defined expression/s?", IDYES)});
        EXPECT_EQ(a->deleteselexpr(), 0);
    }
    EXPECT_EQ(queued().back(), "UserExprCmd -op{delete} -macname{user_m} -type{fin}");
    EXPECT_EQ(rows(), (std::vector<std::string>{"a", "user_m*2"}));
    EXPECT_EQ(a->expgrid.GetValueRowCol(1, cexpgrid::kheader), "h");
    const std::size_t sent = queued().size();
    {
        mxtest::responder r({box("Invalid Tokens:\nuser_m*2\n")});
        EXPECT_EQ(checkadvanced(d->dlg), -2);
    }
    EXPECT_EQ(queued().size(), sent);
    // The name saved again (as an import of it would): the row is good.
    {
        mxtest::responder r({savedlg("m", "M", "u")});
        save();
    }
    EXPECT_EQ(checkadvanced(d->dlg), 0);
}

TEST_F(QteUser, ReloadFromTheServer) {
    // Pending commands: nothing changes.
    srv->brain().set_pending("UserExprCmd", true);
    {
        mxtest::responder r(
            {{modal_kind::message_box, "", "Modified User Defined Expressions are not yet updated",
              mxtest::answer(IDOK), -1, MB_OK | MB_ICONERROR}});
        EXPECT_EQ(a->refreshuserexprs(), 0);
    }
    EXPECT_EQ(children(a->usergroup).size(), 2u);
    srv->brain().set_pending("UserExprCmd", false);
    EXPECT_EQ(a->refreshuserexprs(), 0);
    EXPECT_EQ(children(a->usergroup), (std::vector<std::string>{"Net[user_netsales]", "usermacro[user_b]"}));
}

class QteNoServerCopy : public QteUser {
protected:
    void SetUp() override {
        serveruma.clear();
        // The server answers a missing set as an empty one: here its
        // download fails instead.
        fix.write("rules.txt", "rule\nfield type usermac\nstatus 404\n");
        QteUser::SetUp();
    }
};

// A failed download keeps the user's file and shows its expressions again.
TEST_F(QteNoServerCopy, FailedDownloadKeepsTheFile) {
    const std::string before = plain(uma);
    EXPECT_NE(a->refreshuserexprs(), 0);
    EXPECT_EQ(plain(uma), before);
    EXPECT_EQ(children(a->usergroup), (std::vector<std::string>{"Net[user_netsales]", "usermacro[user_b]"}));
}

// A new user has no expressions of the kind on the server: the page opens
// with an empty user group and no message, and a reload says the same.
class QteNewUser : public QteUser {
protected:
    void SetUp() override {
        localuma.clear();
        serveruma.clear();
        QteUser::SetUp();
    }
};

TEST_F(QteNewUser, OpensWithAnEmptySetAndNoMessage) {
    EXPECT_NE(a->usergroup, nullptr);
    EXPECT_TRUE(children(a->usergroup).empty());
    EXPECT_EQ(a->refreshuserexprs(), 0);
    EXPECT_TRUE(children(a->usergroup).empty());
    EXPECT_EQ(plain(uma), "");
}

TEST_F(QteUser, Export) {
    {
        mxtest::responder r({box("Please select some user expressions")});
        a->exportexprs();
    }
    // Checked in this order: user_b first; a system item is left out.
    for (const char* t : {"usermacro[user_b]", "Sales[sales_t]", "Net[user_netsales]"})
        a->tcb.lbuttondown(a, item(t), 0, t, 1, 0, 0, 0);
    auto pick = [](const std::string& path) {
        mx::modal_reply reply = mxtest::answer(IDOK);
        reply.paths = {path};
        return mxtest::expect{modal_kind::file_dialog, "", "", reply};
    };
    const std::string out = work.file("out.txt");
    {
        mxtest::responder r({pick(out)});
        a->exportexprs();
    }
    EXPECT_EQ(plain(out + ".uma"),
              "-Desc{usermacro} -Name{user_b} -Value{(user_netsales+1)} -Unit{}\n"
              "-Desc{Net} -Name{user_netsales} -Value{} -Unit{}\n");
    {
        mxtest::responder r(
            {pick(uma), box("Illegal Operation:\nFile cannot replace itself as its currently loaded!")});
        a->exportexprs();
    }
}

TEST_F(QteUser, TemplateDialogFollowsTheButton) {
    auto* tpl = a->templates();
    ASSERT_NE(tpl, nullptr);
    ASSERT_NE(tpl->m_hWnd, nullptr);
    EXPECT_FALSE(tpl->IsWindowVisible());
    EXPECT_EQ(tpl->GetParent(), nullptr);
    EXPECT_STREQ(tpl->gettype(), "fin") << "the texts go to the dialog";
    EXPECT_EQ(tpl->tree.GetCount(), 2u) << "the host's template master";
    a->settptuserext("tpx");
    EXPECT_STREQ(tpl->getuserext(), "tpx");
    a->settptuserext("tpu");
    ASSERT_TRUE(mxtest::click(w(), page::ktemplates));
    EXPECT_TRUE(tpl->IsWindowVisible());
    EXPECT_TRUE(dlgtest::checked(w(), page::ktemplates));
    ASSERT_TRUE(mxtest::click(w(), page::ktemplates));
    EXPECT_FALSE(tpl->IsWindowVisible());
    EXPECT_FALSE(dlgtest::checked(w(), page::ktemplates));
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        a->toggletemplates(1);
        ASSERT_TRUE(dlgtest::checked(w(), page::ktemplates));
        mxtest::press_key(tpl->m_hWnd, key);
        mxtest::pump();
        EXPECT_FALSE(tpl->IsWindowVisible()) << key;
        EXPECT_FALSE(dlgtest::checked(w(), page::ktemplates)) << key;
    }
    // Load: hidden, the grid filled; the page's grid hook answers -1, so
    // the chosen templates stay chosen.
    a->toggletemplates(1);
    tpl->selected.addrow("|~|0||c.tpu~User~usertpt/c.tpu", 0, 0, -2);
    tpl->onload();
    EXPECT_FALSE(tpl->IsWindowVisible());
    EXPECT_FALSE(dlgtest::checked(w(), page::ktemplates));
    EXPECT_EQ(tpl->lastanswer, -1);
    EXPECT_EQ(tpl->selected.GetItemCount(), 1);
    ASSERT_EQ(a->expgrid.GetRowCount(), 1u);
    EXPECT_STREQ(a->expgrid.GetValueRowCol(1, cexpgrid::kexpr).GetString(), "pat");
    // Maker file names from the template master.
    char file[100] = "";
    EXPECT_EQ(tpl->getfilename(file, sizeof file, "02"), 0);
    EXPECT_STREQ(file, "fin02");
    EXPECT_EQ(tpl->getfilename(file, sizeof file, "09"), -1);
}

TEST_F(QteUser, SavingTheGridAsATemplate) {
    {
        mxtest::responder r({box("[19]")});
        EXPECT_EQ(a->savetemplate(), -1);
    }
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int i = 1; i <= 201; ++i)
        a->expgrid.addexprtext(("e" + std::to_string(i)).c_str(), ("h" + std::to_string(i)).c_str(), "u", 0,
                               -1, -1);
    MX_STRING_WARNINGS_ON {
        mxtest::responder r({box("[14]")});
        EXPECT_EQ(a->savetemplate(), -1);
    }
    // Exactly 200 rows are written (the upload then cancelled).
    a->expgrid.RemoveRows(201, 201);
    {
        mxtest::responder r({{modal_kind::dialog, "", "", mxtest::answer(IDCANCEL), cusrfiledlg::IDD}});
        EXPECT_EQ(a->savetemplate(), 0);
    }
    const std::string written = mxtest::TempDir::read(user + "/tmp.tpu");
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 201);
    EXPECT_NE(written.find("\n!e200|h200|u|200\n"), std::string::npos);
    a->expgrid.RemoveRows(4, a->expgrid.GetRowCount());
    a->expgrid.SetValueRange(CGXRange(2, cexpgrid::kheader), "a|b");
    {
        mxtest::responder r({box("Template cannot be saved: row 2 holds the character '|'.")});
        EXPECT_EQ(a->savetemplate(), -1);
    }
    a->expgrid.SetValueRange(CGXRange(2, cexpgrid::kheader), "h2");
    {
        mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([](HWND dlg) {
                                  auto* files = dynamic_cast<cusrfiledlg*>(CWnd::FromHandle(dlg));
                                  ASSERT_NE(files, nullptr);
                                  files->loadlisting();
                                  HTREEITEM root = files->tree().finditem("usertpt", 0);
                                  ASSERT_NE(root, nullptr);
                                  files->tree().SelectItem(root);
                                  CWnd::FromHandle(dlg)->SetDlgItemText(cusrfiledlg::kname, "t1");
                                  mxtest::click(dlg, cusrfiledlg::ksave);
                              }),
                              cusrfiledlg::IDD},
                             box("'t1.tpu' is uploaded at server successfully.")});
        EXPECT_EQ(a->savetemplate(), 0);
    }
    std::string sent;
    for (const auto& req : srv->requests())
        if (req.field("type") == "usertpt")
            if (const auto* p = req.part("filename")) sent = p->data;
    EXPECT_EQ(sent, ":Type= fin\n!e1|h1|u|1\n!e2|h2|u|2\n!e3|h3|u|3\n");
}

}  // namespace
