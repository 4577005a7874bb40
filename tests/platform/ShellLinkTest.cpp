/*
 * Tests TShellLink by saving shortcuts and reading them back both through TShellLink and through
 * the shell's own IShellLinkW. It also checks TComPtr move semantics, that QuoteArgument output
 * splits back through SplitCommandLine to the same argument, and that DesktopFolder names an
 * existing directory. ReadWithShell gives an independent reading path, so save errors cannot be
 * hidden by a matching load error.
 */
#include "support/Files.h"
#include "platform/Exception.h"
#include "platform/System.h"
#include "platform/TComPtr.h"
#include "platform/TShellLink.h"
#include <gtest/gtest.h>
#include <shobjidl.h>

namespace {

// Read back through the shell's own interface, not through TShellLink.
struct Stored {
    std::wstring Path, Arguments, Folder, Icon;
    // Stays -1 if the shell never fills it in.
    int IconIndex = -1;
};

// Creates the shell link object, queries IPersistFile to load the file, then reads each field into
// one 4096-char buffer. Each field is copied out before the next call reuses the buffer. If the
// query fails, the fields stay empty and the expectations in the caller fail.
Stored ReadWithShell(const std::string& file) {
    Stored stored;
    TComScope com;
    TComPtr<IShellLinkW> link;
    EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                               reinterpret_cast<void**>(link.Receive())),
              S_OK);
    TComPtr<IPersistFile> persist = link.As<IPersistFile>(IID_IPersistFile);
    EXPECT_TRUE(persist);
    if (!persist)
        return stored;
    EXPECT_EQ(persist->Load(testfiles::Widen(file).c_str(), STGM_READ), S_OK);
    wchar_t text[4096];
    // SLGP_RAWPATH asks for the path as stored, without expanding environment variables, so it can
    // be compared exactly with Target.
    link->GetPath(text, 4096, nullptr, SLGP_RAWPATH);
    stored.Path = text;
    link->GetArguments(text, 4096);
    stored.Arguments = text;
    link->GetWorkingDirectory(text, 4096);
    stored.Folder = text;
    link->GetIconLocation(text, 4096, &stored.IconIndex);
    stored.Icon = text;
    return stored;
}

TEST(ShellLink, WhatIsSavedTheShellReadsBack) {
    testfiles::TempFolder folder("link");
    TShellLink link;
    link.Target = folder.File("Program Files\\Korvanta\\korvanta.exe");
    // Embedded and backslash-escaped quotes must survive byte for byte, so the arguments are
    // stored verbatim and not requoted.
    link.Arguments = "-p \"Игра \\\"1\\\"\"";
    link.WorkingDirectory = folder.File("Program Files\\Korvanta");
    link.IconPath = link.Target;
    link.IconIndex = 2;
    const std::string file = folder.File("Korvanta - Игра.lnk");
    // The target does not exist on disk; the link is saved regardless.
    link.SaveToFile(file);

    const Stored stored = ReadWithShell(file);
    EXPECT_EQ(stored.Path, testfiles::Widen(link.Target));
    EXPECT_EQ(stored.Arguments, L"-p \"Игра \\\"1\\\"\"");
    EXPECT_EQ(stored.Folder, testfiles::Widen(link.WorkingDirectory));
    EXPECT_EQ(stored.Icon, testfiles::Widen(link.IconPath));
    EXPECT_EQ(stored.IconIndex, 2);

    // The second round trip through LoadFromFile must turn the wide fields back into the same
    // UTF-8 strings.
    const TShellLink loaded = TShellLink::LoadFromFile(file);
    EXPECT_EQ(loaded.Target, link.Target);
    EXPECT_EQ(loaded.Arguments, link.Arguments);
    EXPECT_EQ(loaded.WorkingDirectory, link.WorkingDirectory);
    EXPECT_EQ(loaded.IconPath, link.IconPath);
    EXPECT_EQ(loaded.IconIndex, 2);
}

TEST(ShellLink, SavingReplacesAnExistingFile) {
    testfiles::TempFolder folder("link");
    const std::string file = folder.File("a.lnk");
    // The existing file is not a link, so the save must overwrite it rather than load or merge it.
    testfiles::WriteBytes(file, "old");
    TShellLink link;
    link.Target = "C:\\windows\\notepad.exe";
    link.Arguments = "-p \"a\"";
    link.SaveToFile(file);
    EXPECT_EQ(TShellLink::LoadFromFile(file).Arguments, "-p \"a\"");
}

TEST(ShellLink, FailuresNameTheFile) {
    testfiles::TempFolder folder("link");
    const std::string nowhere = folder.File("no folder\\a.lnk");
    TShellLink link;
    link.Target = "C:\\windows\\notepad.exe";
    try {
        link.SaveToFile(nowhere);
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const Exception& e) {
        // rfind with position 0 is a starts-with test. Only the prefix naming the file is fixed;
        // the system's reason after it is not.
        EXPECT_EQ(e.Message().rfind("Unable to create the shortcut " + nowhere + ": ", 0), 0u) << e.Message();
    }
    testfiles::WriteBytes(folder.File("junk.lnk"), "not a link");
    EXPECT_THROW(TShellLink::LoadFromFile(folder.File("junk.lnk")), Exception);
    EXPECT_THROW(TShellLink::LoadFromFile(folder.File("missing.lnk")), Exception);
}

TEST(ComPtr, MovingHandsOverTheOneReference) {
    // A fake object whose reference count starts at 1, standing for the reference Receive takes
    // over without calling AddRef.
    struct Counted : IUnknown {
        ULONG refs = 1;
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
        ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    } object;
    {
        TComPtr<IUnknown> first;
        *first.Receive() = &object;
        TComPtr<IUnknown> second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(second.Get(), &object);
        TComPtr<IUnknown> third;
        third = std::move(second);
        // Still 1: neither move called AddRef or Release. Its QueryInterface always fails, so As
        // gives an empty pointer.
        EXPECT_EQ(object.refs, 1u);
        EXPECT_FALSE(third.As<IUnknown>(IID_IUnknown));
    }
    // Leaving the scope releases the one reference that third held; first and second were emptied
    // and release nothing.
    EXPECT_EQ(object.refs, 0u);
    static_assert(!std::is_copy_constructible_v<TComPtr<IUnknown>>);
    static_assert(!std::is_copy_assignable_v<TComPtr<IUnknown>>);
}

TEST(QuoteArgument, SplittingGivesTheArgumentBack) {
    const std::string cases[] = {"",       "plain",    "two words", "semi;colon",     "say \"hi\"",
                                 "ends\\", "ends\\\\", "a\\b",      "a\\\"b",         "\\\\server\\share\\",
                                 "\"",     "\\\"\\",   "tab\there", "Русский \"Ё\"\\"};
    for (const std::string& argument : cases) {
        // The word "next" after the quoted argument shows the quoting never swallows the following
        // text. The empty case must still produce one empty argument.
        const std::wstring line = L"prog.exe -p " + testfiles::Widen(QuoteArgument(argument)) + L" next";
        EXPECT_EQ(SplitCommandLine(line), (std::vector<std::string>{"prog.exe", "-p", argument, "next"}))
            << argument;
    }
}

TEST(QuoteArgument, BackslashesDoubleOnlyBeforeAQuote) {
    EXPECT_EQ(QuoteArgument("a b"), "\"a b\"");
    EXPECT_EQ(QuoteArgument("a\\b"), "\"a\\b\"");
    // The trailing backslash is doubled because the closing quote follows it. A lone one before a
    // letter, as in "a\\b", is kept as is.
    EXPECT_EQ(QuoteArgument("a\\"), "\"a\\\\\"");
    // One backslash before a quote becomes two, and the quote gets its own escaping backslash:
    // three backslashes, then the quote.
    EXPECT_EQ(QuoteArgument("a\\\"b"), "\"a\\\\\\\"b\"");
}

TEST(DesktopFolder, IsAFolderOfTheUser) {
    const std::string desktop = DesktopFolder();
    ASSERT_FALSE(desktop.empty());
    // Checked with the raw attribute call rather than code under test.
    const DWORD attributes = GetFileAttributesW(testfiles::Widen(desktop).c_str());
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace
