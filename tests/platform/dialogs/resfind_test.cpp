// Resource lookups by name and type over the resource sets, and icons and
// bitmaps loaded from them.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "client/client_ids.h"
#include "common/common_ids.h"
#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/controls.h"
#include "win32/lasterror.h"
#include "support/testkit.h"

// Checks that lookups by name, type or number, the load and lock calls, and the icon and bitmap
// loaders agree over three registered resource sets: the common one, the client's and a small one
// built here. The test's own images are encoded as PNGs at run time, so their sizes and colours
// are known. A handle from FindResourceA goes to SizeofResource and LoadResource, and what
// LoadResource returns goes to LockResource, which gives the bytes. The registered sets are shared
// state, added before a test and cleared after it.
extern const mx::resource_set res_client;

namespace {

// Encodes a one-colour image in memory through a QBuffer. The result is built with an explicit
// length because PNG data contains zero bytes, which would cut short a string made from the
// pointer alone.
std::string png_bytes(int w, int h, QRgb fill) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return std::string(out.constData(), static_cast<std::size_t>(out.size()));
}

// Width and height from a PNG's header.
std::pair<int, int> png_size(const unsigned char* p) {
    // PNG stores its numbers most significant byte first. The width is at offset 16 and the height
    // at 20, so the buffer must hold at least 24 bytes. A width of 150 is stored as 00 00 00 96
    // and comes out as 150.
    auto be = [](const unsigned char* q) { return q[0] << 24 | q[1] << 16 | q[2] << 8 | q[3]; };
    return {be(p + 16), be(p + 20)};
}

// Ids of the test's own resource set, apart from every id of the client's.
constexpr int kWide = 9390;
constexpr int kBitmap = 9310;

class Resources : public ::testing::Test {
protected:
    void SetUp() override {
        // These are static because the asset rows keep raw pointers into them and the set points
        // at the rows; all of it must outlive SetUp. They are built once, by the first test that
        // runs.
        static const std::string wide = png_bytes(150, 16, qRgb(0, 0, 255));
        static const std::string bitmap = png_bytes(8, 4, qRgb(200, 100, 50));
        // The zero in the middle shows that sizes do not come from strlen. The row's length is
        // sizeof minus 1: 6 + 1 + 5 = 12 bytes, without the terminator.
        static const char blob[] = "opaque\0bytes";
        static const mx::asset_res assets[] = {
            {"ICON", kWide, nullptr, reinterpret_cast<const unsigned char*>(wide.data()), wide.size(),
             0xFFFFFFFFu},
            {"BITMAP", kBitmap, nullptr, reinterpret_cast<const unsigned char*>(bitmap.data()), bitmap.size(),
             0x00C0C0C0u},
            {"OTHT", 0, "Blob", reinterpret_cast<const unsigned char*>(blob), sizeof blob - 1, 0xFFFFFFFFu},
            {"OTHT", 0, "Empty", nullptr, 0, 0xFFFFFFFFu},
        };
        // It has no strings and no dialogs, only assets; the last number must match the rows
        // above.
        static const mx::resource_set set = {"restest", nullptr, 0, nullptr, 0, assets, 4};
        mx::add_resource_set(&res_common);
        mx::add_resource_set(&res_client);
        mx::add_resource_set(&set);
    }
    void TearDown() override { mx::reset_resource_sets(); }
};

TEST_F(Resources, FindByNameTypeAndId) {
    struct row {
        const char* what;
        LPCSTR name;
        LPCSTR type;
        bool found;
        // Compared only for rows that expect no match; the 0 in the other rows is not checked. A
        // known type with a missing name and an unknown type give different codes.
        DWORD error;
    };
    const row rows[] = {
        {"named, case ignored", "cacert", "OTHT", true, 0},
        {"type case ignored", "CaCert", "otht", true, 0},
        {"named custom resource", "BLOB", "OTHT", true, 0},
        {"no notifier resource", "mxnotify", "OTHT", false, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"unknown type", "CACERT", "XYZ", false, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"icon by number", MAKEINTRESOURCE(IDI_APPICON), RT_ICON, true, 0},
        {"icon by #number", "#128", RT_GROUP_ICON, true, 0},
        {"animation by its type name", MAKEINTRESOURCE(IDA_SEARCH), "animation", true, 0},
        {"an icon id is no bitmap", MAKEINTRESOURCE(IDI_APPICON), RT_BITMAP, false,
         ERROR_RESOURCE_NAME_NOT_FOUND},
        {"numbered name that is no number", "#12x", RT_ICON, false, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"unknown numeric type", MAKEINTRESOURCE(3), MAKEINTRESOURCE(99), false,
         ERROR_RESOURCE_TYPE_NOT_FOUND},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Cleared for each row, so that a failing lookup cannot pass on the code left by the row
        // before.
        SetLastError(0);
        HRSRC h = FindResourceA(nullptr, r.name, r.type);
        EXPECT_EQ(h != nullptr, r.found);
        if (!r.found) {
            EXPECT_EQ(GetLastError(), r.error);
        }
    }
    // Both spellings of the number must give the same handle, not merely two handles that work.
    EXPECT_EQ(FindResourceA(nullptr, "#128", RT_ICON), FindResourceA(nullptr, MAKEINTRESOURCE(128), RT_ICON));
    EXPECT_EQ(FindResourceA(nullptr, nullptr, "OTHT"), nullptr);
}

TEST_F(Resources, LoadSizeAndLockGiveTheBytes) {
    HRSRC blob = FindResourceA(nullptr, "blob", "OTHT");
    ASSERT_NE(blob, nullptr);
    // Handles survive a 32-bit long, as every handle of the layer.
    auto as_long = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(blob));
    // Widening sign-extends, so the handle comes back equal only if its upper half repeats bit 31.
    HRSRC again = reinterpret_cast<HRSRC>(static_cast<std::intptr_t>(as_long));
    EXPECT_EQ(SizeofResource(nullptr, again), 12u);
    HGLOBAL g = LoadResource(nullptr, again);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(LockResource(g), nullptr);
    // memcmp and not strcmp, which would stop at the zero after six bytes and never compare the
    // rest.
    EXPECT_EQ(std::memcmp(LockResource(g), "opaque\0bytes", 12), 0);

    // An empty resource is found, with no bytes (the caller's "Resource
    // Size Null" case).
    HRSRC empty = FindResourceA(nullptr, "Empty", "OTHT");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, empty), 0u);
    // So a null from LockResource does not by itself mean that the resource was missing.
    EXPECT_EQ(LockResource(LoadResource(nullptr, empty)), nullptr);

    // Forged or stale handles name nothing.
    for (std::uintptr_t forged : {std::uintptr_t(0), std::uintptr_t(1), std::uintptr_t(0x4000FFFF),
                                  std::uintptr_t(0x40F00000), reinterpret_cast<std::uintptr_t>(&as_long)}) {
        SCOPED_TRACE(forged);
        // The last value is the address of a live local: readable memory, yet no handle, so it
        // must be refused by its value.
        HRSRC h = reinterpret_cast<HRSRC>(forged);
        EXPECT_EQ(LoadResource(nullptr, h), nullptr);
        EXPECT_EQ(SizeofResource(nullptr, h), 0u);
        // The value is also passed directly as a loaded handle, since going through LoadResource
        // would only test null here.
        EXPECT_EQ(LockResource(reinterpret_cast<HGLOBAL>(forged)), nullptr);
    }

    // The CA bundle is the build machine's file, byte for byte.
    HRSRC ca = FindResourceA(nullptr, "CACERT", "OTHT");
    ASSERT_NE(ca, nullptr);
    std::ifstream f("/etc/ssl/certs/ca-certificates.crt", std::ios::binary);
    // On a machine without that file the comparison is skipped.
    if (f) {
        std::stringstream ss;
        ss << f.rdbuf();
        std::string want = ss.str();
        // The size is asserted first, so the compare below stays inside both buffers.
        ASSERT_EQ(SizeofResource(nullptr, ca), want.size());
        EXPECT_EQ(std::memcmp(LockResource(LoadResource(nullptr, ca)), want.data(), want.size()), 0);
    }
}

TEST_F(Resources, IconsKeepTheirSizeAndBitmapsAreGdiBitmaps) {
    struct row {
        int id;
        int cx, cy;
    };
    HRSRC info = FindResourceA(nullptr, MAKEINTRESOURCE(IDI_APPICON), RT_ICON);
    auto info_size = png_size(static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, info))));
    // The application icon's expected size comes from its own PNG header, so new artwork of
    // another size needs no change here.
    const row rows[] = {{IDI_APPICON, info_size.first, info_size.second}, {kWide, 150, 16}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.id);
        HICON icon = LoadIconA(nullptr, MAKEINTRESOURCE(r.id));
        ASSERT_NE(icon, nullptr);
        // Equal handles show that the loaders share one icon per id, which is why the test
        // destroys none of them.
        EXPECT_EQ(AfxLoadIconRes(r.id), icon);
        // A requested size does not rescale: an icon shows at its own size.
        EXPECT_EQ(LoadImageA(nullptr, MAKEINTRESOURCE(r.id), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR), icon);
        int cx = 0, cy = 0;
        ASSERT_TRUE(GetIconSize(icon, &cx, &cy));
        EXPECT_EQ(cx, r.cx);
        EXPECT_EQ(cy, r.cy);
    }
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCE(kWide + 1)), nullptr);
    // With LR_LOADFROMFILE the name means a file, so an id that exists as a resource still loads
    // nothing.
    EXPECT_EQ(LoadImageA(nullptr, MAKEINTRESOURCE(kWide), IMAGE_ICON, 0, 0, LR_LOADFROMFILE), nullptr);

    CBitmap bmp;
    ASSERT_TRUE(bmp.LoadBitmap(kBitmap));
    EXPECT_FALSE(bmp.LoadBitmap(kBitmap)) << "already holds one";
    BITMAP info_bits{};
    ASSERT_TRUE(bmp.GetBitmap(&info_bits));
    EXPECT_EQ(info_bits.bmWidth, 8);
    EXPECT_EQ(info_bits.bmHeight, 4);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    // GetPixel reads through a device context, so the bitmap has to be selected first. The fill is
    // even, so any point within 8 by 4 would do. The old bitmap goes back afterwards, because a
    // bitmap should not be deleted while it is selected.
    CBitmap* old = mem.SelectObject(&bmp);
    EXPECT_EQ(mem.GetPixel(3, 2), RGB(200, 100, 50));
    mem.SelectObject(old);
    HANDLE loaded = LoadImageA(nullptr, MAKEINTRESOURCE(kBitmap), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR);
    ASSERT_NE(loaded, nullptr);
    // Unlike the icons, a loaded bitmap is the caller's to delete.
    EXPECT_TRUE(DeleteObject(static_cast<HGDIOBJ>(loaded)));
    EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCE(IDI_APPICON)), nullptr) << "an icon is no bitmap";
}

}  // namespace
