// The application's profile values: stored in the registry under
// Software\<key>\<app>\<section> once a registry key is set, in an ini file
// of the configuration folder before that; defaults for missing values and
// values of another type; deletion of values and whole sections.
#include <string>

#include <gtest/gtest.h>

#include "xdg_env.h"
#include "mfc/wnd/winapp.h"
#include "win32/registry.h"

namespace {

std::string config_file(const mxtest::XdgEnv& env, const char* name) {
    return mxtest::TempDir::read(env.dir().path() + "/config/merovanix/" + name);
}

// Reads a value straight from the registry, as another program would.
bool raw_value(const char* key, const char* name, DWORD* type, std::string* bytes) {
    HKEY k = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    char buf[256] = {};
    DWORD cb = sizeof buf;
    LSTATUS rc = RegQueryValueExA(k, name, nullptr, type, reinterpret_cast<LPBYTE>(buf), &cb);
    RegCloseKey(k);
    if (rc != ERROR_SUCCESS) return false;
    bytes->assign(buf, cb);
    return true;
}

TEST(Profile, RegistryValuesLiveUnderTheApplicationKey) {
    mxtest::XdgEnv env;
    CWinApp app("Merovanix");
    app.SetRegistryKey("ZANT\\Products");

    // Nothing stored yet: defaults, and no key is created by reading.
    EXPECT_EQ(app.GetProfileInt("Settings", "Count", 7), 7u);
    EXPECT_EQ(app.GetProfileString("Settings", "Name", "none"), CString("none"));
    EXPECT_EQ(app.GetProfileString("Settings", "Name"), CString(""));
    EXPECT_EQ(config_file(env, "registry.ini"), "");

    ASSERT_TRUE(app.WriteProfileInt("Settings", "Count", -2));
    ASSERT_TRUE(app.WriteProfileString("Settings", "Name", "  padded text "));
    ASSERT_TRUE(app.WriteProfileInt("Other", "Count", 5));

    DWORD type = 0;
    std::string bytes;
    ASSERT_TRUE(raw_value("Software\\ZANT\\Products\\Merovanix\\Settings", "Count", &type, &bytes));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    ASSERT_EQ(bytes.size(), 4u);
    EXPECT_EQ(bytes, std::string("\xfe\xff\xff\xff", 4));
    ASSERT_TRUE(raw_value("Software\\ZANT\\Products\\Merovanix\\Settings", "Name", &type, &bytes));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(bytes, std::string("  padded text \0", 15));

    // Read back by a later run of the program; names ignore case.
    CWinApp again("Merovanix");
    again.SetRegistryKey("ZANT\\Products");
    EXPECT_EQ(static_cast<int>(again.GetProfileInt("settings", "COUNT", 0)), -2);
    EXPECT_EQ(again.GetProfileString("Settings", "Name", "x"), CString("  padded text "));
    // A value of the other type answers the default.
    EXPECT_EQ(again.GetProfileInt("Settings", "Name", 11), 11u);
    EXPECT_EQ(again.GetProfileString("Settings", "Count", "def"), CString("def"));
    // Another application under the same key sees none of it.
    CWinApp other("Notifier");
    other.SetRegistryKey("ZANT\\Products");
    EXPECT_EQ(other.GetProfileInt("Settings", "Count", 3), 3u);

    // A null value deletes the entry; a null entry the section and its subkeys.
    ASSERT_TRUE(again.WriteProfileInt("Settings\\Sub", "Deep", 1));
    EXPECT_TRUE(again.WriteProfileString("Settings", "Name", nullptr));
    EXPECT_EQ(again.GetProfileString("Settings", "Name", "gone"), CString("gone"));
    EXPECT_FALSE(again.WriteProfileString("Settings", "Name", nullptr));
    EXPECT_TRUE(again.WriteProfileString("Settings", nullptr, nullptr));
    EXPECT_EQ(again.GetProfileInt("Settings", "Count", 9), 9u);
    EXPECT_EQ(again.GetProfileInt("Settings\\Sub", "Deep", 9), 9u);
    EXPECT_EQ(again.GetProfileInt("Other", "Count", 9), 5u);
    // A section whose name only starts like the deleted one survives.
    ASSERT_TRUE(again.WriteProfileInt("Set", "Keep", 4));
    ASSERT_TRUE(again.WriteProfileInt("SetX", "Keep", 6));
    EXPECT_TRUE(again.WriteProfileString("Set", nullptr, nullptr));
    EXPECT_EQ(again.GetProfileInt("SetX", "Keep", 0), 6u);

    HKEY k = again.GetSectionKey("Other");
    ASSERT_NE(k, nullptr);
    DWORD n = 0, cb = sizeof n;
    EXPECT_EQ(RegQueryValueExA(k, "Count", nullptr, &type, reinterpret_cast<LPBYTE>(&n), &cb), ERROR_SUCCESS);
    EXPECT_EQ(n, 5u);
    RegCloseKey(k);
}

TEST(Profile, WithoutRegistryKeyAnIniFileOfTheConfigurationFolder) {
    mxtest::XdgEnv env;
    CWinApp app("Tool");
    EXPECT_EQ(app.GetAppRegistryKey(), nullptr);
    EXPECT_EQ(app.GetProfileInt("Main", "Width", 640), 640u);
    ASSERT_TRUE(app.WriteProfileInt("Main", "Width", 800));
    ASSERT_TRUE(app.WriteProfileString("Main", "Title", "A B"));
    EXPECT_EQ(app.GetProfileInt("Main", "Width", 0), 800u);
    EXPECT_EQ(app.GetProfileString("Main", "Title", ""), CString("A B"));
    std::string ini = config_file(env, "Tool.ini");
    EXPECT_NE(ini.find("[Main]"), std::string::npos);
    EXPECT_NE(ini.find("Width=800"), std::string::npos);
    EXPECT_EQ(config_file(env, "registry.ini"), "");
    // A long value comes back whole.
    std::string long_text(1000, 'x');
    ASSERT_TRUE(app.WriteProfileString("Main", "Long", long_text.c_str()));
    EXPECT_EQ(std::string(app.GetProfileString("Main", "Long").GetString()), long_text);
}

TEST(Profile, WorkspaceValuesOfTheApplication) {
    mxtest::XdgEnv env;
    {
        CWinAppEx app;
        app.m_pszAppName = "Merovanix";
        app.SetRegistryKey("ZANT\\Products");
        EXPECT_EQ(app.GetInt("ApplicationLook", 210), 210);
        EXPECT_EQ(app.GetInt("OutlookAnimation", 1), 1);
        ASSERT_TRUE(app.WriteInt("ApplicationLook", 216));
        ASSERT_TRUE(app.WriteString("LastUser", "ana"));
    }
    DWORD type = 0;
    std::string bytes;
    ASSERT_TRUE(
        raw_value("Software\\ZANT\\Products\\Merovanix\\Workspace", "ApplicationLook", &type, &bytes));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    CWinAppEx app;
    app.m_pszAppName = "Merovanix";
    app.SetRegistryKey("ZANT\\Products");
    EXPECT_EQ(app.GetInt("ApplicationLook", 210), 216);
    EXPECT_EQ(app.GetString("LastUser"), CString("ana"));
    app.SetRegistryBase("Elsewhere");
    EXPECT_STREQ(app.GetRegistryBase(), "Elsewhere");
    EXPECT_EQ(app.GetInt("ApplicationLook", 210), 210);
}

}  // namespace
