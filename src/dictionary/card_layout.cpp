/*
 * Builds a dictionary card's layout. It picks an inflection label from a word form's ending and
 * flows the meaning's parts, one per character, after a template part with line breaking. It sizes
 * the card around the meaning, an optional phrase and an optional note, and places it beside a
 * word or at the pointer. fitCard lays the meaning out once, and a second time when a note is
 * wider than the default wrap limit.
 */
#include "dictionary/card_layout.h"

#include "forms/line_breaking.h"

#include <algorithm>

namespace tavrimo::dictionary {

namespace {

bool holds(rt::TextView text, rt::TextView part) {
    return text.find(part) != rt::TextView::npos;
}

} // namespace

std::optional<rt::Text> inflectionRow(rt::TextView w, rt::TextView meaning) {
    std::optional<rt::Text> row;
    // Each later rule overwrites an earlier match, so the last matching one wins: "added" gets the
    // past row and "bigger" the comparative row. A match on "d ", "s " or "ing " finds the ending
    // before a blank inside a multi-word form.
    if (w.ends_with(u"d") || holds(w, u"d ")) row = u"过去式/过去分词：";
    if (w.ends_with(u"s") || holds(w, u"s ")) {
        // Both letters are sought anywhere in the meaning text, and a meaning that starts with "v"
        // puts the third-person label first.
        const bool both = holds(meaning, u"n") && holds(meaning, u"v");
        if (meaning.starts_with(u"v"))
            row = both ? u"第三人称单数/复数：" : u"第三人称单数：";
        else
            row = both ? u"复数/第三人称单数：" : u"复数：";
    }
    if (w.ends_with(u"ing") || holds(w, u"ing ")) row = u"现在分词：";
    if (w.ends_with(u"er")) row = u"比较级：";
    if (w.ends_with(u"est")) row = u"最高级：";
    return row;
}

rt::Text inflectionNote(rt::TextView row, rt::TextView w) {
    return u"（" + rt::Text(row) + rt::Text(w) + u"）";
}

MeaningLayout layOutMeaning(const Box& templatePart, rt::TextView meaning, std::span<const Extent> parts,
                            float wrapLimit, float phraseHeight, float s) {
    MeaningLayout layout;
    layout.parts.reserve(parts.size());
    // The characters the parts show (a part without one counts as a letter).
    rt::Text text(meaning.substr(0, std::min(meaning.size(), parts.size())));
    // Trimming or padding the text to one character per part keeps the line breaker's indices
    // equal to part indices.
    text.resize(parts.size(), u'x');
    const float firstLeft = templatePart.right();
    const forms::MeasurePiece measure = [&](rt::TextView piece) {
        // The piece is a view into text, so its offset from text's start is the index of its first
        // part.
        const auto at = static_cast<size_t>(piece.data() - text.data());
        double width = 0;
        for (size_t k = at; k < at + piece.size(); ++k)
            width += parts[k].width;
        return width;
    };
    // Lines get the wrap limit less the first part's left, since every line starts there.
    const std::vector<forms::TextLine> lines = forms::breakLines(text, wrapLimit - firstLeft, measure);
    Box before = templatePart;
    size_t line = 0;
    for (size_t k = 0; k < parts.size(); ++k) {
        Box part{before.right(), before.top, parts[k].width, parts[k].height};
        if (k == 0) {
            part.left = firstLeft;
        } else if (line + 1 < lines.size() && k == lines[line + 1].begin) {
            ++line;
            part.top = before.top + before.height;
            part.left = firstLeft;
        }
        layout.parts.push_back(part);
        before = part;
    }
    layout.blockBottom = before.bottom();
    // With no parts the first top falls back to the template's top.
    layout.firstTop = layout.parts.empty() ? templatePart.top : layout.parts.front().top;
    // With s = 1, a block ending at 1200 and a phrase 240 high, the phrase starts at 1290 and its
    // meaning at 1560.
    layout.phraseTop = layout.blockBottom + 90 * s;
    layout.phraseMeaningTop = layout.phraseTop + phraseHeight + 30 * s;
    return layout;
}

CardFit fitCard(const CardFitInput& in) {
    const float s = in.s;
    CardFit fit;

    // FitCardToMeaning
    fit.wrapLimit = 1800 * s;
    fit.meaning = layOutMeaning(in.templatePart, in.meaning, in.parts, fit.wrapLimit, in.phraseHeight, s);
    const float phraseMeaningBottom = fit.meaning.phraseMeaningTop + in.phraseMeaningHeight;
    fit.cardWidth = in.cardWidth;
    // The phrase adds 90 scaled twips below its meaning; without it the card ends 147 below the
    // parts.
    fit.cardHeight = in.phraseShown ? phraseMeaningBottom + 90 * s : fit.meaning.blockBottom + 147 * s;
    if (in.phraseShown) fit.cardWidth = std::max(fit.cardWidth, in.phraseLeft + in.phraseWidth + 118 * s);

    // FitCardToNote
    if (in.noteWidth) {
        // A note wider than 1800 scaled twips widens the wrap limit, and the meaning is laid out
        // again to that width.
        if (*in.noteWidth > fit.wrapLimit) {
            fit.wrapLimit = *in.noteWidth;
            fit.meaning =
                layOutMeaning(in.templatePart, in.meaning, in.parts, fit.wrapLimit, in.phraseHeight, s);
        }
        fit.noteWidth = *in.noteWidth;
        fit.cardWidth = std::max(fit.cardWidth, in.noteLeft + fit.noteWidth + 45 * s);
        // The note goes under whichever block is lowest, the phrase's meaning when shown or else
        // the parts.
        const float under =
            in.phraseShown ? fit.meaning.phraseMeaningTop + in.phraseMeaningHeight : fit.meaning.blockBottom;
        fit.noteTop = under + 90 * s;
        fit.cardHeight = fit.noteTop + in.noteHeight + 15 * s;
    }

    // The editor over the block of parts.
    fit.editorWidth = fit.cardWidth - in.editorLeft - 30 * s;
    // The editor spans the parts from the first line's top to the last line's bottom.
    fit.editorHeight = fit.meaning.blockBottom - fit.meaning.firstTop;
    return fit;
}

CardPosition placeBesideWord(const Box& word, float cardWidth, float windowWidth, float s) {
    CardPosition at{word.right() + 60 * s, word.bottom() + 60 * s};
    // With s = 1, a word ending at 9000, a card 3000 wide and a window 11000 wide, 9060 + 3000
    // overflows, so the card moves to 3220 left of the word's left.
    if (at.left + cardWidth > windowWidth) at.left = word.left - cardWidth - 220 * s;
    return at;
}

CardPosition placeAtPointer(float x, float y, float cardWidth, float cardHeight, float windowWidth,
                            float windowHeight, float s, bool clampToWindow) {
    CardPosition at{x + 230 * s, y + 230 * s};
    if (at.left + cardWidth > windowWidth) at.left = x - cardWidth;
    // A card too tall below the pointer goes above it, 210 scaled twips clear of the pointer.
    if (at.top + cardHeight > windowHeight) at.top = y - 210 * s - cardHeight;
    if (clampToWindow) {
        // Without clamping, a flipped card can start at a negative left or top.
        at.left = std::max(at.left, 0.0f);
        at.top = std::max(at.top, 0.0f);
    }
    return at;
}

} // namespace tavrimo::dictionary
