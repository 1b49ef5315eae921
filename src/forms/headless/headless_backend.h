// The headless backend: windows without a screen, for tests and the scenario runner.
//
// - The clock is virtual (VirtualClock): timers and everything the media layer schedules run only when
//   the test advances it, in time order.
// - Text is measured with the deterministic model of text_metrics.h.
// - Modals are answered from scripts, in order, and every one shown is recorded. Without a script a
//   message box is answered with its default button (OK for an OK box), a popup menu with no choice and
//   a colour or font dialog with cancel.
// - The screen is 1280 × 800 pixels at 96 dpi, its work area the whole screen, unless the test says
//   otherwise. No native views are made.
// - Moves of windows and panels with the mouse are recorded (and move the target by a scripted offset).
#pragma once

#include "forms/backend.h"
#include "forms/headless/virtual_clock.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace forms::headless {

// Buttons by name as scenario files write them ("OK", "Cancel", "Abort", "Retry", "Ignore", "Yes",
// "No"; any letter case); nullopt for another name.
std::optional<int> buttonFromName(TextView name);
Text buttonName(int button);
// The buttons a message box style offers, in order, and the one Enter would press.
std::vector<int> buttonsOfStyle(int style);
int defaultButtonOfStyle(int style);

class HeadlessBackend final : public Backend {
public:
    HeadlessBackend() = default;

    VirtualClock& virtualClock() { return clock_; }
    Clock& clock() override { return clock_; }

    // ---- Screen
    ScreenInfo screen() const override { return screen_; }
    void setScreen(const ScreenInfo& info) { screen_ = info; }
    void setDpi(int dpi) {
        screen_.dpiX = dpi;
        screen_.dpiY = dpi;
    }
    // Sets the size in pixels; the work area becomes the whole screen.
    void setScreenSize(int widthPx, int heightPx);
    void setWorkArea(int leftPx, int topPx, int rightPx, int bottomPx);
    void cursorPosition(int& xPx, int& yPx) const override {
        xPx = cursorX_;
        yPx = cursorY_;
    }
    void setCursorPosition(int xPx, int yPx) {
        cursorX_ = xPx;
        cursorY_ = yPx;
    }

    std::unique_ptr<View> createView(Control&) override { return nullptr; }
    TextExtent measureText(const Font& font, TextView text, float wrapWidth) override;

    // ---- Message boxes
    struct MessageBoxRecord {
        Text prompt;
        Text title;
        int style = 0;
        Text owner;                  // the window that showed it ("" for none)
        int answer = 0;              // the button returned
        bool scriptMismatch = false; // the scripted button is not on this box: its default was used
        bool checked = false;        // the scenario runner has checked it
    };
    // The next message box is answered with `button` (vbOK ... vbNo).
    void answerNextMessageBox(int button) { boxAnswers_.push_back(button); }
    int messageBox(const MessageBoxRequest& request) override;
    std::vector<MessageBoxRecord>& messageBoxes() { return boxes_; }
    // The oldest message box not yet checked, marked checked; nullptr when none.
    MessageBoxRecord* takeUncheckedMessageBox();

    // ---- Popup menus
    struct PopupRecord {
        Text menu;  // path of the popped menu ("Form18.RightMenu")
        Text owner; // the window that popped it
        int xPx = 0;
        int yPx = 0;
        Text chosen;                 // path of the item chosen ("" for none)
        bool scriptMismatch = false; // the scripted item is not a choosable item of this menu
    };
    // The next popup menu chooses the item named `itemName` (with `index` for a menu array element);
    // chooseNothingInNextPopup closes it without a choice.
    void chooseInNextPopup(Text itemName, std::optional<int> index = {});
    void chooseNothingInNextPopup();
    Menu* popupMenu(const PopupMenuRequest& request) override;
    const std::vector<PopupRecord>& popups() const { return popups_; }

    // ---- Colour and font dialogs
    struct DialogRecord {
        enum class Kind { Color, Font } kind = Kind::Color;
        bool accepted = false;
    };
    void answerNextColorDialog(Color color);
    void answerNextFontDialog(const FontChoice& font);
    void cancelNextDialog();
    std::optional<Color> colorDialog(Color initial) override;
    std::optional<FontChoice> fontDialog(const FontChoice& initial) override;
    const std::vector<DialogRecord>& dialogs() const { return dialogs_; }

    // Runs `fn` inside the next modal (of any kind) while it is open, before it is answered: a test lets
    // time pass there to see timers held.
    void duringNextModal(std::function<void()> fn) { duringModal_.push_back(std::move(fn)); }

    // ---- Capture and moves
    void releaseCapture() override { ++captureReleases_; }
    int captureReleases() const { return captureReleases_; }
    struct MoveRecord {
        Text target; // path of the window or panel moved
    };
    void moveWithMouse(Control& target) override;
    // The next move ends `dx`, `dy` twips away from where it began.
    void moveNextBy(float dxTwips, float dyTwips) { moveOffsets_.push_back({dxTwips, dyTwips}); }
    const std::vector<MoveRecord>& moves() const { return moves_; }

    // ---- Event loop
    // Headless: nothing waits for events; returns at once.
    int run(Application&) override { return 0; }
    void quit() override { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    void runDuringModal();

    VirtualClock clock_;
    ScreenInfo screen_;
    int cursorX_ = 0;
    int cursorY_ = 0;
    std::deque<int> boxAnswers_;
    std::vector<MessageBoxRecord> boxes_;
    struct PopupScript {
        bool none = false;
        Text item;
        std::optional<int> index;
    };
    std::deque<PopupScript> popupScript_;
    std::vector<PopupRecord> popups_;
    struct DialogScript {
        bool cancel = true;
        std::optional<Color> color;
        std::optional<FontChoice> font;
    };
    std::deque<DialogScript> dialogScript_;
    std::vector<DialogRecord> dialogs_;
    std::deque<std::function<void()>> duringModal_;
    int captureReleases_ = 0;
    std::deque<std::pair<float, float>> moveOffsets_;
    std::vector<MoveRecord> moves_;
    bool quitRequested_ = false;
};

} // namespace forms::headless
