// Properties and variables by name, with the errors code would get, and the editing of text boxes and
// lists.

#include "forms_fixture.h"

namespace formstest {
namespace {

// A window with one control of each kind the tests need and six variables bound by name in its
// constructor; tests set values by name and then read the members directly to see what was stored.
class PropWindow : public Form {
public:
    explicit PropWindow(Application& app) : Form(app, u"Props") {
        // Each call binds a name to a member, so setVariable and getVariable reach these fields;
        // variableNames later counts exactly these six.
        variable(u"kewen", kewen);
        variable(u"PlayNum", playNum);
        variable(u"small", small);
        variable(u"scale", scale);
        variable(u"CurrentBook", currentBook);
        variable(u"flag", flag);
    }
    Label Label1{this, u"Label1"};
    TextBox Text1{this, u"Text1"};
    Line Line1{this, u"Line1"};
    Timer Timer1{this, u"Timer1"};
    Menu Menu1{this, u"Menu1"};
    ListBox List1{this, u"List1"};
    ComboBox Combo1{this, u"Combo1"};
    RichTextBox RichTextBox1{this, u"RichTextBox1"};

    rt::Text kewen;
    int playNum = 0;
    // A 16-bit member, so an assignment by name above 32767 is refused as an overflow.
    int16_t small = 0;
    float scale = 1;
    // A Value member keeps an assignment in the form it came in: the text "3" stays text.
    Value currentBook;
    bool flag = false;
};

using ByName = HeadlessTest;

// Property names match in any letter case, and a text value is converted to the property's type,
// so "1092" becomes a Left of 1092 and "False" hides the label.
TEST_F(ByName, PropertiesReadAndWriteByNameInAnyLetterCase) {
    PropWindow win(app);
    ASSERT_TRUE(win.Label1.set(u"caption", Value(u"Hello")));
    EXPECT_EQ(win.Label1.Caption(), u"Hello");
    ASSERT_TRUE(win.Label1.set(u"Left", Value(u"1092")));
    EXPECT_FLOAT_EQ(win.Label1.Left(), 1092);
    ASSERT_TRUE(win.Label1.set(u"FontSize", Value(7.2f)));
    // The float 7.2f reads back as "7.2", the same text form a Value gives a float.
    EXPECT_EQ(win.Label1.get(u"FONTSIZE").value.toText(), u"7.2");
    ASSERT_TRUE(win.Label1.set(u"Visible", Value(u"False")));
    EXPECT_EQ(win.Label1.get(u"Visible").value.toText(), u"False");
    ASSERT_TRUE(win.set(u"Caption", Value(u"Tavrimo")));
    EXPECT_EQ(win.get(u"Caption").value.toText(), u"Tavrimo");
    EXPECT_EQ(win.Label1.get(u"Name").value.toText(), u"Label1");
    // Label1 is not in a control array, so reading Index fails with NotAnArray instead of giving a
    // value.
    EXPECT_EQ(win.Label1.get(u"Index").status.code(), ErrorCode::NotAnArray);
}

TEST_F(ByName, ColoursReadAsTheSigned32BitNumbersOfTheDesign) {
    PropWindow win(app);
    EXPECT_EQ(win.Label1.get(u"BackColor").value.toText(), u"-2147483633"); // &H8000000F, button face
    // A colour set from text is parsed as a decimal number: 10066329 is 0x999999, with 0x99 in
    // each channel.
    ASSERT_TRUE(win.Label1.set(u"ForeColor", Value(u"10066329")));
    EXPECT_EQ(win.Label1.ForeColor(), rt::RGB(0x99, 0x99, 0x99));
}

// One row of the refusal table: the control is looked up by name, the property is set by name, and
// the status code of the set must equal expected.
struct Refusal {
    const char* control;
    const char16_t* property;
    Value value;
    ErrorCode expected;
};

TEST_F(ByName, PropertiesRefuseWhatCodeWouldBeRefused) {
    PropWindow win(app);
    // The rows cover a property the control kind lacks, a read-only property, a value outside the
    // property's range, text that cannot convert, and a number too large for the property.
    const Refusal cases[] = {
        {"Line1", u"Left", Value(10), ErrorCode::NoSuchProperty},
        {"Line1", u"FontSize", Value(9), ErrorCode::NoSuchProperty},
        {"Timer1", u"Width", Value(10), ErrorCode::NoSuchProperty},
        {"Timer1", u"Visible", Value(true), ErrorCode::NoSuchProperty},
        {"Menu1", u"FontSize", Value(9), ErrorCode::NoSuchProperty},
        {"List1", u"ListCount", Value(3), ErrorCode::ReadOnlyProperty},
        {"Label1", u"Width", Value(-1), ErrorCode::InvalidPropertyValue},
        {"Label1", u"ForeColor", Value(0x1000000), ErrorCode::InvalidPropertyValue},
        {"Label1", u"FontSize", Value(0), ErrorCode::InvalidPropertyValue},
        {"Label1", u"FontName", Value(u""), ErrorCode::InvalidPropertyValue},
        {"Label1", u"MousePointer", Value(50), ErrorCode::InvalidPropertyValue},
        {"Label1", u"Left", Value(u"abc"), ErrorCode::TypeMismatch},
        {"Label1", u"Visible", Value(u"maybe"), ErrorCode::TypeMismatch},
        {"List1", u"ListIndex", Value(0), ErrorCode::InvalidPropertyValue},
        {"Timer1", u"Interval", Value(70000), ErrorCode::InvalidPropertyValue},
        {"Label1", u"Left", Value(1e40), ErrorCode::Overflow},
    };
    for (const Refusal& c : cases) {
        Control* control = win.control(rt::T(c.control));
        ASSERT_NE(control, nullptr);
        // The streamed control and property names label a failing row in the report.
        EXPECT_EQ(control->set(c.property, c.value).code(), c.expected) << c.control << "." << u8(c.property);
    }
    EXPECT_EQ(win.Label1.get(u"Nonsense").status.code(), ErrorCode::NoSuchProperty);
}

TEST_F(ByName, VariablesConvertAsAnAssignmentWould) {
    PropWindow win(app);
    // Variable names, like property names, match in any letter case, and the text "12" converts to
    // the int 12.
    ASSERT_TRUE(win.setVariable(u"playnum", Value(u"12")));
    EXPECT_EQ(win.playNum, 12);
    ASSERT_TRUE(win.setVariable(u"PlayNum", Value(2.5)));
    EXPECT_EQ(win.playNum, 2); // half to even
    EXPECT_EQ(win.setVariable(u"PlayNum", Value(u"x")).code(), ErrorCode::TypeMismatch);
    EXPECT_EQ(win.setVariable(u"small", Value(40000)).code(), ErrorCode::Overflow);
    ASSERT_TRUE(win.setVariable(u"scale", Value(u"0.8")));
    EXPECT_EQ(win.getVariable(u"scale").value.toText(), u"0.8");
    ASSERT_TRUE(win.setVariable(u"CurrentBook", Value(u"3")));
    EXPECT_TRUE(win.currentBook.isText());
    ASSERT_TRUE(win.setVariable(u"flag", Value(u"True")));
    EXPECT_TRUE(win.flag);
    // A number assigned to a text variable is stored as its text form, "42".
    ASSERT_TRUE(win.setVariable(u"kewen", Value(42)));
    EXPECT_EQ(win.kewen, u"42");
    // An unknown variable gives the same NoSuchProperty code as an unknown property.
    EXPECT_EQ(win.getVariable(u"nothing").status.code(), ErrorCode::NoSuchProperty);
    EXPECT_EQ(win.variableNames().size(), 6u);
    // Reading and writing variables by name does not load the window.
    EXPECT_FALSE(win.isLoaded());
}

// A window whose text variable lives in an object of its own, which must see every assignment.
class HeldTextWindow : public Form {
public:
    // The variable is bound through a getter and a setter instead of a member, so each read
    // returns held and each assignment goes through the setter, which counts it.
    explicit HeldTextWindow(Application& app) : Form(app, u"Held") {
        variable(
            u"ciku", [this] { return held; },
            [this](rt::Text text) {
                held = std::move(text);
                ++assignments;
            });
    }
    rt::Text held = u"$a[]$";
    int assignments = 0;
};

TEST_F(ByName, ATextVariableHeldByAnObjectIsReadAndAssignedThroughIt) {
    HeldTextWindow win(app);
    EXPECT_EQ(win.getVariable(u"CIKU").value.toText(), u"$a[]$");
    // The number 7 reaches the setter already converted to the text "7", and the setter runs once.
    ASSERT_TRUE(win.setVariable(u"ciku", Value(7)));
    EXPECT_EQ(win.held, u"7");
    EXPECT_EQ(win.assignments, 1);
    EXPECT_FALSE(win.isLoaded());
}

TEST_F(ByName, TextBoxSelectionAndTypingRules) {
    PropWindow win(app);
    win.Show();
    TextBox& t = win.Text1;
    t.setText(u"hello world");
    t.setSelStart(6);
    // A selection length past the end is clamped: from 6 in the 11-character text at most 11 - 6 =
    // 5 characters can be selected.
    t.setSelLength(99);
    EXPECT_EQ(t.SelLength(), 5);
    EXPECT_EQ(t.SelText(), u"world");
    // The selection is replaced and the caret ends after the inserted text, at 6 + 5 = 11.
    t.setSelText(u"there");
    EXPECT_EQ(t.Text(), u"hello there");
    EXPECT_EQ(t.SelStart(), 11);
    EXPECT_EQ(t.setSelStart(-1).code(), ErrorCode::InvalidPropertyValue);

    t.setText(u"ab");
    t.setSelStart(2);
    // With MaxLength 3 and "ab" present, typing "cd" keeps only "c"; the extra character is
    // dropped while type still succeeds.
    t.setMaxLength(3);
    ASSERT_TRUE(input.type(t, u"cd"));
    EXPECT_EQ(t.Text(), u"abc");
    ASSERT_TRUE(input.type(t, u"\b\b"));
    EXPECT_EQ(t.Text(), u"a");
    // A locked box ignores typing, yet type still reports success.
    t.setLocked(true);
    ASSERT_TRUE(input.type(t, u"z"));
    EXPECT_EQ(t.Text(), u"a");
    t.setLocked(false);
    t.setMultiLine(true);
    // MaxLength 0 lifts the length limit so the line break below fits.
    t.setMaxLength(0);
    // In a multi-line box a typed "\n" is stored as CR LF.
    ASSERT_TRUE(input.type(t, u"\nb"));
    EXPECT_EQ(t.Text(), u"a\r\nb");
    // The first backspace removes "b" and the second the whole CR LF pair, not half of it.
    ASSERT_TRUE(input.type(t, u"\b\b"));
    EXPECT_EQ(t.Text(), u"a");
    ASSERT_TRUE(input.type(t, u"中"));
    EXPECT_EQ(t.Text(), u"a中");
}

TEST_F(ByName, ListsKeepTheSelectionOnTheSameItemAsItemsComeAndGo) {
    PropWindow win(app);
    ListBox& l = win.List1;
    l.AddItem(u"b");
    l.AddItem(u"c");
    // AddItem with an index inserts there: "a" goes before "b", giving a, b, c, and index 2 is
    // "c".
    l.AddItem(u"a", 0);
    l.setListIndex(2);
    EXPECT_EQ(l.Text(), u"c");
    // Removing an item before the selected one lowers ListIndex by one, so the selection stays on
    // "c".
    l.RemoveItem(0);
    EXPECT_EQ(l.ListIndex(), 1);
    EXPECT_EQ(l.Text(), u"c");
    // Removing the selected item itself leaves no selection, so ListIndex becomes -1.
    l.RemoveItem(1);
    EXPECT_EQ(l.ListIndex(), -1);
    // Reading an item past the end gives empty text, not an error.
    EXPECT_EQ(l.List(5), u"");
    // Inserting at 9 into a one-item list is an invalid call, and the count stays 1.
    EXPECT_EQ(l.AddItem(u"x", 9).code(), ErrorCode::InvalidCall);
    EXPECT_EQ(l.get(u"ListCount").value.toText(), u"1");

    ComboBox& c = win.Combo1;
    EXPECT_EQ(c.Text(), u"Combo1"); // a new combo box shows its name, as the design tool leaves it
    c.AddItem(u"Tom");
    c.setStyle(2);
    EXPECT_EQ(c.Text(), u"");
    // In style 2 a text that is no item of the list is refused as read-only, while an item's text
    // selects that item.
    EXPECT_EQ(c.setText(u"Jim").code(), ErrorCode::ReadOnlyProperty);
    ASSERT_TRUE(c.setText(u"Tom"));
    EXPECT_EQ(c.ListIndex(), 0);
    // A drop-down list without edit part takes no edit of its text.
    EXPECT_EQ(c.setSelText(u"Jim").code(), ErrorCode::ReadOnlyProperty);
    win.Show();
    // Typing into the drop-down list changes nothing, though type succeeds.
    ASSERT_TRUE(input.type(c, u"x"));
    EXPECT_EQ(c.Text(), u"Tom");
}

TEST_F(ByName, RichTextBoxesReadAndWriteFilesThroughTheHooks) {
    PropWindow win(app);
    EXPECT_EQ(win.RichTextBox1.Text(), u"RichTextBox1"); // the design text is the control's name
    // Before any file hooks are set, loading fails with PathAccess.
    EXPECT_EQ(win.RichTextBox1.LoadFile(u"\\user\\a.sim").code(), ErrorCode::PathAccess);
    rt::Text saved;
    std::filesystem::path savedTo;
    // The hooks pair a loader, which returns a file's text or nullopt when it has none, with a
    // saver that records the path and text it gets and reports success.
    app.setRichTextFiles({[](const std::filesystem::path& p) -> std::optional<rt::Text> {
                              if (p.filename() == "a.sim") return u"$Tom@$";
                              return std::nullopt;
                          },
                          [&](const std::filesystem::path& p, const rt::Text& t) {
                              savedTo = p;
                              saved = t;
                              return true;
                          }});
    ASSERT_TRUE(win.RichTextBox1.LoadFile(u"\\user\\a.sim"));
    EXPECT_EQ(win.RichTextBox1.Text(), u"$Tom@$");
    // A load the loader refuses fails and keeps the text already shown.
    EXPECT_EQ(win.RichTextBox1.LoadFile(u"\\user\\missing.sim").code(), ErrorCode::PathAccess);
    EXPECT_EQ(win.RichTextBox1.Text(), u"$Tom@$");
    ASSERT_TRUE(win.RichTextBox1.SaveFile(u"\\user\\b.sim"));
    EXPECT_EQ(saved, u"$Tom@$");
    // The backslash path given to SaveFile reaches the hook with forward slashes.
    EXPECT_EQ(savedTo, std::filesystem::path("/user/b.sim"));
}

// The text box, the combo box (with an edit part) and the rich-text box edit their text alike.
template <class Box> class EditWindow : public Form {
public:
    explicit EditWindow(Application& app) : Form(app, u"Edits") {
        // Each change event of Edit1 is counted, so a test can tell which operations changed the
        // text.
        Edit1.onChange([this] { ++changes; });
    }
    Box Edit1{this, u"Edit1"};
    ControlArray<Box> Edits{this, u"Edits"};
    int changes = 0;

private:
    // The array's element 0 exists from the design; further elements come from Load.
    void design() override { Edits.design(0); }
};

// Each typed test below runs once for each type in EditBoxTypes, with TypeParam as that type.
template <class Box> using EditBoxes = HeadlessTest;
using EditBoxTypes = ::testing::Types<TextBox, ComboBox, RichTextBox>;
TYPED_TEST_SUITE(EditBoxes, EditBoxTypes);

TYPED_TEST(EditBoxes, SettingTextAndSelectionRaisesChangeOnlyWhenTheTextChanges) {
    EditWindow<TypeParam> win(this->app);
    win.Show();
    auto& box = win.Edit1;
    EXPECT_EQ(box.Text(), u"Edit1"); // the design text is the control's name
    // Setting the text the box already has raises no change.
    ASSERT_TRUE(box.setText(u"Edit1"));
    EXPECT_EQ(win.changes, 0);
    // The caret is moved away from 0 so the next check shows that a new text resets it.
    ASSERT_TRUE(box.setSelStart(2));
    ASSERT_TRUE(box.setText(u"hello world"));
    EXPECT_EQ(win.changes, 1);
    EXPECT_EQ(box.SelStart(), 0); // a new text drops the caret to the start

    // A start past the end is clamped to the length of "hello world", 11.
    ASSERT_TRUE(box.setSelStart(99));
    EXPECT_EQ(box.SelStart(), 11);
    ASSERT_TRUE(box.setSelStart(6));
    ASSERT_TRUE(box.setSelLength(99));
    EXPECT_EQ(box.SelLength(), 5);
    EXPECT_EQ(box.SelText(), u"world");
    // A negative start or length is refused and leaves the selection as it was.
    EXPECT_EQ(box.setSelLength(-1).code(), ErrorCode::InvalidPropertyValue);
    EXPECT_EQ(box.setSelStart(-1).code(), ErrorCode::InvalidPropertyValue);
    EXPECT_EQ(box.SelLength(), 5); // a refused value changes nothing

    ASSERT_TRUE(box.setSelText(u"world")); // the same text again: no change
    EXPECT_EQ(win.changes, 1);
    EXPECT_EQ(box.SelStart(), 11);
    ASSERT_TRUE(box.setSelStart(0));
    // After setSelText the selection is empty, so ">" is inserted at 0 and raises the second
    // change.
    ASSERT_TRUE(box.setSelText(u">"));
    EXPECT_EQ(box.Text(), u">hello world");
    EXPECT_EQ(win.changes, 2);

    // The same properties by name.
    ASSERT_TRUE(box.set(u"seltext", Value(u"<")));
    // "<" goes in at the caret, which stood at 1 after ">", and the caret then stands after it at
    // 2.
    EXPECT_EQ(box.get(u"Text").value.toText(), u"><hello world");
    EXPECT_EQ(box.get(u"SelStart").value.toText(), u"2");
    ASSERT_TRUE(box.set(u"Locked", Value(true)));
    EXPECT_EQ(box.get(u"locked").value.toText(), u"True");
    // Setting Locked is no text change: the count is 3, from the three text edits only.
    EXPECT_EQ(win.changes, 3);
}

TYPED_TEST(EditBoxes, TypingEditsUnlessLockedAndBreaksLinesOnlyInAMultiLineBox) {
    EditWindow<TypeParam> win(this->app);
    win.Show();
    auto& box = win.Edit1;
    // The text is cleared and the count reset so only the typing below is counted.
    box.setText(u"");
    win.changes = 0;
    // Each typed key, the backspace included, raises one change: three in all.
    ASSERT_TRUE(this->input.type(box, u"ab\b"));
    EXPECT_EQ(box.Text(), u"a");
    EXPECT_EQ(win.changes, 3);
    ASSERT_TRUE(this->input.type(box, u"\n"));
    // Only the rich-text box is multi-line from the start.
    const bool multiLine = std::is_same_v<TypeParam, RichTextBox>;
    EXPECT_EQ(box.Text(), multiLine ? u"a\r\n" : u"a");
    box.setText(u"a");
    win.changes = 0;
    box.setLocked(true);
    // A locked box ignores both the letter and the backspace and raises no change.
    ASSERT_TRUE(this->input.type(box, u"z\b"));
    EXPECT_EQ(box.Text(), u"a");
    EXPECT_EQ(win.changes, 0);
}

TYPED_TEST(EditBoxes, ALoadedElementCopiesTheEditStateAndAReloadStartsFromTheDesign) {
    EditWindow<TypeParam> win(this->app);
    win.Show();
    auto& first = win.Edits(0);
    first.setText(u"template");
    first.setSelStart(2);
    first.setSelLength(3);
    first.setLocked(true);
    // The new element copies text, selection and Locked from element 0 as it stands now, not from
    // the design.
    ASSERT_TRUE(win.Edits.Load(1));
    auto& copy = win.Edits(1);
    EXPECT_EQ(copy.Text(), u"template");
    EXPECT_EQ(copy.SelText(), u"mpl");
    EXPECT_TRUE(copy.Locked());
    // After unloading, the edits made to the controls are gone, and the next read starts again
    // from the design values.
    ASSERT_TRUE(win.Unload());
    EXPECT_EQ(win.Edit1.Text(), u"Edit1"); // reading loads the window again, from the design
    // Element 0 shows the array's name as its design text.
    EXPECT_EQ(win.Edits(0).Text(), u"Edits");
    EXPECT_FALSE(win.Edits(0).Locked());
}

// A true bool reads as the text True and as the number -1, numbers in text convert with
// surrounding blanks but not with trailing letters, and the text "1" converts to true.
TEST(Values, TextFormsOfValues) {
    EXPECT_EQ(Value(true).toText(), u"True");
    EXPECT_EQ(Value(12.5).toText(), u"12.5");
    EXPECT_EQ(Value(0.8f).toText(), u"0.8");
    EXPECT_EQ(Value().toText(), u"");
    EXPECT_EQ(Value(u" 12 ").toNumber(), 12.0);
    EXPECT_EQ(Value(u"12a").toNumber(), std::nullopt);
    EXPECT_EQ(Value(true).toNumber(), -1.0);
    EXPECT_EQ(Value(u"1").toBool(), true);
}

} // namespace
} // namespace formstest
