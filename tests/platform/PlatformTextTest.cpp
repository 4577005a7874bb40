/*
 * Tests PlatformText and the messages of the platform layer, with and without a translator.
 * ScopedTranslator sets the global translator for one scope and clears it afterwards. Marked wraps
 * each English text in its key, so nested keys show in the result. Thrown turns an Exception into
 * its message, and WithPath puts the test's path into the expected text. Every message case runs
 * twice, once expecting plain English and once expecting the marked form.
 */
#include "support/Files.h"
#include "platform/Exception.h"
#include "platform/PlatformText.h"
#include "platform/System.h"
#include "platform/TAtomicFile.h"
#include "platform/TMemIniFile.h"
#include "platform/TRegistry.h"
#include "platform/TShellLink.h"
#include <gtest/gtest.h>
#include <functional>

using testfiles::TempFolder;

namespace {

// Installed for one test only: the next finds none, as without a program.
class ScopedTranslator {
  public:
    explicit ScopedTranslator(PlatformTranslator translator) { SetPlatformTranslator(std::move(translator)); }
    // Clearing the translator on destruction keeps one test's translator from reaching the next
    // test.
    ~ScopedTranslator() { SetPlatformTranslator(nullptr); }
    // Copies are removed, because each copy's destructor would clear the translator early.
    ScopedTranslator(const ScopedTranslator&) = delete;
    ScopedTranslator& operator=(const ScopedTranslator&) = delete;
};

// Wraps each text in its key, so a message shows which keys made it and
// where their values went.
std::string Marked(const std::string& key, const std::string& english) {
    return key + "<" + english + ">";
}

// Only Exception is caught, so any other type still fails the test. The marker text makes a
// missing throw show up in the compared message.
std::string Thrown(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "<nothing thrown>";
}

std::string WithPath(std::string text, const std::string& path) {
    // 6 is the length of "<path>". Moving past the inserted path means the search never looks
    // inside it, so a path that itself held "<path>" could not cause an endless loop.
    for (size_t at = 0; (at = text.find("<path>", at)) != std::string::npos; at += path.size())
        text.replace(at, 6, path);
    return text;
}

// Values are filled in one pass. In the English case the value "%2" is inserted and not expanded
// again, giving "a %2 b x". A placeholder without a value and the "100%" are left as they are.
TEST(PlatformText, FillsValuesOnceWithOrWithoutATranslator) {
    const struct {
        const char* Name;
        PlatformTranslator Translator;
        std::string English;
        std::vector<std::string> Values;
        std::string Expected;
    } cases[] = {
        {"English", nullptr, "a %1 b %2", {"%2", "x"}, "a %2 b x"},
        {"a placeholder without a value", nullptr, "%1 and %3, 100%", {"v"}, "v and %3, 100%"},
        {"translated, values in another order",
         [](const std::string&, const std::string&) { return "%2 < %1"; },
         "%1 > %2",
         {"a", "b"},
         "b < a"},
        // As the program's translator reads its language file through this layer.
        {"a text asked for by the translator",
         [](const std::string&, const std::string& english) {
             // The translator calls PlatformText again while the outer call is still running. The
             // inner text is filled with v, and the returned text then has its %1 filled with w.
             return PlatformText("Inner", "inner %1", {"v"}) + " | " + english;
         },
         "outer %1",
         {"w"},
         "inner v | outer w"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets its own translator, which is cleared when the iteration ends. The nullptr
        // case therefore runs with none.
        ScopedTranslator translator(c.Translator);
        EXPECT_EQ(PlatformText("Key", c.English, c.Values), c.Expected);
    }
}

// Every message of this layer that reaches the player: English, byte for
// byte, when no translator is set, and each part asked for by its key.
TEST(PlatformText, MessagesAreEnglishWithoutATranslatorAndAskForTheirKeys) {
    const struct {
        const char* Name;
        std::function<std::string(const std::string& path)> Message;
        std::string English;
        std::string Marked;
        bool Prefix = false; // the system's reason follows
    } cases[] = {
        // An ini file that is a folder cannot be read, which is said first.
        {"a folder",
         [](const std::string& path) {
             // The path is made into a folder, which TAtomicFile reports as its write problem.
             CreateDirectoryW(testfiles::Extended(path).c_str(), nullptr);
             return TAtomicFile(path).WriteProblem();
         },
         "It is a folder.", "FileIsFolder<It is a folder.>"},
        {"a read-only file",
         [](const std::string& path) {
             testfiles::WriteBytes(path, "[A]\r\n");
             SetFileAttributesW(testfiles::Extended(path).c_str(), FILE_ATTRIBUTE_READONLY);
             // A read-only file is reported when it is opened, before any write is attempted.
             return TMemIniFile(path).WriteProblem();
         },
         "Unable to write to <path>: The file is read-only.",
         "IniUnableToWriteBecause<Unable to write to <path>: FileReadOnly<The file is read-only.>>"},
        {"a read-only file written",
         [](const std::string& path) {
             testfiles::WriteBytes(path, "[A]\r\n");
             SetFileAttributesW(testfiles::Extended(path).c_str(), FILE_ATTRIBUTE_READONLY);
             TMemIniFile ini(path);
             ini.WriteString("A", "x", "1");
             // A failed UpdateFile throws the shorter message, without the reason.
             return Thrown([&] { ini.UpdateFile(); });
         },
         "Unable to write to <path>", "IniUnableToWrite<Unable to write to <path>>"},
        {"opened for reading only",
         [](const std::string& path) {
             return TMemIniFile(path, IniEncoding::Own, IniAccess::ReadOnly).WriteProblem();
         },
         "Unable to write to <path>: It was opened for reading only.",
         "IniUnableToWriteBecause<Unable to write to <path>: IniOpenedForReading<It was opened for reading "
         "only.>>"},
        {"UTF-16 cut in half a character",
         [](const std::string& path) {
             // After the 2 BOM bytes, 7 bytes remain, an odd count, so the last UTF-16 unit is cut
             // in half.
             testfiles::WriteBytes(path, std::string("\xFF\xFE[\0A\0]\0x", 9));
             return TMemIniFile(path).WriteProblem();
         },
         "Unable to write to <path>: Its UTF-16 text ends in half a character.",
         "IniUnableToWriteBecause<Unable to write to <path>: IniHalfCharacter<Its UTF-16 text ends in half a "
         "character.>>"},
        {"a registry value without an open key",
         [](const std::string&) {
             // The registry object is given no open key, so the write throws.
             return Thrown([] { TRegistry(KEY_READ).WriteString("INSTALLDIR", "C:\\"); });
         },
         "Failed to set data for 'INSTALLDIR'", "RegistryWriteFailed<Failed to set data for 'INSTALLDIR'>"},
        {"a shortcut into a missing folder",
         [](const std::string& path) {
             TShellLink link;
             link.Target = "C:\\windows\\notepad.exe";
             return Thrown([&] { link.SaveToFile(path + "\\missing\\a.lnk"); });
         },
         "Unable to create the shortcut <path>\\missing\\a.lnk: ",
         "ShortcutCreateFailed<Unable to create the shortcut <path>\\missing\\a.lnk: ", true},
        {"a shortcut that is none",
         [](const std::string& path) {
             testfiles::WriteBytes(path + ".lnk", "not a link");
             return Thrown([&] { TShellLink::LoadFromFile(path + ".lnk"); });
         },
         "Unable to read the shortcut <path>.lnk: ",
         "ShortcutReadFailed<Unable to read the shortcut <path>.lnk: ", true},
        {"an error the system has no text for",
         [](const std::string&) { return SystemErrorMessage(0x2FFFFFFF); }, "System error 805306367",
         "SystemErrorNumber<System error 805306367>"},
        {"a COM result that is no Win32 error", [](const std::string&) { return HResultMessage(E_FAIL); },
         "error 0x80004005", "ErrorCode<error 0x80004005>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const bool marked : {false, true}) {
            // An empty PlatformTranslator stands for no translator at all.
            ScopedTranslator translator(marked ? Marked : PlatformTranslator());
            // A new folder for each run keeps the folder or read-only file left by one run out of
            // the next.
            TempFolder folder;
            const std::string path = folder.File("a.ini");
            const std::string message = c.Message(path);
            const std::string expected = WithPath(marked ? c.Marked : c.English, path);
            if (c.Prefix) {
                // rfind with start 0 tests whether the message begins with the expected text.
                EXPECT_EQ(message.rfind(expected, 0), 0u) << message;
                EXPECT_GT(message.size(), expected.size()) << "no reason given";
            } else {
                EXPECT_EQ(message, expected);
            }
        }
    }
}

} // namespace
