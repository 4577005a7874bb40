#include "app/InstallSearch.h"
#include "app/Editions.h"
#include "platform/System.h"
#include "platform/TRegistry.h"
#include "platform/Text.h"
#include "platform/WidePath.h"
#include <windows.h>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string_view>

namespace {

// ---- Steam's text key-values: "key" "value" and "key" { ... } ----

struct VdfNode {
    std::string Key;
    std::string Value;
    bool IsBlock = false;
    std::vector<VdfNode> Children;
};

class VdfParser {
  public:
    explicit VdfParser(std::string_view text) : text_(text) {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF")
            at_ = 3;
    }

    // False when the text is malformed: nothing of it is then trusted.
    bool Parse(std::vector<VdfNode>& top) { return Block(top, 0); }

  private:
    enum class Token { Text, Open, Close, End, Bad };
    // Deeper nesting than Steam ever writes is junk, and would exhaust the stack.
    static constexpr int MaxDepth = 32;

    bool Block(std::vector<VdfNode>& into, int depth) {
        for (;;) {
            VdfNode node;
            const Token key = Next(node.Key);
            if (key == Token::End)
                return depth == 0;
            if (key == Token::Close)
                return depth > 0;
            if (key != Token::Text)
                return false;
            const Token value = Next(node.Value);
            if (value == Token::Open) {
                node.IsBlock = true;
                if (depth == MaxDepth || !Block(node.Children, depth + 1))
                    return false;
            } else if (value != Token::Text) {
                return false;
            }
            into.push_back(std::move(node));
        }
    }

    static bool IsBlank(char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    }
    static bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

    Token Next(std::string& text) {
        for (;;) {
            while (at_ < text_.size() && IsBlank(text_[at_]))
                ++at_;
            if (text_.substr(at_, 2) == "//") {
                at_ = std::min(text_.find('\n', at_), text_.size());
                continue;
            }
            if (at_ == text_.size())
                return Token::End;
            const char c = text_[at_];
            if (c == '[') {
                // A condition such as [$WIN32] after a value; no part of the data.
                const size_t close = text_.find(']', at_);
                if (close == std::string_view::npos)
                    return Token::Bad;
                at_ = close + 1;
                continue;
            }
            if (c == '{' || c == '}') {
                ++at_;
                return c == '{' ? Token::Open : Token::Close;
            }
            if (c == '"')
                return Quoted(text);
            if (IsControl(c))
                return Token::Bad;
            const size_t start = at_;
            while (at_ < text_.size() && !IsBlank(text_[at_]) && !IsControl(text_[at_]) &&
                   std::string_view("{}\"").find(text_[at_]) == std::string_view::npos)
                ++at_;
            text.assign(text_.substr(start, at_ - start));
            return Token::Text;
        }
    }

    // Steam doubles a backslash and escapes a quote; any other backslash is kept.
    Token Quoted(std::string& text) {
        text.clear();
        for (++at_; at_ < text_.size(); ++at_) {
            const char c = text_[at_];
            if (c == '"') {
                ++at_;
                return Token::Text;
            }
            if (c == '\\' && at_ + 1 < text_.size()) {
                const char escaped = text_[at_ + 1];
                const size_t known = std::string_view("\\\"nt").find(escaped);
                if (known != std::string_view::npos) {
                    text += "\\\"\n\t"[known];
                    ++at_;
                    continue;
                }
            }
            text += c;
        }
        return Token::Bad;
    }

    std::string_view text_;
    size_t at_ = 0;
};

bool SameName(const std::string& a, const std::string& b) {
    const std::wstring wa = Utf8ToWide(a), wb = Utf8ToWide(b);
    return CompareStringOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(),
                                static_cast<int>(wb.size()), TRUE) == CSTR_EQUAL;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// The block of that name at the top of the text; null when there is none.
const VdfNode* TopBlock(const std::vector<VdfNode>& top, const char* name) {
    for (const VdfNode& node : top)
        if (node.IsBlock && SameName(node.Key, name))
            return &node;
    return nullptr;
}

const VdfNode* ValueIn(const VdfNode& block, const char* name) {
    for (const VdfNode& node : block.Children)
        if (!node.IsBlock && SameName(node.Key, name))
            return &node;
    return nullptr;
}

bool IsNumber(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ---- Places on disk ----

// Steam's files are a few kilobytes; anything far larger is no such file.
constexpr std::streamsize MaxSteamFile = 4 << 20;

// The file's bytes; empty when it is missing, unreadable or too large.
std::string ReadSmallFile(const std::string& path) {
    std::ifstream in(WidePath(path).c_str(), std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size <= 0 || size > MaxSteamFile)
        return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), size);
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

// Backslashes only and no trailing one, except after a drive ("C:\").
std::string Normalized(std::string folder) {
    std::replace(folder.begin(), folder.end(), '/', '\\');
    while (folder.size() > 1 && folder.back() == '\\' && folder[folder.size() - 2] != ':')
        folder.pop_back();
    return folder;
}

// A folder relative to whatever the current one is would be a guess.
bool IsFullPath(const std::string& folder) {
    const bool drive = folder.size() >= 3 && std::isalpha(static_cast<unsigned char>(folder[0])) &&
                       folder[1] == ':' && folder[2] == '\\';
    return drive || folder.rfind("\\\\", 0) == 0;
}

std::string ParentOf(const std::string& folder) {
    const std::string path = Normalized(folder);
    const size_t slash = path.find_last_of('\\');
    if (slash == std::string::npos || slash + 1 == path.size())
        return {};
    std::string parent = path.substr(0, slash);
    if (!parent.empty() && parent.back() == ':')
        parent += '\\';
    // "\\server" alone names no folder.
    if (parent.rfind("\\\\", 0) == 0 && parent.find('\\', 2) == std::string::npos)
        return {};
    return parent;
}

// The candidates tried so far and the first that holds an edition.
class Search {
  public:
    bool Try(const std::string& candidate) {
        const std::string folder = Normalized(candidate);
        if (!IsFullPath(folder))
            return false;
        for (const std::string& tried : tried_)
            if (SameName(tried, folder))
                return false;
        tried_.push_back(folder);
        for (const EditionInfo& info : Editions)
            if (IsInstalled(folder, info.Id)) {
                Found = folder;
                return true;
            }
        return false;
    }
    bool TryWithParent(const std::string& folder) { return Try(folder) || Try(ParentOf(folder)); }

    std::string Found;

  private:
    std::vector<std::string> tried_;
};

// ---- Registry ----

// The game is a 32-bit program, so its keys normally live in the 32-bit view;
// read access only, so an account without administrator rights reads them too.
const REGSAM Views[] = {KEY_WOW64_32KEY, KEY_WOW64_64KEY};

// The value in each view where the key has it, 32-bit first.
std::vector<std::string> ReadInViews(HKEY root, const std::string& key, const std::string& name) {
    std::vector<std::string> values;
    for (REGSAM view : Views) {
        TRegistry reg(KEY_READ | view);
        reg.RootKey = root;
        if (!reg.OpenKey(key, false))
            continue;
        const std::string value = reg.ReadString(name);
        if (!value.empty())
            values.push_back(value);
    }
    return values;
}

const char* const FiraxisKey = "Software\\Firaxis Games\\";

bool FromFiraxisKeys(Search& search) {
    std::vector<std::string> keys;
    for (const EditionInfo& info : Editions)
        keys.push_back(info.RegistryKey);
    keys.push_back("Sid Meier's Civilization 4 Complete");
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
        for (const std::string& key : keys)
            for (const std::string& folder : ReadInViews(root, FiraxisKey + key, "INSTALLDIR"))
                if (search.TryWithParent(folder))
                    return true;
    return false;
}

std::vector<std::string> SteamFolders() {
    std::vector<std::string> folders;
    TRegistry user(KEY_READ);
    if (user.OpenKey("Software\\Valve\\Steam", false))
        folders.push_back(Normalized(user.ReadString("SteamPath")));
    for (const std::string& folder : ReadInViews(HKEY_LOCAL_MACHINE, "Software\\Valve\\Steam", "InstallPath"))
        folders.push_back(Normalized(folder));
    // Inside a Steam game's Proton prefix no key names Steam, but Proton's
    // steam.exe keeps its files where a 32-bit Steam would be installed.
    const std::string programFiles = ProgramFilesX86Folder();
    if (!programFiles.empty())
        folders.push_back(Normalized(programFiles + "\\Steam"));
    return folders;
}

bool FromSteam(Search& search) {
    std::vector<std::string> libraries;
    for (const std::string& steam : SteamFolders()) {
        if (steam.empty())
            continue;
        // The Steam folder is a library of its own, listed in the file or not.
        std::vector<std::string> listed = {steam};
        for (const std::string& library :
             SteamLibraryFolders(ReadSmallFile(steam + "\\steamapps\\libraryfolders.vdf")))
            listed.push_back(Normalized(library));
        for (const std::string& library : listed)
            if (std::none_of(libraries.begin(), libraries.end(),
                             [&](const std::string& known) { return SameName(known, library); }))
                libraries.push_back(library);
    }
    for (const std::string& library : libraries) {
        // Newest edition first: its app holds the expansions as well.
        for (auto info = std::rbegin(Editions); info != std::rend(Editions); ++info) {
            const std::string manifest =
                library + "\\steamapps\\appmanifest_" + std::to_string(info->SteamApp) + ".acf";
            const std::string folder = AcfInstallDir(ReadSmallFile(manifest));
            if (!folder.empty() && search.Try(library + "\\steamapps\\common\\" + folder))
                return true;
        }
    }
    return false;
}

bool FromGog(Search& search) {
    const std::string games = "SOFTWARE\\GOG.com\\Games";
    for (REGSAM view : Views) {
        TRegistry list(KEY_READ | view);
        list.RootKey = HKEY_LOCAL_MACHINE;
        if (!list.OpenKey(games, false))
            continue;
        for (const std::string& id : list.GetKeyNames()) {
            TRegistry game(KEY_READ | view);
            game.RootKey = HKEY_LOCAL_MACHINE;
            if (!game.OpenKey(games + "\\" + id, false))
                continue;
            const std::string name = Lower(game.ReadString("gameName"));
            if (name.find("civilization iv") == std::string::npos ||
                name.find("colonization") != std::string::npos)
                continue;
            const std::string path = game.ReadString("path");
            if (!path.empty() && (search.Try(path) || search.Try(Normalized(path) + "\\Civ4")))
                return true;
        }
    }
    return false;
}

} // namespace

std::vector<std::string> SteamLibraryFolders(const std::string& libraryFoldersVdf) {
    std::vector<VdfNode> top;
    if (!VdfParser(libraryFoldersVdf).Parse(top))
        return {};
    const VdfNode* list = TopBlock(top, "libraryfolders");
    if (!list)
        return {};
    std::vector<std::string> folders;
    for (const VdfNode& entry : list->Children) {
        if (!IsNumber(entry.Key))
            continue;
        // Today's layout: "0" { "path" "..." }; the older one: "1" "...".
        const VdfNode* path = entry.IsBlock ? ValueIn(entry, "path") : &entry;
        if (path && !path->Value.empty())
            folders.push_back(path->Value);
    }
    return folders;
}

std::string AcfInstallDir(const std::string& appManifestAcf) {
    std::vector<VdfNode> top;
    if (!VdfParser(appManifestAcf).Parse(top))
        return {};
    const VdfNode* app = TopBlock(top, "AppState");
    const VdfNode* folder = app ? ValueIn(*app, "installdir") : nullptr;
    return folder ? folder->Value : std::string();
}

std::string FindInstallFolder(const std::string& programDir) {
    Search search;
    if (search.TryWithParent(programDir) || FromFiraxisKeys(search) || FromSteam(search) || FromGog(search))
        return search.Found;
    // With no game found, the base game's own key is taken as it stands, as
    // before the search: the options dialog then shows the folder it names.
    const std::vector<std::string> base = ReadInViews(
        HKEY_LOCAL_MACHINE, FiraxisKey + std::string(InfoOf(Edition::Base).RegistryKey), "INSTALLDIR");
    return base.empty() ? std::string() : base.front();
}
