#pragma once
// caggproxdlg (aggregate month-proximity dialog, template 6070): "Enter
// Proximity of Months for Frequencies". Edits how many months back and
// forward data of annual, half-yearly and quarterly frequency may be taken.
// The caller owns the record (monthproximity) and passes it by reference;
// the dialog copies it at start and keeps the edited values in its own
// record, which the caller copies back only when DoModal answers IDOK
// (copyback). The half-yearly row is hidden but exchanged like the others.
// An empty or non-numeric field keeps the dialog open with the platform's
// message. UI thread only; nothing throws.
#include <cstdint>

#include "mfc/wnd/dialog.h"

// Six month counts, in the order the dialog exchanges them.
struct monthproximity {
    std::int32_t annualback = 0;
    std::int32_t annualforward = 0;
    std::int32_t halfback = 0;
    std::int32_t halfforward = 0;
    std::int32_t quarterback = 0;
    std::int32_t quarterforward = 0;
};

// The values a caller starts from: 18, 6, 6, 0, 4, 1.
inline constexpr monthproximity kdefaultproximity{18, 6, 6, 0, 4, 1};

class caggproxdlg : public CDialogEx {
    DECLARE_DYNAMIC(caggproxdlg)
public:
    enum : int {
        kidd = 6070,
        kannualback = 1598,
        kannualforward = 1595,
        khalfback = 1594,
        khalfforward = 1597,
        kquarterback = 1593,
        kquarterforward = 1596,
    };

    explicit caggproxdlg(monthproximity& caller, CWnd* parent = nullptr);
    ~caggproxdlg() override;

    monthproximity& caller;  // the caller's record, read at start only
    monthproximity values;   // what the edits hold after a good Save

    // The dialog's six values into the caller's record, field by field.
    void copyback() const noexcept;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()
};

// Runs the dialog modally over record: its values are copied back only on
// Save. The dialog's answer (IDOK, IDCANCEL).
int editproximity(monthproximity& record, CWnd* parent = nullptr);
