// Form15: opening (fonts, scale, placement, the mode, settings, the page), closing with the hand-back of
// the lesson text in mode 3, the maximise toggle, the reset link and the keys.
#include "common/stored_values.h"
#include "common/windowservices/scale_to_dpi.h"
#include "common/windowservices/study_chrome.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menu_host.h"
#include "pagelayout/page_controls.h"
#include "pagelayout/translation_page.h"
#include "program/program.h"
#include "runtime/convert.h"
#include "translation/translation_mode.h"
#include "translation/translation_window.h"

#include <algorithm>

namespace tavrimo {

// ---- Opening

void Form15::Form_Load() {
    Form6& main = program_.form6();

    // 1, 2. Fonts, then the screen scale (which scales the stored sizes like design sizes).
    ApplyFonts();
    const float s = common::ScaleToDpi(*this);
    if (screen().dpi() != 0) ScreenScale = s;

    // 3 to 5.
    (void)Label12(6).setCaption(main.Label1.Caption());
    PlaceWindow();
    WordCard.LastCardWord.clear();

    // 6, 7. The mode in force, then the settings of the full-text block.
    const translation::ModeChoice choice = translation::chooseMode(main.pim, main.CurrentBook);
    CurrentMode = choice.mode;
    PreferredMode = choice.preference;
    TakeSettings();

    // 8, 9.
    (void)Picture7.setTop(0);
    (void)Picture7.setLeft(0);
    if (const auto captions = translation::modeCaptions(CurrentMode))
        for (int k = 0; k < 3; ++k)
            (void)Label10(k + 2).setCaption((*captions)[static_cast<size_t>(k)]);

    // 10 to 13. The lesson text, the heading and the templates against the number column.
    CtrlDown = false;
    common::startPage(*this, main.kewen, main.Label1.Caption());
    (void)wil(0).setLeft(Label2(0).Left());

    // 14 to 17.
    ShowTranslationText();
    common::nameTypingBoxItem(program_.form18().OpenLyWrite, Picture3);
    FocusKeySink();
    (void)main.setVisible(false);
}

// Sizes and names from the settings; a size that is no size or a name that is empty keeps the design.
void Form15::ApplyFonts() {
    common::takePageFonts(program_.form6().Label10, Label1(0), Label2(0), Label12(9), Label12(10));
}

void Form15::PlaceWindow() {
    common::StudyChrome chrome = common::studyChromeOf(*this, parts());
    if (!program_.form18().WinMax.Checked()) {
        common::placeOverWindow(chrome, program_.form6());
        return;
    }
    chrome.rightAnchored = {{&Command7(0), 420}, {&Command7(1), 870}, {&Label19, 1110}, {&Command13, 790}};
    common::placeMaximised(chrome, ScreenScale);
    // The reset link now stands on the top edge, whose copies were just stacked over everything.
    (void)Label19.ZOrder(0);
}

// Slots 1 to 6 of the full-text block, in slot order. A value that does not fit leaves its holder as it
// was (the design's, or the last opening's for the automatic advance).
void Form15::TakeSettings() {
    Form6& main = program_.form6();
    auto slot = [&](int i) -> const rt::Text& { return main.Label10(i).Caption(); };

    (void)Label9.setCaption(slot(1));
    (void)Label13.setCaption(slot(2));

    if (rt::IsNumeric(slot(3))) {
        const double value = rt::Val(slot(3));
        if (value == 0 || value == 1) {
            (void)Check2.setValue(value == 1 ? forms::vbChecked : forms::vbUnchecked);
            (void)Label17.setVisible(value == 1);
        }
    }

    if (auto next = rt::CBool(slot(4))) AutoNext = *next;
    (void)Check1.setValue(AutoNext ? forms::vbChecked : forms::vbUnchecked);

    if (rt::IsNumeric(slot(5)))
        if (auto value = rt::CInt(rt::Val(slot(5))); value && *value >= 0 && *value <= 2)
            (void)Check3.setValue(*value);
    if (Check3.Value() != forms::vbUnchecked) {
        (void)Picture6.setBackColor(storedNewWordColor());
        (void)Picture6.setVisible(true);
    } else {
        (void)Picture6.setBackColor(common::kMarksHidden);
        (void)Picture6.setVisible(false);
    }
}

forms::Color Form15::storedNewWordColor() {
    return common::storedNewWordColor(program_.form6().Label10(6).Caption());
}

// ---- The page

void Form15::ShowTranslationText() {
    const int mode = CurrentMode;
    noteSentence_ = 0;
    (void)Picture3.setVisible(false);
    if (mode < pagelayout::kModeOriginal || mode > pagelayout::kModeRevealAll) return;

    const pagelayout::PageTemplates templates{Picture1,  Picture7,  Picture2, Label1(0),  Label2(0),
                                              Label4(0), Image8(0), Label8,   Label12(9), Label12(10)};
    pagelayout::PageSetup setup = pagelayout::setupFrom(templates, program_.app());
    setup.mode = mode;
    setup.s = ScreenScale;
    setup.lesson = RichTextBox1.Text();
    setup.windowWidth = Width();

    const pagelayout::Page page = pagelayout::layOutTranslationPage(setup);

    // The templates first, so that every copy takes them.
    pagelayout::placeTemplates(page, templates, Frame3);

    pagelayout::PageControls controls{Label1,
                                      Line5,
                                      nullptr,
                                      &Label2,
                                      &Label4,
                                      &Image8,
                                      &Image3,
                                      nullptr,
                                      &Label7,
                                      nullptr,
                                      Picture6.BackColor(),
                                      {}};
    controls.overlays = &wil;
    controls.drawMarks = pagelayout::translationMarksShown(mode);
    pagelayout::makePageControls(page, controls);
    Restack();
    PaintMode();

    marks_.take(page);
    records_ = pagelayout::walkedRecords(setup.lesson);
    pageHead_ = page.head;
    pageTail_ = page.tail;
    PageWhole = page.whole;

    pagelayout::sizePage(page, templates, {&Command33, &Command32, &Image32, &Image33});
    CurrentSentenceIndex = 0;
    if (rt::IsNumeric(Label13.Caption())) (void)Timer6.setInterval(common::repeatInterval(Label13.Caption()));
    if (mode < pagelayout::kModeRevealChinese && AutoNext) SelectNextSentence();
}

// The page's controls stack as they would have been made one sentence after another: each sentence's
// words over the overlay of the sentence before, a word over its strip (so that a hidden word still
// takes its own clicks), the Chinese line, its note icon and its overlay over the sentence's words.
void Form15::Restack() {
    const int last = lastLabel();
    for (int i = 1; i <= last; ++i) {
        if (forms::Label* strip = Label7.at(i)) (void)strip->ZOrder(0);
        (void)Label1(i).ZOrder(0);
        if (!isRecordLabel(i)) continue;
        if (forms::Image* icon = Image3.at(i)) (void)icon->ZOrder(0);
        if (forms::Label* line = Label2.at(i)) (void)line->ZOrder(0);
        if (forms::Label* overlay = wil.at(i)) (void)overlay->ZOrder(0);
    }
}

// What the mode hides: the English in the page's colour (mode 4), or English and Chinese as grey blocks
// with lighter underlines (mode 5).
void Form15::PaintMode() {
    using translation::kGreyChinese;
    using translation::kGreyUnderline;
    using translation::kGreyWord;
    const int last = lastLabel();
    if (CurrentMode == pagelayout::kModeRevealEnglish) {
        const forms::Color page = Label1(0).BackColor();
        for (int i = 1; i <= last; ++i)
            if (!isRecordLabel(i)) (void)Label1(i).setForeColor(page);
        return;
    }
    if (CurrentMode != pagelayout::kModeRevealAll) return;
    for (int i = 1; i <= last; ++i) {
        forms::Label& label = Label1(i);
        (void)label.setBackStyle(1);
        (void)label.setBackColor(kGreyWord);
        (void)label.setForeColor(kGreyWord);
        if (forms::Line* underline = Line5.at(i)) (void)underline->setBorderColor(kGreyUnderline);
        if (!isRecordLabel(i)) continue;
        for (forms::ControlArray<forms::Label>* family : {&Label2, &wil})
            if (forms::Label* block = family->at(i)) {
                (void)block->setForeColor(kGreyChinese);
                (void)block->setBackColor(kGreyChinese);
                (void)block->setBackStyle(1);
                (void)block->setMousePointer(forms::vbCustom);
            }
    }
}

// The page back into the lesson text (mode 3 only): every label's caption in order, "☆" behind each
// marked one.
void Form15::RebuildLessonText() {
    if (CurrentMode != pagelayout::kModeRevealChinese) return;
    (void)RichTextBox1.setText(pagelayout::rebuildPage(Label1, marks_, pageHead_, pageTail_));
}

// ---- Closing

// In mode 3 a page that holds the whole lesson is handed back into the lesson text; in the other modes
// (and from a page that is not whole) the lesson text stays as it is: marks and notes made there were
// written into it as they were made.
void Form15::Form_Unload(int&) {
    WordCard.commitEditor();
    if (CurrentMode != pagelayout::kModeRevealChinese || !PageWhole) return;
    RebuildLessonText();
    program_.form6().kewen = RichTextBox1.Text();
}

// The desktop's close acts as the close button, so that the main window comes back.
void Form15::Form_QueryUnload(int& cancel, int unloadMode) {
    if (unloadMode != forms::vbFormControlMenu) return;
    cancel = 1;
    program_.app().post([this] {
        if (isLoaded()) Command7_Click(0);
    });
}

void Form15::StorePreferredMode() {
    (void)program_.form6().pu.setCaption(rt::CStr(static_cast<int>(PreferredMode)));
}

void Form15::StopLessonAudio() {
    program_.form6().StopLessonAudio();
}

void Form15::Command7_Click(int index) {
    if (index == 1) {
        (void)setWindowState(forms::vbMinimized);
        return;
    }
    (void)program_.form6().Show();
    StorePreferredMode();
    StopLessonAudio();
    (void)Unload();
}

// A double click on the background or the top edge, and "窗口最大化": the other placement, at once.
void Form15::ToggleMaximised() {
    Form18& menus = program_.form18();
    const bool maximised = !menus.WinMax.Checked();
    (void)menus.WinMax.setChecked(maximised);
    (void)menus.ClickMax.setChecked(maximised);
    (void)program_.form6().Show();
    StorePreferredMode();
    StopLessonAudio();
    (void)Unload();
    (void)Show();
    (void)program_.form6().Label10(7).setCaption(rt::BoolText(menus.ClickMax.Checked()));
}

// "重置": the page laid out anew, everything hidden again, the page at its top.
void Form15::Label19_Click() {
    StopLessonAudio();
    program_.form6().ww();
}

int16_t Form15::GetTaskbarHeight() {
    return static_cast<int16_t>(common::taskbarHeight(screen()));
}

// ---- Keys

void Form15::Form_KeyDown(int& keyCode, int) {
    if (keyCode == forms::vbKeyControl)
        CtrlDown = true;
    else if (keyCode == forms::vbKeyEscape)
        common::minimiseOnEscape(*this);
}

} // namespace tavrimo
