// Comparing a value the program shows with the value a scenario expects.
#pragma once

#include <string>

namespace scenario {

// OP is ==, !=, contains, !contains, <, <=, >, >=. Two numeric texts compare as numbers (so "12.50" ==
// "12.5"), anything else as text; ordering operators on non-numbers compare the texts. Returns false for an
// unknown operator, with known set to false.
bool compareValues(const std::string& actual, const std::string& op, const std::string& expected,
                   bool& known);

} // namespace scenario
