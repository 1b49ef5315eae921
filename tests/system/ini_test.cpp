/*
 * Checks the INI reader and writer against real files in a temporary folder, stored in GBK, or in
 * UTF-8 when the file starts with a UTF-8 mark. getProfileString and writeProfileString each read
 * the whole file per call. IniFile loads once, serves many get and set calls, and writes back on
 * save. The tests pin down how names are matched and values trimmed, how long values are cut, and
 * that writes change only the affected line. They also check that unreadable or damaged content
 * never causes a file to be overwritten or the reader to stop.
 */
#include "runtime/gbk.h"
#include "system/system.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace sys {
namespace {

namespace fs = std::filesystem;
using systest::gbk;
using systest::TempFolder;

// Comparing as UTF-8 makes gtest print failures as readable text instead of UTF-16 code units.
std::string u8(rt::TextView t) {
    return rt::toUtf8(t);
}

class IniTest : public ::testing::Test {
protected:
    // Reads from the fixture's set.ini with a 255-character buffer unless a case passes another
    // size.
    rt::Text get(rt::TextView section, rt::TextView key, rt::TextView def = u"", int maxChars = 255) {
        return getProfileString(section, key, def, file, maxChars);
    }

    TempFolder tmp;
    // Declared after tmp, so it is initialized once the temporary folder exists.
    fs::path file = tmp / "set.ini";
};

TEST_F(IniTest, ReadsValuesByTheProfileRules) {
    // One file covers a comment, blanks around names and values, double and single quotes, an
    // unclosed quote, an empty value, a line without '=', a repeated key, LF-only lines, a
    // malformed header and a section name that appears twice.
    tmp.put("set.ini", gbk("; settings of one user\r\n"
                           "[课程]\r\n"
                           "书本=2\r\n"
                           "  课文 =  15  \r\n"
                           "名称=\"Lesson 15\"\r\n"
                           "Quoted='x'\r\n"
                           "Half=\"x\r\n"
                           "Empty=\r\n"
                           "a line without an equals sign\r\n"
                           "书本=9\r\n"
                           "\r\n"
                           "[ Mini ]\n"
                           "Font=Arial\n"
                           "[broken\n"
                           "Size=12\n"
                           "[mini]\n"
                           "Other=1"));
    struct Case {
        rt::Text section, key, def, expected;
    };
    // Names match without regard to case or surrounding blanks, so "[ Mini ]" answers "MINI". A
    // present but empty value beats the default. The default "def  " comes back trimmed to "def",
    // and an empty section name always gives the default.
    const Case cases[] = {
        {u"课程", u"书本", u"", u"2"}, // the first of two equal keys
        {u"课程", u"课文", u"", u"15"},
        {u"课程", u"名称", u"", u"Lesson 15"},
        {u"课程", u"quoted", u"", u"x"},
        {u"课程", u"Half", u"", u"\"x"},
        {u"课程", u"Empty", u"d", u""},
        {u" 课程 ", u" 书本 ", u"", u"2"},
        {u"MINI", u"font", u"", u"Arial"},
        {u"Mini", u"Size", u"", u"12"},  // "[broken" is no section header
        {u"mini", u"Other", u"d", u"d"}, // only the first section of a name is read
        {u"课程", u"missing", u"def  ", u"def"},
        {u"missing", u"书本", u"z", u"z"},
        {u"课程", u"a line without an equals sign", u"d", u"d"},
        {u"", u"书本", u"d", u"d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(u8(get(c.section, c.key, c.def)), u8(c.expected)) << u8(c.section) << "/" << u8(c.key);
    // A file that does not exist yields the default.
    EXPECT_EQ(u8(getProfileString(u"课程", u"书本", u"none", tmp / "missing.ini")), "none");
}

// The result holds at most maxChars-1 bytes of GBK, and a two-byte character is dropped whole
// rather than split. With 255, 252 'a' plus the character fit in 254 bytes, but 253 plus 2 would
// need 255. With a limit of 4, the four-byte default keeps only its first character, 2 bytes
// within 3.
TEST_F(IniTest, LongValuesAreCutAtACharacterBoundary) {
    const std::string a253(253, 'a');
    tmp.put("set.ini", gbk("[s]\r\n"
                           "fits=" +
                           std::string(252, 'a') +
                           "中\r\n"
                           "split=" +
                           a253 +
                           "中\r\n"
                           "long=" +
                           std::string(300, 'b') + "\r\n"));
    EXPECT_EQ(u8(get(u"s", u"fits")), std::string(252, 'a') + "中"); // exactly 254 bytes
    EXPECT_EQ(u8(get(u"s", u"split")), a253);                        // the pair would make 255
    EXPECT_EQ(u8(get(u"s", u"long")), std::string(254, 'b'));
    EXPECT_EQ(u8(get(u"s", u"long", u"", 5)), "bbbb");
    EXPECT_EQ(u8(get(u"s", u"long", u"", 0)), "");
    EXPECT_EQ(u8(get(u"s", u"none", u"中文", 4)), "中");
}

TEST_F(IniTest, ChineseNamesAndValuesRoundTripInGbk) {
    // set.ini does not exist yet, so the first write creates it.
    ASSERT_TRUE(writeProfileString(u"小窗口", u"中文名称", u"新宋体", file));
    ASSERT_TRUE(writeProfileString(u"课文浏览", u"英文字体", u"Times New Roman", file));
    EXPECT_EQ(u8(get(u"小窗口", u"中文名称")), "新宋体");
    EXPECT_EQ(u8(get(u"课文浏览", u"英文字体")), "Times New Roman");
    // Each new section is appended after the previous one, in GBK with CRLF line ends.
    EXPECT_EQ(readFile(file),
              gbk("[小窗口]\r\n中文名称=新宋体\r\n[课文浏览]\r\n英文字体=Times New Roman\r\n"));
}

TEST_F(IniTest, WritingKeepsTheLayoutOfEveryOtherLine) {
    struct Case {
        const char* what;
        std::string before;
        rt::Text section, key, value;
        std::string after;
    };
    // Each case rewrites set.ini before writing, so cases never see one another's output.
    const Case cases[] = {
        {"an existing key is replaced in place", "[a]\r\nk=1\r\nj=2\r\n", u"a", u"k", u"5",
         "[a]\r\nk=5\r\nj=2\r\n"},
        {"names match in any case; the file's spelling stays", "[A]\r\n key = 1\r\n", u"a", u"KEY", u"2",
         "[A]\r\n key = 2\r\n"},
        {"a new key goes to the end of its section, before its blank lines",
         "[a]\r\nk=1\r\n\r\n\r\n[b]\r\nx=1\r\n", u"a", u"new", u"v",
         "[a]\r\nk=1\r\nnew=v\r\n\r\n\r\n[b]\r\nx=1\r\n"},
        {"a new section goes to the end of the file", "[a]\r\nk=1\r\n\r\n", u"b", u"x", u"2",
         "[a]\r\nk=1\r\n\r\n[b]\r\nx=2\r\n"},
        {"a last line without a line end gets one", "[a]\r\nk=1", u"a", u"j", u"2", "[a]\r\nk=1\r\nj=2\r\n"},
        {"comments and the lines before the first section stay", "; top\r\nstray\r\n[a]\r\n; c=1\r\nk=1\r\n",
         u"a", u"k", u"2", "; top\r\nstray\r\n[a]\r\n; c=1\r\nk=2\r\n"},
        {"line breaks in a value become blanks", "[a]\r\nk=1\r\n", u"a", u"k", u"x\r\ny\nz",
         "[a]\r\nk=x  y z\r\n"},
        {"a file with LF line ends keeps them", "[a]\nk=1\nj=2\n", u"a", u"k", u"3", "[a]\nk=3\nj=2\n"},
        {"a value that reads back the same leaves the line", "[a]\r\nk = \"v\"  \r\n", u"a", u"k", u"v",
         "[a]\r\nk = \"v\"  \r\n"},
        {"the first of two equal keys is written", "[a]\r\nk=1\r\nk=2\r\n", u"a", u"K", u"3",
         "[a]\r\nk=3\r\nk=2\r\n"},
        {"an empty value is written", "[a]\r\n", u"a", u"k", u"", "[a]\r\nk=\r\n"},
        {"an empty file", "", u"a", u"k", u"v", "[a]\r\nk=v\r\n"},
    };
    for (const Case& c : cases) {
        tmp.put("set.ini", c.before);
        // The Result converts to bool in the ASSERTs elsewhere; here ok() and error() are read so
        // the failure names the case.
        Result r = writeProfileString(c.section, c.key, c.value, file);
        EXPECT_TRUE(r.ok()) << c.what << ": " << r.error();
        EXPECT_EQ(readFile(file), c.after) << c.what;
    }
}

TEST_F(IniTest, TheFileIsCreatedButNotItsFolder) {
    ASSERT_TRUE(writeProfileString(u"a", u"k", u"v", file));
    EXPECT_EQ(readFile(file), "[a]\r\nk=v\r\n");
    // Missing parent folders are not created, so this write fails and leaves no "no" folder
    // behind.
    Result r = writeProfileString(u"a", u"k", u"v", tmp / "no/such/set.ini");
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(fs::exists(tmp / "no"));
}

TEST_F(IniTest, NamesThatCannotBeWrittenAreRefused) {
    tmp.put("set.ini", "[a]\r\nk=1\r\n");
    // Every pair is a name that could not be read back as the same key: empty or blank, containing
    // '=', a line break, brackets or a leading ';'.
    const std::pair<rt::Text, rt::Text> refused[] = {
        {u"", u"k"},       {u"a", u""},     {u"a", u"  "},  {u"a", u"k=1"},
        {u"a\r\nb", u"k"}, {u"a", u"x\ny"}, {u"a", u"[k]"}, {u"a", u";k"},
    };
    for (const auto& [section, key] : refused)
        EXPECT_FALSE(writeProfileString(section, key, u"v", file).ok()) << u8(section) << "/" << u8(key);
    // A refused write leaves the file byte for byte as it was.
    EXPECT_EQ(readFile(file), "[a]\r\nk=1\r\n");
}

// The settings store's pattern: one load, all keys read, all written back, one save.
TEST_F(IniTest, LoadingAndSavingWithoutChangeLeavesTheFileByteIdentical) {
    const std::string original = gbk("; hand-edited\n"
                                     "[课程]\n"
                                     "书本 = 2\n"
                                     "名称='第一课 Excuse me!'\n"
                                     "\n"
                                     "[小窗口]\r\n"
                                     "英文字体=\t10.5 \r\n"
                                     "中文名称=新宋体\r\n"
                                     "Empty=\r\n"
                                     "not a key\r\n") +
                                 "Bad=\x81\x20\xFFx\r\n" // invalid GBK
                                 "Twice=\"\"x\"\"\r\n"   // reads "x" with its quotes
                                 "Cr=a\rb\r\n"           // a CR inside the line
                                 "last=1";               // no line end
    tmp.put("set.ini", original);
    const std::pair<rt::Text, rt::Text> keys[] = {
        {u"课程", u"书本"},       {u"课程", u"名称"},    {u"小窗口", u"英文字体"},
        {u"小窗口", u"中文名称"}, {u"小窗口", u"Empty"}, {u"小窗口", u"Bad"},
        {u"小窗口", u"Twice"},    {u"小窗口", u"Cr"},    {u"小窗口", u"last"},
    };
    // One load. Every value is read, then written back unchanged.
    IniFile ini = IniFile::load(file);
    std::vector<rt::Text> values;
    for (const auto& [s, k] : keys)
        values.push_back(ini.get(s, k));
    EXPECT_EQ(u8(values[1]), "第一课 Excuse me!");
    EXPECT_EQ(u8(values[2]), "10.5");
    for (size_t i = 0; i < std::size(keys); ++i)
        ASSERT_TRUE(ini.set(keys[i].first, keys[i].second, values[i]));
    // Each set stored exactly what get returned, so nothing counts as changed. The save must then
    // reproduce the invalid GBK, the stray CR, the mixed line ends and the missing final line end.
    EXPECT_FALSE(ini.changed());
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readFile(file), original);
}

// one.ini gets a separate writeProfileString call per write, and batch.ini gets every write
// through one IniFile. Both must read the same and end with the same bytes.
TEST_F(IniTest, TheBatchFormWritesWhatKeyByKeyCallsWrite) {
    const std::string start = gbk("[课程]\r\n书本=1\r\n课文=1\r\n\r\n[生词浏览]\r\n单词位置=3\r\n");
    struct Write {
        rt::Text section, key, value;
    };
    // The list writes one key twice, with the last value winning. It also adds a new key to an
    // existing section and creates a new section with an empty value.
    const Write writes[] = {
        {u"生词浏览", u"单词位置", u"1"}, {u"课程", u"课文", u"7"},       {u"课程", u"书本", u"2"},
        {u"课程", u"名称", u"Lesson 7"},  {u"发音方式", u"播放器", u"1"}, {u"发音方式", u"语音", u""},
        {u"课程", u"课文", u"8"},
    };
    tmp.put("one.ini", start);
    tmp.put("batch.ini", start);
    for (const Write& w : writes)
        ASSERT_TRUE(writeProfileString(w.section, w.key, w.value, tmp / "one.ini"));
    IniFile batch = IniFile::load(tmp / "batch.ini");
    for (const Write& w : writes)
        ASSERT_TRUE(batch.set(w.section, w.key, w.value));
    for (const Write& w : writes)
        EXPECT_EQ(u8(batch.get(w.section, w.key)),
                  u8(getProfileString(w.section, w.key, u"?", tmp / "one.ini")));
    ASSERT_TRUE(batch.save());
    EXPECT_EQ(readFile(tmp / "batch.ini"), readFile(tmp / "one.ini"));
    // 名称 goes in before the blank line that ends 课程, and 发音方式 is appended at the end of the file.
    EXPECT_EQ(readFile(tmp / "batch.ini"),
              gbk("[课程]\r\n书本=2\r\n课文=8\r\n名称=Lesson 7\r\n\r\n"
                  "[生词浏览]\r\n单词位置=1\r\n[发音方式]\r\n播放器=1\r\n语音=\r\n"));
}

TEST_F(IniTest, AFileWithAUtf8MarkIsReadAndWrittenAsUtf8) {
    // The leading bytes are the UTF-8 mark. The write must keep the mark and keep the text in
    // UTF-8 instead of converting to GBK.
    tmp.put("set.ini", "\xEF\xBB\xBF[课程]\r\n书本=3\r\n");
    EXPECT_EQ(u8(get(u"课程", u"书本")), "3");
    ASSERT_TRUE(writeProfileString(u"课程", u"名称", u"第一课", file));
    EXPECT_EQ(readFile(file), "\xEF\xBB\xBF[课程]\r\n书本=3\r\n名称=第一课\r\n");
}

TEST_F(IniTest, AFileThatCannotBeReadIsNeverOverwritten) {
    // A directory where the file should be makes reading fail. get falls back to the default, load
    // records the error, and set still works in memory. save and writeProfileString both refuse,
    // so the directory is never replaced.
    fs::create_directory(file); // a folder where the file should be
    EXPECT_EQ(u8(get(u"a", u"k", u"d")), "d");
    IniFile ini = IniFile::load(file);
    EXPECT_FALSE(ini.loadError().empty());
    ASSERT_TRUE(ini.set(u"a", u"k", u"v"));
    EXPECT_FALSE(ini.save().ok());
    EXPECT_FALSE(writeProfileString(u"a", u"k", u"v", file).ok());
    EXPECT_TRUE(fs::is_directory(file));
}

TEST(IniBytes, DamagedContentNeverStopsTheReader) {
    const std::string damaged[] = {
        std::string("\0\0[\0]=\0", 7),
        "[",
        "]",
        "=",
        "[]\n=\n",
        "\xFF\xFE[\x00a\x00]\x00",
        "\r\r\r\n\n",
        "[a]\r\n\x81=\x81\r\n",
        std::string(10000, '['),
    };
    for (const std::string& bytes : damaged) {
        // Before any set, bytes() must return the input unchanged. After setting a/k, the value
        // must read back both from this object and from reparsing its own bytes.
        IniFile ini = IniFile::fromBytes(bytes);
        EXPECT_EQ(ini.bytes(), bytes);
        (void)ini.get(u"a", u"k");
        ASSERT_TRUE(ini.set(u"a", u"k", u"v"));
        EXPECT_EQ(u8(ini.get(u"a", u"k")), "v");
        EXPECT_EQ(u8(IniFile::fromBytes(ini.bytes()).get(u"a", u"k")), "v");
    }
}

} // namespace
} // namespace sys
