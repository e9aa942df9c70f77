#pragma once
// cgdspec: the layout description of a sheet, a keyword text of 22 keys
// (fixed, header and key rows and columns, default sort keys, and texts
// that the views read). It lives either in cell (0,0) of a row/column table
// or in a caller's text buffer; every setter rewrites the whole text there.
//
// Text form: "GT(%s) GK(%s) RT(%s) RK(%s) FR%d FC%d HR%d HC%d KR%d KC%d
// XR(%s) XC(%s) SR(%s) SC(%s) QVTRC(%d) QVHR(%s) QVHC(%s) OEFLOW(%d)
// OERC(%s) DERC(%s) COLINFO(%s) WSINFO(%s)" (one line).
#include <cstdint>

namespace crcs {
class cbase;
}

class cgdspec {
public:
    static constexpr int kTextSize = 8000;  // rendered text, terminator included
    static constexpr int kKey = 200;        // width of most text keys
    static constexpr int kColinfo = 20;
    static constexpr int kWsinfo = 4000;

    // Bound to cell (0,0) of the table; reads it at once (a failure keeps
    // the defaults).
    explicit cgdspec(crcs::cbase* table) noexcept;
    // Bound to a caller's text buffer of `size` bytes: renders never write
    // more than size-1 characters into it.
    cgdspec(char* text, int size) noexcept;
    // Bound to a read-only text: it is read, and setters answer -1.
    explicit cgdspec(const char* text) noexcept;
    ~cgdspec();
    cgdspec(const cgdspec&) = delete;
    cgdspec& operator=(const cgdspec&) = delete;

    virtual int defaults() noexcept;
    // defaults, then load of the bound text; load's result.
    virtual int reload() noexcept;
    // RK .. WSINFO copied unconditionally, then one render.
    virtual int copyfrom(cgdspec* other) noexcept;

// Names made by MX_GD_TEXT and MX_GD_NUM (defined in gdspec.cpp):
//   setrk setrt setxr setxc setsr setsc setqvhr setqvhc setoerc setderc setcolinfo setwsinfo setfr
//   setfc sethr sethc setkr setkc setqvtrc setoeflow getrk getrt getxr getxc getsr getsc getqvhr
//   getqvhc getoerc getderc getcolinfo getwsinfo getfr getfc gethr gethc getkr getkc getqvtrc
//   getoeflow
#define MX_GD_TEXT(name)                              \
    virtual int set##name(const char* text) noexcept; \
    virtual const char* get##name() noexcept;
#define MX_GD_NUM(name)                        \
    virtual int set##name(int value) noexcept; \
    virtual int get##name() noexcept;
    MX_GD_TEXT(rk)
    MX_GD_TEXT(rt)
    MX_GD_NUM(fr)
    MX_GD_NUM(fc)
    MX_GD_NUM(hr)
    MX_GD_NUM(hc)
    MX_GD_NUM(kr)
    MX_GD_NUM(kc)
    MX_GD_TEXT(xr)
    MX_GD_TEXT(xc)
    MX_GD_TEXT(sr)
    MX_GD_TEXT(sc)
    MX_GD_NUM(qvtrc)
    MX_GD_TEXT(qvhr)
    MX_GD_TEXT(qvhc)
    MX_GD_NUM(oeflow)
    MX_GD_TEXT(oerc)
    MX_GD_TEXT(derc)
    MX_GD_TEXT(colinfo)
    MX_GD_TEXT(wsinfo)
#undef MX_GD_TEXT
#undef MX_GD_NUM

    // Writes the text form into the binding: the table's setcell result, 0
    // for a writable buffer, -1 without a binding or on a read-only text.
    int render() noexcept;
    // The text form into buf (at most size-1 characters); returns buf.
    char* text(char* buf, int size) const noexcept;
    // Reads keys from a text; absent keys keep their values. 0, or -1 for
    // a null or empty text.
    int parse(const char* text) noexcept;
    // Reads the bound text into dst (at most size-1 characters; null: an
    // internal buffer) and parses it. 0 or -1.
    int load(char* dst, int size) noexcept;

    // GT and GK change only by parsing; these read them.
    const char* getgt() const noexcept { return gt_; }
    const char* getgk() const noexcept { return gk_; }
    int binding() const noexcept { return binding_; }

private:
    int settext(char* key, int width, const char* text) noexcept;
    int setnum(std::int32_t* key, int value) noexcept;

    std::int32_t binding_ = 0;  // 0 none, 1 table cell (0,0), 2 text buffer
    crcs::cbase* table_ = nullptr;
    char* buf_ = nullptr;
    const char* rotext_ = nullptr;  // read-only text (binding 2)
    int bufsize_ = 0;
    char gt_[kKey], gk_[kKey], rt_[kKey], rk_[kKey];
    std::int32_t fr_, fc_, hr_, hc_, kr_, kc_;
    char xr_[kKey], xc_[kKey], sr_[kKey], sc_[kKey];
    std::int32_t qvtrc_;
    char qvhr_[kKey], qvhc_[kKey];
    std::int32_t oeflow_;
    char oerc_[kKey], derc_[kKey], colinfo_[kColinfo], wsinfo_[kWsinfo];
};
