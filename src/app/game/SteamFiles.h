#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Steam's text files, parsed without any Windows call so that the parser also
// builds natively, for the sanitizers and the fuzzer. A text costs one pass
// over its bytes to check it and another up to what is taken; a malformed
// text gives nothing.

// Hands each library folder listed in the text of Steam's libraryfolders.vdf,
// in either of its layouts, to take, in the file's order, until take returns
// false. False, with nothing handed on, when the text is malformed.
bool ForEachSteamLibrary(const std::string& libraryFoldersVdf,
                         const std::function<bool(const std::string&)>& take);
// Every library folder listed, in the file's order; none when the text is malformed.
std::vector<std::string> SteamLibraryFolders(const std::string& libraryFoldersVdf);
// The "installdir" of the text of a Steam app manifest (appmanifest_<id>.acf):
// the app's folder under the library's steamapps\common. Empty when the text
// has none or is malformed.
std::string AcfInstallDir(const std::string& appManifestAcf);
// The Steam branch the manifest's "UserConfig" names in "BetaKey": empty for
// the default branch (no key, an empty one, or "public"). None when the text
// is malformed or has no "UserConfig", or the key is control characters
// alone, so nothing can be told. The name is outside text, cleaned as
// OutsideText cleans it.
std::optional<std::string> AcfBetaKey(const std::string& appManifestAcf);
