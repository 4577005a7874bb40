#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TfrmMain;
class TMemIniFile;

// The free routines of the main window. Those without a form take frmMain
// once at their top and pass it on.

// Interface language (Language.cpp)
// Reads the language file once.
void ApplyLanguage(const std::string& language);
std::vector<std::string> LanguageNames();
// The no-mod entry's caption in any language of the language file.
bool IsNoModCaption(const std::string& text);
// A message of the interface language in force; the fallback when the
// language file lacks it.
std::string LanguageText(const std::string& key, const std::string& fallback);
// The same with %1, %2, ... standing for the values, replaced in one pass so
// that a value holding "%2" stays as it is.
std::string LanguageText(const std::string& key, const std::string& fallback,
                         const std::vector<std::string>& values);
