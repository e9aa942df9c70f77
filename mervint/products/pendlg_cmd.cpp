// pendlg_cmd: the "Product-wise Energy Consumption" command, its checks,
// its recall, clearing and the date history.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mfc/wnd/cursor.h"
#include "products/pendlg.h"
#include "qkit/dateopts.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

namespace {

// Writes options into a buffer of size characters, refusing a piece whose
// text and margin do not stay below the room left.
class optwriter {
public:
    optwriter(char* buf, int size) : buf_(buf), size_(size) { buf_[0] = 0; }
    int add(const std::string& piece, int margin) {
        if (len_ + static_cast<int>(piece.size()) + margin >= size_) return -1;
        std::memcpy(buf_ + len_, piece.c_str(), piece.size() + 1);
        len_ += static_cast<int>(piece.size());
        return 0;
    }
    int length() const { return len_; }

private:
    char* buf_;
    int size_;
    int len_ = 0;
};

// The braced value at the cursor, whole.
std::string takevalue(cparse& p) {
    const char* start = nullptr;
    int len = 0;
    p.fieldspan(&start, &len);
    return start && len > 0 ? std::string(start, static_cast<std::size_t>(len)) : std::string();
}

// The parts of text between the separator sep (empty parts kept).
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(sep, from);
        out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return out;
}

// 1 when a quantity text is not a number the query can read: more than one
// decimal point.
int badquantity(const std::string& q) { return !q.empty() && split(q, '.').size() > 2; }

}  // namespace

// ---- the command --------------------------------------------------------------------------------

int cpendlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    std::vector<char> work(kcmdmax);
    optwriter w(work.data(), kcmdmax < size ? kcmdmax : size);
    std::vector<char> codes(kcmdmax);
    int count = 0;
    // A list the store cannot hold whole, or too long for the command, is
    // refused, never sent cut.
    if (picker.tree.GetSafeHwnd() && picker.collect(codes.data(), kcmdmax, &count, kcodestore + 1) != 0)
        return buf[0] = 0, -1;
    const std::string from = itemtext(kqtyfrom), to = itemtext(kqtyto);
    std::string unit;
    if (units.GetSafeHwnd() && units.GetCurSel() >= 0) {
        CString s;
        units.GetLBText(units.GetCurSel(), s);
        unit = std::string(s.GetString()).substr(0, kqtysize - 1);
    }
    const int ownunit = ison(kshowunits) && !unit.empty() && !strieq(unit.c_str(), kallunits);
    char spec[ktextsize] = "";
    const dateopts::dates dates = dateopts::read(refdate, outdate);
    if (hasgrid()) grid.getselspec(spec, static_cast<int>(sizeof spec));
    const std::string exprs = ownunit ? " -exprlist{Quantity|" + from + "|" + to + "|" + unit + "}"
                                      : " -exprlist{Quantity|" + from + "|" + to + "|@Quantity Unit|||}";
    const int failed = w.add(std::string(" -prdcodes{") + codes.data() + "}", 20) ||
                       w.add(" -engcodes{" + checkedenergies(nullptr) + "}", 20) || w.add(exprs, 40) ||
                       w.add(" -dispprod{" + std::to_string(ison(kdispprod)) + "}", 20) ||
                       w.add(" -showdata{" + std::to_string(ison(kshowdata)) + "}", 20) ||
                       w.add(dateopts::refoption(dates), 20) || w.add(dateopts::outoption(dates), 20);
    if (failed) return buf[0] = 0, -1;
    w.add(std::string(" -awstmpl{") + spec + "}", 20);
    char common[ktextsize * 2] = "";
    if (addcommonopts(common, static_cast<int>(sizeof common), "c") != 0 || w.add(common, 0) != 0)
        return buf[0] = 0, -1;
    w.add(" -repeatcompinaws{" + std::to_string(getrepeatcomp()) + "}", 20);
    if (w.length() >= size) return buf[0] = 0, -1;
    std::memcpy(buf, work.data(), static_cast<std::size_t>(w.length()) + 1);
    return 0;
}

int cpendlg::validate(const char* code) {
    std::vector<char> codes(kcmdmax);
    int count = 0, energy = 0;
    const int fits =
        !picker.tree.GetSafeHwnd() || picker.collect(codes.data(), kcmdmax, &count, kcodestore + 1) == 0;
    checkedenergies(&energy);
    if (!fits || count > kmaxcodes) {
        showqueryerr(14, 0, "Product codes");
        return -1;
    }
    if (energy > kmaxenergies) {
        showqueryerr(14, 0, "Source of Energy");
        return -1;
    }
    if ((ison(kall) || (code && strieq(code, "n"))) && energy == 0 && !codes[0]) {
        showqueryerr(13, 0, "Product or Source of Energy");
        return -1;
    }
    const std::string from = itemtext(kqtyfrom), to = itemtext(kqtyto);
    for (const std::string* q : {&from, &to})
        if (badquantity(*q)) {
            showqueryerr(25, 0, q->c_str());
            return -1;
        }
    if (!from.empty() && !to.empty() &&
        static_cast<float>(std::atof(to.c_str())) < static_cast<float>(std::atof(from.c_str()))) {
        char text[200];
        std::snprintf(text, sizeof text, "%s is greater than %s", from.c_str(), to.c_str());
        showqueryerr(99, 0, text);
        return -1;
    }
    return cqdialog::validate(code);
}

// ---- recall, clearing, history ------------------------------------------------------------------

int cpendlg::recallcmd(const char* text, int mode) {
    if (!text) return 0;
    CWaitCursor wait;
    cqdialog::recallcmd(text, mode);
    std::vector<char> copy(kcmdmax);
    strncpyz(copy.data(), text, kcmdmax);
    int prd = 0, eng = 0;
    std::string unit;
    cparse p;
    p.set(copy.data());
    while (p.skip(" \t"), p.more()) {
        if (p.key("-engcodes")) {
            const std::string value = takevalue(p);
            eng = !value.empty();
            for (int r = 0, rows = energies.GetSafeHwnd() ? energies.GetItemCount() : 0; r < rows; ++r)
                energies.SetCheck(r, FALSE);
            if (eng)
                for (const std::string& c : split(value, '|'))
                    for (int r = 0, rows = energies.GetItemCount(); r < rows; ++r) {
                        char have[kqtysize];
                        if (strieq(energies.getitemtext(have, r, 1), c.c_str())) {
                            energies.SetCheck(r, TRUE);
                            break;
                        }
                    }
            CheckDlgButton(kshowunits, BST_UNCHECKED);
            loadunits();
        } else if (p.key("-prdcodes")) {
            // Read whole: a command this dialog sent carries up to the
            // store's 2000 codes, every one marked again.
            const std::string value = takevalue(p);
            prd = !value.empty();
            picker.unselectall();
            if (prd) markcodes(value.c_str());
            showselcount();
        } else if (dateopts::recall(p, &refdate, &outdate)) {
            continue;
        } else if (p.key("-exprlist")) {
            // Fields the first part lacks are left empty ("All Units" for
            // the unit); nothing is read past them.
            const std::vector<std::string> f = split(split(takevalue(p), '@').front(), '|');
            SetDlgItemText(kqtyfrom, f.size() > 1 ? f[1].c_str() : "");
            SetDlgItemText(kqtyto, f.size() > 2 ? f[2].c_str() : "");
            unit = f.size() > 3 && !f[3].empty() ? f[3] : kallunits;
        } else if (p.key("-showdata") || p.key("-dispprod")) {
            const int id = std::strcmp(p.lastkey(), "-showdata") == 0 ? kshowdata : kdispprod;
            CheckDlgButton(id, p.getint() ? BST_CHECKED : BST_UNCHECKED);
        } else if (p.key("-repeatcompinaws")) {
            setrepeatcomp(p.getint());
        } else {
            p.step();
        }
    }
    // A command sent with a unit of its own comes back with the units
    // offered and that unit chosen, so that it is sent the same again.
    if (!unit.empty() && units.GetSafeHwnd()) {
        const int own = !strieq(unit.c_str(), kallunits);
        if (own) {
            CheckDlgButton(kshowunits, BST_CHECKED);
            loadunits();
        }
        int at = units.FindStringExact(-1, unit.c_str());
        if (at == CB_ERR && own) at = units.AddString(unit.c_str());
        units.SetCurSel(at);
    }
    if (qdesc::on) {
        if (prd && eng)
            qdesc::append(" for the specified Product & Energy codes");
        else if (eng)
            qdesc::append(" for the specified Energy codes");
        else if (prd)
            qdesc::append(" for the specified Product codes");
    }
    return 0;
}

int cpendlg::clearall() noexcept {
    cqdialog::clearall();
    if (!GetSafeHwnd()) return 0;
    for (int id : {kqtyfrom, kqtyto, kautosearch, ksearchtext}) SetDlgItemText(id, "");
    // The first load's reset keeps the fresh dialog's "Show Data"; a
    // user's clear takes it off.
    if (postloaded) CheckDlgButton(kshowdata, BST_UNCHECKED);
    if (energies.GetSafeHwnd())
        for (int r = 0, rows = energies.GetItemCount(); r < rows; ++r) energies.SetCheck(r, FALSE);
    if (units.GetSafeHwnd()) units.SetCurSel(-1);
    picker.unselectall();
    if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    if (refdate.GetSafeHwnd()) refdate.settext("L", 0);
    for (int id :
         {static_cast<int>(ksortfriendly), static_cast<int>(kshowunits), static_cast<int>(kdispprod)})
        if (GetDlgItem(id)) CheckDlgButton(id, BST_UNCHECKED);
    loadunits();
    return 0;
}

int cpendlg::gethistory(char* buf, int size) { return datehistory(buf, size, &refdate, &outdate); }
