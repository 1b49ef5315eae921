/*
 * Trims blanks and line breaks from the ends of a tips text and closes it with "$" at both ends,
 * then counts the tips as the number of "$" less one.
 */
#include "tips/usage_tips.h"

#include <algorithm>

namespace tavrimo::tips {

namespace {
bool isFiller(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}
} // namespace

rt::Text pageableTips(rt::TextView text) {
    while (!text.empty() && isFiller(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isFiller(text.back()))
        text.remove_suffix(1);
    if (text.empty()) return {};
    rt::Text tips(text);
    // For example, "a$b" becomes "$a$b$", which has three separators and so two tips.
    if (tips.front() != u'$') tips.insert(tips.begin(), u'$');
    if (tips.back() != u'$') tips.push_back(u'$');
    return tips;
}

int tipCount(rt::TextView tips) {
    const auto separators = std::count(tips.begin(), tips.end(), u'$');
    return separators > 0 ? static_cast<int>(separators) - 1 : 0;
}

} // namespace tavrimo::tips
