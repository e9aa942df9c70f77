// Kind views, sizes and the run-time number of key-value nodes.
#include <cstring>

#include "values/kvnode.h"

namespace ckv {

namespace {
// Maps a bare node header to the record of its kind, and works out from the kind bits in `fl` how
// large a node is and which number it converts to. The address helpers only cast or step back; the
// bit test is applied beside them, by the shared as and get helpers that the member functions
// call. Those tests look at one bit each, so a node with two kind bits passes both, while size and
// nkv settle such a node by a fixed order.
template <class V>
const V* view(const nk_t* n) noexcept {
    return reinterpret_cast<const V*>(n);
}
// The record of a KST node starts in front of its header.
const nk_st* stview(const nk_t* n) noexcept {
    // The text view takes 16 bytes, so a header at 0x1010 gives a record at 0x1000. The result has
    // meaning only for a header that really lies inside a KST record.
    return reinterpret_cast<const nk_st*>(reinterpret_cast<const char*>(n) - NK_KST_FRONT);
}
template <class V>
const V* as(const V* v, bool set, const V** out) noexcept {
    const V* r = set ? v : nullptr;
    // Unlike get below, a failed test overwrites the caller's pointer with null.
    if (out) *out = r;
    return r;
}
template <class V>
int get(const V* v, bool set, const V** out) noexcept {
    // Leaves before touching out, so a caller can try several kinds on one variable and keep its
    // earlier value.
    if (!set) return 0;
    if (out) *out = v;
    return 1;
}
// The name's length plus its terminator, when the name is set.
int namesize(const nk_t* n) noexcept { return n->id ? static_cast<int>(std::strlen(n->id)) + 1 : 0; }
}  // namespace

const nk_dir* nk_t::asdir(const nk_dir** out) const noexcept { return as(view<nk_dir>(this), isdir(), out); }
const nk_sn* nk_t::asksn(const nk_sn** out) const noexcept { return as(view<nk_sn>(this), isksn(), out); }
const nk_un* nk_t::askun(const nk_un** out) const noexcept { return as(view<nk_un>(this), iskun(), out); }
const nk_sr* nk_t::asksr(const nk_sr** out) const noexcept { return as(view<nk_sr>(this), isksr(), out); }
const nk_pd* nk_t::askpd(const nk_pd** out) const noexcept { return as(view<nk_pd>(this), iskpd(), out); }
const nk_pc* nk_t::askpc(const nk_pc** out) const noexcept { return as(view<nk_pc>(this), iskpc(), out); }
const nk_st* nk_t::askst(const nk_st** out) const noexcept {
    // The step back is taken only after the bit test. The null branch names nk_st because V cannot
    // be deduced from nullptr.
    return iskst() ? as(stview(this), true, out) : as<nk_st>(nullptr, false, out);
}

int nk_t::getdir(const nk_dir** out) const noexcept { return get(view<nk_dir>(this), isdir(), out); }
int nk_t::getksn(const nk_sn** out) const noexcept { return get(view<nk_sn>(this), isksn(), out); }
int nk_t::getkun(const nk_un** out) const noexcept { return get(view<nk_un>(this), iskun(), out); }
int nk_t::getksr(const nk_sr** out) const noexcept { return get(view<nk_sr>(this), isksr(), out); }
int nk_t::getkpd(const nk_pd** out) const noexcept { return get(view<nk_pd>(this), iskpd(), out); }
int nk_t::getkpc(const nk_pc** out) const noexcept { return get(view<nk_pc>(this), iskpc(), out); }
int nk_t::getkst(const nk_st** out) const noexcept { return iskst() ? get(stview(this), true, out) : 0; }

// The name is measured with strlen, not taken from `il`: a directory named "pi" needs 32 + 3 = 35
// bytes.
int nk_t::sizedir() const noexcept { return NK_STRIDE_DIR + namesize(this); }
int nk_t::sizeksn() const noexcept { return NK_STRIDE_KSN + namesize(this); }
int nk_t::sizekun() const noexcept { return NK_STRIDE_KUN + namesize(this); }
int nk_t::sizeksr() const noexcept { return NK_STRIDE_KSR + namesize(this); }
int nk_t::sizekpd() const noexcept { return NK_STRIDE_KPD + namesize(this); }
int nk_t::sizekpc() const noexcept { return NK_STRIDE_KPC + namesize(this); }
int nk_t::sizekst() const noexcept {
    const vst_t& v = stview(this)->vst;
    // A negative length or width counts as an empty text.
    const long long text =
        (v.length >= 0 && v.width > 0) ? (static_cast<long long>(v.length) + 1) * v.width : 0;
    // Summed in 64 bits so the clamp below sees the true total. Length 4, width 1 and the name
    // "id" give 32 + 5 + 3 = 40.
    const long long total = NK_STRIDE_KST + text + namesize(this);
    return total > INT32_MAX ? INT32_MAX : static_cast<int>(total);
}
int nk_t::size() const noexcept {
    if (fl & NKF_DIR) return sizedir();
    if (fl & NKF_KSN) return sizeksn();
    if (fl & NKF_KUN) return sizekun();
    if (fl & NKF_KSR) return sizeksr();
    if (fl & NKF_KPD) return sizekpd();
    if (fl & NKF_KPC) return sizekpc();
    if (fl & NKF_KST) return sizekst();
    // Without a kind bit the name is not counted, even when it is set.
    return NK_HEADER;
}

detail::nknum nk_t::nkv() const noexcept {
    if (fl & NKF_DIR) return {0, 0, 0.0};
    if (fl & NKF_KSN) return view<nk_sn>(this)->nkv();
    // The view zero-extends, so 0xFFFFFFFF becomes 4294967295 here, where the KSN view would give
    // -1.
    if (fl & NKF_KUN) return view<nk_un>(this)->nkv();
    if (fl & NKF_KSR) return view<nk_sr>(this)->nkv();
    return {0, 0, 0.0};
}

}  // namespace ckv
