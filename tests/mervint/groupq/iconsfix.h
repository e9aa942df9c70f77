#pragma once
// The index constituents dialog's fixture: its index master (the
// classification under "02" and "03" between industries and VORSA
// indices, a leaf three levels down, an index without companies), the
// output types of its three titles, its indicator list, and reading its
// trees and lists as the user sees them.
#include <string>
#include <vector>

#include "core/clistctrl.h"
#include "frame/ctreectrl.h"

namespace iconsfix {

// "indproj.dt": 01 Manufacturing (0101 Chemicals), 02 Broad Indices (0201
// Sensex, 0202 Nifty 50 with 020201 Nifty Next 50, 0203 Old Index without
// companies), 03 Sectoral Indices (0301 Bank Index, 0302 IT Index), 04
// VORSA Indices (0401 VORSA 100). With sensexempty Sensex has no
// companies either.
std::string indproj(bool sensexempty = false);
// "indproj.dt" with groups "02" and "03" of 99 indices each (as many
// groups as leaves needs), named "Group g" and "Index g.i".
std::string bigindproj(int leaves);
// "qoutput.dt": an "OSC" type 1 ("sheet.rcs") for "Index Constituents",
// "Index Constituents, History" and "Index Constituents, Data"; the last
// also a "WSI" type 3 ("icons.aws", information "COMPANY").
std::string qoutput();
// "iconsdata.fld": Market Cap, unit "Crore".
std::string iconsdata();

// The texts of the tree's items with image, in tree order, joined by ",".
std::string withimage(ctreectrl& tree, int image);
// The tree's shape: names, children in brackets.
std::string shape(ctreectrl& tree, HTREEITEM parent = nullptr);
// The list's heading of column 0.
std::string heading(clistctrl& list);

}  // namespace iconsfix
