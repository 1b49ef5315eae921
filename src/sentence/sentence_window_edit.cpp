// Writing the current sentence back: SaveSen, the edit panel and the note.
#include "common/lesson_text.h"
#include "mainwindow/main_window.h"
#include "program/program.h"
#include "runtime/convert.h"
#include "sentence/sentence_window.h"

namespace tavrimo {

bool Form1::SaveSen() {
    rt::Text record = common::safeField(SenEnglish);
    for (const rt::Text& field :
         {common::safeField(Label4.Caption()), common::safeField(SenScoreHistory),
          common::safeField(common::noteStored(Text2.Text())), common::timeText(SenTimes[0]),
          common::timeText(SenTimes[1]), common::timeText(SenTimes[2]), common::timeText(SenTimes[3])}) {
        record += common::kFieldDelimiter;
        record += field;
    }
    // The record laid out must still stand between its two "*"; otherwise the lesson text has changed
    // under the window and writing by position would overwrite another sentence.
    const auto end =
        common::replaceRecordAt(program_.form6().kewen, SenStartPos, SenEndPos, SenRecord, record);
    if (!end) {
        app().log("sentence not saved: the lesson text no longer holds it at its place");
        MsgBox(u"本句的修改没有保存：课文中的这一句已经改变。", forms::vbExclamation, u"提示");
        return false;
    }
    SenRecord = std::move(record);
    SenEndPos = *end;
    return true;
}

// A note still being typed goes into its own sentence before anything else is laid out.
void Form1::commitTypedNote() {
    if (app().focus() == &Text2) (void)SaveSen();
}

// ---- The edit panel

void Form1::ChangeSen_Click() {
    (void)Picture8.setVisible(true);
}

// "确定": the panel's texts become the sentence. When the sentence cannot be written the panel stays open
// with what was typed.
void Form1::Command14_Click() {
    (void)Picture8.setVisible(false);
    const rt::Text english = SenEnglish;
    const rt::Text chinese = Label4.Caption();
    const rt::Text note = Text2.Text();
    SenEnglish = Text3.Text();
    (void)Label4.setCaption(Text4.Text());
    (void)Text2.setText(Text5.Text());
    if (!SaveSen()) {
        SenEnglish = english;
        (void)Label4.setCaption(chinese);
        (void)Text2.setText(note);
        (void)Picture8.setVisible(true);
        return;
    }
    mkd();
}

// "取消" and the close button: the panel goes, the boxes keep what was typed.
void Form1::closeEditPanel() {
    (void)Picture8.setVisible(false);
}

// ---- The note

void Form1::openNote() {
    (void)Picture3.setVisible(false);
    (void)Text2.SetFocus();
}

void Form1::Text2_LostFocus() {
    (void)SaveSen();
}

} // namespace tavrimo
