// The demo's reports: what each report of the tree holds and how each row
// is computed from the indicators of a period (annual or quarterly, as the
// report's periods are); "prior.x" is x in the period before. The making of
// the files is in demo_reports_make.cpp.
#include "server/demo/demo_reports.h"

#include <strings.h>

namespace demoreports {

// The table is a function-local static, built on the first call and shared by later ones. Each row
// gives a label, a unit and a formula kept as text, so a misspelt indicator still compiles.
// Formulas name indicators, not other rows, so Cash Flow repeats its working capital and dividend
// expressions in full; change every copy together. With current assets 500 against 400 before and
// current liabilities 300 against 250, working capital rises by 200 - 150 = 50; profit of 100 and
// depreciation of 30 then give cash from operations of 100 + 30 - 50 = 80.
const std::vector<report>& reports() {
    static const std::vector<report> v = {
        {"0101000",
         "Balance Sheet",
         "balsheet",
         "-tI",
         "SA",
         "bs",
         false,
         {{"Share Capital", "Rs. Crore", "share_capital"},
          {"Reserves and Surplus", "Rs. Crore", "reserves"},
          {"Net Worth", "Rs. Crore", "net_worth"},
          {"Borrowings", "Rs. Crore", "borrowings"},
          {"Current Liabilities and Provisions", "Rs. Crore", "current_liabilities"},
          {"Total Liabilities", "Rs. Crore", "total_liabilities"},
          {"Net Fixed Assets", "Rs. Crore", "net_fixed_assets"},
          {"Investments", "Rs. Crore", "investments"},
          {"Current Assets", "Rs. Crore", "current_assets"},
          {"Total Assets", "Rs. Crore", "total_assets"}}},
        {"0102000",
         "Profit & Loss",
         "profitloss",
         "-tI -variant{Default~Quarterly}",
         "SA",
         "pl",
         false,
         {{"Sales", "Rs. Crore", "sales"},
          {"Other Income", "Rs. Crore", "other_income"},
          {"Total Income", "Rs. Crore", "total_income"},
          {"Raw Material Cost", "Rs. Crore", "raw_material_cost"},
          {"Employee Cost", "Rs. Crore", "employee_cost"},
          {"Other Expenses", "Rs. Crore", "other_expenses"},
          {"PBDIT", "Rs. Crore", "pbdit"},
          {"Depreciation", "Rs. Crore", "depreciation"},
          {"Interest", "Rs. Crore", "interest"},
          {"Profit before Tax", "Rs. Crore", "pbt"},
          {"Tax", "Rs. Crore", "tax"},
          {"Profit after Tax", "Rs. Crore", "pat"},
          {"Earnings per Share", "Rs.", "eps"},
          {"Dividend per Share", "Rs.", "dividend_per_share"}}},
        // The profit and loss account's Quarterly format.
        {"",
         "Profit & Loss (Quarterly)",
         "profitloss_quarterly",
         "",
         "SA",
         "plq",
         true,
         {{"Sales", "Rs. Crore", "q_sales"},
          {"Total Income", "Rs. Crore", "q_total_income"},
          {"PBDIT", "Rs. Crore", "q_pbdit"},
          {"Depreciation", "Rs. Crore", "q_depreciation"},
          {"Interest", "Rs. Crore", "q_interest"},
          {"Profit before Tax", "Rs. Crore", "q_pbt"},
          {"Tax", "Rs. Crore", "q_tax"},
          {"Profit after Tax", "Rs. Crore", "q_pat"},
          {"Operating Margin", "%", "q_pbdit / q_sales * 100"}}},
        // Cash flows by the indirect method, from two balance sheets.
        {"0103000",
         "Cash Flow",
         "cashflow",
         "-tI",
         "SA",
         "cf",
         false,
         {{"Profit after Tax", "Rs. Crore", "pat"},
          {"Depreciation", "Rs. Crore", "depreciation"},
          {"Increase in Working Capital", "Rs. Crore",
           "(current_assets - current_liabilities) - (prior.current_assets - prior.current_liabilities)"},
          {"Cash from Operations", "Rs. Crore",
           "pat + depreciation - ((current_assets - current_liabilities) - (prior.current_assets - "
           "prior.current_liabilities))"},
          {"Capital Expenditure", "Rs. Crore", "net_fixed_assets - prior.net_fixed_assets + depreciation"},
          {"Cash from Investing", "Rs. Crore",
           "-(net_fixed_assets - prior.net_fixed_assets + depreciation) - (investments - prior.investments)"},
          {"Dividend Paid", "Rs. Crore", "pat - (reserves - prior.reserves)"},
          {"Cash from Financing", "Rs. Crore",
           "(borrowings - prior.borrowings) + (share_capital - prior.share_capital) - (pat - (reserves - "
           "prior.reserves))"}}},
        {"1100000",
         "Key Ratios",
         "ratios",
         "-tA",
         "DEF",
         "ratios",
         false,
         {{"Operating Margin", "%", "pbdit / sales * 100"},
          {"Net Profit Margin", "%", "pat / sales * 100"},
          {"Return on Net Worth", "%", "pat / net_worth * 100"},
          {"Return on Assets", "%", "pat / total_assets * 100"},
          {"Debt to Equity", "Times", "borrowings / net_worth"},
          {"Current Ratio", "Times", "current_assets / current_liabilities"},
          {"Interest Cover", "Times", "pbdit / interest"},
          {"Asset Turnover", "Times", "sales / total_assets"},
          {"Sales Growth", "%", "(sales / prior.sales - 1) * 100"},
          {"Dividend Payout", "%", "dividend_per_share / eps * 100"}}},
    };
    // Handing out a const reference is sound because the vector has static storage: it outlives
    // the call, and callers can keep references or pointers to its entries without copying them. A
    // plain local here would leave them dangling.
    return v;
}

// Looks a report up by its file member through a linear scan of reports(), ignoring case, so a
// name in capitals finds the same entry. The result points into the shared table: the caller
// neither frees nor changes it, and it stays valid after the call.
const report* find(const std::string& file) {
    // The loop variable has to stay a reference, since its address is what gets returned; a
    // by-value copy would be gone once the function ends. The scan stops at the first match, so if
    // two entries had file names differing only in case, the later one could not be reached from
    // here.
    for (const report& r : reports())
        if (strcasecmp(r.file, file.c_str()) == 0) return &r;
    // An unknown name, or an empty one that no entry carries, is answered with null and not an
    // error, so callers must test the pointer before using it.
    return nullptr;
}

}  // namespace demoreports
