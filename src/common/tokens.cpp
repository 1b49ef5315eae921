/*
 * Cuts a text in one pass, growing each run while isLetter gives the same answer as at the run's
 * first character.
 */
#include "common/tokens.h"

namespace common {

std::vector<Token> splitTokens(rt::TextView text) {
    std::vector<Token> tokens;
    size_t start = 0;
    while (start < text.size()) {
        const bool word = isLetter(text[start]);
        // end starts one past start, so each token holds at least one character and the loop
        // always moves on.
        size_t end = start + 1;
        while (end < text.size() && isLetter(text[end]) == word)
            ++end;
        tokens.push_back({text.substr(start, end - start), word, static_cast<int>(start) + 1});
        start = end;
    }
    return tokens;
}

} // namespace common
