#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a document's bytes map to the UTF-8 text its callers use, and how names
// compare. The defaults suit a UTF-8 file with names compared by ASCII case.
struct IniCodec {
    // File bytes of one line (no line break) to UTF-8.
    std::function<std::string(std::string_view)> Decode;
    // UTF-8 to file bytes; false when the file's encoding cannot hold the text.
    std::function<bool(std::string_view, std::string&)> Encode;
    // Section and key names, both UTF-8, equal regardless of letter case.
    std::function<bool(std::string_view, std::string_view)> SameName;

    static IniCodec Utf8();
};

// An ini file held as its lines of bytes. Reads follow the Windows
// private-profile rules; a write rewrites or inserts one line and keeps the
// bytes of every other line, line endings included. No file access here.
class IniDocument {
  public:
    explicit IniDocument(std::string_view bytes = {}, IniCodec codec = IniCodec::Utf8());

    // The value of the first matching key of the first matching section.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // Key names of the first matching section, duplicates included.
    std::vector<std::string> Keys(std::string_view section) const;
    std::vector<std::string> Sections() const;

    // False, changing nothing, when the write would make lines the caller did
    // not ask for or change a different key, or when the encoding cannot hold it.
    bool Set(std::string_view section, std::string_view key, std::string_view value);

    std::string Bytes() const;

    // Decimal, or hexadecimal after "0x"; false for anything else or out of range.
    static bool ParseInteger(std::string_view text, int& value);

    // Removes every section of that name, header to the next header, and
    // returns whether there was one. Every other line keeps its bytes.
    bool EraseSection(std::string_view section);
    // Removes every line of that key in the first section of that name, the
    // one reads look at, so that no duplicate surfaces; false when none.
    bool DeleteKey(std::string_view section, std::string_view key);

  private:
    enum class Kind { Blank, Comment, Section, Key, Other };
    struct Line {
        std::string Text; // file bytes without the line break
        std::string Ending;
        Kind Type = Kind::Other;
        std::string Name;  // UTF-8, trimmed; section or key name
        std::string Value; // UTF-8, the raw text after '=' (keys only)
    };

    void Classify(Line& line) const;
    // Index of the first header of that section name, or npos.
    size_t FindSection(std::string_view section) const;
    // One past the last line of the section whose header is at index.
    size_t SectionEnd(size_t header) const;
    size_t FindKey(size_t header, std::string_view key) const;
    std::string NewLineEnding() const;
    Line MakeLine(std::string text) const;

    IniCodec codec_;
    std::vector<Line> lines_;
};
