#include "app/game/Launch.h"
#include "app/game/GameRoot.h"
#include "app/game/Modding.h"
#include "app/game/RussianTexts.h"
#include "app/settings/LanguageTexts.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/System.h"
#include "platform/Text.h"
#include <memory>

namespace {

// A double quote would end the switch's quoted value early and let the rest
// of the text become switches of its own; no Windows path can hold one.
void RefuseQuote(const std::string& key, const std::string& what, const std::string& value) {
    if (value.find('"') != std::string::npos)
        throw Exception(
            Text(key, "The " + what + " contains a double quote (\"), which no Windows path can hold: %1",
                 {value}));
}

// The game takes name="value" and reads the raw text between the quotes.
void AddSwitch(std::string& arguments, const std::string& name, const std::string& value) {
    if (!arguments.empty())
        arguments += ' ';
    arguments += name + "=" + QuotePathArgument(value);
}

std::string Listed(const std::vector<std::string>& characters) {
    std::string list;
    for (const std::string& c : characters)
        list += (list.empty() ? "" : " ") + c;
    return list;
}

// The game is an ANSI program: a character its code page lacks reaches it as
// "?", so such a path goes by its short name or not at all.
std::string GameReadable(const std::string& path, bool folder) {
    const std::string readable = AnsiCommandLinePath(path);
    if (!readable.empty() || path.empty())
        return readable;
    const std::string characters = Listed(CharactersAnsiCannotHold(path));
    if (!folder)
        throw Exception(
            Text("SaveFileNotAnsi",
                 "The game cannot be given the saved game %1: it reads its command line in the "
                 "system's code page, which cannot hold %2, and the drive gives the file no short "
                 "name without them. Rename the file or its folder. Nothing was changed and the "
                 "game was not started.",
                 {path, characters}));
    if (!DirectoryExists(path))
        throw Exception(Text("SaveFolderNotAnsiNew",
                             "The saves folder %1 does not exist yet, and the game cannot be given its name: "
                             "it reads its command line in the system's code page, which cannot hold %2. "
                             "Make the folder first, so that the system can give it a short name, or choose "
                             "a name without these characters. Nothing was changed and the game was not "
                             "started.",
                             {path, characters}));
    throw Exception(Text("SaveFolderNotAnsi",
                         "The game cannot be given the saves folder %1: it reads its command line in the "
                         "system's code page, which cannot hold %2, and the drive gives the folder no short "
                         "name without them. Rename the folder. Nothing was changed and the game was not "
                         "started.",
                         {path, characters}));
}

// The game's switches, every path checked: a refusal here changes nothing.
std::string GameArguments(const LaunchPlan& plan) {
    std::string arguments;
    if (plan.SaveFolder)
        AddSwitch(arguments, "/ALTROOT", GameReadable(*plan.SaveFolder, true));
    if (!plan.SaveFileToLoad.empty())
        AddSwitch(arguments, "/FXSLOAD", GameReadable(plan.SaveFileToLoad, false));
    return arguments;
}

// A failed start's message, then each file an undo left changed.
std::string WithLeftChanged(std::string message, const std::vector<std::string>& left,
                            const std::vector<std::string>& more = {}) {
    for (const std::vector<std::string>* list : {&left, &more})
        for (const std::string& line : *list)
            message += " " + line;
    return message;
}

Exception StartFailure(const std::string& executable, const std::string& reason) {
    return Exception(Text("StartFailed", "Unable to start the game %1: %2", {executable, reason}));
}

// The settings, in the file the start writes; in a folder being seeded, the
// file is made with the folder and its messages name the folder as chosen.
class StartIni {
  public:
    StartIni(const LaunchPlan& plan, const RootSeeding& seeding) : seeding_(seeding) {
        Named([&] {
            ini_ = std::make_unique<GameIniWrite>(seeding.Needed() ? seeding.IniPath() : plan.StartIniPath(),
                                                  plan.Settings,
                                                  seeding.Needed() ? plan.GameIniPath : std::string());
            const std::string problem = ini_->Problem();
            if (!problem.empty())
                throw Exception(problem);
        });
    }
    void Write() {
        Named([&] { ini_->Write(); });
    }
    std::string Undo() { return ini_->Undo(); }

  private:
    template <class Step> void Named(Step step) {
        try {
            step();
        } catch (const Exception& e) {
            const std::string named = seeding_.Named(e.Message());
            if (named == e.Message())
                throw;
            throw Exception(named);
        }
    }

    const RootSeeding& seeding_;
    std::unique_ptr<GameIniWrite> ini_;
};

// Everything after the executable's check, with the saves folder prepared
// (and taken back by the caller when this throws). Whatever can refuse the
// start comes before the seeded folder is told of; after it, only the start.
void ChangeAndStart(const LaunchPlan& plan, const std::string& executable, const std::string& arguments,
                    RootSeeding& seeding) {
    // Every value checked, and the file's replace too, before the first change.
    StartIni ini(plan, seeding);

    // First of the changes, as it cannot be put back: a cache that cannot be
    // cleared (refused, or a file held by the running game) starts nothing
    // and leaves every other file as it was. The game rebuilds its cache.
    if (plan.ClearCache) {
        const CacheCleared cleared =
            ClearCache(ModdingPlacesOf(plan.GameIniPath, plan.GameEdition).CacheFolders);
        if (!cleared.Problem.empty())
            throw Exception(cleared.Problem);
    }

    // The seeded folder lands with its settings file, and only then is the
    // player told what it now is.
    if (seeding.Needed()) {
        ini.Write();
        seeding.Place();
        if (plan.Seeding)
            plan.Seeding(seeding.Folder());
    }

    // A step that fails after the first change undoes the ones before it, so
    // a failed start leaves the game's language and settings as they were;
    // what an undo cannot put back, the error names.
    const RussianSwitch texts = SwitchRussianTexts(plan.GameDir(), plan.OffRus);
    if (!texts.NotPutBack.empty())
        throw Exception(
            WithLeftChanged(Text("TextsNotSwitched", "The game's texts could not be switched, and "
                                                     "the game was not started."),
                            texts.NotPutBack, UndoRussianTexts(texts.Swapped, plan.OffRus)));
    if (!seeding.Needed()) {
        try {
            ini.Write();
        } catch (const Exception& e) {
            throw Exception(WithLeftChanged(e.Message(), UndoRussianTexts(texts.Swapped, plan.OffRus)));
        }
    }
    const StartResult started = StartProgram(executable, arguments);
    if (!started.Started) {
        std::vector<std::string> left = UndoRussianTexts(texts.Swapped, plan.OffRus);
        std::string message = StartFailure(executable, started.Error).Message();
        if (!seeding.Needed()) {
            const std::string iniLeft = ini.Undo();
            if (!iniLeft.empty())
                left.push_back(iniLeft);
            throw Exception(WithLeftChanged(message, left));
        }
        // The player was told the folder is the game's: now it is not.
        if (seeding.Undo())
            message += " " + Text("SeedTakenBack",
                                  "The folder %1 was taken back: it is as it was before the start, and not "
                                  "the game's own folder.",
                                  {seeding.Folder()});
        else
            left.push_back(Text("SeedNotTakenBack",
                                "The folder %1 could not be taken back whole: what this start made in it "
                                "stays, and with its CivilizationIV.ini the game takes it as its own folder. "
                                "Close any program that holds a file in it, and delete that file if the "
                                "game is not to use the folder.",
                                {seeding.Folder()}));
        throw Exception(WithLeftChanged(message, left));
    }
}

} // namespace

std::string LaunchPlan::StartIniPath() const {
    return ::StartIniPath(GameIniPath, SaveFolder.value_or(std::string()));
}

std::string GameNotFoundMessage() {
    return Text("GameNotFound", "The game is not found: choose the Civilization IV folder in the options. "
                                "Nothing was changed and the game was not started.");
}

void LaunchGame(const LaunchPlan& plan) {
    // Else the game's path would begin at the root of the current drive.
    if (plan.InstallDir.empty())
        throw Exception(GameNotFoundMessage());
    // Checked before anything is renamed or written, so a refused start changes no file.
    if (plan.SaveFolder)
        RefuseQuote("SaveFolderQuote", "save folder", *plan.SaveFolder);
    if (!plan.SaveFileToLoad.empty()) {
        RefuseQuote("SaveFileQuote", "save file to load", plan.SaveFileToLoad);
        // The game would start and then fail to find it.
        if (!FileExists(plan.SaveFileToLoad))
            throw Exception(
                Text("SaveFileMissing", "The saved game to load does not exist: %1", {plan.SaveFileToLoad}));
    }
    const std::string arguments = GameArguments(plan);

    const std::string executable = EditionExecutable(plan.InstallDir, plan.GameEdition);
    const std::string missing = ExecutableError(executable);
    if (!missing.empty())
        throw StartFailure(executable, missing);

    // The game would move the edition's My Games into a folder without its
    // settings file. A new one is built beside first, since the file cannot
    // be checked without it; a refusal from here on takes it back.
    RootSeeding seeding(plan.SaveFolder.value_or(std::string()));
    seeding.Prepare();
    try {
        ChangeAndStart(plan, executable, arguments, seeding);
    } catch (const Exception&) {
        seeding.Undo();
        throw;
    }
}
