/*
 * Holds an ini file as one append-only byte store plus per-section lists of lines that refer into
 * it by offset, so growth of the store never invalidates a line. The constructor finds only the
 * section headers and leaves each section's body as a raw byte range, which Parse turns into lines
 * on first lookup. Bytes writes the parsed lines and raw ranges back in order, giving the input
 * back exactly while the document is unchanged. Lookups fold names (through the codec for
 * non-ASCII UTF-8, by ASCII otherwise) into a section index and lazy per-section key indexes,
 * where the first of any duplicates wins. Writes append new bytes to the store and edit only the
 * lines they touch.
 */
#include "platform/IniDocument.h"
#include <climits>

namespace {
// Indexed by Line::Ending.
const std::string_view Endings[] = {"", "\r", "\n", "\r\n"};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Only spaces and tabs are trimmed; other control bytes stay part of the text.
std::string_view Trim(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size() && IsBlank(text[begin]))
        ++begin;
    size_t end = text.size();
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool HasLineBreak(std::string_view text) {
    // The length 3 is needed because a string_view built from the literal alone would stop at its
    // NUL and leave NUL out of the set.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != text.npos;
}

// A line from pos: where its bytes end, its break (0 none, 1 "\r", 2 "\n",
// 3 "\r\n") and where the next line begins.
struct LineSpan {
    size_t End = 0, Next = 0;
    unsigned char Ending = 0;
};

LineSpan ScanLine(std::string_view text, size_t pos) {
    // For example, "a", CR, LF, "b" scanned from 0 gives End 1, Ending 3 and Next 3; a last line
    // with no break gives End = Next = size and Ending 0.
    LineSpan span;
    size_t end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        ++end;
    span.End = span.Next = end;
    if (end < text.size()) {
        bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        span.Ending = crlf ? 3 : text[end] == '\r' ? 1 : 2;
        span.Next = end + (crlf ? 2 : 1);
    }
    return span;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = AsciiLower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

IniDocument::IniDocument(std::string_view bytes, IniCodec codec) : codec_(std::move(codec)) {
    store_.reserve(bytes.size() + 64);
    // store_ starts as an exact copy of the file, so raw ranges and header lines can point into it
    // by offset.
    store_.assign(bytes);
    // sections_[0] is the part before the first header; it exists even when empty, and index 0
    // means "none" in every lookup.
    sections_.emplace_back();
    bool endingSeen = false;
    size_t pos = 0;
    while (pos < bytes.size()) {
        LineSpan span = ScanLine(bytes, pos);
        // The file's first line break becomes ending_ for the lines it writes; a file without any
        // break keeps the default 3, CRLF.
        if (span.Ending != 0 && !endingSeen) {
            ending_ = span.Ending;
            endingSeen = true;
        }
        // Only a line that starts with '[' can be a header.
        size_t first = pos;
        while (first < span.End && IsBlank(bytes[first]))
            ++first;
        if (first < span.End && bytes[first] == '[') {
            Line line = MakeLine(bytes.substr(pos, span.End - pos), pos, span.Ending);
            // A '[' line without ']' is Other and stays in the current section's raw bytes. A
            // header ends the previous section's range at its own start, and the new section's
            // range starts past the header's break.
            if (line.Type == Kind::Section) {
                sections_.back().RawEnd = pos;
                Section section;
                section.Lines.push_back(line);
                section.RawBegin = span.Next;
                sections_.push_back(std::move(section));
            }
        }
        pos = span.Next;
    }
    // The last section runs to the end of the file.
    sections_.back().RawEnd = bytes.size();
    IndexSections();
}

size_t IniDocument::Append(std::string_view text) const {
    // Returns an offset rather than a pointer, because the append may reallocate the store.
    size_t at = store_.size();
    store_.append(text);
    return at;
}

IniDocument::Line IniDocument::MakeLine(std::string_view bytes, size_t offset, unsigned char ending) const {
    // bytes may lie in store_: it is not used after the first append.
    Line line;
    line.Bytes = offset == std::string::npos ? Append(bytes) : offset;
    line.BytesSize = bytes.size();
    // Text shares the bytes unless Decode is set and the line has non-ASCII bytes; in that case
    // the decoded UTF-8 is appended after them.
    line.Text = line.Bytes;
    line.TextSize = line.BytesSize;
    line.Ending = ending;
    if (codec_.Decode && !IsAscii(bytes)) {
        std::string text = codec_.Decode(bytes);
        line.TextSize = text.size();
        line.Text = Append(text);
    }
    Classify(line);
    return line;
}

IniDocument::Section& IniDocument::Parse(size_t index) const {
    Section& section = sections_[index];
    if (section.Parsed)
        return section;
    size_t pos = section.RawBegin;
    while (pos < section.RawEnd) {
        // A fresh view each time: MakeLine's appends may move store_.
        LineSpan span = ScanLine(std::string_view(store_.data(), section.RawEnd), pos);
        // MakeLine reads the bytes before it appends anything to store_.
        Line line = MakeLine(std::string_view(store_).substr(pos, span.End - pos), pos, span.Ending);
        // LastKey ends at the last key line, since each key line overwrites it.
        if (line.Type == Kind::Key)
            section.LastKey = section.Lines.size();
        section.Lines.push_back(line);
        pos = span.Next;
    }
    // A zero-length raw range tells Bytes that every byte of this section is now in Lines.
    section.RawBegin = section.RawEnd = 0;
    section.Parsed = true;
    return section;
}

void IniDocument::Classify(Line& line) const {
    std::string_view full = TextOf(line);
    std::string_view text = Trim(full);
    // begin is the offset of the trimmed text within the full line, so every position below is
    // relative to the untrimmed text.
    size_t begin = static_cast<size_t>(text.data() - full.data());
    line.NameBegin = line.NameSize = line.ValueBegin = 0;
    if (text.empty()) {
        line.Type = Kind::Blank;
    } else if (text.front() == ';') {
        line.Type = Kind::Comment;
    } else if (text.front() == '[') {
        size_t close = text.find(']');
        if (close == text.npos) {
            line.Type = Kind::Other;
        } else {
            line.Type = Kind::Section;
            // The name is what lies between '[' and the first ']', trimmed; anything after ']' is
            // ignored, so "[ Game ] ;x" names Game.
            std::string_view name = Trim(text.substr(1, close - 1));
            line.NameBegin = static_cast<size_t>(name.data() - full.data());
            line.NameSize = name.size();
        }
    } else {
        // The line is split at the first '=', so a value may hold further '=' characters.
        size_t equals = text.find('=');
        if (equals == text.npos) {
            line.Type = Kind::Other;
        } else {
            line.Type = Kind::Key;
            std::string_view name = Trim(text.substr(0, equals));
            line.NameBegin = static_cast<size_t>(name.data() - full.data());
            line.NameSize = name.size();
            // ValueBegin is just past '=' in the untrimmed line: for two spaces then "Size = 3",
            // '=' sits at 5 in the trimmed text, giving 2 + 5 + 1 = 8, the space before the 3.
            line.ValueBegin = begin + equals + 1;
        }
    }
}

std::string IniDocument::Fold(std::string_view name) const {
    // Names that are not valid UTF-8, or that have no codec fold, are upper-cased by ASCII only,
    // with other bytes left as they are.
    if (!IsAscii(name) && codec_.Fold && IniCodec::IsUtf8(name))
        return codec_.Fold(name);
    std::string folded(name);
    for (char& c : folded)
        c = AsciiUpper(c);
    return folded;
}

void IniDocument::IndexSections() {
    sectionIndex_.clear();
    for (size_t i = 1; i < sections_.size(); ++i)
        sectionIndex_.emplace(Fold(NameOf(sections_[i].Lines[0])), i);
}

size_t IniDocument::FindSection(std::string_view section) const {
    auto found = sectionIndex_.find(Fold(Trim(section)));
    return found == sectionIndex_.end() ? 0 : found->second;
}

size_t IniDocument::FindKey(size_t index, std::string_view key) const {
    Section& section = Parse(index);
    if (!section.Indexed) {
        section.KeyIndex.clear();
        // Starting at 1 skips the header; as with sections, the first key of a name keeps the
        // entry.
        for (size_t i = 1; i < section.Lines.size(); ++i)
            if (section.Lines[i].Type == Kind::Key)
                section.KeyIndex.emplace(Fold(NameOf(section.Lines[i])), i);
        section.Indexed = true;
    }
    auto found = section.KeyIndex.find(Fold(Trim(key)));
    return found == section.KeyIndex.end() ? 0 : found->second;
}

std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key) const {
    size_t s = FindSection(section);
    if (s == 0)
        return std::nullopt;
    size_t k = FindKey(s, key);
    if (k == 0)
        return std::nullopt;
    const Line& line = sections_[s].Lines[k];
    std::string_view value = Trim(TextOf(line).substr(line.ValueBegin));
    // One pair of matching quotes is removed: a value written as "A B" in quotes reads as A B,
    // while a lone quote or mismatched quotes stay in the value.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    size_t s = FindSection(section);
    if (s == 0)
        return keys;
    for (const Line& line : Parse(s).Lines)
        if (line.Type == Kind::Key && line.NameSize > 0)
            keys.emplace_back(NameOf(line));
    return keys;
}

std::vector<std::string> IniDocument::Sections() const {
    std::vector<std::string> sections;
    sections.reserve(sections_.size() - 1);
    for (size_t i = 1; i < sections_.size(); ++i)
        sections.emplace_back(NameOf(sections_[i].Lines[0]));
    return sections;
}

bool IniDocument::HasSection(std::string_view section) const {
    return FindSection(section) != 0;
}

void IniDocument::EndLastLine() {
    // Walks back to the last section that has lines, parsing it first because an unparsed body is
    // not yet in Lines; that line gets a break so appended lines do not join it.
    for (size_t i = sections_.size(); i-- > 0;) {
        if (!Parse(i).Lines.empty()) {
            Line& last = sections_[i].Lines.back();
            if (last.Ending == 0)
                last.Ending = ending_;
            return;
        }
    }
}

IniDocument::SetResult IniDocument::TrySet(std::string_view section, std::string_view key,
                                           std::string_view value) {
    // Section and key are trimmed the same way reads trim them; the value is written exactly as
    // given.
    section = Trim(section);
    key = Trim(key);
    // Each of these would be read back as other lines or as another key.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        return SetResult::Refused;
    // A ']' would end the header early, a key starting with '[' or ';' would read as a header or a
    // comment, and an '=' in the key would split the line at a different place.
    if (section.find(']') != section.npos)
        return SetResult::Refused;
    if (!key.empty() && (key.front() == '[' || key.front() == ';'))
        return SetResult::Refused;
    if (key.find('=') != key.npos)
        return SetResult::Refused;
    if (!IniCodec::IsUtf8(section) || !IniCodec::IsUtf8(key) || !IniCodec::IsUtf8(value))
        return SetResult::Refused;

    auto encode = [this](const std::string& text, std::string& bytes) {
        // ASCII text is the same bytes in every encoding, so it skips the codec.
        if (!codec_.Encode || IsAscii(text)) {
            bytes = text;
            return true;
        }
        return codec_.Encode(text, bytes);
    };

    size_t s = FindSection(section);
    if (s != 0) {
        size_t k = FindKey(s, key);
        Section& target = sections_[s];
        if (k != 0) {
            Line& line = target.Lines[k];
            std::string_view old = TextOf(line);
            // The blanks after '=' stay unless the value brings its own.
            size_t prefix = line.ValueBegin;
            while (prefix < old.size() && IsBlank(old[prefix]) && (value.empty() || !IsBlank(value[0])))
                ++prefix;
            // The kept prefix holds the name, the '=' and the spacing as they were: "Size = 3" has
            // ValueBegin 6, keeps "Size = ", and for value 7 becomes "Size = 7". Only the key's
            // first line is rewritten, and its line break is unchanged.
            std::string text(old.substr(0, prefix));
            text += value;
            std::string bytes;
            if (!encode(text, bytes))
                return SetResult::Unencodable;
            line.Bytes = Append(bytes);
            line.BytesSize = bytes.size();
            // The text is stored separately only when encoding changed it.
            line.Text = bytes == text ? line.Bytes : Append(text);
            line.TextSize = text.size();
            Classify(line);
            return SetResult::Done;
        }
        std::string bytes;
        if (!encode(std::string(key) + "=" + std::string(value), bytes))
            return SetResult::Unencodable;
        // The new line goes after the last key, or right after the header when there is none;
        // lines after LastKey hold no keys, so no KeyIndex entry moves.
        Line& after = target.Lines[target.LastKey];
        // The line before the insertion point may be the file's last line, which can lack a break.
        if (after.Ending == 0)
            after.Ending = ending_;
        // A blank line of a lone LF after a lone CR would read as one CRLF.
        unsigned char ending = ending_;
        if (ending == 1 && target.LastKey + 1 < target.Lines.size() &&
            target.Lines[target.LastKey + 1].BytesSize == 0 && target.Lines[target.LastKey + 1].Ending == 2)
            ending = 3;
        Line line = MakeLine(bytes, std::string::npos, ending);
        target.Lines.insert(target.Lines.begin() + static_cast<std::ptrdiff_t>(target.LastKey + 1), line);
        ++target.LastKey;
        // FindKey above has just built this index, so the new key is added to it here.
        if (target.Indexed)
            target.KeyIndex.emplace(Fold(key), target.LastKey);
        return SetResult::Done;
    }

    // Both lines are encoded before anything changes, so an Unencodable result leaves the document
    // as it was.
    std::string headerBytes, keyBytes;
    if (!encode("[" + std::string(section) + "]", headerBytes) ||
        !encode(std::string(key) + "=" + std::string(value), keyBytes))
        return SetResult::Unencodable;
    EndLastLine();
    Section added;
    // Parsed with an empty raw range, so Bytes writes just these two lines, each ending with
    // ending_.
    added.Parsed = true;
    added.Lines.push_back(MakeLine(headerBytes, std::string::npos, ending_));
    added.Lines.push_back(MakeLine(keyBytes, std::string::npos, ending_));
    added.LastKey = 1;
    sections_.push_back(std::move(added));
    sectionIndex_.emplace(Fold(section), sections_.size() - 1);
    return SetResult::Done;
}

bool IniDocument::Reencode(IniCodec codec) {
    std::vector<std::pair<Line*, std::string>> changed;
    // Every section is parsed first so that all lines can be checked and re-encoded.
    for (size_t i = 0; i < sections_.size(); ++i)
        Parse(i);
    for (Section& section : sections_) {
        for (Line& line : section.Lines) {
            std::string_view text = TextOf(line), bytes(store_.data() + line.Bytes, line.BytesSize);
            if (IsAscii(bytes))
                continue;
            std::string back = std::string(text), now = std::string(text);
            // back and now start as the text, which is what a codec without Encode gives as bytes.
            // The old codec must turn the text back into the line's stored bytes, or the text is
            // not a faithful reading of them.
            if ((codec_.Encode && !codec_.Encode(text, back)) || back != bytes)
                return false;
            if (codec.Encode && !codec.Encode(text, now))
                return false;
            if (now != bytes)
                changed.emplace_back(&line, std::move(now));
        }
    }
    // Changes are applied only after every line has passed, so a false return leaves the document
    // untouched. Text offsets stay valid because the decoded text is the same and the store only
    // grows.
    for (auto& [line, bytes] : changed) {
        line->Bytes = Append(bytes);
        line->BytesSize = bytes.size();
    }
    codec_ = std::move(codec);
    // The new codec may fold names differently, so the section index is rebuilt and every key
    // index is dropped.
    IndexSections();
    for (Section& section : sections_)
        section.Indexed = false;
    return true;
}

std::string IniDocument::Bytes() const {
    size_t size = 0;
    for (const Section& section : sections_) {
        // Each line adds two bytes for the longest break, as an estimate for the reserve.
        size += section.RawEnd - section.RawBegin;
        for (const Line& line : section.Lines)
            size += line.BytesSize + 2;
    }
    std::string bytes;
    bytes.reserve(size);
    for (const Section& section : sections_) {
        for (const Line& line : section.Lines) {
            bytes.append(store_, line.Bytes, line.BytesSize);
            bytes.append(Endings[line.Ending]);
        }
        // An unparsed section's body follows its header here, so a document that was read and
        // never changed gives back its input bytes.
        bytes.append(store_, section.RawBegin, section.RawEnd - section.RawBegin);
    }
    return bytes;
}

bool IniDocument::EraseSection(std::string_view section) {
    std::string folded = Fold(Trim(section));
    size_t kept = 1;
    // Compacts in place starting from 1, so the part before any header stays and the remaining
    // sections keep their order; every section of that name is removed.
    for (size_t i = 1; i < sections_.size(); ++i) {
        if (Fold(NameOf(sections_[i].Lines[0])) == folded)
            continue;
        if (kept != i)
            sections_[kept] = std::move(sections_[i]);
        ++kept;
    }
    bool erased = kept < sections_.size();
    sections_.resize(kept);
    // Section positions shift after a removal, so the section index is rebuilt; each KeyIndex is
    // relative to its own section and stays valid.
    IndexSections();
    return erased;
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
    size_t s = FindSection(section);
    if (s == 0)
        return false;
    Section& target = Parse(s);
    std::string folded = Fold(Trim(key));
    std::vector<Line> lines;
    lines.reserve(target.Lines.size());
    // LastKey is recounted as positions in the new vector.
    target.LastKey = 0;
    for (size_t i = 0; i < target.Lines.size(); ++i) {
        const Line& line = target.Lines[i];
        // Every key line of that name is removed, not only the one the index points to.
        if (i > 0 && line.Type == Kind::Key) {
            if (Fold(NameOf(line)) == folded)
                continue;
            target.LastKey = lines.size();
        }
        // A lone CR now followed by a blank line of a lone LF reads as one
        // CRLF: held so, as a new read would see it. The bytes stay the same.
        if (!lines.empty() && lines.back().Ending == 1 && line.BytesSize == 0 && line.Ending == 2) {
            // For example, with "x=1" ending in CR, "k=2" ending in LF, then an empty line ending
            // in LF: removing k leaves x's CR before the empty LF line, and the pair is held as x
            // ending in CRLF.
            lines.back().Ending = 3;
            continue;
        }
        lines.push_back(line);
    }
    bool deleted = lines.size() < target.Lines.size();
    target.Lines = std::move(lines);
    // Lines have moved, so the key index is rebuilt on its next use.
    target.Indexed = false;
    return deleted;
}

bool IniDocument::ParseInteger(std::string_view text, int& value) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return false;
    // A bare "0x" fails the size test here and then fails as a decimal number.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        // Hexadecimal spans the 32 bits, so 0xFFFFFFFF reads as -1.
        unsigned long long magnitude = 0;
        for (char c : text.substr(2)) {
            int digit = HexDigit(c);
            if (digit < 0)
                return false;
            magnitude = magnitude * 16 + static_cast<unsigned>(digit);
            // Each step stays below 0x100000000, so the unsigned long long never overflows; "-0x1"
            // negates to 0xFFFFFFFF, which reads as -1.
            if (magnitude > 0xFFFFFFFFull)
                return false;
        }
        auto bits = static_cast<unsigned int>(magnitude);
        if (negative)
            bits = 0u - bits;
        value = static_cast<int>(bits);
        return true;
    }
    long long magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        magnitude = magnitude * 10 + (c - '0');
        // One past INT_MAX is allowed so that the most negative int can parse; the positive number
        // of that size is refused by the range test below.
        if (magnitude > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    long long result = negative ? -magnitude : magnitude;
    if (result > INT_MAX || result < INT_MIN)
        return false;
    value = static_cast<int>(result);
    return true;
}

std::optional<int> IniDocument::ParseProfileInt(std::string_view text) {
    // The platform reads the value into a buffer of 30 characters.
    text = text.substr(0, 29);
    if (text.empty())
        return std::nullopt;
    size_t at = 0;
    // Every byte up to and including space, control bytes among them, is skipped.
    while (at < text.size() && static_cast<unsigned char>(text[at]) <= ' ')
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    unsigned base = 10;
    // Only lower-case prefixes count: "0X1F" stays decimal and stops at 'X', giving 0.
    if (text.size() - at >= 2 && text[at] == '0') {
        const char prefix = text[at + 1];
        base = prefix == 'x' ? 16 : prefix == 'o' ? 8 : prefix == 'b' ? 2 : 10;
        if (base != 10)
            at += 2;
    }
    unsigned int total = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'z' ? c - 'a' + 10
                          : c >= 'A' && c <= 'Z' ? c - 'A' + 10
                                                 : -1;
        // Letters of either case count as digits, so the first digit at or past the base ends the
        // number: "0b102" gives 2, and "abc" gives 0 in base 10.
        if (digit < 0 || static_cast<unsigned>(digit) >= base)
            break;
        total = total * base + static_cast<unsigned>(digit);
    }
    // With no digits at all the result is 0, not None; for example, blanks followed by "-0x1Fz"
    // give -31.
    return static_cast<int>(negative ? 0u - total : total);
}
