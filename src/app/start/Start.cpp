#include "app/start/Start.h"
#include "app/game/Launch.h"
#include "app/game/ModNeeds.h"
#include "app/game/SavesFolder.h"
#include "app/settings/LanguageTexts.h"
#include "app/settings/LauncherConfig.h"
#include "app/settings/SeedNotice.h"
#include "app/start/StartUp.h"
#include "app/windows/MainForm.h"
#include "platform/Exception.h"
#include "platform/TMemIniFile.h"
#include "ui/TApplication.h"
#include <initializer_list>
#include <memory>

TfrmMain* StartKorvanta(const std::vector<std::string>& args) {
    LauncherState state = ReadLauncherState();
    Languages().SetLanguage(state.Language);
    StartUpPlan plan =
        PlanStartUp(args, state, TMemIniFile(ProfilesIniPath(), IniEncoding::Own, IniAccess::ReadOnly));
    for (const std::string& message : plan.Messages)
        ShowMessage(message);
    if (plan.Launch) {
        try {
            // No starts nothing and, as a failed start, opens the window on what was asked.
            for (const std::string& question :
                 {SavesFolderQuestion(*plan.Launch), StartQuestion(*plan.Launch)})
                if (!question.empty() && !Application->Ask(question))
                    throw EAbort();
            LaunchGameTellingOnce(*plan.Launch, ShowMessage);
        } catch (const Exception& e) {
            // The window opens with the profile on show, to be put right.
            Application->ShowException(e);
            plan.Launch.reset();
            plan.ProfileShownAfterFailure = !plan.Profile.empty();
        }
        if (plan.Launch) {
            // The game runs; what the close stores must not bring it back.
            try {
                StoreOnClose(state.SaveFolders, state.StoredEdition, plan.Launch->GameEdition);
            } catch (const Exception& e) {
                Application->ShowException(e);
            }
            return nullptr;
        }
    }
    auto owned = std::make_unique<TfrmMain>(std::move(state), std::move(plan));
    TfrmMain* form = owned.get();
    Application->Adopt(std::move(owned));
    form->Show();
    return form;
}
