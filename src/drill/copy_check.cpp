/*
 * Decides when a copy-typing attempt is ready to check and compares it with the word, ignoring
 * letter case.
 */
#include "drill/copy_check.h"

namespace tavrimo::drill {

bool isTerminator(char16_t c) {
    return c == u' ' || c == u',' || c == u'.' || c == u'?' || c == u'!';
}

bool endsAttempt(rt::TextView typed, rt::TextView word) {
    // The text before the terminator must reach the word's length: for "cat", "cat " gives 3 >= 3
    // and is checked, while "ca," is not.
    return !typed.empty() && rt::Len(typed) - 1 >= rt::Len(word) && isTerminator(typed.back());
}

int firstDifference(rt::TextView typed, rt::TextView word) {
    const rt::Text a = rt::LCase(typed);
    const rt::Text b = rt::LCase(word);
    for (size_t i = 0; i < a.size(); ++i)
        if (i >= b.size() || a[i] != b[i]) return static_cast<int>(i) + 1;
    return static_cast<int>(a.size()) + 1;
}

bool spelledRight(rt::TextView typed, rt::TextView word) {
    return !typed.empty() && rt::LCase(typed) == rt::LCase(word);
}

} // namespace tavrimo::drill
