#pragma once
// cinfotypdlg (information type dialog): "Select Information Type" (422),
// in which the stock-price query picks one kind of annual finance
// information and one kind of interim information, and the conversions
// between those names and their short codes. A code text is the two
// codes joined by ", " ("F-AS, I-QS"), at most 10 characters.
//
// Finance: "Annual Finance Standalone" F-AS, "Annual Finance Consolidated"
// F-AC. Interim: "Quarterly Interim Standalone" I-QS, "Quarterly Interim
// Consolidated" I-QC, "Annual Interim Standalone" I-AS, "Annual Interim
// Consolidated" I-AC. The lists show them in this order.
//
// Nothing is reported to the user: texts that do not convert leave the
// caller's buffer as it was.
#include "mfc/wnd/controls.h"
#include "mfc/wnd/dialog.h"

class cinfotypdlg : public CDialog {
public:
    enum { IDD = 422 };
    static constexpr int ktext = 200;
    static constexpr int kfinance = 1826;  // the finance list
    static constexpr int kinterim = 1827;  // the interim list

    explicit cinfotypdlg(CWnd* parent = nullptr);
    ~cinfotypdlg() override;

    // Stores a non-empty text (at most 199 characters) as the preset that
    // preselects the lists; null or "" keeps the preset.
    void setpreset(const char* codes) noexcept;
    void setcodes(const char* codes) noexcept { setpreset(codes); }
    // Stores each non-empty name (at most 199 characters).
    void setnames(const char* finance, const char* interim) noexcept;
    // The code text of the two names (compared ignoring case) into buf;
    // with both names given the names are stored too. A missing or empty
    // name works from the chosen names. buf stays as it was when either
    // does not convert, for a null buf or a size below 1. 0, or -1 when
    // nothing was written.
    int getcodes(char* buf, int size, const char* finance = nullptr, const char* interim = nullptr) noexcept;
    // The finance name of the code text's first word taken as it stands
    // (" F-AC" does not convert), or the interim name of its second word
    // trimmed of blanks and tabs. The text must split at "," into exactly
    // two words. 0, or -1 with buf unchanged.
    static int financefromcodes(char* buf, int size, const char* codes) noexcept;
    static int interimfromcodes(char* buf, int size, const char* codes) noexcept;
    static int finname(char* buf, int size, const char* codes) noexcept {
        return financefromcodes(buf, size, codes);
    }
    static int itmname(char* buf, int size, const char* codes) noexcept {
        return interimfromcodes(buf, size, codes);
    }

    // The names chosen by OK (or set); "" until then.
    const char* finance() const noexcept { return finance_; }
    const char* interim() const noexcept { return interim_; }
    const char* preset() const noexcept { return preset_; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

private:
    char finance_[ktext] = {};
    char interim_[ktext] = {};
    char preset_[ktext] = {};
    CComboBox financelist_;
    CComboBox interimlist_;
};
