// Small text helpers shared by the ad manager and its adapters: a value written the way the
// log writes it, and the {0} {1} ... placeholders of a log line filled in.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "game/foundation/Logger.h"

namespace Vantor::Ads {

inline std::string AsText(const Quarn::Logger::Item& value) {
    std::string text;
    value.AppendTo(text);
    return text;
}

// `pattern` with each {i} replaced by the i-th value.
inline std::string FillIn(std::string_view pattern, std::initializer_list<Quarn::Logger::Item> values) {
    std::string out(pattern);
    size_t index = 0;
    for (const Quarn::Logger::Item& value : values) {
        // Appended, not concatenated: GCC 12 at -O3 warns falsely (-Wrestrict) on "{" + string.
        std::string mark = "{";
        mark += std::to_string(index++);
        mark += '}';
        const size_t at = out.find(mark);
        if (at != std::string::npos) out.replace(at, mark.size(), AsText(value));
    }
    return out;
}

}  // namespace Vantor::Ads
