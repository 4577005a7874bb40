// Randomised property checks of the portable ini core, built natively so the
// sanitizers watch it:
//   g++ -std=c++17 -g -O1 -fsanitize=address,undefined -I src src/platform/IniDocument.cpp
//       tests/platform/native/IniDocumentFuzz.cpp -o /tmp/ini-fuzz
//   /tmp/ini-fuzz [iterations] [seed]
// It prints "N passed, N failed" and exits non-zero on any failure.
#include "platform/IniDocument.h"
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

std::mt19937 rng;

std::string RandomText(const std::string& alphabet, size_t maxLength) {
    std::string text(std::uniform_int_distribution<size_t>(0, maxLength)(rng), ' ');
    for (char& c : text)
        c = alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(rng)];
    return text;
}

// Files made of ini-like lines, so that sections and keys are common.
std::string RandomFile() {
    static const char* const endings[] = {"\r\n", "\n", "\r"};
    static const char* const pieces[] = {"[A]", "[b]",   " [ a ] ",   "[c",   "x=1", "X = 2",
                                         "y=",  "y='q'", "; c",       "junk", "",    " \t",
                                         "=v",  "[]",    "z=\"a b\"", "[B]x"};
    std::string bytes;
    int lines = std::uniform_int_distribution<int>(0, 12)(rng);
    for (int i = 0; i < lines; ++i) {
        bytes += std::uniform_int_distribution<int>(0, 5)(rng) == 0
                     ? RandomText("[]=; \t\"'abxAB\xD0\x96", 8)
                     : pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(rng)];
        if (i + 1 < lines || std::uniform_int_distribution<int>(0, 1)(rng))
            bytes += endings[std::uniform_int_distribution<int>(0, 2)(rng)];
    }
    return bytes;
}

std::vector<std::string> SplitKeepingEndings(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(pos));
            break;
        }
        size_t size = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1;
        lines.push_back(bytes.substr(pos, end + size - pos));
        pos = end + size;
    }
    return lines;
}

std::string Trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

std::string AsRead(const std::string& value) {
    std::string text = Trim(value);
    if (text.size() >= 2 && (text[0] == '"' || text[0] == '\'') && text.back() == text[0])
        return text.substr(1, text.size() - 2);
    return text;
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool Forbidden(const std::string& section, const std::string& key, const std::string& value) {
    std::string s = Trim(section), k = Trim(key);
    auto breaks = [](const std::string& t) { return t.find_first_of(std::string("\r\n\0", 3)) != t.npos; };
    return breaks(s) || breaks(k) || breaks(value) || s.find(']') != s.npos || k.find('=') != k.npos ||
           (!k.empty() && (k[0] == '[' || k[0] == ';'));
}

// Every readable (section, key) pair with its value, keyed in lower case.
std::map<std::pair<std::string, std::string>, std::string> Snapshot(const IniDocument& document) {
    std::map<std::pair<std::string, std::string>, std::string> values;
    for (const std::string& section : document.Sections())
        for (const std::string& key : document.Keys(section))
            values[{Lower(section), Lower(key)}] = document.Value(section, key).value_or("<missing>");
    return values;
}

int failures = 0;

void Check(bool condition, const char* what, const std::string& file) {
    if (condition)
        return;
    ++failures;
    std::string shown;
    for (char c : file)
        shown += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    std::printf("FAILED: %s\n  file: %s\n", what, shown.c_str());
}

// The old lines must all survive: either one line changed in place, or up to
// two lines inserted, with the old last line perhaps given a line break.
bool OtherLinesKept(const std::string& before, const std::string& after) {
    std::vector<std::string> a = SplitKeepingEndings(before), b = SplitKeepingEndings(after);
    if (a.size() == b.size()) {
        int changed = 0;
        for (size_t i = 0; i < a.size(); ++i)
            changed += a[i] != b[i];
        return changed <= 1;
    }
    if (b.size() < a.size() || b.size() > a.size() + 2)
        return false;
    size_t j = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        bool last = i + 1 == a.size();
        while (j < b.size() && b[j] != a[i] && !(last && b[j].rfind(a[i], 0) == 0))
            ++j;
        if (j == b.size())
            return false;
        ++j;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    long iterations = argc > 1 ? std::atol(argv[1]) : 20000;
    rng.seed(argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 12345u);
    const std::string nameAlphabet = "abAB []=;\t\"'\r\n";
    const std::string valueAlphabet = "ab \t\"'=;[]\r\n\xD0\x96";
    long runs = 0;
    for (long i = 0; i < iterations; ++i) {
        std::string file = RandomFile();
        IniDocument document(file);
        Check(document.Bytes() == file, "an unchanged document keeps its bytes", file);

        std::string section = RandomText(nameAlphabet, 3), key = RandomText(nameAlphabet, 3);
        std::string value = RandomText(valueAlphabet, 6);
        auto before = Snapshot(document);
        std::vector<std::string> sectionsBefore = document.Sections();
        bool written = document.Set(section, key, value);
        ++runs;
        if (Forbidden(section, key, value)) {
            Check(!written, "a forbidden write is refused", file);
            Check(document.Bytes() == file, "a refused write changes nothing", file);
            continue;
        }
        Check(written, "an allowed write is done", file);
        std::string after = document.Bytes();
        Check(document.Value(section, key) == AsRead(value), "the written value reads back", file);
        Check(OtherLinesKept(file, after), "other lines keep their bytes", file);
        auto now = Snapshot(document);
        for (const auto& [name, old] : before)
            if (name != std::make_pair(Lower(Trim(section)), Lower(Trim(key))) &&
                name.first != Lower(Trim(section)))
                Check(now.count(name) && now[name] == old, "other sections keep their values", file);
        std::vector<std::string> sectionsAfter = document.Sections();
        sectionsBefore.resize(std::min(sectionsBefore.size(), sectionsAfter.size()));
        Check(std::equal(sectionsBefore.begin(), sectionsBefore.end(), sectionsAfter.begin()) &&
                  sectionsAfter.size() <= document.Sections().size(),
              "sections keep their order", file);
        IniDocument again(after);
        Check(again.Set(section, key, value) && again.Bytes() == after,
              "writing the same again changes nothing", file);
        int parsed = 0;
        IniDocument::ParseInteger(RandomText("0x-+19aF ", 6), parsed);
    }
    std::printf("%ld passed, %d failed\n", runs - failures, failures);
    return failures == 0 ? 0 : 1;
}
