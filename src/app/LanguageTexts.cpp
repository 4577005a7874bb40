/*
 * Serves interface texts from a languages file whose sections are languages and whose keys name
 * texts. A single service is created lazily; on first use it reads the file read-only. It looks
 * keys up in the current language's section and falls back to the English text passed in. Message
 * templates have any %s turned into %1 before their values are filled in. ForgetLanguageTexts
 * drops the service, so the next call builds a new one and rereads the file.
 */
#include "app/LanguageTexts.h"
#include "app/LauncherConfig.h"
#include "platform/PlatformText.h"
#include "platform/TMemIniFile.h"
#include <optional>

namespace {

// Files written before every message took numbered values.
std::string WithNumberedValue(std::string text) {
    // A template that already uses %1 is left as it is. Otherwise each %s becomes %1, so "Saved
    // %s" turns into "Saved %1" and "%s or %s" into "%1 or %1".
    if (text.find("%1") != std::string::npos)
        return text;
    // Stepping past the replaced pair keeps the search from finding the same place again.
    for (size_t at = 0; (at = text.find("%s", at)) != std::string::npos; at += 2)
        text[at + 1] = '1';
    return text;
}

std::optional<LanguageTexts> service;

} // namespace

LanguageTexts::LanguageTexts(std::string path) : path_(std::move(path)) {}

LanguageTexts::~LanguageTexts() = default;

const TMemIniFile& LanguageTexts::File() const {
    if (!file_)
        file_ = std::make_unique<const TMemIniFile>(path_, IniEncoding::Own, IniAccess::ReadOnly);
    return *file_;
}

std::string LanguageTexts::Text(const std::string& key, const std::string& english) const {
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
        // The path is taken once, when the service is built; later lookups reuse the file read
        // from it.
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
    // The platform translator set in Languages stays in place after this. It calls TextTemplate,
    // which builds a new service on demand.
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
