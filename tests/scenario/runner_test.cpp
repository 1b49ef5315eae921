// The scenario runner passes and fails as its contract says: parsing, value comparison, failure
// messages, and the program folder of each scenario.
#include "expect.h"
#include "runner.h"
#include "script.h"
#include "test_windows.h"

#include <gtest/gtest.h>

namespace {

using scenario::ParseError;
using scenario::parseScript;
using scenario::Scenario;

std::vector<std::string> split(const std::string& line) {
    auto result = scenario::splitLine(line, 1);
    EXPECT_TRUE(std::holds_alternative<std::vector<std::string>>(result)) << line;
    return std::get<std::vector<std::string>>(result);
}

// Quotes join words and may be empty, and inside quotes a backslash escapes a quote or a
// backslash, while "\n" becomes a CR LF pair. A "#" after a blank starts a comment, but "a#b"
// stays one word, and unquoted backslashes in paths are kept.
TEST(ScenarioScript, WordsQuotesEscapesAndComments) {
    using Words = std::vector<std::string>;
    EXPECT_EQ(split("set Form6.kewen \"a b\""), (Words{"set", "Form6.kewen", "a b"}));
    EXPECT_EQ(split("write x \"say \\\"hi\\\" \\\\ ok\""), (Words{"write", "x", "say \"hi\" \\ ok"}));
    EXPECT_EQ(split("write x \"one\\ntwo\""), (Words{"write", "x", "one\r\ntwo"}));
    EXPECT_EQ(split("expect file \\user\\a.knt exists # a comment"),
              (Words{"expect", "file", "\\user\\a.knt", "exists"}));
    EXPECT_EQ(split("   # only a comment"), Words{});
    EXPECT_EQ(split("set a.b \"\""), (Words{"set", "a.b", ""}));
    EXPECT_EQ(split("write x a#b"), (Words{"write", "x", "a#b"}));
}

// An unclosed quote and a quote followed straight by more text are both rejected, and the error
// carries the line number given to splitLine.
TEST(ScenarioScript, BadLinesAreParseErrors) {
    for (const char* line : {"write x \"open", "write x \"a\"b"}) {
        auto result = scenario::splitLine(line, 7);
        ASSERT_TRUE(std::holds_alternative<ParseError>(result)) << line;
        EXPECT_EQ(std::get<ParseError>(result).line, 7);
    }
}

TEST(ScenarioScript, ScenariosAndTheFileNamedOne) {
    auto many =
        parseScript("# header\nscenario first one\nstart\n\nscenario second\nstart\nadvance 10\n", "file");
    auto& list = std::get<std::vector<Scenario>>(many);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "first one");
    EXPECT_EQ(list[1].commands.size(), 2u);
    EXPECT_EQ(list[1].commands[1].line, 7);

    auto single = parseScript("start\n", "login");
    ASSERT_EQ(std::get<std::vector<Scenario>>(single).size(), 1u);
    EXPECT_EQ(std::get<std::vector<Scenario>>(single)[0].name, "login");

    EXPECT_TRUE(std::holds_alternative<ParseError>(parseScript("start\nscenario late\n", "f")));
}

// Values that both read as numbers compare as numbers, so "12.50" equals "12.5" and 9 is not
// greater than 10; other values compare as text. contains and !contains test for a substring, and
// the last argument reports whether the operator was recognised.
TEST(ScenarioExpect, NumbersCompareAsNumbersAndTextAsText) {
    struct Case {
        const char* actual;
        const char* op;
        const char* expected;
        bool result;
    } cases[] = {
        {"12.5", "==", "12.50", true},
        {"7", "<", "10", true},
        {"abc", "==", "abc", true},
        {"abc", "!=", "abd", true},
        {"10", ">=", "9", true},
        {"9", ">", "10", false},
        {"hello world", "contains", "lo w", true},
        {"hello", "!contains", "x", true},
        {"True", "==", "True", true},
        {"", "==", "", true},
        {"1", "==", "1.0", true},
    };
    for (const auto& c : cases) {
        bool known = false;
        EXPECT_EQ(scenario::compareValues(c.actual, c.op, c.expected, known), c.result)
            << c.actual << " " << c.op << " " << c.expected;
        EXPECT_TRUE(known);
    }
    // Starting it true shows that an unknown operator such as "=~" clears it.
    bool known = true;
    scenario::compareValues("1", "=~", "1", known);
    EXPECT_FALSE(known);
}

// Parses one scenario named "t" and runs it on the sample data, with addTestWindows as the window
// set unless testWindows is false.
scenario::ScenarioResult runText(const std::string& text, bool testWindows = true) {
    auto parsed = parseScript(text, "t");
    auto& list = std::get<std::vector<Scenario>>(parsed);
    EXPECT_EQ(list.size(), 1u);
    scenario::RunnerOptions options;
    options.sampleFolder = TAVRIMO_DATA_DIR;
    options.scriptFolder = ".";
    if (testWindows) options.windowSet = scenario::addTestWindows;
    return scenario::runScenario(list[0], options);
}

TEST(ScenarioRunner, AFailedExpectationNamesItsLineAndBothValues) {
    auto result =
        runText("folder empty\nstart\nclick Main.Command1\nexpect Main.count == 2\nexpect Main.count == 1\n");
    EXPECT_FALSE(result.passed);
    EXPECT_EQ(result.failure, "line 4: expected Main.count == \"2\", got \"1\"");
}

// Each script must fail. Where failure is null only the failing is checked, as for a write path
// that climbs out with "\.." and a click on a hidden check box.
TEST(ScenarioRunner, StepsThatCannotRunFailTheScenario) {
    struct Case {
        const char* script;
        const char* failure;
    } cases[] = {
        {"folder empty\nclick Main.Command1\n", "line 2: the program has not been started"},
        {"folder empty\nstart\nclick Main.Nothing\n", "line 3: no control Main.Nothing"},
        {"folder empty\nstart\nfrobnicate\n", "line 3: unknown command frobnicate"},
        {"folder empty\ncapture-missing real\n", "line 2: capture-missing takes 0 arguments"},
        {"folder empty\nworkarea 0 0 1280\n", "line 2: workarea takes 4 arguments"},
        {"folder empty\nstart\ncall Main.Quit\nclick Main.Command1\n", "line 4: the program has ended"},
        {"folder empty\nstart\nexpect msgbox \"Hello\"\n",
         "line 3: expected a message box \"Hello\", got none"},
        {"folder empty\nwrite \\..\\escape.txt x\n", nullptr},
        {"folder empty\nstart\nset Main.Check1.Visible False\nclick Main.Check1\n", nullptr},
    };
    for (const auto& c : cases) {
        auto result = runText(c.script);
        EXPECT_FALSE(result.passed) << c.script;
        if (c.failure) {
            EXPECT_EQ(result.failure, c.failure) << c.script;
        }
    }
}

// Both scenarios use the same file name. The second finds \a.txt missing and its root folder
// empty, which holds only if the first scenario's folder is not reused.
TEST(ScenarioRunner, EachScenarioGetsAFreshFolder) {
    auto first = runText("folder empty\nwrite \\a.txt one\nexpect file \\a.txt exists\n", false);
    EXPECT_TRUE(first.passed) << first.failure;
    auto second = runText("folder empty\nexpect file \\a.txt missing\nexpect count \\ 0\n", false);
    EXPECT_TRUE(second.passed) << second.failure;
}

// February 2026 has 28 days, so 2026-02-30 is refused.
TEST(ScenarioRunner, TodaysDateIsTheScenarios) {
    // The date command sets the program's today; the machine's date is back afterwards.
    auto result = runText("folder empty\ndate 2026-02-30\n", false);
    EXPECT_FALSE(result.passed);
    EXPECT_EQ(result.failure, "line 2: no such date: 2026-02-30");
}

// A List index past the items reads as "". A path written with forward slashes is found again with
// backslashes and without its leading slash. Item is not an indexed property the runner reads.
TEST(ScenarioRunner, ListItemsReadByIndexAndPathsWithEitherSlash) {
    auto result =
        runText("folder empty\nstart\nexpect Main.List1.List(1) == beta\nexpect Main.List1.List(7) == \"\"\n"
                "expect Main.Combo1.List(0) == red\nwrite /notes/a.txt one\n"
                "expect file \\notes\\a.txt exists\nexpect text notes/a.txt == one\n");
    EXPECT_TRUE(result.passed) << result.failure;
    auto bad = runText("folder empty\nstart\nexpect Main.List1.Item(1) == beta\n");
    EXPECT_FALSE(bad.passed);
    EXPECT_EQ(bad.failure, "line 3: Main.List1.Item(1): no such indexed property");
}

} // namespace
