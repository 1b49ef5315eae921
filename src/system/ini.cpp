// INI profile strings: one reader and writer for set.ini, keeping every untouched line as it was.
#include "runtime/gbk.h"
#include "system/system.h"

#include <system_error>

namespace sys {
namespace fs = std::filesystem;

namespace {

// The UTF-8 byte-order mark. A file that begins with these three bytes is decoded and encoded as
// UTF-8 instead of GBK, and parse strips the mark so it never becomes part of the first line's raw
// bytes.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// The line end of every line this code adds, and of the old last line when a new line is appended
// after it.
constexpr std::string_view kCrLf = "\r\n";

// LF is not among the blanks because parse has already split the text on it; a stray CR inside a
// line is trimmed like a space.
bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

rt::Text trimBlanks(rt::TextView s) {
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return rt::Text(s.substr(b, e - b));
}

// Works on raw bytes. Each byte is widened through unsigned char, so a GBK or UTF-8 byte of 0x80
// or more is never blank. An empty line counts as blank.
bool isBlankLine(std::string_view raw) {
    for (char c : raw)
        if (!isBlank(static_cast<unsigned char>(c))) return false;
    return true;
}

bool sameName(rt::TextView a, rt::TextView b) {
    return rt::StrComp(a, b, rt::Compare::Text) == 0;
}

// A value as the profile rules read it: blanks around it dropped, then one pair of matching quotes.
rt::Text unquote(rt::Text v) {
    // Only one pair of quotes is removed: "'a b'" reads as a b, "\"\"x\"\"" reads as "x" with its
    // inner quotes, and a lone "\"" stays because it is shorter than 2.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// The longest beginning of value whose GBK form fits in limit bytes, cut between characters.
rt::Text cutToGbkBytes(const rt::Text& value, size_t limit) {
    // When the whole value already fits, it is returned unchanged without the per-character walk.
    if (rt::gbkEncode(value).size() <= limit) return value;
    size_t bytes = 0, i = 0;
    while (i < value.size()) {
        char16_t c = value[i];
        // units is how many UTF-16 units the character takes; width is how many GBK bytes it
        // costs. ASCII keeps width 1.
        size_t units = 1, width = 1;
        // Only a proper surrogate pair takes two units. A lone surrogate goes to the else branch
        // and is measured by encoding that one unit.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < value.size() && value[i + 1] >= 0xDC00 &&
            value[i + 1] <= 0xDFFF)
            units = 2; // outside GBK: written as one "?"
        else if (c >= 0x80)
            width = rt::gbkEncode(rt::TextView(&value[i], 1)).size();
        // The walk stops before the first character that would overflow. With limit 3 and value
        // "a中b", 'a' gives 1 byte and '中' brings it to 3; 'b' would make 4, so the result is "a中".
        if (bytes + width > limit) break;
        bytes += width;
        i += units;
    }
    // i always ends on a character boundary, so a surrogate pair is never split.
    return value.substr(0, i);
}

// Returns an empty string when the name is acceptable; set turns any other result into its failure
// message.
std::string nameProblem(rt::TextView name, const char* what) {
    if (name.empty()) return std::string("an empty ") + what + " name";
    for (char16_t c : name)
        if (c == u'\r' || c == u'\n' || c == 0)
            return std::string("a line break or NUL in the ") + what + " name";
    return {};
}

} // namespace

IniFile IniFile::load(const fs::path& path) {
    IniFile ini;
    ini.path_ = path;
    ini.hasPath_ = true;
    std::error_code ec;
    const bool present = fs::exists(path, ec);
    // A missing file is not an error. The resulting empty IniFile keeps hasPath_, so a later save
    // creates the file.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        ini.loadError_ = "cannot read " + path.string() + ": " + ec.message();
        return ini;
    }
    if (!present) return ini;
    // readFile also gives nullopt for a path that exists but is not a regular file, such as a
    // folder, so that case becomes a load error and blocks save.
    auto bytes = readFile(path);
    if (!bytes) {
        ini.loadError_ = "cannot read " + path.string();
        return ini;
    }
    ini.parse(*bytes);
    return ini;
}

IniFile IniFile::fromBytes(std::string bytes) {
    // hasPath_ stays false, which is what makes save refuse.
    IniFile ini;
    ini.parse(bytes);
    return ini;
}

rt::Text IniFile::decode(std::string_view bytes) const {
    // bom_ picks the encoding, so parse must set bom_ before it calls parseLine, as it does.
    return bom_.empty() ? rt::gbkDecode(bytes) : rt::fromUtf8(bytes);
}

std::string IniFile::encode(rt::TextView text) const {
    return bom_.empty() ? rt::gbkEncode(text) : rt::toUtf8(text);
}

// A requested name as it would read back from the file: blank-trimmed and passed through the file's
// encoding, so a name that the encoding cannot hold still finds the line it was written as.
rt::Text IniFile::normalizedName(rt::TextView name) const {
    return decode(encode(trimBlanks(name)));
}

void IniFile::parse(std::string_view bytes) {
    // Both fields are reset, so a line or mark from earlier content never carries over.
    lines_.clear();
    bom_.clear();
    if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        bom_ = kUtf8Mark;
        bytes.remove_prefix(kUtf8Mark.size());
    }
    size_t start = 0;
    // Empty input gives no lines. A final "\n" adds no empty last line, because the loop ends once
    // start reaches the size. "a\r\nb" gives {"a","\r\n"} and {"b",""}.
    while (start < bytes.size()) {
        size_t newline = bytes.find('\n', start);
        if (newline == std::string_view::npos) {
            lines_.push_back(parseLine(std::string(bytes.substr(start)), ""));
            break;
        }
        size_t end = newline;
        std::string eol = "\n";
        // Only a CR directly before the LF counts as part of the line end.
        if (end > start && bytes[end - 1] == '\r') {
            --end;
            eol = kCrLf;
        }
        lines_.push_back(parseLine(std::string(bytes.substr(start, end - start)), std::move(eol)));
        start = newline + 1;
    }
}

IniFile::Line IniFile::parseLine(std::string raw, std::string eol) const {
    Line line;
    line.raw = std::move(raw);
    line.eol = std::move(eol);
    // Decoding and trimming happen first, so blanks before "[" or ";" are allowed.
    rt::Text text = trimBlanks(decode(line.raw));
    if (!text.empty() && text.front() == u'[') {
        // rfind takes the last "]", so "[a]b]" names the section a]b. A "[" line without "]" stays
        // Other and returns here, so it is never read as a key even when it holds "=".
        size_t close = text.rfind(u']');
        if (close != rt::Text::npos && close > 0) {
            line.kind = LineKind::Section;
            line.name = trimBlanks(rt::TextView(text).substr(1, close - 1));
        }
        return line;
    }
    // A comment line stays Other even when it holds "=".
    if (!text.empty() && text.front() == u';') return line;
    // "=" is never the second byte of a GBK pair nor part of a UTF-8 sequence, so the first "=" byte
    // is the first "=" character.
    size_t equals = line.raw.find('=');
    if (equals != std::string::npos) {
        line.kind = LineKind::Key;
        line.name = trimBlanks(decode(std::string_view(line.raw).substr(0, equals)));
        // valueStart is a byte offset into raw, not into the decoded text.
        line.valueStart = equals + 1;
    }
    return line;
}

rt::Text IniFile::valueOf(const Line& line) const {
    // Example: raw "key = 'a b' " yields the bytes " 'a b' ", which trim to "'a b'" and unquote to
    // a b.
    return unquote(trimBlanks(decode(std::string_view(line.raw).substr(line.valueStart))));
}

std::optional<IniFile::Section> IniFile::findSection(rt::TextView name) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        // The first matching header wins. Its range ends at the next header of any name, so a
        // later duplicate section is never searched.
        if (lines_[i].kind != LineKind::Section || !sameName(lines_[i].name, name)) continue;
        size_t end = i + 1;
        while (end < lines_.size() && lines_[end].kind != LineKind::Section)
            ++end;
        return Section{i, end};
    }
    return std::nullopt;
}

std::optional<size_t> IniFile::findKey(const Section& section, rt::TextView key) const {
    for (size_t i = section.header + 1; i < section.end; ++i)
        if (lines_[i].kind == LineKind::Key && sameName(lines_[i].name, key)) return i;
    return std::nullopt;
}

rt::Text IniFile::get(rt::TextView section, rt::TextView key, rt::TextView defaultValue, int maxChars) const {
    if (maxChars < 1) return {};
    // Example: maxChars 255 allows 254 GBK bytes, and maxChars 1 allows 0, which gives an empty
    // result.
    const size_t limit = static_cast<size_t>(maxChars) - 1;
    rt::Text s = normalizedName(section), k = normalizedName(key);
    // A name that is empty after trimming never matches, so the default is used.
    if (!s.empty() && !k.empty()) {
        if (auto found = findSection(s)) {
            if (auto line = findKey(*found, k)) return cutToGbkBytes(valueOf(lines_[*line]), limit);
        }
    }
    rt::Text fallback(defaultValue);
    // Only trailing spaces and tabs are dropped from the default; leading blanks stay.
    while (!fallback.empty() && (fallback.back() == u' ' || fallback.back() == u'\t'))
        fallback.pop_back();
    return cutToGbkBytes(fallback, limit);
}

void IniFile::insertLine(size_t at, std::string raw) {
    // When the line before the insertion point is the file's last and has no line end, it gets CR
    // LF so the new line does not join it.
    if (at > 0 && lines_[at - 1].eol.empty()) lines_[at - 1].eol = kCrLf;
    // The new raw is parsed like a loaded line, so kind, name and valueStart match what a reload
    // would find.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                  parseLine(std::move(raw), std::string(kCrLf)));
}

Result IniFile::set(rt::TextView section, rt::TextView key, rt::TextView value) {
    rt::Text s = normalizedName(section), k = normalizedName(key);
    // The checks run on the normalized names, so a name made only of blanks is refused as empty.
    if (auto problem = nameProblem(s, "section"); !problem.empty()) return Result::failure(problem);
    if (auto problem = nameProblem(k, "key"); !problem.empty()) return Result::failure(problem);
    // Each refused form would read back differently: "=" would split the name, "[" would start a
    // section and ";" a comment. k is not empty here, so front() is valid.
    if (k.find(u'=') != rt::Text::npos || k.front() == u'[' || k.front() == u';')
        return Result::failure("the key name \"" + rt::toUtf8(k) + "\" cannot be written as a key");

    const rt::Text wanted(value);
    rt::Text oneLine = wanted;
    for (char16_t& c : oneLine)
        if (c == u'\r' || c == u'\n' || c == 0) c = u' ';
    const std::string encodedValue = encode(oneLine);

    auto found = findSection(s);
    if (!found) {
        // A new section goes at the end. Both lines are appended, and the first insert gives the
        // old last line a line end if it had none.
        size_t at = lines_.size();
        insertLine(at, "[" + encode(s) + "]");
        insertLine(at + 1, encode(k) + "=" + encodedValue);
        changed_ = true;
        return Result::success();
    }
    if (auto index = findKey(*found, k)) {
        Line& line = lines_[*index];
        // Writing back the value a key reads now, or one that would read back the same, keeps the
        // line: a value read with undecodable bytes, quotes inside quotes or a stray CR survives a
        // load and save untouched.
        const rt::Text current = valueOf(line);
        if (wanted == current || unquote(trimBlanks(oneLine)) == current) return Result::success();
        // The blanks after "=" stay with the name, so "key = 1" becomes "key = 2".
        size_t keep = line.valueStart;
        // Only the bytes after "=" are replaced. Example: in "key = 1", valueStart is 4 and keep
        // moves to 5, so the line becomes "key = " followed by the new value.
        while (keep < line.raw.size() && (line.raw[keep] == ' ' || line.raw[keep] == '\t'))
            ++keep;
        // The line is parsed again so valueStart and name stay right; its old line end is kept.
        line = parseLine(line.raw.substr(0, keep) + encodedValue, line.eol);
        changed_ = true;
        return Result::success();
    }
    // The key goes right after the header when the section holds only blank lines. Example: header
    // at 3, "a=1" at 4, a blank line at 5, end 6; at becomes 5, so the key lands before the blank
    // line.
    size_t at = found->header + 1;
    for (size_t i = found->header + 1; i < found->end; ++i)
        if (!isBlankLine(lines_[i].raw)) at = i + 1;
    insertLine(at, encode(k) + "=" + encodedValue);
    changed_ = true;
    return Result::success();
}

std::string IniFile::bytes() const {
    // The mark comes first, then each line's raw bytes and line end, so an unchanged file
    // reproduces its input byte for byte.
    std::string out = bom_;
    for (const Line& line : lines_) {
        out += line.raw;
        out += line.eol;
    }
    return out;
}

Result IniFile::save() {
    if (!hasPath_) return Result::failure("this settings text has no file to be saved to");
    if (!loadError_.empty()) return Result::failure("not saved, the file could not be read: " + loadError_);
    // changed_ is cleared only after a successful write, so a failed save can be tried again.
    if (!changed_) return Result::success();
    Result written = writeFileAtomically(path_, bytes());
    if (written) changed_ = false;
    return written;
}

rt::Text getProfileString(rt::TextView section, rt::TextView key, rt::TextView defaultValue,
                          const fs::path& path, int maxChars) {
    // Each call loads the file anew. A file that cannot be read gives an empty IniFile, so the
    // default is returned.
    return IniFile::load(path).get(section, key, defaultValue, maxChars);
}

Result writeProfileString(rt::TextView section, rt::TextView key, rt::TextView value, const fs::path& path) {
    IniFile ini = IniFile::load(path);
    // The load error is reported before set runs; save would refuse in this case anyway.
    if (!ini.loadError().empty()) return Result::failure(ini.loadError());
    if (Result set = ini.set(section, key, value); !set) return set;
    return ini.save();
}

} // namespace sys
