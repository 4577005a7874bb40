/*
 * Reads version facts out of game and mod files already held in memory, and tidies outside text
 * for display. A small tag reader scans the defines XML and keeps the first version define of each
 * name. A Python module is matched line by line against one assignment form, and patch numbers are
 * checked against each edition's range. An executable's first bytes are followed from the DOS
 * header to the COFF flags. The parsers give no value, not a guess, when input does not match the
 * form they expect.
 */
#include "app/game/GameFiles.h"
#include <cstdint>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Strips the four blank characters from both ends; all-blank input becomes empty.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A whole number of at most nine digits, with an optional minus.
std::optional<int> WholeNumber(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    // Nine digits at most keep value * 10 within an int (999999999 fits), so no overflow check is
    // needed; "" and a lone "-" fail here, and a leading '+' fails below.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (!IsDigit(c))
            return std::nullopt;
        // "042" is read as 0, 4, 42, so leading zeros are accepted.
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// The defines' elements, met one tag at a time; text between tags is handed
// to the tag it follows.
class DefinesReader {
  public:
    // Only a view is kept, so xml must outlive the reader.
    explicit DefinesReader(std::string_view xml) : xml_(xml) {}

    // A Define opens a block and clears name and value, DefineName and iDefineIntVal set them from
    // the text after their tag, and the closing tag records the value under its name unless an
    // earlier block already did; a second DefineName in one block overwrites the first.
    GlobalDefines Read() {
        GlobalDefines found;
        bool inDefine = false;
        std::string_view name;
        std::optional<int> value;
        std::string_view tag;
        while (NextTag(tag)) {
            // A self-closing <Define/> arrives as an empty name and so opens nothing.
            if (tag == "Define") {
                inDefine = true;
                name = {};
                value.reset();
            } else if (tag == "/Define") {
                // A value such as "3.19" is no whole number, leaves value empty, and the block
                // records nothing.
                if (inDefine && value) {
                    if (name == "CIV4_VERSION" && !found.Civ4Version)
                        found.Civ4Version = value;
                    else if (name == "MIN_VERSION" && !found.MinVersion)
                        found.MinVersion = value;
                }
                inDefine = false;
            } else if (inDefine && tag == "DefineName") {
                // TextAfterTag starts at at_, which NextTag has just left past this tag's '>'.
                name = Trimmed(TextAfterTag());
            } else if (inDefine && tag == "iDefineIntVal") {
                value = WholeNumber(Trimmed(TextAfterTag()));
            }
        }
        return found;
    }

  private:
    // The next tag's name ("Define", "/Define"), comments and declarations
    // passed over; false at the end or at a tag that never closes.
    bool NextTag(std::string_view& name) {
        for (;;) {
            const size_t open = xml_.find('<', at_);
            if (open == std::string_view::npos)
                return false;
            // A comment is skipped whole, so tags inside it are never seen; an unclosed comment
            // ends the scan.
            if (xml_.substr(open, 4) == "<!--") {
                const size_t close = xml_.find("-->", open + 4);
                if (close == std::string_view::npos)
                    return false;
                at_ = close + 3;
                continue;
            }
            // Other markup, such as a declaration, comes back under a name Read matches to
            // nothing.
            const size_t close = xml_.find('>', open);
            if (close == std::string_view::npos)
                return false;
            at_ = close + 1;
            size_t end = open + 1;
            // The name stops at a blank or at a '/' past the first character: "<Define>" gives
            // "Define", "</Define>" keeps its slash as "/Define", and "<Define/>" gives "Define"
            // before the check below clears it.
            while (end < close && !IsBlank(xml_[end]) && !(xml_[end] == '/' && end > open + 1))
                ++end;
            name = xml_.substr(open + 1, end - open - 1);
            // <Define/> holds nothing.
            if (!name.empty() && name.front() != '/' && xml_[close - 1] == '/')
                name = {};
            return true;
        }
    }

    std::string_view TextAfterTag() const {
        // const, so at_ is not advanced and the next NextTag finds the closing tag from the same
        // place.
        const size_t open = xml_.find('<', at_);
        return xml_.substr(at_, open == std::string_view::npos ? std::string_view::npos : open - at_);
    }

    std::string_view xml_;
    size_t at_ = 0;
};

// "3.19" or "3.1" (3.10): one digit, a dot, one or two digits.
std::optional<int> VersionOfText(std::string_view text) {
    if (text.size() < 3 || text.size() > 4 || !IsDigit(text[0]) || text[1] != '.' || !IsDigit(text[2]))
        return std::nullopt;
    // "3.19" gives 300 + 10 + 9 = 319, and "3.1" stops at 310; "10.0" fails above because text[1]
    // is no dot.
    int level = (text[0] - '0') * 100 + (text[2] - '0') * 10;
    if (text.size() == 4) {
        if (!IsDigit(text[3]))
            return std::nullopt;
        level += text[3] - '0';
    }
    return level;
}

// The version of one line `civVersion = "3.19"`, a comment allowed after it.
std::optional<int> CivVersionOfLine(std::string_view line) {
    const std::string_view name = "civVersion";
    // The name must start in the first column, so an indented assignment never matches.
    if (line.substr(0, name.size()) != name)
        return std::nullopt;
    line = Trimmed(line.substr(name.size()));
    // A name with more letters, such as civVersionX, leaves 'X' in front and fails; "==" is a
    // comparison, not an assignment.
    if (line.empty() || line.front() != '=' || line.substr(0, 2) == "==")
        return std::nullopt;
    line = Trimmed(line.substr(1));
    if (line.empty() || (line.front() != '"' && line.front() != '\''))
        return std::nullopt;
    // The closing quote must be the same kind as the opening one.
    const size_t close = line.find(line.front(), 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = Trimmed(line.substr(close + 1));
    // Only a '#' comment may follow, so `civVersion = '3.1'  # x` gives 310.
    if (!rest.empty() && rest.front() != '#')
        return std::nullopt;
    return VersionOfText(line.substr(1, close - 1));
}

// The code point of the UTF-8 sequence at text[at], and its length; none for
// bytes that are no such sequence (overlong, a surrogate, past U+10FFFF).
std::optional<uint32_t> CodePointAt(std::string_view text, size_t at, size_t& length) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    length = 1;
    if (lead < 0x80)
        return lead;
    uint32_t point = 0, least = 0;
    if ((lead & 0xE0) == 0xC0)
        length = 2, point = lead & 0x1F, least = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, point = lead & 0x0F, least = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, point = lead & 0x07, least = 0x10000;
    else
        return std::nullopt;
    // A sequence cut off by the end of the text fails.
    if (text.size() - at < length) {
        length = 1;
        return std::nullopt;
    }
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            // On failure length is set back to 1, so the caller moves on one byte and each bad
            // byte becomes its own replacement.
            length = 1;
            return std::nullopt;
        }
        point = point << 6 | (next & 0x3F);
    }
    // An overlong form such as C0 80 decodes to 0, below least 0x80, and is refused.
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
        length = 1;
        return std::nullopt;
    }
    return point;
}

// C0, DEL and C1.
bool IsControl(uint32_t point) {
    // Tab, CR and LF count as controls too.
    return point < 0x20 || (point >= 0x7F && point <= 0x9F);
}

// Assembles count bytes low byte first, so count must be at most 4 and at + count within bytes; 80
// 00 00 00 gives 0x80.
uint32_t LittleEndian(std::string_view bytes, size_t at, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

} // namespace

bool IsPatchLevelOf(int level, Edition edition) {
    // The last official patch of each edition, in the order of Edition.
    const int last[] = {174, 213, 319};
    // The edition's index must be 0, 1 or 2 to index last; index 2 gives the range 300 to 319.
    const int first = (static_cast<int>(edition) + 1) * 100;
    return level >= first && level <= last[static_cast<int>(edition)];
}

bool IsPatchLevel(int level) {
    for (int edition = 0; edition < 3; ++edition)
        if (IsPatchLevelOf(level, static_cast<Edition>(edition)))
            return true;
    return false;
}

std::string PatchText(int level) {
    if (!IsPatchLevel(level))
        return std::string();
    // 310 gives '3', '.', '1', '0'; the array holds four chars and no terminator, which sizeof
    // passes on exactly.
    const char text[] = {static_cast<char>('0' + level / 100), '.', static_cast<char>('0' + level / 10 % 10),
                         static_cast<char>('0' + level % 10)};
    return std::string(text, sizeof text);
}

GlobalDefines ParseGlobalDefines(std::string_view xml) {
    return DefinesReader(xml).Read();
}

std::optional<int> ParseCvModNameVersion(std::string_view python) {
    // A three-byte marker at the very start is dropped so that the first line can still match from
    // its first column.
    if (python.substr(0, 3) == "\xEF\xBB\xBF")
        python.remove_prefix(3);
    std::optional<int> found;
    size_t at = 0;
    while (at < python.size()) {
        // Splitting on '\n' leaves any '\r' at the line's end, which CivVersionOfLine trims as
        // blank.
        size_t end = python.find('\n', at);
        if (end == std::string_view::npos)
            end = python.size();
        // Python's own last assignment is the one in force.
        if (const std::optional<int> level = CivVersionOfLine(python.substr(at, end - at)))
            found = level;
        at = end + 1;
    }
    // Only the last match is range-checked, so an out-of-range last value gives none even after a
    // valid earlier one.
    if (found && !IsPatchLevel(*found))
        return std::nullopt;
    return found;
}

std::string OutsideText(std::string_view text) {
    const std::string_view replacement = "\xEF\xBF\xBD", ellipsis = "\xE2\x80\xA6";
    std::string shown;
    size_t characters = 0;
    // Where the last character that fits beside an ellipsis ends.
    size_t cutAt = 0;
    bool blank = false;
    for (size_t at = 0, length = 0; at < text.size(); at += length) {
        const std::optional<uint32_t> point = CodePointAt(text, at, length);
        if (point && IsControl(*point)) {
            // A run of controls only sets the flag, so it yields one space; controls before any
            // shown character set nothing, and trailing ones never emit, since a space is written
            // only before the next kept character.
            blank = !shown.empty();
            continue;
        }
        // piece 0 writes the pending space and piece 1 the character, each counted as one
        // character against the limit.
        for (int piece = blank ? 0 : 1; piece < 2; ++piece) {
            // Before the 64th character is added, shown ends after 63, which is where a cut text
            // must stop to leave room for the ellipsis.
            if (characters == MaxOutsideText - 1)
                cutAt = shown.size();
            // 70 printable ASCII characters give the first 63 and an ellipsis, 64 in all; an
            // undecodable byte counts as one character.
            if (++characters > MaxOutsideText)
                return shown.substr(0, cutAt) + std::string(ellipsis);
            if (piece == 0)
                shown += ' ';
            else
                shown += point ? text.substr(at, length) : replacement;
        }
        blank = false;
    }
    return shown;
}

std::optional<bool> ParseLargeAddressAware(std::string_view head) {
    const size_t offsetAt = 0x3C;
    // The four offset bytes at 0x3C must be present.
    if (head.size() < offsetAt + 4 || head.substr(0, 2) != "MZ")
        return std::nullopt;
    const size_t pe = LittleEndian(head, offsetAt, 4);
    // The signature, the COFF header up to its Characteristics, and those two bytes.
    const size_t characteristicsAt = 4 + 18;
    // pe is checked against the size before the subtraction, so the subtraction cannot wrap; then
    // pe + 24 bytes must be present.
    if (pe > head.size() || head.size() - pe < characteristicsAt + 2)
        return std::nullopt;
    if (head.substr(pe, 4) != std::string_view("PE\0\0", 4))
        return std::nullopt;
    const uint32_t largeAddressAware = 0x0020;
    // The Characteristics field lies at pe + 22: 4 bytes of signature and 18 of the COFF header
    // before it.
    return (LittleEndian(head, pe + characteristicsAt, 2) & largeAddressAware) != 0;
}
