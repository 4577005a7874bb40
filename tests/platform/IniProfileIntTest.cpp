// The numbers of a file as programs that read it through the platform's own
// ini functions take them (the game does): the engine against
// GetPrivateProfileIntW and GetPrivateProfileStringW, value by value.
#include "support/Files.h"
#include "platform/Text.h"
#include "platform/TMemIniFile.h"
#include <windows.h>
#include <gtest/gtest.h>

using testfiles::TempFolder;

namespace {

const int Default = 77;

struct NumberCase {
    const char* Line; // the value as the file has it, after "Key ="
    int Platform;     // what GetPrivateProfileIntW gave under Wine 8
};

const NumberCase Numbers[] = {
    {" 60", 60},
    {" 60 ; cap", 60}, // a comment is no comment after a value, but the digits end first
    {" 0x3C", 60},
    {" 0X3C", 0}, // only a small x makes hexadecimal
    {" 1e9", 1},
    {" fast", 0},
    {" 99999999999", 1215752191}, // wraps at 32 bits
    {" 4294967295", -1},
    {" -5", -5},
    {" +7", 7},
    {"  42  ", 42},
    {"", Default},
    {"   ", Default},
    {" \"5\"", 5}, // one pair of quotes goes first
    {" \"\"", Default},
    {" '12'", 12},
    {" 1.5", 1},
    {" 12abc", 12},
    {" - 3", 0},
    {" 0b101", 5},
    {" 0o17", 15},
    {" 0x", 0},
    {" 007", 7},
    {" 00000000000000000000000000000042", 0}, // only the first 29 characters are read
};

TEST(IniProfileInt, NumbersAreReadAsThePlatformReadsThem) {
    TempFolder folder;
    const std::string path = folder.File("game.ini");
    for (const NumberCase& c : Numbers) {
        SCOPED_TRACE(std::string("Key =") + c.Line);
        testfiles::WriteBytes(path, std::string("[S]\r\nKey =") + c.Line + "\r\n");
        const std::wstring wide = Utf8ToWide(path);
        const int platform = static_cast<int>(GetPrivateProfileIntW(L"S", L"Key", Default, wide.c_str()));
        wchar_t text[64] = {};
        GetPrivateProfileStringW(L"S", L"Key", L"<default>", text, 64, wide.c_str());
        const TMemIniFile ini(path, IniEncoding::Ansi, IniAccess::ReadOnly);
        EXPECT_EQ(platform, c.Platform) << "the platform reads it otherwise than measured";
        EXPECT_EQ(ini.ReadProfileInt("S", "Key", Default), platform);
        EXPECT_EQ(ini.ReadString("S", "Key", "<default>"), WideToUtf8(text));
    }
    // A missing key, and a missing file, give the default to both.
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntW(L"S", L"Other", Default, Utf8ToWide(path).c_str())),
              Default);
    EXPECT_EQ(TMemIniFile(path, IniEncoding::Ansi, IniAccess::ReadOnly).ReadProfileInt("S", "Other", Default),
              Default);
}

// Korvanta's own files keep the strict rule: a number is all of the value or the default.
TEST(IniProfileInt, OwnFilesStayStrict) {
    TempFolder folder;
    const std::string path = folder.File("own.ini");
    testfiles::WriteBytes(path, "[S]\r\nCap = 60 ; cap\r\nBig = 99999999999\r\n");
    const TMemIniFile ini(path, IniEncoding::Own, IniAccess::ReadOnly);
    EXPECT_EQ(ini.ReadInteger("S", "Cap", Default), Default);
    EXPECT_EQ(ini.ReadInteger("S", "Big", Default), Default);
    EXPECT_EQ(ini.ReadProfileInt("S", "Cap", Default), 60);
}

} // namespace
