#include "game/foundation/Translate.h"

#include <array>

namespace Quarn {

std::string Tr(std::string_view english) { return std::string(english); }

std::string TrN(std::string_view singular, std::string_view plural, long n) {
    return std::string(n == 1 ? singular : plural);
}

std::span<const ShippedLanguage> ShippedLanguages() {
    static constexpr std::array<ShippedLanguage, 11> kLanguages{{
        {"en", "English"},
        {"es", "Español"},
        {"pt-BR", "Português (Brasil)"},
        {"fr", "Français"},
        {"de", "Deutsch"},
        {"it", "Italiano"},
        {"ru", "Русский"},
        {"tr", "Türkçe"},
        {"ja", "日本語"},
        {"ko", "한국어"},
        {"zh-CN", "简体中文"},
    }};
    return kLanguages;
}

}  // namespace Quarn
