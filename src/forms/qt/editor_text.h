// EditorText: the text of a multi-line box as its editor widget holds it, kept in step with the model's.
//
// The model holds the text with CR LF line breaks and counts positions in UTF-16 units of that text; the
// editor holds one "\n" per line break (a CR LF, a lone CR or a lone LF). The editor lays each of its
// paragraphs out whole at every change in it, so a line of megabytes (a dictionary is one) would cost
// seconds at every key: a line longer than `longestPiece` units is therefore shown cut into pieces by
// extra "\n" (cuts) that are not part of the model's text, each piece about `pieceLength` long and ending
// after a blank where one is near. Cuts stay where they are as the text around them changes, so an edit
// touches only the piece it is in.
//
// Changes go both ways as the smallest edit of the other side's text:
// - the model's text changed (typed, or set by code): change() gives the edit of the editor's text;
// - the learner changed the editor's text (Delete, the clipboard): edited() takes Qt's edit, and the
//   model's text follows (each "\n" the editor added is a CR LF; a cut the edit removed is gone). A cut
//   that the learner removes is a piece boundary, not a character, so the model's text stays as it was.
//   tidy() then gives the edit that cuts a piece grown too long.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace forms::qt {

class EditorText {
public:
    static constexpr size_t kPieceLength = 4096;

    explicit EditorText(size_t pieceLength = kPieceLength);

    // An edit of the editor's text: [from, to) replaced by `text` (editor positions).
    struct Edit {
        int from = 0;
        int to = 0;
        std::u16string text;
    };

    // Takes `model` as the text shown and returns the editor's whole text for it.
    std::u16string assign(std::u16string model);
    // The model's text as the editor holds it now.
    const std::u16string& model() const { return text_; }
    // The editor's whole text.
    std::u16string editorText() const { return editorForm(0, text_.size()); }
    int editorLength() const { return static_cast<int>(text_.size() - pairEnds_.size() + cuts_.size()); }
    // The model positions before which the editor has a cut, ascending.
    const std::vector<size_t>& cuts() const { return cuts_; }

    // A model position as the editor counts it (a position inside a CR LF pair counts as after it).
    int toEditor(int modelPosition) const;
    // An editor position as the model counts it (after a cut: the position of the cut; after a "\n": the
    // position after the whole line break).
    int toModel(int editorPosition) const;

    // The model's text became `model`: the edit that shows it, nullopt when it is the text shown.
    std::optional<Edit> change(const std::u16string& model);

    // The editor's text [from, from + removed) was replaced by `added` (a "\n" or U+2029 in it is a line
    // break). The model's text follows.
    void edited(int from, int removed, std::u16string_view added);
    // The edit that cuts the pieces that edited() left too long; nullopt when none is.
    std::optional<Edit> tidy();

private:
    static bool isBreak(char16_t c) { return c == u'\r' || c == u'\n'; }
    bool isPairAt(size_t i) const {
        return text_[i] == u'\r' && i + 1 < text_.size() && text_[i + 1] == u'\n';
    }
    // The editor's text of the model's [from, to), which neither starts nor ends inside a CR LF pair;
    // the cuts strictly inside it included.
    std::u16string editorForm(size_t from, size_t to) const;
    // The cuts of the model's [from, to) made afresh, in order.
    std::vector<size_t> cutsOf(size_t from, size_t to) const;
    // The CR LF pairs of the model's [from, to), by the positions of their LF.
    std::vector<size_t> pairEndsOf(size_t from, size_t to) const;
    // Whether a cut stands before the model's position.
    bool isCut(size_t position) const;
    // Whether a cut may stand there: inside a line, between two of its characters.
    bool isCutPlace(size_t position) const;
    // The stretch of pieces and lines around the model's [from, to): from the start of the piece or line
    // that holds `from` to the end of the one that holds `to`.
    std::pair<size_t, size_t> stretchAround(size_t from, size_t to) const;
    // The editor's range of the model's stretch [from, to).
    std::pair<int, int> editorRange(size_t from, size_t to) const;
    // The model's [from, to), which splits no CR LF pair, becomes `inserted`; the pairs follow, the cuts
    // are left to the caller.
    void replaceText(size_t from, size_t to, std::u16string_view inserted);

    size_t pieceLength_;
    size_t longestPiece_;
    std::u16string text_;
    std::vector<size_t> cuts_;     // model positions with a cut before them, ascending
    std::vector<size_t> pairEnds_; // positions of the LF of each CR LF pair, ascending
    // The model's range of the learner's edits since the last tidy() (empty: none).
    size_t dirtyFrom_ = 0;
    size_t dirtyTo_ = 0;
    bool dirty_ = false;
};

} // namespace forms::qt
