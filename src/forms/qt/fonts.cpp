#include "forms/qt/fonts.h"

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

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c.unicode() == kEnSpace;
}

bool isSongFace(const Text& name) {
    const QString key = QString::fromStdU16String(name).trimmed().toLower();
    return key == QStringLiteral("宋体") || key == QStringLiteral("新宋体") ||
           key == QStringLiteral("simsun") || key == QStringLiteral("nsimsun");
}

bool isCjk(QChar c) {
    return c.unicode() >= 0x2E80;
}

// Punctuation that never starts a line (it stays with the character before it).
bool closesLine(QChar c) {
    static const QString closing = QStringLiteral("，。、；：？！）》」』】〕…’”,.;:!?)]");
    return closing.contains(c);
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
    if (isSongFace(font.name)) shown.replace(QLatin1Char(' '), QChar(kEnSpace));
    return shown;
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

FontBook::Layout FontBook::layout(const QFont& font, const QString& text, double wrapPx) {
    const QFontMetricsF fm(font);
    Layout out;
    out.lineHeightPx = lineHeightPx(font);
    out.ascentPx = QFontMetrics(font).ascent();

    auto addLine = [&](const QString& line) {
        out.lines.push_back(line);
        out.widthPx = std::max(out.widthPx, fm.horizontalAdvance(line));
    };
    auto wrap = [&](const QString& par) {
        const qsizetype n = par.size();
        qsizetype pos = 0;
        while (pos < n) {
            double w = 0;
            qsizetype breakAt = -1; // a break opportunity after the line's first character
            qsizetype i = pos;
            for (; i < n; ++i) {
                const QChar c = par[i];
                if (isBlank(c)) {
                    w += fm.horizontalAdvance(c);
                    breakAt = i + 1; // blanks may hang past the edge
                    continue;
                }
                if (i > pos && (isCjk(c) || isCjk(par[i - 1])) && !closesLine(c)) breakAt = i;
                w += fm.horizontalAdvance(c);
                if (w > wrapPx && i > pos) break;
            }
            if (i >= n) {
                addLine(par.mid(pos));
                break;
            }
            const qsizetype end = breakAt > pos ? breakAt : i;
            QString line = par.mid(pos, end - pos);
            while (!line.isEmpty() && isBlank(line.back()))
                line.chop(1);
            addLine(line);
            pos = end;
        }
    };

    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i <= n; ++i) {
        const bool end = i == n;
        if (!end && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n')) continue;
        const QString par = text.mid(start, i - start);
        if (wrapPx > 0 && !par.isEmpty())
            wrap(par);
        else
            addLine(par);
        if (!end && text[i] == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    return out;
}

} // namespace forms::qt
