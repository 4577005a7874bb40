/*
 * Finds the stub game beside the test program, copies it into place, and reads back the two
 * records each copy writes in its own folder. A copy's folder is its path cut after the last
 * backslash. WaitForStubRecord polls the command-line record until it ends in CR LF. StubIniRecord
 * splits the settings record at its first CR LF into the path read and that file's bytes.
 */
#include "support/StubGame.h"
#include "support/Files.h"

namespace testgame {

std::string StubGame() {
    return testfiles::ProgramFolder() + "\\stubgame.exe";
}

void PutStubGame(const std::string& exe) {
    testfiles::Copy(StubGame(), exe);
}

std::string StubRecord(const std::string& exe) {
    // Without a backslash, find_last_of gives npos, npos + 1 wraps to 0, and the record name
    // stands alone.
    return exe.substr(0, exe.find_last_of('\\') + 1) + StubRecordName;
}

bool StubStarted(const std::string& exe) {
    return testfiles::Exists(StubRecord(exe));
}

std::string WaitForStubRecord(const std::string& exe) {
    const std::string record = StubRecord(exe);
    // 60000 ms in 20 ms steps: up to 3000 looks, about a minute.
    for (int waited = 0; waited < 60000; waited += 20) {
        if (testfiles::Exists(record)) {
            const std::string lines = testfiles::ReadBytes(record);
            // A record still being written may lack its final CR LF; only a whole line is
            // returned.
            if (lines.size() >= 2 && lines.compare(lines.size() - 2, 2, "\r\n") == 0)
                return lines;
        }
        Sleep(20);
    }
    return {};
}

StubIniRead StubIniRecord(const std::string& exe) {
    const std::string record = exe.substr(0, exe.find_last_of('\\') + 1) + StubIniRecordName;
    if (!testfiles::Exists(record))
        return {};
    const std::string bytes = testfiles::ReadBytes(record);
    const size_t end = bytes.find("\r\n");
    // With no CR LF, every byte is taken as the path, and the file's bytes are left empty.
    if (end == std::string::npos)
        return {bytes, {}};
    return {bytes.substr(0, end), bytes.substr(end + 2)};
}

} // namespace testgame
