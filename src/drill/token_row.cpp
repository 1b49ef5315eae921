/*
 * Lays the tokens out one after another, each placed from the position and box of the one before,
 * with the template as the start.
 */
#include "drill/token_row.h"

namespace tavrimo::drill {

std::vector<Placement> layoutTokenRow(const TokenBox& templateBox, Placement templatePlace,
                                      std::span<const TokenBox> tokens, float lineEnd) {
    std::vector<Placement> places;
    places.reserve(tokens.size());
    const float margin = templatePlace.left + templateBox.width;
    Placement before = templatePlace;
    TokenBox beforeBox = templateBox;
    for (const TokenBox& token : tokens) {
        Placement place{before.left + beforeBox.width, before.top};
        if (token.isWord && place.left + token.width > lineEnd)
            place = {margin, before.top + beforeBox.height};
        // Only the left moves here, so opening blanks keep the top of the first line.
        if (places.empty() && token.openingBlanks) place.left = margin - token.width;
        places.push_back(place);
        before = place;
        beforeBox = token;
    }
    return places;
}

} // namespace tavrimo::drill
