#pragma once
#include <string>

// The stub game: a small program built beside the tests that records each
// command line it is started with, as a line ending in CR LF, in the file
// StubRecordName beside itself. Tests copy it in place of the game's
// executables, so each copy records in its own folder.
//
// It takes its root as the game does: the edition's My Games folder under
// the documents folder (KORVANTA_STUB_DOCUMENTS, which the fixtures set to
// their own), or the /ALTROOT folder, into which it moves the contents of My
// Games when that folder has no CivilizationIV.ini. Before the command line
// it records the settings file it then reads, in StubIniRecordName.
namespace testgame {

constexpr const char* StubRecordName = "stubgame-commandline.txt";
constexpr const char* StubIniRecordName = "stubgame-ini.txt";

// stubgame.exe beside the test program.
std::string StubGame();
// A copy of the stub game at exe, folders created.
void PutStubGame(const std::string& exe);
// The record of the copy at exe.
std::string StubRecord(const std::string& exe);
// Whether the copy at exe has been started (its record is there).
bool StubStarted(const std::string& exe);
// The lines the copy at exe recorded, once at least one full line is there;
// empty if none came within a minute. A game start is not waited for.
std::string WaitForStubRecord(const std::string& exe);

// The settings file the copy at exe read at its last start, and its bytes
// then (empty when there was none); both empty when it has not started.
struct StubIniRead {
    std::string Path;
    std::string Bytes;
};
StubIniRead StubIniRecord(const std::string& exe);

} // namespace testgame
