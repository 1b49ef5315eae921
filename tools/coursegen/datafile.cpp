// tavrimo-datafile: writes the sample course's data files the way the program writes them.
//
//   tavrimo-datafile phonetic-table     prints the phonetic font's character map, one glyph a line:
//                                       ASCII character, tab, symbol, tab, name (UTF-8)
//   tavrimo-datafile batch MANIFEST     carries out every line of MANIFEST (UTF-8, tab-separated):
//                                         text <tab> SOURCE <tab> DEST   DEST gets the exact text of
//                                             SOURCE (UTF-8) through the text holder (rich-text form)
//                                         ini <tab> SOURCE <tab> DEST    DEST is written anew through the
//                                             INI writer from SOURCE's lines "section <tab> key <tab> value",
//                                             in their order
//   tavrimo-datafile read FILE          prints the plain text of a data file as the program reads it
//   tavrimo-datafile audio-onset FILE   prints the time (seconds) of the first sample above a tenth of
//                                       full scale and the length of FILE as the program's decoder
//                                       (libsndfile) reads it, so the generator can align its time marks
//                                       with what the program will play
//
// Folders above DEST are made as needed. Exit status 0 on success, 1 on the first failure (with a
// message on stderr), 2 on a usage error.
#include "common/text_holder.h"
#include "runtime/phonetic_font.h"
#include "runtime/text.h"
#include "system/system.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sndfile.h>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool readUtf8(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return fields;
}

std::string chomp(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

bool fail(const std::string& message) {
    std::cerr << "tavrimo-datafile: " << message << "\n";
    return false;
}

bool makeParent(const fs::path& dest) {
    if (!dest.has_parent_path()) return true;
    sys::Result made = sys::makeFolders(dest.parent_path());
    return made ? true : fail(made.error());
}

bool writeText(const fs::path& source, const fs::path& dest) {
    std::string utf8;
    if (!readUtf8(source, utf8)) return fail("cannot read " + source.string());
    if (!makeParent(dest)) return false;
    common::TextHolder holder;
    holder.setText(rt::fromUtf8(utf8));
    auto saved = holder.save(dest);
    if (!saved) return fail(dest.string() + ": " + saved.error());
    // The program reads back what it wrote; a file that does not give the same text is no good.
    common::TextHolder check;
    auto loaded = check.load(dest);
    if (!loaded || check.text() != holder.text()) return fail(dest.string() + ": text does not read back");
    return true;
}

bool writeIni(const fs::path& source, const fs::path& dest) {
    std::ifstream in(source, std::ios::binary);
    if (!in) return fail("cannot read " + source.string());
    if (!makeParent(dest)) return false;
    std::error_code ec;
    fs::remove(dest, ec);
    sys::IniFile ini = sys::IniFile::load(dest);
    std::string line;
    while (std::getline(in, line)) {
        line = chomp(line);
        if (line.empty()) continue;
        std::vector<std::string> f = splitTabs(line);
        if (f.size() != 3) return fail(source.string() + ": not section, key, value: " + line);
        sys::Result set = ini.set(rt::fromUtf8(f[0]), rt::fromUtf8(f[1]), rt::fromUtf8(f[2]));
        if (!set) return fail(dest.string() + ": " + set.error());
    }
    sys::Result saved = ini.save();
    if (!saved) return fail(dest.string() + ": " + saved.error());
    return true;
}

bool runBatch(const fs::path& manifest) {
    std::ifstream in(manifest, std::ios::binary);
    if (!in) return fail("cannot read " + manifest.string());
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        line = chomp(line);
        if (line.empty()) continue;
        std::vector<std::string> f = splitTabs(line);
        if (f.size() != 3) return fail("bad manifest line: " + line);
        bool ok = false;
        if (f[0] == "text") {
            ok = writeText(fs::u8path(f[1]), fs::u8path(f[2]));
        } else if (f[0] == "ini") {
            ok = writeIni(fs::u8path(f[1]), fs::u8path(f[2]));
        } else {
            return fail("unknown kind in manifest: " + f[0]);
        }
        if (!ok) return false;
        ++count;
    }
    std::cout << "tavrimo-datafile: wrote " << count << " files\n";
    return true;
}

void printPhoneticTable() {
    for (const rt::PhoneticGlyph& g : rt::phoneticGlyphs()) {
        std::cout << rt::toUtf8(rt::Text(1, g.ascii)) << '\t' << rt::toUtf8(rt::Text(1, g.symbol)) << '\t'
                  << g.name << '\n';
    }
}

int audioOnset(const char* path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path, SFM_READ, &info);
    if (file == nullptr) {
        std::cerr << "tavrimo-datafile: " << path << ": " << sf_strerror(nullptr) << "\n";
        return 1;
    }
    std::vector<float> buffer(4096 * static_cast<size_t>(info.channels));
    sf_count_t position = 0;
    sf_count_t onset = -1;
    for (;;) {
        sf_count_t n = sf_readf_float(file, buffer.data(), 4096);
        if (n <= 0) break;
        for (sf_count_t k = 0; onset < 0 && k < n * info.channels; ++k) {
            if (buffer[static_cast<size_t>(k)] > 0.1f || buffer[static_cast<size_t>(k)] < -0.1f) {
                onset = position + k / info.channels;
            }
        }
        position += n;
    }
    sf_close(file);
    std::cout << (onset < 0 ? -1.0 : static_cast<double>(onset) / info.samplerate) << ' '
              << static_cast<double>(info.frames) / info.samplerate << '\n';
    return 0;
}

int usage() {
    std::cerr << "usage: tavrimo-datafile phonetic-table | batch MANIFEST | read FILE | audio-onset FILE\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    if (command == "phonetic-table" && argc == 2) {
        printPhoneticTable();
        return 0;
    }
    if (command == "batch" && argc == 3) return runBatch(fs::u8path(argv[2])) ? 0 : 1;
    if (command == "read" && argc == 3) {
        common::TextHolder holder;
        auto loaded = holder.load(fs::u8path(argv[2]));
        if (!loaded) {
            std::cerr << "tavrimo-datafile: " << loaded.error() << "\n";
            return 1;
        }
        std::cout << rt::toUtf8(holder.text());
        return 0;
    }
    if (command == "audio-onset" && argc == 3) return audioOnset(argv[2]);
    return usage();
}
