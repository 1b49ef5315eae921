/*
 * Implements the headless backend's modal services and its message box button helpers. Each modal
 * first runs at most one queued during-modal callback, then pops the front of its own script
 * queue, records what was shown and returns either the scripted answer or a fallback. Message
 * boxes check the scripted button against the buttons their style offers. Popup menus look up a
 * case-folded item name in the menu tree and refuse items that cannot be chosen. Colour and font
 * dialogs share one script queue, and mouse moves are recorded and shifted by the next queued
 * offset.
 */
#include "forms/headless/headless_backend.h"

#include "forms/application.h"
#include "forms/headless/text_metrics.h"

#include <algorithm>

namespace forms::headless {

namespace {

// Lowercases only ASCII A to Z and leaves every other character as it is, so name matching ignores
// case only for ASCII letters.
Text folded(TextView t) {
    Text s(t);
    for (char16_t& c : s)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return s;
}

// The item of `menu`'s tree named `name` (and `index`), depth first in menu order.
Menu* findItem(Menu& menu, const Text& name, std::optional<int> index) {
    // `name` must already be folded, as chooseInNextPopup stores it. Each item is tested before
    // its own sub-items and they before its later siblings, so the first match in that order wins;
    // without `index`, any element of a menu array matches.
    for (Menu* item : menu.items()) {
        if (folded(item->Name()) == name && (!index || item->Index() == *index)) return item;
        if (Menu* deeper = findItem(*item, name, index)) return deeper;
    }
    return nullptr;
}

// Only a leaf that is not a separator can be chosen, and it and each parent below `root` must be
// visible and enabled. `root`'s own flags are not tested, and a null item (no match) is refused.
bool choosable(const Menu& root, const Menu* item) {
    if (!item || item->isSeparator() || !item->items().empty()) return false;
    for (const Menu* m = item; m && m != &root; m = m->parentMenu())
        if (!m->rawVisible() || !m->rawEnabled()) return false;
    return true;
}

} // namespace

std::optional<int> buttonFromName(TextView name) {
    const Text n = folded(name);
    if (n == u"ok") return vbOK;
    if (n == u"cancel") return vbCancel;
    if (n == u"abort") return vbAbort;
    if (n == u"retry") return vbRetry;
    if (n == u"ignore") return vbIgnore;
    if (n == u"yes") return vbYes;
    if (n == u"no") return vbNo;
    return std::nullopt;
}

Text buttonName(int button) {
    switch (button) {
    case vbOK:
        return u"OK";
    case vbCancel:
        return u"Cancel";
    case vbAbort:
        return u"Abort";
    case vbRetry:
        return u"Retry";
    case vbIgnore:
        return u"Ignore";
    case vbYes:
        return u"Yes";
    case vbNo:
        return u"No";
    default:
        return u"?";
    }
}

std::vector<int> buttonsOfStyle(int style) {
    // The low three bits of the style pick the button set; any other value, including the plain OK
    // style, gives OK alone.
    switch (style & 7) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    default:
        return {vbOK};
    }
}

int defaultButtonOfStyle(int style) {
    const auto buttons = buttonsOfStyle(style);
    // Bits 8 and 9 index the default button, clamped to the last one. A Yes/No style with 2 in
    // those bits picks index 1, which is No.
    const size_t which = static_cast<size_t>((style >> 8) & 3);
    return buttons[std::min(which, buttons.size() - 1)];
}

void HeadlessBackend::setScreenSize(int widthPx, int heightPx) {
    screen_.widthPx = widthPx;
    screen_.heightPx = heightPx;
    // Resizing resets the work area to the whole new screen, so setWorkArea must come after this
    // call to narrow it.
    setWorkArea(0, 0, widthPx, heightPx);
}

void HeadlessBackend::setWorkArea(int leftPx, int topPx, int rightPx, int bottomPx) {
    screen_.workLeftPx = leftPx;
    screen_.workTopPx = topPx;
    screen_.workRightPx = rightPx;
    screen_.workBottomPx = bottomPx;
}

TextExtent HeadlessBackend::measureText(const Font& font, TextView text, float wrapWidth) {
    return headless::measureText(font, text, wrapWidth);
}

void HeadlessBackend::runDuringModal() {
    if (duringModal_.empty()) return;
    // Each modal uses at most one callback, oldest first. It is moved out and popped before it
    // runs, so it may queue callbacks for later modals.
    auto fn = std::move(duringModal_.front());
    duringModal_.pop_front();
    fn();
}

int HeadlessBackend::messageBox(const MessageBoxRequest& request) {
    runDuringModal();
    MessageBoxRecord r;
    r.prompt = request.prompt;
    r.title = request.title;
    r.style = request.style;
    r.owner = request.owner ? request.owner->Name() : Text();
    r.answer = defaultButtonOfStyle(request.style);
    // A scripted answer is used up even when it is not on this box; the box then keeps its default
    // answer and the record is flagged as a mismatch.
    if (!boxAnswers_.empty()) {
        const int wanted = boxAnswers_.front();
        boxAnswers_.pop_front();
        const auto buttons = buttonsOfStyle(request.style);
        if (std::find(buttons.begin(), buttons.end(), wanted) != buttons.end())
            r.answer = wanted;
        else
            r.scriptMismatch = true;
    }
    boxes_.push_back(r);
    return r.answer;
}

HeadlessBackend::MessageBoxRecord* HeadlessBackend::takeUncheckedMessageBox() {
    // The pointer points into boxes_ and stays valid only until the next message box is appended,
    // since that may reallocate the vector.
    for (auto& b : boxes_)
        if (!b.checked) {
            b.checked = true;
            return &b;
        }
    return nullptr;
}

void HeadlessBackend::chooseInNextPopup(Text itemName, std::optional<int> index) {
    popupScript_.push_back({false, folded(itemName), index});
}

void HeadlessBackend::chooseNothingInNextPopup() {
    popupScript_.push_back({true, {}, {}});
}

Menu* HeadlessBackend::popupMenu(const PopupMenuRequest& request) {
    runDuringModal();
    PopupRecord r;
    r.menu = request.menu ? request.menu->path() : Text();
    r.owner = request.owner ? request.owner->Name() : Text();
    r.xPx = request.xPx;
    r.yPx = request.yPx;
    Menu* chosen = nullptr;
    // A script entry is used up even when the request has no menu. An item that is missing or
    // cannot be chosen returns null and is flagged as a mismatch, while a no-choice entry just
    // returns null.
    if (!popupScript_.empty()) {
        const PopupScript s = popupScript_.front();
        popupScript_.pop_front();
        if (!s.none && request.menu) {
            chosen = findItem(*request.menu, s.item, s.index);
            if (!choosable(*request.menu, chosen)) {
                chosen = nullptr;
                r.scriptMismatch = true;
            }
        }
    }
    if (chosen) r.chosen = chosen->path();
    popups_.push_back(r);
    return chosen;
}

void HeadlessBackend::answerNextColorDialog(Color color) {
    dialogScript_.push_back({false, color, {}});
}

void HeadlessBackend::answerNextFontDialog(const FontChoice& font) {
    dialogScript_.push_back({false, {}, font});
}

void HeadlessBackend::cancelNextDialog() {
    dialogScript_.push_back({true, {}, {}});
}

std::optional<Color> HeadlessBackend::colorDialog(Color) {
    runDuringModal();
    std::optional<Color> answer;
    // Colour and font dialogs pop the same queue. A font answer reaching a colour dialog leaves
    // its colour empty, so the dialog reads as cancelled, and the same holds the other way; the
    // initial value is ignored.
    if (!dialogScript_.empty()) {
        const DialogScript s = dialogScript_.front();
        dialogScript_.pop_front();
        if (!s.cancel) answer = s.color;
    }
    dialogs_.push_back({DialogRecord::Kind::Color, answer.has_value()});
    return answer;
}

std::optional<FontChoice> HeadlessBackend::fontDialog(const FontChoice&) {
    runDuringModal();
    std::optional<FontChoice> answer;
    if (!dialogScript_.empty()) {
        const DialogScript s = dialogScript_.front();
        dialogScript_.pop_front();
        if (!s.cancel) answer = s.font;
    }
    dialogs_.push_back({DialogRecord::Kind::Font, answer.has_value()});
    return answer;
}

void HeadlessBackend::moveWithMouse(Control& target) {
    moves_.push_back({target.path()});
    // The move is recorded even when no offset is queued, and the target then stays where it is.
    if (moveOffsets_.empty()) return;
    const auto [dx, dy] = moveOffsets_.front();
    moveOffsets_.pop_front();
    // A window moves through Input's windowMoved so its move handling runs. Any other control has
    // its Left and Top properties set, with the offsets added to its current raw position.
    if (target.kind() == ControlKind::Form) {
        target.app().input().windowMoved(static_cast<Form&>(target), target.rawLeft() + dx,
                                         target.rawTop() + dy);
    } else {
        target.set(u"Left", forms::Value(target.rawLeft() + dx));
        target.set(u"Top", forms::Value(target.rawTop() + dy));
    }
}

} // namespace forms::headless
