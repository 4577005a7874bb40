#include "AppFixture.h"
#include "QuoteArgument.h"
#include "TestTree.h"
#include "app/GameConfig.h"
#include "app/LanguageTexts.h"
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "platform/FileNames.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "ui/TApplication.h"
#include "ui/TFolderBrowser.h"
#include "ui/TOpenDialog.h"
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

const wchar_t* const kGameKey = L"Software\\Firaxis Games\\Sid Meier's Civilization 4";

std::filesystem::path FsPath(const std::string& path) {
    return std::filesystem::path(Utf8ToWide(path));
}

std::string RealProgramDir() {
    wchar_t buf[32768];
    DWORD n = GetModuleFileNameW(nullptr, buf, 32768);
    std::wstring path(buf, n);
    return WideToUtf8(path.substr(0, path.find_last_of(L'\\')));
}

HKEY CreateScratchKey(const std::wstring& path) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    return key;
}

} // namespace

void AppFixture::SetUp() {
    static std::atomic<int> counter{0};
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    // Process ids are reused soon under Wine; the clock tells runs apart.
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const std::wstring unique = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) +
                                L"-" + std::to_wstring(now.QuadPart);
    // Straight under Software: a parent key that tests share would be deleted
    // by one while another creates its key below it.
    scratchKey_ = L"Software\\KorvantaTest-" + unique;
    root_ = WideToUtf8(std::wstring(temp) + L"korvanta-test-" + unique);
    program_ = root_ + "\\Program";
    game_ = root_ + "\\Game";
    documents_ = root_ + "\\Documents";
    MakeFolder(program_);
    MakeFolder(game_);
    MakeFolder(documents_);
    std::filesystem::copy_file(FsPath(RealProgramDir() + "\\KorvantaLanguages.ini"),
                               FsPath(ProgramFile("KorvantaLanguages.ini")));

    // RegOverridePredefKey acts on this process only; the keys behind it are
    // per process too, so parallel tests never see each other's values.
    machine_ = CreateScratchKey(scratchKey_ + L"\\Machine");
    classes_ = CreateScratchKey(scratchKey_ + L"\\Classes");
    ASSERT_TRUE(machine_ && classes_);
    ASSERT_EQ(RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine_), ERROR_SUCCESS);
    ASSERT_EQ(RegOverridePredefKey(HKEY_CLASSES_ROOT, classes_), ERROR_SUCCESS);

    TestOverrides().ProgramPath = ProgramFile("korvanta.exe");
    TestOverrides().DocumentsFolder = documents_;
    // Links go to a desktop of this test's own, never the shared one.
    TestOverrides().DesktopFolder = Desktop();
    MakeFolder(Desktop());
    // No Steam of the prefix's own is found in its Program Files.
    TestOverrides().ProgramFilesX86Folder = ProgramFilesX86();
    TestOverrides().LocalAppDataFolder = LocalAppData();
    MakeFolder(LocalAppData());
    TestOverrides().CommandLine = testcmd::QuoteArgument(Utf8ToWide(*TestOverrides().ProgramPath));
    messages_.clear();
    Application->MessageHook = [this](const std::string& text) { messages_.push_back(text); };
    answers_.clear();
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

std::string AppFixture::StubGame() {
    return RealProgramDir() + "\\stubgame.exe";
}

std::string AppFixture::WaitForStubRecord(const std::string& exe) {
    const std::string path = ExtractFilePath(exe) + StubRecordName;
    for (int i = 0; i < 1200; ++i) {
        const std::string text = ReadTextFile(path);
        if (!text.empty() && text.back() == '\n')
            return text;
        Sleep(50);
    }
    return {};
}

void AppFixture::TearDown() {
    Application->Forget();
    ForgetLanguageTexts();
    Application->MessageHook = nullptr;
    Application->QuestionHook = nullptr;
    TFolderBrowser::ExecuteHook = nullptr;
    TOpenDialog::ExecuteHook = nullptr;
    TestOverrides() = SystemOverrides{};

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

    if (!root_.empty())
        testtree::RemoveTree(L"\\\\?\\" + Utf8ToWide(root_));
}

void AppFixture::Start(const std::vector<std::string>& args) {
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
    SetInstallDirValue(REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void AppFixture::SetInstallDirValue(DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kGameKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, L"INSTALLDIR", 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

void AppFixture::WriteTextFile(const std::string& path, const std::string& content) {
    const std::filesystem::path p = FsPath(path);
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

std::string AppFixture::ReadTextFile(const std::string& path) {
    std::ifstream in(FsPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string AppFixture::ReadPlainText(const std::string& path) {
    std::string text = ReadTextFile(path);
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    std::string out;
    for (char c : text)
        if (c != '\r')
            out += c;
    return out;
}

bool AppFixture::PathExists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(FsPath(path), ignored);
}

void AppFixture::MakeFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(FsPath(path), error);
    ASSERT_FALSE(error) << "cannot create " << path << ": " << error.message();
}

void WriteGameIni() {
    GameIniWrite(MainWindow()->GameIniPath(), MainWindow()->ShownGameSettings()).Write();
}
