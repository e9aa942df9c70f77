// The list view's background picture: only a bitmap of the program's own
// resources, named by a "res://" address, is ever shown.
#include <cstdlib>
#include <cstring>
#include <string>

#include "mfc/base/restables.h"
#include "mfc/base/textcodec.h"
#include "mfc/wnd/controls/ctl_listctrl_qt.h"
#include "win32/log.h"
#include "win32/module.h"

namespace mx {
namespace {

// Sets and reports a list's background picture. The setter takes the address apart, checks that it
// names a bitmap of the running program, finds that resource and decodes it before storing
// anything. The getter reports the stored address and offsets, so what was set can be read back.
constexpr char kScheme[] = "res://";
constexpr int kBitmapType = 2;

// "#<digits>" as a number; -1 for anything else.
int hash_number(const std::string& s) {
    // At most seven characters, thus six digits, so the sum cannot pass 999999 or overflow an int.
    // A lone "#" is refused too.
    if (s.size() < 2 || s.size() > 7 || s[0] != '#') return -1;
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        n = n * 10 + (s[i] - '0');
    }
    return n;
}

// The bitmap id an address names among the program's own resources, or -1:
// "res://" + the program's path + "/#2/#<id>".
int own_bitmap_id(const char* url) {
    if (!url || std::strncmp(url, kScheme, sizeof kScheme - 1) != 0) return -1;
    const std::string rest(url + sizeof kScheme - 1);
    // Split from the right, since the path may itself contain slashes. In "C:\app.exe/#2/#130" the
    // last slash is at 13 and the one before at 10, leaving type "#2" and id "#130".
    const std::size_t id_at = rest.rfind('/');
    if (id_at == std::string::npos || id_at == 0) return -1;
    const std::size_t type_at = rest.rfind('/', id_at - 1);
    if (type_at == std::string::npos) return -1;
    if (hash_number(rest.substr(type_at + 1, id_at - type_at - 1)) != kBitmapType) return -1;
    char self[4096];
    const DWORD n = GetModuleFileNameA(nullptr, self, sizeof self);
    // A result that fills the buffer counts as cut off and is refused. The path must match
    // exactly, letter case included, and end where the type begins: 10 characters in the example.
    if (n == 0 || n >= sizeof self || rest.compare(0, type_at, self) != 0 || type_at != n) return -1;
    return hash_number(rest.substr(id_at + 1));
}

}  // namespace

bool list_widget::set_bk_image(const LVBKIMAGEA& image) {
    switch (image.ulFlags & LVBKIF_SOURCE_MASK) {
    case LVBKIF_SOURCE_NONE:
        bk_image = QImage();
        bk_url.clear();
        update();
        return true;
    case LVBKIF_SOURCE_URL: {
        const int id = own_bitmap_id(image.pszImage);
        const asset_res* a = id >= 0 ? find_asset("BITMAP", id) : nullptr;
        QImage picture;
        if (a && a->data && a->size) picture.loadFromData(a->data, static_cast<int>(a->size));
        // A refusal returns before the fields are assigned, so the earlier picture and its address
        // stay.
        if (picture.isNull()) {
            win32::logf("list view: background picture refused: %s\n",
                        image.pszImage ? image.pszImage : "(null)");
            return false;
        }
        bk_image = picture;
        bk_url = image.pszImage;
        bk_x = image.xOffsetPercent;
        bk_y = image.yOffsetPercent;
        update();
        return true;
    }
    default: return false;
    }
}

bool list_widget::get_bk_image(LVBKIMAGEA& image) const {
    image.ulFlags = bk_image.isNull() ? LVBKIF_SOURCE_NONE : (LVBKIF_SOURCE_URL | LVBKIF_STYLE_NORMAL);
    image.hbm = nullptr;
    image.xOffsetPercent = bk_x;
    image.yOffsetPercent = bk_y;
    if (image.pszImage && image.cchImageMax > 0) {
        // One byte is held back for the terminator, so a long address is shortened to fit the
        // caller's buffer.
        const std::size_t n = utf8_cut(bk_url.data(), bk_url.size(), image.cchImageMax - 1);
        std::memcpy(image.pszImage, bk_url.data(), n);
        image.pszImage[n] = '\0';
    }
    return true;
}

}  // namespace mx
