// The mini player strip: its design, its load, the sentence layout, the forward and backward steps, the
// play loop, the exit routine and the mouse.
#include "mini/mini_player.h"

#include "common/lesson_text.h"
#include "common/stored_values.h"
#include "common/tokens.h"
#include "common/windowservices/drag_window.h"
#include "common/windowservices/scale_to_dpi.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menu_host.h"
#include "mini/play_settings_dialog.h"
#include "program/program.h"
#include "runtime/convert.h"

#include <algorithm>

namespace tavrimo {

namespace {

// A caption that is a whole word token (a separator keeps at least one character that is no letter, or
// is emptied by its markers).
bool isWordCaption(rt::TextView caption) {
    return !caption.empty() && std::all_of(caption.begin(), caption.end(), common::isLetter);
}

int wholeCaption(const forms::Label& label) {
    return static_cast<int>(rt::Val(label.Caption()));
}

// A label of the strip's row: transparent and sized to its text on one line.
void designRowLabel(forms::Label& label, const char16_t* font, float size, float left, float top) {
    label.Move(left, top);
    label.setBackStyle(0);
    label.setAutoSize(true);
    label.setFontName(font);
    label.setFontSize(size);
    label.setForeColor(mini::kDefaultTextColor);
}

// A control of no visible part: a holder of state, placed above the strip's top edge.
void designHolder(forms::Label& label, float left, const char16_t* caption) {
    label.Move(left, -1000, 1000, 255);
    label.setVisible(false);
    label.setCaption(caption);
}

} // namespace

Form3::Form3(Program& program) : Form(program.app(), u"Form3"), program_(program) {
    onLoad([this] { Form_Load(); });
    onUnload([this](int&) { Form_Unload(); });
    // The window system's close (the strip shows no close button, but the desktop may ask) acts as the
    // menu's "退出", once the request has been turned down: the main window comes back.
    onQueryUnload([this](int& cancel, int unloadMode) {
        if (unloadMode != forms::vbFormControlMenu) return;
        cancel = 1;
        app().post([this] {
            if (isLoaded()) AR5_Click();
        });
    });
    onMouseDown([this](int button, int, float, float) { StripMouseDown(button); });
    Label1.onMouseDown([this](int, int button, int, float, float) { StripMouseDown(button); });
    Label4.onMouseDown([this](int button, int, float, float) { StripMouseDown(button); });

    Command1.onClick([this] { Command1_Click(); });
    Command2.onClick([this] { Command2_Click(); });
    Command3.onClick([this] { Command3_Click(); });
    Command4.onClick([this] { Command4_Click(); });
    Timer1.onTimer([this] { Timer1_Timer(); });
    Check1.onClick([this] { Check1_Click(); });
    AR2.onClick([this] { Command2_Click(); });
    AR3.onClick([this] { Command1_Click(); });
    AR6.onClick([this] { AR6_Click(); });
    AR5.onClick([this] { AR5_Click(); });
    wireMenu();

    variable(u"mcr", mcr);
    variable(u"mco", mco);
    variable(u"LastLeft", LastLeft);
    variable(u"LastTop", LastTop);
    variable(u"LastFontSize", LastFontSize);
    variable(u"LastChineseSize", LastChineseSize);
    variable(u"LastFontName", LastFontName);
    variable(u"LastChineseName", LastChineseName);
    variable(u"SenStartPos", SenStartPos);
    variable(u"SenEndPos", SenEndPos);
    variable(u"CurRecord", CurRecord);
    variable(u"ScreenScale", ScreenScale);
    procedure(u"Command3_Click", [this] { Command3_Click(); });
}

void Form3::design() {
    setBorderStyle(0);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setStartUpPosition(forms::vbStartUpManual);
    setWidth(11235);
    setHeight(735);
    setBackColor(mini::kDefaultBackColor);

    forms::Label& templ = Label1.design(0);
    designRowLabel(templ, u"Times New Roman", 14.25f, 150, 60);
    templ.setVisible(false);
    templ.setCaption(u"");
    designRowLabel(Label4, u"新宋体", 10.5f, 189, 405);
    Label4.setCaption(u"");

    designRowLabel(Label8, u"Times New Roman", 14.25f, 0, -1000);
    Label8.setVisible(false);
    Label8.setCaption(u"|");
    designRowLabel(Label9, u"新宋体", 10.5f, 500, -1000);
    Label9.setVisible(false);
    Label9.setCaption(u"单词");
    designHolder(Label2, 1500, u"0");
    designHolder(Label3, 2500, u"-1");
    designHolder(Label5, 3500, u"本课共有");
    designHolder(Label6, 4500, u"句 ");
    designHolder(Label7, 5500, u"当前是第");

    Check1.Move(6500, -1000, 1200, 255);
    Check1.setCaption(u"显示中文");
    Check1.setValue(forms::vbChecked);
    int left = 8000;
    for (forms::CommandButton* button : {&Command1, &Command2, &Command3, &Command4}) {
        button->Move(static_cast<float>(left), -1000, 600, 300);
        button->setCaption(u"");
        left += 700;
    }
    Timer1.setEnabled(false);

    designMenu();
}

void Form3::designMenu() {
    AR1.setCaption(u"AR1");
    AR1.setVisible(false);
    const struct {
        forms::Menu* item;
        forms::Menu* parent;
        const char16_t* caption;
        bool shown;
    } items[] = {
        {&AR2, &AR1, u"上一句(&B) ", true},
        {&AR3, &AR1, u"下一句(&N) ", true},
        {&AR10, &AR1, u"-", true},
        {&AR6, &AR1, u"朗读(&R) ", true},
        {&PlayRate, &AR1, u"播放速度", true},
        {&NormalPlay, &PlayRate, u"常速", true},
        {&SlowPlay, &PlayRate, u"慢速", true},
        {&AR9, &AR1, u"-", true},
        {&AR8, &AR1, u"隐藏中文 ", true},
        {&AR4, &AR1, u"播放设置(&P) ", true},
        {&AR11, &AR1, u"界面设置", true},
        {&AR13, &AR11, u"背景颜色", true},
        {&AR12, &AR11, u"字体颜色", true},
        {&AR14, &AR11, u"默认(&R)", false},
        {&ytm, &AR11, u"-", false},
        {&FontBig, &AR11, u"放大字体", false},
        {&FontSmall, &AR11, u"缩小字体", false},
        {&SetFont, &AR11, u"字体设置", true},
        {&EnglishFont, &SetFont, u"英文字体", true},
        {&ChineseFont, &SetFont, u"中文字体", true},
        {&ResetFont, &AR11, u"恢复默认", true},
        {&AR15, &AR11, u"-", true},
        {&AR16, &AR11, u"界面半透明", true},
        {&AR7, &AR1, u"-", true},
        {&AR5, &AR1, u"退出(&E) ", true},
    };
    for (const auto& i : items) {
        i.item->setParentMenu(*i.parent);
        i.item->setCaption(i.caption);
        i.item->setVisible(i.shown);
    }
}

// ---- Load: every step skips its own failure and the next one runs.

void Form3::Form_Load() {
    loading_ = true;
    struct LoadEnds {
        bool& loading;
        ~LoadEnds() { loading = false; }
    } loadEnds{loading_};
    Form6& main = program_.form6();

    // 1. Fitted to the screen; the scale multiplies the layout constants from now on.
    ScreenScale = common::ScaleToDpi(*this);

    // 2. The kept fonts, as kept (a size of 0 or an empty name keeps the design's); the two gauges follow.
    forms::Label& templ = Label1(0);
    (void)templ.setFontSize(LastFontSize);
    (void)templ.setFontName(LastFontName);
    (void)Label4.setFontSize(LastChineseSize);
    (void)Label4.setFontName(LastChineseName);
    (void)Label8.setFontSize(templ.FontSize());
    (void)Label8.setFontName(templ.FontName());
    (void)Label9.setFontSize(Label4.FontSize());
    (void)Label9.setFontName(Label4.FontName());

    // 3. The strip has no background picture (the design gives it none).

    // 4. Plays and pause, as stored.
    mcr = main.Label11(0).Caption();
    mco = main.Label11(1).Caption();

    // 5, 6. Colours; a slot that holds no number keeps the default look (never black on black).
    if (auto color = rt::colorFromText(main.Label11(4).Caption())) (void)templ.setForeColor(*color);
    (void)Label4.setForeColor(templ.ForeColor());
    if (auto color = rt::colorFromText(main.Label11(5).Caption())) (void)setBackColor(*color);

    // 7. The Chinese line (a changed value runs the box's click); a slot that is no number leaves it shown.
    const rt::Text shown = main.Label11(3).Caption();
    if (rt::IsNumeric(shown))
        if (auto value = rt::CInt(rt::Val(shown))) (void)Check1.setValue(*value);
    (void)AR8.setCaption(Check1.Value() == forms::vbChecked ? u"隐藏中文(&C)" : u"显示中文(&C)");

    // 8. Translucency: the strip is always layered, translucent only when the slot says 1.
    (void)AR16.setChecked(mini::storedTranslucent(main.Label11(6).Caption()));
    ApplyTranslucency();

    // 9. The template: empty, 65 twips further left; the words are laid out from it.
    (void)templ.setCaption(u"");
    (void)templ.setLeft(templ.Left() - 65 * ScreenScale);

    // 10. Topmost and visible; the layout sizes the strip, the opener places it.
    (void)setTopmost(true);
    (void)setVisible(true);

    // 11 to 13. The resume sentence and the count. A position past the last sentence stands after it, so
    // that the forward step below finds itself past the end (the next lesson, or sentence 1 again).
    const int count = common::recordCount(main.kewen);
    const int resume = std::min(common::storedPosition(main.Label11(2).Caption()), count + 1);
    (void)Label3.setCaption(rt::CStr(count));
    (void)Label2.setCaption(rt::CStr(resume - 1));

    // 14. The forward step shows it (and plays it when the plays are above 0).
    Command1_Click();

    // 15.
    if (wholeCaption(Label2) <= 1) {
        (void)AR2.setEnabled(false);
        (void)Command2.setEnabled(false);
    }

    // 16. The speed marks of the main speed menu.
    Form18& menus = program_.form18();
    (void)NormalPlay.setChecked(menus.NormalPlay.Checked());
    (void)SlowPlay.setChecked(menus.SlowPlay.Checked());
}

// The play-settings dialog goes with the strip: an OK pressed after the strip has gone would be lost.
void Form3::Form_Unload() {
    (void)program_.form9().Unload();
}

// ---- Stepping

// Forward: the next sentence; past the last one the first again, or the next lesson when "自动跳转下一课"
// is ticked.
void Form3::Command1_Click() {
    (void)AR2.setEnabled(true);
    (void)Command2.setEnabled(true);
    const int next = wholeCaption(Label2) + 1;
    const int count = wholeCaption(Label3);
    (void)Label2.setCaption(rt::CStr(next));
    if (next <= count) {
        ShowRecord(next);
        SetForwardCaption();
        return;
    }
    if (program_.form6().Check2.Value() == forms::vbChecked && StartNextLesson()) return;
    // The first sentence again (a lesson without sentences shows an empty strip).
    (void)Label2.setCaption(count > 0 ? u"1" : u"0");
    (void)AR2.setEnabled(false);
    (void)Command2.setEnabled(false);
    ShowRecord(1);
    SetForwardCaption();
}

// Back: the sentence before; offered from the second sentence on.
void Form3::Command2_Click() {
    const int previous = wholeCaption(Label2) - 1;
    if (previous < 1) return;
    (void)Label2.setCaption(rt::CStr(previous));
    if (previous == 1) {
        (void)AR2.setEnabled(false);
        (void)Command2.setEnabled(false);
    }
    ShowRecord(previous);
    (void)AR3.setCaption(u"下一句(&N) ");
}

void Form3::SetForwardCaption() {
    if (Label2.Caption() != Label3.Caption())
        (void)AR3.setCaption(u"下一句(&N) ");
    else if (program_.form6().Check2.Value() == forms::vbChecked)
        (void)AR3.setCaption(u"下一课(&N) ");
    else
        (void)AR3.setCaption(u"首句(&F) ");
}

// The next lesson through the main window, which closes the strip and opens it again on the next lesson.
// Inside the load (only a lesson without sentences goes past its end there) the step runs after the
// load has returned, so that a loading strip is never unloaded; a run of such lessons ends when it comes
// round to the lesson where it began. True when the step was taken or is pending; false when the strip
// stays on this lesson.
bool Form3::StartNextLesson() {
    Form6& main = program_.form6();
    if (!loading_) {
        main.MiniNextLesson();
        return true;
    }
    const std::pair<int, int> here{static_cast<int>(main.CurrentBook.toNumber().value_or(0)),
                                   static_cast<int>(main.CurrentLesson.toNumber().value_or(0))};
    if (emptyRunStart_ == here) {
        emptyRunStart_.reset();
        return false;
    }
    if (!emptyRunStart_) emptyRunStart_ = here;
    app().post([this] {
        if (isLoaded()) program_.form6().MiniNextLesson();
    });
    return true;
}

// Record n of the lesson text on the strip; false (an empty strip) when the lesson has no record n.
bool Form3::ShowRecord(int n) {
    const auto record = common::findRecord(program_.form6().kewen, n);
    if (!record) {
        ShowEmptySentence();
        return false;
    }
    SenStartPos = record->position - 1;
    SenEndPos = record->end();
    CurRecord = rt::Text(record->text);
    emptyRunStart_.reset();
    ShowMiniSen();
    return true;
}

// ---- The sentence on the strip

mini::StripScreen Form3::stripScreen() const {
    return {screen().Width(), ScreenScale};
}

mini::MeasureCaption Form3::englishMeasure() const {
    return [this](rt::TextView caption) { return app().measureText(Label1(0).font(), caption, 0); };
}

mini::Box Form3::templateBox() const {
    const forms::Label& templ = Label1(0);
    return {templ.Left(), templ.Top(), templ.Width(), templ.Height()};
}

std::vector<mini::TokenLabel> Form3::shownLabels() const {
    std::vector<mini::TokenLabel> labels;
    for (int i : Label1.indexes()) {
        if (i == 0) continue;
        const forms::Label& label = Label1(i);
        labels.push_back({label.Caption(),
                          isWordCaption(label.Caption()),
                          {label.Left(), label.Top(), label.Width(), label.Height()}});
    }
    return labels;
}

void Form3::ShowMiniSen() {
    Form6& main = program_.form6();
    const mini::StripScreen strip = stripScreen();

    // 1. The Chinese line sizes itself to its text on one line.
    (void)Label4.setWordWrap(false);
    (void)Label4.setAutoSize(true);

    // 2. The fields (a record that lacks some reads them as empty: no text, times 0).
    const common::SentenceRecord record = common::SentenceRecord::parse(CurRecord);

    // 3. The Chinese line; wider than the wrap limit, it wraps in a box of whole lines.
    (void)Label4.setCaption(record.ChineseText);
    if (auto lines = mini::chineseLineCount(Label4.Width(), strip)) {
        const float height = static_cast<float>(*lines) * Label9.Height();
        (void)Label4.setAutoSize(false);
        (void)Label4.setWordWrap(true);
        (void)Label4.setWidth(static_cast<float>(strip.wrapLimit()));
        (void)Label4.setHeight(height);
    }

    // 4. Counters.
    main.ResetPlayCounts();

    // 5. The repeat timer waits the pause after each play.
    (void)Timer1.setInterval(common::repeatInterval(mco));
    (void)Timer1.setEnabled(false);

    // 6. The segment of the chosen voice, in both pairs.
    const common::SentenceRecord::Span span =
        main.Option3.Value() ? record.britishSpan() : record.americanSpan();
    main.SetSegment(span.start, span.end);

    // 7. The first play starts at once; its end is reported only after this handler has returned.
    if (mini::playsPerSentence(mcr) > 0) Command4_Click();

    // 8 to 15. The row of words, the strip's size and the tooltip.
    LayOutRow(record.EnglishText);
}

// A lesson without the sentence asked for: nothing to show, nothing to play.
void Form3::ShowEmptySentence() {
    SenStartPos = 0;
    SenEndPos = 0;
    CurRecord.clear();
    (void)Label4.setWordWrap(false);
    (void)Label4.setAutoSize(true);
    (void)Label4.setCaption(u"");
    (void)Timer1.setEnabled(false);
    LayOutRow(u"");
}

void Form3::LayOutRow(rt::TextView english) {
    const mini::StripScreen strip = stripScreen();

    // 9. The labels of the sentence before go; the template stays.
    for (int i : Label1.indexes())
        if (i != 0) (void)Label1.Unload(i);

    // 10. One label per token, from the template.
    const mini::Box templ = templateBox();
    const std::vector<mini::TokenLabel> labels =
        mini::layOutSentence(english, templ, Label8.Width(), englishMeasure(), strip);
    for (size_t k = 0; k < labels.size(); ++k) {
        const int i = static_cast<int>(k) + 1;
        if (!Label1.Load(i)) continue;
        forms::Label& label = Label1(i);
        (void)label.setCaption(labels[k].caption);
        (void)label.setVisible(true);
        const mini::Box& box = labels[k].box;
        (void)label.Move(box.left, box.top, box.width, box.height);
    }

    // 11 to 13, 15. The strip around the row and the Chinese line.
    const mini::Box& first = labels.empty() ? templ : labels.front().box;
    const mini::Box& last = labels.empty() ? templ : labels.back().box;
    const mini::StripSize size = mini::sizeStrip(first, last, Label4.Width(), Label4.Height(),
                                                 Check1.Value() == forms::vbChecked, strip);
    (void)setWidth(size.width);
    (void)Label4.setTop(size.chineseTop);
    (void)setHeight(size.height);

    // 14. Where the learner is in the lesson.
    (void)Label4.setToolTipText(Label5.Caption() + Label3.Caption() + Label6.Caption() + Label7.Caption() +
                                Label2.Caption() + Label6.Caption());
}

// ---- The play loop

// Plays the current segment on the chosen engine; the engine's watcher halts it at the end mark and starts
// the repeat timer.
void Form3::Command4_Click() {
    program_.form6().PlaySegment();
}

// "朗读": a pending repeat or step is dropped and the sentence plays again. The media player and MCI
// count from 0 again, RealPlayer goes on counting.
void Form3::AR6_Click() {
    (void)Timer1.setEnabled(false);
    program_.form6().PlayNum = forms::Value(0);
    Command4_Click();
}

// One pause after a play: play again while the plays are not done, else step on.
void Form3::Timer1_Timer() {
    (void)Timer1.setEnabled(false);
    Form6& main = program_.form6();
    if (main.PlaysDone() < mini::playsPerSentence(mcr))
        Command4_Click();
    else
        Command1_Click();
}

// ---- Exit

void Form3::Command3_Click() {
    if (!isLoaded()) return;
    Form6& main = program_.form6();

    // 1. Settings slots 0 to 6.
    (void)main.Label11(0).setCaption(mcr);
    (void)main.Label11(1).setCaption(mco);
    (void)main.Label11(2).setCaption(Label2.Caption());
    (void)main.Label11(3).setCaption(Check1.Value() == forms::vbChecked ? u"1" : u"0");
    (void)main.Label11(4).setCaption(rt::colorToText(Label1(0).ForeColor()));
    (void)main.Label11(5).setCaption(rt::colorToText(BackColor()));
    (void)main.Label11(6).setCaption(AR16.Checked() ? u"1" : u"0");

    // 2. The lesson audio stops.
    main.StopLessonAudio();

    // 3. Place and fonts, for the next opening.
    LastLeft = forms::Value(Left());
    LastTop = forms::Value(Top());
    LastFontSize = Label1(0).FontSize();
    LastFontName = Label1(0).FontName();
    LastChineseSize = Label4.FontSize();
    LastChineseName = Label4.FontName();

    // 4.
    (void)Unload();
}

// "退出": the main window comes back, then the strip closes.
void Form3::AR5_Click() {
    (void)program_.form6().setVisible(true);
    Command3_Click();
}

// ---- Mouse: the left button drags the strip, any other pops its menu.

void Form3::StripMouseDown(int button) {
    if (button == forms::vbLeftButton)
        common::DragWindow(*this);
    else
        (void)PopupMenu(AR1);
}

} // namespace tavrimo
