// Code page 936 (GBK) <-> program text. Data files and set.ini are GBK on disk.
#pragma once

#include "runtime/text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

// Decodes GBK bytes. Every invalid or truncated byte sequence gives one U+FFFD per offending byte;
// decoding never fails.
Text gbkDecode(std::string_view bytes);

// Encodes text as GBK. A character that GBK cannot hold is written as "?" (one byte), the same
// substitution for every writer, so a file is never left half-written for the sake of one character.
std::string gbkEncode(TextView text);

// The GBK bytes that write unit (>= 0x80) so that it reads back as itself: 0 when there are none (GBK
// cannot hold it, it is a surrogate, or its GBK form reads back as another character); a value below
// 0x100 is one byte; any other value is lead byte * 256 + trail byte. Table-driven: data files hold
// millions of characters, and a converter call per character is too slow for a load the learner waits on.
std::uint16_t gbkBytesOf(char16_t unit);

// Appends the text of GBK bytes to out, as gbkDecode decodes them.
void appendGbkDecoded(Text& out, std::string_view bytes);

// True when every character of text can be written in GBK.
bool gbkCanEncode(TextView text);

} // namespace rt
