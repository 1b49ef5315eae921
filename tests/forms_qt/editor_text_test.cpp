// A multi-line editor's form of the model's text: line breaks, long lines shown in pieces, and changes
// from either side kept in step.
#include "forms/qt/editor_text.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using forms::qt::EditorText;

std::string utf8(const std::u16string& s) {
    std::string out;
    for (char16_t c : s)
        out += c == u'\r'   ? std::string("\\r")
               : c == u'\n' ? std::string("\\n")
               : c < 128    ? std::string(1, char(c))
                            : "?";
    return out;
}

void applyEdit(std::u16string& editor, const EditorText::Edit& edit) {
    ASSERT_LE(edit.from, edit.to);
    ASSERT_LE(static_cast<size_t>(edit.to), editor.size());
    editor.replace(static_cast<size_t>(edit.from), static_cast<size_t>(edit.to - edit.from), edit.text);
}

// The editor's text without its cuts: each line break of the model one "\n".
std::u16string plainForm(const std::u16string& model) {
    std::u16string out;
    for (size_t i = 0; i < model.size(); ++i) {
        if (model[i] == u'\r' && i + 1 < model.size() && model[i + 1] == u'\n') ++i;
        out += (model[i] == u'\r' || model[i] == u'\n') ? u'\n' : model[i];
    }
    return out;
}

// What every state keeps: the editor's text is the model's with a "\n" at each cut, every cut stands
// inside a line, no piece is longer than longestPiece, and the positions map both ways.
void expectConsistent(const EditorText& shown, const std::u16string& editor, size_t longestPiece) {
    const std::u16string& model = shown.model();
    ASSERT_EQ(utf8(editor), utf8(shown.editorText()));
    std::u16string withoutCuts;
    for (int e = 0; e < static_cast<int>(editor.size()); ++e) {
        const bool isCut = editor[static_cast<size_t>(e)] == u'\n' &&
                           std::count(shown.cuts().begin(), shown.cuts().end(),
                                      static_cast<size_t>(shown.toModel(e))) != 0 &&
                           shown.toEditor(shown.toModel(e)) == e + 1;
        if (!isCut) withoutCuts += editor[static_cast<size_t>(e)];
    }
    EXPECT_EQ(utf8(withoutCuts), utf8(plainForm(model)));
    size_t pieceStart = 0;
    for (size_t m = 0; m <= model.size(); ++m) {
        const bool lineEnd = m == model.size() || model[m] == u'\r' || model[m] == u'\n';
        const bool cut = std::count(shown.cuts().begin(), shown.cuts().end(), m) != 0;
        if (cut) {
            ASSERT_GT(m, 0u);
            ASSERT_LT(m, model.size());
            EXPECT_FALSE(model[m - 1] == u'\r' || model[m - 1] == u'\n' || lineEnd)
                << "a cut at a line break";
        }
        if (lineEnd || cut) {
            EXPECT_LE(m - pieceStart, longestPiece) << "a piece too long at " << m;
        }
        if (lineEnd && m < model.size()) pieceStart = m + 1;
        if (cut) pieceStart = m;
        const bool insidePair = m > 0 && m < model.size() && model[m - 1] == u'\r' && model[m] == u'\n';
        EXPECT_EQ(shown.toModel(shown.toEditor(static_cast<int>(m))),
                  static_cast<int>(insidePair ? m + 1 : m));
    }
}

TEST(EditorText, LineBreaksAreOneNewlineAndPositionsCountThemSo) {
    EditorText shown;
    EXPECT_EQ(utf8(shown.assign(u"ab\r\ncd\ref\ngh")), "ab\\ncd\\nef\\ngh");
    const struct {
        int model;
        int editor;
    } cases[] = {{0, 0}, {2, 2}, {3, 3}, {4, 3}, {6, 5}, {7, 6}, {10, 9}, {12, 11}};
    for (const auto& c : cases)
        EXPECT_EQ(shown.toEditor(c.model), c.editor) << c.model;
    EXPECT_EQ(shown.toModel(3), 4); // after the "\n" of a CR LF: after the whole pair
    EXPECT_EQ(shown.toModel(99), 12);
}

TEST(EditorText, ALongLineIsShownInPiecesEndingAfterABlankAndTheModelKeepsItWhole) {
    EditorText shown(10);
    const std::u16string line = u"aaaa bbbb cccc dddd eeee ffff gggg";
    const std::u16string editor = shown.assign(line + u"\r\nshort");
    EXPECT_EQ(utf8(editor), "aaaa bbbb \\ncccc dddd \\neeee ffff gggg\\nshort");
    EXPECT_EQ(shown.cuts(), (std::vector<size_t>{10, 20}));
    EXPECT_EQ(shown.toEditor(10), 11);
    EXPECT_EQ(shown.toModel(10), 10); // before and after a cut's "\n": the same place of the model
    EXPECT_EQ(shown.toModel(11), 10);
}

TEST(EditorText, AChangeOfTheModelEditsOnlyThePieceOrLineItIsIn) {
    EditorText shown(10);
    std::u16string model;
    for (int i = 0; i < 100; ++i)
        model += u"word ";
    std::u16string editor = shown.assign(model + u"\r\nlast line");
    const std::u16string typed = model.substr(0, 203) + u"X" + model.substr(203) + u"\r\nlast line";
    const auto edit = shown.change(typed);
    ASSERT_TRUE(edit);
    EXPECT_LE(edit->to - edit->from, 21);
    applyEdit(editor, *edit);
    expectConsistent(shown, editor, 20);
    EXPECT_FALSE(shown.change(typed)) << "the same text again needs no edit";

    // A second line edited: only that line.
    const auto second = shown.change(typed.substr(0, typed.size() - 4) + u"LINE");
    ASSERT_TRUE(second);
    EXPECT_EQ(utf8(second->text), "last LINE");
}

TEST(EditorText, TheLearnersEditsReachTheModel) {
    EditorText shown(10);
    std::u16string editor = shown.assign(u"one\r\ntwo\rthree\nfour");
    // Delete the "\n" after "one": the lines join.
    shown.edited(3, 1, u"");
    editor.erase(3, 1);
    EXPECT_EQ(utf8(shown.model()), "onetwo\\rthree\\nfour");
    // Paste two lines after "three": the breaks the editor adds are CR LF.
    shown.edited(12, 0, u"A\nB\u2029");
    editor.insert(12, u"A\nB\n");
    EXPECT_EQ(utf8(shown.model()), "onetwo\\rthreeA\\r\\nB\\r\\n\\nfour");
    EXPECT_FALSE(shown.tidy());
    expectConsistent(shown, editor, 20);
    // Delete "three..." between a lone CR and a lone LF: still two line breaks, as the editor shows.
    shown.edited(7, 9, u"");
    editor.erase(7, 9);
    EXPECT_EQ(utf8(shown.model()), "onetwo\\r\\n\\nfour");
    expectConsistent(shown, editor, 20);
}

TEST(EditorText, ACutTheLearnerDeletesLeavesTheModelAsItWasAndAPieceTooLongIsCutAgain) {
    EditorText shown(4);
    std::u16string editor = shown.assign(u"abcdefghijkl");
    ASSERT_EQ(utf8(editor), "abcd\\nefghijkl");
    shown.edited(4, 1, u""); // Delete at the end of the first piece
    editor.erase(4, 1);
    EXPECT_EQ(utf8(shown.model()), "abcdefghijkl");
    auto tidy = shown.tidy();
    ASSERT_TRUE(tidy);
    applyEdit(editor, *tidy);
    expectConsistent(shown, editor, 8);

    shown.edited(2, 0, u"0123456789");
    editor.insert(2, u"0123456789");
    EXPECT_EQ(utf8(shown.model()), "ab0123456789cdefghijkl");
    tidy = shown.tidy();
    ASSERT_TRUE(tidy);
    applyEdit(editor, *tidy);
    expectConsistent(shown, editor, 8);
}

// Random edits from both sides, on short pieces so that cuts are everywhere: the editor's text, got by
// applying the edits given, is always the one the state describes, and the model's text the one the
// edits make.
TEST(EditorText, RandomEditsFromBothSidesKeepEditorAndModelInStep) {
    constexpr size_t kPiece = 3;
    const std::u16string alphabet = u"ab  \r\n\n\r";
    std::mt19937 random(27);
    auto pick = [&](size_t n) {
        return static_cast<size_t>(std::uniform_int_distribution<size_t>(0, n - 1)(random));
    };
    auto randomText = [&](size_t n) {
        std::u16string s;
        for (size_t i = 0; i < n; ++i)
            s += alphabet[pick(alphabet.size())];
        return s;
    };
    for (int round = 0; round < 40; ++round) {
        EditorText shown(kPiece);
        std::u16string model = randomText(pick(60)) + std::u16string(pick(40), u'x');
        std::u16string editor = shown.assign(model);
        expectConsistent(shown, editor, 2 * kPiece);
        for (int step = 0; step < 60; ++step) {
            SCOPED_TRACE("round " + std::to_string(round) + ", step " + std::to_string(step) + ", from " +
                         utf8(editor) + " / " + utf8(model));
            if (pick(2) == 0) {
                // The model changes: a stretch replaced.
                const size_t from = pick(model.size() + 1);
                const size_t to = from + pick(model.size() - from + 1);
                model.replace(from, to - from, randomText(pick(4)) + std::u16string(pick(20), u'y'));
                SCOPED_TRACE("model becomes " + utf8(model));
                const auto edit = shown.change(model);
                if (edit) applyEdit(editor, *edit);
                ASSERT_EQ(utf8(shown.model()), utf8(model));
                expectConsistent(shown, editor, 2 * kPiece);
            } else {
                // The learner edits the editor: the model's text is the editor's without the cuts that
                // stay, each "\n" the learner added a CR LF.
                const int from = static_cast<int>(pick(editor.size() + 1));
                const int removed = static_cast<int>(pick(editor.size() - static_cast<size_t>(from) + 1));
                std::u16string added;
                for (size_t n = pick(12); n > 0; --n)
                    added += pick(4) == 0 ? u'\n' : u'z';
                // What each character of the editor stands for in the model.
                std::vector<std::u16string> meaning;
                for (int e = 0; e < static_cast<int>(editor.size()); ++e) {
                    const size_t m = static_cast<size_t>(shown.toModel(e));
                    if (editor[static_cast<size_t>(e)] != u'\n')
                        meaning.emplace_back(1, editor[static_cast<size_t>(e)]);
                    else if (std::count(shown.cuts().begin(), shown.cuts().end(), m) != 0 &&
                             shown.toEditor(static_cast<int>(m)) == e + 1)
                        meaning.emplace_back(); // a cut
                    else
                        meaning.emplace_back(model[m] == u'\r' && m + 1 < model.size() &&
                                                     model[m + 1] == u'\n'
                                                 ? u"\r\n"
                                                 : std::u16string(1, model[m]));
                }
                std::vector<std::u16string> addedMeaning;
                for (char16_t c : added)
                    addedMeaning.emplace_back(c == u'\n' ? u"\r\n" : std::u16string(1, c));
                meaning.erase(meaning.begin() + from, meaning.begin() + from + removed);
                meaning.insert(meaning.begin() + from, addedMeaning.begin(), addedMeaning.end());
                std::u16string expected;
                for (const std::u16string& part : meaning) {
                    // A lone CR that comes to stand before a lone LF keeps its own line.
                    if (part == u"\n" && !expected.empty() && expected.back() == u'\r') expected += u'\n';
                    expected += part;
                }
                SCOPED_TRACE("editor [" + std::to_string(from) + ", +" + std::to_string(removed) +
                             ") = " + utf8(added));
                shown.edited(from, removed, added);
                editor.replace(static_cast<size_t>(from), static_cast<size_t>(removed), added);
                ASSERT_EQ(utf8(shown.model()), utf8(expected));
                model = shown.model();
                if (const auto tidy = shown.tidy()) applyEdit(editor, *tidy);
                expectConsistent(shown, editor, 2 * kPiece);
            }
            if (HasFatalFailure() || HasFailure()) return;
        }
    }
}

} // namespace
