#include "app/game/Association.h"
#include "app/game/Editions.h"
#include "app/settings/LanguageTexts.h"
#include "platform/Exception.h"
#include "platform/System.h"
#include "platform/FileNames.h"
#include "platform/TRegistry.h"
#include "platform/Text.h"
#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// Writing one default value needs no more than this.
const REGSAM WriteAccess = KEY_SET_VALUE;

bool TryWrite(HKEY root, const std::string& key, const std::string& value) {
    TRegistry reg(WriteAccess);
    reg.RootKey = root;
    if (!reg.OpenKey(key, true))
        return false;
    try {
        reg.WriteString("", value);
    } catch (const Exception&) {
        return false;
    }
    return true;
}

// HKEY_CLASSES_ROOT refuses accounts without administrator rights; the
// per-user classes are what the shell reads for them.
void WriteOpenCommand(const std::string& type, const std::string& value) {
    const std::string key = type + "\\shell\\open\\command";
    if (TryWrite(HKEY_CLASSES_ROOT, key, value))
        return;
    TRegistry reg(WriteAccess);
    reg.RootKey = HKEY_CURRENT_USER;
    if (!reg.OpenKey("Software\\Classes\\" + key, true))
        throw Exception(Text("RegistryWriteFailed", "Failed to set data for '%1'", {""}));
    reg.WriteString("", value);
}

bool SameNoCase(const std::string& a, const std::string& b) {
    return SameTextNoCase(std::string_view(a), std::string_view(b));
}

// The type the game's installer registers for an extension is the
// extension's name, or that name with a version after a dot
// ("CivBeyondSwordSave.1"); every other name belongs to someone else. Such a
// name is far within the registry's length.
bool IsGamesOwnType(const EditionInfo& info, const std::string& type) {
    const std::string own = std::string(info.SaveExtension).substr(1);
    if (type.size() < own.size() || !SameNoCase(type.substr(0, own.size()), own))
        return false;
    const std::string version = type.substr(own.size());
    return version.empty() ||
           (version.size() >= 2 && version.size() <= 10 && version[0] == '.' &&
            std::all_of(version.begin() + 1, version.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

// The program a command starts: quoted, or unquoted up to ".exe" or the first blank.
std::string ProgramOf(const std::string& command) {
    const size_t start = command.find_first_not_of(" \t");
    if (start == std::string::npos)
        return {};
    if (command[start] == '"') {
        const size_t close = command.find('"', start + 1);
        return command.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
    }
    std::string lower = command;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    for (size_t exe = lower.find(".exe", start); exe != std::string::npos;
         exe = lower.find(".exe", exe + 1)) {
        const size_t end = exe + 4;
        if (end == lower.size() || lower[end] == ' ' || lower[end] == '\t')
            return command.substr(start, end - start);
    }
    return command.substr(start, command.find_first_of(" \t", start) - start);
}

enum class Opener { Nothing, TheGame, Korvanta, Other };

// What a type's open command starts. Only the first three are commands of
// ours to write; anything else was put there by another program.
Opener OpenerOf(const std::string& command) {
    if (command.find_first_not_of(" \t") == std::string::npos)
        return Opener::Nothing;
    const std::string program = ProgramOf(command);
    const std::string name = program.substr(program.find_last_of("\\/:") + 1);
    for (const EditionInfo& info : Editions)
        if (SameNoCase(name, info.Executable))
            return Opener::TheGame;
    if (SameNoCase(name, "korvanta.exe") || SameNoCase(name, ExtractFileName(ProgramPath())))
        return Opener::Korvanta;
    return Opener::Other;
}

const char PerUserClasses[] = "Software\\Classes\\";

std::string ValueIn(HKEY root, const std::string& key, const std::string& name = "") {
    TRegistry reg(KEY_READ);
    reg.RootKey = root;
    return reg.OpenKey(key, false) ? reg.ReadString(name) : std::string();
}

// What the shell sees, and what this user's classes hold where the system
// does not show them through the root (Wine).
std::string DefaultValueOf(const std::string& key) {
    const std::string value = ValueIn(HKEY_CLASSES_ROOT, key);
    return value.empty() ? ValueIn(HKEY_CURRENT_USER, PerUserClasses + key) : value;
}

// A name too long to show whole is cut; the start says enough of it.
std::string Shown(const std::string& type) {
    size_t cut = 80;
    if (type.size() <= cut)
        return type;
    // Not inside a character.
    while (cut > 0 && (static_cast<unsigned char>(type[cut]) & 0xC0) == 0x80)
        --cut;
    return type.substr(0, cut) + "...";
}

// Marks what Korvanta made for an extension nobody claimed: on the
// extension key it names the type, on the type's command key it says the
// command was Korvanta's from the start. Only what is marked is taken back.
const char RegisteredMark[] = "KorvantaRegistered";

// The places of a registration: this user's classes, and the root where it
// does not show them.
struct ClassesPlace {
    HKEY Root;
    std::string Prefix;
};
std::vector<ClassesPlace> RegistrationPlaces() {
    return {{HKEY_CURRENT_USER, PerUserClasses}, {HKEY_CLASSES_ROOT, ""}};
}

void WriteIn(HKEY root, const std::string& key, const std::string& name, const std::string& value) {
    TRegistry reg(WriteAccess);
    reg.RootKey = root;
    if (!reg.OpenKey(key, true))
        throw Exception(Text("RegistryWriteFailed", "Failed to set data for '%1'", {name}));
    reg.WriteString(name, value);
}

std::string CommandKey(const std::string& type) {
    return type + "\\shell\\open\\command";
}

// The game's own type for an extension nobody claims, opening through
// Korvanta, for this user: no administrator is needed. The extension key
// is written last, so a failure leaves nothing that opens a save.
void RegisterType(const std::string& extension, const std::string& type, const std::string& command) {
    for (const ClassesPlace& place : RegistrationPlaces()) {
        // The root shows this user's classes on Windows: nothing more to write.
        if (place.Root == HKEY_CLASSES_ROOT && ValueIn(HKEY_CLASSES_ROOT, extension) == type)
            break;
        const std::string commandKey = place.Prefix + CommandKey(type);
        try {
            const bool commandThere = !ValueIn(place.Root, commandKey).empty();
            WriteIn(place.Root, commandKey, "", command);
            if (!commandThere)
                WriteIn(place.Root, commandKey, RegisteredMark, type);
            WriteIn(place.Root, place.Prefix + extension, RegisteredMark, type);
            WriteIn(place.Root, place.Prefix + extension, "", type);
        } catch (const Exception&) {
            // This user's classes are where it belongs; the root is only where Wine's shell looks.
            if (place.Root == HKEY_CURRENT_USER)
                throw;
        }
    }
}

void DeleteIfEmpty(HKEY root, const std::string& key) {
    TRegistry reg(KEY_READ);
    reg.RootKey = root;
    reg.DeleteKeyIfEmpty(key);
}

// Takes back what RegisterType wrote for the extension, wherever it is: a
// command it made while it still opens Korvanta, with each key left empty,
// or the game's command in place of Korvanta's where the type had one; and
// the extension's type while it is still the one marked. False when
// Korvanta registered nothing for it.
bool TakeBackRegistration(const EditionInfo& info, const std::string& gameCommand) {
    bool found = false;
    for (const ClassesPlace& place : RegistrationPlaces()) {
        const std::string extensionKey = place.Prefix + info.SaveExtension;
        TRegistry extension(KEY_QUERY_VALUE | KEY_SET_VALUE);
        extension.RootKey = place.Root;
        if (!extension.OpenKey(extensionKey, false) || !extension.ValueExists(RegisteredMark))
            continue;
        found = true;
        const std::string type = extension.ReadString(RegisteredMark);
        if (IsGamesOwnType(info, type)) {
            const std::string typeKey = place.Prefix + type;
            TRegistry command(KEY_QUERY_VALUE | KEY_SET_VALUE);
            command.RootKey = place.Root;
            if (command.OpenKey(CommandKey(typeKey), false) &&
                OpenerOf(command.ReadString("")) == Opener::Korvanta) {
                if (command.ValueExists(RegisteredMark)) {
                    command.DeleteValue("");
                    command.DeleteValue(RegisteredMark);
                    command.CloseKey();
                    for (const std::string& key :
                         {CommandKey(typeKey), typeKey + "\\shell\\open", typeKey + "\\shell", typeKey})
                        DeleteIfEmpty(place.Root, key);
                } else {
                    command.WriteString("", gameCommand);
                }
            }
            if (SameNoCase(extension.ReadString(""), type) && !extension.DeleteValue(""))
                throw Exception(Text("RegistryWriteFailed", "Failed to set data for '%1'", {""}));
        }
        extension.DeleteValue(RegisteredMark);
        extension.CloseKey();
        DeleteIfEmpty(place.Root, extensionKey);
    }
    return found;
}

} // namespace

std::string WriteAssociation(bool associated, const std::string& installDir) {
    // "%1" is the shell's stand-in for the save's path.
    const std::string self = QuotePathArgument(ProgramPath()) + " -f " + QuotePathArgument("%1");
    std::string notice;
    auto tell = [&notice](const std::string& line) { notice += (notice.empty() ? "" : "\n") + line; };
    for (const EditionInfo& info : Editions) {
        const std::string gameCommand =
            QuotePathArgument(EditionExecutable(installDir, info.Id)) + " /FXSLOAD=" + QuotePathArgument("%1");
        if (!associated && TakeBackRegistration(info, gameCommand))
            continue;
        // The type is outside input: whatever the extension key names.
        const std::string type = DefaultValueOf(info.SaveExtension);
        if (type.empty()) {
            // Nobody's extension: the game's own type is registered for it,
            // for an edition that is there to open its saves.
            if (!associated || !IsInstalled(installDir, info.Id))
                continue;
            const std::string own = std::string(info.SaveExtension).substr(1);
            if (OpenerOf(DefaultValueOf(CommandKey(own))) == Opener::Other) {
                tell(Text("SaveTypeLeftAsItWas",
                          "The association of saved games ending in %1 was left as it was: their file type "
                          "\"%2\" is not one of the game's own, or it opens another program.",
                          {info.SaveExtension, own}));
                continue;
            }
            RegisterType(info.SaveExtension, own, self);
            continue;
        }
        const bool own = IsGamesOwnType(info, type);
        const std::string present = own ? DefaultValueOf(type + "\\shell\\open\\command") : std::string();
        const Opener opener = own ? OpenerOf(present) : Opener::Other;
        if (opener == Opener::Other) {
            tell(
                Text("SaveTypeLeftAsItWas",
                     "The association of saved games ending in %1 was left as it was: their file type \"%2\" "
                     "is not one of the game's own, or it opens another program.",
                     {info.SaveExtension, Shown(type)}));
            continue;
        }
        // Clearing the box takes back only what Korvanta wrote; the game's
        // own command already opens its saves.
        if (!associated && opener == Opener::TheGame)
            continue;
        const std::string command = associated ? self : gameCommand;
        if (present != command)
            WriteOpenCommand(type, command);
    }
    return notice;
}
