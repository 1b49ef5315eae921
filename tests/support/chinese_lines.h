// The rule of Chinese typesetting that every wrapped text keeps, as a check on lines already broken: no
// line but the first starts with a closing mark, no line but the last ends with an opening mark.
#pragma once

#include "runtime/text.h"

#include <string>
#include <vector>

namespace testsupport {

inline constexpr std::u16string_view kLineNeverStartsWith = u"，。、；：？！）】」』”’…";
inline constexpr std::u16string_view kLineNeverEndsWith = u"（【「『“‘";

// The lines that break the rule, one description each ("line 3 starts with “。”: ..."); empty when
// none does. The lines are given as they are shown, without the blanks dropped at their breaks.
inline std::vector<std::string> lineRuleFaults(const std::vector<rt::Text>& lines) {
    std::vector<std::string> faults;
    auto shown = [&](size_t k) {
        return "line " + std::to_string(k + 1) + " [" + rt::toUtf8(lines[k]) + "]";
    };
    for (size_t k = 0; k < lines.size(); ++k) {
        const rt::Text& line = lines[k];
        const size_t first = line.find_first_not_of(u' ');
        const size_t last = line.find_last_not_of(u' ');
        if (first == rt::Text::npos) continue;
        if (k > 0 && kLineNeverStartsWith.find(line[first]) != std::u16string_view::npos)
            faults.push_back(shown(k) + " starts with a closing mark");
        if (k + 1 < lines.size() && kLineNeverEndsWith.find(line[last]) != std::u16string_view::npos)
            faults.push_back(shown(k) + " ends with an opening mark");
    }
    return faults;
}

} // namespace testsupport
