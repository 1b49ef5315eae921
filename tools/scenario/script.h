// Scenario files: parsing the command language into scenarios.
//
// One command per line; blanks separate arguments; "#" at the start of an argument starts a comment;
// an argument in double quotes may hold blanks and the escapes \" \\ and \n (a line break, CR LF in
// program text). Every other backslash stands for itself, so design paths like \user\x need no quotes.
#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace scenario {

struct Command {
    int line = 0;
    std::vector<std::string> words; // UTF-8; words[0] is the command
};

struct Scenario {
    std::string name;
    int line = 0; // where it starts
    std::vector<Command> commands;
};

struct ParseError {
    int line = 0;
    std::string message;
};

// Splits one line into words; a ParseError for an unterminated quote or a bad escape.
std::variant<std::vector<std::string>, ParseError> splitLine(const std::string& line, int lineNumber);

// Parses a whole file's text. Commands before the first `scenario` line (or in a file without one) form a
// scenario named fallbackName.
std::variant<std::vector<Scenario>, ParseError> parseScript(const std::string& text,
                                                            const std::string& fallbackName);

} // namespace scenario
