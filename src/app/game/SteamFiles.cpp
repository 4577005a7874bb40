#include "app/game/SteamFiles.h"
#include "app/game/GameFiles.h"
#include <algorithm>
#include <string_view>

namespace {

// ---- Steam's text key-values: "key" "value" and "key" { ... } ----

// Reads the text once, front to back, and hands each key to a visitor, so that
// no tree is built and a file of any size costs one pass over its bytes.
class VdfReader {
  public:
    explicit VdfReader(std::string_view text) : text_(text) {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF")
            at_ = 3;
    }

    enum class Result { Done, Stopped, Malformed };

    // Calls visitor.Pair(depth, key, value) for each "key" "value", with value
    // null for each "key" { that opens a block, and visitor.Close(depth) where
    // a block ends; depth is 0 at the top. Pair returns false to stop reading.
    template <class Visitor> Result Read(Visitor& visitor) {
        int depth = 0;
        for (;;) {
            const Token key = Next(key_);
            if (key == Token::End)
                return depth == 0 ? Result::Done : Result::Malformed;
            if (key == Token::Close) {
                if (depth == 0)
                    return Result::Malformed;
                visitor.Close(--depth);
                continue;
            }
            if (key != Token::Text)
                return Result::Malformed;
            const Token value = Next(value_);
            if (value == Token::Open) {
                if (depth == MaxDepth)
                    return Result::Malformed;
                if (!visitor.Pair(depth, key_, nullptr))
                    return Result::Stopped;
                ++depth;
            } else if (value != Token::Text) {
                return Result::Malformed;
            } else if (!visitor.Pair(depth, key_, &value_)) {
                return Result::Stopped;
            }
        }
    }

  private:
    enum class Token { Text, Open, Close, End, Bad };
    // Deeper nesting than Steam ever writes is junk.
    static constexpr int MaxDepth = 32;

    static bool IsBlank(char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    }
    static bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

    Token Next(std::string& text) {
        for (;;) {
            while (at_ < text_.size() && IsBlank(text_[at_]))
                ++at_;
            if (at_ + 1 < text_.size() && text_[at_] == '/' && text_[at_ + 1] == '/') {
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
        for (++at_;;) {
            size_t stop = at_;
            while (stop < text_.size() && text_[stop] != '"' && text_[stop] != '\\')
                ++stop;
            if (stop == text_.size())
                return Token::Bad;
            text.append(text_.substr(at_, stop - at_));
            at_ = stop + 1;
            if (text_[stop] == '"')
                return Token::Text;
            const size_t known =
                at_ < text_.size() ? std::string_view("\\\"nt").find(text_[at_]) : std::string_view::npos;
            if (known == std::string_view::npos) {
                text += '\\';
            } else {
                text += "\\\"\n\t"[known];
                ++at_;
            }
        }
    }

    std::string_view text_;
    size_t at_ = 0;
    // Reused for every token, so that reading allocates next to nothing.
    std::string key_, value_;
};

// The names looked for are ASCII; Steam writes them in varying case.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

bool IsNumber(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Only whether the text is well formed.
struct NoVisit {
    bool Pair(int, const std::string&, const std::string*) { return true; }
    void Close(int) {}
};

// The first block of a name at the top of the text, and the first value of a
// name directly inside it; other blocks of that name count for nothing.
class FirstTopBlock {
  public:
    explicit FirstTopBlock(const char* name) : name_(name) {}

    // True while the key is directly inside the block.
    bool Inside(int depth) const { return state_ == State::Inside && depth == 1; }
    void Pair(int depth, const std::string& key, const std::string* value) {
        if (depth == 0 && !value && state_ == State::Before && SameName(key, name_))
            state_ = State::Inside;
    }
    void Close(int depth) {
        if (depth == 0 && state_ == State::Inside)
            state_ = State::After;
    }
    bool Over() const { return state_ == State::After; }

  private:
    enum class State { Before, Inside, After };
    const char* name_;
    State state_ = State::Before;
};

// Each library of libraryfolders.vdf, handed on as it is met.
template <class Take> class LibraryVisit {
  public:
    explicit LibraryVisit(Take& take) : take_(take) {}

    bool Pair(int depth, const std::string& key, const std::string* value) {
        if (list_.Inside(depth)) {
            // Today's layout: "0" { "path" "..." }; the older one: "1" "...".
            inEntry_ = !value && IsNumber(key);
            pathSeen_ = false;
            if (value && IsNumber(key) && !value->empty())
                return take_(*value);
        } else if (inEntry_ && depth == 2 && value && !pathSeen_ && SameName(key, "path")) {
            pathSeen_ = true;
            if (!value->empty())
                return take_(*value);
        }
        list_.Pair(depth, key, value);
        // Nothing after the list is taken.
        return !list_.Over();
    }
    void Close(int depth) {
        if (depth == 1)
            inEntry_ = false;
        list_.Close(depth);
    }

  private:
    Take& take_;
    FirstTopBlock list_{"libraryfolders"};
    bool inEntry_ = false;
    bool pathSeen_ = false;
};

template <class Take> bool ForEachLibrary(const std::string& text, Take&& take) {
    // Nothing of a malformed text is trusted, so the whole text is checked
    // before the first folder is handed on.
    NoVisit check;
    if (VdfReader(text).Read(check) != VdfReader::Result::Done)
        return false;
    LibraryVisit<Take> visit(take);
    VdfReader(text).Read(visit);
    return true;
}

// The app block's first "installdir", and "BetaKey" directly inside its
// first "UserConfig" block.
struct ManifestVisit {
    bool Pair(int depth, const std::string& key, const std::string* value) {
        if (app.Inside(depth) && value && !installDirSeen_ && SameName(key, "installdir")) {
            installDirSeen_ = true;
            InstallDir = *value;
        } else if (app.Inside(depth) && !value && !UserConfig && SameName(key, "UserConfig")) {
            UserConfig = inUserConfig_ = true;
        } else if (inUserConfig_ && depth == 2 && value && !betaKeySeen_ && SameName(key, "BetaKey")) {
            betaKeySeen_ = true;
            BetaKey = *value;
        }
        app.Pair(depth, key, value);
        return !app.Over();
    }
    void Close(int depth) {
        if (depth == 1)
            inUserConfig_ = false;
        app.Close(depth);
    }

    FirstTopBlock app{"AppState"};
    std::string InstallDir;
    bool UserConfig = false;
    std::string BetaKey;

  private:
    bool installDirSeen_ = false;
    bool inUserConfig_ = false;
    bool betaKeySeen_ = false;
};

// Nothing of a malformed text is taken.
bool ReadManifest(const std::string& text, ManifestVisit& visit) {
    NoVisit check;
    if (VdfReader(text).Read(check) != VdfReader::Result::Done)
        return false;
    VdfReader(text).Read(visit);
    return true;
}

} // namespace

bool ForEachSteamLibrary(const std::string& libraryFoldersVdf,
                         const std::function<bool(const std::string&)>& take) {
    return ForEachLibrary(libraryFoldersVdf, take);
}

std::vector<std::string> SteamLibraryFolders(const std::string& libraryFoldersVdf) {
    std::vector<std::string> folders;
    ForEachLibrary(libraryFoldersVdf, [&](const std::string& folder) {
        folders.push_back(folder);
        return true;
    });
    return folders;
}

std::string AcfInstallDir(const std::string& appManifestAcf) {
    ManifestVisit visit;
    ReadManifest(appManifestAcf, visit);
    return visit.InstallDir;
}

std::optional<std::string> AcfBetaKey(const std::string& appManifestAcf) {
    ManifestVisit visit;
    if (!ReadManifest(appManifestAcf, visit) || !visit.UserConfig)
        return std::nullopt;
    // Steam's own name of the default branch.
    if (SameName(visit.BetaKey, "public"))
        return std::string();
    // Shown to the player; a key of control characters alone names no branch that can be told.
    const std::string shown = OutsideText(visit.BetaKey);
    if (shown.empty() && !visit.BetaKey.empty())
        return std::nullopt;
    return shown;
}
