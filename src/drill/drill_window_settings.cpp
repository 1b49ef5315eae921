// The drill's settings: the four spinners of the play loop, the settings menu (delayed meaning and
// the highlight colour), the speed menu on the read-sentence button, and the three links of the word
// display (online dictionary, phonetic chart, reveal of a masked meaning).
#include "common/stored_values.h"
#include "drill/drill_settings.h"
#include "drill/drill_window.h"
#include "mainwindow/dialog_host.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menu_host.h"
#include "playback/phonetic_chart.h"
#include "program/program.h"
#include "runtime/convert.h"

namespace tavrimo {

namespace {

constexpr rt::Color kMaskColour = rt::RGB(218, 218, 218);
constexpr char16_t kMaskCharacter = u'■';

} // namespace

// ---- Spinners

void Form12::Spinner_MouseDown(forms::Label& spinner, int button) {
    if (button != forms::vbLeftButton && button != forms::vbRightButton) return;
    const drill::Spinner which = &spinner == &Label6   ? drill::Spinner::WordPlays
                                 : &spinner == &Label7 ? drill::Spinner::WordPause
                                 : &spinner == &Label8 ? drill::Spinner::SentencePlays
                                                       : drill::Spinner::SentencePause;
    const int value = drill::spinnerStep(which, drill::storedSpinnerValue(which, spinner.Caption()), button);
    (void)spinner.setCaption(rt::CStr(value));
    // The pauses take effect at once; the plays at the loop's next decision.
    if (which == drill::Spinner::WordPause)
        (void)Timer1.setInterval(common::repeatInterval(spinner.Caption()));
    if (which == drill::Spinner::SentencePause)
        (void)Timer2.setInterval(common::repeatInterval(spinner.Caption()));
}

void Form12::Spinner_MouseMove(forms::Label& spinner) {
    (void)Picture1.setTop(spinner.Top() + 350 * s);
    (void)Picture1.setLeft(spinner.Left() - 400 * s);
    (void)Picture1.setVisible(true);
}

// ---- Menus

void Form12::Command13_Click() {
    (void)PopupMenu(program_.form18().WordSetMenu);
    (void)Text3.SetFocus();
}

void Form12::Command4_MouseDown(int button) {
    if (button == forms::vbRightButton) (void)PopupMenu(program_.form18().RightMenu);
}

void Form12::MaskMeaning() {
    (void)Label5.setCaption(rt::Text(nys.size(), kMaskCharacter));
    (void)Label5.setForeColor(kMaskColour);
}

// The delayed meaning: switched off, the meaning shows at once; switched on, it is masked at once (and
// the learner is told when the loop leaves no time before the next word).
void Form12::WordChineseLate_Click() {
    if (!isLoaded()) return;
    forms::Menu& item = program_.form18().WordChineseLate;
    if (Check1.Value() == forms::vbChecked) {
        (void)item.setCaption(u"启用词义缓出");
        (void)Check1.setValue(forms::vbUnchecked);
        RevealMeaning();
        return;
    }
    if (Label6.Caption() == u"1" && Label7.Caption() == u"0")
        MsgBox(u"如需调节词义缓出的时间，请增加单词的朗读次数或间隔时间", forms::vbInformation, u"提示");
    (void)item.setCaption(u"关闭词义缓出");
    MaskMeaning();
    (void)Check1.setValue(forms::vbChecked);
}

// The highlight colour. The tokens in the old colour take the new one, the slot keeps it for the words
// to come and the word is read again. A cancelled dialog changes no colour; the word is read again all
// the same, so that the loop the stop cut off goes on. A slot that holds no number ends the choice.
void Form12::Command3_Click() {
    StopLessonAudio();
    forms::CommonDialog& dialog = program_.form17().CommonDialog1;
    if (!dialog.ShowColor()) {
        Command5_Click();
        return;
    }
    forms::Label& slot = program_.form6().Label18(7);
    if (!rt::IsNumeric(slot.Caption())) return;
    const double old = rt::RoundHalfEven(rt::Val(slot.Caption()));
    const rt::Color chosen = dialog.Color();
    for (int k : Label3.indexes())
        if (static_cast<double>(Label3(k).ForeColor()) == old) (void)Label3(k).setForeColor(chosen);
    (void)slot.setCaption(rt::CStr(static_cast<int64_t>(chosen)));
    Command5_Click();
}

// ---- Links of the word display

// The headword's page of the online dictionary, in the learner's browser.
void Form12::Label1_Click() {
    const std::string page = dictionary::dictionaryPageUrl(Label1.Caption());
    if (!page.empty()) (void)sys::shellOpen(std::string_view(page));
}

void Form12::Label4_Click() {
    (void)program_.form19().Show();
}

// A click on the masked meaning shows it; the next word's meaning is masked again.
void Form12::Label5_Click() {
    RevealMeaning();
}

} // namespace tavrimo
