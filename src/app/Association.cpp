#include "app/Association.h"
#include "app/Editions.h"
#include "app/LanguageTexts.h"
#include "platform/Text.h"
#include "platform/Exception.h"
#include "platform/System.h"
#include "platform/TRegistry.h"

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

// The type the extension names; a name that would lead into another key is none.
std::string SaveTypeOf(const EditionInfo& info) {
    if (info.SaveType)
        return info.SaveType;
    TRegistry reg(KEY_READ);
    reg.RootKey = HKEY_CLASSES_ROOT;
    if (!reg.OpenKey(info.SaveExtension, false))
        return {};
    const std::string type = reg.ReadString("");
    if (type.find('\\') != std::string::npos)
        return {};
    // Another edition's type keeps the command that edition's saves need.
    for (const EditionInfo& other : Editions)
        if (other.SaveType && SameTextNoCase(other.SaveType, type))
            return {};
    return type;
}

} // namespace

void WriteAssociation(bool associated, const std::string& installDir) {
    const std::string self = "\"" + ProgramPath() + "\" -f \"%1\"";
    for (const EditionInfo& info : Editions) {
        const std::string type = SaveTypeOf(info);
        if (type.empty())
            continue;
        WriteOpenCommand(
            type, associated ? self : "\"" + EditionExecutable(installDir, info.Id) + "\" /FXSLOAD=\"%1\"");
    }
}
