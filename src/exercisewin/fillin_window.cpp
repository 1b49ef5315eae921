#include "exercisewin/fillin_window.h"

#include "common/windowservices/drag_window.h"
#include "common/windowservices/scale_to_dpi.h"
#include "common/windowservices/window_design.h"
#include "exercisewin/exercise_window.h"
#include "exercisewin/sentence_steps.h"
#include "login/main_window.h"
#include "program/program.h"
#include "runtime/convert.h"

namespace tavrimo {

namespace {

using common::useFont;

constexpr rt::Color kWhite = rt::RGB(0xFF, 0xFF, 0xFF);
constexpr rt::Color kBlack = rt::RGB(0, 0, 0);
constexpr rt::Color kPromptGrey = rt::RGB(0x80, 0x80, 0x80);
constexpr rt::Color kMaskGrey = rt::RGB(0xE0, 0xE0, 0xE0);
constexpr rt::Color kMarkerColor = 0x408080;
constexpr rt::Color kDoneGreen = 0x008000;
constexpr float kOutside = 14355; // controls from here on lie right of the visible window

// Sticky-hint boxes and hint labels, F3 to F9.
constexpr float kStickyBoxLeft[] = {1335, 2655, 3975, 5280, 6585, 7905, 9210};
constexpr float kHintLabelLeft[] = {1755, 3075, 4380, 5685, 7005, 8310, 9615};
constexpr const char16_t* kHintCaptions[] = {u"词长(F3)", u"解释(F4)", u"音标(F5)", u"读音(F6)",
                                             u"字母(F7)", u"单词(F8)", u"整句(F9)"};

} // namespace

Form8::Form8(Program& program)
    : Form(program.app(), u"Form8"), program_(program), engine_(program, *this, exercise::kFillInRules,
                                                                exercise::ExerciseRoles{
                                                                    .words = Label1,
                                                                    .underlines = Line1,
                                                                    .chinese = Label4,
                                                                    .chineseMask = {Label11, 2},
                                                                    .chineseLineHeight = {Label10, 3},
                                                                    .paragraphMark = {Label11, 14},
                                                                    .showChinese = Check3,
                                                                    .note = RichTextBox4,
                                                                    .sentenceNumber = Label7,
                                                                    .plays = Label12,
                                                                    .pause = Label13,
                                                                    .typing = Text1,
                                                                    .typedMeasure = Label19,
                                                                    .continueTip = Picture10,
                                                                    .errorMark = Picture11,
                                                                    .completionMessage = Frame5,
                                                                    .hintRow = Picture6,
                                                                    .hintPrompt = Frame4,
                                                                    .hintPromptText = {Label11, 10},
                                                                    .hints = Label3,
                                                                    .sentenceHintBox = Picture2,
                                                                    .blankMarker = Picture5,
                                                                    .stickyFlags = &Option5,
                                                                    .testMode = Option4,
                                                                    .next = Command1,
                                                                    .previous = Command2,
                                                                    .read = Command4,
                                                                    .fill = Command15,
                                                                    .repeatTimer = Timer1,
                                                                    .firstPlayTimer = &Timer7,
                                                                    .holdTimer = Timer2,
                                                                    .fillRepeatTimer = Timer3,
                                                                    .stickyPronunciationTimer = &Timer6,
                                                                    .curvePanel = Picture3,
                                                                    .plot = Picture1,
                                                                    .points = Shape1,
                                                                    .segments = Line2,
                                                                    .values = Label8,
                                                                    .sentenceScore = Label9,
                                                                    .lessonScore = Label18,
                                                                    .curveAfterScore = nullptr,
                                                                }) {
    engine_.setNextSentence([this] { Command1_Click(); });
    wire();
    wireVariables();
}

Form8::~Form8() = default;

void Form8::wire() {
    onLoad([this] { Form_Load(); });
    onUnload([this](int& cancel) { Form_Unload(cancel); });
    // The desktop's close acts as the close button, so the main window comes back.
    onQueryUnload([this](int& cancel, int unloadMode) {
        if (unloadMode != forms::vbFormControlMenu) return;
        cancel = 1;
        app().post([this] { Command7_Click(0); });
    });
    onKeyDown([this](int& keyCode, int shift) { Form_KeyDown(keyCode, shift); });
    onMouseDown([this](int, int, float, float) { common::DragWindow(*this); });
    onMouseMove([this](int, int, float, float) { (void)SenTipPicture.setVisible(false); });
    Command7.onClick([this](int index) { Command7_Click(index); });

    // Stepping, reading aloud, the Chinese line and the tips.
    Command1.onClick([this] { Command1_Click(); });
    Command1.onMouseMove([this](int, int, float, float) { Command1_MouseMove(); });
    Command2.onClick([this] { Command2_Click(); });
    Command4.onClick([this] { Command4_Click(); });
    Command4.onMouseDown([this](int button, int, float, float) { Command4_MouseDown(button); });
    Command13.onClick([this] { Command13_Click(); });
    ThisLabel.onClick([this] { ThisLabel_Click(); });
    Label11.onClick([this](int index) { Label11_Click(index); });
    // The box's state after the learner's click decides (a mouse release comes before the toggle).
    Check3.onClick([this] { Check3_Click(); });

    // Keys, the fill button, hints, sticky hints, the blank mode, the word clicks.
    Command5.onClick([this] { engine_.BuildCloze(); });
    Command15.onClick([this] { engine_.Fill(); });
    Command15.onMouseDown([this](int, int, float, float) { engine_.FillButtonDown(); });
    Command15.onMouseUp([this](int, int, float, float) { engine_.FillButtonUp(); });
    Timer2.onTimer([this] { engine_.HoldTick(); });
    Timer3.onTimer([this] { engine_.FillRepeatTick(); });
    auto hintLabel = [this](int index) {
        engine_.HintNumber = static_cast<int16_t>(index);
        engine_.ShowHint();
    };
    Label14.onClick(hintLabel);
    Label14.onDblClick(hintLabel);
    Image2.onMouseUp([this](int index, int, int, float, float) { Image2_MouseUp(index); });
    Option1.onMouseUp([this](int, int, float, float) { SwitchBlankMode(1); });
    Option2.onMouseUp([this](int, int, float, float) { SwitchBlankMode(0); });
    Label1.onMouseDown([this](int index, int button, int, float, float) { Label1_MouseDown(index, button); });
    Text1.onKeyPress([this](int& keyAscii) { engine_.Text1_KeyPress(keyAscii); });
    Text1.onChange([this] { engine_.Text1_Change(); });

    // The settings panel and the spinners.
    Command14.onClick([this] { (void)Picture7.setVisible(true); });
    Command3.onClick([this] {
        (void)Picture7.setVisible(false);
        (void)Text1.SetFocus();
    });
    Command6.onClick([this] { exercisewin::stepPlays(Label12, 1); });
    Command8.onClick([this] { exercisewin::stepPlays(Label12, -1); });
    Command10.onClick([this] { exercisewin::stepPause(Label13, Timer1, 1); });
    Command9.onClick([this] { exercisewin::stepPause(Label13, Timer1, -1); });

    // Timers.
    Timer1.onTimer([this] { engine_.RepeatTick(); });
    Timer7.onTimer([this] { engine_.FirstPlayTick(); });
    Timer6.onTimer([this] { engine_.StickyPronunciationTick(); });
    Timer9.onTimer([this] {
        (void)Timer9.setEnabled(false);
        (void)Text1.SetFocus();
    });
}

void Form8::wireVariables() {
    exercise::ExerciseEngine& e = engine_;
    variable(u"WordLastLeft", WordLastLeft);
    variable(u"WordLastTop", WordLastTop);
    variable(u"StarPos", StarPos);
    variable(u"CurrentRecord", e.CurrentRecord);
    variable(u"RecordStart", e.RecordStart);
    variable(u"RecordEnd", e.RecordEnd);
    variable(u"BlankMode", e.BlankMode);
    variable(u"SenEnglish", e.SenEnglish);
    variable(u"SenHistory", e.SenHistory);
    variable(u"WordCount", e.WordCount);
    variable(u"WordValue", e.WordValue);
    variable(u"CurrentBlank", e.CurrentBlank);
    variable(u"LengthPenalty", e.LengthPenalty);
    variable(u"MeaningPenalty", e.MeaningPenalty);
    variable(u"PhoneticPenalty", e.PhoneticPenalty);
    variable(u"SoundPenalty", e.SoundPenalty);
    variable(u"LetterPenalty", e.LetterPenalty);
    variable(u"WordPenalty", e.WordPenalty);
    variable(u"SentencePenalty", e.SentencePenalty);
    variable(u"FillPenalty", e.FillPenalty);
    variable(u"WrongPenalty", e.WrongPenalty);
    variable(u"LettersShown", e.LettersShown);
    variable(u"HintNumber", e.HintNumber);
    variable(u"HoldTicks", e.HoldTicks);
    variable(u"SenCount", e.SenCount);
    variable(u"ScreenScale", e.ScreenScale);
    variable(u"BlankWord", e.lookup.BlankWord);
    variable(u"EntryPos", e.lookup.EntryPos);
    variable(u"BlankHeadword", e.lookup.BlankHeadword);
    variable(u"WordLookedUp", e.lookup.WordLookedUp);
    variable(u"PhraseHeadword", e.lookup.PhraseHeadword);
    variable(u"PhraseMeaning", e.lookup.PhraseMeaning);

    procedure(u"ExitWord", [this] { ExitWord(); });
    procedure(u"hbs", [this] { hbs(); });
    procedure(u"Command2_Click", [this] { Command2_Click(); });
    procedure(u"BuildCloze", [this] { engine_.BuildCloze(); });
}

// ---- Design

void Form8::design() {
    setCaption(u"Tavrimo");
    setKeyPreview(true);
    setBackColor(rt::RGB(0x80, 0x80, 0x80));
    setMaxButton(false);
    common::designSkinnedWindow(*this, 12000, 9000);

    const float titleButtons[2][2] = {{11580, 80}, {11130, 80}};
    for (int i = 0; i < 2; ++i) {
        forms::CommandButton& button = Command7.design(i);
        button.Move(titleButtons[i][0], titleButtons[i][1], 285, 285);
        button.setCaption(u"");
        if (auto picture =
                LoadPicture(i == 0 ? u"\\skin\\buttons\\close.png" : u"\\skin\\buttons\\minimize.png"))
            button.setPicture(picture.value);
    }
    Command14.Move(10050, 1440, 255, 255);
    Command14.setCaption(u"");
    Command14.setToolTipText(u"播放设置");
    if (auto picture = LoadPicture(u"\\skin\\buttons\\user.png")) Command14.setPicture(picture.value);
    Command13.Move(10530, 1455, 240, 240);
    Command13.setCaption(u"");
    if (auto picture = LoadPicture(u"\\skin\\buttons\\help.png")) Command13.setPicture(picture.value);

    const struct {
        int index;
        float left, top;
        const char16_t* caption;
    } labels[] = {
        {4, 1100, 1500, u"句子填空"}, {12, 1305, 1920, u""},      {16, 1455, 5460, u"中文："},
        {14, kOutside, 600, u"|"},    {15, 120, 60, u"填空设置"}, {17, 8955, 7560, u""},
    };
    for (const auto& l : labels) {
        forms::Label& label = Label11.design(l.index);
        label.Move(l.left, l.top);
        label.setBackStyle(0);
        label.setAutoSize(true);
        useFont(label);
        label.setForeColor(kBlack);
        label.setCaption(l.caption);
    }
    Label11(4).setFontBold(true);
    Label11(15).setFontBold(true);
    Label11(12).setAutoSize(false);
    Label11(12).Move(1305, 1920, 8070, 180);
    useFont(Label11(14), u"Arial", 14.25f);
    Label11(14).setVisible(false);
    Label11(17).setAutoSize(false);
    Label11(17).Move(8955, 7560, 2910, 885);

    designSentence();
    designHints();
    designButtons();
    designOutside();

    Timer1.setEnabled(false);
    Timer2.setEnabled(false);
    Timer2.setInterval(120);
    Timer3.setEnabled(false);
    Timer3.setInterval(30);
    Timer6.setEnabled(false);
    Timer6.setInterval(350);
    Timer7.setEnabled(false);
    Timer7.setInterval(1200);
    Timer9.setInterval(500);
    Timer9.setEnabled(true);
}

void Form8::designSentence() {
    Picture4.Move(1370, 2400, 255, 1935);
    Picture4.setBorderStyle(0);
    Picture4.setBackColor(kWhite);

    forms::Label& templ = Label1.design(0);
    templ.Move(2070, 2485);
    templ.setAutoSize(true);
    templ.setBackColor(kWhite);
    templ.setForeColor(kBlack);
    useFont(templ, u"Arial", 18);
    templ.setCaption(u"p");
    templ.setVisible(false);
    forms::Line& underline = Line1.design(0);
    underline.setBorderColor(kBlack);
    underline.setVisible(false);

    Picture5.Move(9675, 2475, 75, 75);
    Picture5.setBorderStyle(0);
    Picture5.setBackColor(kMarkerColor);

    // The white ground of the Chinese line and the hint row, the Chinese line and its mask.
    forms::Label& ground = Label11.design(7);
    ground.Move(1320, 5340, 6219, 1335);
    ground.setBackColor(kWhite);
    ground.setCaption(u"");
    Label4.Move(2065, 5455);
    Label4.setAutoSize(true);
    Label4.setBackStyle(0);
    useFont(Label4);
    Label4.setForeColor(kBlack);
    Label4.setCaption(u"");
    forms::Label& mask = Label11.design(2);
    mask.Move(2065, 5460, 540, 180);
    mask.setBackStyle(0);
    useFont(mask);
    mask.setForeColor(kMaskGrey);
    mask.setMousePointer(forms::vbCustom);
    mask.setCaption(u"已关闭");
    forms::Label& lineHeight = Label10.design(3);
    lineHeight.Move(kOutside, 1200);
    lineHeight.setAutoSize(true);
    useFont(lineHeight);
    lineHeight.setCaption(u"第");
    lineHeight.setVisible(false);

    // The counter "第 N 句，共 M 句".
    const struct {
        forms::Label* label;
        float left;
        const char16_t* caption;
    } counter[] = {
        {&Label10.design(1), 8175, u"第"},  {&Label7, 8445, u"1"}, {&Label10.design(18), 8625, u"句，"},
        {&Label10.design(19), 8955, u"共"}, {&Label6, 9225, u"1"}, {&Label10.design(20), 9420, u"句"},
    };
    for (const auto& c : counter) {
        c.label->Move(c.left, 5580);
        c.label->setAutoSize(true);
        c.label->setBackStyle(0);
        useFont(*c.label);
        c.label->setForeColor(kBlack);
        c.label->setCaption(c.caption);
    }

    Text1.Move(1320, 6875, 4245, 435);
    Text1.setBorderStyle(0);
    useFont(Text1, u"Arial", 14.25f);
    Text1.setText(u"");
    Label19.Move(kOutside, 1600);
    Label19.setAutoSize(true);
    useFont(Label19, u"宋体", 14.25f);
    Label19.setCaption(u"");
    Label19.setVisible(false);

    Picture10.Move(1830, 6945, 1035, 255);
    Picture10.setBorderStyle(0);
    Picture10.setBackColor(kWhite);
    Picture10.setVisible(false);
    forms::Label& goOn = Label2.design(0);
    goOn.setContainer(Picture10);
    goOn.Move(0, 30);
    goOn.setAutoSize(true);
    goOn.setBackStyle(0);
    useFont(goOn);
    goOn.setForeColor(kPromptGrey);
    goOn.setCaption(u"按空格继续");
    Picture11.Move(2205, 6975, 225, 225);
    Picture11.setBorderStyle(0);
    Picture11.setBackColor(rt::RGB(0xFF, 0, 0));
    Picture11.setVisible(false);

    Frame5.Move(2415, 6930, 3690, 315);
    Frame5.setBorderStyle(0);
    Frame5.setCaption(u"");
    Frame5.setBackColor(kWhite);
    Frame5.setVisible(false);
    forms::Label& done = Label2.design(1);
    done.setContainer(Frame5);
    done.Move(0, 45);
    done.setAutoSize(true);
    done.setBackStyle(0);
    useFont(done);
    done.setForeColor(kDoneGreen);
    done.setCaption(u"请按空格/回车进入下一句，或按F1重做");
}

void Form8::designHints() {
    // The box of the sentence hint, with its label.
    Picture2.Move(1620, 3810, 8414, 645);
    Picture2.setBackColor(kWhite);
    Picture2.setVisible(false);
    forms::Label& sentence = Label3.design(9);
    sentence.setContainer(Picture2);
    sentence.Move(120, 60, 8235, 495);
    sentence.setBackStyle(0);
    sentence.setWordWrap(true);
    useFont(sentence, u"Arial", 9.75f);
    sentence.setForeColor(kBlack);
    sentence.setCaption(u"");

    for (int i = 0; i < 7; ++i) {
        forms::Image& box = Image2.design(i + 3);
        box.Move(kStickyBoxLeft[i], 4830, 300, 300);
        box.setMousePointer(forms::vbCustom);
        forms::Label& hint = Label14.design(i + 3);
        hint.Move(kHintLabelLeft[i], 4898, 780, 225);
        hint.setBackStyle(0);
        useFont(hint);
        hint.setForeColor(kBlack);
        hint.setMousePointer(forms::vbCustom);
        hint.setCaption(kHintCaptions[i]);
    }

    // The hint row: the prompt covers its first line while no hint is shown.
    Picture6.Move(1368, 5835, 6045, 585);
    Picture6.setBorderStyle(0);
    Picture6.setBackColor(kWhite);
    forms::Label& rule = Label10.design(2);
    rule.setContainer(Picture6);
    rule.Move(75, 0, 6150, 30);
    rule.setBackColor(0xA0A0A0);
    rule.setCaption(u"");
    const struct {
        int index;
        float left, top;
        const char16_t* font;
        float size;
        bool bold;
        rt::Color color;
    } hints[] = {
        {3, 105, 100, u"新宋体", 9, false, kBlack},       {4, 197, 100, u"新宋体", 9, false, kBlack},
        {5, 765, 70, u"pron", 9.75f, true, kBlack},       {7, 1275, 70, u"Arial", 9.75f, false, kBlack},
        {8, 1485, 70, u"Arial", 9.75f, false, kBlack},    {10, 60, 390, u"新宋体", 9, false, kPromptGrey},
        {11, 690, 390, u"新宋体", 9, false, kPromptGrey}, {12, 1110, 360, u"Arial", 9, false, kPromptGrey},
    };
    for (const auto& h : hints) {
        forms::Label& label = Label3.design(h.index);
        label.setContainer(Picture6);
        label.Move(h.left, h.top);
        label.setAutoSize(true);
        label.setBackStyle(0);
        useFont(label, h.font, h.size);
        label.setFontBold(h.bold);
        label.setForeColor(h.color);
        label.setCaption(u"");
    }
    forms::Label& unused = Label3.design(6);
    unused.Move(kOutside, 2000);
    unused.setCaption(u"");
    Frame4.setContainer(Picture6);
    Frame4.Move(0, 70, 5955, 285);
    Frame4.setBorderStyle(0);
    Frame4.setCaption(u"");
    Frame4.setBackColor(kWhite);
    forms::Label& prompt = Label11.design(10);
    prompt.setContainer(Frame4);
    prompt.Move(30, 45);
    prompt.setAutoSize(true);
    prompt.setBackStyle(0);
    useFont(prompt);
    prompt.setForeColor(kPromptGrey);
    prompt.setCaption(u"(请按相应键提示)");
}

void Form8::designButtons() {
    const common::ButtonDesign buttons[] = {
        {&Command5, 1230, 7600, 1365, 435, u"重做"},   {&Command15, 2940, 7600, 1365, 435, u"填写"},
        {&Command4, 5580, 7600, 1365, 435, u"朗读"},   {&Command2, 7305, 7600, 1365, 435, u"上一句"},
        {&Command1, 9030, 7600, 1365, 435, u"下一句"}, {&Command6, 9660, 5940, 270, 270, u"▲"},
        {&Command8, 9660, 6210, 270, 270, u"▼"},       {&Command10, 9660, 6600, 270, 270, u"▲"},
        {&Command9, 9660, 6870, 270, 270, u"▼"},
    };
    common::designButtons(*this, buttons);
    Command5.setToolTipText(u"重做当前句子(F1)");
    Command15.setToolTipText(u"自动填写当前单词(F2)");
    Command4.setToolTipText(u"朗读(F12)");
    Command2.setToolTipText(u"上一句(PageUp)");
    Command1.setToolTipText(u"下一句(PageDown)");

    const struct {
        forms::Label* label;
        float left, top;
        const char16_t* caption;
    } spinners[] = {
        {&Label2.design(2), 8175, 6120, u"每句朗读"},
        {&Label2.design(3), 9420, 6120, u"次"},
        {&Label2.design(4), 8175, 6780, u"间隔时间"},
        {&Label2.design(5), 9420, 6780, u"秒"},
    };
    for (const auto& sp : spinners) {
        sp.label->Move(sp.left, sp.top);
        sp.label->setAutoSize(true);
        sp.label->setBackStyle(0);
        useFont(*sp.label);
        sp.label->setForeColor(kBlack);
        sp.label->setCaption(sp.caption);
    }
    for (forms::Label* value : {&Label12, &Label13}) {
        value->setBorderStyle(1);
        value->setBackColor(kWhite);
        value->setForeColor(kBlack);
        value->setAlignment(2);
        useFont(*value);
        value->setCaption(u"");
    }
    Label12.Move(8970, 6060, 345, 285);
    Label13.Move(8970, 6720, 345, 285);

    // The last-sentence tip: its link lies over the four blanks of the text.
    SenTipPicture.Move(9075, 8115, 2835, 270);
    SenTipPicture.setBorderStyle(0);
    SenTipPicture.setBackColor(kWhite);
    SenTipPicture.setVisible(false);
    SenTipLabel.setContainer(SenTipPicture);
    SenTipLabel.Move(60, 30);
    SenTipLabel.setAutoSize(true);
    SenTipLabel.setBackStyle(0);
    useFont(SenTipLabel);
    SenTipLabel.setForeColor(kBlack);
    SenTipLabel.setCaption(u"当前为最后一句，点    返回首句");
    ThisLabel.setContainer(SenTipPicture);
    ThisLabel.Move(1680, 30);
    ThisLabel.setAutoSize(true);
    ThisLabel.setBackStyle(0);
    useFont(ThisLabel);
    ThisLabel.setForeColor(rt::RGB(0, 0, 192));
    ThisLabel.setMousePointer(forms::vbCustom);
    ThisLabel.setCaption(u"这里");

    // The settings panel "填空设置".
    Picture7.Move(7575, 1950, 2055, 1890);
    Picture7.setBackColor(kWhite);
    Picture7.setVisible(false);
    Label11(15).setContainer(Picture7);
    Label11(15).Move(120, 60);
    Command3.setContainer(Picture7);
    Command3.Move(1650, 45, 285, 285);
    Command3.setCaption(u"");
    if (auto picture = LoadPicture(u"\\skin\\buttons\\close_small.png")) Command3.setPicture(picture.value);
    Frame6.setContainer(Picture7);
    Frame6.Move(120, 420, 1755, 975);
    useFont(Frame6);
    Frame6.setCaption(u"填空模式");
    const struct {
        forms::OptionButton* option;
        float top;
        const char16_t* caption;
    } modes[] = {{&Option1, 270, u"写生词"}, {&Option2, 600, u"写整句"}};
    for (const auto& m : modes) {
        m.option->setContainer(Frame6);
        m.option->Move(150, m.top, 1455, 255);
        useFont(*m.option);
        m.option->setCaption(m.caption);
    }
    Check3.setContainer(Picture7);
    Check3.Move(120, 1530, 1755, 225);
    useFont(Check3);
    Check3.setCaption(u"显示中文句子");
    Check3.setValue(forms::vbChecked);
}

// State holders right of the visible window: nothing moves them into view.
void Form8::designOutside() {
    Option3.Move(kOutside, 120, 1200, 255);
    Option3.setCaption(u"练习模式");
    Option4.Move(kOutside, 420, 1200, 255);
    Option4.setCaption(u"测试模式");
    Frame2.Move(kOutside, 2400, 1200, 300);
    Frame2.setCaption(u"");
    for (int i = 3; i <= 9; ++i) {
        forms::Frame& frame = Frame7.design(i);
        frame.Move(kOutside + 1500, 300 * static_cast<float>(i), 600, 300);
        frame.setCaption(u"");
        forms::OptionButton& flag = Option5.design(i);
        flag.setContainer(frame);
        flag.Move(30, 30, 300, 255);
        flag.setCaption(u"");
        flag.setValue(false);
    }
    Frame1.Move(kOutside, 3000, 2000, 900);
    Frame1.setCaption(u"本课得分");
    Label9.setContainer(Frame1);
    Label9.Move(120, 240);
    Label9.setAutoSize(true);
    Label9.setCaption(u"0");
    Label18.setContainer(Frame1);
    Label18.Move(120, 540);
    Label18.setAutoSize(true);
    Label18.setCaption(u"0");

    Picture3.Move(kOutside, 4000, 6090, 4055);
    Picture3.setVisible(false);
    Picture1.setContainer(Picture3);
    Picture1.Move(150, 555, 5760, 2730);
    Picture1.setBackColor(kWhite);
    forms::Shape& point = Shape1.design(0);
    point.setContainer(Picture1);
    point.Move(1110, 2760, 75, 75);
    point.setShapeKind(3);
    point.setFillStyle(0);
    point.setFillColor(0xDFF8FD);
    point.setBackColor(0xDFF8FD);
    point.setVisible(false);
    forms::Line& segment = Line2.design(0);
    segment.setContainer(Picture1);
    segment.setBorderColor(kBlack);
    segment.setVisible(false);
    forms::Label& value = Label8.design(0);
    value.setContainer(Picture1);
    value.Move(0, 0, 375, 225);
    value.setBackStyle(0);
    useFont(value);
    value.setCaption(u"");
    value.setVisible(false);

    Frame3.Move(kOutside, 8200, 1000, 600);
    Frame3.setCaption(u"");
    RichTextBox4.setContainer(Frame3);
    RichTextBox4.Move(60, 120, 800, 400);
    RichTextBox4.setText(u"");
}

// ---- Load

void Form8::Form_Load() {
    Form6& main = program_.form6();
    exercise::ExerciseEngine& e = engine_;

    // 1. The words take the sentence window's English font; the measures follow.
    if (rt::IsNumeric(main.Label8(9).Caption()) && rt::Val(main.Label8(9).Caption()) > 0)
        (void)Label1(0).setFontSize(static_cast<float>(rt::Val(main.Label8(9).Caption())));
    if (!main.Label8(10).Caption().empty()) (void)Label1(0).setFontName(main.Label8(10).Caption());
    (void)Label11(14).setFontSize(Label1(0).FontSize());
    (void)Label11(14).setFontName(Label1(0).FontName());
    (void)Label10(3).setFontSize(Label4.FontSize());
    (void)Label10(3).setFontName(Label4.FontName());

    // 2. Scaled to the screen.
    e.ScreenScale = common::ScaleToDpi(*this);
    const float s = e.ScreenScale;

    // 3, 4. The lesson title; the measure of the typed text in the input box's font.
    (void)Label11(12).setCaption(main.Label1.Caption());
    (void)Label19.setFontName(u"Arial");

    // 5, 6. Plays, pause, the Chinese line.
    (void)Label12.setCaption(main.Label9(0).Caption());
    (void)Label13.setCaption(exercisewin::loadedPause(main.Label9(1).Caption()));
    if (auto state = exercisewin::storedCheckState(main.Label9(2).Caption())) (void)Check3.setValue(*state);
    const bool showChinese = Check3.Value() == forms::vbChecked;
    (void)Label4.setVisible(showChinese);
    (void)Label11(2).setVisible(!showChinese);

    // 7. The blank mode: only the marked words when the slot says 1, else every word.
    e.BlankMode = rt::Val(main.Label9(10).Caption()) == 1 ? 1 : 0;
    if (e.BlankMode == 0)
        (void)Option2.setValue(true);
    else
        (void)Option1.setValue(true);

    // 8. Practice mode (slot 1, or a slot that is no number) with its sticky hints; else test mode.
    const rt::Text& mode = main.Label9(11).Caption();
    if (!rt::IsNumeric(mode) || rt::Val(mode) == 1) {
        (void)Option3.setValue(true);
        (void)Frame1.setVisible(false);
        (void)Frame2.setVisible(true);
        for (int i = 3; i <= 9; ++i)
            (void)Option5(i).setValue(rt::CBool(main.Label9(i).Caption()).value_or(false));
    } else {
        (void)Option4.setValue(true);
        (void)Frame1.setVisible(true);
        e.BlankMode = 0;
        (void)Frame2.setVisible(false);
        for (int i = 3; i <= 9; ++i)
            (void)Option5(i).setValue(false);
    }

    // 9. The stepping stands before the sentence to resume at.
    const int resume = exercisewin::resumeSentence(main.Label9(12).Caption());
    e.RecordEnd = exercisewin::positionBeforeSentence(main.kewen, resume);
    (void)Label7.setCaption(rt::CStr(resume - 1));

    // 10, 11. The number of sentences; two digits keep clear of the "句" behind them.
    e.SenCount = exercisewin::sentenceCount(main.kewen);
    (void)Label6.setCaption(rt::CStr(e.SenCount));
    if (Label6.Width() > 110 * s) (void)Label6.setLeft(9200 * s);

    // 12. Every line of words starts at the margin's right edge.
    (void)Label1(0).setLeft(Picture4.Left() + Picture4.Width() - Label1(0).Width());

    // 13, 14. The sentence to resume at.
    loading_ = true;
    Command1_Click();
    loading_ = false;
    if (Label7.Caption() == u"1") (void)Command2.setEnabled(false);

    // 15. The main window hides.
    (void)main.setVisible(false);

    // 16. The sticky-hint boxes show their flags.
    for (int i = 3; i <= 9; ++i)
        if (auto picture =
                LoadPicture(Option5(i).Value() ? u"\\Bitmap\\checked.bmp" : u"\\Bitmap\\unchecked.bmp"))
            (void)Image2(i).setPicture(picture.value);
}

// The block goes back into the settings store; set.ini itself is written when the main window closes.
void Form8::Form_Unload(int&) {
    Form6& main = program_.form6();
    (void)main.Label9(0).setCaption(Label12.Caption());
    (void)main.Label9(1).setCaption(Label13.Caption());
    (void)main.Label9(2).setCaption(Check3.Value() == forms::vbChecked ? u"1" : u"0");
    (void)main.Label9(11).setCaption(Option3.Value() ? u"1" : u"2");
    (void)main.Label9(12).setCaption(Label7.Caption());
}

void Form8::ExitWord() {
    Form6& main = program_.form6();
    (void)main.setEnabled(true);
    (void)main.Show();
    main.StopLessonAudio();
    WordLastLeft = forms::Value(Left());
    WordLastTop = forms::Value(Top());
    (void)Unload();
}

// ---- Title buttons and dragging

void Form8::Command7_Click(int index) {
    switch (index) {
    case 0: {
        Form6& main = program_.form6();
        (void)main.setEnabled(true);
        (void)main.Show();
        main.StopLessonAudio();
        (void)Unload();
        break;
    }
    case 1:
        (void)setWindowState(forms::vbMinimized);
        break;
    case 2:
    case 3:
        (void)Picture3.setVisible(false);
        (void)Text1.SetFocus();
        break;
    default:
        break;
    }
}

} // namespace tavrimo
