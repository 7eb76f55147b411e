#include "game/foundation/Translate.h"

#include <algorithm>
#include <array>

namespace Quarn {

std::string Tr(std::string_view english) { return std::string(english); }

std::string TrN(std::string_view singular, std::string_view plural, long n) {
    return std::string(n == 1 ? singular : plural);
}

std::string TrC(std::string_view, std::string_view english) { return std::string(english); }

std::string Format(std::string_view text, std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('{', at);
        const size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) break;
        out.append(text.substr(at, open - at));
        const std::string_view name = text.substr(open + 1, close - open - 1);
        const auto* value =
            std::find_if(values.begin(), values.end(), [name](const auto& v) { return v.first == name; });
        if (value != values.end())
            out.append(value->second);
        else
            out.append(text.substr(open, close - open + 1));
        at = close + 1;
    }
    out.append(text.substr(std::min(at, text.size())));
    return out;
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
