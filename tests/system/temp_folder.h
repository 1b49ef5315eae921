// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include "runtime/gbk.h"
#include "system/system.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace systest {

class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tavrimo-system-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }

    // Writes bytes to relative (folders created), for setting up a case.
    std::filesystem::path put(const std::string& relative, const std::string& bytes = "") const {
        std::filesystem::path p = path_ / relative;
        std::filesystem::create_directories(p.parent_path());
        if (!sys::writeFileAtomically(p, bytes)) throw std::runtime_error("cannot write " + p.string());
        return p;
    }

private:
    std::filesystem::path path_;
};

// UTF-8 source text as it is stored in a GBK file.
inline std::string gbk(const std::string& utf8) {
    return rt::gbkEncode(rt::fromUtf8(utf8));
}

} // namespace systest
