// A small program of two windows on the headless backend, written the way the program's windows are
// written. Tests of the toolkit and of the scenario runner drive it.
//
// "Main" (MainWindow): a borderless 9000 × 6000 window, centred, key preview on. Every handler appends
// "<control>.<event>[ args];" to the public variable `log`, so tests read the order of events there.
//   Label1 "Hello" (auto-size), Text1 (text box), Command1 "OK", Check1, Frame1 holding Option1 and
//   Option2, List1 (three rows), Combo1 (drop-down with an editable text), HScroll1 (0..10),
//   Picture1 (a panel holding the word labels Word(1..n), copies of the hidden template Word(0)),
//   Line1, Timer1 (disabled, 100 ms; each tick adds 1 to `ticks`).
//   Public variables: log (text), count (number), userName (text), ticks (number).
//   Public procedures: LayOut (lays the words of `userName` out in Picture1), Greet (message box
//   "Hello, <userName>" titled "Greeting", Yes/No; the answer is logged), PopMenu (pops Menus.PopMenu),
//   Quit (ends the program).
//   Text1's KeyPress swallows digits; Command1's Click adds 1 to count; a right press on Picture1 pops
//   the menu; a press on the window background drags the window.
// "Menus" (MenuWindow): never shown; holds the popup menu PopMenu with ItemA (adds 10 to Main.count),
//   ItemB (disabled), a separator Sep1 and the submenu Sub with SubItem (adds 100 to Main.count).
#pragma once

#include "forms/headless/headless.h"

#include <memory>

namespace forms::testwindows {

class MenuWindow;

class MainWindow : public Form {
public:
    explicit MainWindow(Application& app);
    void setMenus(MenuWindow& menus) { menus_ = &menus; }

    Label Label1{this, u"Label1"};
    TextBox Text1{this, u"Text1"};
    CommandButton Command1{this, u"Command1"};
    CheckBox Check1{this, u"Check1"};
    Frame Frame1{this, u"Frame1"};
    OptionButton Option1{this, u"Option1"};
    OptionButton Option2{this, u"Option2"};
    ListBox List1{this, u"List1"};
    ComboBox Combo1{this, u"Combo1"};
    HScrollBar HScroll1{this, u"HScroll1"};
    PictureBox Picture1{this, u"Picture1"};
    ControlArray<Label> Word{this, u"Word"};
    Line Line1{this, u"Line1"};
    Timer Timer1{this, u"Timer1"};

    Text log;
    double count = 0;
    Text userName = u"Tom";
    int ticks = 0;

    void LayOut();
    void Greet();
    void PopMenu();
    void Quit();

private:
    void design() override;
    void note(TextView what);
    MenuWindow* menus_ = nullptr;
};

class MenuWindow : public Form {
public:
    MenuWindow(Application& app, MainWindow& main);

    Menu PopMenu{this, u"PopMenu"};
    Menu ItemA{this, u"ItemA"};
    Menu ItemB{this, u"ItemB"};
    Menu Sep1{this, u"Sep1"};
    Menu Sub{this, u"Sub"};
    Menu SubItem{this, u"SubItem"};

private:
    void design() override;
    MainWindow& main_;
};

// The backend, the application and the two windows; start() shows the main window.
struct TestProgram {
    TestProgram();
    void start() { main->Show(); }

    headless::HeadlessBackend backend;
    Application app{backend};
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<MenuWindow> menus;
};

} // namespace forms::testwindows
