#pragma once
// rtcnames (run-time creator names): the client's 53 registrations of the
// factory registries (core/rtc.h), in the order static initialisation runs
// them: X(registry, name, class). The three registries interleave in one
// sequence: query dialogs 1-3, the worksheet grid, query dialogs 4-34, the
// five output sheets, query dialogs 35-47. Each class's own source file
// defines its creator object with the name written here; this list is what
// those files and the client-level checks agree on, and no code registers
// from it. Within a registry every name occurs once; a registry lists its
// entries in the reverse order.
// clang-format off
#define MX_RTC_REGISTRATIONS(X)                                                   \
    X(rtcqd, "Address", caddrdlg)                                                 \
    X(rtcqd, "Aggregate Annual Financial Statements", caggfindlg)                 \
    X(rtcqd, "Aggregate Interim Financial Statements", caggitmdlg)                \
    X(rtcaws, "WS Sheet", casgrid)                                                \
    X(rtcqd, "Ready Batches to Pick Stocks", cbatstkdlg)                          \
    X(rtcqd, "Financial Statements - Combined", cifcsdlg)                         \
    X(rtcqd, "Select Company by Associates", cbardlg)                             \
    X(rtcqd, "Identity Indicators", cbasdlg)                                      \
    X(rtcqd, "Changes in Capital", ccahdlg)                                       \
    X(rtcqd, "Capital Expenditure Projects", ccapexdlg)                           \
    X(rtcqd, "Committee Name & designation", ccnddlg)                             \
    X(rtcqd, "Select Company by Name", ccpydlg)                                   \
    X(rtcqd, "Credit Ratings", ccrdtratingdlg)                                    \
    X(rtcqd, "Call Transcripts", cctrnsdlg)                                       \
    X(rtcqd, "Debt Prices", cdebtprcdlg)                                          \
    X(rtcqd, "Name of Director / Manager", cdirdlg)                               \
    X(rtcqd, "Dividend Declarations", cdivdlg)                                    \
    X(rtcqd, "Designation of Director / Manager", cdsgdlg)                        \
    X(rtcqd, "Main Product/Services Group of Company", ceadlg)                    \
    X(rtcqd, "Energy Consumption", cengdlg)                                       \
    X(rtcqd, "Board Meetings", cevtdlg)                                           \
    X(rtcqd, "Annual Financial Statements", cfindlg)                              \
    X(rtcqd, "Interim Financial Statements", citmdlg)                             \
    X(rtcqd, "Annual Financial Statements - Ind AS", cindasdlg)                   \
    X(rtcqd, "Structured Search on Products & Raw Materials Groups", cgrpdlg)     \
    X(rtcqd, "Equity Holding of Promoters & Major Investors", chlddlg)            \
    X(rtcqd, "Index Constituents", ciconsdlg)                                     \
    X(rtcqd, "Year of Incorporation", cincdlg)                                    \
    X(rtcqd, "Select Indices by Name", cinddlg)                                   \
    X(rtcqd, "Schedule of Investments", cinvstdlg)                                \
    X(rtcqd, "Insider Trading Transactions", cittdlg)                             \
    X(rtcqd, "Industry-wise Exposure", ciwxdlg)                                   \
    X(rtcqd, "Select Companies in Pre-defined Sets", clssdlg)                     \
    X(rtcqd, "Listing Classification", clstdlg)                                   \
    X(rtcqd, "Mergers & Acquisitions", cmnadlg)                                   \
    X(rtcout, "Chart", coutdvchart)                                               \
    X(rtcout, "Company Sheet", coutdvgrid)                                        \
    X(rtcout, "Index Sheet", coutdvgrid)                                          \
    X(rtcout, "Aggregates Sheet", coutdvgrid)                                     \
    X(rtcout, "Aggregate Indicator Sheet", coutdvgrid)                            \
    X(rtcqd, "Ownership Classification", cowndlg)                                 \
    X(rtcqd, "Product-wise Energy Consumption", cpendlg)                          \
    X(rtcqd, "Location of Plants", cplcdlg)                                       \
    X(rtcqd, "Name of Products / Raw Materials Produced / Traded", cprdrawdlg)    \
    X(rtcqd, "RBI Approval of ECB", crbidlg)                                      \
    X(rtcqd, "Related Party Transactions", crpartydlg)                            \
    X(rtcqd, "Business Segment-wise Information", csegdlg)                        \
    X(rtcqd, "Equity Ownership", cshpdlg)                                         \
    X(rtcqd, "Index Numbers", csindlg)                                            \
    X(rtcqd, "Bulk & Block Deals", cstkddlg)                                      \
    X(rtcqd, "Stock Prices & Ratios", cstkdlg)                                    \
    X(rtcqd, "Subsidiaries", csubdlg)                                             \
    X(rtcqd, "Additions & Updations", cupddlg)
// clang-format on
