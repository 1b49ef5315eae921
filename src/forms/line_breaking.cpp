#include "forms/line_breaking.h"

#include <string_view>

namespace forms {

bool isFullWidth(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2460 && c <= 0x27BF) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF01 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x10000;
}

namespace {

bool isBlank(char32_t c) {
    return c == U' ';
}

// One character: where it stands in the paragraph (a surrogate pair is one character).
struct Char {
    size_t at;
    char32_t c;
};

std::vector<Char> charsOf(TextView text) {
    std::vector<Char> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        const size_t at = i;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        out.push_back({at, c});
    }
    return out;
}

// Marks that never start a line: the closing punctuation of Chinese text (and the ASCII closing marks,
// which never start a line either) stays with the character before it.
constexpr std::u32string_view kClosingMarks = U"，。、；：？！．）］｝】」』〕〉》〗”’…‥)]},.;:?!";
// Marks that never end a line: an opening mark stays with the character after it.
constexpr std::u32string_view kOpeningMarks = U"（［｛【「『〔〈《〖“‘([{";

bool isClosingMark(char32_t c) {
    return kClosingMarks.find(c) != std::u32string_view::npos;
}

bool isOpeningMark(char32_t c) {
    return kOpeningMarks.find(c) != std::u32string_view::npos;
}

// Whether the marks let a line end before character k (0 < k < n): no closing mark after the break, no
// opening mark before it, blanks between them or not.
bool marksAllowBreakBefore(const std::vector<Char>& chars, size_t k) {
    if (isClosingMark(chars[k].c)) return false;
    size_t ink = k;
    while (ink > 0 && isBlank(chars[ink - 1].c))
        --ink;
    return ink == 0 || !isOpeningMark(chars[ink - 1].c);
}

// Whether a line may end before character k (0 < k < n).
bool mayBreakBefore(const std::vector<Char>& chars, size_t k, bool onlyBlanksBefore) {
    const char32_t before = chars[k - 1].c;
    const char32_t c = chars[k].c;
    if (isBlank(c)) return false; // blanks hang at the end of their line
    bool opportunity;
    if (isBlank(before))
        opportunity = !onlyBlanksBefore;
    else if (before == U'-')
        opportunity = c != U'-' && k >= 2 && !isBlank(chars[k - 2].c);
    else
        opportunity = isFullWidth(before) || isFullWidth(c);
    return opportunity && marksAllowBreakBefore(chars, k);
}

// The run of characters between two break opportunities: [begin, end) in units, its blanks at the end
// start at inkEnd.
struct Segment {
    size_t first;  // index of its first character
    size_t last;   // index past its last character
    size_t inkEnd; // index past its last non-blank character (first when it is all blanks)
};

} // namespace

std::vector<TextLine> breakLines(TextView paragraph, double width, const MeasurePiece& measure) {
    const std::vector<Char> chars = charsOf(paragraph);
    const size_t n = chars.size();
    auto unitOf = [&](size_t k) { return k < n ? chars[k].at : paragraph.size(); };
    auto piece = [&](size_t from, size_t to) {
        return paragraph.substr(unitOf(from), unitOf(to) - unitOf(from));
    };
    auto lineOf = [&](size_t from, size_t to) {
        return TextLine{unitOf(from), unitOf(to), measure(piece(from, to))};
    };
    if (n == 0) return {lineOf(0, 0)};

    std::vector<Segment> segments;
    bool onlyBlanks = isBlank(chars[0].c);
    size_t start = 0;
    for (size_t k = 1; k <= n; ++k) {
        if (k < n && !mayBreakBefore(chars, k, onlyBlanks)) {
            onlyBlanks = onlyBlanks && isBlank(chars[k].c);
            continue;
        }
        size_t ink = k;
        while (ink > start && isBlank(chars[ink - 1].c))
            --ink;
        segments.push_back({start, k, ink});
        start = k;
        onlyBlanks = false;
    }

    constexpr double kSlack = 1e-9;
    // Whether a segment's ink fits after `taken`, and its width when it does. A long segment is measured
    // in growing prefixes first, so that a run wider than many lines (a very long word, a row of marks
    // that never part) costs no more than what a line can hold, and the whole paragraph stays linear.
    auto inkFits = [&](const Segment& segment, double taken, double& ink) {
        constexpr size_t kFirstPrefix = 64;
        for (size_t prefix = kFirstPrefix; prefix < segment.inkEnd - segment.first; prefix *= 2)
            if (taken + measure(piece(segment.first, segment.first + prefix)) > width + kSlack) return false;
        ink = measure(piece(segment.first, segment.inkEnd));
        return !(taken + ink > width + kSlack);
    };
    std::vector<TextLine> lines;
    size_t s = 0;
    while (s < segments.size()) {
        const size_t firstSegment = s;
        double taken = 0; // the width of the whole segments on the line so far
        while (s < segments.size()) {
            const Segment& next = segments[s];
            double ink = 0;
            if (!inkFits(next, taken, ink)) break;
            taken += next.inkEnd == next.last ? ink : measure(piece(next.first, next.last));
            ++s;
        }
        if (s > firstSegment) {
            const Segment& last = segments[s - 1];
            // The paragraph's last line keeps its trailing blanks; a broken line drops them.
            lines.push_back(
                lineOf(segments[firstSegment].first, s == segments.size() ? last.last : last.inkEnd));
            continue;
        }
        // The segment alone is wider than the line: as many of its characters as fit, at least one.
        Segment& wide = segments[s];
        size_t cut = wide.first + 1;
        double used = measure(piece(wide.first, cut));
        while (cut < wide.inkEnd) {
            const double next = measure(piece(cut, cut + 1));
            if (used + next > width + kSlack) break;
            used += next;
            ++cut;
        }
        // Even here the marks keep their places where the segment allows it: the cut moves back to the
        // nearest place that starts no line with a closing mark or a blank and ends none with an opening
        // mark.
        auto allowsCutBefore = [&](size_t k) {
            return !isBlank(chars[k].c) && marksAllowBreakBefore(chars, k);
        };
        if (cut < wide.inkEnd) {
            size_t allowed = cut;
            while (allowed > wide.first + 1 && !allowsCutBefore(allowed))
                --allowed;
            if (allowsCutBefore(allowed)) cut = allowed;
        }
        if (cut >= wide.inkEnd) {
            lines.push_back(lineOf(wide.first, s + 1 == segments.size() ? wide.last : wide.inkEnd));
            ++s;
            continue;
        }
        // Blanks at the cut (between a mark and its character) are dropped as at any break, unless the
        // line holds nothing else.
        size_t end = cut;
        while (end > wide.first && isBlank(chars[end - 1].c))
            --end;
        if (end > wide.first) {
            while (isBlank(chars[cut].c)) // stops before inkEnd, past the segment's last non-blank
                ++cut;
        } else {
            end = cut;
        }
        lines.push_back(lineOf(wide.first, end));
        wide.first = cut;
    }
    return lines;
}

} // namespace forms
