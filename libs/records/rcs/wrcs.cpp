// cwrcs: life cycle, typed data cells and attached numbers.
#include "rcs/wrcs.h"

#include "textutil/strings.h"
#include "values/kv.h"

// Connects a sheet to its store and reads and writes data cells by kind. load takes the size from
// the opened store and applyspec then sets the head, which the data positions count from, so a
// stored sheet is loaded before its cells are used. Typed getters share readkind, typed setters
// build a ckv::kv_t for setdata, and getn0 and setn0 send the store a command instead.
cwrcs::cwrcs(chfv::cbase* store, int rows, int cols) noexcept
    : crcs::cbase(store, rows, cols), spec_(static_cast<crcs::cbase*>(this)) {}

cwrcs::cwrcs(chfv::cbase* store) noexcept : crcs::cbase(store), spec_(static_cast<crcs::cbase*>(this)) {}

int cwrcs::load() noexcept {
    if (!fv) return -1;
    chfv::cowner o{nrow, ncol, delfiles_};
    // A failed open returns here with size and head unchanged.
    if (int rc = fv->open(&o)) return rc;
    // The store's answer replaces the size, with a negative count taken as 0.
    nrow = o.rows < 0 ? 0 : o.rows;
    ncol = o.cols < 0 ? 0 : o.cols;
    return applyspec();
}

int cwrcs::applyspec() noexcept {
    // The spec is read before the head is set, because getfr and getfc answer from it; the other
    // order would apply the previous spec.
    spec_.load(nullptr, 0);
    return sethead(spec_.getfr(), spec_.getfc());
}

int cwrcs::save(int deletefiles) noexcept {
    if (!fv) return -1;
    // The flag is stored first, since the owner record below takes it from delfiles_.
    delfiles_ = deletefiles;
    chfv::cowner o{nrow, ncol, delfiles_};
    return fv->close(&o);
}

// Reads the data cell and checks its kind; the value stays in *value.
int cwrcs::readkind(void* value, int kind, int row, int col) noexcept {
    // value must point to a ckv::kv_t; it is a void pointer only in the signature.
    auto* v = static_cast<ckv::kv_t*>(value);
    if (getdata(v, row, col) != 0) return -1;
    return v->kind == kind ? 0 : -1;
}

int cwrcs::getsl(std::int32_t* out, int row, int col) noexcept {
    ckv::kv_t v;
    // out is tested first, so a null pointer returns -1 without reading the cell.
    if (!out || readkind(&v, KV_KSN, row, col)) return -1;
    *out = v.payload.sn;
    return 0;
}

int cwrcs::getsl(long* out, int row, int col) noexcept {
    std::int32_t x;
    if (!out || getsl(&x, row, col)) return -1;
    *out = x;
    return 0;
}

// Keeps the low 16 bits instead of refusing large numbers: 70000 gives 4464 and 40000 gives
// -25536.
int cwrcs::getss(short* out, int row, int col) noexcept {
    std::int32_t x;
    if (!out || getsl(&x, row, col)) return -1;
    *out = static_cast<short>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(x) & 0xFFFFu));
    return 0;
}

int cwrcs::getsi(int* out, int row, int col) noexcept {
    std::int32_t x;
    if (!out || getsl(&x, row, col)) return -1;
    *out = x;
    return 0;
}

int cwrcs::getsd(double* out, int row, int col) noexcept {
    ckv::kv_t v;
    // Only kind KV_KSR is accepted, so a cell of kind KV_KSN gives -1 rather than a converted
    // number.
    if (!out || readkind(&v, KV_KSR, row, col)) return -1;
    *out = v.payload.sr;
    return 0;
}

int cwrcs::getda(int* out, int row, int col) noexcept {
    ckv::kv_t v;
    if (!out || readkind(&v, KV_KDA, row, col)) return -1;
    *out = v.payload.da;
    return 0;
}

int cwrcs::getst(char* buf, int size, int row, int col) noexcept {
    char internal[2000];
    // The cell is still read and its kind checked, so a call without a buffer tells whether the
    // cell holds text.
    if (!buf || size <= 0) {
        buf = internal;
        size = sizeof internal;
    }
    ckv::kv_t v;
    if (readkind(&v, KV_KST, row, col)) return -1;
    // A size within the text's length copies size-1 characters; larger
    // sizes copy it whole, so the copy is always bounded by the size.
    return v.getst(buf, size) == 0 ? 0 : -1;
}

int cwrcs::setna(int row, int col) noexcept {
    ckv::kv_t v;
    return setdata(row, col, &v);
}
int cwrcs::setnu(int row, int col) noexcept {
    ckv::kv_t v;
    v.setnu();
    return setdata(row, col, &v);
}
int cwrcs::seter(int row, int col) noexcept {
    ckv::kv_t v;
    v.seter();
    return setdata(row, col, &v);
}
int cwrcs::setsi(int row, int col, int x) noexcept {
    ckv::kv_t v;
    v.setsn_si(x);
    return setdata(row, col, &v);
}
int cwrcs::setss(int row, int col, short x) noexcept {
    ckv::kv_t v;
    v.setsn_ss(x);
    return setdata(row, col, &v);
}
int cwrcs::setsl(int row, int col, std::int32_t x) noexcept {
    ckv::kv_t v;
    v.setsn_sl(x);
    return setdata(row, col, &v);
}
int cwrcs::setsd(int row, int col, double x) noexcept {
    ckv::kv_t v;
    v.setsr_sd(x);
    return setdata(row, col, &v);
}
int cwrcs::setpd(int row, int col, ckv::vpd_t x) noexcept {
    ckv::kv_t v;
    v.setpd_pd(x);
    return setdata(row, col, &v);
}
int cwrcs::setpc(int row, int col, ckv::vpc_t x) noexcept {
    ckv::kv_t v;
    v.setpc_pc(x);
    return setdata(row, col, &v);
}
int cwrcs::setda(int row, int col, int x) noexcept {
    ckv::kv_t v;
    v.setda_si(x);
    return setdata(row, col, &v);
}
int cwrcs::setst(int row, int col, const char* text) noexcept {
    ckv::kv_t v;
    // A null text is written as an empty one.
    v.refst(text ? text : "");
    return setdata(row, col, &v);
}

int cwrcs::getn0(int* out, int row, int col) noexcept {
    if (!fv) return 0;
    int result = 0;
    // The command takes a plain store index, so the head is added here; result starts at 0 in case
    // the command leaves it alone.
    clrvwork::cmd(fv, &result, "getn0", cellndx(row + headr, col + headc), out);
    return result;
}

int cwrcs::setn0(int row, int col, int number) noexcept {
    if (!fv) return 0;
    int result = 0;
    // Unlike the typed setters, this does not go through setdata, so the table is not grown for a
    // cell outside it.
    clrvwork::cmd(fv, &result, "setn0", cellndx(row + headr, col + headc), number);
    return result;
}
