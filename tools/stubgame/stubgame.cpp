// A stand-in for the game's executables. It takes its user root as the game
// does: the edition's My Games folder (named after the executable's own
// name), or the folder given with /ALTROOT="...", read from the command line
// in the ANSI code page (GetCommandLineA), as the game, an ANSI program,
// reads it; a character the code page lacks arrives as "?". Given a root without
// CivilizationIV.ini, it moves (not copies) everything in My Games into it,
// as the game does. It then writes the path of the settings file it reads
// and that file's bytes to "stubgame-ini.txt", appends the command line it
// was started with, as UTF-8, to "stubgame-commandline.txt" (both beside
// itself, the second last, so that a reader who sees it finds the first),
// and shows the command line, unless KORVANTA_STUB_QUIET is set (tests have
// no one to answer). KORVANTA_STUB_DOCUMENTS stands for the documents folder.
#include <windows.h>
#include <shlobj.h>
#include <string>

namespace {

std::string Utf8(const std::wstring& text) {
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                    nullptr, nullptr);
    std::string utf8(bytes > 0 ? bytes : 0, '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(), bytes,
                            nullptr, nullptr);
    return utf8;
}

std::wstring Ansi(const char* bytes) {
    const int n = MultiByteToWideChar(CP_ACP, 0, bytes, -1, nullptr, 0);
    std::wstring text(n > 0 ? n : 1, L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, bytes, -1, text.data(), n);
    text.pop_back();
    return text;
}

std::wstring Lower(std::wstring text) {
    CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

std::wstring Environment(const wchar_t* name) {
    wchar_t value[32768];
    DWORD n = GetEnvironmentVariableW(name, value, 32768);
    return n > 0 && n < 32768 ? std::wstring(value, n) : std::wstring();
}

std::wstring DocumentsFolder() {
    std::wstring given = Environment(L"KORVANTA_STUB_DOCUMENTS");
    if (!given.empty())
        return given;
    wchar_t folder[MAX_PATH];
    return SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, folder)) ? folder : L"";
}

// The edition's folder under My Games, by the name the executable has.
std::wstring MyGamesName(const std::wstring& self) {
    const std::wstring name = Lower(self.substr(self.find_last_of(L'\\') + 1));
    if (name == L"civ4beyondsword.exe")
        return L"Beyond the Sword";
    if (name == L"civ4warlords.exe")
        return L"Warlords";
    return L"Sid Meier's Civilization 4";
}

// The text of /ALTROOT="..." on the command line; empty when there is none.
std::wstring AltRoot(const std::wstring& line) {
    const std::wstring key = L"/ALTROOT=\"";
    const size_t at = line.find(key);
    if (at == std::wstring::npos)
        return {};
    const size_t begin = at + key.size();
    const size_t end = line.find(L'"', begin);
    std::wstring root = line.substr(begin, end == std::wstring::npos ? std::wstring::npos : end - begin);
    while (root.size() > 3 && root.back() == L'\\')
        root.pop_back();
    return root;
}

bool IsFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Every entry of from moves into to; an entry whose name to already has stays.
void MoveContents(const std::wstring& from, const std::wstring& to) {
    CreateDirectoryW(to.c_str(), nullptr);
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((from + L"\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..")
            MoveFileExW((from + L"\\" + name).c_str(), (to + L"\\" + name).c_str(), 0);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

std::string ReadAll(const std::wstring& path) {
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

void Write(const std::wstring& path, const std::string& bytes, DWORD access, DWORD disposition) {
    HANDLE file = CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    const wchar_t* line = GetCommandLineW();
    wchar_t self[32768];
    DWORD n = GetModuleFileNameW(nullptr, self, 32768);
    const std::wstring path(self, n);
    const std::wstring beside = path.substr(0, path.find_last_of(L'\\') + 1);

    const std::wstring myGames = DocumentsFolder() + L"\\My Games\\" + MyGamesName(path);
    std::wstring root = AltRoot(Ansi(GetCommandLineA()));
    if (root.empty())
        root = myGames;
    const std::wstring ini = root + L"\\CivilizationIV.ini";
    if (root != myGames && !IsFile(ini))
        MoveContents(myGames, root);
    Write(beside + L"stubgame-ini.txt", Utf8(ini) + "\r\n" + ReadAll(ini), GENERIC_WRITE, CREATE_ALWAYS);

    Write(beside + L"stubgame-commandline.txt", Utf8(line) + "\r\n", FILE_APPEND_DATA, OPEN_ALWAYS);
    if (GetEnvironmentVariableW(L"KORVANTA_STUB_QUIET", nullptr, 0) == 0)
        MessageBoxW(nullptr, line, L"Stub game: started with this command line", MB_OK | MB_ICONINFORMATION);
    return 0;
}
