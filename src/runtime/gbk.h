// Code page 936 (GBK) <-> program text. Data files and set.ini are GBK on disk.
#pragma once

#include "runtime/text.h"

#include <string>
#include <string_view>

namespace rt {

// Decodes GBK bytes. Every invalid or truncated byte sequence gives one U+FFFD per offending byte;
// decoding never fails.
Text gbkDecode(std::string_view bytes);

// Encodes text as GBK. A character that GBK cannot hold is written as "?" (one byte), the same
// substitution for every writer, so a file is never left half-written for the sake of one character.
std::string gbkEncode(TextView text);

// True when every character of text can be written in GBK.
bool gbkCanEncode(TextView text);

} // namespace rt
