// Modal services on the headless backend: message boxes, popup menus, colour and font dialogs.

#include "forms/headless/testwindows/test_windows.h"
#include "forms_fixture.h"

namespace formstest {
namespace {

using Modals = HeadlessTest;

TEST_F(Modals, AMessageBoxIsRecordedAndAnsweredFromTheScriptOrByItsDefaultButton) {
    app.setTitle(u"Tavrimo");
    // With nothing scripted, a box answers with its default button: OK for a plain box, Yes for
    // Yes/No, and No when vbDefaultButton2 selects the second button of Yes/No/Cancel.
    EXPECT_EQ(app.MsgBox(u"Saved"), vbOK);
    EXPECT_EQ(app.MsgBox(u"Go on?", vbYesNo + vbQuestion, u"提示"), vbYes);
    EXPECT_EQ(app.MsgBox(u"Go on?", vbYesNoCancel + vbDefaultButton2), vbNo);
    // A scripted answer applies to the next box only.
    backend.answerNextMessageBox(vbCancel);
    EXPECT_EQ(app.MsgBox(u"Sure?", vbOKCancel), vbCancel);
    backend.answerNextMessageBox(vbYes); // not a button of an OK box: its default answers
    EXPECT_EQ(app.MsgBox(u"Only OK"), vbOK);

    // Every box is recorded in order with its prompt, title and style, and with whether a scripted
    // answer fitted its buttons.
    auto& boxes = backend.messageBoxes();
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0].title, u"Tavrimo"); // no title: the program's
    EXPECT_EQ(boxes[1].prompt, u"Go on?");
    EXPECT_EQ(boxes[1].title, u"提示");
    EXPECT_EQ(boxes[1].style, vbYesNo + vbQuestion);
    EXPECT_TRUE(boxes[4].scriptMismatch);
    // takeUncheckedMessageBox hands back recorded boxes one at a time, oldest first.
    EXPECT_EQ(backend.takeUncheckedMessageBox()->prompt, u"Saved");
    EXPECT_EQ(backend.takeUncheckedMessageBox()->prompt, u"Go on?");
}

TEST(ButtonNames, ScenarioNamesMapToButtons) {
    // Names match without regard to case, an unknown name gives nullopt, and buttonName returns
    // the capitalised form.
    EXPECT_EQ(headless::buttonFromName(u"yes"), vbYes);
    EXPECT_EQ(headless::buttonFromName(u"Cancel"), vbCancel);
    EXPECT_EQ(headless::buttonFromName(u"maybe"), std::nullopt);
    EXPECT_EQ(headless::buttonName(vbNo), u"No");
}

TEST(ModalWindows, AWindowsMessageBoxGivesItsAnswerToTheHandler) {
    // TestProgram's Greet procedure shows a box; the scripted No comes back to the handler and
    // into its log, and the box records its owner window's name.
    testwindows::TestProgram p;
    p.start();
    p.main->log.clear();
    p.backend.answerNextMessageBox(vbNo);
    ASSERT_TRUE(p.main->call(u"Greet"));
    EXPECT_EQ(u8(p.main->log), "Greet No;");
    const auto& box = p.backend.messageBoxes().back();
    EXPECT_EQ(box.prompt, u"Hello, Tom");
    EXPECT_EQ(box.title, u"Greeting");
    EXPECT_EQ(box.owner, u"Main");
}

TEST(ModalWindows, APopupMenuRunsTheChosenItemsClickBeforeItReturns) {
    testwindows::TestProgram p;
    p.start();
    auto& menus = *p.menus;
    // If this stays -1, the handler never reached the line after PopupMenu.
    double countSeenAfterPopup = -1;
    p.main->Command1.onClick([&] {
        p.main->Form::PopupMenu(menus.PopMenu);
        countSeenAfterPopup = p.main->count;
    });
    headless::InputDriver input(p.app);
    p.backend.chooseInNextPopup(u"ItemA");
    ASSERT_TRUE(input.click(p.main->Command1));
    // The count read right after PopupMenu is already 10, because the chosen item's Click ran
    // within the call.
    EXPECT_EQ(countSeenAfterPopup, 10);
    ASSERT_EQ(p.backend.popups().size(), 1u);
    // The menu and the chosen item are recorded as window name, then item name.
    EXPECT_EQ(p.backend.popups()[0].menu, u"Menus.PopMenu");
    EXPECT_EQ(p.backend.popups()[0].chosen, u"Menus.ItemA");
    EXPECT_FALSE(menus.Visible()); // the menu's window is loaded, never shown
}

TEST(ModalWindows, PopupChoicesFollowTheMenuTreeAndRefuseDisabledItems) {
    testwindows::TestProgram p;
    p.start();
    headless::InputDriver input(p.app);
    // The lowercase name reaches an item nested under a submenu.
    p.backend.chooseInNextPopup(u"subitem");
    ASSERT_TRUE(input.rightClick(p.main->Picture1));
    EXPECT_EQ(p.main->count, 100);
    p.backend.chooseInNextPopup(u"ItemB"); // disabled
    ASSERT_TRUE(input.rightClick(p.main->Picture1));
    // A disabled item is not chosen: the popup is marked as a script mismatch and closes with no
    // choice.
    EXPECT_TRUE(p.backend.popups().back().scriptMismatch);
    EXPECT_EQ(p.backend.popups().back().chosen, u"");
    p.backend.chooseNothingInNextPopup();
    ASSERT_TRUE(input.rightClick(p.main->Picture1));
    input.rightClick(p.main->Picture1); // no script: closed without a choice
    EXPECT_EQ(p.main->count, 100);
    // All four popups are recorded, including the two closed without a choice, and count stays at
    // 100.
    EXPECT_EQ(p.backend.popups().size(), 4u);
}

TEST_F(Modals, ColourAndFontDialogsAnswerFromTheScriptAndCancelByDefault) {
    class Host : public Form {
    public:
        explicit Host(Application& app) : Form(app, u"Host") {}
        CommonDialog Dialog{this, u"Dialog"};
    } host(app);
    host.Dialog.setColor(rt::RGB(1, 2, 3));
    // With no scripted answer the dialog cancels: ShowColor returns false and Color keeps its
    // earlier value.
    EXPECT_FALSE(host.Dialog.ShowColor());
    EXPECT_EQ(host.Dialog.Color(), rt::RGB(1, 2, 3));
    backend.answerNextColorDialog(rt::RGB(255, 0, 0));
    EXPECT_TRUE(host.Dialog.ShowColor());
    EXPECT_EQ(host.Dialog.Color(), rt::RGB(255, 0, 0));
    // Read through the generic get, the colour is its packed number, 255 for pure red.
    EXPECT_EQ(host.Dialog.get(u"Color").value.toText(), u"255");

    backend.answerNextFontDialog(FontChoice{u"Arial", 18.0f, true});
    EXPECT_TRUE(host.Dialog.ShowFont());
    EXPECT_EQ(host.Dialog.FontName(), u"Arial");
    EXPECT_FLOAT_EQ(host.Dialog.FontSize(), 18.0f);
    EXPECT_TRUE(host.Dialog.FontBold());
    backend.cancelNextDialog();
    EXPECT_FALSE(host.Dialog.ShowFont());
    EXPECT_EQ(host.Dialog.FontName(), u"Arial");
    // Four dialogs are recorded in order: colour cancelled, colour accepted, font accepted, font
    // cancelled. The cancelled font dialog leaves the earlier font choice in place.
    ASSERT_EQ(backend.dialogs().size(), 4u);
    EXPECT_FALSE(backend.dialogs()[0].accepted);
    EXPECT_TRUE(backend.dialogs()[2].accepted);
}

} // namespace
} // namespace formstest
