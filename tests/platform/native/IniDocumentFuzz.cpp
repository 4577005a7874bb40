// Randomised property checks of the portable ini core, built natively so the
// sanitizers watch it:
//   g++ -std=c++17 -g -O1 -fsanitize=address,undefined -I src src/platform/IniDocument.cpp
//       src/platform/IniCodec.cpp tests/platform/native/IniDocumentFuzz.cpp -o /tmp/ini-fuzz
//   /tmp/ini-fuzz [iterations] [seed]
// Each iteration reads a random file in one of three encodings, makes a
// session of writes, erasures and deletions, and compares every key of every
// section with a plain model, in the document and in a new read of its bytes.
// It prints "N passed, N failed" and exits non-zero on any failure.
#include "IniModel.h"
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

std::mt19937 rng;

size_t Pick(size_t count) {
    return std::uniform_int_distribution<size_t>(0, count - 1)(rng);
}

// Pieces of text: letters of both cases, blanks, the characters the rules
// care about, NUL, letters beyond ASCII (one that no single-byte page has),
// and stray bytes that are not UTF-8.
const std::vector<std::string> Tokens = {"a",
                                         "b",
                                         "A",
                                         "B",
                                         " ",
                                         "\t",
                                         "[",
                                         "]",
                                         "=",
                                         ";",
                                         "\"",
                                         "'",
                                         std::string(1, '\0'),
                                         "\r",
                                         "\n",
                                         "\xD0\x96",
                                         "\xD0\xB6",
                                         "\xC3\xA9",
                                         "\xC3\x89",
                                         "\xE4\xB8\xAD",
                                         "\x98",
                                         "\xD0",
                                         "\xB6"};

std::string RandomText(size_t maxTokens) {
    std::string text;
    for (size_t n = Pick(maxTokens + 1); n > 0; --n)
        text += Tokens[Pick(Tokens.size())];
    return text;
}

// Names and values mostly like real ones, so that writes meet existing keys.
std::string RandomName() {
    static const char* const common[] = {"A", "a",        " a ",      "b", "B",           "x",
                                         "X", "\xD0\x96", "\xD0\xB6", "",  "Caf\xC3\xA9", "CAF\xC3\x89"};
    return Pick(3) ? common[Pick(std::size(common))] : RandomText(3);
}

std::string RandomFile(inimodel::CodecKind kind) {
    static const char* const endings[] = {"\r\n", "\n", "\r"};
    static const char* const pieces[] = {
        "[A]",       "[b]",  " [ a ] ",    "[c",         "x=1",           "X = 2", "y=",
        "y='q'",     "; c",  "junk",       "",           " \t",           "=v",    "[]",
        "z=\"a b\"", "[B]x", "[\xD0\x96]", "\xD0\xB6=1", "Caf\xC3\xA9=2", "[x]]"};
    bool longer = Pick(4) == 0;
    std::string bytes;
    size_t lines = Pick(longer ? 200 : 13);
    for (size_t i = 0; i < lines; ++i) {
        size_t choice = Pick(8);
        if (choice == 0)
            bytes += RandomText(8);
        else if (choice == 1 && longer)
            bytes += "k" + std::to_string(i) + "=" + std::string(Pick(5000), "vw\0"[Pick(3)]);
        else if (choice == 2 && kind == inimodel::CodecKind::SingleByte)
            bytes += "s" + std::string(1, static_cast<char>(0x80 + Pick(128))) + "=" +
                     std::string(1, static_cast<char>(0x80 + Pick(128)));
        else
            bytes += pieces[Pick(std::size(pieces))];
        if (i + 1 < lines || Pick(2))
            bytes += endings[Pick(3)];
    }
    return bytes;
}

int failures = 0;
long checks = 0;

void Report(const std::string& problem, const std::string& file) {
    ++checks;
    if (problem.empty())
        return;
    ++failures;
    std::string shown;
    for (char c : file) {
        auto u = static_cast<unsigned char>(c);
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", u);
        shown += c == '\r' ? "\\r" : c == '\n' ? "\\n" : u < 0x20 || u >= 0x80 ? hex : std::string(1, c);
    }
    if (failures <= 20)
        std::printf("FAILED: %s\n  file: %s\n", problem.c_str(), shown.substr(0, 400).c_str());
}

} // namespace

int main(int argc, char** argv) {
    long iterations = argc > 1 ? std::atol(argv[1]) : 20000;
    rng.seed(argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 12345u);
    for (long i = 0; i < iterations; ++i) {
        auto kind = static_cast<inimodel::CodecKind>(Pick(3));
        std::string file = RandomFile(kind);
        inimodel::Session session(file, kind);
        Report(session.Start(), file);
        for (size_t step = Pick(8) + 1; step > 0; --step) {
            size_t what = Pick(10);
            if (what == 0)
                Report(session.Erase(RandomName()), file);
            else if (what == 1)
                Report(session.Delete(RandomName(), RandomName()), file);
            else
                Report(session.Write(RandomName(), RandomName(), Pick(2) ? RandomText(4) : RandomName()),
                       file);
            Report(session.Check(), file);
        }
        std::string bytes = RandomText(6) + file.substr(0, 64);
        Report(inimodel::CheckUtf16(bytes, Pick(2)), bytes);
        int parsed = 0;
        IniDocument::ParseInteger(RandomText(6), parsed);
    }
    std::printf("%ld passed, %d failed\n", checks - failures, failures);
    return failures == 0 ? 0 : 1;
}
