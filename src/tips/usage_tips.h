// The usage tips files help\<n>.knt, as plain rules: a "$" list whose items are the tips.
#pragma once

#include "runtime/text.h"

namespace tavrimo::tips {

// The tips text as the tips window pages through it: blanks and line breaks around the whole text are
// dropped (a rich-text file ends with one) and a missing "$" at either end is added, so that every tip
// stands between two "$" and the text ends with "$". A text with nothing in it gives "", and "$" alone
// holds no tip.
rt::Text pageableTips(rt::TextView text);

// The number of tips of a pageable text: the number of "$" less one (0 for "").
int tipCount(rt::TextView tips);

} // namespace tavrimo::tips
