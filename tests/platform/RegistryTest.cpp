/*
 * Tests TRegistry against the real registry and checks results through raw Win32 calls where that
 * matters. The fixture gives each test a scratch key under Software with a random name in SetUp.
 * TearDown deletes that key's tree from HKEY_CURRENT_USER and from the 32-bit view of
 * HKEY_LOCAL_MACHINE\Software. The tests cover writing and reading back, listing subkeys, opening
 * without creating, reading non-text values, and choosing the 32-bit or 64-bit view by access
 * flags. They also show that a failed or read-only open refuses writes with a fixed message.
 */
#include "platform/Exception.h"
#include "platform/TRegistry.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <initializer_list>
#include <vector>
#include <random>

namespace {

// A scratch key of its own under Software, removed with its subkeys after.
class Registry : public ::testing::Test {
  protected:
    void SetUp() override {
        // The random number keeps parallel runs from sharing a key. base is only ASCII prefix text
        // plus decimal digits, so copying each char into a wchar_t gives the same path in
        // wideBase.
        base = "Software\\KorvantaTests-" + std::to_string(std::random_device()());
        wideBase = std::wstring(base.begin(), base.end());
    }
    void TearDown() override {
        // The result is ignored, so a test that never created the key still tears down quietly.
        RegDeleteTreeW(HKEY_CURRENT_USER, wideBase.c_str());
        HKEY software = nullptr;
        // KEY_WOW64_32KEY reaches the view that ViewsAreChosenByTheAccessFlags writes to. Without
        // rights to open HKLM\Software, this cleanup is skipped.
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software", 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &software) ==
            ERROR_SUCCESS) {
            // The handle already is Software, so the text up to and including the first backslash
            // is dropped from the relative path.
            RegDeleteTreeW(software, wideBase.substr(wideBase.find(L'\\') + 1).c_str());
            RegCloseKey(software);
        }
    }

    // Uses the raw API rather than TRegistry, so a check that nothing was created does not depend
    // on the class under test.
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

// Passes only if WriteString throws Exception with exactly this message; a write that returns
// normally is recorded as a failure.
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
    // The leading and trailing backslashes must still find the key that the first block created.
    ASSERT_TRUE(registry.OpenKey("\\" + base + "\\Civ4SavedGame\\shell\\open\\command\\", false));
    EXPECT_EQ(registry.ReadString(""), command);
    EXPECT_EQ(registry.ReadString("Name"), russian);
    EXPECT_EQ(registry.ReadString("Empty"), "");
    // Both values read as "", so ValueExists is what tells the stored empty string apart from the
    // missing value.
    EXPECT_TRUE(registry.ValueExists("Empty"));
    EXPECT_EQ(registry.ReadString("Missing"), "");
    EXPECT_FALSE(registry.ValueExists("Missing"));
    // Opened for reading only: the system refuses the write.
    ExpectWriteRefused(registry, "Name");
    EXPECT_EQ(registry.ReadString("Name"), russian);
}

TEST_F(Registry, ListsTheSubkeysOfTheOpenKeyOnly) {
    const std::string russian = "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0";
    TRegistry registry(KEY_ALL_ACCESS);
    // With no key open yet, listing yields nothing.
    EXPECT_TRUE(registry.GetKeyNames().empty());
    for (const char* key : {"Alpha", "Beta\\Below", russian.c_str()})
        ASSERT_TRUE(registry.OpenKey(base + "\\" + key, true));
    ASSERT_TRUE(registry.OpenKey(base, false));
    registry.WriteString("NotAKey", "1");
    std::vector<std::string> names = registry.GetKeyNames();
    std::sort(names.begin(), names.end());
    // Only direct children are listed: Beta but not Below, and not the value NotAKey. The names
    // are sorted first, so enumeration order is not relied on.
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Beta", russian}));
    ASSERT_TRUE(registry.OpenKey(base + "\\Alpha", false));
    EXPECT_TRUE(registry.GetKeyNames().empty());
    registry.CloseKey();
    EXPECT_TRUE(registry.GetKeyNames().empty());
}

TEST_F(Registry, OpenWithoutCreateNeverCreates) {
    TRegistry registry(KEY_ALL_ACCESS);
    EXPECT_FALSE(registry.OpenKey(base + "\\Missing", false));
    EXPECT_FALSE(KeyExists(wideBase + L"\\Missing"));
    // Even the parent key must not appear, which shows the failed open created no intermediate
    // level.
    EXPECT_FALSE(KeyExists(wideBase));
    EXPECT_EQ(registry.ReadString("INSTALLDIR"), "");
    ExpectWriteRefused(registry, "INSTALLDIR");
}

TEST_F(Registry, FailedOpenLeavesNoKeyOpen) {
    TRegistry registry(KEY_ALL_ACCESS);
    ASSERT_TRUE(registry.OpenKey(base, true));
    registry.WriteString("Here", "1");
    EXPECT_FALSE(registry.OpenKey(base + "\\Missing", false));
    // Here exists under base, yet it reads as "" because the failed open closed base instead of
    // leaving it open.
    EXPECT_EQ(registry.ReadString("Here"), "");
    ExpectWriteRefused(registry, "Here");
}

TEST_F(Registry, ValuesThatAreNotTextReadAsEmptyAndExpandableTextIsExpanded) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, wideBase.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    DWORD number = 42;
    // The raw write results are not checked; a failed write would show up in the expectations
    // below.
    RegSetValueExW(key, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    const BYTE binary[] = {'C', 0, ':', 0};
    RegSetValueExW(key, L"Binary", 0, REG_BINARY, binary, sizeof binary);
    // Expandable text is expanded; a name the environment lacks stays, and
    // the result may be longer than the stored text.
    const std::wstring long_(600, L'y');
    // The 600-character value makes the expanded text longer than the stored text, so the reader
    // cannot size its result from the stored length.
    ASSERT_TRUE(SetEnvironmentVariableW(L"KORVANTA_TEST_GAMES", (L"D:\\\x0418\\" + long_).c_str()));
    const wchar_t expand[] = L"%KORVANTA_TEST_GAMES%\\Civ4 %KORVANTA_TEST_NOT_SET%";
    RegSetValueExW(key, L"Expand", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(expand), sizeof expand);
    // Stored without its terminating null, and longer than a first guess of the size.
    std::wstring unterminated(400, L'z');
    // The length is in bytes and leaves out the terminator: 400 chars times 2 bytes is 800.
    RegSetValueExW(key, L"Long", 0, REG_SZ, reinterpret_cast<const BYTE*>(unterminated.data()),
                   static_cast<DWORD>(unterminated.size() * sizeof(wchar_t)));
    RegCloseKey(key);

    TRegistry registry(KEY_READ);
    ASSERT_TRUE(registry.OpenKey(base, false));
    EXPECT_EQ(registry.ReadString("Number"), "");
    // A DWORD value reads as "" but still counts as existing.
    EXPECT_TRUE(registry.ValueExists("Number"));
    EXPECT_EQ(registry.ReadString("Binary"), "");
    EXPECT_EQ(registry.ReadString("Expand"),
              "D:\\\xD0\x98\\" + std::string(600, 'y') + "\\Civ4 %KORVANTA_TEST_NOT_SET%");
    // Cleared after its only use, so later tests do not see the variable.
    SetEnvironmentVariableW(L"KORVANTA_TEST_GAMES", nullptr);
    EXPECT_EQ(registry.ReadString("Long"), std::string(400, 'z'));
}

// The game is a 32-bit program, so its key lives in the 32-bit view of
// HKLM\Software; the access flags choose which view a key is opened in.
TEST_F(Registry, ViewsAreChosenByTheAccessFlags) {
    TRegistry writer(KEY_ALL_ACCESS | KEY_WOW64_32KEY);
    // RootKey is a public field and must be set before OpenKey to take effect.
    writer.RootKey = HKEY_LOCAL_MACHINE;
    if (!writer.OpenKey(base, true))
        GTEST_SKIP() << "no rights to write under HKEY_LOCAL_MACHINE";
    writer.WriteString("INSTALLDIR", "C:\\Games\\Civ4");
    writer.CloseKey();

    TRegistry view32(KEY_READ | KEY_WOW64_32KEY);
    view32.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(view32.OpenKey(base, false));
    EXPECT_EQ(view32.ReadString("INSTALLDIR"), "C:\\Games\\Civ4");
    TRegistry view64(KEY_READ | KEY_WOW64_64KEY);
    view64.RootKey = HKEY_LOCAL_MACHINE;
    // The key written through the 32-bit view is not visible in the 64-bit view. After the failed
    // open, ReadString below gives "".
    EXPECT_FALSE(view64.OpenKey(base, false));
    EXPECT_EQ(view64.ReadString("INSTALLDIR"), "");
}

} // namespace
