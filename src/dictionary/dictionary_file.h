// dkl.ocb: the dictionary file that the main window reads as it loads (into Form6.ciku) and that the
// meaning editor writes back through the main window's holder Form6.RichTextBox2.
#pragma once

#include "forms/forms.h"
#include "runtime/text.h"
#include "system/system.h"

namespace tavrimo {
class Program;
}

namespace tavrimo::dictionary {

// Writes Form6.ciku to dkl.ocb as the program's rich-text document, through Form6.RichTextBox2 (which
// holds the text only for the save), replacing the file atomically. Refused, writing nothing, when the
// file was not read as the main window loaded. A failure leaves the file as it was.
sys::Result SaveDictionary(Program& program);

// The meaning editor's change: every "$" + oldRecord + "$" of Form6.ciku becomes "$" + newRecord + "$"
// (ReplaceEntry). Only a change of the text is saved; a failed save is reported in a message box on
// `reporter` and the change stays in ciku. True when ciku changed.
bool ChangeEntry(Program& program, forms::Form& reporter, rt::TextView oldRecord, rt::TextView newRecord);

} // namespace tavrimo::dictionary
