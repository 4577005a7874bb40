/*
 * Gives the player texts through a translator kept in a function-local static, falling back to the
 * English text, then fills %1 to %9 with FillPlaceholders. While the translator runs, a
 * thread-local flag set by a scope guard sends any nested PlatformText call on that thread to
 * English.
 */
#include "platform/PlatformText.h"

namespace {

PlatformTranslator& Translator() {
    static PlatformTranslator translator;
    return translator;
}

// The translator reads its language file through this layer; a text asked for
// meanwhile comes in English rather than from a translator already at work.
thread_local bool translating = false;

class Translating {
  public:
    Translating() { translating = true; }
    ~Translating() { translating = false; }
    Translating(const Translating&) = delete;
    Translating& operator=(const Translating&) = delete;
};

} // namespace

void SetPlatformTranslator(PlatformTranslator translator) {
    Translator() = std::move(translator);
}

std::string PlatformText(const std::string& key, const std::string& english,
                         const std::vector<std::string>& values) {
    const PlatformTranslator& translator = Translator();
    if (!translator || translating)
        return FillPlaceholders(english, values);
    // The destructor clears the flag even when the translator throws.
    const Translating guard;
    return FillPlaceholders(translator(key, english), values);
}

std::string FillPlaceholders(const std::string& text, const std::vector<std::string>& values) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char digit = i + 1 < text.size() ? text[i + 1] : '\0';
        // With values {"a","b"}, "%2" gives n=1 and becomes "b"; "%0", "%x" or a final "%" gives
        // values.size() and is copied as it is.
        const size_t n = digit >= '1' && digit <= '9' ? static_cast<size_t>(digit - '1') : values.size();
        if (text[i] == '%' && n < values.size()) {
            out += values[n];
            // Skips the digit just consumed.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
