// Pictures: the model reads only the header of an image file, for its size in pixels.

#include "forms/types.h"

#include <array>
#include <fstream>

namespace forms {
namespace {

uint32_t le16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}
uint32_t le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint32_t be32(const unsigned char* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

std::optional<PixelSize> checked(int64_t w, int64_t h) {
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535) return std::nullopt;
    return PixelSize{static_cast<int>(w), static_cast<int>(h)};
}

} // namespace

std::optional<PixelSize> readImageHeader(const unsigned char* p, size_t n) {
    // PNG: signature, then the IHDR chunk with big-endian width and height.
    static constexpr unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (n >= 24 && std::equal(png, png + 8, p)) {
        if (p[12] != 'I' || p[13] != 'H' || p[14] != 'D' || p[15] != 'R') return std::nullopt;
        return checked(be32(p + 16), be32(p + 20));
    }
    // GIF87a / GIF89a: logical screen width and height, little-endian 16-bit.
    if (n >= 10 && p[0] == 'G' && p[1] == 'I' && p[2] == 'F' && p[3] == '8' && (p[4] == '7' || p[4] == '9') &&
        p[5] == 'a') {
        return checked(le16(p + 6), le16(p + 8));
    }
    // BMP: the info header follows the 14-byte file header; the old core header has 16-bit sizes, the
    // later ones signed 32-bit (a negative height is a top-down bitmap).
    if (n >= 26 && p[0] == 'B' && p[1] == 'M') {
        const uint32_t infoSize = le32(p + 14);
        if (infoSize == 12) return checked(le16(p + 18), le16(p + 20));
        if (infoSize < 40) return std::nullopt;
        const int64_t w = static_cast<int32_t>(le32(p + 18));
        const int64_t h = static_cast<int32_t>(le32(p + 22));
        return checked(w, h < 0 ? -h : h);
    }
    // ICO / CUR (mouse icons): reserved 0, type 1 or 2, the first entry's width and height (0 = 256).
    if (n >= 8 && p[0] == 0 && p[1] == 0 && (p[2] == 1 || p[2] == 2) && p[3] == 0 && le16(p + 4) >= 1) {
        return checked(p[6] == 0 ? 256 : p[6], p[7] == 0 ? 256 : p[7]);
    }
    return std::nullopt;
}

const Text& Picture::source() const {
    static const Text none;
    return data_ ? data_->source : none;
}

const std::filesystem::path& Picture::file() const {
    static const std::filesystem::path none;
    return data_ ? data_->file : none;
}

Result<Picture> Picture::fromFile(const std::filesystem::path& file, Text source) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return {{}, Status(ErrorCode::FileNotFound)};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {{}, Status(ErrorCode::PathAccess)};
    std::array<unsigned char, 32> header{};
    in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
    const auto size = readImageHeader(header.data(), static_cast<size_t>(in.gcount()));
    if (!size) return {{}, Status(ErrorCode::InvalidPicture)};
    auto data = std::make_shared<Data>();
    data->source = std::move(source);
    data->file = file;
    data->widthPx = size->width;
    data->heightPx = size->height;
    Picture picture;
    picture.data_ = std::move(data);
    return {picture, Status::ok()};
}

} // namespace forms
