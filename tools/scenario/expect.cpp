/*
 * Decides whether a shown value meets a scenario's expectation. The contains operators test for a
 * substring; the other operators share one three-way order, numeric when both sides parse as
 * numbers and bytewise otherwise.
 */
#include "expect.h"

#include "runtime/convert.h"

namespace scenario {
namespace {

bool numeric(const std::string& text, double& value) {
    rt::Text t = rt::fromUtf8(text);
    if (!rt::IsNumeric(t)) return false;
    value = rt::Val(t);
    return true;
}

} // namespace

bool compareValues(const std::string& actual, const std::string& op, const std::string& expected,
                   bool& known) {
    known = true;
    if (op == "contains") return actual.find(expected) != std::string::npos;
    if (op == "!contains") return actual.find(expected) == std::string::npos;
    double a = 0;
    double e = 0;
    // Both sides must parse for a numeric order: "10" against "9" orders as numbers (10 > 9), but
    // "10" against "9x" compares bytes and puts "10" first.
    const bool numbers = numeric(actual, a) && numeric(expected, e);
    int order = 0;
    if (numbers)
        order = a < e ? -1 : (a > e ? 1 : 0);
    else
        order = actual < expected ? -1 : (actual > expected ? 1 : 0);
    if (op == "==") return order == 0;
    if (op == "!=") return order != 0;
    if (op == "<") return order < 0;
    if (op == "<=") return order <= 0;
    if (op == ">") return order > 0;
    if (op == ">=") return order >= 0;
    known = false;
    return false;
}

} // namespace scenario
