/*
 * Keeps the table of set.ini rows and reads or writes all of them through the INI file type, in
 * table order. A row's position is also its index in SettingsValues, so reading and writing need
 * no lookup. settingsKeyIndex turns a main-window slot back into that position. The table is only
 * read at run time.
 */
#include "mainwindow/settings_store.h"

namespace tavrimo::mainwindow {

namespace {

// Sections and keys as they stand in set.ini; several keys repeat across sections, so a key is always
// addressed by both.
constexpr std::u16string_view kCourse = u"课程";
constexpr std::u16string_view kSentence = u"课文浏览";
constexpr std::u16string_view kFillIn = u"听写练习";
constexpr std::u16string_view kFullText = u"全文模式";
constexpr std::u16string_view kMini = u"小窗口";
constexpr std::u16string_view kTips = u"使用要点";
constexpr std::u16string_view kTranslation = u"英汉互译";
constexpr std::u16string_view kDictation = u"听写测试";
constexpr std::u16string_view kDrill = u"生词浏览";
constexpr std::u16string_view kEngine = u"发音方式";

// The rows run Label7 0 to 2, Label8 3 to 15, Label9 16 to 28, Label10 29 to 41 (so Label10(7) is
// row 36), Label11 42 to 52, Label12 53 to 59, pu 60, Label14 61 to 65 and Label18 66 to 73, then
// soption, ppr, wpl and ctl at 74 to 77. Inserting a row moves every later value to a new index.
constexpr std::array<SettingsKey, kSettingsKeyCount> kKeys{{
    {kCourse, u"书本", u"Label7", 0},
    {kCourse, u"课文", u"Label7", 1},
    {kCourse, u"名称", u"Label7", 2},

    {kSentence, u"朗读次数", u"Label8", 0},
    {kSentence, u"间隔时间", u"Label8", 1},
    {kSentence, u"英文", u"Label8", 2},
    {kSentence, u"中文", u"Label8", 3},
    {kSentence, u"注释", u"Label8", 4},
    {kSentence, u"自动播放", u"Label8", 5},
    {kSentence, u"关键词颜色", u"Label8", 6},
    {kSentence, u"句子", u"Label8", 7},
    {kSentence, u"拼写框", u"Label8", 8},
    {kSentence, u"英文字号", u"Label8", 9},
    {kSentence, u"英文字体", u"Label8", 10},
    {kSentence, u"中文字号", u"Label8", 11},
    {kSentence, u"中文字体", u"Label8", 12},

    {kFillIn, u"朗读次数", u"Label9", 0},
    {kFillIn, u"间隔时间", u"Label9", 1},
    {kFillIn, u"显示中文", u"Label9", 2},
    {kFillIn, u"词长", u"Label9", 3},
    {kFillIn, u"解释", u"Label9", 4},
    {kFillIn, u"音标", u"Label9", 5},
    {kFillIn, u"读音", u"Label9", 6},
    {kFillIn, u"字母", u"Label9", 7},
    {kFillIn, u"单词", u"Label9", 8},
    {kFillIn, u"整句", u"Label9", 9},
    {kFillIn, u"只听写关键词", u"Label9", 10},
    {kFillIn, u"听写模式", u"Label9", 11},
    {kFillIn, u"句子", u"Label9", 12},

    {kFullText, u"学习模式", u"Label10", 0},
    {kFullText, u"朗读次数", u"Label10", 1},
    {kFullText, u"间隔时间", u"Label10", 2},
    {kFullText, u"中文", u"Label10", 3},
    {kFullText, u"自动播放", u"Label10", 4},
    {kFullText, u"显示生词", u"Label10", 5},
    {kFullText, u"生词颜色", u"Label10", 6},
    {kFullText, u"窗口最大化", u"Label10", 7},
    {kFullText, u"英文字号", u"Label10", 8},
    {kFullText, u"英文字体", u"Label10", 9},
    {kFullText, u"中文字号", u"Label10", 10},
    {kFullText, u"中文字体", u"Label10", 11},
    {kFullText, u"显示句子序号", u"Label10", 12},

    {kMini, u"朗读次数", u"Label11", 0},
    {kMini, u"间隔时间", u"Label11", 1},
    {kMini, u"句子", u"Label11", 2},
    {kMini, u"显示中文", u"Label11", 3},
    {kMini, u"字体颜色", u"Label11", 4},
    {kMini, u"背景颜色", u"Label11", 5},
    {kMini, u"半透明", u"Label11", 6},
    {kMini, u"英文字体", u"Label11", 7},
    {kMini, u"中文字体", u"Label11", 8},
    {kMini, u"英文名称", u"Label11", 9},
    {kMini, u"中文名称", u"Label11", 10},

    {kTips, u"要点1", u"Label12", 0},
    {kTips, u"要点2", u"Label12", 1},
    {kTips, u"要点3", u"Label12", 2},
    {kTips, u"要点4", u"Label12", 3},
    {kTips, u"要点5", u"Label12", 4},
    {kTips, u"要点6", u"Label12", 5},
    {kTips, u"要点7", u"Label12", 6},

    {kTranslation, u"学习方式", u"pu", -1},

    {kDictation, u"朗读次数", u"Label14", 0},
    {kDictation, u"间隔时间", u"Label14", 1},
    {kDictation, u"显示中文", u"Label14", 2},
    {kDictation, u"句子", u"Label14", 3},
    {kDictation, u"进步曲线", u"Label14", 4},

    {kDrill, u"单词朗读次数", u"Label18", 0},
    {kDrill, u"单词间隔时间", u"Label18", 1},
    {kDrill, u"句子朗读次数", u"Label18", 2},
    {kDrill, u"句子间隔时间", u"Label18", 3},
    {kDrill, u"单词位置", u"Label18", 4},
    {kDrill, u"词义缓出", u"Label18", 5},
    {kDrill, u"播放模式", u"Label18", 6},
    {kDrill, u"单词标注色", u"Label18", 7},

    {kEngine, u"播放器", u"soption", -1},
    {kEngine, u"语音", u"ppr", -1},
    {kEngine, u"速度", u"wpl", -1},
    {kEngine, u"自动跳转下一课", u"ctl", -1},
}};

// The profile function's buffer: a value is read with at most 254 bytes of its ANSI text.
constexpr int kValueBuffer = 255;

} // namespace

const std::array<SettingsKey, kSettingsKeyCount>& settingsKeys() {
    return kKeys;
}

// This is a straight scan of the rows, and a single label matches only with index -1. For example,
// settingsKeyIndex(u"ppr") gives 75, settingsKeyIndex(u"ppr", 0) gives -1, and
// settingsKeyIndex(u"Label10", 7) gives 36.
int settingsKeyIndex(std::u16string_view slot, int index) {
    for (size_t i = 0; i < kKeys.size(); ++i)
        if (kKeys[i].slot == slot && kKeys[i].index == index) return static_cast<int>(i);
    return -1;
}

SettingsValues readSettings(const std::filesystem::path& path) {
    // The load's error is not checked here; each row asks for its value with the default "", so a
    // value the file does not give reads as empty.
    const sys::IniFile file = sys::IniFile::load(path);
    SettingsValues values;
    for (size_t i = 0; i < kKeys.size(); ++i)
        values[i] = file.get(kKeys[i].section, kKeys[i].key, u"", kValueBuffer);
    return values;
}

sys::Result writeSettings(const std::filesystem::path& path, const SettingsValues& values) {
    sys::IniFile file = sys::IniFile::load(path);
    // A load error returns before any row is set, so nothing is saved over a file that could not
    // be read, and that error text becomes the failure.
    if (!file.loadError().empty()) return sys::Result::failure(file.loadError());
    for (size_t i = 0; i < kKeys.size(); ++i)
        (void)file.set(kKeys[i].section, kKeys[i].key, values[i]);
    // The result of saving is the result of the whole write.
    return file.save();
}

} // namespace tavrimo::mainwindow
