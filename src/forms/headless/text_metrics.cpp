#include "forms/headless/text_metrics.h"

#include <algorithm>
#include <vector>

namespace forms::headless {

bool isFullWidth(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2460 && c <= 0x27BF) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF01 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x10000;
}

namespace {

// One character of a line: its width and whether a line may break before / after it.
struct Glyph {
    double width;
    bool blank;
    bool full;
};

std::vector<Glyph> glyphsOf(TextView line, double half) {
    std::vector<Glyph> g;
    g.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        char32_t c = line[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < line.size() && line[i + 1] >= 0xDC00 &&
            line[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (line[i + 1] - 0xDC00);
            ++i;
        }
        const bool full = isFullWidth(c);
        g.push_back({full ? 2 * half : half, c == U' ', full});
    }
    return g;
}

// Lines and the widest line of one paragraph wrapped at `wrap` (> 0).
void wrapParagraph(const std::vector<Glyph>& g, double wrap, int& lines, double& widest) {
    size_t i = 0;
    const size_t n = g.size();
    if (n == 0) {
        ++lines;
        return;
    }
    while (i < n) {
        double width = 0;
        size_t j = i;
        size_t lastBreak = 0; // a line may end before index lastBreak (0: none yet)
        double widthAtBreak = 0;
        size_t end = n;
        double lineWidth = 0;
        bool broke = false;
        while (j < n) {
            if (width + g[j].width > wrap && j > i) {
                if (g[j].blank) {
                    end = j;
                    lineWidth = width;
                } else if (lastBreak > i) {
                    end = lastBreak;
                    lineWidth = widthAtBreak;
                } else {
                    end = j;
                    lineWidth = width;
                }
                broke = true;
                break;
            }
            width += g[j].width;
            const bool breakAfter = g[j].blank || g[j].full || (j + 1 < n && g[j + 1].full);
            if (breakAfter) {
                lastBreak = j + 1;
                // blanks at the end of a line do not count
                double w = width;
                for (size_t k = j + 1; k-- > i && g[k].blank;)
                    w -= g[k].width;
                widthAtBreak = w;
            }
            ++j;
        }
        if (!broke) {
            end = n;
            lineWidth = width;
        }
        // drop trailing blanks of a broken line from its width
        if (broke) {
            double w = 0;
            size_t last = end;
            while (last > i && g[last - 1].blank)
                --last;
            for (size_t k = i; k < last; ++k)
                w += g[k].width;
            lineWidth = w;
        }
        widest = std::max(widest, lineWidth);
        ++lines;
        i = end;
        while (i < n && g[i].blank && broke)
            ++i;
    }
}

} // namespace

TextExtent measureText(const Font& font, TextView text, float wrapWidth) {
    const double size = font.size;
    const double half = size * 10.0;
    const double lineHeight = size * 20.0;
    int lines = 0;
    double widest = 0;
    size_t start = 0;
    while (true) {
        size_t stop = start;
        while (stop < text.size() && text[stop] != u'\r' && text[stop] != u'\n')
            ++stop;
        const auto glyphs = glyphsOf(text.substr(start, stop - start), half);
        if (wrapWidth > 0) {
            wrapParagraph(glyphs, wrapWidth, lines, widest);
        } else {
            double w = 0;
            for (const Glyph& g : glyphs)
                w += g.width;
            widest = std::max(widest, w);
            ++lines;
        }
        if (stop >= text.size()) break;
        start = stop + ((text[stop] == u'\r' && stop + 1 < text.size() && text[stop + 1] == u'\n') ? 2 : 1);
        if (start >= text.size()) {
            ++lines; // a text that ends with a line break has an empty last line
            break;
        }
    }
    return {static_cast<float>(widest), static_cast<float>(lines * lineHeight)};
}

} // namespace forms::headless
