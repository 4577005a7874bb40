#include "app/MainForm.h"
#include "app/Routines.h"
#include "platform/Exception.h"
#include "platform/System.h"
#include "platform/TRegistry.h"

namespace {

const std::string ExpansionFolder = "\\Warlords";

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
        throw Exception("Failed to set data for ''");
    reg.WriteString("", value);
}

} // namespace

std::string BaseGameDir(const TfrmMain& form) {
    const std::string& dir = form.GameDir;
    if (form.chbWarlords.Checked() && dir.size() >= ExpansionFolder.size() &&
        dir.compare(dir.size() - ExpansionFolder.size(), ExpansionFolder.size(), ExpansionFolder) == 0)
        return dir.substr(0, dir.size() - ExpansionFolder.size());
    return dir;
}

void WriteAssociation(bool associated) {
    const std::string self = "\"" + ProgramPath() + "\" -f \"%1\"";
    const std::string base = BaseGameDir(*frmMain);
    WriteOpenCommand("Civ4SavedGame",
                     associated ? self : "\"" + base + "\\Civilization4.exe\" /FXSLOAD=\"%1\"");
    WriteOpenCommand("CivWarlordsSave",
                     associated ? self : "\"" + base + "\\Warlords\\Civ4Warlords.exe\" /FXSLOAD=\"%1\"");
}
