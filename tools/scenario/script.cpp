/*
 * Turns scenario file text into scenarios: parseScript cuts it at line feeds, numbering lines from
 * 1, gets each line's words from splitLine and files them under the latest `scenario` line. Any
 * error returns a ParseError with its line number and ends parsing.
 */
#include "script.h"

namespace scenario {

std::variant<std::vector<std::string>, ParseError> splitLine(const std::string& line, int lineNumber) {
    std::vector<std::string> words;
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        // A # only starts a comment at the start of a word; inside an unquoted word such as a#b it
        // is kept.
        if (i >= n || line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < n) {
                    char e = line[i];
                    if (e == '"' || e == '\\') {
                        word.push_back(e);
                        ++i;
                        continue;
                    }
                    if (e == 'n') {
                        word += "\r\n";
                        ++i;
                        continue;
                    }
                }
                word.push_back(c);
            }
            if (!closed) return ParseError{lineNumber, "unterminated quoted argument"};
            // A closing quote glued to more text, as in "ab"c, is refused rather than joined into
            // one word.
            if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                return ParseError{lineNumber, "a quoted argument must be followed by a blank"};
        } else {
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word.push_back(line[i++]);
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::variant<std::vector<Scenario>, ParseError> parseScript(const std::string& text,
                                                            const std::string& fallbackName) {
    std::vector<Scenario> scenarios;
    Scenario implicit{fallbackName, 1, {}};
    size_t pos = 0;
    int lineNumber = 0;
    // Using <= gives text ending in a line feed one last empty line, which yields no words and is
    // skipped; empty text gives no scenarios at all.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (lineNumber == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        auto split = splitLine(line, lineNumber);
        if (auto* error = std::get_if<ParseError>(&split)) return *error;
        auto& words = std::get<std::vector<std::string>>(split);
        if (words.empty()) continue;
        if (words[0] == "scenario") {
            if (words.size() < 2) return ParseError{lineNumber, "scenario needs a name"};
            std::string name = words[1];
            // Name words are joined with single blanks, so `scenario  Two   words` is named "Two
            // words".
            for (size_t k = 2; k < words.size(); ++k)
                name += " " + words[k];
            scenarios.push_back(Scenario{name, lineNumber, {}});
            continue;
        }
        Command command{lineNumber, std::move(words)};
        if (scenarios.empty())
            implicit.commands.push_back(std::move(command));
        else
            scenarios.back().commands.push_back(std::move(command));
    }
    if (!implicit.commands.empty()) {
        if (!scenarios.empty())
            return ParseError{implicit.commands.front().line, "commands before the first scenario line"};
        scenarios.push_back(std::move(implicit));
    }
    return scenarios;
}

} // namespace scenario
