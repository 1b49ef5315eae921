/*
 * Builds and lays out the main window. The constructor binds each event to its member routine and
 * publishes the shared study state and public routines by name through variable and procedure.
 * Other code then reaches them by name. design sets up the header, the hidden settings store and
 * the options panel in turn, then the hidden text box and the two timers. slot maps a settings key
 * number back to the hidden label that designSettingsStore made for it.
 */
#include "mainwindow/main_window.h"

#include "common/windowservices/drag_window.h"
#include "common/windowservices/window_design.h"
#include "login/login_window.h"
#include "mainwindow/settings_store.h"
#include "mainwindow/startup_choices.h"
#include "program/program.h"

namespace tavrimo {

namespace {

// Shared by the options panel, its frames, option buttons and check boxes, so that they all match.
constexpr rt::Color kPanelGrey = rt::RGB(0xE0, 0xE0, 0xE0);

// Every control in this window uses this one face; only the size can vary.
template <class C> void useFont(C& control, float size = 9) {
    common::useFont(control, u"新宋体", size);
}

} // namespace

Form6::Form6(Program& program) : Form(program.app(), u"Form6"), program_(program) {
    onLoad([this] { Form_Load(); });
    onUnload([this](int& cancel) { Form_Unload(cancel); });
    onResize([this] { Form_Resize(); });
    onKeyDown([this](int& keyCode, int shift) { Form_KeyDown(keyCode, shift); });
    // Pressing the mouse anywhere on the form's own surface drags the whole window.
    onMouseDown([this](int, int, float, float) { common::DragWindow(*this); });

    Command7.onClick([this](int index) { Command7_Click(index); });
    // The "选项" link opens the options panel; Command16 on the panel closes it again.
    sounds.onClick([this] { Picture2.setVisible(true); });
    Command16.onClick([this] { Picture2.setVisible(false); });
    Picture2.onMouseDown([this](int, int, float, float) { common::DragWindow(Picture2); });
    // Moving over the panel hides the speed tip (Picture4).
    Picture2.onMouseMove([this](int, int, float, float) { Picture4.setVisible(false); });
    Check1.onClick([this] { Check1_Click(); });
    Check2.onClick([this] { Check2_Click(); });
    Option6.onClick([this] { Option6_Click(); });
    Option7.onClick([this] { Option7_Click(); });
    wirePlayback();
    wireModeButtons();
    wireNextLessonRoutines();

    // Each name is bound to the member itself, so reads and writes by name change the window's
    // state.
    variable(u"windir", windir);
    variable(u"CurrentBook", CurrentBook);
    variable(u"CurrentLesson", CurrentLesson);
    variable(u"HelpIndex", HelpIndex);
    variable(u"pim", pim);
    variable(u"AmericanPath", AmericanPath);
    variable(u"wws", wws);
    variable(u"kewen", kewen);
    variable(u"rv1", rv1);
    variable(u"rv2", rv2);
    variable(u"rPlayNum", rPlayNum);
    variable(u"PlayNum", PlayNum);
    variable(u"kv1", kv1);
    variable(u"kv2", kv2);
    // The dictionary store is not a plain value, so its name gets a getter, which reads text(),
    // and a setter, which replaces it through assign.
    variable(
        u"ciku", [this] { return ciku.text(); }, [this](rt::Text text) { ciku.assign(std::move(text)); });
    variable(u"SoundIndex", SoundIndex);
    variable(u"WmpEnable", WmpEnable);
    variable(u"thd", thd);
    variable(u"thm", thm);
    variable(u"thl", thl);
    variable(u"s", s);

    procedure(u"SaveLesson", [this] { SaveLesson(); });
    procedure(u"EnCode", [this] { EnCode(); });
    procedure(u"DeCode", [this] { DeCode(); });
    procedure(u"ExitMain", [this] { ExitMain(); });
    procedure(u"opensound", [this] { opensound(); });
    procedure(u"openmmc", [this] { openmmc(); });
}

forms::Label& Form6::slot(int key) {
    // key must lie within settingsKeys(). A negative k.index names a single control, and any other
    // value names that element of a control array.
    const mainwindow::SettingsKey& k = mainwindow::settingsKeys()[static_cast<size_t>(key)];
    forms::Control* control = Form::control(k.slot, k.index < 0 ? std::nullopt : std::optional<int>(k.index));
    // The cast holds because designSettingsStore gives each settings key a label.
    return static_cast<forms::Label&>(*control);
}

rt::Text Form6::userName() const {
    return program_.form4().Combo1.Text();
}

void Form6::opensound() {
    // Does nothing when the playback hook has not been set.
    if (program_.playback().opensound) program_.playback().opensound();
}

void Form6::openmmc() {
    if (program_.playback().openmmc) program_.playback().openmmc();
}

rt::Text Form6::GetFromINI(rt::TextView AppName, rt::TextView KeyName, rt::TextView filename) const {
    // An empty default, so a missing file, section or key yields "". The name goes to a path
    // through UTF-8.
    return sys::getProfileString(AppName, KeyName, u"", std::filesystem::path(rt::toUtf8(filename)), 255);
}

// ---- Design

void Form6::design() {
    setCaption(u"Tavrimo");
    setKeyPreview(true);
    setBackColor(rt::RGB(0x80, 0x80, 0x80));
    // Frames the form as a skinned window of 12000 by 9000.
    common::designSkinnedWindow(*this, 12000, 9000);

    designHeader();
    designSettingsStore();
    designOptionsPanel();

    // The top of 9600 lies below the 9000 height, and the box also starts hidden.
    Text1.Move(2800, 9600, 8305, 300);
    Text1.setVisible(false);
    Text1.setText(u"");
    useFont(Text1);

    // Both segment-end watchers start disabled; playback code turns them on.
    Timer1.setEnabled(false);
    Timer1.setInterval(10);
    Timer7.setEnabled(false);
    Timer7.setInterval(10);
}

void Form6::designHeader() {
    // Label3(i) and Label13(0) are created as array elements through design(i). Label4, Label5 and
    // Label1 get their text at run time.
    const struct {
        forms::Label* label;
        float left, top;
        const char16_t* caption;
    } header[] = {
        {&Label3.design(2), 960, 1505, u"Tavrimo"},
        {&Label13.design(0), 9159, 480, u"版本：3.8"},
        {&Label3.design(1), 3165, 2640, u"用户："},
        {&Label4, 3855, 2640, u"默认用户"},
        {&Label3.design(0), 3165, 3030, u"课程："},
        {&Label2, 3855, 3030, u"Quenlow第"},
        {&Label5, 4980, 3030, u""},
        {&Label3.design(3), 5115, 3030, u"册"},
        {&Label1, 5415, 3030, u""},
    };
    for (const auto& h : header) {
        h.label->Move(h.left, h.top);
        h.label->setBackStyle(0);
        useFont(*h.label);
        h.label->setAutoSize(true);
        h.label->setCaption(h.caption);
    }
    // The loop left Label1 autosized; it is given a fixed 5565-wide box here instead.
    Label3(2).setFontBold(true);
    Label1.setAutoSize(false);
    Label1.Move(5415, 3030, 5565, 435);

    // Left and top of window buttons 0 to 2: the two title-bar buttons and a lower close button.
    const float closeButtons[][2] = {{11580, 80}, {11130, 80}, {10770, 1440}};
    for (int i = 0; i < 3; ++i) {
        forms::CommandButton& button = Command7.design(i);
        button.Move(closeButtons[i][0], closeButtons[i][1], 285, 285);
        button.setCaption(u"");
        // Elements 0 and 2 close the program, element 1 minimises the window.
        if (auto picture =
                LoadPicture(i == 1 ? u"\\skin\\buttons\\minimize.png" : u"\\skin\\buttons\\close.png"))
            button.setPicture(picture.value);
    }

    const struct {
        forms::CommandButton* button;
        float left, top;
        const char16_t* caption;
    } modes[] = {
        {&Command3, 1065, 2180, u"选课"},  {&Command1, 1065, 2825, u"句子"},
        {&Command12, 1065, 3470, u"生词"}, {&Command5, 1065, 4115, u"全文"},
        {&Command14, 1050, 4760, u"互译"}, {&Command4, 1065, 5730, u"填空"},
        {&Command13, 1065, 6370, u"听写"}, {&Command8, 1065, 7010, u"迷你"},
        {&Command6, 1065, 7650, u"复习"},
    };
    // The mode buttons are each 1365 by 435 and stacked mostly 645 apart.
    for (const auto& m : modes) {
        m.button->Move(m.left, m.top, 1365, 435);
        useFont(*m.button);
        m.button->setCaption(m.caption);
    }
}

void Form6::designSettingsStore() {
    // Below the bottom edge of the window: never seen, but able to take the focus (see Form_Resize).
    Picture1.Move(0, 9300, 3000, 600);
    Picture1.setBorderStyle(0);
    // Single labels are looked up, and array elements are created through design. All of them sit
    // in Picture1 at 0,0 with empty captions, since only their text is used.
    for (const mainwindow::SettingsKey& key : mainwindow::settingsKeys()) {
        forms::Label* label = nullptr;
        if (key.index < 0) {
            label = static_cast<forms::Label*>(Form::control(key.slot));
        } else {
            auto* array = static_cast<forms::ControlArray<forms::Label>*>(controlArray(key.slot));
            label = &array->design(key.index);
        }
        label->setContainer(Picture1);
        label->Move(0, 0, 1000, 255);
        label->setCaption(u"");
    }

    float top = 0;
    // The three data holders are at left 12300, past the window's 12000 width, with tops 0, 400
    // and 800.
    for (forms::RichTextBox* holder : {&RichTextBox1, &RichTextBox2, &RichTextBox3}) {
        holder->Move(12300, top, 1200, 300);
        holder->setText(u"");
        top += 400;
    }
}

void Form6::designOptionsPanel() {
    sounds.Move(9480, 1920);
    sounds.setAutoSize(true);
    sounds.setBackStyle(0);
    useFont(sounds);
    sounds.setForeColor(rt::RGB(0, 0, 0x80));
    sounds.setMousePointer(forms::vbCustom);
    sounds.setCaption(u"选项");

    // Hidden until the "选项" link is clicked.
    Picture2.Move(7500, 2370, 3330, 3570);
    Picture2.setBorderStyle(0);
    Picture2.setBackColor(kPanelGrey);
    if (auto picture = LoadPicture(u"\\skin\\Form6.Picture2.png")) Picture2.setPicture(picture.value);
    Picture2.setVisible(false);

    // Element 1 of Label13 is the panel title; element 0 shows the version in the header.
    forms::Label& title = Label13.design(1);
    title.setContainer(Picture2);
    title.Move(105, 105);
    title.setAutoSize(true);
    title.setBackStyle(0);
    useFont(title);
    title.setFontBold(true);
    title.setCaption(u"选项");

    Command16.setContainer(Picture2);
    Command16.Move(2970, 30, 285, 285);
    Command16.setCaption(u"");
    if (auto picture = LoadPicture(u"\\skin\\buttons\\close.png")) Command16.setPicture(picture.value);

    const struct {
        forms::Frame* frame;
        float top, height;
        const char16_t* caption;
    } frames[] = {{&Frame1, 420, 735, u"选择语音"},
                  {&Frame4, 1185, 735, u"播放速度"},
                  {&Frame2, 1965, 795, u"选择发音引擎"}};
    for (const auto& f : frames) {
        f.frame->setContainer(Picture2);
        f.frame->Move(120, f.top, 3100, f.height);
        f.frame->setBackColor(kPanelGrey);
        f.frame->setForeColor(rt::RGB(0, 0, 0));
        useFont(*f.frame);
        f.frame->setCaption(f.caption);
    }

    // Only the three engine options carry tooltips; the others get an empty tip.
    const struct {
        forms::OptionButton* option;
        forms::Frame* frame;
        float left, top, width;
        const char16_t* caption;
        const char16_t* tip;
    } options[] = {
        {&Option3, &Frame1, 225, 285, 855, u"英音", u""},
        {&Option4, &Frame1, 1305, 285, 930, u"美音", u""},
        {&Option6, &Frame4, 225, 300, 840, u"常速", u""},
        {&Option7, &Frame4, 1305, 300, 930, u"慢速", u""},
        {&Option1, &Frame2, 210, 345, 720, u"默认", u"默认发音引擎Windows Media Player，推荐使用。"},
        {&Option5, &Frame2, 1155, 345, 795, u"备选1", u"备选发音引擎MMC，默认引擎不能正常发音时使用。"},
        {&Option2, &Frame2, 2145, 345, 810, u"备选2",
         u"备选发音引擎RealPlayer，默认引擎不能正常发音时使用。"},
    };
    for (const auto& o : options) {
        o.option->setContainer(*o.frame);
        o.option->Move(o.left, o.top, o.width, 285);
        o.option->setBackColor(kPanelGrey);
        o.option->setForeColor(rt::RGB(0, 0, 0));
        useFont(*o.option);
        o.option->setCaption(o.caption);
        o.option->setToolTipText(o.tip);
    }
    // Design states: British voice, normal speed, the RealPlayer engine, automatic next lesson on.
    Option3.setValue(true);
    Option6.setValue(true);
    Option2.setValue(true);

    const struct {
        forms::CheckBox* box;
        float top, width, height;
        const char16_t* caption;
    } boxes[] = {{&Check2, 2865, 2415, 270, u"自动跳转下一课"},
                 {&Check1, 3225, 2895, 195, u"当前用户自动登录"}};
    for (const auto& b : boxes) {
        b.box->setContainer(Picture2);
        b.box->Move(120, b.top, b.width, b.height);
        b.box->setBackColor(kPanelGrey);
        b.box->setForeColor(rt::RGB(0, 0, 0));
        useFont(*b.box);
        b.box->setCaption(b.caption);
    }
    // The check boxes start with the next-lesson jump on and automatic login off.
    Check2.setValue(forms::vbChecked);
    Check1.setValue(forms::vbUnchecked);

    // The speed tip starts hidden, and moving over the options panel hides it again.
    Picture4.Move(7620, 4175, 4125, 705);
    Picture4.setBorderStyle(0);
    Picture4.setBackColor(forms::vbInfoBackground);
    Picture4.setVisible(false);
    Label20.setContainer(Picture4);
    Label20.Move(135, 75, 3795, 600);
    Label20.setBackStyle(0);
    Label20.setWordWrap(true);
    useFont(Label20);
    Label20.setCaption(u"快捷键：学习界面中鼠标右键点击“朗读”按钮或页面空白处，在弹出的菜单中可以进行切换，听"
                       u"写时可直接按Alt键切换。");
}

} // namespace tavrimo
