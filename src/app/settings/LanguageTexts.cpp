/*
 * Looks up interface messages by key in the language file, falling back to the English text the
 * caller passes, and fills or reshapes their placeholders. A LanguageTexts opens its TMemIniFile
 * read-only on the first lookup, keeps it, and reads from the section named by language_. A
 * process-wide instance held in an optional is built on the first call to Languages() and dropped
 * by ForgetLanguageTexts, so the next call opens the file again. The free functions all go through
 * Languages(). Template turns an old "%s" into "%1" before Text fills values, and TextWithNames
 * repeats the marks around "%1" for each name.
 */
#include "app/settings/LanguageTexts.h"
#include "app/settings/LauncherConfig.h"
#include "platform/PlatformText.h"
#include "platform/TMemIniFile.h"
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <optional>

namespace {

// Files written before every message took numbered values.
std::string WithNumberedValue(std::string text) {
    // A message that already has "%1" is left alone, so only texts without a numbered placeholder
    // are rewritten; e.g. "Cannot open %s" becomes "Cannot open %1".
    if (text.find("%1") != std::string::npos)
        return text;
    // Only the letter after each '%' is overwritten, in place, and stepping by 2 moves past the
    // pair just changed.
    for (size_t at = 0; (at = text.find("%s", at)) != std::string::npos; at += 2)
        text[at + 1] = '1';
    return text;
}

// Empty until Languages() first runs; ForgetLanguageTexts resets it, so the next call builds it
// again.
std::optional<LanguageTexts> service;

// Blanks, ASCII punctuation but the sentence's own, and the quotation marks
// other languages write: « » “ ” „. The length of the one at pos, or 0.
size_t MarkLength(const std::string& text, size_t pos) {
    // Read as unsigned, so bytes of a UTF-8 sequence compare as 0x80 and above instead of reaching
    // isalnum as negative values.
    const unsigned char c = text[pos];
    if (c < 0x80)
        return !std::isalnum(c) && c != '.' && c != ',' ? 1 : 0;
    // Above ASCII, a mark is one of these two- or three-byte UTF-8 quotation marks; any other
    // byte, such as a letter of another script, gives 0.
    for (const char* quote : {"\xC2\xAB", "\xC2\xBB", "\xE2\x80\x9C", "\xE2\x80\x9D", "\xE2\x80\x9E"})
        if (text.compare(pos, std::strlen(quote), quote) == 0)
            return std::strlen(quote);
    return 0;
}

// The length of the mark that ends just before end, or 0.
size_t MarkEndingAt(const std::string& text, size_t end) {
    // Tries lengths 1 to 3 and accepts one only when a mark starting that far back ends exactly at
    // end. For a three-byte quote, lengths 1 and 2 start on trailing bytes and give 0, and 3
    // matches. The test n <= end keeps end - n from going below zero.
    for (size_t n = 1; n <= 3 && n <= end; ++n)
        if (MarkLength(text, end - n) == n)
            return n;
    return 0;
}

} // namespace

LanguageTexts::LanguageTexts(std::string path) : path_(std::move(path)) {}

LanguageTexts::~LanguageTexts() = default;

const TMemIniFile& LanguageTexts::File() const {
    // Built on the first lookup through any const method, which is why the member is mutable;
    // later calls reuse the parsed file, even after SetLanguage.
    if (!file_)
        file_ = std::make_unique<const TMemIniFile>(path_, IniEncoding::Own, IniAccess::ReadOnly);
    return *file_;
}

std::string LanguageTexts::Text(const std::string& key, const std::string& english) const {
    // Reads the section of language_; the English text is returned when the key is missing.
    return File().ReadString(language_, key, english);
}

std::string LanguageTexts::Text(const std::string& key, const std::string& english,
                                const std::vector<std::string>& values) const {
    return FillPlaceholders(Template(key, english), values);
}

std::string LanguageTexts::Template(const std::string& key, const std::string& english) const {
    return WithNumberedValue(Text(key, english));
}

std::string LanguageTexts::TextIn(const std::string& language, const std::string& key,
                                  const std::string& english) const {
    // Ignores language_, so a section can be read before any language is set.
    return File().ReadString(language, key, english);
}

std::string LanguageTexts::Caption(const std::string& key) const {
    return Text(key, "0");
}

std::vector<std::string> LanguageTexts::LanguageNames() const {
    return File().ReadSections();
}

bool LanguageTexts::IsNoModCaption(const std::string& text) const {
    const TMemIniFile& file = File();
    for (const std::string& language : file.ReadSections())
        if (file.ValueExists(language, "NoMod") && file.ReadString(language, "NoMod", "") == text)
            return true;
    return false;
}

LanguageTexts& Languages() {
    if (!service) {
        // The language file itself is not opened here but on the first lookup.
        service.emplace(LanguagesIniPath());
        // The platform's messages follow the interface language too. Set once
        // only: the translator itself may make the next service, and must not
        // be replaced while it runs.
        static bool platformTranslated = false;
        if (!platformTranslated) {
            platformTranslated = true;
            SetPlatformTranslator(TextTemplate);
        }
    }
    return *service;
}

void ForgetLanguageTexts() {
    service.reset();
}

std::string Text(const std::string& key, const std::string& english) {
    return Languages().Text(key, english);
}

std::string Text(const std::string& key, const std::string& english, const std::vector<std::string>& values) {
    return Languages().Text(key, english, values);
}

std::string TextTemplate(const std::string& key, const std::string& english) {
    return Languages().Template(key, english);
}

std::vector<std::string> LanguageNames() {
    return Languages().LanguageNames();
}

bool IsNoModCaption(const std::string& text) {
    return Languages().IsNoModCaption(text);
}

std::string TextWithNames(const std::string& key, const std::string& english,
                          const std::vector<std::string>& names) {
    // Only the first "%1" is widened, and an old "%s" has already become "%1".
    std::string text = TextTemplate(key, english);
    const size_t at = text.find("%1");
    if (at == std::string::npos)
        return text;
    // open and close start at the placeholder's edges and grow outward over marks.
    size_t open = at, close = at + 2;
    // E.g. in `Mods “%1” not found`, open moves back over the quote (3 bytes) and the blank (1),
    // then stops at 's'.
    for (size_t n; open > 0 && (n = MarkEndingAt(text, open)) > 0;)
        open -= n;
    for (size_t n; close < text.size() && (n = MarkLength(text, close)) > 0;)
        close += n;
    // The blanks are trimmed only from the outer ends. In the example, before is “ and after is ”.
    std::string before = text.substr(open, at - open), after = text.substr(at + 2, close - at - 2);
    before.erase(0, before.find_first_not_of(' '));
    after.erase(after.find_last_not_of(' ') + 1);
    std::string joined;
    for (size_t i = 0; i < names.size(); ++i)
        joined += (i ? after + ", " + before : "") + names[i];
    text.replace(at, 2, joined);
    return text;
}
