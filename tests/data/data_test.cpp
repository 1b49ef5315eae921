// The sample program folder data/: every file the program reads there is present, readable and
// consistent with the others (lessons with their lists and recordings, dictionary with its word audio,
// settings, users, side files, tips, pictures and sounds).
#include "common/lesson_text.h"
#include "common/separator_list.h"
#include "common/text_holder.h"
#include "runtime/convert.h"
#include "runtime/phonetic_font.h"
#include "runtime/text.h"
#include "system/system.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <sndfile.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using rt::Text;
using rt::TextView;

namespace {

const Text kDefaultUser = u"默认用户";

// A function-local static, so the folder is built once from the TAVRIMO_DATA_DIR path on first
// use; every helper below resolves backslash-separated design paths such as "\\set.ini" against
// it.
const sys::ProgramFolder& folder() {
    static const sys::ProgramFolder programFolder{fs::path(TAVRIMO_DATA_DIR)};
    return programFolder;
}

// Used only for failure messages, which gtest streams as narrow strings.
std::string utf8(TextView text) {
    return rt::toUtf8(text);
}

// The file a design path names, when it exists as a regular file.
std::optional<fs::path> existing(TextView designPath) {
    // resolve yields an empty optional when the design path has no match; a match that is a
    // directory or another non-regular entry is also reported as absent.
    auto resolved = folder().resolve(designPath);
    if (!resolved || !fs::is_regular_file(*resolved)) return std::nullopt;
    return *resolved;
}

// The plain text of a data file as the program's text holder reads it.
std::optional<Text> readData(TextView designPath) {
    // Returns nothing both when the file is absent and when the text holder fails to load it, so a
    // test asserting the result checks presence and readability together.
    std::optional<fs::path> path = existing(designPath);
    if (!path) return std::nullopt;
    common::TextHolder holder;
    if (!holder.load(*path)) return std::nullopt;
    return holder.text();
}

// Collects the item texts of common::listItems in list order, so tests can count them, index them
// and keep them beyond the call.
std::vector<Text> items(TextView list, char16_t separator) {
    std::vector<Text> result;
    for (const common::ListItem& item : common::listItems(list, separator))
        result.emplace_back(item.text);
    return result;
}

// True when the text both starts and ends with the separator, e.g. "^a^b^"; "a^b^" fails, a lone
// "^" passes, and an empty text fails because of the size test.
bool isSeparatorList(TextView text, char16_t separator) {
    return text.size() >= 1 && text.front() == separator && text.back() == separator;
}

// Header facts of a sound file, plus the decoded samples when asked for.
struct Audio {
    int rate = 0;
    int channels = 0;
    sf_count_t frames = 0;
    std::vector<float> samples; // filled only when decoded; mono or first channel
    // Length in seconds as frames over rate, e.g. 44100 frames at 22050 Hz give 2.0; a zero rate
    // gives 0 instead of dividing by zero.
    double seconds() const { return rate > 0 ? static_cast<double>(frames) / rate : 0; }
};

// A sound file as the program's decoder (libsndfile) reads it.
std::optional<Audio> readAudio(const fs::path& path, bool decode) {
    // libsndfile needs a zeroed SF_INFO when opening for reading; sf_open fills in rate, channels
    // and frames.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) return std::nullopt;
    Audio audio;
    audio.rate = info.samplerate;
    audio.channels = info.channels;
    audio.frames = info.frames;
    if (decode) {
        // Room for 4096 frames of interleaved samples, one float per channel per frame.
        std::vector<float> buffer(4096 * static_cast<size_t>(info.channels));
        for (;;) {
            // sf_readf_float counts in frames, not samples, and returns 0 at the end of the data,
            // which ends the loop.
            sf_count_t n = sf_readf_float(file, buffer.data(), 4096);
            if (n <= 0) break;
            // Keeps only the first channel: in frame k that sample sits at index k * channels,
            // e.g. index 2k for stereo.
            for (sf_count_t k = 0; k < n; ++k)
                audio.samples.push_back(buffer[static_cast<size_t>(k * info.channels)]);
        }
    }
    // Closes the file whether or not it was decoded; a file sf_open could not open returned
    // earlier with nothing to close.
    sf_close(file);
    return audio;
}

struct ListedLesson {
    int book = 0;
    int lesson = 0;
    Text titleLine;
};

// The lessons as the lesson selection offers them: row r of book 1 is lesson 2r + 1, of the other books
// lesson r + 1.
std::vector<ListedLesson> listedLessons() {
    // Books 1 to 4; a book whose title list is missing adds no lessons here, and the title list
    // test asserts its presence separately.
    std::vector<ListedLesson> lessons;
    for (int book = 1; book <= 4; ++book) {
        std::optional<Text> list = readData(u"\\Title\\" + rt::CStr(book) + u".knt");
        if (!list) continue;
        int row = 0;
        for (const Text& line : items(*list, u'^')) {
            // Row numbers map to lesson numbers: in book 1 rows 0, 1, 2 give lessons 1, 3, 5; in
            // the other books row 0 gives lesson 1.
            lessons.push_back({book, book == 1 ? 2 * row + 1 : row + 1, line});
            ++row;
        }
    }
    return lessons;
}

// E.g. book 2, lesson 5 gives "\\sound\\2\\5.mp3".
Text britishAudioPath(int book, int lesson) {
    return u"\\sound\\" + rt::CStr(book) + u"\\" + rt::CStr(lesson) + u".mp3";
}

Text americanAudioPath(int book, int lesson) {
    static const std::array<Text, 4> prefix{u"I", u"II", u"III", u"IV"};
    return u"\\sound\\第" + rt::CStr(book) + u"册\\" + prefix[static_cast<size_t>(book - 1)] + u"-" +
           (lesson < 10 ? u"0" : u"") + rt::CStr(lesson) + u".mp3";
}

// Splits a lesson text on '*' and parses each item, keeping the order of the file.
std::vector<common::SentenceRecord> records(TextView lesson) {
    std::vector<common::SentenceRecord> result;
    for (const Text& record : items(lesson, u'*'))
        result.push_back(common::SentenceRecord::parse(record));
    return result;
}

std::string where(const ListedLesson& l) {
    return "book " + std::to_string(l.book) + " lesson " + std::to_string(l.lesson);
}

// The dictionary's records as (headword, phonetic, meaning).
struct Entry {
    // A record "book[buk]n.书" gives headword "book", phonetic "buk" and meaning "n.书".
    Text headword, phonetic, meaning;
};

std::vector<Entry> dictionary() {
    std::vector<Entry> entries;
    std::optional<Text> text = readData(u"\\dkl.ocb");
    if (!text) return entries;
    for (const Text& record : items(*text, u'$')) {
        // InStr positions are 1-based and 0 means not found, as the "== 0" tests below rely on.
        int open = rt::InStr(record, u"[");
        int close = rt::InStr(record, u"]");
        Entry e;
        e.headword = rt::Left(record, open - 1);
        // For "book[buk]n.书" open is 5 and close is 9, so Mid takes the 3 characters from position
        // 6; without a bracket pair in that order the phonetic is empty.
        e.phonetic = open > 0 && close > open ? rt::Mid(record, open + 1, close - open - 1) : u"";
        // Without a "]" the whole record counts as meaning.
        e.meaning = close > 0 ? rt::Mid(record, close + 1) : record;
        entries.push_back(e);
    }
    return entries;
}

// The word lookup's search: the word, then its base form by the ending rules; exact for a word in lower
// case, case-insensitive for a capitalised one.
bool findsWord(TextView ciku, const Text& word) {
    // Callers pass only non-empty words, as wordsOf yields, so word[0] exists.
    rt::Compare cmp = (word[0] >= u'A' && word[0] <= u'Z') ? rt::Compare::Text : rt::Compare::Binary;
    // The pattern "$word[" matches only a whole headword: the record before ends with '$' and the
    // phonetic opens with '['. So "book" does not match inside "bookcase".
    auto found = [&](const Text& x) { return rt::InStr(ciku, u"$" + x + u"[", cmp) > 0; };
    if (found(word)) return true;
    // The word must be longer than the ending, so "s" or "ed" on its own is never stripped to
    // nothing.
    auto ends = [&](TextView e) { return word.size() > e.size() && word.ends_with(e); };
    auto less = [&](int n) { return rt::Left(word, rt::Len(word) - n); };
    std::vector<Text> c;
    // "studies" tries "studie", then "studi", then "study"; "boxes" tries "boxe" and "box";
    // "books" only "book". The 'i' to 'y' step runs only after the 'e' was dropped.
    if (ends(u"s")) {
        c.push_back(less(1));
        if (c.back().ends_with(u"e")) c.push_back(rt::Left(c.back(), rt::Len(c.back()) - 1));
        if (c.size() == 2 && c.back().ends_with(u"i"))
            c.push_back(rt::Left(c.back(), rt::Len(c.back()) - 1) + u"y");
    } else if (ends(u"ed")) {
        // "stopped" tries "stoppe", "stopp", "stoy" and "stop"; "studied" ends in "study" at the
        // third candidate.
        c = {less(1), less(2), less(3) + u"y", less(3)};
    } else if (ends(u"er")) {
        // "happier" tries "happi", "happie" and "happy".
        c = {less(2), less(2) + u"e", less(3) + u"y"};
    } else if (ends(u"est")) {
        c = {less(3), less(3) + u"e", less(4) + u"y"};
    } else if (ends(u"ly")) {
        c = {less(2)};
    } else if (ends(u"ing")) {
        // "making" reaches "make" by the second candidate; "running" reaches "run" by dropping
        // four letters.
        c = {less(3), less(3) + u"e", less(4)};
    }
    return std::any_of(c.begin(), c.end(), found);
}

// Splits at every character that is not an ASCII letter, so "don't" gives "don" and "t", and
// accented or full-width letters split words too.
std::vector<Text> wordsOf(TextView text) {
    std::vector<Text> words;
    Text word;
    for (char16_t ch : text) {
        if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z')) {
            word.push_back(ch);
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    // Keeps a word that runs to the end of the text.
    if (!word.empty()) words.push_back(word);
    return words;
}

} // namespace

TEST(SampleCourse, TitleListsNameTheLessonsTheirRowsSelect) {
    std::vector<ListedLesson> lessons = listedLessons();
    std::map<int, int> perBook;
    for (const ListedLesson& l : lessons) {
        ++perBook[l.book];
        // The review window reads the lesson back from the word between the first and second blank.
        std::vector<Text> words = rt::Split(l.titleLine, u" ");
        // Needs "Lesson", the number and at least two more blank-separated words.
        ASSERT_GE(words.size(), 4u) << utf8(l.titleLine);
        EXPECT_EQ(words[0], u"Lesson");
        // The number in the line must equal the one derived from the row, so the rows and the
        // names cannot drift apart.
        EXPECT_EQ(words[1], rt::CStr(l.lesson)) << utf8(l.titleLine);
        // InStr gives 0 when the title line holds no '#'.
        EXPECT_EQ(rt::InStr(l.titleLine, u"#"), 0);
    }
    for (int book = 1; book <= 4; ++book) {
        // At least four lessons for book 1 and three for each other book.
        EXPECT_GE(perBook[book], book == 1 ? 4 : 3) << "book " << book;
        std::optional<Text> list = readData(u"\\Title\\" + rt::CStr(book) + u".knt");
        ASSERT_TRUE(list) << "book " << book;
        EXPECT_TRUE(isSeparatorList(*list, u'^'));
        // Every pristine lesson file is listed, so a new user gets no lesson it cannot select.
        auto bookFolder = folder().resolve(u"\\book\\" + rt::CStr(book));
        ASSERT_TRUE(bookFolder);
        // Counts every entry of the book folder, so a stray file or subfolder there also breaks
        // the equality.
        auto files = std::distance(fs::directory_iterator(*bookFolder), fs::directory_iterator());
        EXPECT_EQ(files, perBook[book]) << "book " << book;
    }
}

TEST(SampleCourse, LessonFilesHoldCompleteRecordsInTheirWrittenForm) {
    for (const ListedLesson& l : listedLessons()) {
        std::optional<Text> pristine = readData(common::pristineLessonPath(l.book, l.lesson));
        ASSERT_TRUE(pristine) << where(l);
        // The default user's copy must equal the pristine lesson exactly.
        std::optional<Text> userCopy = readData(common::lessonFilePath(kDefaultUser, l.book, l.lesson));
        ASSERT_TRUE(userCopy) << where(l) << " (default user)";
        EXPECT_EQ(*userCopy, *pristine) << where(l);
        ASSERT_TRUE(isSeparatorList(*pristine, u'*')) << where(l);
        // Between 5 and 15 records per lesson.
        int count = common::recordCount(*pristine);
        EXPECT_GE(count, 5) << where(l);
        EXPECT_LE(count, 15) << where(l);
        for (const Text& record : items(*pristine, u'*')) {
            // Seven '#' separate the eight fields of a record.
            EXPECT_EQ(std::count(record.begin(), record.end(), u'#'), 7) << utf8(record);
            common::SentenceRecord r = common::SentenceRecord::parse(record);
            EXPECT_FALSE(wordsOf(r.EnglishText).empty()) << utf8(record);
            EXPECT_FALSE(r.ChineseText.empty()) << utf8(record);
            // A pristine lesson carries no scores yet.
            EXPECT_EQ(r.ScoreHistory, u"000");
            ASSERT_FALSE(r.NoteText.empty());
            EXPECT_EQ(r.NoteText[0], u' ') << utf8(record);
            // The sentence window writes a record back in this form: an untouched record stays as it is.
            EXPECT_EQ(r.rebuilt(), record);
        }
    }
}

TEST(SampleCourse, TimeMarksLieInsideTheRecordingsInOrder) {
    for (const ListedLesson& l : listedLessons()) {
        std::optional<Text> text = readData(common::pristineLessonPath(l.book, l.lesson));
        ASSERT_TRUE(text) << where(l);
        std::vector<common::SentenceRecord> recs = records(*text);
        for (bool british : {true, false}) {
            Text design = british ? britishAudioPath(l.book, l.lesson) : americanAudioPath(l.book, l.lesson);
            std::optional<fs::path> path = existing(design);
            ASSERT_TRUE(path) << utf8(design);
            // Only the header's frame count and rate are needed for the length, so nothing is
            // decoded.
            std::optional<Audio> audio = readAudio(*path, false);
            ASSERT_TRUE(audio) << utf8(design);
            // Starting at 0 forbids negative starts; each later span must start at or after the
            // end of the one before, so spans never overlap.
            double previousEnd = 0;
            for (const common::SentenceRecord& r : recs) {
                common::SentenceRecord::Span span = british ? r.britishSpan() : r.americanSpan();
                EXPECT_GE(span.start, previousEnd) << utf8(design) << ": " << utf8(r.EnglishText);
                EXPECT_LT(span.start, span.end) << utf8(design) << ": " << utf8(r.EnglishText);
                EXPECT_LE(span.end, audio->seconds()) << utf8(design) << ": " << utf8(r.EnglishText);
                previousEnd = span.end;
            }
        }
    }
}

// Played from its start mark to its end mark, a sentence is heard whole and nothing of its neighbours:
// there is speech inside every span and only silence between the spans.
TEST(SampleCourse, TimeMarksFrameTheSpokenSentences) {
    for (const ListedLesson& l : listedLessons()) {
        std::optional<Text> text = readData(common::pristineLessonPath(l.book, l.lesson));
        ASSERT_TRUE(text) << where(l);
        std::vector<common::SentenceRecord> recs = records(*text);
        for (bool british : {true, false}) {
            Text design = british ? britishAudioPath(l.book, l.lesson) : americanAudioPath(l.book, l.lesson);
            std::optional<fs::path> path = existing(design);
            ASSERT_TRUE(path) << utf8(design);
            // Decoding is needed here, as the samples themselves are measured.
            std::optional<Audio> audio = readAudio(*path, true);
            ASSERT_TRUE(audio && !audio->samples.empty()) << utf8(design);
            // Turns seconds into sample indices by the rate: at 22050 Hz, 1.5 to 2.0 s covers
            // samples 33075 to 44100. Negative times clamp to 0 and the end clamps to the sample
            // count; an empty range gives a peak of 0.
            auto peak = [&](double from, double to) {
                size_t a = static_cast<size_t>(std::max(0.0, from) * audio->rate);
                size_t b =
                    std::min(audio->samples.size(), static_cast<size_t>(std::max(0.0, to) * audio->rate));
                float m = 0;
                for (size_t i = a; i < b; ++i)
                    m = std::max(m, std::fabs(audio->samples[i]));
                return m;
            };
            double previousEnd = 0;
            for (const common::SentenceRecord& r : recs) {
                common::SentenceRecord::Span span = british ? r.britishSpan() : r.americanSpan();
                // Between spans, and before the first one, the peak must stay below 0.05, while
                // each span must exceed 0.1.
                EXPECT_LT(peak(previousEnd, span.start), 0.05f)
                    << utf8(design) << ": sound before " << utf8(r.EnglishText);
                EXPECT_GT(peak(span.start, span.end), 0.1f) << utf8(design) << ": " << utf8(r.EnglishText);
                previousEnd = span.end;
            }
            // Ending a second past the length makes the end clamp to the sample count, so the
            // whole tail after the last span is checked.
            EXPECT_LT(peak(previousEnd, audio->seconds() + 1), 0.05f)
                << utf8(design) << ": sound after the end";
        }
    }
}

TEST(SampleCourse, DictionaryEntriesAreWellFormed) {
    std::vector<Entry> entries = dictionary();
    // More than 100 records, so a truncated or empty dictionary fails here.
    ASSERT_GT(entries.size(), 100u);
    std::set<Text> headwords;
    for (const Entry& e : entries) {
        EXPECT_FALSE(e.headword.empty());
        // insert returns false for a headword already seen, which reports each duplicate.
        EXPECT_TRUE(headwords.insert(e.headword).second) << "twice: " << utf8(e.headword);
        EXPECT_FALSE(e.phonetic.empty()) << utf8(e.headword);
        EXPECT_TRUE(rt::isPhoneticNotation(e.phonetic))
            << utf8(e.headword) << " [" << utf8(e.phonetic) << "]";
        EXPECT_FALSE(e.meaning.empty()) << utf8(e.headword);
        // Applies only to single words, where InStr finds no blank.
        if (rt::InStr(e.headword, u" ") == 0) {
            // The word card's inflection note reads the part-of-speech mark at the meaning's start.
            int dot = rt::InStr(e.meaning, u".");
            // A dot at position 2 or later leaves at least one character before it: "n.书" has the
            // dot at 2 and the mark "n"; "vt.预订" has it at 3 and the mark "vt".
            EXPECT_GT(dot, 1) << utf8(e.headword);
            for (char16_t ch : rt::Left(e.meaning, dot - 1))
                EXPECT_TRUE(ch >= u'a' && ch <= u'z') << utf8(e.headword);
        }
    }
}

TEST(SampleCourse, EveryHeadwordHasItsWordAudio) {
    for (const Entry& e : dictionary()) {
        // The subfolder is the headword's first character: "book" is looked up as
        // "\\words\\b\\book.wav".
        Text design = u"\\words\\" + rt::Left(e.headword, 1) + u"\\" + e.headword + u".wav";
        std::optional<fs::path> path = existing(design);
        ASSERT_TRUE(path) << utf8(design);
        std::optional<Audio> audio = readAudio(*path, false);
        ASSERT_TRUE(audio) << utf8(design);
        // Word audio must be mono and longer than a tenth of a second.
        EXPECT_EQ(audio->channels, 1) << utf8(design);
        EXPECT_GT(audio->seconds(), 0.1) << utf8(design);
    }
}

TEST(SampleCourse, EveryLessonWordIsFoundInTheDictionary) {
    // The raw text is searched, not the parsed entries, in the same way as the word lookup
    // searches it.
    std::optional<Text> ciku = readData(u"\\dkl.ocb");
    ASSERT_TRUE(ciku);
    for (const ListedLesson& l : listedLessons()) {
        std::optional<Text> text = readData(common::pristineLessonPath(l.book, l.lesson));
        ASSERT_TRUE(text);
        for (const common::SentenceRecord& r : records(*text)) {
            // Every ASCII letter run counts, so both parts of "don't" must be found.
            for (const Text& word : wordsOf(r.EnglishText)) {
                EXPECT_TRUE(findsWord(*ciku, word)) << where(l) << ": " << utf8(word);
            }
        }
    }
}

TEST(SampleCourse, PhraseListHoldsTwoWordPhrasesOfTheDictionary) {
    std::optional<Text> phrases = readData(u"\\ab.scc");
    ASSERT_TRUE(phrases);
    ASSERT_TRUE(isSeparatorList(*phrases, u'$'));
    std::set<Text> headwords;
    for (const Entry& e : dictionary())
        headwords.insert(e.headword);
    std::vector<Text> list = items(*phrases, u'$');
    EXPECT_FALSE(list.empty());
    for (const Text& phrase : list) {
        // Two letter runs and exactly one blank: "a-b c" has three runs and fails.
        EXPECT_EQ(wordsOf(phrase).size(), 2u) << utf8(phrase);
        EXPECT_EQ(std::count(phrase.begin(), phrase.end(), u' '), 1) << utf8(phrase);
        // Each phrase must equal a headword exactly.
        EXPECT_TRUE(headwords.count(phrase)) << utf8(phrase);
    }
}

TEST(SampleCourse, SettingsTemplatesHoldAll78Keys) {
    struct Section {
        const char16_t* name;
        std::vector<const char16_t*> keys;
    };
    const std::vector<Section> table{
        {u"课程", {u"书本", u"课文", u"名称"}},
        {u"课文浏览",
         {u"朗读次数", u"间隔时间", u"英文", u"中文", u"注释", u"自动播放", u"关键词颜色", u"句子", u"拼写框",
          u"英文字号", u"英文字体", u"中文字号", u"中文字体"}},
        {u"听写练习",
         {u"朗读次数", u"间隔时间", u"显示中文", u"词长", u"解释", u"音标", u"读音", u"字母", u"单词",
          u"整句", u"只听写关键词", u"听写模式", u"句子"}},
        {u"全文模式",
         {u"学习模式", u"朗读次数", u"间隔时间", u"中文", u"自动播放", u"显示生词", u"生词颜色",
          u"窗口最大化", u"英文字号", u"英文字体", u"中文字号", u"中文字体", u"显示句子序号"}},
        {u"小窗口",
         {u"朗读次数", u"间隔时间", u"句子", u"显示中文", u"字体颜色", u"背景颜色", u"半透明", u"英文字体",
          u"中文字体", u"英文名称", u"中文名称"}},
        {u"使用要点", {u"要点1", u"要点2", u"要点3", u"要点4", u"要点5", u"要点6", u"要点7"}},
        {u"英汉互译", {u"学习方式"}},
        {u"听写测试", {u"朗读次数", u"间隔时间", u"显示中文", u"句子", u"进步曲线"}},
        {u"生词浏览",
         {u"单词朗读次数", u"单词间隔时间", u"句子朗读次数", u"句子间隔时间", u"单词位置", u"词义缓出",
          u"播放模式", u"单词标注色"}},
        {u"发音方式", {u"播放器", u"语音", u"速度", u"自动跳转下一课"}},
    };
    size_t total = 0;
    for (const Section& s : table)
        total += s.keys.size();
    // Guards the table itself: 3 + 13 + 13 + 13 + 11 + 7 + 1 + 5 + 8 + 4 keys make 78.
    ASSERT_EQ(total, 78u);
    // A default that a settings file would not hold, so a missing key is told apart from a present
    // but empty one, which the next check rejects.
    const Text missing = u"\x01missing";
    // Both the program-wide settings and the default user's copy must hold every key.
    for (TextView design : {TextView(u"\\set.ini"), TextView(u"\\user\\默认用户\\set.ini")}) {
        std::optional<fs::path> path = existing(design);
        ASSERT_TRUE(path) << utf8(design);
        sys::IniFile ini = sys::IniFile::load(*path);
        for (const Section& s : table) {
            for (const char16_t* key : s.keys) {
                Text value = ini.get(s.name, key, missing);
                EXPECT_NE(value, missing) << utf8(design) << " [" << utf8(s.name) << "] " << utf8(key);
                EXPECT_FALSE(value.empty()) << utf8(design) << " [" << utf8(s.name) << "] " << utf8(key);
            }
        }
    }
    // The stored lesson is a listed one and its title is that lesson's title line.
    sys::IniFile ini = sys::IniFile::load(*existing(u"\\set.ini"));
    // Val parses the stored number, and the cast drops any fraction.
    int book = static_cast<int>(rt::Val(ini.get(u"课程", u"书本")));
    int lesson = static_cast<int>(rt::Val(ini.get(u"课程", u"课文")));
    std::vector<ListedLesson> lessons = listedLessons();
    auto it = std::find_if(lessons.begin(), lessons.end(),
                           [&](const ListedLesson& l) { return l.book == book && l.lesson == lesson; });
    ASSERT_NE(it, lessons.end());
    // The stored name must be exactly the listed lesson's title line.
    EXPECT_EQ(ini.get(u"课程", u"名称"), it->titleLine);
}

TEST(SampleCourse, DefaultUserIsReadyToLogIn) {
    // Comparing the optional with a text fails both when the file is missing and when its content
    // differs.
    EXPECT_EQ(readData(u"\\user\\UserInfo.sim"), Text(u"$默认用户@$"));
    EXPECT_EQ(readData(u"\\user\\UserIndex.sim"), Text(u"0"));
    EXPECT_EQ(readData(u"\\user\\userauto.sim"), Text(u"0"));
    EXPECT_EQ(readData(u"\\review.sim"), Text(u"^"));
    EXPECT_EQ(readData(u"\\user\\默认用户\\review.sim"), Text(u"^"));
}

TEST(SampleCourse, BookOneDialoguesHaveSpeakersFlagsAndPictures) {
    // Despite their extension these are read as texts, split into per-lesson sections below.
    std::optional<Text> speakers = readData(u"\\Picture\\ntshru.dll");
    std::optional<Text> flags = readData(u"\\Picture\\pjlon.dll");
    ASSERT_TRUE(speakers && flags);
    // The full-text window's cut: from the "]" of the lesson's header to the next "[".
    auto section = [](TextView file, int lesson) -> std::optional<Text> {
        // The brackets make "[1]" miss "[11]"; a lesson without a header gives nothing.
        int h = rt::InStr(file, u"[" + rt::CStr(lesson) + u"]");
        if (h == 0) return std::nullopt;
        // Searching from h finds the header's own closing "]", and the next "[" after it ends the
        // section. In "[3]*Tom*Ann*[5]" e is 3 and n is 13, giving "*Tom*Ann*"; the last section
        // of a file needs a following "[".
        int e = rt::InStr(h, file, u"]");
        int n = rt::InStr(e, file, u"[");
        if (n == 0) return std::nullopt;
        return rt::Mid(file, e + 1, n - e - 1);
    };
    for (const ListedLesson& l : listedLessons()) {
        if (l.book != 1) continue;
        std::optional<Text> text = readData(common::pristineLessonPath(1, l.lesson));
        ASSERT_TRUE(text);
        size_t n = static_cast<size_t>(common::recordCount(*text));
        std::optional<Text> names = section(*speakers, l.lesson);
        ASSERT_TRUE(names) << where(l);
        ASSERT_TRUE(isSeparatorList(*names, u'*')) << where(l);
        std::vector<Text> entries = items(*names, u'*');
        // One speaker entry per record of the lesson.
        EXPECT_EQ(entries.size(), n) << where(l);
        for (const Text& name : entries)
            EXPECT_FALSE(name.empty()) << where(l);
        std::optional<Text> bits = section(*flags, l.lesson);
        ASSERT_TRUE(bits) << where(l);
        // One flag for the top picture, then one per record.
        ASSERT_EQ(bits->size(), n + 1) << where(l);
        // A dialogue lesson without its top picture would show an empty page.
        EXPECT_EQ((*bits)[0], u'1') << where(l);
        int k = 0;
        for (size_t i = 0; i < bits->size(); ++i) {
            ASSERT_TRUE((*bits)[i] == u'0' || (*bits)[i] == u'1') << where(l);
            if ((*bits)[i] != u'1') continue;
            // Index 0 names 0.gif; the other set flags are numbered in order of appearance, not by
            // position: flags "1010" name 0.gif and then 1.gif for index 2.
            Text picture = u"\\picture\\" + rt::CStr(l.lesson) + u"\\" + rt::CStr(i == 0 ? 0 : ++k) + u".gif";
            std::optional<fs::path> path = existing(picture);
            ASSERT_TRUE(path) << utf8(picture);
            // Every GIF starts with "GIF8"; an unreadable file gives an empty string and fails
            // instead of throwing.
            EXPECT_EQ(sys::readFile(*path).value_or("").substr(0, 4), "GIF8") << utf8(picture);
        }
    }
}

TEST(SampleCourse, UsageTipsHoldTipsForEveryWindow) {
    // Tip files 1 to 7 must each be a '$' list with at least one tip that is not all blanks.
    for (int n = 1; n <= 7; ++n) {
        std::optional<Text> tips = readData(u"\\help\\" + rt::CStr(n) + u".knt");
        ASSERT_TRUE(tips) << n;
        EXPECT_TRUE(isSeparatorList(*tips, u'$')) << n;
        std::vector<Text> list = items(*tips, u'$');
        EXPECT_FALSE(list.empty()) << n;
        for (const Text& tip : list)
            EXPECT_FALSE(rt::Trim(tip).empty()) << n;
    }
}

// The files the windows name, in the spelling the windows use.
TEST(SampleCourse, FilesTheWindowsNameArePresent) {
    const std::vector<const char16_t*> files{u"\\Bitmap\\checked.bmp",
                                             u"\\Bitmap\\unchecked.bmp",
                                             u"\\Bitmap\\t.bmp",
                                             u"\\Bitmap\\o.bmp",
                                             u"\\bitmap\\check_0.bmp",
                                             u"\\bitmap\\check_1.bmp",
                                             u"\\Recorder.wav",
                                             u"\\word.htm",
                                             u"\\wmp.htm",
                                             u"\\dkl.ocb",
                                             u"\\ab.scc",
                                             u"\\review.sim",
                                             u"\\set.ini"};
    for (const char16_t* f : files)
        EXPECT_TRUE(existing(f)) << utf8(f);
    // Several sounds appear in two spellings, and each spelling must resolve to a file with at
    // least one frame.
    const std::vector<const char16_t*> sounds{
        u"\\soundeffect\\Type.wav",        u"\\soundeffect\\type.wav",      u"\\soundeffect\\wrong.wav",
        u"\\soundeffect\\SenDone.wav",     u"\\soundeffect\\sendone.wav",   u"\\soundeffect\\Sen100.wav",
        u"\\soundeffect\\sen100.wav",      u"\\soundeffect\\moudown.wav",   u"\\soundeffect\\mouup.wav",
        u"\\soundeffect\\readmoudown.wav", u"\\soundeffect\\wordright.wav", u"\\soundeffect\\wordwrong.wav",
        u"\\windows\\media\\type.wav",     u"\\windows\\media\\wright.wav"};
    for (const char16_t* s : sounds) {
        std::optional<fs::path> path = existing(s);
        ASSERT_TRUE(path) << utf8(s);
        std::optional<Audio> audio = readAudio(*path, false);
        ASSERT_TRUE(audio) << utf8(s);
        EXPECT_GT(audio->frames, 0) << utf8(s);
    }
    // The phonetic chart's 48 cells play 47 recordings.
    const std::vector<const char16_t*> phonemes{
        u"p",        u"t",       u"k",       u"f",        u"si",       u"s",        u"ss",       u"h",
        u"tss",      u"ts",      u"tr",      u"b",        u"d",        u"g",        u"v",        u"qq",
        u"z",        u"n3",      u"r",       u"d3",       u"dz",       u"dr",       u"j",        u"w",
        u"m",        u"n",       u"ng",      u"l",        u"i-sound2", u"er-sound", u"a-sound2", u"o-sound2",
        u"u-sound2", u"i-sound", u"e-sound", u"an-sound", u"^-sound",  u"o-sound",  u"u-sound",  u"ei",
        u"ai",       u"oi",      u"eu",      u"ao",       u"ir",       u"er",       u"uer"};
    // Guards the list: 47 names.
    ASSERT_EQ(phonemes.size(), 47u);
    for (const char16_t* name : phonemes) {
        Text design = u"\\pron\\" + Text(name) + u".mp3";
        std::optional<fs::path> path = existing(design);
        ASSERT_TRUE(path) << utf8(design);
        // Decoded so that a silent recording fails the peak test below.
        std::optional<Audio> audio = readAudio(*path, true);
        ASSERT_TRUE(audio) << utf8(design);
        float peak = 0;
        for (float v : audio->samples)
            peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.1f) << utf8(design);
    }
}

TEST(PhoneticFont, MapsEachCharacterOfTheNotationToOneSymbol) {
    std::set<char16_t> asciis, symbols;
    Text notation;
    for (const rt::PhoneticGlyph& g : rt::phoneticGlyphs()) {
        // Both sets reject repeats, so each notation character maps to exactly one symbol and
        // back.
        EXPECT_TRUE(asciis.insert(g.ascii).second) << g.name;
        EXPECT_TRUE(symbols.insert(g.symbol).second) << g.name;
        // Printable ASCII only: above the blank and below 127.
        EXPECT_TRUE(g.ascii > u' ' && g.ascii < 127) << g.name;
        // The dictionary brackets the phonetic with "[" and "]" and separates records with "$".
        EXPECT_EQ(Text(u"[]$#*^|").find(g.ascii), Text::npos) << g.name;
        notation.push_back(g.ascii);
    }
    Text shown = rt::phoneticToDisplay(notation);
    // One display character per notation character, so positions in the two forms line up.
    EXPECT_EQ(shown.size(), notation.size());
    EXPECT_EQ(rt::phoneticFromDisplay(shown), notation);
    // Characters outside the notation, such as the brackets, pass through unchanged.
    EXPECT_EQ(rt::phoneticToDisplay(u"[T&Nk]"), u"[θæŋk]");
    EXPECT_EQ(rt::phoneticToDisplay(u"'mO:nIN"), u"ˈmɔːnɪŋ");
    EXPECT_TRUE(rt::isPhoneticNotation(u"T&Nk ju:"));
    // Display symbols are not notation.
    EXPECT_FALSE(rt::isPhoneticNotation(u"θæŋk"));
}
