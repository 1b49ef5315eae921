// A temporary copy of the sample program folder for a benchmark, with the automatic login on so that the
// program's entry goes straight to the main window. Removed again when the object goes.
#pragma once

#include "common/text_holder.h"

#include <filesystem>
#include <random>
#include <string>

namespace bench {

class SampleFolder {
public:
    explicit SampleFolder(const std::string& prefix) {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(random()));
        std::filesystem::create_directories(path_);
        std::filesystem::copy(TAVRIMO_DATA_DIR, path_, std::filesystem::copy_options::recursive);
        common::TextHolder flag;
        flag.setText(u"1");
        (void)flag.save(path_ / "user" / "userauto.sim");
    }
    ~SampleFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    SampleFolder(const SampleFolder&) = delete;
    SampleFolder& operator=(const SampleFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace bench
