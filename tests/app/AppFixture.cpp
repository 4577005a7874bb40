/*
 * Gives each test its own folders, registry roots and message hooks, and undoes them afterwards.
 * SetUp makes a temporary root with Program, Game and Documents folders, points HKEY_LOCAL_MACHINE
 * and HKEY_CLASSES_ROOT at scratch keys below the current user, fills the system overrides the
 * program takes its paths from, and routes message boxes and questions into messages_ and
 * answers_. TearDown clears hooks and overrides, restores the predefined keys, deletes the scratch
 * tree and then the folder. Between the two, Start or CreateForms builds the program's windows,
 * and the other helpers lay out a game, its INSTALLDIR value and Korvanta.ini.
 */
#include "AppFixture.h"
#include "InstallLayout.h"
#include "QuoteArgument.h"
#include "app/game/GameConfig.h"
#include "app/settings/LanguageTexts.h"
#include "app/start/CommandLine.h"
#include "app/start/Start.h"
#include "app/windows/MainForm.h"
#include "app/windows/OptionsForm.h"
#include "platform/FileNames.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "ui/TApplication.h"
#include "ui/TFolderBrowser.h"
#include "ui/TOpenDialog.h"
#include <atomic>
#include <commctrl.h>

namespace {

const wchar_t* const kGameKey = L"Software\\Firaxis Games\\Sid Meier's Civilization 4";

// Creates or opens the key with full access; a failure is only recorded here, and SetUp's ASSERT
// on both handles ends the test.
HKEY CreateScratchKey(const std::wstring& path) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    return key;
}

} // namespace

void AppFixture::SetUp() {
    folder_ = std::make_unique<testfiles::TempFolder>();
    // Shared by every test in the process; together with the process id and the clock it makes
    // each scratch key name distinct, for example 1234-3-98765432.
    static std::atomic<int> counter{0};
    // Process ids are reused soon under Wine; the clock tells runs apart.
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const std::wstring unique = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) +
                                L"-" + std::to_wstring(now.QuadPart);
    // Straight under Software: a parent key that tests share would be deleted
    // by one while another creates its key below it.
    scratchKey_ = L"Software\\KorvantaTest-" + unique;
    root_ = folder_->Path();
    program_ = root_ + "\\Program";
    game_ = root_ + "\\Game";
    documents_ = root_ + "\\Documents";
    MakeFolders(program_);
    MakeFolders(game_);
    MakeFolders(documents_);
    testfiles::Copy(testfiles::ProgramFolder() + "\\KorvantaLanguages.ini",
                    ProgramFile("KorvantaLanguages.ini"));

    // RegOverridePredefKey acts on this process only; the keys behind it are
    // per process too, so parallel tests never see each other's values.
    machine_ = CreateScratchKey(scratchKey_ + L"\\Machine");
    classes_ = CreateScratchKey(scratchKey_ + L"\\Classes");
    ASSERT_TRUE(machine_ && classes_);
    // Both handles are checked first, because overriding with a null key would restore the real
    // root instead of redirecting it.
    ASSERT_EQ(RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine_), ERROR_SUCCESS);
    ASSERT_EQ(RegOverridePredefKey(HKEY_CLASSES_ROOT, classes_), ERROR_SUCCESS);

    TestOverrides().ProgramPath = ProgramFile("korvanta.exe");
    TestOverrides().DocumentsFolder = documents_;
    // Links go to a desktop of this test's own, never the shared one.
    TestOverrides().DesktopFolder = Desktop();
    MakeFolders(Desktop());
    // No Steam of the prefix's own is found in its Program Files.
    TestOverrides().ProgramFilesX86Folder = ProgramFilesX86();
    TestOverrides().LocalAppDataFolder = LocalAppData();
    MakeFolders(LocalAppData());
    // Until Start adds arguments, the command line holds only the quoted program path.
    TestOverrides().CommandLine = testcmd::QuoteArgument(Utf8ToWide(*TestOverrides().ProgramPath));
    // The stub game shows no box in tests: no one is there to answer it.
    SetEnvironmentVariableW(L"KORVANTA_STUB_QUIET", L"1");
    // Its My Games is this test's own, as the program's is.
    SetEnvironmentVariableW(L"KORVANTA_STUB_DOCUMENTS", Utf8ToWide(documents_).c_str());
    messages_.clear();
    Application->MessageHook = [this](const std::string& text) { messages_.push_back(text); };
    answers_.clear();
    // A question is logged like a message and takes the first queued answer; with none left, the
    // test fails and Yes is returned so the program can go on.
    Application->QuestionHook = [this](const std::string& text) {
        messages_.push_back(text);
        if (answers_.empty()) {
            ADD_FAILURE() << "a question no test answers: " << text;
            return true;
        }
        const bool yes = answers_.front();
        answers_.erase(answers_.begin());
        return yes;
    };
}

void AppFixture::TearDown() {
    // Hooks and overrides are reset here so that no later test inherits this one's.
    Application->Forget();
    ForgetLanguageTexts();
    Application->MessageHook = nullptr;
    Application->QuestionHook = nullptr;
    TFolderBrowser::ExecuteHook = nullptr;
    TOpenDialog::ExecuteHook = nullptr;
    TestOverrides() = SystemOverrides{};

    // The predefined keys are restored before their handles close and the scratch tree goes, so
    // nothing is written through a closed or deleted key.
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    if (machine_)
        RegCloseKey(machine_);
    if (classes_)
        RegCloseKey(classes_);
    machine_ = classes_ = nullptr;
    // An empty name would empty the whole of HKEY_CURRENT_USER.
    if (!scratchKey_.empty())
        RegDeleteTreeW(HKEY_CURRENT_USER, scratchKey_.c_str());

    // The folder goes last, once nothing points at it any more.
    folder_.reset();
}

void AppFixture::Start(const std::vector<std::string>& args) {
    // Each part is quoted with testcmd::QuoteArgument so that a CommandLineToArgvW split gives
    // back the program path and every arg unchanged, spaces and quotes included.
    std::wstring line = testcmd::QuoteArgument(Utf8ToWide(*TestOverrides().ProgramPath));
    for (const std::string& arg : args)
        line += L" " + testcmd::QuoteArgument(Utf8ToWide(arg));
    TestOverrides().CommandLine = line;
    Application->Initialize();
    Application->Title = "Korvanta";
    StartKorvanta(CommandLineArguments());
}

void AppFixture::CreateForms() {
    Application->Initialize();
    Application->Title = "Korvanta";
    // The empty LauncherState and StartUpPlan mean nothing is read from disk, and calling
    // Options() makes the options dialog right away.
    Application->Adopt(std::make_unique<TfrmMain>(LauncherState{}, StartUpPlan{}));
    MainWindow()->Options();
}

TfrmMain* MainWindow() {
    return static_cast<TfrmMain*>(Application->MainForm());
}

TfrmOptions* OptionsWindow() {
    return MainWindow() ? &MainWindow()->Options() : nullptr;
}

std::string AppFixture::VanillaIniDefault() const {
    return documents_ + "\\My Games\\Sid Meier's Civilization 4\\CivilizationIV.ini";
}

std::string AppFixture::WarlordsIniDefault() const {
    return documents_ + "\\My Games\\Warlords\\CivilizationIV.ini";
}

void AppFixture::SetInstallDir(const std::string& folder) {
    const std::wstring value = Utf8ToWide(folder);
    // The size counts the terminating null, as REG_SZ data carries it: "E:\Civ4" has 7 characters,
    // so 8 wide characters or 16 bytes.
    SetInstallDirValue(REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void AppFixture::SetInstallDirValue(DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    // HKEY_LOCAL_MACHINE is redirected by SetUp, so the game's key is made inside this test's
    // scratch key.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kGameKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, L"INSTALLDIR", 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

std::string NameOf(HWND hwnd) {
    // Reads the property directly with the tests' own conversion instead of through TWindowName. n
    // is 0 when there is no atom or the lookup fails, which gives empty text.
    const auto atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(GetPropW(hwnd, L"Name")));
    wchar_t buffer[256];
    const UINT n = atom ? GlobalGetAtomNameW(atom, buffer, 256) : 0;
    return testtext::Narrow(std::wstring(buffer, n));
}

void AppFixture::ShowTab(int index) {
    TPageControl& pages = MainWindow()->PageControl1;
    // TCM_SETCURSEL changes the selection without notifying anyone, so TCN_SELCHANGE is sent by
    // hand to the tab control's parent, as the control itself would after a click.
    SendMessageW(pages.Handle(), TCM_SETCURSEL, index, 0);
    NMHDR header{pages.Handle(), static_cast<UINT_PTR>(GetDlgCtrlID(pages.Handle())), TCN_SELCHANGE};
    SendMessageW(GetParent(pages.Handle()), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

std::string AppFixture::InstallGame(const GameLayout& layout) {
    // The editions go into the layout's folder, or into Game() when that is empty.
    const std::string folder = InstallLayout::Installed(layout.Folder.empty() ? game_ : layout.Folder,
                                                        layout.Editions, layout.Runnable);
    if (layout.SettingsFolders)
        for (Edition edition : layout.Editions)
            MakeFolders(documents_ + "\\My Games\\" + InfoOf(edition).MyGamesFolder);
    for (const std::string& path : layout.Folders) {
        // A folder counts as a mod when the part before its last backslash ends in a whole "Mods"
        // component. "Mods\Foo" (name 4) and "Beyond the Sword\Mods\Foo" qualify, but "MyMods\Foo"
        // does not, because path[name - 5] is 'y'.
        const size_t name = path.find_last_of('\\');
        // A mod's folder holds its Assets, as the mod's own zip leaves it.
        const bool mod = name != std::string::npos && name >= 4 && path.compare(name - 4, 4, "Mods") == 0 &&
                         (name == 4 || path[name - 5] == '\\');
        MakeFolders(folder + "\\" + path + (mod ? "\\Assets" : ""));
    }
    for (const auto& [path, bytes] : layout.Files)
        WriteBytes(folder + "\\" + path, bytes);
    return folder;
}

void AppFixture::Configure(const std::string& gameFolder, const std::string& extraLines) {
    // The whole file is replaced with CRLF lines, and extraLines follow CivDir inside [General]
    // unless they open a section of their own. For example, Configure("C:\G") writes [General],
    // then CivDir=C:\G.
    WriteBytes(ProgramFile("Korvanta.ini"), "[General]\r\nCivDir=" + gameFolder + "\r\n" + extraLines);
}

void WriteGameIni() {
    // Writes what the main window shows now to the ini path it would use, so a main window must
    // exist.
    GameIniWrite(MainWindow()->GameIniPath(), MainWindow()->ShownGameSettings()).Write();
}
