#pragma once
#include <functional>
#include <string>
#include <vector>

// The texts this layer gives the player (its errors and their reasons), each
// asked for by a key and its English text. The program may put them in its
// interface language; %1, %2, ... stand for the values.

// The key's text with its placeholders still in it, or the English text when
// there is none.
using PlatformTranslator = std::function<std::string(const std::string& key, const std::string& english)>;

// Set once by the program; until then, and without one, every text is English.
void SetPlatformTranslator(PlatformTranslator translator);

std::string PlatformText(const std::string& key, const std::string& english,
                         const std::vector<std::string>& values = {});

// Each %1 to %9 replaced in one pass, so a value holding "%2" stays as it is;
// a placeholder without a value stays too.
std::string FillPlaceholders(const std::string& text, const std::vector<std::string>& values);
