/*
 * Starts the game and tells the player once about each saves folder the start seeds. The Seeding
 * callback checks the folder against Korvanta.ini's seeded list, calls tell for a new one and
 * remembers it. After LaunchGame returns, that folder is added to the list and written.
 */
#include "app/settings/SeedNotice.h"
#include "app/game/GameRoot.h"
#include "app/settings/LauncherConfig.h"
#include "platform/Exception.h"
#include "platform/TMemIniFile.h"

void LaunchGameTellingOnce(LaunchPlan plan, const std::function<void(const std::string&)>& tell) {
    std::string told;
    plan.Seeding = [&](const std::string& folder) {
        SeededFolderList seeded;
        seeded.Load(TMemIniFile(LauncherIniPath(), IniEncoding::Own, IniAccess::ReadOnly));
        if (seeded.Holds(folder))
            return;
        tell(SeededNotice(folder, plan.GameEdition, plan.GameIniPath));
        told = folder;
    };
    // If LaunchGame throws, nothing is listed, so the notice comes again next time.
    LaunchGame(plan);
    if (told.empty())
        return;
    try {
        TMemIniFile ini(LauncherIniPath());
        SeededFolderList::Add(ini, told);
        ini.UpdateFile();
    } catch (const Exception&) {
        // The game runs already; an error now would only stand in its way.
    }
}
