#pragma once
#include "platform/IniCodec.h"
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// An ini file held as its lines of bytes. Reads follow the Windows
// private-profile rules; a write rewrites or inserts one line and keeps the
// bytes of every other line, line endings included. No file access here.
// Sections and keys are found through an index of their folded names, so a
// large file is parsed once and every lookup is cheap. Not for use from two
// threads at once, even for reads: the key index is built on first use.
class IniDocument {
  public:
    explicit IniDocument(std::string_view bytes = {}, IniCodec codec = IniCodec::Utf8());

    // The value of the first matching key of the first matching section.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // Key names of the first matching section, duplicates included.
    std::vector<std::string> Keys(std::string_view section) const;
    std::vector<std::string> Sections() const;
    bool HasSection(std::string_view section) const;

    enum class SetResult {
        Done,
        // The write would make lines the caller did not ask for, or change a
        // different key, or a text is not valid UTF-8.
        Refused,
        // The document's encoding cannot hold the text.
        Unencodable,
    };
    // Changes nothing unless Done.
    SetResult TrySet(std::string_view section, std::string_view key, std::string_view value);

    // Re-encodes every line in another encoding; false, changing nothing, when
    // a line's text would not come back to the same bytes in the old one.
    bool Reencode(IniCodec codec);

    std::string Bytes() const;

    // Decimal, or hexadecimal after "0x"; false for anything else or out of range.
    static bool ParseInteger(std::string_view text, int& value);
    // A value as the platform's GetPrivateProfileInt reads it: blanks, a
    // sign, "0x", "0o" or "0b", then the digits up to the first that is not
    // one, wrapping at 32 bits, within the first 29 characters. None where it
    // gives the caller's default: an empty value. Programs that read their
    // ini through it (the game) mean this number, whatever follows it.
    static std::optional<int> ParseProfileInt(std::string_view text);

    // Removes every section of that name, header to the next header, and
    // returns whether there was one. Every other line keeps its bytes.
    bool EraseSection(std::string_view section);
    // Removes every line of that key in the first section of that name, the
    // one reads look at, so that no duplicate surfaces; false when none.
    bool DeleteKey(std::string_view section, std::string_view key);

  private:
    enum class Kind : unsigned char { Blank, Comment, Section, Key, Other };
    struct Line {
        size_t Bytes = 0, BytesSize = 0;    // in store_, without the line break
        size_t Text = 0, TextSize = 0;      // the decoded UTF-8, in store_ (the bytes when the same)
        size_t NameBegin = 0, NameSize = 0; // within the text; section or key name, trimmed
        size_t ValueBegin = 0;              // within the text; the raw value after '='
        unsigned char Ending = 0;           // 0 none, 1 "\r", 2 "\n", 3 "\r\n"
        Kind Type = Kind::Other;
    };
    // A header line and the lines up to the next one. The first is the part
    // before any header, which has no header line and is never found by name.
    // Only the headers are parsed at first: the lines of a section are parsed
    // when it is first used, so a large file costs little beyond its read.
    struct Section {
        std::vector<Line> Lines;
        // The bytes of the lines after the header while they are not parsed.
        size_t RawBegin = 0, RawEnd = 0;
        bool Parsed = false;
        // Index in Lines of the last key line; 0 (the header) when there is none.
        size_t LastKey = 0;
        // Folded key name to the index of its first line; built on first use.
        std::unordered_map<std::string, size_t> KeyIndex;
        bool Indexed = false;
    };

    size_t Append(std::string_view text) const;
    std::string_view TextOf(const Line& line) const {
        return std::string_view(store_).substr(line.Text, line.TextSize);
    }
    std::string_view NameOf(const Line& line) const {
        return TextOf(line).substr(line.NameBegin, line.NameSize);
    }
    // A line of the bytes at offset in store_, or of bytes appended when npos.
    Line MakeLine(std::string_view bytes, size_t offset, unsigned char ending) const;
    void Classify(Line& line) const;
    std::string Fold(std::string_view name) const;
    void IndexSections();
    Section& Parse(size_t index) const;
    // Index in sections_ of the first section of that name, or 0 when none.
    size_t FindSection(std::string_view section) const;
    // Index in the section's lines of its first key of that name, or 0 when none.
    size_t FindKey(size_t section, std::string_view key) const;
    // Gives the file's last line a line break, before anything is appended.
    void EndLastLine();

    IniCodec codec_;
    // The file's bytes followed by every decoded or written text. Parsing a
    // section on first use appends to it, so it and the sections change
    // behind const reads.
    mutable std::string store_;
    mutable std::vector<Section> sections_;
    std::unordered_map<std::string, size_t> sectionIndex_;
    unsigned char ending_ = 3;
};
