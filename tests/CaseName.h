#pragma once

#include <cctype>
#include <string>

// A case's name for the test list, made from its description: each word
// capitalised, only ASCII letters and digits kept; index when none is left.
inline std::string CaseName(const std::string& what, size_t index) {
    std::string name;
    bool wordStart = true;
    for (unsigned char ch : what) {
        if (std::isalnum(ch) && ch < 0x80) {
            name += wordStart ? static_cast<char>(std::toupper(ch)) : static_cast<char>(ch);
            wordStart = false;
        } else if (ch != '\'') {
            wordStart = true;
        }
    }
    return name.empty() ? "Case" + std::to_string(index) : name;
}
