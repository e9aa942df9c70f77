// cgdspec: defaults, rendering, parsing and the keys' setters and getters.
#include "rcs/gdspec.h"

#include <cstring>

#include "rcs/rcs.h"
#include "textutil/clocale.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"
#include "values/kv.h"

cgdspec::cgdspec(crcs::cbase* table) noexcept {
    defaults();
    // load chooses its source by binding_, so binding and pointer are set first. Its result is
    // dropped here because the defaults already stand.
    binding_ = 1;
    table_ = table;
    load(nullptr, 0);
}

cgdspec::cgdspec(char* text, int size) noexcept {
    defaults();
    binding_ = 2;
    // Without room in the buffer both pointers stay null, and load and render then answer -1.
    // Otherwise rotext_ aliases the buffer, so load reads both kinds of text binding through one
    // pointer.
    buf_ = size > 0 ? text : nullptr;
    bufsize_ = buf_ ? size : 0;
    rotext_ = buf_;
    load(nullptr, 0);
}

cgdspec::cgdspec(const char* text) noexcept {
    defaults();
    binding_ = 2;
    // buf_ stays null, so a setter still changes the field in memory while render answers -1.
    rotext_ = text;
    load(nullptr, 0);
}

// The table and the text belong to the caller: nothing is freed or written back here.
cgdspec::~cgdspec() {
    table_ = nullptr;
    buf_ = nullptr;
    rotext_ = nullptr;
}

int cgdspec::defaults() noexcept {
    gt_[0] = gk_[0] = rt_[0] = rk_[0] = 0;
    fr_ = fc_ = hr_ = hc_ = 1;
    kr_ = kc_ = 0;
    xr_[0] = xc_[0] = sr_[0] = sc_[0] = 0;
    qvtrc_ = 0;
    qvhr_[0] = qvhc_[0] = 0;
    oeflow_ = 1;
    oerc_[0] = derc_[0] = colinfo_[0] = 0;
    std::memset(wsinfo_, 0, sizeof wsinfo_);
    return 0;
}

int cgdspec::reload() noexcept {
    // parse leaves absent keys alone, so without this reset a key that has vanished from the bound
    // text would keep its old value.
    defaults();
    return load(nullptr, 0);
}

char* cgdspec::text(char* buf, int size) const noexcept {
    if (!buf || size <= 0) return buf;
    tu::snprintf_c(buf, static_cast<std::size_t>(size),
                   "GT(%s) GK(%s) RT(%s) RK(%s) FR%d FC%d HR%d HC%d KR%d KC%d XR(%s) XC(%s) SR(%s) "
                   "SC(%s) QVTRC(%d) QVHR(%s) QVHC(%s) OEFLOW(%d) OERC(%s) DERC(%s) COLINFO(%s) "
                   "WSINFO(%s)",
                   gt_, gk_, rt_, rk_, fr_, fc_, hr_, hc_, kr_, kc_, xr_, xc_, sr_, sc_, qvtrc_, qvhr_, qvhc_,
                   oeflow_, oerc_, derc_, colinfo_, wsinfo_);
    return buf;
}

int cgdspec::render() noexcept {
    // The longest text fits: twelve keys of 199 characters, 19 for COLINFO and 3999 for WSINFO
    // make 6406, and the key names, brackets and eight numbers add a little over 200, well below
    // kTextSize.
    char t[kTextSize];
    text(t, sizeof t);
    if (binding_ == 1) {
        if (!table_) return -1;
        ckv::kv_t v;
        v.refst(t);
        return table_->setcell(0, 0, &v);
    }
    if (binding_ == 2) {
        // The caller's buffer is written only up to the size it gave; a
        // read-only text is never written.
        if (!buf_ || bufsize_ <= 0) return -1;
        // A buffer shorter than the text keeps only its beginning. WSINFO comes last and is cut
        // first, and a later reload sees no more than what fitted.
        strncpyz(buf_, t, bufsize_);
        return 0;
    }
    return -1;
}

int cgdspec::parse(const char* text) noexcept {
    if (!text || !*text) return -1;
    struct textkey {
        const char* name;
        char* field;
        int width;
    };
    struct numkey {
        const char* name;
        std::int32_t* field;
    };
    // In the order they are tried; a key matches as a plain prefix.
    const textkey tk1[] = {{"GK", gk_, kKey}, {"GT", gt_, kKey}, {"RK", rk_, kKey}, {"RT", rt_, kKey}};
    const numkey nk1[] = {{"FR", &fr_}, {"FC", &fc_}, {"HR", &hr_}, {"HC", &hc_}, {"KR", &kr_}, {"KC", &kc_}};
    const textkey tk2[] = {{"XR", xr_, kKey}, {"XC", xc_, kKey}, {"SR", sr_, kKey}, {"SC", sc_, kKey}};
    const textkey tk3[] = {{"QVHR", qvhr_, kKey}, {"QVHC", qvhc_, kKey}};
    const textkey tk4[] = {{"OERC", oerc_, kKey},
                           {"DERC", derc_, kKey},
                           {"COLINFO", colinfo_, kColinfo},
                           {"WSINFO", wsinfo_, kWsinfo}};
    cparse p;
    p.set(text);
    auto trytext = [&](const textkey* keys, int n) {
        for (int i = 0; i < n; ++i)
            if (p.key(keys[i].name)) {
                p.field(keys[i].field, keys[i].width);
                return true;
            }
        return false;
    };
    // The number is stored as read, without setnum's test for negative values; when a key occurs
    // twice, the later one wins.
    auto trynum = [&](const numkey* keys, int n) {
        for (int i = 0; i < n; ++i)
            if (p.key(keys[i].name)) {
                *keys[i].field = p.getint(10);
                return true;
            }
        return false;
    };
    const numkey qv[] = {{"QVTRC", &qvtrc_}};
    const numkey oe[] = {{"OEFLOW", &oeflow_}};
    for (;;) {
        p.skip(" \t");
        if (!p.more()) break;
        // The first match ends the round. Since keys match as prefixes, a new key that begins with
        // an existing name must be tried before it: "FRX" placed after "FR" would be taken as FR.
        // The counts are written by hand and must follow the tables above; together they make the
        // 22 keys.
        if (trytext(tk1, 4) || trynum(nk1, 6) || trytext(tk2, 4) || trynum(qv, 1) || trytext(tk3, 2) ||
            trynum(oe, 1) || trytext(tk4, 4))
            continue;
        // Unknown text is passed over rather than reported; without this step the loop would stay
        // on the same spot.
        p.step();
    }
    return 0;
}

int cgdspec::load(char* dst, int size) noexcept {
    static char internal[kTextSize];
    if (!dst || size <= 0) {
        dst = internal;
        size = kTextSize;
    }
    // Emptied first, so that a return without a source still leaves the caller a valid empty
    // string.
    dst[0] = 0;
    int rc = -1;
    if (binding_ == 1) {
        if (!table_) return -1;
        ckv::kv_t v;
        if (table_->getcell(&v, 0, 0) == 0) rc = v.getst(dst, size) == 0 ? 0 : -1;
        if (rc != 0) dst[0] = 0;
    } else if (binding_ == 2) {
        if (!rotext_) return -1;
        strncpyz(dst, rotext_, size);
        rc = 0;
    } else {
        return -1;
    }
    if (rc != 0) return -1;
    // What is parsed is the copy in dst, so a small caller buffer also limits which keys are seen.
    // A source that is present but empty gives -1 here.
    return parse(dst);
}

int cgdspec::settext(char* key, int width, const char* text) noexcept {
    // Null and empty texts leave the key as it is, so a setter cannot clear one. The text is
    // rendered all the same, and the field keeps its new value even when render fails.
    if (text && *text) strncpyz(key, text, width);
    return render();
}

int cgdspec::setnum(std::int32_t* key, int value) noexcept {
    // Zero is a valid value; a negative one leaves the key unchanged but still renders.
    if (value >= 0) *key = value;
    return render();
}

// Define the setters listed at MX_GD_TEXT in gdspec.h.
#define MX_GD_TEXT(name, width)                                                                 \
    int cgdspec::set##name(const char* text) noexcept { return settext(name##_, width, text); } \
    const char* cgdspec::get##name() noexcept { return name##_; }
// The getters answer from the fields in memory, so a change made directly in the bound cell or
// buffer shows only after reload or load.
#define MX_GD_NUM(name)                                                            \
    int cgdspec::set##name(int value) noexcept { return setnum(&name##_, value); } \
    int cgdspec::get##name() noexcept { return name##_; }
// Each width must equal the size of the field's array in gdspec.h, as strncpyz gets it as its
// bound.
MX_GD_TEXT(rk, kKey)
MX_GD_TEXT(rt, kKey)
MX_GD_NUM(fr)
MX_GD_NUM(fc)
MX_GD_NUM(hr)
MX_GD_NUM(hc)
MX_GD_NUM(kr)
MX_GD_NUM(kc)
MX_GD_TEXT(xr, kKey)
MX_GD_TEXT(xc, kKey)
MX_GD_TEXT(sr, kKey)
MX_GD_TEXT(sc, kKey)
MX_GD_NUM(qvtrc)
MX_GD_TEXT(qvhr, kKey)
MX_GD_TEXT(qvhc, kKey)
MX_GD_NUM(oeflow)
MX_GD_TEXT(oerc, kKey)
MX_GD_TEXT(derc, kKey)
MX_GD_TEXT(colinfo, kColinfo)
MX_GD_TEXT(wsinfo, kWsinfo)
#undef MX_GD_TEXT
#undef MX_GD_NUM

int cgdspec::copyfrom(cgdspec* o) noexcept {
    if (!o) return render();
    // The fields are assigned directly, not through the setters, so empty texts are copied too and
    // the binding is written once, not once per key. GT and GK keep this object's values.
    strncpyz(rk_, o->getrk(), kKey);
    strncpyz(rt_, o->getrt(), kKey);
    fr_ = o->getfr();
    fc_ = o->getfc();
    hr_ = o->gethr();
    hc_ = o->gethc();
    kr_ = o->getkr();
    kc_ = o->getkc();
    strncpyz(xr_, o->getxr(), kKey);
    strncpyz(xc_, o->getxc(), kKey);
    strncpyz(sr_, o->getsr(), kKey);
    strncpyz(sc_, o->getsc(), kKey);
    qvtrc_ = o->getqvtrc();
    strncpyz(qvhr_, o->getqvhr(), kKey);
    strncpyz(qvhc_, o->getqvhc(), kKey);
    oeflow_ = o->getoeflow();
    strncpyz(oerc_, o->getoerc(), kKey);
    strncpyz(derc_, o->getderc(), kKey);
    strncpyz(colinfo_, o->getcolinfo(), kColinfo);
    strncpyz(wsinfo_, o->getwsinfo(), kWsinfo);
    return render();
}
