#include "platform/Exception.h"
#include "platform/TRegistry.h"
#include <gtest/gtest.h>
#include <random>

namespace {

// A scratch key of its own under HKCU\Software, removed with its subkeys after.
class Registry : public ::testing::Test {
  protected:
    void SetUp() override {
        base = "Software\\KorvantaTests-" + std::to_string(std::random_device()());
        wideBase = std::wstring(base.begin(), base.end());
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, wideBase.c_str()); }

    bool KeyExists(const std::wstring& key) {
        HKEY handle = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
            return false;
        RegCloseKey(handle);
        return true;
    }

    std::string base;
    std::wstring wideBase;
};

void ExpectWriteRefused(TRegistry& registry, const std::string& name) {
    try {
        registry.WriteString(name, "value");
        ADD_FAILURE() << "the write was not refused";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Failed to set data for '" + name + "'");
    }
}

TEST_F(Registry, RoundTripInACreatedKey) {
    const std::string command = "\"C:\\Program Files\\Korvanta\\korvanta.exe\" -f \"%1\"";
    const std::string russian = "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0";
    {
        TRegistry registry(KEY_ALL_ACCESS);
        ASSERT_TRUE(registry.OpenKey(base + "\\Civ4SavedGame\\shell\\open\\command", true));
        registry.WriteString("", command);
        registry.WriteString("Name", russian);
        registry.WriteString("Empty", "");
        registry.CloseKey();
    }
    TRegistry registry(KEY_READ);
    ASSERT_TRUE(registry.OpenKey("\\" + base + "\\Civ4SavedGame\\shell\\open\\command\\", false));
    EXPECT_EQ(registry.ReadString(""), command);
    EXPECT_EQ(registry.ReadString("Name"), russian);
    EXPECT_EQ(registry.ReadString("Empty"), "");
    EXPECT_TRUE(registry.ValueExists("Empty"));
    EXPECT_EQ(registry.ReadString("Missing"), "");
    EXPECT_FALSE(registry.ValueExists("Missing"));
    // Opened for reading only: the system refuses the write.
    ExpectWriteRefused(registry, "Name");
    EXPECT_EQ(registry.ReadString("Name"), russian);
}

TEST_F(Registry, OpenWithoutCreateNeverCreates) {
    TRegistry registry(KEY_ALL_ACCESS);
    EXPECT_FALSE(registry.OpenKey(base + "\\Missing", false));
    EXPECT_FALSE(KeyExists(wideBase + L"\\Missing"));
    EXPECT_FALSE(KeyExists(wideBase));
    EXPECT_EQ(registry.ReadString("INSTALLDIR"), "");
    ExpectWriteRefused(registry, "INSTALLDIR");
}

TEST_F(Registry, FailedOpenLeavesNoKeyOpen) {
    TRegistry registry(KEY_ALL_ACCESS);
    ASSERT_TRUE(registry.OpenKey(base, true));
    registry.WriteString("Here", "1");
    EXPECT_FALSE(registry.OpenKey(base + "\\Missing", false));
    EXPECT_EQ(registry.ReadString("Here"), "");
    ExpectWriteRefused(registry, "Here");
}

TEST_F(Registry, ValuesThatAreNotTextReadAsEmpty) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, wideBase.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    DWORD number = 42;
    RegSetValueExW(key, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    const BYTE binary[] = {'C', 0, ':', 0};
    RegSetValueExW(key, L"Binary", 0, REG_BINARY, binary, sizeof binary);
    const wchar_t expand[] = L"%SystemRoot%\\x";
    RegSetValueExW(key, L"Expand", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(expand), sizeof expand);
    // Stored without its terminating null, and longer than a first guess of the size.
    std::wstring unterminated(400, L'z');
    RegSetValueExW(key, L"Long", 0, REG_SZ, reinterpret_cast<const BYTE*>(unterminated.data()),
                   static_cast<DWORD>(unterminated.size() * sizeof(wchar_t)));
    RegCloseKey(key);

    TRegistry registry(KEY_READ);
    ASSERT_TRUE(registry.OpenKey(base, false));
    EXPECT_EQ(registry.ReadString("Number"), "");
    EXPECT_TRUE(registry.ValueExists("Number"));
    EXPECT_EQ(registry.ReadString("Binary"), "");
    EXPECT_EQ(registry.ReadString("Expand"), "%SystemRoot%\\x");
    EXPECT_EQ(registry.ReadString("Long"), std::string(400, 'z'));
}

TEST_F(Registry, RegistryViewsPassThrough) {
    for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        TRegistry writer(KEY_ALL_ACCESS | view);
        ASSERT_TRUE(writer.OpenKey(base + "\\View", true));
        writer.WriteString("INSTALLDIR", "C:\\Games\\Civ4");
        TRegistry reader(KEY_READ | view);
        reader.RootKey = HKEY_CURRENT_USER;
        ASSERT_TRUE(reader.OpenKey(base + "\\View", false));
        EXPECT_EQ(reader.ReadString("INSTALLDIR"), "C:\\Games\\Civ4");
    }
}

} // namespace
