/*
 * Converts between the byte encodings an ini file may be kept in and the UTF-8 text the rest of
 * the code works with, and guesses which encoding a file's bytes are in. NextCodePoint is the one
 * UTF-8 reader: IsUtf8 runs it with surrogates refused, while Utf8ToUtf16 accepts them, so the
 * three-byte surrogate forms that AppendUtf8 writes for unpaired UTF-16 units turn back into the
 * same units. Detect tries byte-order marks first, then NUL counts, then UTF-8 validity, and takes
 * the mark's length from Bom so callers can skip it.
 */
#include "platform/IniCodec.h"

namespace {
// These are compared and returned through string_view, whose length from these arrays stops at the
// closing null: three, two and two bytes.
const char Utf8Bom[] = "\xEF\xBB\xBF";
const char Utf16LeBom[] = "\xFF\xFE";
const char Utf16BeBom[] = "\xFE\xFF";

bool StartsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

// One code point from UTF-8 at pos, advancing pos; -1 for a malformed
// sequence (pos then skips one byte). Surrogates are taken only when allowed.
long NextCodePoint(std::string_view text, size_t& pos, bool surrogates) {
    auto c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80) {
        ++pos;
        return c;
    }
    size_t extra;
    unsigned long point;
    // Lead bytes 0xC0 and 0xC1 could only start overlong two-byte forms, and those past 0xF4 only
    // code points above U+10FFFF, so all of them take the malformed branch.
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1;
        point = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        extra = 2;
        point = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3;
        point = c & 0x07;
    } else {
        ++pos;
        return -1;
    }
    // The lead needs extra bytes after it: a lone 0xC3 at the end leaves size - pos == 1, which is
    // not more than extra, so it is malformed and nothing is read past the end.
    if (text.size() - pos <= extra) {
        ++pos;
        return -1;
    }
    for (size_t k = 1; k <= extra; ++k) {
        auto next = static_cast<unsigned char>(text[pos + k]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return -1;
        }
        point = (point << 6) | (next & 0x3F);
    }
    // Overlong forms and code points past U+10FFFF.
    if ((extra == 2 && point < 0x800) || (extra == 3 && point < 0x10000) || point > 0x10FFFF ||
        (!surrogates && point >= 0xD800 && point <= 0xDFFF)) {
        ++pos;
        return -1;
    }
    pos += extra + 1;
    return static_cast<long>(point);
}

void AppendUtf8(std::string& text, unsigned long point) {
    // Writes any point up to U+10FFFF, surrogates included, which is how an unpaired UTF-16 unit
    // becomes a three-byte form; for example, U+00E9 gives 0xC3 0xA9.
    if (point < 0x80) {
        text += static_cast<char>(point);
    } else if (point < 0x800) {
        text += static_cast<char>(0xC0 | (point >> 6));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        text += static_cast<char>(0xE0 | (point >> 12));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (point >> 18));
        text += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    }
}

void AppendUnit(std::string& bytes, unsigned long unit, bool bigEndian) {
    // Splits one 16-bit unit into its two bytes in the file's byte order.
    char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
}
} // namespace

// A codec with no functions: the document keeps its bytes as the text and folds names by ASCII.
IniCodec IniCodec::Utf8() {
    return IniCodec();
}

bool IniCodec::IsUtf8(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        // ASCII bytes are stepped over here without a full decode.
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        if (NextCodePoint(text, pos, false) < 0)
            return false;
    }
    return true;
}

bool IniCodec::Utf16ToUtf8(std::string_view bytes, bool bigEndian, std::string& text) {
    text.clear();
    text.reserve(bytes.size() / 2);
    size_t units = bytes.size() / 2;
    // Reads unit i from its two bytes; little-endian puts the low byte first.
    auto unit = [&](size_t i) {
        auto first = static_cast<unsigned char>(bytes[2 * i]),
             second = static_cast<unsigned char>(bytes[2 * i + 1]);
        return bigEndian ? (first << 8 | second) : (second << 8 | first);
    };
    for (size_t i = 0; i < units; ++i) {
        unsigned long u = static_cast<unsigned long>(unit(i));
        // A high surrogate joins the next unit only when that unit is a low one: D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = U+1F600. Any other surrogate falls through and is
        // written on its own.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            auto next = static_cast<unsigned long>(unit(i + 1));
            if (next >= 0xDC00 && next <= 0xDFFF) {
                AppendUtf8(text, 0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        AppendUtf8(text, u);
    }
    // An odd trailing byte is left out of the text, and the false return tells the caller.
    return bytes.size() % 2 == 0;
}

std::string IniCodec::Utf8ToUtf16(std::string_view text, bool bigEndian) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    size_t pos = 0;
    while (pos < text.size()) {
        // Surrogates are accepted so the three-byte forms written by Utf16ToUtf8 come back as
        // single units; malformed bytes become U+FFFD.
        long point = NextCodePoint(text, pos, true);
        if (point < 0)
            point = 0xFFFD;
        if (point >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600: its top ten bits, 0x3D, give D83D, and its low ten
            // bits, 0x200, give DE00.
            AppendUnit(bytes, 0xD800 + ((static_cast<unsigned long>(point) - 0x10000) >> 10), bigEndian);
            AppendUnit(bytes, 0xDC00 + ((static_cast<unsigned long>(point) - 0x10000) & 0x3FF), bigEndian);
        } else {
            AppendUnit(bytes, static_cast<unsigned long>(point), bigEndian);
        }
    }
    return bytes;
}

IniLayout IniCodec::Detect(std::string_view bytes, IniEncoding encoding) {
    // A UTF-8 mark is honoured under either IniEncoding.
    if (StartsWith(bytes, Utf8Bom))
        return {IniForm::Utf8, Bom(IniForm::Utf8).size()};
    if (StartsWith(bytes, Utf16LeBom))
        return {IniForm::Utf16Le, Bom(IniForm::Utf16Le).size()};
    if (StartsWith(bytes, Utf16BeBom))
        return {IniForm::Utf16Be, Bom(IniForm::Utf16Be).size()};
    // An odd last byte is left out here; the read then refuses the file.
    size_t units = bytes.size() / 2, first = 0, second = 0;
    for (size_t i = 0; i < units; ++i) {
        first += bytes[2 * i] == '\0';
        second += bytes[2 * i + 1] == '\0';
    }
    // A quarter of the units, and four times as many as in the other half,
    // so that text full of NULs (a file a crash filled with zeros) is no UTF-16.
    size_t enough = (units + 3) / 4;
    if (second >= enough && second >= first * 4 && second > 0)
        return {IniForm::Utf16Le, 0};
    if (first >= enough && first >= second * 4 && first > 0)
        return {IniForm::Utf16Be, 0};
    // Without a mark, UTF-8 is assumed only for an own file; NUL bytes are ASCII and pass IsUtf8.
    if (encoding == IniEncoding::Own && IsUtf8(bytes))
        return {IniForm::Utf8, 0};
    return {IniForm::Ansi, 0};
}

std::string_view IniCodec::Bom(IniForm form) {
    switch (form) {
    case IniForm::Utf8:
        return Utf8Bom;
    case IniForm::Utf16Le:
        return Utf16LeBom;
    case IniForm::Utf16Be:
        return Utf16BeBom;
    case IniForm::Ansi:
        break;
    }
    // Ansi has no mark, so its BOM is empty.
    return {};
}
