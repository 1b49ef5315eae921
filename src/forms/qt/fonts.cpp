#include "forms/qt/fonts.h"

#include "forms/line_breaking.h"
#include "runtime/phonetic_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace forms::qt {

namespace {

const QString kCjkFace = QStringLiteral("WenQuanYi Micro Hei");

// The blank of the Song faces is half as wide as a Chinese character, as every half-width character of
// theirs is; the stand-in's own blank is much narrower, so their blanks are drawn as en spaces (half an
// em). Designs rely on it: a link laid over blanks in a caption covers them exactly.
constexpr char16_t kEnSpace = u'\u2002';

// The mask over hidden text. The Song faces give it a Chinese character's cell; the stand-in face's
// own square is narrower and much smaller.
constexpr char16_t kBlackSquare = u'\u25A0';

// The width of a Chinese character's cell: the font's size in pixels.
double cellPx(const QFont& font) {
    return font.pixelSize() > 0 ? font.pixelSize() : QFontMetricsF(font).horizontalAdvance(QChar(0x4E2D));
}

// The width of a line of display text in a font's metrics; a cell square takes a Chinese character's
// cell.
double advanceIn(const QFontMetricsF& fm, double cell, const QString& line) {
    const qsizetype squares = line.count(QChar(FontBook::kCellSquare));
    if (squares == 0) return fm.horizontalAdvance(line);
    double width = squares * cell;
    for (const QString& piece : line.split(QChar(FontBook::kCellSquare), Qt::SkipEmptyParts))
        width += fm.horizontalAdvance(piece);
    return width;
}

bool isSongFace(const Text& name) {
    const QString key = QString::fromStdU16String(name).trimmed().toLower();
    return key == QStringLiteral("宋体") || key == QStringLiteral("新宋体") ||
           key == QStringLiteral("simsun") || key == QStringLiteral("nsimsun");
}

bool isCjk(QChar c) {
    return c.unicode() >= 0x2E80;
}

bool containsCjk(const QString& s) {
    return std::any_of(s.begin(), s.end(), [](QChar c) { return isCjk(c); });
}

// Keeps the faces that are installed; the CJK face is added last in any case.
QStringList installed(std::initializer_list<const char*> faces) {
    QStringList out;
    for (const char* f : faces) {
        const QString face = QString::fromLatin1(f);
        if (QFontDatabase::hasFamily(face)) out << face;
    }
    if (!out.contains(kCjkFace)) out << kCjkFace;
    return out;
}

} // namespace

void FontBook::setDpi(int dpi) {
    dpi = dpi > 0 ? dpi : 96;
    if (dpi == dpi_) return;
    dpi_ = dpi;
    cache_.clear();
}

QStringList FontBook::familiesFor(const QString& name) {
    const QString key = name.trimmed().toLower();
    if (key == QStringLiteral("pron")) return installed({"DejaVu Sans"});
    if (containsCjk(key) || key == QStringLiteral("simsun") || key == QStringLiteral("nsimsun") ||
        key == QStringLiteral("simhei") || key == QStringLiteral("kaiti") ||
        key == QStringLiteral("fangsong") || key == QStringLiteral("microsoft yahei"))
        return installed({});
    if (key == QStringLiteral("times new roman") || key == QStringLiteral("times") ||
        key == QStringLiteral("ms serif") || key == QStringLiteral("georgia"))
        return installed({"Liberation Serif", "DejaVu Serif"});
    if (key == QStringLiteral("courier new") || key == QStringLiteral("courier") ||
        key == QStringLiteral("fixedsys") || key == QStringLiteral("lucida console") ||
        key == QStringLiteral("consolas"))
        return installed({"Liberation Mono", "DejaVu Sans Mono"});
    if (key == QStringLiteral("arial") || key == QStringLiteral("tahoma") ||
        key == QStringLiteral("ms sans serif") || key == QStringLiteral("microsoft sans serif") ||
        key == QStringLiteral("verdana") || key == QStringLiteral("segoe ui") ||
        key == QStringLiteral("system") || key == QStringLiteral("helvetica"))
        return installed({"Liberation Sans", "DejaVu Sans"});
    QStringList out;
    if (QFontDatabase::hasFamily(name)) out << name;
    out << installed({"DejaVu Sans"});
    return out;
}

bool FontBook::isPhonetic(const Font& font) {
    const Text& n = font.name;
    return n.size() == 4 && (n[0] | 0x20) == u'p' && (n[1] | 0x20) == u'r' && (n[2] | 0x20) == u'o' &&
           (n[3] | 0x20) == u'n';
}

QString FontBook::displayText(const Font& font, TextView text) {
    if (isPhonetic(font)) return QString::fromStdU16String(rt::phoneticToDisplay(text));
    QString shown = QString::fromStdU16String(std::u16string(text));
    if (isSongFace(font.name)) {
        shown.replace(QLatin1Char(' '), QChar(kEnSpace));
        shown.replace(QChar(kBlackSquare), QChar(kCellSquare));
    }
    return shown;
}

double FontBook::advance(const QFont& font, const QString& line) {
    return advanceIn(QFontMetricsF(font), cellPx(font), line);
}

void FontBook::drawText(QPainter& p, const QFont& font, QPointF at, const QString& line) {
    if (!line.contains(QChar(kCellSquare))) {
        p.drawText(at, line);
        return;
    }
    const QFontMetricsF fm(font);
    const double cell = cellPx(font);
    // The square as the Song faces draw it: five sixths of the cell, in the middle of the cell's width
    // and of the height a Chinese character takes above and just below the baseline.
    const double side = std::round(cell * 5 / 6);
    const QColor colour = p.pen().color();
    double x = at.x();
    qsizetype start = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != QChar(kCellSquare)) continue;
        const QString piece = line.mid(start, i - start);
        if (!piece.isEmpty()) {
            p.drawText(QPointF(x, at.y()), piece);
            x += fm.horizontalAdvance(piece);
        }
        if (i < line.size()) {
            const double left = std::round(x + (cell - side) / 2);
            const double top = std::round(at.y() - cell * 0.375 - side / 2);
            p.fillRect(QRectF(left, top, side, side), colour);
            x += cell;
        }
        start = i + 1;
    }
}

const QFont& FontBook::font(const Font& f) {
    std::u16string key = f.name;
    key += u'|';
    const auto sizeBits = static_cast<uint32_t>(std::lround(f.size * 1000.0f));
    key += static_cast<char16_t>(sizeBits & 0xFFFF);
    key += static_cast<char16_t>(sizeBits >> 16);
    key += static_cast<char16_t>((f.bold ? 1 : 0) | (f.italic ? 2 : 0) | (f.underline ? 4 : 0) |
                                 (f.strikethrough ? 8 : 0) | 0x100);
    const auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;

    QFont q;
    q.setFamilies(familiesFor(QString::fromStdU16String(f.name)));
    // Whole pixels, as the classic font system rounds a point size for the screen.
    q.setPixelSize(std::max(1, static_cast<int>(std::lround(f.size * dpi_ / 72.0))));
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setStrikeOut(f.strikethrough);
    q.setStyleStrategy(QFont::PreferAntialias);
    // Whole-pixel advances and no kerning, as the classic font system draws text: a text is then exactly
    // as wide as its pieces side by side, so a label that joins the words of several labels (a phrase)
    // ends where they ended, and measuring agrees with painting to the pixel.
    q.setHintingPreference(QFont::PreferFullHinting);
    q.setKerning(false);
    return cache_.emplace(std::move(key), q).first->second;
}

int FontBook::lineHeightPx(const QFont& font) {
    const QFontMetricsF fm(font);
    return static_cast<int>(std::ceil(fm.ascent() + fm.descent() + std::max(0.0, fm.leading()) - 1e-6));
}

bool FontBook::fitSongLines(const Font& font, const QFont& qfont, int boxHeightPx, Layout& layout) {
    const auto lines = static_cast<int>(layout.lines.size());
    const int em = qfont.pixelSize();
    if (!isSongFace(font.name) || em <= 0 || lines * layout.lineHeightPx <= boxHeightPx ||
        lines * em > boxHeightPx)
        return false;
    const double inkAbove = -QFontMetricsF(qfont).tightBoundingRect(QStringLiteral("中国")).top();
    layout.lineHeightPx = em;
    layout.ascentPx = std::clamp(static_cast<int>(std::ceil(inkAbove - 1e-6)), 1, em);
    return true;
}

FontBook::Layout FontBook::layout(const Font& font, const QFont& qfont, TextView text, double wrapPx) {
    Layout out;
    out.lineHeightPx = lineHeightPx(qfont);
    out.ascentPx = QFontMetrics(qfont).ascent();
    const QFontMetricsF fm(qfont);
    const double cell = cellPx(qfont);
    // Every font but the phonetic one shows one unit for each unit of the text: its pieces are cut from
    // the text shown once.
    const bool unitForUnit = !isPhonetic(font);
    const QString shownText = unitForUnit ? displayText(font, text) : QString();
    auto shown = [&](TextView piece) {
        if (!unitForUnit) return displayText(font, piece);
        return shownText.mid(piece.data() - text.data(), static_cast<qsizetype>(piece.size()));
    };
    const MeasurePiece measure = [&](TextView piece) {
        if (unitForUnit && piece.size() == 1) { // one character: no copy of it
            const QChar c = shownText[piece.data() - text.data()];
            return c == QChar(kCellSquare) ? cell : fm.horizontalAdvance(c);
        }
        return advanceIn(fm, cell, shown(piece));
    };
    auto addLine = [&](QString line, double width) {
        out.lines.push_back(std::move(line));
        out.widthPx = std::max(out.widthPx, width);
    };
    size_t start = 0;
    const size_t n = text.size();
    for (size_t i = 0; i <= n; ++i) {
        const bool end = i == n;
        if (!end && text[i] != u'\r' && text[i] != u'\n') continue;
        const TextView paragraph = text.substr(start, i - start);
        if (wrapPx > 0) {
            for (const TextLine& line : breakLines(paragraph, wrapPx, measure))
                addLine(shown(paragraph.substr(line.begin, line.end - line.begin)), line.width);
        } else {
            QString line = shown(paragraph);
            const double width = advanceIn(fm, cell, line);
            addLine(std::move(line), width);
        }
        if (!end && text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    return out;
}

} // namespace forms::qt
