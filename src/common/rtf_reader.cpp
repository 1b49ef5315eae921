// Plain text of an RTF document (see text_holder.h): one pass over the bytes, bounded in time and memory
// by the size of the input whatever it holds.
#include "common/text_holder.h"
#include "runtime/gbk.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace common {
namespace {

// Groups nested deeper than this are read as if they held nothing, so hostile nesting costs no memory.
constexpr size_t kMaxGroupDepth = 256;
// Control word names longer than this are no word we know; their letters are still consumed.
constexpr size_t kMaxWordLength = 32;

enum class Kind : std::uint8_t {
    Destination, // a group whose content is not text
    Par,         // paragraph end: CR LF, dropped when it is the document's closing one
    Break,       // other breaks: CR LF
    Char,        // one character
    Unicode,     // \uN
    UnicodeSkip, // \ucN
    Bin,         // \binN: N bytes of binary data follow
};

struct Word {
    std::string_view name;
    Kind kind;
    char16_t ch = 0;
};

// Sorted by name for binary search.
constexpr Word kWords[] = {
    {"aftncn", Kind::Destination},
    {"aftnsep", Kind::Destination},
    {"aftnsepc", Kind::Destination},
    {"annotation", Kind::Destination},
    {"atnauthor", Kind::Destination},
    {"atndate", Kind::Destination},
    {"atnicn", Kind::Destination},
    {"atnid", Kind::Destination},
    {"atnparent", Kind::Destination},
    {"atnref", Kind::Destination},
    {"atntime", Kind::Destination},
    {"atrfend", Kind::Destination},
    {"atrfstart", Kind::Destination},
    {"author", Kind::Destination},
    {"background", Kind::Destination},
    {"bin", Kind::Bin},
    {"bkmkend", Kind::Destination},
    {"bkmkstart", Kind::Destination},
    {"bullet", Kind::Char, u'\u2022'},
    {"buptim", Kind::Destination},
    {"cell", Kind::Char, u'\t'},
    {"colortbl", Kind::Destination},
    {"comment", Kind::Destination},
    {"company", Kind::Destination},
    {"creatim", Kind::Destination},
    {"datafield", Kind::Destination},
    {"datastore", Kind::Destination},
    {"do", Kind::Destination},
    {"doccomm", Kind::Destination},
    {"docvar", Kind::Destination},
    {"emdash", Kind::Char, u'\u2014'},
    {"emspace", Kind::Char, u'\u2003'},
    {"endash", Kind::Char, u'\u2013'},
    {"enspace", Kind::Char, u'\u2002'},
    {"falt", Kind::Destination},
    {"ffdeftext", Kind::Destination},
    {"ffentrymcr", Kind::Destination},
    {"ffexitmcr", Kind::Destination},
    {"ffformat", Kind::Destination},
    {"ffhelptext", Kind::Destination},
    {"ffl", Kind::Destination},
    {"ffname", Kind::Destination},
    {"ffstattext", Kind::Destination},
    {"file", Kind::Destination},
    {"filetbl", Kind::Destination},
    {"fldinst", Kind::Destination},
    {"fldtype", Kind::Destination},
    {"fname", Kind::Destination},
    {"fontemb", Kind::Destination},
    {"fontfile", Kind::Destination},
    {"fonttbl", Kind::Destination},
    {"footer", Kind::Destination},
    {"footerf", Kind::Destination},
    {"footerl", Kind::Destination},
    {"footerr", Kind::Destination},
    {"footnote", Kind::Destination},
    {"formfield", Kind::Destination},
    {"ftncn", Kind::Destination},
    {"ftnsep", Kind::Destination},
    {"ftnsepc", Kind::Destination},
    {"generator", Kind::Destination},
    {"header", Kind::Destination},
    {"headerf", Kind::Destination},
    {"headerl", Kind::Destination},
    {"headerr", Kind::Destination},
    {"info", Kind::Destination},
    {"keywords", Kind::Destination},
    {"latentstyles", Kind::Destination},
    {"ldblquote", Kind::Char, u'\u201C'},
    {"line", Kind::Break},
    {"listoverridetable", Kind::Destination},
    {"listpicture", Kind::Destination},
    {"listtable", Kind::Destination},
    {"listtext", Kind::Destination},
    {"lquote", Kind::Char, u'\u2018'},
    {"ltrmark", Kind::Char, u'\u200E'},
    {"manager", Kind::Destination},
    {"nestcell", Kind::Char, u'\t'},
    {"nesttableprops", Kind::Destination},
    {"nextfile", Kind::Destination},
    {"nonesttables", Kind::Destination},
    {"nonshppict", Kind::Destination},
    {"objalias", Kind::Destination},
    {"objclass", Kind::Destination},
    {"objdata", Kind::Destination},
    {"object", Kind::Destination},
    {"objname", Kind::Destination},
    {"objsect", Kind::Destination},
    {"objtime", Kind::Destination},
    {"operator", Kind::Destination},
    {"page", Kind::Break},
    {"panose", Kind::Destination},
    {"par", Kind::Par},
    {"password", Kind::Destination},
    {"pgdsctbl", Kind::Destination},
    {"pict", Kind::Destination},
    {"pn", Kind::Destination},
    {"pntext", Kind::Destination},
    {"printim", Kind::Destination},
    {"private", Kind::Destination},
    {"qmspace", Kind::Char, u'\u2005'},
    {"rdblquote", Kind::Char, u'\u201D'},
    {"result", Kind::Destination},
    {"revtbl", Kind::Destination},
    {"revtim", Kind::Destination},
    {"row", Kind::Break},
    {"rquote", Kind::Char, u'\u2019'},
    {"rsidtbl", Kind::Destination},
    {"rtlmark", Kind::Char, u'\u200F'},
    {"sect", Kind::Break},
    {"shp", Kind::Destination},
    {"shpinst", Kind::Destination},
    {"shppict", Kind::Destination},
    {"shprslt", Kind::Destination},
    {"shptxt", Kind::Destination},
    {"sn", Kind::Destination},
    {"sp", Kind::Destination},
    {"stylesheet", Kind::Destination},
    {"subject", Kind::Destination},
    {"sv", Kind::Destination},
    {"tab", Kind::Char, u'\t'},
    {"tc", Kind::Destination},
    {"template", Kind::Destination},
    {"themedata", Kind::Destination},
    {"title", Kind::Destination},
    {"txe", Kind::Destination},
    {"u", Kind::Unicode},
    {"uc", Kind::UnicodeSkip},
    {"userprops", Kind::Destination},
    {"xe", Kind::Destination},
    {"xmlnstbl", Kind::Destination},
    {"zwj", Kind::Char, u'\u200D'},
    {"zwnj", Kind::Char, u'\u200C'},
};

constexpr bool sortedByName() {
    for (size_t i = 1; i < std::size(kWords); ++i)
        if (!(kWords[i - 1].name < kWords[i].name)) return false;
    return true;
}
static_assert(sortedByName(), "kWords must stay sorted by name");

const Word* findWord(std::string_view name) {
    const auto* it = std::lower_bound(std::begin(kWords), std::end(kWords), name,
                                      [](const Word& w, std::string_view n) { return w.name < n; });
    return (it != std::end(kWords) && it->name == name) ? it : nullptr;
}

constexpr bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
// The value of each byte as a hexadecimal digit, -1 for a byte that is none.
constexpr std::array<std::int8_t, 256> kHexValues = [] {
    std::array<std::int8_t, 256> values{};
    for (int c = 0; c < 256; ++c) {
        if (c >= '0' && c <= '9')
            values[static_cast<size_t>(c)] = static_cast<std::int8_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            values[static_cast<size_t>(c)] = static_cast<std::int8_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            values[static_cast<size_t>(c)] = static_cast<std::int8_t>(c - 'A' + 10);
        else
            values[static_cast<size_t>(c)] = -1;
    }
    return values;
}();

int hexValue(char c) {
    return kHexValues[static_cast<unsigned char>(c)];
}

// Gathered GBK bytes are decoded once this many have come, at the first byte below 0x40 (no GBK
// trail byte is, so the decoding of what came before does not depend on what follows): the gathered
// bytes stay few whatever the size of the document.
constexpr size_t kPendingFlush = 16384;

class RtfReader {
public:
    explicit RtfReader(std::string_view rtf) : in_(rtf) {
        // No part of a document gives more characters than it has bytes. Room that a document rich in
        // escapes leaves unused is never touched, so it costs nothing.
        out_.reserve(rtf.size());
        stack_.reserve(16);
    }

    rt::Text run() {
        const size_t n = in_.size();
        while (i_ < n && !ended_) {
            const char c = in_[i_];
            switch (c) {
            case '{':
                openGroup();
                ++i_;
                break;
            case '}':
                closeGroup();
                ++i_;
                break;
            case '\\':
                controlSequence();
                break;
            case '\r':
            case '\n':
                ++i_;
                break; // line breaks of the file are not text
            default:
                textRun();
                break;
            }
        }
        flush();
        // The document's closing \par is not part of the text.
        if (afterPar_ != 0 && out_.size() == afterPar_) out_.resize(out_.size() - 2);
        return std::move(out_);
    }

private:
    struct GroupState {
        bool skip = false; // inside a destination that holds no text
        int uc = 1;        // fallback characters behind each \uN
    };

    bool dropping() const { return state_.skip || overflow_ > 0; }

    void openGroup() {
        fallbackLeft_ = 0;
        if (overflow_ > 0 || stack_.size() >= kMaxGroupDepth) {
            ++overflow_;
            return;
        }
        stack_.push_back(state_);
    }

    void closeGroup() {
        fallbackLeft_ = 0;
        if (overflow_ > 0) {
            --overflow_;
            return;
        }
        if (stack_.empty()) {
            ended_ = true;
            return;
        }
        state_ = stack_.back();
        stack_.pop_back();
        // The brace that closes the document's own group ends the document.
        if (stack_.empty()) ended_ = true;
    }

    static constexpr bool endsRun(char c) {
        return c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n';
    }

    // Plain characters up to the next brace, backslash or line break.
    void textRun() {
        const size_t n = in_.size();
        while (i_ < n && !endsRun(in_[i_]) && (dropping() || fallbackLeft_ > 0)) {
            textByte(in_[i_]);
            ++i_;
        }
        const size_t start = i_;
        while (i_ < n && !endsRun(in_[i_]))
            ++i_;
        if (!dropping()) {
            pending_.append(in_.data() + start, i_ - start);
            flushAtBoundary();
        }
    }

    // Decodes the gathered bytes when they are many and end where no GBK character continues.
    void flushAtBoundary() {
        if (pending_.size() >= kPendingFlush && static_cast<unsigned char>(pending_.back()) < 0x40) flush();
    }

    // One byte of text (a character of its own or part of a GBK pair).
    void textByte(char byte) {
        if (dropping()) return;
        if (fallbackLeft_ > 0) {
            --fallbackLeft_;
            return;
        }
        pending_.push_back(byte);
    }

    // One character that does not come from GBK bytes.
    void textUnit(char16_t unit) {
        if (dropping()) return;
        if (fallbackLeft_ > 0) {
            --fallbackLeft_;
            return;
        }
        flush();
        out_.push_back(unit);
    }

    void lineBreak(bool isPar) {
        if (dropping()) return;
        if (fallbackLeft_ > 0) {
            --fallbackLeft_;
            return;
        }
        flush();
        out_ += u"\r\n";
        afterPar_ = isPar ? out_.size() : 0;
    }

    // GBK bytes gathered so far become text.
    void flush() {
        if (pending_.empty()) return;
        rt::appendGbkDecoded(out_, pending_);
        pending_.clear();
    }

    void controlSequence() {
        const size_t n = in_.size();
        if (i_ + 1 >= n) { // a lone backslash at the end
            i_ = n;
            return;
        }
        const char next = in_[i_ + 1];
        if (isLetter(next)) {
            controlWord();
            return;
        }
        i_ += 2;
        switch (next) {
        case '\'': {
            const int hi = i_ < n ? hexValue(in_[i_]) : -1;
            const int lo = i_ + 1 < n ? hexValue(in_[i_ + 1]) : -1;
            if (hi >= 0 && lo >= 0) {
                i_ += 2;
                textByte(static_cast<char>(hi * 16 + lo));
                hexRun();
            } else {
                textUnit(u'\uFFFD'); // a truncated escape; what follows is read as usual
            }
            break;
        }
        case '\\':
        case '{':
        case '}':
            textByte(next);
            break;
        case '~':
            textUnit(u'\u00A0');
            break;
        case '_':
            textUnit(u'\u2011');
            break;
        case '*':
            state_.skip = true;
            break; // an ignorable destination: none of them holds our text
        case '\r':
        case '\n':
            lineBreak(true);
            break; // a backslash before a line break is a \par
        default:   // \- optional hyphen, \: index subentry, unknown symbols
            if (fallbackLeft_ > 0 && !dropping()) --fallbackLeft_;
            break;
        }
    }

    // The \'hh escapes that directly follow one (a Chinese text is little else).
    void hexRun() {
        if (dropping() || fallbackLeft_ > 0) return;
        const size_t n = in_.size();
        while (i_ + 3 < n && in_[i_] == '\\' && in_[i_ + 1] == '\'') {
            const int hi = hexValue(in_[i_ + 2]);
            const int lo = hexValue(in_[i_ + 3]);
            if (hi < 0 || lo < 0) return;
            pending_.push_back(static_cast<char>(hi * 16 + lo));
            i_ += 4;
        }
        flushAtBoundary();
    }

    void controlWord() {
        const size_t n = in_.size();
        size_t j = i_ + 1;
        const size_t nameStart = j;
        while (j < n && isLetter(in_[j]))
            ++j;
        const std::string_view name = in_.substr(nameStart, j - nameStart);
        bool hasParam = false;
        bool negative = false;
        std::int64_t param = 0;
        if (j + 1 < n && in_[j] == '-' && isDigit(in_[j + 1])) {
            negative = true;
            ++j;
        }
        while (j < n && isDigit(in_[j])) {
            hasParam = true;
            if (param < 1'000'000'000'000) param = param * 10 + (in_[j] - '0');
            ++j;
        }
        if (negative) param = -param;
        if (j < n && in_[j] == ' ') ++j; // the delimiting blank belongs to the word
        i_ = j;

        const Word* word = name.size() <= kMaxWordLength ? findWord(name) : nullptr;
        if (word && word->kind == Kind::Bin) {
            // The binary data is never text, whatever state the reader is in.
            const auto skip = static_cast<std::uint64_t>(std::max<std::int64_t>(param, 0));
            i_ += static_cast<size_t>(std::min<std::uint64_t>(skip, n - i_));
            return;
        }
        if (word && word->kind == Kind::Destination) {
            state_.skip = true;
            return;
        }
        if (word && word->kind == Kind::UnicodeSkip) {
            if (hasParam) state_.uc = static_cast<int>(std::clamp<std::int64_t>(param, 0, 255));
            return;
        }
        if (dropping()) return;
        if (fallbackLeft_ > 0) { // a control word inside a \uN fallback is skipped like a character
            --fallbackLeft_;
            return;
        }
        if (!word) return;
        switch (word->kind) {
        case Kind::Par:
            lineBreak(true);
            break;
        case Kind::Break:
            lineBreak(false);
            break;
        case Kind::Char:
            textUnit(word->ch);
            break;
        case Kind::Unicode:
            if (!hasParam) break;
            if (param < 0) param += 0x10000;
            textUnit(param >= 0 && param <= 0xFFFF ? static_cast<char16_t>(param) : u'\uFFFD');
            fallbackLeft_ = state_.uc;
            break;
        default:
            break;
        }
    }

    std::string_view in_;
    size_t i_ = 0;
    bool ended_ = false;
    GroupState state_;
    std::vector<GroupState> stack_;
    size_t overflow_ = 0;
    int fallbackLeft_ = 0;
    std::string pending_;
    rt::Text out_;
    size_t afterPar_ = 0; // length of the text right behind the last \par; 0 when something followed
};

} // namespace

rt::Text rtfToText(std::string_view rtf) {
    return RtfReader(rtf).run();
}

} // namespace common
