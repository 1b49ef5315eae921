// A sentence with more tokens than a control array holds (32,767 labels) is laid out cut short in every
// window that shows it as labels: its labels are never written back as the sentence, a Ctrl click on it
// changes nothing, and a window that only shows it goes on. The lessons are generated here, so that the
// repository keeps no fixture of this size.
#include "runner.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using Line = std::vector<std::string>;

// "Hello☆ w w ... w end." with `words` words "w": 2 × words + 4 tokens.
std::string longEnglish(int words) {
    std::string english = "Hello☆ ";
    // Each "w " adds two tokens, the word and its blank, so 17,000 words give 34,000; Hello, "☆ ",
    // end and "." bring the total to 34,004.
    for (int i = 0; i < words; ++i)
        english += "w ";
    return english + "end.";
}

// More tokens than labels: 34,004.
const std::string kLongEnglish = longEnglish(17000);
// The fields after the English use the same "#" layout as the short first sentence of kLesson.
const std::string kLongRecord = kLongEnglish + "#长句。#000# #1#2#1#2";
// The lesson holds two sentences, each closed by "*": first the short "Good morning.", then the
// long one. This lets a window move from the cut sentence back to a whole one.
const std::string kLesson = "*Good morning.#早上好。#000# #0#1#0#1*" + kLongRecord + "*";

// Numbers the steps from 1 in list order, so a failure message can name a step by that number; the
// program runs on the sample data folder.
scenario::ScenarioResult run(const char* name, std::initializer_list<Line> lines) {
    scenario::Scenario scenario;
    scenario.name = name;
    int number = 0;
    for (const Line& words : lines)
        scenario.commands.push_back({++number, words});
    scenario::RunnerOptions options;
    options.sampleFolder = TAVRIMO_DATA_DIR;
    options.scriptFolder = ".";
    return scenario::runScenario(scenario, options);
}

// Key code 17 with shift state 2 holds Ctrl down for the clicks that follow. Label1.Count stops at
// 32,768 while the sentence has 34,004 tokens, so the sentence is shown cut short. A Ctrl click on
// it leaves ForeColor at 0, SenEnglish equal to the long English and kewen unchanged. The same
// click on the whole sentence before it writes "☆" after "Good".
TEST(LongSentence, TheSentenceWindowNeverWritesBackASentenceLaidOutCutShort) {
    const auto result = run(
        "sentence window",
        {
            {"start"},
            {"click", "Form4.Command1"},
            {"set", "Form6.Label8(0).Caption", "0"},
            {"set", "Form6.kewen", kLesson},
            {"set", "Form6.Label8(7).Caption", "2"},
            {"click", "Form6.Command1"},
            {"expect", "Form1.Label7.Caption", "==", "2"},
            {"expect", "Form1.Label1.Count", "==", "32768"},
            {"expect", "Form1.Label1(1).Caption", "==", "Hello"},
            // A Ctrl click on a word of the cut sentence marks nothing and writes nothing.
            {"key", "down", "Form1", "17", "2"},
            {"click", "Form1.Label1(3)"},
            {"expect", "Form1.Label1(3).ForeColor", "==", "0"},
            {"click", "Form1.Label1(1)"},
            {"expect", "Form1.SenEnglish", "==", kLongEnglish},
            {"expect", "Form6.kewen", "==", kLesson},
            {"key", "up", "Form1", "17", "0"},
            // The sentence before it is laid out whole and takes its mark.
            {"click", "Form1.Command2"},
            {"key", "down", "Form1", "17", "2"},
            {"click", "Form1.Label1(1)"},
            {"expect", "Form6.kewen", "==", "*Good☆ morning.#早上好。#000# #0#1#0#1*" + kLongRecord + "*"},
        });
    EXPECT_TRUE(result.passed) << result.failure;
}

// The drill shows the marked word "this" although the sentence runs far past its label row.
// Label3(3) is "this" because "Is" and the blank after it take 1 and 2, and the recording is
// looked up as words/t/this.wav.
TEST(LongSentence, TheDrillShowsTheWordOfASentenceTooLongForItsRowAndReadsIt) {
    // Each " w" adds a blank and a word, so 17,000 of them add 34,000 tokens to the short start.
    std::string english = "Is this☆ your";
    for (int i = 0; i < 17000; ++i)
        english += " w";
    const auto result = run(
        "drill", {
                     {"start"},
                     {"click", "Form4.Command1"},
                     {"set", "Form6.kewen", "*" + english + ".#这是你的包吗？#000# #0.55#2.28#0.55#2.42*"},
                     {"click", "Form6.Command12"},
                     {"expect", "Form12.Visible", "==", "True"},
                     {"expect", "Form12.Label1.Caption", "==", "this"},
                     {"expect", "Form12.Label3.Count", "==", "32768"},
                     {"expect", "Form12.Label3(3).Caption", "==", "this"},
                     {"expect", "Form12.Label2.Caption", "==", "这是你的包吗？"},
                     {"expect", "player", "Form14.WindowsMediaPlayer2", "file", "==", "words/t/this.wav"},
                 });
    EXPECT_TRUE(result.passed) << result.failure;
}

// The page's settings are written before the start, and its labels run across both sentences as
// the index comment shows. The Ctrl clicks on 8 and 6 fall in the cut sentence and leave it as it
// was. Only the click on 1 marks "Good", and ExitAll hands the text back to Form6.
TEST(LongSentence, TheFullTextPageHandsBackOnlyTheSentencesItHoldsWhole) {
    const auto result = run(
        "full-text page",
        {
            {"write", "user\\默认用户\\set.ini",
             "[全文模式]\n学习模式=2\n窗口最大化=False\n英文字号=12\n自动播放=False\n[使用要点]\n要点1=0\n"},
            {"start"},
            {"click", "Form4.Command1"},
            {"set", "Form6.kewen", kLesson},
            {"click", "Form6.Command5"},
            {"activate", "Form2"},
            // Good(1) " "(2) morning(3) .(4) record(5) Hello(6) "☆ "(7) w(8) ...
            {"expect", "Form2.Label1.Count", "==", "32768"},
            {"key", "down", "Form2", "17", "2"},
            {"click", "Form2.Label1(1)"},
            {"click", "Form2.Label1(8)"},
            {"click", "Form2.Label1(6)"},
            {"key", "up", "Form2", "17", "0"},
            {"call", "Form2.ExitAll"},
            {"expect", "Form6.kewen", "==", "*Good☆ morning.#早上好。#000# #0#1#0#1*" + kLongRecord + "*"},
        });
    EXPECT_TRUE(result.passed) << result.failure;
}

// Runs the same steps under two values of the study method written to set.ini. In both, the Ctrl
// clicks and Command7(0) leave kewen exactly as it was set.
TEST(LongSentence, TheTranslationPageWritesNoMarkIntoASentenceItHoldsCutShort) {
    for (const char* mode : {"3", "4"}) {
        const auto result =
            run("translation page", {
                                        {"write", "user\\默认用户\\set.ini",
                                         std::string("[全文模式]\n显示生词=1\n窗口最大化=False\n英文字号="
                                                     "12\n[使用要点]\n要点7=0\n[英汉互译]\n学习方式=") +
                                             mode + "\n"},
                                        {"start"},
                                        {"click", "Form4.Command1"},
                                        {"set", "Form6.kewen", kLesson},
                                        {"click", "Form6.Command14"},
                                        {"expect", "Form15.Label1.Count", "==", "32768"},
                                        {"key", "down", "Form15", "17", "2"},
                                        {"click", "Form15.Label1(8)"},
                                        {"click", "Form15.Label1(6)"},
                                        {"key", "up", "Form15", "17", "0"},
                                        {"expect", "Form6.kewen", "==", kLesson},
                                        {"click", "Form15.Command7(0)"},
                                        {"expect", "Form6.kewen", "==", kLesson},
                                    });
        // The mode is printed with the failure, so a failing run shows which of the two values it
        // came from.
        EXPECT_TRUE(result.passed) << mode << ": " << result.failure;
    }
}

} // namespace
