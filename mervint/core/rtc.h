#pragma once
// crtc (run-time creator): the factory entries that make view units by name.
// Each class that the client makes by a name defines, in its own source
// file, one static creator object `trtc<T>` per name; constructing it links
// the entry at the head of a registry, so a registry lists its entries
// newest first. The registries are plain pointers with constant (zero)
// initialisation, valid before any static constructor runs: registrations
// in any file and in any order work. Registries: rtcqd (query dialogs by
// navigator title), rtcaws (worksheet grids by sheet name), rtcout (output
// sheets by kind name) and rtcdef (the default registry, with no entries).
//
// An entry keeps the name pointer as given (never copied; null is ""), the
// object size and the next (older) entry. Nothing is allocated by a
// registration and nothing unlinks an entry: destroying a creator object
// at exit leaves the registry as it was. Objects are view units
// (core/vu/cvu.h); T provides `int create(CWnd* parent, const char* args)`
// (0 success); its view-unit release (cvu::cv::release) frees the object.
// UI thread only; nothing throws.
#include <type_traits>

#include "core/vu/cvu.h"

class CWnd;

class crtc {
public:
    // Links the entry at the head of *list (null list: rtcdef).
    crtc(crtc** list, const char* name, int size) noexcept;
    // The same on rtcdef.
    crtc(const char* name, int size) noexcept;
    virtual ~crtc() = default;
    crtc(const crtc&) = delete;
    crtc& operator=(const crtc&) = delete;

    // The newest entry of rtcdef (the same for every entry); null when empty.
    virtual crtc* head() const noexcept;
    // The next (older) entry of the registry, or null.
    virtual crtc* next() const noexcept { return next_; }
    // -1, 0 or 1 by the sign of a byte-wise, case-sensitive comparison of
    // the entry's name with name (null counts as "").
    virtual int compare(const char* name) const noexcept;
    // The base makes nothing: *out becomes null (when out is given), -1.
    virtual int create(cvu::cv** out, CWnd* parent, const char* args) noexcept;
    // -1 for a null obj; else destroy(*obj), *obj = null, destroy's answer.
    virtual int release(cvu::cv** obj) noexcept;
    // The base frees nothing: -1.
    virtual int destroy(cvu::cv* obj) noexcept;

    const char* name() const noexcept { return name_; }
    int size() const noexcept { return size_; }

private:
    const char* name_;
    int size_;
    crtc* next_;
};

// The registries (newest entry first, null while empty).
extern constinit crtc* rtcqd;   // query dialogs, by navigator title
extern constinit crtc* rtcaws;  // the worksheet grid, by sheet name
extern constinit crtc* rtcout;  // output sheets, by sheet-kind name
extern constinit crtc* rtcdef;  // the default registry (no entries)
// Other names of the same registries.
inline constinit crtc*& rtcqdlg = rtcqd;
inline constinit crtc*& rtcws = rtcaws;
inline constinit crtc*& rtcsheet = rtcout;

// The creator of class T under one name.
template <class T>
class trtc : public crtc {
public:
    trtc(crtc** list, const char* name, int size = static_cast<int>(sizeof(T))) noexcept
        : crtc(list, name, size) {}

    // Makes a T without a parent and runs its create(parent, args); a
    // non-zero answer releases the object through its view-unit release,
    // deletes it and leaves *out null. -1 (and *out null) when the object
    // cannot be allocated. Otherwise create's answer, *out the object.
    int create(cvu::cv** out, CWnd* parent, const char* args) noexcept override {
        if (out) *out = nullptr;
        T* obj = nullptr;
        try {
            obj = new T();
        } catch (...) {
            return -1;
        }
        const int rc = obj->create(parent, args);
        if (rc != 0) {
            // A class's own release leaves a failed object to be deleted
            // here; the base release is that delete itself. Every class
            // made here sets the flag its release deletes by from create's
            // answer (0 on failure), so the object is freed once; GCC
            // inlines the release without create and reports the delete
            // it cannot rule out (-Wuse-after-free).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
            if constexpr (!std::is_same_v<decltype(&T::release), decltype(&cvu::cv::release)>) obj->release();
            delete obj;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
            obj = nullptr;
        }
        if (out) *out = obj;
        return rc;
    }
    // The object's view-unit release (nothing for null); 0.
    int destroy(cvu::cv* obj) noexcept override {
        if (obj) obj->release();
        return 0;
    }
};

// The first entry from first on whose name equals name exactly (whole
// text, case counts); its object size into *size when given. Null when
// none does or first is null (*size untouched).
crtc* rtcfind(crtc* first, const char* name, int* size = nullptr) noexcept;
// rtcfind of name, then that entry's create(out, parent, args); -1 with
// *out untouched when no entry has the name.
int rtccreate(crtc* first, const char* name, cvu::cv** out, CWnd* parent, const char* args) noexcept;
// The same on rtcdef.
crtc* rtcfinddef(const char* name, int* size = nullptr) noexcept;
int rtccreatedef(const char* name, cvu::cv** out, CWnd* parent, const char* args) noexcept;
