/*
 * Keeps a plain model of what a private-profile file reads as beside a real IniDocument built from
 * the same bytes, and checks each against the other. A Session builds both from one text and one
 * codec kind. Each Write, Erase or Delete goes to the document first. Its result and bytes are
 * judged against what Forbidden, the codec and the model predict, and only then does the model
 * take the same change. Compare asks the document for every section listing, key listing and value
 * the model holds. Check also rereads the document's bytes, so a written file must read back the
 * same.
 */
#pragma once
// A plain model of what an ini document reads as, and sessions of writes that
// keep the model and the document side by side, for the randomised property
// check and the coverage-guided fuzzer. Native code: no Windows here.
#include "platform/IniDocument.h"
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace inimodel {

// Utf8 leaves the codec empty, with no folding and no decoding; Utf8Folding adds FoldLetters;
// SingleByte also adds the byte-per-letter Decode and Encode. The fuzzers cast 0 to 2 into this
// type, so the order of the three counts.
enum class CodecKind { Utf8, Utf8Folding, SingleByte };

inline bool IsAscii(std::string_view text) {
    // Model only hands a line or name to the codec when this is false, so pure ASCII never reaches
    // it.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Strict UTF-8 to code points; false for anything malformed.
inline bool Decode(std::string_view text, std::vector<unsigned long>& points) {
    points.clear();
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the count of continuation bytes. A stray continuation byte
        // (0x80-0xBF), 0xC0, 0xC1 and 0xF5 and above all get 9, which marks them malformed.
        size_t extra = c < 0x80                 ? 0
                       : c >= 0xC2 && c <= 0xDF ? 1
                       : c >= 0xE0 && c <= 0xEF ? 2
                       : c >= 0xF0 && c <= 0xF4 ? 3
                                                : 9;
        // Also fails when the text ends before the continuation bytes: for a two-byte lead at the
        // last index, size - i is 1, which is not above 1.
        if (extra == 9 || text.size() - i <= extra)
            return false;
        // Keeps the payload bits of the lead: 0x3F >> extra is 0x1F, 0x0F or 0x07. For example,
        // 0xD0 0x96 gives 0x10 << 6 | 0x16 = U+0416.
        unsigned long point = extra == 0 ? c : c & (0x3F >> extra);
        for (size_t k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            point = point << 6 | (next & 0x3F);
        }
        // Rejects overlong three- and four-byte forms, points past U+10FFFF and surrogates;
        // two-byte overlongs were already stopped by the 0xC2 bound, so only strict UTF-8 passes.
        if ((extra == 2 && point < 0x800) || (extra == 3 && point < 0x10000) || point > 0x10FFFF ||
            (point >= 0xD800 && point <= 0xDFFF))
            return false;
        points.push_back(point);
        i += extra + 1;
    }
    return true;
}

inline std::string Encode(const std::vector<unsigned long>& points) {
    // Writes the shortest form of each point, the form Decode accepts back.
    std::string text;
    for (unsigned long p : points) {
        if (p < 0x80) {
            text += static_cast<char>(p);
        } else if (p < 0x800) {
            text += static_cast<char>(0xC0 | p >> 6);
            text += static_cast<char>(0x80 | (p & 0x3F));
        } else if (p < 0x10000) {
            text += static_cast<char>(0xE0 | p >> 12);
            text += static_cast<char>(0x80 | (p >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (p & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | p >> 18);
            text += static_cast<char>(0x80 | (p >> 12 & 0x3F));
            text += static_cast<char>(0x80 | (p >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (p & 0x3F));
        }
    }
    return text;
}

// Upper case for ASCII, Cyrillic and Latin-1 letters.
inline std::string FoldLetters(std::string_view name) {
    std::vector<unsigned long> points;
    // A malformed name comes back unchanged, so it only matches itself byte for byte.
    if (!Decode(name, points))
        return std::string(name);
    for (unsigned long& p : points) {
        // Lower-case ASCII, Cyrillic U+0430-U+044F and Latin-1 U+00E0-U+00FE each sit 0x20 above
        // their upper case, so é (U+00E9) folds to É (U+00C9). U+00F7 is the division sign, which
        // has no case and is left alone.
        if (p >= 'a' && p <= 'z')
            p -= 0x20;
        else if (p >= 0x430 && p <= 0x44F)
            p -= 0x20;
        else if (p >= 0xE0 && p <= 0xFE && p != 0xF7)
            p -= 0x20;
    }
    return Encode(points);
}

// An ANSI-like code page: 0x80-0x9F upper-case Cyrillic, 0xA0-0xBF lower-case
// Cyrillic, 0xC0-0xFF Latin-1 letters; 0x98 is undefined and reads as U+FFFD.
inline unsigned long SingleByteToPoint(unsigned char b) {
    if (b < 0x80)
        return b;
    if (b == 0x98)
        return 0xFFFD;
    // 0x80-0xBF run straight onto U+0410-U+044F: 0x80 gives U+0410 and 0xA0 gives U+0430, so lower
    // case is 0x20 above upper case here too.
    if (b < 0xC0)
        return 0x410 + (b - 0x80);
    // 0xC0-0xFF stand for the Latin-1 points of the same number.
    return b;
}

// The lambdas capture nothing, so a codec is fully given by its kind and can be built again from
// it, as Reencoded and Check do.
inline IniCodec MakeCodec(CodecKind kind) {
    IniCodec codec;
    if (kind == CodecKind::Utf8)
        return codec;
    codec.Fold = [](std::string_view name) { return FoldLetters(name); };
    if (kind == CodecKind::SingleByte) {
        // Decode maps each byte to its point and returns UTF-8. It cannot fail; 0x98 turns into
        // U+FFFD.
        codec.Decode = [](std::string_view bytes) {
            std::vector<unsigned long> points;
            for (char c : bytes)
                points.push_back(SingleByteToPoint(static_cast<unsigned char>(c)));
            return Encode(points);
        };
        // Encode fails on malformed UTF-8 and on any point the page lacks. For example, U+0416
        // gives 0x86, while U+4E2D has no byte and fails.
        codec.Encode = [](std::string_view text, std::string& bytes) {
            std::vector<unsigned long> points;
            if (!Decode(text, points))
                return false;
            bytes.clear();
            for (unsigned long p : points) {
                unsigned long b = p < 0x80 || (p >= 0xC0 && p <= 0xFF) ? p
                                  : p >= 0x410 && p <= 0x44F           ? 0x80 + (p - 0x410)
                                                                       : 0x98;
                // 0x98 doubles as "no byte". U+FFFD also lands on it, so text read from the
                // undefined byte cannot be written back.
                if (b == 0x98)
                    return false;
                bytes += static_cast<char>(b);
            }
            return true;
        };
    }
    return codec;
}

inline std::string_view Trim(std::string_view text) {
    // Only spaces and tabs count as blanks. An all-blank or empty text gives an empty view.
    size_t begin = text.find_first_not_of(" \t");
    if (begin == text.npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

inline std::string AsRead(std::string_view value) {
    std::string_view text = Trim(value);
    // One pair of matching quotes around the trimmed value is dropped and the blanks inside are
    // kept: z="a b" reads as a b. A lone quote, or a quote closed by the other kind, stays as it
    // is.
    if (text.size() >= 2 && (text[0] == '"' || text[0] == '\'') && text.back() == text[0])
        text = text.substr(1, text.size() - 2);
    return std::string(text);
}

struct Section {
    std::string Name;
    // Duplicate keys stay in file order; every lookup uses the first one whose folded name
    // matches.
    std::vector<std::pair<std::string, std::string>> Keys; // name, value as read
};

// What a file reads as, by the private-profile rules, written plainly.
class Model {
  public:
    Model(std::string_view bytes, CodecKind kind) : kind_(kind), codec_(MakeCodec(kind)) {
        size_t pos = 0;
        bool inSection = false;
        while (pos < bytes.size()) {
            // A line ends at CR, LF or CRLF, so a lone CR splits lines just as LF does.
            size_t end = bytes.find_first_of("\r\n", pos);
            if (end == bytes.npos)
                end = bytes.size();
            std::string_view raw = bytes.substr(pos, end - pos);
            // Only lines with a byte above 0x7F go through Decode. With no Decode, as in both
            // UTF-8 kinds, the raw bytes are the text.
            std::string decoded = codec_.Decode && !IsAscii(raw) ? codec_.Decode(raw) : std::string(raw);
            std::string_view text = Trim(decoded);
            // A header is any trimmed line starting with [ that holds a ] somewhere. The name is
            // what lies before the first ], trimmed, and the rest is ignored, so " [ a ] " names
            // a, "[x]]" names x and "[B]x" names B.
            if (!text.empty() && text[0] == '[' && text.find(']') != text.npos) {
                sections_.push_back({std::string(Trim(text.substr(1, text.find(']') - 1))), {}});
                inSection = true;
            } else if (inSection && !text.empty() && text[0] != ';' && text[0] != '[' &&
                       text.find('=') != text.npos) {
                size_t equals = text.find('=');
                sections_.back().Keys.push_back(
                    {std::string(Trim(text.substr(0, equals))), AsRead(text.substr(equals + 1))});
            }
            pos = end;
            if (pos < bytes.size())
                pos += bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n' ? 2 : 1;
        }
    }

    std::string Fold(std::string_view name) const {
        std::vector<unsigned long> points;
        // Only non-ASCII, valid UTF-8 names go to the codec's Fold. Everything else gets
        // ASCII-only upper-casing, so with plain Utf8, é and É stay different names.
        if (!IsAscii(name) && codec_.Fold && Decode(name, points))
            return codec_.Fold(name);
        std::string folded(name);
        for (char& c : folded)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 0x20);
        return folded;
    }

    Section* First(std::string_view name) {
        // Names match by folded, trimmed text and the first section wins, so later sections of the
        // same name are shadowed.
        for (Section& s : sections_)
            if (Fold(s.Name) == Fold(Trim(name)))
                return &s;
        return nullptr;
    }

    void Set(std::string_view sectionName, std::string_view keyName, std::string_view value) {
        std::string key(Trim(keyName));
        // A write goes to the first section and first key of its name. A new section goes at the
        // end with the trimmed names, and the value is stored as it will read back.
        Section* section = First(sectionName);
        if (!section) {
            sections_.push_back({std::string(Trim(sectionName)), {{key, AsRead(value)}}});
            return;
        }
        for (auto& [name, old] : section->Keys) {
            if (Fold(name) == Fold(key)) {
                old = AsRead(value);
                return;
            }
        }
        section->Keys.push_back({key, AsRead(value)});
    }

    void Erase(std::string_view name) {
        std::string folded = Fold(Trim(name));
        // Removes every section of that name, not just the first, so no duplicate further down
        // surfaces afterwards.
        sections_.erase(std::remove_if(sections_.begin(), sections_.end(),
                                       [&](const Section& s) { return Fold(s.Name) == folded; }),
                        sections_.end());
    }

    void Delete(std::string_view sectionName, std::string_view keyName) {
        // Only the first section of that name is touched, but every key in it with the folded name
        // goes.
        Section* section = First(sectionName);
        if (!section)
            return;
        std::string folded = Fold(Trim(keyName));
        auto& keys = section->Keys;
        keys.erase(
            std::remove_if(keys.begin(), keys.end(), [&](const auto& k) { return Fold(k.first) == folded; }),
            keys.end());
    }

    void Reencoded() {
        // Called once the document has turned into UTF-8: names now fold as Utf8Folding does. The
        // sections stay, and Session compares them with the document straight after.
        kind_ = CodecKind::Utf8Folding;
        codec_ = MakeCodec(kind_);
    }

    CodecKind Kind() const { return kind_; }
    const IniCodec& Codec() const { return codec_; }
    const std::vector<Section>& Sections() const { return sections_; }

  private:
    CodecKind kind_;
    IniCodec codec_;
    std::vector<Section> sections_;
};

// A write that would make other lines or keys, or is not UTF-8.
inline bool Forbidden(std::string_view section, std::string_view key, std::string_view value) {
    std::string_view s = Trim(section), k = Trim(key);
    // A CR, LF or NUL anywhere would split or end the line; the length 3 keeps the NUL in the set.
    auto breaks = [](std::string_view t) { return t.find_first_of(std::string_view("\r\n\0", 3)) != t.npos; };
    std::vector<unsigned long> points;
    // Also refused: a ] in the section, which would end the header early; an = in the key, which
    // would move the split; a key starting with [ or ;; and non-UTF-8 in any part. The names are
    // checked trimmed, the value as given.
    return breaks(s) || breaks(k) || breaks(value) || s.find(']') != s.npos || k.find('=') != k.npos ||
           (!k.empty() && (k[0] == '[' || k[0] == ';')) || !Decode(s, points) || !Decode(k, points) ||
           !Decode(value, points);
}

// Every listing and every key of the document against the model. Returns
// what differs, or an empty text.
inline std::string Compare(const IniDocument& document, Model& model) {
    std::vector<std::string> names;
    for (const Section& s : model.Sections())
        names.push_back(s.Name);
    // The document's listing must match the model's section names as written, in order, duplicates
    // included.
    if (document.Sections() != names)
        return "the section list differs";
    for (const Section& s : model.Sections()) {
        // A lookup by a duplicated name reaches the first section, so keys and values are expected
        // from that one.
        const Section& first = *model.First(s.Name);
        if (!document.HasSection(s.Name))
            return "a section is not found: [" + s.Name + "]";
        std::vector<std::string> keys;
        // Keys with empty names are left out of the listing, but their values are still checked
        // below.
        for (const auto& k : first.Keys)
            if (!k.first.empty())
                keys.push_back(k.first);
        if (document.Keys(s.Name) != keys)
            return "the key list differs in [" + s.Name + "]";
        // For a later duplicate section, each of its own key names must read as the first
        // section's value, or as absent when the first section lacks it.
        for (const auto& k : s.Keys) {
            std::optional<std::string> expected;
            for (const auto& f : first.Keys)
                if (!expected && model.Fold(f.first) == model.Fold(k.first))
                    expected = f.second;
            if (document.Value(s.Name, k.first) != expected)
                return "a value differs: [" + s.Name + "] " + k.first;
        }
        // No key name holds a line break.
        if (document.Value(s.Name, "\n"))
            return "a missing key reads as present in [" + s.Name + "]";
    }
    return {};
}

// One document and its model through a session of changes. Each step returns
// what went wrong, or an empty text.
class Session {
  public:
    // Model and document start from the same bytes and the same kind of codec; original_ keeps the
    // bytes for Start.
    Session(std::string_view bytes, CodecKind kind)
        : model_(bytes, kind), document_(bytes, MakeCodec(kind)), original_(bytes) {}

    std::string Start() {
        // Reading alone must leave the bytes exactly as they were given.
        if (document_.Bytes() != original_)
            return "an unchanged document does not keep its bytes";
        return Compare(document_, model_);
    }

    std::string Write(std::string_view section, std::string_view key, std::string_view value) {
        std::string before = document_.Bytes();
        // TrySet runs before anything is judged, so its result and bytes can be held against what
        // Forbidden and the codec predict.
        IniDocument::SetResult result = document_.TrySet(section, key, value);
        if (Forbidden(section, key, value)) {
            if (result != IniDocument::SetResult::Refused)
                return "a forbidden write is not refused";
            return document_.Bytes() == before ? "" : "a refused write changes the bytes";
        }
        if (result == IniDocument::SetResult::Refused)
            return "an allowed write is refused";
        bool encodable = true;
        if (model_.Codec().Encode) {
            std::string bytes;
            // The trimmed names and the untrimmed value must all encode; bytes only serves as
            // scratch.
            for (std::string_view text : {Trim(section), Trim(key), value})
                encodable = encodable && model_.Codec().Encode(text, bytes);
        }
        // A line with the undefined byte cannot be written back, nor can its
        // section's header, so then either outcome is right.
        bool undefined = before.find('\x98') != std::string::npos;
        if (result == IniDocument::SetResult::Unencodable) {
            if (encodable && !undefined)
                return "an encodable write is refused";
            if (document_.Bytes() != before)
                return "a refused write changes the bytes";
            // An own file changes to UTF-8 as a whole when it can.
            bool lossless = !undefined;
            // Reencode must succeed exactly when no undefined byte is present. On success the
            // model switches to UTF-8 folding and is compared at once, and then the same write is
            // retried and must be done.
            if (document_.Reencode(MakeCodec(CodecKind::Utf8Folding)) != lossless)
                return "a re-encoding is done or refused wrongly";
            if (!lossless)
                return document_.Bytes() == before ? "" : "a refused re-encoding changes the bytes";
            model_.Reencoded();
            std::string problem = Compare(document_, model_);
            if (!problem.empty())
                return "after re-encoding: " + problem;
            // From here on the retried write is judged against the re-encoded bytes.
            before = document_.Bytes();
            if (document_.TrySet(section, key, value) != IniDocument::SetResult::Done)
                return "a write after re-encoding is not done";
        } else if (!encodable && !undefined) {
            // A write the codec could not hold must not be done, unless an undefined byte was
            // already in the file.
            return "a write the encoding cannot hold is done";
        }
        // The model only changes once the document has taken the write.
        model_.Set(section, key, value);
        // The written line may change in place, or up to two lines may be added, such as a new
        // header and its key.
        if (!OtherLinesKept(before, document_.Bytes()))
            return "a write changes other lines";
        return {};
    }

    std::string Erase(std::string_view section) {
        bool present = model_.First(section) != nullptr;
        // The document must report a section exactly when the model has one of that name.
        if (document_.EraseSection(section) != present)
            return "an erasure reports wrongly whether there was a section";
        model_.Erase(section);
        return {};
    }

    std::string Delete(std::string_view section, std::string_view key) {
        Section* first = model_.First(section);
        bool present = first && std::any_of(first->Keys.begin(), first->Keys.end(), [&](const auto& k) {
                           return model_.Fold(k.first) == model_.Fold(Trim(key));
                       });
        // The document must report a key exactly when the first section of that name holds one
        // under the folded name.
        if (document_.DeleteKey(section, key) != present)
            return "a deletion reports wrongly whether there was a key";
        model_.Delete(section, key);
        return {};
    }

    // The document as it is, and as a new read of its bytes, against the model.
    std::string Check() {
        std::string problem = Compare(document_, model_);
        if (!problem.empty())
            return "in the session: " + problem;
        std::string bytes = document_.Bytes();
        // A fresh read uses the model's current kind, which is UTF-8 folding after a re-encoding.
        // It must keep the bytes and read the same as the model.
        IniDocument again(bytes, MakeCodec(model_.Kind()));
        if (again.Bytes() != bytes)
            return "a written file does not keep its bytes when read again";
        problem = Compare(again, model_);
        return problem.empty() ? "" : "read again: " + problem;
    }

  private:
    // Splits as Model does but keeps each line's break with the line, so a changed break counts as
    // a changed line; a last line without a break keeps none.
    static std::vector<std::string> Lines(const std::string& bytes) {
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

    // Either one line changed in place, or up to two lines inserted, with the
    // old last line perhaps given a line break.
    static bool OtherLinesKept(const std::string& before, const std::string& after) {
        std::vector<std::string> a = Lines(before), b = Lines(after);
        // With the same count, at most one line may differ, as when a value changes in place.
        if (a.size() == b.size()) {
            int changed = 0;
            for (size_t i = 0; i < a.size(); ++i)
                changed += a[i] != b[i];
            return changed <= 1;
        }
        // Otherwise the old lines must appear in order among the new ones, with at most two extra.
        // The old last line may show up as the start of a new line. For example, "x=1" becomes
        // "x=1\n" when "y=2" is added after it.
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

    Model model_;
    IniDocument document_;
    std::string original_;
};

// UTF-16 bytes come back from UTF-8 unchanged, odd or not.
inline std::string CheckUtf16(std::string_view bytes, bool bigEndian) {
    std::string text;
    // Utf16ToUtf8 reports whether the length was even, and the round trip must give back the even
    // part. For example, 5 bytes must give false and then come back as their first 4.
    bool even = IniCodec::Utf16ToUtf8(bytes, bigEndian, text);
    if (even != (bytes.size() % 2 == 0))
        return "an odd UTF-16 length is not reported";
    if (IniCodec::Utf8ToUtf16(text, bigEndian) != bytes.substr(0, bytes.size() / 2 * 2))
        return "UTF-16 does not come back to its bytes";
    return {};
}

} // namespace inimodel
