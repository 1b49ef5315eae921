// A temporary program folder for the tests: empty, or a copy of the sample course data/.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace testsupport {

class TempFolder {
public:
    explicit TempFolder(bool copySample = true) {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("tavrimo-test-" + std::to_string(random()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
        if (copySample)
            std::filesystem::copy(TAVRIMO_DATA_DIR, path_, std::filesystem::copy_options::recursive);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace testsupport
