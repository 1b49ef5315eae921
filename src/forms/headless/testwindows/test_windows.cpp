/*
 * Builds the two test windows. The MainWindow constructor wires the event handlers, most of which
 * append an entry to `log` through note, and it registers fields and methods under names. design
 * then sets captions, geometry and starting values. MenuWindow's menu items add to the main
 * window's `count`. TestProgram creates the main window first, then the menu window with a
 * reference to it, and finally hands the menu window back through setMenus; until that call
 * PopMenu does nothing.
 */
#include "forms/headless/testwindows/test_windows.h"

#include "runtime/convert.h"

namespace forms::testwindows {

namespace {
// Builds the argument suffix of a log entry, a space before each number: for example, button 1 and
// shift 2 after "Label1.MouseDown" give "Label1.MouseDown 1 2".
Text args(int a, int b) {
    return u" " + rt::CStr(a) + u" " + rt::CStr(b);
}
} // namespace

MainWindow::MainWindow(Application& app) : Form(app, u"Main") {
    onLoad([this] { note(u"Main.Load"); });
    onResize([this] { note(u"Main.Resize"); });
    // Only the unload mode is logged; the cancel argument is left as it came, so this handler
    // never stops the unload.
    onQueryUnload([this](int&, int mode) { note(u"Main.QueryUnload " + rt::CStr(mode)); });
    onUnload([this](int&) { note(u"Main.Unload"); });
    onKeyDown([this](int& code, int shift) { note(u"Main.KeyDown" + args(code, shift)); });
    onKeyPress([this](int& ascii) { note(u"Main.KeyPress " + rt::CStr(ascii)); });
    onKeyUp([this](int& code, int shift) { note(u"Main.KeyUp" + args(code, shift)); });
    onMouseDown([this](int button, int shift, float, float) {
        note(u"Main.MouseDown" + args(button, shift));
        // The window is dragged by its background, as the program's DragWindow does it.
        this->app().input().releaseCapture();
        this->app().moveWithMouse(*this);
    });
    onClick([this] { note(u"Main.Click"); });

    Label1.onClick([this] { note(u"Label1.Click"); });
    Label1.onDblClick([this] { note(u"Label1.DblClick"); });
    Label1.onMouseDown([this](int b, int s, float, float) { note(u"Label1.MouseDown" + args(b, s)); });
    Label1.onMouseUp([this](int b, int s, float, float) { note(u"Label1.MouseUp" + args(b, s)); });

    Text1.onKeyDown([this](int& code, int shift) { note(u"Text1.KeyDown" + args(code, shift)); });
    Text1.onKeyPress([this](int& ascii) {
        note(u"Text1.KeyPress " + rt::CStr(ascii));
        // Leaving KeyAscii at 0 makes Input::keyPress stop before typeCharacter, so the digit
        // never reaches the box and no Text1.Change is logged: typing "a1" logs two KeyPress
        // entries but changes the text only to "a".
        if (ascii >= '0' && ascii <= '9') ascii = 0;
    });
    Text1.onKeyUp([this](int& code, int shift) { note(u"Text1.KeyUp" + args(code, shift)); });
    Text1.onChange([this] { note(u"Text1.Change"); });
    Text1.onGotFocus([this] { note(u"Text1.GotFocus"); });
    Text1.onLostFocus([this] { note(u"Text1.LostFocus"); });

    Command1.onClick([this] {
        note(u"Command1.Click");
        // Menu items add 10 and 100 to the same counter, so one number tells which sources fired
        // and how often.
        count += 1;
    });
    Command1.onGotFocus([this] { note(u"Command1.GotFocus"); });
    Command1.onLostFocus([this] { note(u"Command1.LostFocus"); });
    // The value is read inside the handler, so the entry shows whatever Check1 holds when Click
    // runs.
    Check1.onClick([this] { note(u"Check1.Click " + rt::CStr(Check1.Value())); });
    Option1.onClick([this] { note(u"Option1.Click"); });
    Option2.onClick([this] { note(u"Option2.Click"); });
    List1.onClick([this] { note(u"List1.Click " + rt::CStr(List1.ListIndex())); });
    Combo1.onClick([this] { note(u"Combo1.Click " + rt::CStr(Combo1.ListIndex())); });
    Combo1.onChange([this] { note(u"Combo1.Change"); });
    HScroll1.onChange([this] { note(u"HScroll1.Change " + rt::CStr(HScroll1.Value())); });
    HScroll1.onScroll([this] { note(u"HScroll1.Scroll " + rt::CStr(HScroll1.Value())); });
    // Only the right button pops the menu; other presses on Picture1 neither log nor do anything.
    Picture1.onMouseDown([this](int button, int, float, float) {
        if (button == vbRightButton) PopMenu();
    });
    // Word is a control array, so one handler serves every element and receives the element's
    // index.
    Word.onClick([this](int index) { note(u"Word.Click " + rt::CStr(index)); });
    // Ticks are counted but not logged, so timer tests compare `ticks` after advancing the clock
    // without flooding the log.
    Timer1.onTimer([this] { ++ticks; });

    // These names are how scripts reach the fields and methods; they must match the member names
    // they stand for.
    variable(u"log", log);
    variable(u"count", count);
    variable(u"userName", userName);
    variable(u"ticks", ticks);
    procedure(u"LayOut", [this] { LayOut(); });
    procedure(u"Greet", [this] { Greet(); });
    procedure(u"PopMenu", [this] { PopMenu(); });
    procedure(u"Quit", [this] { Quit(); });
}

void MainWindow::design() {
    setCaption(u"Main");
    setBorderStyle(0);
    setStartUpPosition(vbStartUpScreen);
    // With key preview, Input raises the window's key events before those of the focused control,
    // so Main.KeyDown precedes Text1.KeyDown in the log.
    setKeyPreview(true);
    setWidth(9000);
    setHeight(6000);
    setBackColor(rt::RGB(128, 128, 128));

    Label1.setCaption(u"Hello");
    Label1.setAutoSize(true);
    Label1.Move(300, 300);
    Text1.setText(u"");
    Text1.Move(300, 900, 3000, 300);
    Command1.setCaption(u"OK");
    Command1.Move(300, 1500, 1365, 435);
    Check1.setCaption(u"Check");
    Check1.Move(300, 2100, 1500, 255);
    Frame1.setCaption(u"Choice");
    Frame1.Move(2000, 2000, 2400, 900);
    Option1.setContainer(Frame1);
    Option1.setCaption(u"One");
    Option1.Move(100, 300, 1000, 255);
    // Option1 starts selected, so the first observable option change comes from Option2.
    Option1.setValue(true);
    Option2.setContainer(Frame1);
    Option2.setCaption(u"Two");
    Option2.Move(1200, 300, 1000, 255);
    List1.Move(5000, 300, 2000, 1200);
    List1.AddItem(u"alpha");
    List1.AddItem(u"beta");
    List1.AddItem(u"gamma");
    Combo1.Move(5000, 1700, 2000, 300);
    Combo1.setText(u"");
    Combo1.AddItem(u"red");
    Combo1.AddItem(u"green");
    HScroll1.Move(5000, 2300, 2000, 255);
    HScroll1.setMax(10);
    Picture1.setBorderStyle(0);
    Picture1.setBackColor(rt::RGB(255, 255, 255));
    Picture1.Move(300, 3200, 8000, 2000);
    // Element 0 is a hidden template that LayOut never unloads; its Left is where the first word
    // starts.
    Label& template0 = Word.design(0);
    template0.setContainer(Picture1);
    template0.setVisible(false);
    template0.setAutoSize(true);
    template0.setBackStyle(0);
    template0.setFontName(u"Times New Roman");
    template0.setFontSize(14.25f);
    template0.setCaption(u"");
    template0.Move(100, 100);
    // A horizontal line at y 3100, just above Picture1's top edge at 3200.
    Line1.setX1(300);
    Line1.setY1(3100);
    Line1.setX2(8300);
    Line1.setY2(3100);
    // The timer is off in the design; a test must enable it before any tick can happen.
    Timer1.setEnabled(false);
    Timer1.setInterval(100);
}

// Each entry ends with ';', so a single button click leaves "Command1.Click;" at the end of the
// log.
void MainWindow::note(TextView what) {
    log += what;
    log += u';';
}

void MainWindow::LayOut() {
    // Unloads from the top index down to 1, keeping the template, so each call starts from an
    // empty layout and leaves no labels from a longer earlier name.
    for (int i = Word.UBound(); i >= 1; --i)
        Word.Unload(i);
    // Splits on single spaces, so two adjacent spaces give an empty word that still gets its own
    // label.
    const auto words = rt::Split(userName, u" ");
    float left = Word(0).Left();
    for (size_t k = 0; k < words.size(); ++k) {
        const int i = static_cast<int>(k) + 1;
        Word.Load(i);
        Label& w = Word(i);
        w.setCaption(words[k]);
        w.setLeft(left);
        w.setVisible(true);
        // Each label starts 100 twips past the right edge of the previous one; its width is known
        // only after setting the caption, because AutoSize is inherited from the template.
        left += w.Width() + 100;
    }
}

void MainWindow::Greet() {
    // Any answer other than Yes, however the box was dismissed, logs "Greet No".
    const int answer = MsgBox(u"Hello, " + userName, vbYesNo + vbQuestion, u"Greeting");
    note(answer == vbYes ? u"Greet Yes" : u"Greet No");
}

void MainWindow::PopMenu() {
    // menus_ stays null until TestProgram calls setMenus, and PopMenu is a no-op before then.
    if (menus_) Form::PopupMenu(menus_->PopMenu);
}

void MainWindow::Quit() {
    // After End, Input ignores further learner input, because each of its entry points first
    // checks ended().
    End();
}

MenuWindow::MenuWindow(Application& app, MainWindow& main) : Form(app, u"Menus"), main_(main) {
    // The menu items change the main window's counter through the reference the constructor
    // received.
    ItemA.onClick([this] { main_.count += 10; });
    SubItem.onClick([this] { main_.count += 100; });
}

void MenuWindow::design() {
    PopMenu.setCaption(u"Pop");
    PopMenu.setVisible(false);
    ItemA.setParentMenu(PopMenu);
    ItemA.setCaption(u"Item &A");
    ItemB.setParentMenu(PopMenu);
    ItemB.setCaption(u"Item &B");
    // ItemB is disabled in the design so tests can check that choosing it has no effect.
    ItemB.setEnabled(false);
    Sep1.setParentMenu(PopMenu);
    Sep1.setCaption(u"-");
    Sub.setParentMenu(PopMenu);
    Sub.setCaption(u"More");
    SubItem.setParentMenu(Sub);
    SubItem.setCaption(u"Sub item");
}

// The main window must exist first, because MenuWindow's constructor needs a reference to it.
TestProgram::TestProgram() {
    main = std::make_unique<MainWindow>(app);
    menus = std::make_unique<MenuWindow>(app, *main);
    main->setMenus(*menus);
}

} // namespace forms::testwindows
