// tavrimo-scenario [--folder DIR] [--windows test] FILE...
//
// Runs scenario files on the headless program: prints "PASS name" or "FAIL name: line N: ..." for each
// scenario and closes with "N passed, N failed". Exits 0 when nothing failed, 1 when a scenario failed,
// 2 when a file cannot be read or parsed.
#include "runner.h"
#include "test_windows.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    scenario::RunnerOptions options;
    options.sampleFolder = TAVRIMO_DATA_DIR;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--folder" && i + 1 < argc) {
            options.sampleFolder = argv[++i];
        } else if (arg == "--windows" && i + 1 < argc) {
            std::string set = argv[++i];
            if (set != "test") {
                std::cerr << "tavrimo-scenario: unknown window set " << set << "\n";
                return 2;
            }
            options.windowSet = scenario::addTestWindows;
        } else if (arg.starts_with("--")) {
            std::cerr << "usage: tavrimo-scenario [--folder DIR] [--windows test] FILE...\n";
            return 2;
        } else {
            files.emplace_back(arg);
        }
    }
    if (files.empty()) {
        std::cerr << "usage: tavrimo-scenario [--folder DIR] [--windows test] FILE...\n";
        return 2;
    }

    // Parse every file first: a file that cannot be parsed runs nothing.
    std::vector<std::pair<fs::path, std::vector<scenario::Scenario>>> parsed;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::cerr << "tavrimo-scenario: cannot read " << file.string() << "\n";
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        auto result = scenario::parseScript(text.str(), file.stem().string());
        if (auto* error = std::get_if<scenario::ParseError>(&result)) {
            std::cerr << file.string() << ":" << error->line << ": " << error->message << "\n";
            return 2;
        }
        parsed.emplace_back(file, std::move(std::get<std::vector<scenario::Scenario>>(result)));
    }

    int passed = 0;
    int failed = 0;
    for (const auto& [file, scenarios] : parsed) {
        options.scriptFolder = fs::absolute(file).parent_path();
        for (const auto& s : scenarios) {
            scenario::ScenarioResult result = scenario::runScenario(s, options);
            if (result.passed) {
                ++passed;
                std::cout << "PASS " << result.name << "\n";
            } else {
                ++failed;
                std::cout << "FAIL " << result.name << ": " << result.failure << "\n";
            }
            std::cout.flush();
        }
    }
    std::cout << passed << " passed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}
