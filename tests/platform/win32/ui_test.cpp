#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "envvar.h"
#include "platformlog.h"
#include "win32/lasterror.h"
#include "win32/locale.h"
#include "win32/ui.h"

namespace {

TEST(NullBackend, AnswersWithoutWindows) {
    win32::set_ui_table(nullptr);
    mxtest::PlatformLog::start();
    struct {
        UINT type;
        int want;
    } boxes[] = {
        {MB_OK, IDOK},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_OKCANCEL | MB_ICONQUESTION, IDOK},
    };
    for (auto& b : boxes) EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", b.type), b.want) << b.type;
    mxtest::PlatformLog::stop();
    ASSERT_FALSE(mxtest::PlatformLog::lines().empty());
    EXPECT_NE(mxtest::PlatformLog::lines().back().find("caption"), std::string::npos);

    char buf[16] = "junk";
    HWND w = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1234));
    EXPECT_EQ(GetWindowTextA(w, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(win32::has_main_window());
}

TEST(NullBackend, ClipboardKeepsTextInProcess) {
    win32::reset_null_backend();
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);  // not open
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr));
    EXPECT_TRUE(EmptyClipboard());
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, 6);
    EXPECT_EQ(GlobalSize(g), 6u);
    std::memcpy(GlobalLock(g), "hello", 6);
    GlobalUnlock(g);
    EXPECT_NE(SetClipboardData(CF_TEXT, g), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE h = GetClipboardData(CF_TEXT);
    ASSERT_NE(h, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(h)), "hello");
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(GlobalLock(h), nullptr);  // freed with the clipboard's close
    win32::reset_null_backend();
}

TEST(Locale, ShortDatePictures) {
    struct {
        const char* fmt;
        const char* want;
    } cases[] = {
        {"%d/%m/%Y", "dd/MM/yyyy"}, {"%m/%d/%y", "MM/dd/yy"},   {"%d.%m.%Y", "dd.MM.yyyy"},
        {"%Y-%m-%d", "yyyy-MM-dd"}, {"%e %b %Y", "d MMM yyyy"}, {"%x", "dd/MM/yyyy"},
        {"%F", "dd/MM/yyyy"},       {"", "dd/MM/yyyy"},
    };
    for (auto& c : cases) EXPECT_EQ(win32::date_picture_from_strftime(c.fmt), c.want) << c.fmt;
}

TEST(Locale, FallbacksInTheCLocale) {
    mxtest::EnvVar lc_all("LC_ALL", "C");
    char buf[41];
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, buf, sizeof buf), 11);
    EXPECT_STREQ(buf, "dd/MM/yyyy");
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, sizeof buf), 2);
    EXPECT_STREQ(buf, ".");
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, buf, sizeof buf), 2);
    EXPECT_STREQ(buf, ",");
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, nullptr, 0), 11);
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, buf, 5), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

}  // namespace
