#pragma once

#include "core/text.h"

namespace core {

// Chooses a language for one test and puts the one before back: every other
// test reads the Japanese texts.
class LanguageScope {
public:
    explicit LanguageScope(Language language) : fBefore(CurrentLanguage()) { SetLanguage(language); }
    ~LanguageScope() { SetLanguage(fBefore); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    Language fBefore;
};

}  // namespace core
