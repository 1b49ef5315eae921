// Form4: the login window, the program's first window. It lists the local users, preselects the last
// one, logs a user in (or creates a new one with the whole per-user tree) and opens the main window;
// with the auto-login flag "1" it logs the last user in by itself. Afterwards it stays loaded but
// hidden: its user box holds the current user's name and its holder RichTextBox6 the auto-login flag.
#pragma once

#include "forms/forms.h"

namespace tavrimo {

class Program;

class Form4 : public forms::Form {
public:
    explicit Form4(Program& program);

    forms::Label Label3{this, u"Label3"};
    forms::ControlArray<forms::Label> Label1{this, u"Label1"};
    forms::Image Image2{this, u"Image2"};
    forms::ComboBox Combo1{this, u"Combo1"};
    forms::TextBox Text1{this, u"Text1"};
    forms::CommandButton Command1{this, u"Command1"};
    forms::CommandButton Command2{this, u"Command2"};
    forms::CommandButton Command13{this, u"Command13"};
    forms::PictureBox Picture1{this, u"Picture1"};
    forms::Label Label2{this, u"Label2"};
    forms::Label Label4{this, u"Label4"};
    forms::Label Label5{this, u"Label5"};
    forms::Label Label6{this, u"Label6"};
    forms::Image Image1{this, u"Image1"};
    forms::RichTextBox RichTextBox1{this, u"RichTextBox1"}; // the user table
    forms::RichTextBox RichTextBox2{this, u"RichTextBox2"}; // the last-user index
    forms::RichTextBox RichTextBox6{this, u"RichTextBox6"}; // the auto-login flag

    // The window's screen scale, from its load on.
    float s = 1.0f;

    // The click of "登录": logs the name in the user box in, or creates that user.
    void Command1_Click();

private:
    void design() override;
    void Form_Load();
    void CreateUser(const rt::Text& name, const rt::Text& password);
    void SaveIndex();

    Program& program_;
};

} // namespace tavrimo
