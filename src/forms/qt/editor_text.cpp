/*
 * Keeps the model's CR LF text with two ascending lists: the LF positions of its CR LF pairs and
 * its cuts. From these it maps positions both ways and builds the editor's text. assign() builds
 * both lists afresh. change() replaces only the differing middle of a new model text and remakes
 * the cuts of the stretch around it. edited() applies the editor's edit to the model, drops the
 * cuts whose "\n" it removed and widens a dirty range, which tidy() later cuts afresh.
 * replaceText() keeps the pair list right, but every caller must shift and rebuild the cuts
 * itself.
 */
#include "forms/qt/editor_text.h"

#include <algorithm>
#include <cstddef>

namespace forms::qt {

namespace {

// How far back from a piece's full length a cut looks for a blank to end the piece after.
constexpr size_t kBlankReach = 256;

// Lets a cut that lands on the second half of a surrogate pair move one unit on.
bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Callers apply it only to positions at or after the end of the replaced range, so the sum never
// drops below zero.
size_t shifted(size_t position, std::ptrdiff_t delta) {
    return static_cast<size_t>(static_cast<std::ptrdiff_t>(position) + delta);
}

} // namespace

// A line is cut only once it is longer than twice the piece length, so no cut ever leaves a piece
// shorter than pieceLength_ at the end of a line.
EditorText::EditorText(size_t pieceLength)
    : pieceLength_(std::max<size_t>(pieceLength, 2)), longestPiece_(2 * pieceLength_) {}

std::u16string EditorText::assign(std::u16string model) {
    text_ = std::move(model);
    // Both lists are made from the whole text, and no dirty range is left, because the editor gets
    // the whole text at once.
    pairEnds_ = pairEndsOf(0, text_.size());
    cuts_ = cutsOf(0, text_.size());
    dirty_ = false;
    return editorText();
}

// ---- Positions

int EditorText::toEditor(int modelPosition) const {
    const size_t m = std::min(static_cast<size_t>(std::max(modelPosition, 0)), text_.size());
    // Counts the pairs whose LF lies before m, so a position between CR and LF maps like the one
    // after the LF: in "a\r\nb" both 2 and 3 map to 2. The upper_bound also counts a cut at m, so
    // a position at a cut comes after its "\n".
    const auto pairs = std::lower_bound(pairEnds_.begin(), pairEnds_.end(), m) - pairEnds_.begin();
    const auto cuts = std::upper_bound(cuts_.begin(), cuts_.end(), m) - cuts_.begin();
    return static_cast<int>(static_cast<std::ptrdiff_t>(m) - pairs + cuts);
}

int EditorText::toModel(int editorPosition) const {
    if (editorPosition <= 0) return 0;
    if (editorPosition >= editorLength()) return static_cast<int>(text_.size());
    // The first model position the editor counts at or after editorPosition.
    size_t low = 0, high = text_.size();
    // toEditor never decreases as the model position grows, so a binary search finds the first
    // model position that reaches editorPosition.
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (toEditor(static_cast<int>(mid)) < editorPosition)
            low = mid + 1;
        else
            high = mid;
    }
    // Inside a pair toEditor gives the same value as after it, so the search can stop on the LF:
    // in "a\r\nb", editor 2 finds 2 and moves to 3.
    if (low > 0 && low < text_.size() && isPairAt(low - 1)) ++low;
    return static_cast<int>(low);
}

// ---- The editor's form

std::u16string EditorText::editorForm(size_t from, size_t to) const {
    std::u16string out;
    out.reserve(to - from + 16);
    // A cut at `from` is skipped, so its "\n" belongs to the text before the range.
    auto cut = std::upper_bound(cuts_.begin(), cuts_.end(), from);
    size_t i = from;
    while (i < to) {
        const size_t pieceEnd = (cut != cuts_.end() && *cut < to) ? *cut : to;
        // Characters up to the next cut, line breaks as "\n".
        while (i < pieceEnd) {
            const size_t breakAt =
                std::find_if(text_.begin() + static_cast<std::ptrdiff_t>(i),
                             text_.begin() + static_cast<std::ptrdiff_t>(pieceEnd), isBreak) -
                text_.begin();
            out.append(text_, i, breakAt - i);
            i = breakAt;
            if (i < pieceEnd) {
                out += u'\n';
                i += isPairAt(i) ? 2 : 1;
            }
        }
        // A cut at `to` itself adds no "\n": only cuts strictly inside the range do.
        if (pieceEnd < to) {
            out += u'\n';
            ++cut;
        }
    }
    return out;
}

std::vector<size_t> EditorText::pairEndsOf(size_t from, size_t to) const {
    std::vector<size_t> ends;
    for (size_t i = from; i + 1 < to; ++i) {
        // The pre-increment skips the LF, so "\r\n\n" gives one pair and one lone LF.
        if (text_[i] == u'\r' && text_[i + 1] == u'\n') ends.push_back(++i);
    }
    return ends;
}

std::vector<size_t> EditorText::cutsOf(size_t from, size_t to) const {
    std::vector<size_t> cuts;
    size_t run = from;
    while (run < to) {
        const size_t runEnd = std::find_if(text_.begin() + static_cast<std::ptrdiff_t>(run),
                                           text_.begin() + static_cast<std::ptrdiff_t>(to), isBreak) -
                              text_.begin();
        size_t piece = run;
        // With pieceLength 4096 and no blanks, a 9000-unit line gets one cut at 4096: the
        // remaining 4904 units are no more than 8192.
        while (runEnd - piece > longestPiece_) {
            size_t cut = piece + pieceLength_;
            // Looks back at most min(256, pieceLength/2) units for a blank, and the cut goes just
            // after it, so a piece never shrinks below half the piece length.
            const size_t reachEnd = cut - std::min(kBlankReach, pieceLength_ / 2);
            for (size_t i = cut; i > reachEnd; --i) {
                if (text_[i - 1] == u' ') {
                    cut = i;
                    break;
                }
            }
            if (isLowSurrogate(text_[cut])) ++cut; // never between the halves of one character
            cuts.push_back(cut);
            piece = cut;
        }
        run = runEnd;
        // Skips every break of a run, so empty lines get no cuts.
        while (run < to && isBreak(text_[run]))
            ++run;
    }
    return cuts;
}

bool EditorText::isCut(size_t position) const {
    return std::binary_search(cuts_.begin(), cuts_.end(), position);
}

bool EditorText::isCutPlace(size_t position) const {
    return position > 0 && position < text_.size() && !isBreak(text_[position - 1]) &&
           !isBreak(text_[position]);
}

std::pair<size_t, size_t> EditorText::stretchAround(size_t from, size_t to) const {
    // The last cut strictly before `from`: a cut exactly at `from` does not stop the walk back, so
    // the stretch also takes in the piece before it. A cut at `to` is treated the same way.
    const auto before = std::lower_bound(cuts_.begin(), cuts_.end(), from);
    const size_t lastCut = before == cuts_.begin() ? 0 : *(before - 1);
    size_t start = from;
    while (start > lastCut && !isBreak(text_[start - 1]))
        --start;
    const auto after = std::upper_bound(cuts_.begin(), cuts_.end(), to);
    const size_t nextCut = after == cuts_.end() ? text_.size() : *after;
    size_t end = to;
    while (end < nextCut && !isBreak(text_[end]))
        ++end;
    return {start, end};
}

std::pair<int, int> EditorText::editorRange(size_t from, size_t to) const {
    const int start = toEditor(static_cast<int>(from));
    // Toward the end of the text, the editor's end is the end of its whole text.
    if (to >= text_.size()) return {start, editorLength()};
    // A stretch that ends at a cut ends before the cut's "\n".
    return {start, toEditor(static_cast<int>(to)) - (isCut(to) ? 1 : 0)};
}

void EditorText::replaceText(size_t from, size_t to, std::u16string_view inserted) {
    const std::ptrdiff_t delta =
        static_cast<std::ptrdiff_t>(inserted.size()) - static_cast<std::ptrdiff_t>(to - from);
    // Assumes [from, to) splits no pair. Otherwise a pair across either edge would stay listed at
    // a wrong place.
    text_.replace(from, to - from, inserted);
    const auto first = std::lower_bound(pairEnds_.begin(), pairEnds_.end(), from);
    const auto last = std::lower_bound(first, pairEnds_.end(), to);
    std::vector<size_t> inside = pairEndsOf(from, from + inserted.size());
    for (auto it = last; it != pairEnds_.end(); ++it)
        *it = shifted(*it, delta);
    const auto at = pairEnds_.erase(first, last);
    pairEnds_.insert(at, inside.begin(), inside.end());
}

// ---- Changes

std::optional<EditorText::Edit> EditorText::change(const std::u16string& model) {
    if (model == text_) return std::nullopt;
    const size_t oldLength = text_.size(), newLength = model.size();
    const size_t shorter = std::min(oldLength, newLength);
    size_t prefix =
        std::mismatch(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(shorter), model.begin())
            .first -
        text_.begin();
    size_t suffix = 0;
    // The bound keeps the suffix from overlapping the prefix in either text.
    while (suffix < shorter - prefix && text_[oldLength - 1 - suffix] == model[newLength - 1 - suffix])
        ++suffix;
    // The unchanged parts neither end nor begin inside a CR LF pair of either text.
    if (prefix > 0 && text_[prefix - 1] == u'\r') --prefix;
    if (suffix > 0 && text_[oldLength - suffix] == u'\n') --suffix;

    // The stretch and its editor range are taken from the old text, before replaceText(), because
    // the Edit is made in the editor's present positions.
    const auto [start, end] = stretchAround(prefix, oldLength - suffix);
    const auto [editFrom, editTo] = editorRange(start, end);
    const std::ptrdiff_t delta =
        static_cast<std::ptrdiff_t>(newLength) - static_cast<std::ptrdiff_t>(oldLength);
    replaceText(prefix, oldLength - suffix,
                std::u16string_view(model).substr(prefix, newLength - suffix - prefix));

    const size_t newEnd = shifted(end, delta);
    // Cuts at `start` and at `end` stay. Those strictly between are remade, and those from `end`
    // on are shifted by the length change.
    const auto first = std::upper_bound(cuts_.begin(), cuts_.end(), start);
    const auto last = std::lower_bound(first, cuts_.end(), end);
    for (auto it = last; it != cuts_.end(); ++it)
        *it = shifted(*it, delta);
    const std::vector<size_t> inside = cutsOf(start, newEnd);
    const auto at = cuts_.erase(first, last);
    cuts_.insert(at, inside.begin(), inside.end());
    // editorForm(start, newEnd) leaves out the "\n" of the kept edge cuts, as editorRange() does.
    return Edit{editFrom, editTo, editorForm(start, newEnd)};
}

void EditorText::edited(int from, int removed, std::u16string_view added) {
    const int length = editorLength();
    const int editFrom = std::clamp(from, 0, length);
    // A negative `removed` counts as zero, and both ends are clamped to the editor's text.
    const int editTo = std::clamp(from + std::max(removed, 0), editFrom, length);
    size_t start = static_cast<size_t>(toModel(editFrom));
    const size_t end = std::max(start, static_cast<size_t>(toModel(editTo)));

    std::u16string inserted;
    inserted.reserve(added.size());
    for (char16_t c : added) {
        // Each line break the editor adds becomes one CR LF, so a pasted "\r\n" becomes two line
        // breaks, which matches the two lines the editor shows.
        if (c == u'\n' || c == u'\r' || c == u'\u2029')
            inserted += u"\r\n";
        else
            inserted += c;
    }
    // A lone CR and a lone LF that the edit brings together stay two line breaks, as the editor shows.
    if (inserted.empty() && start > 0 && end < text_.size() && text_[start - 1] == u'\r' &&
        text_[end] == u'\n') {
        // The CR goes into the replaced range and comes back as a whole pair, so the text reads CR
        // LF LF: still two breaks.
        --start;
        inserted = u"\r\n";
    }
    const std::ptrdiff_t delta =
        static_cast<std::ptrdiff_t>(inserted.size()) - static_cast<std::ptrdiff_t>(end - start);

    // The cuts whose "\n" the edit removed are gone; the others keep their places in the text.
    const auto cutLine = [this](size_t cut) { return toEditor(static_cast<int>(cut)) - 1; };
    const auto first =
        std::partition_point(cuts_.begin(), cuts_.end(), [&](size_t cut) { return cutLine(cut) < editFrom; });
    const auto last =
        std::partition_point(first, cuts_.end(), [&](size_t cut) { return cutLine(cut) < editTo; });
    for (auto it = last; it != cuts_.end(); ++it)
        *it = shifted(*it, delta);
    cuts_.erase(first, last);
    // Runs after the cuts are found, because cutLine() reads the old pairs and cuts.
    replaceText(start, end, inserted);

    const size_t insertedEnd = start + inserted.size();
    // Moves an old model position into the new text: positions before the edit stay, those inside
    // it go to the end of the insertion, and those after it shift.
    auto follow = [&](size_t position) {
        if (position <= start) return position;
        return position >= end ? shifted(position, delta) : insertedEnd;
    };
    if (dirty_) {
        dirtyFrom_ = std::min(follow(dirtyFrom_), start);
        dirtyTo_ = std::max(follow(dirtyTo_), insertedEnd);
    } else {
        dirtyFrom_ = start;
        dirtyTo_ = insertedEnd;
        dirty_ = true;
    }
}

std::optional<EditorText::Edit> EditorText::tidy() {
    if (!dirty_) return std::nullopt;
    dirty_ = false;
    size_t from = std::min(dirtyFrom_, text_.size());
    size_t to = std::clamp(dirtyTo_, from, text_.size());
    // A dirty edge between a CR and its LF moves outward, so editorForm() never starts or ends
    // inside a pair.
    if (from > 0 && isPairAt(from - 1)) --from;
    if (to > 0 && to < text_.size() && isPairAt(to - 1)) ++to;
    const auto [start, end] = stretchAround(from, to);
    // The learner's edit may have left a cut at the edge of a line (or of the text); it goes.
    const bool dropFirst = isCut(start) && !isCutPlace(start);
    const bool dropLast = end > start && isCut(end) && !isCutPlace(end);
    const auto first = dropFirst ? std::lower_bound(cuts_.begin(), cuts_.end(), start)
                                 : std::upper_bound(cuts_.begin(), cuts_.end(), start);
    const auto last =
        dropLast ? std::upper_bound(first, cuts_.end(), end) : std::lower_bound(first, cuts_.end(), end);
    const std::vector<size_t> inside = cutsOf(start, end);
    // The present cuts already match a fresh cut of the stretch, so the editor needs no edit.
    if (std::equal(first, last, inside.begin(), inside.end())) return std::nullopt;
    // A dropped cut at `start` takes its "\n" into the edit, so the edit starts one position
    // earlier.
    const int editFrom = toEditor(static_cast<int>(start)) - (dropFirst ? 1 : 0);
    const int editTo = end >= text_.size()
                           ? editorLength()
                           : toEditor(static_cast<int>(end)) - (isCut(end) && !dropLast ? 1 : 0);
    const auto at = cuts_.erase(first, last);
    cuts_.insert(at, inside.begin(), inside.end());
    return Edit{editFrom, editTo, editorForm(start, end)};
}

} // namespace forms::qt
