/*
 * Turns the asked-for mode and the book into the mode that is laid out and the mode kept as the
 * preference, and builds the captions of the three reveal labels for modes 3 to 5.
 */
#include "translation/translation_mode.h"

#include "pagelayout/page_layout.h"
#include "runtime/convert.h"

namespace translation {

ModeChoice chooseMode(const forms::Value& pim, const forms::Value& book) {
    ModeChoice choice;
    std::optional<int16_t> asked;
    if (!pim.isEmpty())
        if (const std::optional<double> number = pim.toNumber())
            if (const std::optional<int16_t> mode = rt::CInt(*number); mode && *mode >= 1 && *mode <= 5)
                asked = *mode;
    choice.mode = asked.value_or(pagelayout::kModeContrast);
    const std::optional<double> bookNumber = book.toNumber();
    // A book that is no number overrides even a valid asked mode, yet the preference still keeps
    // it: pim 4 with such a book lays out mode 2 and keeps 4.
    if (!bookNumber || (choice.mode == pagelayout::kModeOriginal && *bookNumber == 1))
        choice.mode = pagelayout::kModeContrast;
    choice.preference = asked.value_or(choice.mode);
    return choice;
}

std::optional<std::array<rt::Text, 3>> modeCaptions(int mode) {
    if (mode < pagelayout::kModeRevealChinese || mode > pagelayout::kModeRevealAll) return std::nullopt;
    static constexpr std::u16string_view names[] = {u"点出中文", u"点出英文", u"点出全部"};
    std::array<rt::Text, 3> captions;
    for (int k = 0; k < 3; ++k) {
        const rt::Text name(names[k]);
        // Label k names mode k + 3, so mode 4 gives " 点出中文 ", "[点出英文]" and " 点出全部 ".
        captions[static_cast<size_t>(k)] = (k + 3 == mode) ? u"[" + name + u"]" : u" " + name + u" ";
    }
    return captions;
}

} // namespace translation
