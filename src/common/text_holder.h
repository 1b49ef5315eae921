// TextHolder: the holder through which every data file but set.ini is read and written whole.
//
// A holder keeps one text. Load reads a data file: a file that begins with "{\rtf" is a rich-text
// document reduced to its plain text, any other file is plain text in GBK. Save writes the text as the
// program's own rich-text form, and loading a saved file gives back exactly the text that was saved.
//
// The saved form:
//   {\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;}}<CR LF>
//   \viewkind4\uc1\pard\lang2052\f0\fs18 <text><CR LF>
//   \par }<CR LF>
// where in <text>
// - a CR LF pair (the program's line break) is "\par" followed by CR LF (which readers ignore);
// - "\", "{" and "}" are escaped with a backslash; a tab is "\tab ";
// - other characters below 128 stand as they are, except control characters and a CR or LF that is not
//   part of a CR LF pair, which are written as \'hh escapes of their byte so that they survive;
// - characters above 127 are \'hh escapes of their GBK bytes (two escapes for a Chinese character);
// - a character that GBK cannot hold (or whose GBK form reads back as another character) is written as
//   \uN? (N the signed 16-bit code of each UTF-16 unit, "?" its one-character fallback), so that no
//   character is lost on a save.
#pragma once

#include "runtime/text.h"
#include "system/system.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace common {

class TextHolder {
public:
    // The holder's plain text; empty until something is loaded or set.
    const rt::Text& text() const noexcept { return text_; }
    // The text, handed over (the holder is left empty).
    rt::Text takeText() noexcept { return std::move(text_); }
    void setText(rt::Text text) { text_ = std::move(text); }

    // Replaces the text with the plain text of the file. A missing or unreadable file leaves the text as
    // it was and is reported.
    sys::Result load(const std::filesystem::path& path);

    // Writes the text to the file in the saved form above, replacing the file atomically; a failure is
    // reported and leaves the file as it was. The text is kept either way.
    sys::Result save(const std::filesystem::path& path) const;

private:
    rt::Text text_;
};

// The plain text of a data file's bytes: RTF when they begin with "{\rtf", GBK otherwise.
rt::Text documentText(std::string_view bytes);

// The plain text of an RTF document. Groups that hold no text (font, colour and style tables, document
// information, pictures, "{\*...}" destinations) yield nothing; \'hh escapes and raw bytes are GBK
// whatever code page the document names (a pair of them forms one Chinese character; a byte that is no
// character gives U+FFFD); \uN gives the UTF-16 unit N, its fallback characters skipped as \ucN says (1
// unless set); \par, \line, \sect, \page and \row give a CR LF, except that a \par with nothing behind
// it (the document's closing one) gives nothing; \tab and \cell give a tab; \~ a no-break space, \-
// nothing. Damaged input (unbalanced braces, truncated escapes, very deep nesting, \bin data) still gives
// text, never an error: reading stops at the end of the bytes or at the brace that closes the document,
// and a truncated \' escape gives U+FFFD.
rt::Text rtfToText(std::string_view rtf);

// The saved form of text, described above.
std::string textToRtf(rt::TextView text);
// The same handed to `emit` in pieces of at most 64 KB; emit returns false to have no more.
void writeSavedForm(rt::TextView text, const std::function<bool(std::string_view)>& emit);

} // namespace common
