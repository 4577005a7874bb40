// The version is written once; the window title, the version resource and
// the manifest built into korvanta.exe must all carry it.
#include "e2e/Installation.h"
#include <gtest/gtest.h>
#include <regex>

using namespace e2e;

namespace {

// Reads one value from version data already loaded by GetFileVersionInfoW, looking only in the
// 040904B0 string table; a missing or zero-length value yields an empty string, so the comparisons
// below fail instead of reading bad memory.
std::string VersionString(const std::vector<BYTE>& info, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0)
        return {};
    return Narrow(static_cast<const wchar_t*>(value));
}

// Loads the executable as data only, so none of its code runs, and copies resource type 24 with ID
// 1 as raw bytes; it returns empty if either step fails.
std::string Manifest(const std::string& exe) {
    HMODULE module = LoadLibraryExW(Widen(exe).c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        return {};
    std::string text;
    if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)))
        if (HGLOBAL loaded = LoadResource(module, found))
            text.assign(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found));
    // The text was copied first because the locked resource pointer is only valid while the module
    // stays loaded.
    FreeLibrary(module);
    return text;
}

TEST(Version, TitleResourceAndManifestAgree) {
    Installation install("version");
    const std::wstring exe = Widen(install.Exe());
    const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, info.data()));

    const std::string version = VersionString(info, L"ProductVersion");
    ASSERT_TRUE(std::regex_match(version, std::regex(R"(\d+\.\d+\.\d+)"))) << version;
    EXPECT_EQ(VersionString(info, L"FileVersion"), version);

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // Checks all four pairings of the file and product halves; for version 1.2.3, the high word of
    // MS must be 1, its low word 2, and the LS words 3 and 0.
    for (DWORD ms : {fixed->dwFileVersionMS, fixed->dwProductVersionMS})
        for (DWORD ls : {fixed->dwFileVersionLS, fixed->dwProductVersionLS}) {
            EXPECT_EQ(std::to_string(HIWORD(ms)) + "." + std::to_string(LOWORD(ms)) + "." +
                          std::to_string(HIWORD(ls)),
                      version);
            EXPECT_EQ(LOWORD(ls), 0);
        }

    const std::string manifest = Manifest(install.Exe());
    EXPECT_NE(manifest.find("name=\"Korvanta\" version=\"" + version + ".0\""), std::string::npos)
        << manifest;

    // Configured, so the program reads no game folder or ini from the prefix, which other tests share.
    install.Configure();
    Korvanta korvanta;
    korvanta.Start(install.Exe(), {});
    HWND main = korvanta.WaitForForm("frmMain");
    EXPECT_EQ(Text(main), "Korvanta v." + version);
    CloseBox(main);
    ASSERT_TRUE(korvanta.WaitForExit());
}

} // namespace
