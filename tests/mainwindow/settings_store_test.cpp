/*
 * Tests the settings store. settingsKeys is one table that pairs each section and key of set.ini
 * with a slot, a control name plus an optional index. settingsKeyIndex gives an entry's position
 * in that table, or -1 when there is none. readSettings returns one text per entry in table order,
 * with an empty text for a missing key. writeSettings writes every entry back, and the file's text
 * is GBK-encoded.
 */
#include "mainwindow/settings_store.h"
#include "runtime/gbk.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using tavrimo::mainwindow::readSettings;
using tavrimo::mainwindow::settingsKeyIndex;
using tavrimo::mainwindow::settingsKeys;
using tavrimo::mainwindow::SettingsValues;
using tavrimo::mainwindow::writeSettings;

// An absent file reads as "<missing>", so it never equals an empty file.
std::string fileBytes(const std::filesystem::path& path) {
    return sys::readFile(path).value_or("<missing>");
}

TEST(SettingsStoreTest, EveryKeyHasOneSlotAndOneSectionKeyPair) {
    std::set<std::pair<std::u16string_view, std::u16string_view>> pairs;
    std::set<std::pair<std::u16string_view, int>> slots;
    std::map<std::u16string_view, int> perBlock;
    for (const auto& key : settingsKeys()) {
        EXPECT_TRUE(pairs.insert({key.section, key.key}).second) << rt::toUtf8(key.key);
        EXPECT_TRUE(slots.insert({key.slot, key.index}).second) << rt::toUtf8(key.slot);
        ++perBlock[key.slot];
    }
    // The block sizes sum to 78 entries.
    const std::map<std::u16string_view, int> expected{
        {u"Label7", 3},  {u"Label8", 13}, {u"Label9", 13}, {u"Label10", 13}, {u"Label11", 11},
        {u"Label12", 7}, {u"pu", 1},      {u"Label14", 5}, {u"Label18", 8},  {u"soption", 1},
        {u"ppr", 1},     {u"wpl", 1},     {u"ctl", 1}};
    EXPECT_EQ(perBlock, expected);
    // The order of the table is the load and save order: course first, engine options last.
    EXPECT_EQ(settingsKeyIndex(u"Label7", 0), 0);
    // The six Label blocks take 3 + 13 + 13 + 13 + 11 + 7 = 60 entries, so pu comes at position
    // 60. ctl, the 78th entry, is at 77.
    EXPECT_EQ(settingsKeyIndex(u"pu"), 60);
    EXPECT_EQ(settingsKeyIndex(u"ctl"), 77);
    // Label8 has indexes 0 to 12, so index 13 is not in the table.
    EXPECT_EQ(settingsKeyIndex(u"Label8", 13), -1);
}

TEST(SettingsStoreTest, ReadsTheSampleFileIntoItsSlots) {
    const SettingsValues values = readSettings(std::filesystem::path(TAVRIMO_DATA_DIR) / "set.ini");
    // Slots that hold a single value are looked up with index -1.
    auto at = [&](std::u16string_view slot, int index = -1) { return values[settingsKeyIndex(slot, index)]; };
    EXPECT_EQ(at(u"Label7", 2), u"Lesson 1 Good Morning, Anna 早上好，安娜");
    // "英文字体" is a font name in the sentence block and a font size in the mini player's.
    EXPECT_EQ(at(u"Label8", 10), u"Times New Roman");
    EXPECT_EQ(at(u"Label11", 7), u"12");
    EXPECT_EQ(at(u"Label8", 12), u"新宋体");
    EXPECT_EQ(at(u"pu"), u"3");
    EXPECT_EQ(at(u"ctl"), u"1");
}

TEST(SettingsStoreTest, SavingWhatWasReadLeavesTheFileByteForByte) {
    testsupport::TempFolder folder;
    const auto path = folder.path() / "set.ini";
    const std::string before = fileBytes(path);
    // Writing back exactly what was read must not change a single byte.
    ASSERT_TRUE(writeSettings(path, readSettings(path)).ok());
    EXPECT_EQ(fileBytes(path), before);
}

TEST(SettingsStoreTest, MissingKeysReadEmptyAndAreAddedEmpty) {
    testsupport::TempFolder folder(false);
    const auto path = folder.path() / "set.ini";
    // A GBK file with CRLF line ends that holds only 课程/书本, the first entry in the table.
    ASSERT_TRUE(sys::writeFileAtomically(path, rt::gbkEncode(u"[课程]\r\n书本=2\r\n")).ok());
    SettingsValues values = readSettings(path);
    EXPECT_EQ(values[0], u"2");
    for (size_t i = 1; i < values.size(); ++i)
        EXPECT_EQ(values[i], u"") << i;

    // Label10 index 11 is stored under 全文模式/中文字体.
    values[settingsKeyIndex(u"Label10", 11)] = u"新宋体";
    ASSERT_TRUE(writeSettings(path, values).ok());
    const sys::IniFile written = sys::IniFile::load(path);
    EXPECT_EQ(written.get(u"课程", u"书本", u"<none>"), u"2");
    EXPECT_EQ(written.get(u"全文模式", u"中文字体", u"<none>"), u"新宋体");
    EXPECT_EQ(written.get(u"发音方式", u"自动跳转下一课", u"<none>"), u"");
    // Every key is in the file now, the empty ones included.
    const std::string bytes = fileBytes(path);
    for (const auto& key : settingsKeys())
        EXPECT_NE(bytes.find(rt::gbkEncode(key.key) + "="), std::string::npos) << rt::toUtf8(key.key);
    // Reading the written file gives back the same values.
    EXPECT_EQ(readSettings(path), values);
}

TEST(SettingsStoreTest, AFileThatCannotBeWrittenIsReportedAndKept) {
    testsupport::TempFolder folder(false);
    // A folder where the file should be: it can be neither read as a file nor replaced.
    const auto path = folder.path() / "set.ini";
    std::filesystem::create_directories(path / "inner");
    // The write fails and leaves the folder where it was.
    EXPECT_FALSE(writeSettings(path, SettingsValues{}).ok());
    EXPECT_TRUE(std::filesystem::is_directory(path / "inner"));
    // In a folder that does not exist.
    EXPECT_FALSE(writeSettings(folder.path() / "gone" / "set.ini", SettingsValues{}).ok());
}

} // namespace
