#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// How a caller wants a file's bytes taken. Own: a UTF-8 BOM or valid UTF-8
// means UTF-8, anything else the ANSI code page; new files are UTF-8 with a
// BOM. Ansi: the ANSI code page (the game's CivilizationIV.ini). UTF-16 is
// taken as such under either.
enum class IniEncoding { Own, Ansi };

// The encodings a file is kept in; Ansi is the system's code page.
enum class IniForm { Utf8, Ansi, Utf16Le, Utf16Be };

// A file's encoding as its bytes show it, and the size of its byte-order mark.
struct IniLayout {
    IniForm Form = IniForm::Utf8;
    size_t Bom = 0;
};

// How a document's bytes map to the UTF-8 text its callers use, and how names
// compare. Bytes below 0x80 are ASCII in every encoding a document is held
// in, so the functions are only called for text that has other bytes. The
// defaults (all empty) suit a UTF-8 file with names compared by ASCII case.
// The static functions are portable; the ANSI code page's codec is the
// platform's (TMemIniFile).
struct IniCodec {
    // File bytes of one line (no line break) to UTF-8.
    std::function<std::string(std::string_view)> Decode;
    // UTF-8 to file bytes; false when the file's encoding cannot hold the text.
    std::function<bool(std::string_view, std::string&)> Encode;
    // A valid UTF-8 name in upper case, as the system compares names without
    // regard to case; it must upper-case ASCII letters as ASCII does.
    std::function<std::string(std::string_view)> Fold;

    static IniCodec Utf8();

    // Well-formed UTF-8: no overlong forms, surrogates or code points past
    // U+10FFFF. Plain ASCII is UTF-8.
    static bool IsUtf8(std::string_view text);

    // UTF-16 file bytes (after any BOM) to UTF-8 and back. An unpaired
    // surrogate becomes its own three-byte form (as WTF-8 does), so every
    // file comes back to the same bytes. False for an odd number of bytes.
    static bool Utf16ToUtf8(std::string_view bytes, bool bigEndian, std::string& text);
    static std::string Utf8ToUtf16(std::string_view text, bool bigEndian);

    // A BOM decides. Without one, UTF-16 shows by its NUL bytes: text that is
    // mostly ASCII has a NUL in one half of most code units, and no line of
    // an ini file in a byte encoding holds NULs. Otherwise valid UTF-8 is
    // UTF-8 for an own file, and the rest is the ANSI code page.
    static IniLayout Detect(std::string_view bytes, IniEncoding encoding);
    // The BOM a file of that form starts with, when it has one.
    static std::string_view Bom(IniForm form);
};
