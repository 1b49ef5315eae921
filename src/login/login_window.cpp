#include "login/login_window.h"

#include "common/windowservices/drag_window.h"
#include "common/windowservices/holder_files.h"
#include "common/windowservices/scale_to_dpi.h"
#include "common/windowservices/window_design.h"
#include "login/password_digest.h"
#include "login/user_table.h"
#include "login/user_tree.h"
#include "mainwindow/main_window.h"
#include "program/program.h"
#include "runtime/convert.h"

namespace tavrimo {

namespace {

constexpr std::u16string_view kDefaultUser = u"默认用户";
constexpr std::u16string_view kTableFile = u"\\user\\UserInfo.sim";
constexpr std::u16string_view kIndexFile = u"\\user\\UserIndex.sim";
constexpr std::u16string_view kFlagFile = u"\\user\\userauto.sim";

using common::useFont;

} // namespace

Form4::Form4(Program& program) : Form(program.app(), u"Form4"), program_(program) {
    onLoad([this] { Form_Load(); });
    onMouseDown([this](int, int, float, float) { common::DragWindow(*this); });
    Command1.onClick([this] { Command1_Click(); });
    Command2.onClick([this] { End(); });
    Command13.onClick([this] { Picture1.setVisible(true); });
    Image1.onClick([this] { Picture1.setVisible(false); });
    Combo1.onClick([this] { Text1.setText(u""); });
    Combo1.onKeyDown([this](int&, int) { Text1.setText(u""); });
    variable(u"s", s);
    procedure(u"Command1_Click", [this] { Command1_Click(); });
}

void Form4::design() {
    setCaption(u"用户登录");
    setShowInTaskbar(false);
    common::designSkinnedWindow(*this, 6015, 3675);

    Label3.Move(150, 120);
    Label3.setAutoSize(true);
    Label3.setBackStyle(0);
    useFont(Label3);
    Label3.setFontBold(true);
    Label3.setCaption(u"用户登录");

    Image2.Move(1410, 810);
    if (auto picture = LoadPicture(u"\\skin\\buttons\\user.png")) Image2.setPicture(picture.value);
    const struct {
        int index;
        float left, top;
        const char16_t* caption;
    } labels[] = {
        {0, 660, 1470, u"用户名"}, {1, 660, 2070, u"密码"}, {2, 1845, 870, u"请选择用户后按登录按钮"}};
    for (const auto& l : labels) {
        forms::Label& label = Label1.design(l.index);
        label.Move(l.left, l.top);
        label.setAutoSize(true);
        label.setBackStyle(0);
        useFont(label);
        label.setCaption(l.caption);
    }

    Combo1.Move(1380, 1440, 3525, 300);
    Combo1.setStyle(0);
    Combo1.setFontName(u"新宋体");
    Combo1.setFontSize(9);
    Combo1.setBackColor(rt::RGB(255, 255, 255));
    Combo1.setForeColor(rt::RGB(0, 0, 0));
    Combo1.setToolTipText(u"输入新的用户名可以创建一个新的用户。");
    Combo1.setText(u"");

    Text1.Move(1380, 2010, 3525, 300);
    Text1.setFontName(u"新宋体");
    Text1.setFontSize(9);
    Text1.setBackColor(rt::RGB(255, 255, 255));
    Text1.setForeColor(rt::RGB(0, 0, 0));
    Text1.setPasswordChar(u"*");
    Text1.setToolTipText(u"密码可以留空。");
    Text1.setText(u"");

    Command1.Move(1500, 2760, 1365, 435);
    Command1.setFontName(u"新宋体");
    Command1.setFontSize(9);
    Command1.setCaption(u"登录");
    Command2.Move(3270, 2760, 1365, 435);
    Command2.setFontName(u"新宋体");
    Command2.setFontSize(9);
    Command2.setCaption(u"退出");
    Command13.Move(5620, 75, 240, 240);
    Command13.setCaption(u"");
    if (auto picture = LoadPicture(u"\\skin\\buttons\\help.png")) Command13.setPicture(picture.value);

    Picture1.Move(420, 630, 5145, 2655);
    Picture1.setBorderStyle(0);
    Picture1.setBackColor(forms::vbInfoBackground);
    Picture1.setVisible(false);
    // The items stand at one Left, each number followed by the item's first character: an opening quote
    // there would show as a gap, its mark standing in the right half of its cell.
    const struct {
        forms::Label* label;
        float left, top;
        const char16_t* caption;
    } help[] = {
        {&Label2, 270, 180, u"[用户登录]"},
        {&Label4, 270, 510,
         u"1.本模块作用：当多个用户在同一台电脑上使用本软件时，每个用户都可使用各自的学习记录和软件设置。"},
        {&Label5, 270, 1020, u"2.用户“默认用户”的密码为空，进入软件时直接按“登录”按钮即可。"},
        {&Label6, 270, 1560,
         u"3.在“用户名”列表框中输入新的用户名称（密码可以为空）再按“登录”按钮即可创建一个新用户。"
         u"如果创建新用户时输入了密码，以后登录时就必须输入此密码，否则不能以此用户学习。"},
    };
    for (const auto& h : help) {
        h.label->setContainer(Picture1);
        h.label->Move(h.left, h.top, 4700, 300);
        h.label->setBackStyle(0);
        h.label->setWordWrap(true);
        h.label->setAutoSize(true);
        useFont(*h.label);
        h.label->setCaption(h.caption);
    }
    Label2.setFontBold(true);
    Image1.setContainer(Picture1);
    Image1.Move(4770, 60, 240, 240);
    Image1.setStretch(true);
    if (auto picture = LoadPicture(u"\\skin\\buttons\\close_small.png")) Image1.setPicture(picture.value);

    // The three holders lie outside the visible area.
    float top = 0;
    for (forms::RichTextBox* holder : {&RichTextBox1, &RichTextBox2, &RichTextBox6}) {
        holder->Move(6500, top, 1200, 300);
        holder->setText(u"");
        top += 400;
    }
}

void Form4::Form_Load() {
    s = common::ScaleToDpi(*this);

    const sys::ProgramFolder& folder = program_.folder();
    (void)common::loadHolder(RichTextBox6, folder.resolve(kFlagFile));
    (void)common::loadHolder(RichTextBox2, folder.resolve(kIndexFile));
    (void)common::loadHolder(RichTextBox1, folder.resolve(kTableFile));

    for (rt::Text& name : login::userNames(RichTextBox1.Text()))
        (void)Combo1.AddItem(std::move(name));

    // A text that is no whole number, or a number that names no row, preselects nothing.
    const rt::Text index = rt::Trim(RichTextBox2.Text());
    if (rt::IsNumeric(index)) {
        const double row = rt::Val(index);
        if (row == rt::Int(row) && row >= 0 && row < Combo1.ListCount())
            (void)Combo1.setListIndex(static_cast<int>(row));
    }

    // The automatic login needs a user to log in: with none preselected the window waits.
    if (RichTextBox6.Text() == u"1" && Combo1.ListIndex() >= 0) Command1_Click();
}

void Form4::Command1_Click() {
    // Blanks at the end of a name are not seen in the list and make no other user: the name is taken
    // without them, and the user box, from which every per-user path is built, holds it so.
    const rt::Text name = rt::RTrim(Combo1.Text());
    if (name != Combo1.Text()) Combo1.setText(name);
    const rt::Text table = RichTextBox1.Text();
    const int position = login::findUser(table, name);

    if (position == 0) {
        CreateUser(name, Text1.Text());
        return;
    }

    const rt::Text stored = login::storedDigest(table, position);
    // The default user is compared against the empty password, whatever was typed.
    if (name == kDefaultUser) Text1.setText(u"");
    if (!login::passwordMatches(stored, Text1.Text())) {
        MsgBox(u"密码错误，请输入正确的密码！", forms::vbInformation, u"错误提示");
        SaveIndex();
        return;
    }
    RichTextBox2.setText(rt::CStr(login::userRow(table, position)));
    program_.form6().Show();
    SaveIndex();
}

// Creating a user: the name is checked before it builds any path, and the folder must be free; only
// then is the record written and the tree made. A refusal creates nothing.
void Form4::CreateUser(const rt::Text& name, const rt::Text& password) {
    const sys::ProgramFolder& folder = program_.folder();
    if (auto problem = login::newUserNameProblem(name)) {
        MsgBox(*problem, forms::vbInformation, u"提示");
        return;
    }
    switch (login::userFolderState(folder, name)) {
    case login::UserFolderState::Free:
        break;
    case login::UserFolderState::Taken:
        MsgBox(login::userFolderTakenMessage(name), forms::vbInformation, u"提示");
        return;
    case login::UserFolderState::Refused:
        MsgBox(login::userFolderRefusedMessage(), forms::vbInformation, u"提示");
        return;
    }
    const auto digest = login::makePasswordDigest(password);
    if (!digest) {
        MsgBox(u"无法为新用户设置密码，用户没有创建。", forms::vbExclamation, u"提示");
        return;
    }

    // The record first: a user whose record could not be written would leave a folder that no later
    // creation may take over, so a failed table write creates nothing.
    const rt::Text oldTable = RichTextBox1.Text();
    RichTextBox1.setText(login::appendUser(oldTable, name, *digest));
    if (auto saved = common::saveHolder(RichTextBox1, folder.resolve(kTableFile, sys::Access::Write));
        !saved) {
        program_.app().log("user table not written: " + saved.error());
        RichTextBox1.setText(oldTable);
        MsgBox(u"无法写入用户列表文件，新用户没有创建。", forms::vbExclamation, u"提示");
        return;
    }

    RichTextBox2.setText(rt::CStr(Combo1.ListCount()));

    const login::UserTreeReport tree = login::createUserTree(folder, name);
    for (const std::string& failure : tree.failures)
        program_.app().log("new user tree: " + failure);
    if (!tree.failures.empty())
        MsgBox(u"创建新用户的文件夹或文件时，有 " + rt::CStr(static_cast<int>(tree.failures.size())) +
                   u" 项没有成功，缺少的课文在选课时会提示。",
               forms::vbExclamation, u"提示");

    program_.form6().Show();
    SaveIndex();
}

void Form4::SaveIndex() {
    if (auto saved =
            common::saveHolder(RichTextBox2, program_.folder().resolve(kIndexFile, sys::Access::Write));
        !saved) {
        program_.app().log("last-user index not written: " + saved.error());
        MsgBox(u"无法写入上次登录的用户（UserIndex.sim）。", forms::vbExclamation, u"提示");
    }
}

} // namespace tavrimo
