#include "common/text_holder.h"
#include "runtime/gbk.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

namespace common {
namespace {

namespace fs = std::filesystem;
using rt::T;
using namespace std::string_literals;

constexpr std::string_view kSavedHeader =
    "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 "
    "\\'cb\\'ce\\'cc\\'e5;}}\r\n\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs18 ";
// The trailer ends with a \par that the reader drops as the document's last, so a saved "1" reads
// back with no line break.
constexpr std::string_view kSavedTrailer = "\r\n\\par }\r\n";

// A fresh folder per test, removed afterwards.
class TextHolderFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // The folder is named from two random_device draws, so separate tests get separate
        // folders.
        folder_ =
            fs::temp_directory_path() / ("tavrimo-common-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // The error_code overload keeps TearDown from throwing if the removal fails.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    fs::path file(const std::string& name) const { return folder_ / name; }
    static void writeBytes(const fs::path& path, std::string_view bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string readBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Lists the file names in the folder, used to show that no temporary file remains after a
    // save.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_))
            names.push_back(e.path().filename().string());
        return names;
    }

    fs::path folder_;
};

TEST(TextHolderSavedForm, IsExactlyTheProgramsRichTextForm) {
    EXPECT_EQ(textToRtf(u"1"), std::string(kSavedHeader) + "1" + std::string(kSavedTrailer));
    // Each GBK byte becomes a \'hh pair, CR LF becomes \par followed by CR LF, and "{", "}" and
    // "\" each get a backslash.
    EXPECT_EQ(textToRtf(T("中\r\n{a}\\b")),
              std::string(kSavedHeader) + "\\'d6\\'d0\\par\r\n\\{a\\}\\\\b" + std::string(kSavedTrailer));
    EXPECT_EQ(textToRtf(T("☆")), std::string(kSavedHeader) + "\\'a1\\'ee" + std::string(kSavedTrailer));
}

TEST(TextHolderSavedForm, CharactersGbkCannotHoldAreWrittenAsUnicodeEscapes) {
    // Hangul has no GBK form (U+D55C is written signed); U+1F600 is a surrogate pair, one escape per unit.
    EXPECT_EQ(textToRtf(T("한a😀")),
              std::string(kSavedHeader) + "\\u-10916?a\\u-10179?\\u-8704?" + std::string(kSavedTrailer));
}

// load(save(x)) == x for every kind of text, line breaks and characters GBK cannot hold included.
TEST(TextHolderSavedForm, ReadsBackExactlyTheTextThatWasSaved) {
    const std::vector<rt::Text> texts = {
        u"",
        u"1",
        T("*Hello☆ world#你好，世界#000085# 注意这个词#1.5#2#3.25#4*"),
        u"a\r\nb",
        u"a\r\n",
        u"\r\n",
        u"\r\n\r\n",
        u"lone\nline feed",
        u"lone\rcarriage return",
        u"\r\r\n\n\r",
        u"tab\there",
        u"\\{}\\par \\u65?",
        u"{\\rtf1 not a document}",
        u" leading blank",
        u"-5 and 12",
        u"nul\0and\x01\x1f\x7f"s, // the NUL is part of the text
        T("€ £ é ß 한 😀 ?"),
        T("한?x"),
        std::u16string(1, u'\xD800') + u"lone surrogate" + std::u16string(1, u'\xDFFF'),
        T("\uFFFD"),
    };
    for (const rt::Text& text : texts) {
        SCOPED_TRACE(rt::toUtf8(text));
        EXPECT_EQ(rtfToText(textToRtf(text)), text);
    }
}

TEST(TextHolderSavedForm, EveryUtf16UnitSurvivesASave) {
    rt::Text all;
    for (unsigned u = 0; u <= 0xFFFF; ++u)
        all.push_back(static_cast<char16_t>(u));
    // All 65536 units, unpaired surrogates and control characters included, must come back.
    // EXPECT_TRUE with == keeps a failure from printing two huge strings.
    EXPECT_TRUE(rtfToText(textToRtf(all)) == all);
}

TEST_F(TextHolderFiles, SaveAndLoadGiveBackTheLessonText) {
    TextHolder holder;
    const rt::Text lesson = T("*He is at school☆.#他在学校。#000085100# 注意#12.5#14#12.75#14.2*");
    holder.setText(lesson);
    ASSERT_TRUE(holder.save(file("35.knt")));
    EXPECT_EQ(holder.text(), lesson) << "the holder keeps its text after a save";

    TextHolder other;
    ASSERT_TRUE(other.load(file("35.knt")));
    EXPECT_EQ(other.text(), lesson);
}

// A dictionary's length: the file is written in pieces, and is the saved form whole.
TEST_F(TextHolderFiles, ALongTextIsSavedAsItsSavedFormAndReadBack) {
    rt::Text text;
    for (int i = 0; text.size() < 300000; ++i)
        text += T("$word") + rt::fromUtf8(std::to_string(i)) + T("[w\\d]n.词\t{义}\r\n한$");
    TextHolder holder;
    holder.setText(text);
    ASSERT_TRUE(holder.save(file("dkl.ocb")));
    // The file, written in pieces, must equal textToRtf of the whole text byte for byte.
    EXPECT_TRUE(readBytes(file("dkl.ocb")) == textToRtf(text));
    TextHolder other;
    ASSERT_TRUE(other.load(file("dkl.ocb")));
    EXPECT_TRUE(other.text() == text);
}

TEST_F(TextHolderFiles, OneSavedAndLoadedIsOneWithNoLineBreakAdded) {
    TextHolder holder;
    holder.setText(u"1");
    ASSERT_TRUE(holder.save(file("userauto.sim")));
    TextHolder other;
    ASSERT_TRUE(other.load(file("userauto.sim")));
    EXPECT_EQ(other.text(), u"1");
}

TEST_F(TextHolderFiles, MissingFileLeavesTheTextAsItWasAndIsReported) {
    TextHolder fresh;
    const sys::Result r = fresh.load(file("missing.knt"));
    EXPECT_FALSE(r);
    // A failed load gives a false sys::Result with a message and leaves the text untouched, even
    // for a fresh holder.
    EXPECT_FALSE(r.error().empty());
    EXPECT_EQ(fresh.text(), u"");

    TextHolder used;
    used.setText(u"*kept*");
    EXPECT_FALSE(used.load(file("missing.knt")));
    EXPECT_FALSE(used.load(folder_)) << "a folder is no data file";
    EXPECT_EQ(used.text(), u"*kept*");
}

TEST_F(TextHolderFiles, PlainGbkFileIsReadAsText) {
    const rt::Text text = T("$apple[ˈæpl]n.苹果$book[bʊk]n.书$");
    writeBytes(file("dkl.ocb"), rt::gbkEncode(text));
    TextHolder holder;
    ASSERT_TRUE(holder.load(file("dkl.ocb")));
    // The expected text goes through a GBK round trip, so the check does not depend on every
    // character having a GBK form. The ASCII start must come through as written.
    EXPECT_EQ(holder.text(), rt::gbkDecode(rt::gbkEncode(text)));
    EXPECT_EQ(holder.text().substr(0, 7), u"$apple[");
}

TEST_F(TextHolderFiles, SaveReplacesTheFileKeepsItsPermissionsAndLeavesNoTemporaryFile) {
    const fs::path path = file("review.sim");
    writeBytes(path, "old content");
    // Mode 0640 is set before the save, and afterwards only the permission bits, st_mode & 07777,
    // are compared.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    TextHolder holder;
    holder.setText(u"^new^");
    ASSERT_TRUE(holder.save(path));
    EXPECT_EQ(readBytes(path), textToRtf(u"^new^"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(), std::vector<std::string>{"review.sim"});
}

TEST_F(TextHolderFiles, FailedSaveIsReportedAndLeavesFilesAlone) {
    TextHolder holder;
    holder.setText(u"*a*");
    // A save into a missing folder fails and reports a message.
    const sys::Result noFolder = holder.save(file("no such folder") / "1.knt");
    EXPECT_FALSE(noFolder);
    EXPECT_FALSE(noFolder.error().empty());

    fs::create_directories(file("a folder"));
    EXPECT_FALSE(holder.save(file("a folder"))) << "a folder is not replaced by a file";
    EXPECT_TRUE(fs::is_directory(file("a folder")));
    EXPECT_EQ(entries(), std::vector<std::string>{"a folder"}) << "no temporary file is left behind";
    EXPECT_EQ(holder.text(), u"*a*");
}

TEST(TextHolderPlainText, DecodesGbkLikeTheRuntime) {
    // Random bytes, valid and invalid GBK mixed: the holder reads them as rt::gbkDecode does.
    std::mt19937 rng(936);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(static_cast<size_t>(rng() % 64), '\0');
        for (char& b : bytes)
            b = static_cast<char>(rng() % 4 == 0 ? rng() % 0x80 : 0x80 + rng() % 0x80);
        // Bytes that start with "{\rtf" would be read as rich text rather than plain GBK, so they
        // are skipped.
        if (bytes.starts_with("{\\rtf")) continue;
        ASSERT_EQ(documentText(bytes), rt::gbkDecode(bytes)) << "round " << round;
    }
}

} // namespace
} // namespace common
