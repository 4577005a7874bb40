#pragma once
#include <memory>
#include <string>
#include <vector>

class TMemIniFile;

// The interface language's texts, from the language file
// (KorvantaLanguages.ini). The file is read on first need, read-only, and
// kept: choosing another language reads nothing again. A message the file
// lacks is given in English; its values stand for %1, %2, ...
class LanguageTexts {
  public:
    explicit LanguageTexts(std::string path);
    ~LanguageTexts();
    LanguageTexts(const LanguageTexts&) = delete;
    LanguageTexts& operator=(const LanguageTexts&) = delete;

    void SetLanguage(const std::string& language) { language_ = language; }

    std::string Text(const std::string& key, const std::string& english) const;
    // Each placeholder filled once, so a value holding "%2" stays as it is.
    std::string Text(const std::string& key, const std::string& english,
                     const std::vector<std::string>& values) const;
    // The message with its placeholders still in it. Players' own files may
    // still write "%s" for the one value; it reads as "%1".
    std::string Template(const std::string& key, const std::string& english) const;
    // A message of a named language, for the help that is shown before any
    // language is in force.
    std::string TextIn(const std::string& language, const std::string& key, const std::string& english) const;
    // A window caption: "0" when the file lacks it, as the windows have always shown.
    std::string Caption(const std::string& key) const;

    // The file's sections, one per language.
    std::vector<std::string> LanguageNames() const;
    // The no-mod entry's caption in any language of the file.
    bool IsNoModCaption(const std::string& text) const;

  private:
    const TMemIniFile& File() const;

    std::string path_;
    std::string language_;
    mutable std::unique_ptr<const TMemIniFile> file_;
};

// The program's one service, over LanguagesIniPath().
LanguageTexts& Languages();
// The next use reads the language file again, as a new process would: for
// tests and benchmarks that change program folders or files.
void ForgetLanguageTexts();

// Shortcuts to the service's messages in the language in force.
std::string Text(const std::string& key, const std::string& english);
std::string Text(const std::string& key, const std::string& english, const std::vector<std::string>& values);
std::string TextTemplate(const std::string& key, const std::string& english);
// A message naming several values for its one placeholder: each stands in
// the template's own quotes, whatever the language writes around "%1".
std::string TextWithNames(const std::string& key, const std::string& english,
                          const std::vector<std::string>& names);
std::vector<std::string> LanguageNames();
bool IsNoModCaption(const std::string& text);
