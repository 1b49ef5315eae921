// Fonts of the forms model on Linux: the design's font names mapped onto installed faces, sizes in whole
// pixels as the classic font system rounds them, the phonetic font drawn through its character map, and
// the one text layout that both measuring and painting use, so that an auto-sized label always holds
// its text.
#pragma once

#include "forms/types.h"

#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <unordered_map>
#include <vector>

namespace forms::qt {

class FontBook {
public:
    explicit FontBook(int dpi = 96) : dpi_(dpi > 0 ? dpi : 96) {}

    // The logical dots per inch that turn points into pixels; a change forgets the fonts made so far.
    void setDpi(int dpi);
    int dpi() const { return dpi_; }

    // The Qt font that draws `font` (made once per distinct font).
    const QFont& font(const Font& font);

    // The faces that stand in for a design font name, best first; a CJK face always comes last so that
    // Chinese text has glyphs whatever the Latin face.
    static QStringList familiesFor(const QString& name);
    // True for the phonetic font ("pron").
    static bool isPhonetic(const Font& font);
    // The text as the font shows it: the phonetic font's ASCII notation becomes its IPA symbols; in the
    // Song faces (宋体, 新宋体) a blank takes half the room of a Chinese character, as it does there, and
    // the black square "■" (the mask over hidden text) takes a Chinese character's whole cell, as it does
    // there: it comes back as kCellSquare, which advance() and drawText() know.
    static QString displayText(const Font& font, TextView text);
    static constexpr char16_t kCellSquare = u'\uFDD0';

    // The width of a line of display text, and the line drawn with its baseline at `at` in the painter's
    // pen, in `font`.
    static double advance(const QFont& font, const QString& line);
    static void drawText(QPainter& p, const QFont& font, QPointF at, const QString& line);

    // The height of one line of text: its ascent and descent together, rounded up to whole pixels, as
    // Qt's own text layout (the edit boxes) steps its lines, so that a box as high as N lines of labels
    // shows N lines of its text.
    static int lineHeightPx(const QFont& font);

    // A text of the model broken into lines of display text: at CR LF, CR and LF, and when wrapPx > 0
    // also where forms::breakLines breaks a paragraph that would pass wrapPx.
    struct Layout {
        std::vector<QString> lines;
        double widthPx = 0; // the widest line
        int lineHeightPx = 0;
        int ascentPx = 0;
    };
    static Layout layout(const Font& font, const QFont& qfont, TextView text, double wrapPx);
    // The Song faces take one em a line, their stand-in more: lines that would not fit a box in the
    // stand-in's steps are stepped one em apart, as the faces it stands in for step them, with the
    // baseline as far below the line's top as the stand-in's Chinese ink reaches above it. False (the
    // layout unchanged) for other faces, or when the lines fit or would not fit even so.
    static bool fitSongLines(const Font& font, const QFont& qfont, int boxHeightPx, Layout& layout);

private:
    int dpi_;
    std::unordered_map<std::u16string, QFont> cache_;
};

} // namespace forms::qt
