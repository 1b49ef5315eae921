// Form2: opening (fonts, scale, placement, side texts, settings, the page), closing with the hand-back of
// the lesson text, ExitAll, the maximise toggle and the keys.
#include "common/stored_values.h"
#include "common/windowservices/holder_files.h"
#include "common/windowservices/scale_to_dpi.h"
#include "common/windowservices/study_chrome.h"
#include "fulltext/fulltext_window.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menu_host.h"
#include "pagelayout/page_controls.h"
#include "pagelayout/page_layout.h"
#include "program/program.h"
#include "runtime/convert.h"

#include <algorithm>
#include <map>

namespace tavrimo {

// ---- Opening

void Form2::Form_Load() {
    loading_ = true;
    Form6& main = program_.form6();
    Form18& menus = program_.form18();

    // 1, 2. Fonts, then the screen scale (which scales the fonts from the settings like design sizes).
    ApplyFonts();
    const float s = common::ScaleToDpi(*this);
    if (screen().dpi() != 0) ScreenScale = s;

    // 3, 4.
    PlaceWindow();
    LoadSideTexts();

    // 5. The page's running values start again.
    LabelIndex = 0;
    FlagPos = 0;
    WidestName = 0;
    MaskCount = 0;
    NameLabelCount = 0;
    PictureCount = 0;
    NameStart = 0;
    NameEnd = 1;
    noteSentence_ = 0;
    WordCard.LastCardWord.clear();

    // 6 to 11.
    (void)Label12(6).setCaption(main.Label1.Caption());
    TakeSettings();
    (void)menus.ShowNum.setVisible(StudyMode != pagelayout::kModeOriginal);

    // 12.
    (void)Picture6.setTop(0);
    (void)Picture6.setLeft(0);
    (void)Label17.setCaption(u"点击句子显示中文");

    // 13. The bracket marks the mode in force.
    const bool original = StudyMode == pagelayout::kModeOriginal;
    (void)Label10(0).setCaption(original ? u"[原文模式]" : u" 原文模式 ");
    (void)Label10(1).setCaption(original ? u" 对照模式 " : u"[对照模式]");

    // 14 to 17. The lesson text, the heading (centred) and the templates against the column.
    CtrlDown = false;
    common::startPage(*this, main.kewen, main.Label1.Caption());
    (void)Label8.setLeft(Picture1.Width() / 2 - Label8.Width() / 2);

    // 18.
    ShowAllText();

    // 19 to 21.
    common::nameTypingBoxItem(menus.OpenWrite, Picture7);
    (void)main.setVisible(false);
    FocusKeySink();
    loading_ = false;
}

// Sizes and names from the settings; a size that is no size or a name that is empty keeps the design.
void Form2::ApplyFonts() {
    forms::Label& english = Label1(0);
    forms::Label& bar = Label12(12);
    common::takePageFonts(program_.form6().Label10, english, Label2(0), bar, Label12(13));
    (void)Label8.setFontSize(english.FontSize());
    (void)Label8.setFontName(english.FontName());
    if (english.FontSize() > 20) {
        (void)Label18(0).setFontSize(english.FontSize() / 2);
        (void)pn.setFontSize(english.FontSize() / 2);
    }
    (void)Frame1(0).setWidth(bar.Width());
    (void)Frame1(0).setHeight(bar.Height());
}

void Form2::PlaceWindow() {
    common::StudyChrome chrome = common::studyChromeOf(*this, parts());
    if (!program_.form18().WinMax.Checked()) {
        common::placeOverWindow(chrome, program_.form6());
        return;
    }
    const float s = ScreenScale;
    chrome.rightAnchored = {{&Command7(0), 420}, {&Command7(1), 870}, {&Command4, 1260}, {&Command13, 810}};
    common::placeMaximised(chrome, s);
    (void)Label17.setTop(Picture1.Top() + Picture1.Height() + 135 * s);
    (void)Image4.setTop(Label17.Top() - 15 * s);
    (void)tla.setTop(Image4.Top() + 15 * s);
    (void)Label12(9).setTop(Label17.Top());
    (void)Image4.ZOrder(0);
    (void)tla.ZOrder(0);
    (void)Label17.ZOrder(0);
}

// Each holder loads its side file and keeps the body of the current lesson's section; a lesson without
// a section (or a file without one after it) leaves the whole file, a missing file nothing.
void Form2::LoadSideTexts() {
    Form6& main = program_.form6();
    const std::optional<int> lesson = main.currentLessonNumber();
    const rt::Text number = lesson ? rt::CStr(*lesson) : main.CurrentLesson.toText();
    const struct {
        forms::RichTextBox* holder;
        const char16_t* file;
    } sides[] = {{&RichTextBox3, u"\\Picture\\ntshru.dll"}, {&RichTextBox4, u"\\Picture\\pjlon.dll"}};
    for (const auto& side : sides) {
        if (auto loaded = common::loadHolder(*side.holder, program_.folder().resolve(side.file)); !loaded)
            program_.app().log("side text not read: " + loaded.error());
        if (auto body = pagelayout::sectionBody(side.holder->Text(), number))
            (void)side.holder->setText(*body);
    }
}

// Steps 7 to 11: the mode, the plays and pause, the Chinese switch, automatic advance, new words.
void Form2::TakeSettings() {
    Form6& main = program_.form6();
    Form18& menus = program_.form18();
    auto slot = [&](int i) -> const rt::Text& { return main.Label10(i).Caption(); };

    if (rt::IsNumeric(slot(0)))
        if (auto mode = rt::CInt(rt::Val(slot(0)))) StudyMode = *mode;
    if (auto numbers = rt::CBool(slot(12))) (void)menus.ShowNum.setChecked(*numbers);

    (void)Label9.setCaption(slot(1));
    (void)Label13.setCaption(slot(2));

    if (rt::IsNumeric(slot(3))) {
        const double value = rt::Val(slot(3));
        if (value == 0 || value == 1) {
            const bool shown = value == 1;
            (void)Check2.setValue(shown ? forms::vbChecked : forms::vbUnchecked);
            (void)Label17.setVisible(shown);
            (void)Label12(9).setVisible(!shown);
            if (auto picture = LoadPicture(shown ? u"\\bitmap\\check_1.bmp" : u"\\bitmap\\check_0.bmp"))
                (void)Image4.setPicture(picture.value);
        }
    }

    if (auto next = rt::CBool(slot(4))) AutoNext = *next;
    (void)Check1.setValue(AutoNext ? forms::vbChecked : forms::vbUnchecked);

    const bool showNew = rt::IsNumeric(slot(5)) && rt::Val(slot(5)) == 1;
    (void)Check3.setValue(showNew ? forms::vbChecked : forms::vbUnchecked);
    if (showNew) {
        (void)Labelcol.setForeColor(storedNewWordColor());
        (void)Labelcol.setVisible(true);
    } else {
        (void)Labelcol.setForeColor(common::kMarksHidden);
        (void)Labelcol.setVisible(false);
    }
}

forms::Color Form2::storedNewWordColor() {
    return common::storedNewWordColor(program_.form6().Label10(6).Caption());
}

// ---- The page

void Form2::ShowAllText() {
    Form6& main = program_.form6();
    const float s = ScreenScale;
    const std::optional<int> lesson = main.currentLessonNumber();
    const rt::Text lessonNumber = lesson ? rt::CStr(*lesson) : main.CurrentLesson.toText();
    auto picturePath = [lessonNumber](int k) {
        return u"\\picture\\" + lessonNumber + u"\\" + rt::CStr(k) + u".gif";
    };

    using pagelayout::boxOf;
    const pagelayout::PageTemplates templates{Picture1,  Picture6,  Picture2, Label1(0),   Label2(0),
                                              Label4(0), Image8(0), Label8,   Label12(12), Label12(13)};
    pagelayout::PageSetup setup = pagelayout::setupFrom(templates, program_.app());
    setup.mode = StudyMode;
    setup.book = main.currentBookNumber().value_or(0);
    setup.s = s;
    setup.lesson = RichTextBox1.Text();
    setup.speakers = RichTextBox3.Text();
    setup.flags = RichTextBox4.Text();
    setup.showNumbers = program_.form18().ShowNum.Checked();
    setup.nameFont = Label18(0).font();
    setup.pictureTemplate = boxOf(Image2(0));
    setup.maskTemplate = boxOf(Frame1(0));
    setup.nameLeft = pn.Left();
    // Each picture is read once: the layout measures it, and the page shows the very picture measured.
    std::map<int, forms::Picture> pictures;
    setup.picture = [this, picturePath, &pictures](int k) -> std::optional<pagelayout::Extent> {
        auto picture = LoadPicture(picturePath(k));
        if (!picture) return std::nullopt;
        pictures[k] = picture.value;
        return pagelayout::Extent{static_cast<float>(picture.value.widthPx() * screen().TwipsPerPixelX()),
                                  static_cast<float>(picture.value.heightPx() * screen().TwipsPerPixelY())};
    };

    const pagelayout::Page page = pagelayout::layOutPage(setup);

    // The templates and containers first, so that every copy takes them.
    pagelayout::placeTemplates(page, templates, Frame3);
    if (page.toolsVisible) (void)Frame2.setVisible(*page.toolsVisible);
    (void)Image2(0).setLeft(page.pictureTemplateLeft);

    auto loadPicture = [&pictures](int k) -> std::optional<forms::Picture> {
        const auto found = pictures.find(k);
        if (found == pictures.end()) return std::nullopt;
        return found->second;
    };
    pagelayout::PageControls controls{Label1,
                                      Line5,
                                      &Frame1,
                                      &Label2,
                                      &Label4,
                                      &Image8,
                                      &Image3,
                                      &Image2,
                                      &Label7,
                                      &Label18,
                                      Labelcol.ForeColor(),
                                      loadPicture};
    pagelayout::makePageControls(page, controls);
    // A revealed word takes the click over its strip; a hidden one lets the strip have it.
    for (const pagelayout::Strip& strip : page.strips)
        (void)Label7(strip.index).ZOrder(1);

    marks_.take(page);
    pageHead_ = page.head;
    pageTail_ = page.tail;
    PageWhole = page.whole;
    // A page that is not whole hands its sentences back one by one: it keeps the records it was made from.
    pageRecords_.clear();
    if (!PageWhole) pageRecords_ = pagelayout::walkedRecords(setup.lesson);
    LabelIndex = static_cast<int>(page.labels.size()) - 1;
    MaskCount = static_cast<int>(page.masks.size());
    FlagPos = page.flagPos;
    WidestName = page.widestName;
    NameStart = page.nameStart;
    NameEnd = page.nameEnd;
    NameLabelCount = static_cast<int>(page.names.size());
    PictureCount = 0;
    for (const pagelayout::PicturePlace& p : page.pictures)
        PictureCount = std::max(PictureCount, p.index);
    (void)Text3.setText(page.lastFlag);

    if (page.height) {
        // The closing steps of every layout.
        pagelayout::sizePage(page, templates, {&Command33, &Command32, &Image32, &Image33});
        CurrentSen = 0;
        (void)Timer6.setInterval(common::repeatInterval(Label13.Caption()));
        if (StudyMode < pagelayout::kModeRevealChinese && AutoNext) PlayNextSentence();
    }
    (void)Picture3.setVisible(false);
}

void Form2::RestoreRepeatInterval() {
    (void)Timer6.setInterval(common::repeatInterval(Label13.Caption()));
}

// The page back into the lesson text: every label's caption in order, "☆" behind each marked one.
void Form2::RebuildLessonText() {
    (void)RichTextBox1.setText(pagelayout::rebuildPage(Label1, marks_, pageHead_, pageTail_));
}

// ---- The page's labels

int Form2::lastLabel() const {
    return Label1.UBound();
}

bool Form2::isRecordLabel(int index) const {
    return pagelayout::isRecordLabel(Label1, index);
}

// ---- Closing

// Every unload hands the page back: a meaning being edited on the word card and a note being typed are
// written first. A page that holds the whole lesson becomes the lesson text; from any other page only the
// sentences that stand on it whole are handed back, one by one.
void Form2::Form_Unload(int&) {
    WordCard.commitEditor();
    if (Picture3.Visible()) SaveOpenNote();
    if (!PageWhole) {
        HandBackSentences();
        return;
    }
    RebuildLessonText();
    program_.form6().kewen = RichTextBox1.Text();
}

// From a page that is not whole (cut short, or holding a record without "#"), each sentence that the
// page holds up to its record label and that was changed there (a mark, a note) replaces its own record
// in the lesson text, where that record still reads as the page took it. The rest of the lesson text
// stays as it was; an empty page changes nothing.
void Form2::HandBackSentences() {
    rt::Text& lesson = program_.form6().kewen;
    const int last = lastLabel();
    int start = 1;
    size_t n = 0;
    for (int i = 1; i <= last && n < pageRecords_.size(); ++i) {
        if (!isRecordLabel(i)) continue;
        const rt::Text record = pagelayout::rebuildSentence(Label1, marks_, start, i);
        if (record != pageRecords_[n] &&
            !pagelayout::replaceWalkedRecord(lesson, static_cast<int>(n), pageRecords_[n], record))
            program_.app().log("full-text window: sentence " + std::to_string(n + 1) +
                               " no longer stands in the lesson text as the page has it; not written");
        start = i + 1;
        ++n;
    }
}

// The desktop's close acts as the close button, so that the main window comes back.
void Form2::Form_QueryUnload(int& cancel, int unloadMode) {
    if (unloadMode != forms::vbFormControlMenu) return;
    cancel = 1;
    program_.app().post([this] {
        if (isLoaded()) Command7_Click(0);
    });
}

void Form2::StoreSettings() {
    Form6& main = program_.form6();
    (void)main.Label10(0).setCaption(rt::CStr(static_cast<int>(StudyMode)));
    (void)main.Label10(1).setCaption(Label9.Caption());
    (void)main.Label10(2).setCaption(Label13.Caption());
    (void)main.Label10(3).setCaption(rt::CStr(Check2.Value()));
    (void)main.Label10(4).setCaption(rt::BoolText(AutoNext));
    (void)main.Label10(5).setCaption(rt::CStr(Check3.Value()));
}

void Form2::Command7_Click(int index) {
    if (index == 1) {
        (void)setWindowState(forms::vbMinimized);
        return;
    }
    (void)program_.form6().Show();
    StoreSettings();
    StopLessonAudio();
    (void)Unload();
}

void Form2::ExitAll() {
    if (!isLoaded()) return;
    (void)program_.form6().Show();
    StoreSettings();
    StopLessonAudio();
    AllLastLeft = forms::Value(Left());
    AllLastTop = forms::Value(Top());
    (void)Unload();
}

// A double click on the background or the top edge, and "窗口最大化": the other placement, at once.
void Form2::ToggleMaximised() {
    Form18& menus = program_.form18();
    const bool maximised = !menus.WinMax.Checked();
    (void)menus.WinMax.setChecked(maximised);
    (void)menus.ClickMax.setChecked(maximised);
    ExitAll();
    (void)Show();
    (void)program_.form6().Label10(7).setCaption(rt::BoolText(menus.WinMax.Checked()));
}

int16_t Form2::GetTaskbarHeight() {
    return static_cast<int16_t>(common::taskbarHeight(screen()));
}

// ---- Keys and focus

void Form2::Form_KeyDown(int& keyCode, int) {
    switch (keyCode) {
    case forms::vbKeyControl:
        CtrlDown = true;
        break;
    case forms::vbKeyEscape:
        common::minimiseOnEscape(*this);
        break;
    case forms::vbKeyF1 + 10: // F11: the A-B button
        if (Command6.Enabled()) Command6_Click();
        break;
    case forms::vbKeyF12:
        if (SenStart > 0 && SenEnd > SenStart) {
            (void)Label16.setCaption(u"");
            (void)Command6.setEnabled(true);
        }
        break;
    default:
        break;
    }
}

void Form2::FocusKeySink() {
    (void)Combo1.SetFocus();
}

} // namespace tavrimo
