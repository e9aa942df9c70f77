#pragma once
// cqvstcreatedlg (viewer template wizard, dialog 6090): composes a new user
// layout of the report viewer. Its three tabs hold the windows of the
// layout (up to eight report or chart containers, each with its panes - the
// layout kind - and, where the kind has them, a fixed report or chart
// template, a fixed entity or a start set), their places on the main
// window (an arrangement or the user's own percentages) and the name and
// description. The right side previews the places and the text of the
// file. Save writes "<name>.mqv" into the user reports folder, where Load
// Layout Template lists and opens it.
//
// Bad input (no window, a value the containers cannot read, a place
// outside the window, no name, a name with path characters, a name already
// taken, a description with "=") is explained in a message box and nothing
// is written; the dialog stays open. A new file is made exclusively and a
// failed write removes it. UI thread only.
#include <string>
#include <vector>

#include "frame/ctabctrl.h"
#include "mfc/wnd/dialog.h"

class cqvstpage;

class cqvstcreatedlg : public CDialogEx {
public:
    enum { IDD = 6090 };
    // The pages (child dialogs on the tabs, page numbers 0, 1, 2).
    static constexpr int kpagewindows = 6091;
    static constexpr int kpageplaces = 6092;
    static constexpr int kpagesave = 6093;
    // Controls of the dialog.
    static constexpr int ktab = 1248;
    static constexpr int kpreview = 1716;  // hidden: the place of the drawing
    static constexpr int ktext = 1717;     // the file's text
    static constexpr int kpreviewlabel = 1718;
    static constexpr int ktextlabel = 1719;
    // Controls of the windows page.
    static constexpr int klist = 1201;
    static constexpr int kadd = 1590;
    static constexpr int kremove = 1591;
    static constexpr int kup = 1592;
    static constexpr int kdown = 1593;
    static constexpr int kcontainer = 1020;
    static constexpr int kpanes = 1021;
    static constexpr int kreport = 1022;
    static constexpr int kentity = 1023;
    static constexpr int kentitykind = 1024;
    static constexpr int kstartset = 1025;
    static constexpr int kreportlabel = 1026;
    // Controls of the places page.
    static constexpr int karrange = 1030;
    static constexpr int kwhich = 1031;
    static constexpr int kleft = 1032;  // left, top, right, bottom: 1032-1035
    static constexpr int knote = 1036;
    // Controls of the save page.
    static constexpr int kname = 1040;
    static constexpr int kdesc = 1041;
    static constexpr int kwhere = 1042;

    static constexpr int kmaxwindows = 8;
    static constexpr int knamemax = 195;   // characters of a name: with ".mqv" at most 199
    static constexpr int kvalue = 400;     // characters of an option value: less than this
    static constexpr int kdescmax = 1000;  // characters of a description

    // One window of the layout.
    struct window {
        int chart = 0;                       // 0 "ReportContainer", 1 "ChartContainer"
        int kind = 11;                       // the layout kind (panes), one of kinds()
        std::string report;                  // -report_code (report) / -template (chart); "" none
        std::string entity;                  // -cocode; "" none
        int entitykind = 0;                  // -iscompany: 0 company, 1 index, 2 set
        std::string startset;                // -startset; "" none
        double place[4] = {0, 0, 100, 100};  // left, top, right, bottom in percent
    };
    // The layout kinds the wizard offers: those whose viewer shows a pane
    // of its own. mode: the "-type" value; label: the panes in words.
    struct kindrow {
        int kind;
        const char* type;
        const char* label;
    };
    static const std::vector<kindrow>& kinds();
    static const kindrow* kindof(int kind) noexcept;
    // The arrangements of the places page.
    enum arrangement { aviewer, astacked, asidebyside, atwocolumns, alargefirst, acustom };
    static const std::vector<const char*>& arrangements();

    explicit cqvstcreatedlg(CWnd* parent = nullptr);
    ~cqvstcreatedlg() override;

    // ---- the layout, as the pages edit it ----
    // The container line of w: the kind word, the options that its kind
    // uses and are given, "-type" last.
    static std::string containerline(const window& w);
    // The places of an arrangement (aviewer: one above the other, as the
    // viewer tiles them); acustom leaves them.
    static void arrange(std::vector<window>& wins, int how);
    // The file's text: "DESC=" line, the container lines, and (unless
    // places is 0) the position line last, without a line end; lines end in
    // CR LF.
    static std::string compose(const char* desc, const std::vector<window>& wins, int places);
    // Why the layout cannot be saved under name in folder ("" it can).
    // name is taken as typed (blanks off both ends; a final ".mqv" is the
    // extension).
    static std::string refusal(const char* name, const char* desc, const std::vector<window>& wins,
                               int places, const char* folder);
    // text without the blanks and tabs at both ends ("" for null).
    static std::string trimmed(const char* text);
    // The name without its blanks and final ".mqv".
    static std::string plainname(const char* name);
    // Writes folder/<name>.mqv after refusal: 0, or -1 with why set.
    static int save(const char* folder, const char* name, const char* desc, const std::vector<window>& wins,
                    int places, std::string& why);

    const std::vector<window>& windows() const noexcept { return wins; }
    int current() const noexcept { return cur; }
    int arrangementof() const noexcept { return how; }
    // After Save: the saved file's path; "" before.
    const std::string& savedpath() const noexcept { return saved; }
    // A page (0, 1, 2), or null before it exists.
    CDialog* page(int n) const noexcept;
    // The pages' notifications.
    void pagecommand(int page, int id, int code);

    class ctabcb : public ctabctrl::cqualifier {
    public:
        explicit ctabcb(cqvstcreatedlg* dlg) noexcept : dlg_(dlg) {}
        int gettabctrl(ctabctrl** control) override;
        int activate(int index, LPARAM page, const char* key) override;
        int resize(int index, LPARAM page, const char* key, int left, int top, int right,
                   int bottom) override;
        int show(int index, LPARAM page, const char* key) override;
        int hide(int index, LPARAM page, const char* key) override;

    private:
        cqvstcreatedlg* dlg_;
    };

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnPaint();
    // The tabs take 60% of what the dialog grows in width, the preview the
    // rest; the drawing and the text share the height; the buttons keep to
    // the corner. Never below the designed size.
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    // The windows page from the layout, and back.
    void fillwindows();
    void fillwindow();
    void readwindow(int id);
    void enablefields();
    // The places page from the layout, and back.
    void fillplaces();
    void readplace();
    void addwindow();
    void removewindow();
    void movewindow(int by);
    // The preview: the text and the drawing.
    void refresh();
    void drawpreview(CDC& dc);

    struct spot {
        int id;
        CRect r;  // designed place, client coordinates
    };
    std::vector<spot> spots;
    CSize designed;

    ctabcb qualifier_;
    ctabctrl tabs_;
    cqvstpage* pages_[3] = {};
    std::vector<window> wins;
    int cur = 0;
    int how = aviewer;
    int filling = 0;  // set while controls are filled: their notifications are ours
    std::string saved;
};

// A page of the wizard: a child dialog on its tab that hands its controls'
// notifications to the wizard. Enter does nothing on a page; Escape
// cancels the wizard.
class cqvstpage : public CDialog {
public:
    cqvstpage(cqvstcreatedlg* owner, int page) noexcept : owner_(owner), page_(page) {}

protected:
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    void OnOK() override {}
    void OnCancel() override;

private:
    cqvstcreatedlg* owner_;
    int page_;
};
