#include "platform/IniDocument.h"
#include <climits>

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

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

bool HasLineBreak(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != text.npos;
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

IniCodec IniCodec::Utf8() {
    IniCodec codec;
    codec.Decode = [](std::string_view bytes) { return std::string(bytes); };
    codec.Encode = [](std::string_view text, std::string& bytes) {
        bytes.assign(text);
        return true;
    };
    codec.SameName = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (AsciiLower(a[i]) != AsciiLower(b[i]))
                return false;
        return true;
    };
    return codec;
}

IniDocument::IniDocument(std::string_view bytes, IniCodec codec) : codec_(std::move(codec)) {
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", pos);
        Line line;
        if (end == bytes.npos) {
            line.Text.assign(bytes.substr(pos));
            pos = bytes.size();
        } else {
            line.Text.assign(bytes.substr(pos, end - pos));
            size_t endingSize =
                bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1;
            line.Ending.assign(bytes.substr(end, endingSize));
            pos = end + endingSize;
        }
        Classify(line);
        lines_.push_back(std::move(line));
    }
}

void IniDocument::Classify(Line& line) const {
    std::string decoded = codec_.Decode(line.Text);
    std::string_view text = Trim(decoded);
    line.Name.clear();
    line.Value.clear();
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
            line.Name.assign(Trim(text.substr(1, close - 1)));
        }
    } else {
        size_t equals = text.find('=');
        if (equals == text.npos) {
            line.Type = Kind::Other;
        } else {
            line.Type = Kind::Key;
            line.Name.assign(Trim(text.substr(0, equals)));
            line.Value.assign(text.substr(equals + 1));
        }
    }
}

size_t IniDocument::FindSection(std::string_view section) const {
    section = Trim(section);
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].Type == Kind::Section && codec_.SameName(lines_[i].Name, section))
            return i;
    return std::string::npos;
}

size_t IniDocument::SectionEnd(size_t header) const {
    size_t i = header + 1;
    while (i < lines_.size() && lines_[i].Type != Kind::Section)
        ++i;
    return i;
}

size_t IniDocument::FindKey(size_t header, std::string_view key) const {
    key = Trim(key);
    size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i)
        if (lines_[i].Type == Kind::Key && codec_.SameName(lines_[i].Name, key))
            return i;
    return std::string::npos;
}

std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key) const {
    size_t header = FindSection(section);
    if (header == std::string::npos)
        return std::nullopt;
    size_t at = FindKey(header, key);
    if (at == std::string::npos)
        return std::nullopt;
    std::string_view value = Trim(lines_[at].Value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    size_t header = FindSection(section);
    if (header == std::string::npos)
        return keys;
    size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i)
        if (lines_[i].Type == Kind::Key && !lines_[i].Name.empty())
            keys.push_back(lines_[i].Name);
    return keys;
}

std::vector<std::string> IniDocument::Sections() const {
    std::vector<std::string> sections;
    for (const Line& line : lines_)
        if (line.Type == Kind::Section)
            sections.push_back(line.Name);
    return sections;
}

std::string IniDocument::NewLineEnding() const {
    for (const Line& line : lines_)
        if (!line.Ending.empty())
            return line.Ending;
    return "\r\n";
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    // Each of these would be read back as other lines or as another key.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        return false;
    if (section.find(']') != section.npos)
        return false;
    if (!key.empty() && (key.front() == '[' || key.front() == ';'))
        return false;
    if (key.find('=') != key.npos)
        return false;

    std::string ending = NewLineEnding();
    size_t header = FindSection(section);
    if (header != std::string::npos) {
        size_t at = FindKey(header, key);
        if (at != std::string::npos) {
            std::string decoded = codec_.Decode(lines_[at].Text);
            // The blanks after '=' stay unless the value brings its own.
            size_t prefix = decoded.find('=') + 1;
            while (prefix < decoded.size() && IsBlank(decoded[prefix]) &&
                   (value.empty() || !IsBlank(value[0])))
                ++prefix;
            std::string bytes;
            if (!codec_.Encode(decoded.substr(0, prefix) + std::string(value), bytes))
                return false;
            lines_[at].Text = std::move(bytes);
            Classify(lines_[at]);
            return true;
        }
        std::string bytes;
        if (!codec_.Encode(std::string(key) + "=" + std::string(value), bytes))
            return false;
        size_t after = header;
        size_t end = SectionEnd(header);
        for (size_t i = header + 1; i < end; ++i)
            if (lines_[i].Type == Kind::Key)
                after = i;
        if (lines_[after].Ending.empty())
            lines_[after].Ending = ending;
        Line line = MakeLine(std::move(bytes));
        line.Ending = ending;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after + 1), std::move(line));
        return true;
    }

    std::string headerBytes, keyBytes;
    if (!codec_.Encode("[" + std::string(section) + "]", headerBytes) ||
        !codec_.Encode(std::string(key) + "=" + std::string(value), keyBytes))
        return false;
    if (!lines_.empty() && lines_.back().Ending.empty())
        lines_.back().Ending = ending;
    for (std::string* bytes : {&headerBytes, &keyBytes}) {
        Line line = MakeLine(std::move(*bytes));
        line.Ending = ending;
        lines_.push_back(std::move(line));
    }
    return true;
}

IniDocument::Line IniDocument::MakeLine(std::string text) const {
    Line line;
    line.Text = std::move(text);
    Classify(line);
    return line;
}

std::string IniDocument::Bytes() const {
    std::string bytes;
    for (const Line& line : lines_)
        bytes += line.Text + line.Ending;
    return bytes;
}

bool IniDocument::ParseInteger(std::string_view text, int& value) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return false;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        // Hexadecimal spans the 32 bits, so 0xFFFFFFFF reads as -1.
        unsigned long long magnitude = 0;
        for (char c : text.substr(2)) {
            int digit = HexDigit(c);
            if (digit < 0)
                return false;
            magnitude = magnitude * 16 + static_cast<unsigned>(digit);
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
        if (magnitude > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    long long result = negative ? -magnitude : magnitude;
    if (result > INT_MAX || result < INT_MIN)
        return false;
    value = static_cast<int>(result);
    return true;
}

bool IniDocument::EraseSection(std::string_view section) {
    bool erased = false;
    for (size_t header; (header = FindSection(section)) != std::string::npos; erased = true)
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(header)));
    return erased;
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
    size_t header = FindSection(section);
    if (header == std::string::npos)
        return false;
    bool deleted = false;
    for (size_t at; (at = FindKey(header, key)) != std::string::npos; deleted = true)
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
    return deleted;
}
