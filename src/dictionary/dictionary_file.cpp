/*
 * Writes the main window's dictionary text Form6.ciku back to dkl.ocb and applies the meaning
 * editor's record change to it. ChangeEntry replaces the records in ciku and then calls
 * SaveDictionary. SaveDictionary refuses unless the file was read at start-up, and it fills
 * RichTextBox2 with ciku only for the save and empties it afterwards.
 */
#include "dictionary/dictionary_file.h"

#include "common/windowservices/holder_files.h"
#include "dictionary/dictionary.h"
#include "mainwindow/main_window.h"
#include "program/program.h"

namespace tavrimo::dictionary {

sys::Result SaveDictionary(Program& program) {
    Form6& main = program.form6();
    if (!main.dictionaryLoaded)
        return sys::Result::failure("dkl.ocb was not read at start-up, so it is not overwritten");
    (void)main.RichTextBox2.setText(main.ciku);
    sys::Result saved =
        common::saveHolder(main.RichTextBox2, program.folder().resolve(u"\\dkl.ocb", sys::Access::Write));
    (void)main.RichTextBox2.setText(u"");
    return saved;
}

bool ChangeEntry(Program& program, forms::Form& reporter, rt::TextView oldRecord, rt::TextView newRecord) {
    Form6& main = program.form6();
    Replacement replaced = ReplaceEntry(main.ciku, oldRecord, newRecord);
    // No occurrence of the old record, or a new record equal to it, leaves both ciku and the file
    // untouched.
    if (replaced.count == 0 || replaced.text == main.ciku) return false;
    main.ciku = std::move(replaced.text);
    if (sys::Result saved = SaveDictionary(program); !saved) {
        program.app().log("dictionary not written: " + saved.error());
        reporter.MsgBox(
            u"词典文件 dkl.ocb 没有保存成功，您的修改仍保留在程序中。\r\n请检查磁盘空间和文件权限。",
            forms::vbExclamation, u"提示");
    }
    return true;
}

} // namespace tavrimo::dictionary
