// Helpers shared by the files of src/system/; not for use outside the folder.
#pragma once

#include <filesystem>

namespace sys::detail {

// True when p lies in base or below it, comparing the lexically normal forms of both (absolute) paths.
bool isInside(const std::filesystem::path& base, const std::filesystem::path& p);

} // namespace sys::detail
