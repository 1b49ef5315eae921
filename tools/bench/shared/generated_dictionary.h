// A learner's dictionary of a chosen size, generated as a learner's dkl.ocb holds one: many short records
// "$headword[phonetic]meaning$" sorted by headword, all in one paragraph, with the meanings in Chinese,
// a few capitalised names, and two- and three-word phrases among the words. The words the benchmarks
// look up ("look", "study", "the", "walk", "zoo" and the phrases "look after", "walk away", "the same",
// "zoo keeper") are always in it, and the records of a dictionary it is given. The same size always
// gives the same text.
#pragma once

#include "common/text_holder.h"
#include "runtime/text.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <random>
#include <string_view>

namespace bench {

// The text of a dictionary whose saved file (the program's rich-text form) is about `fileBytes` long;
// the records of `base` (a dictionary's text) among its records.
inline rt::Text generatedDictionary(size_t fileBytes, rt::TextView base = {}) {
    // Common characters of Chinese meanings (all of them GBK, so each takes 8 bytes of the saved file).
    static constexpr std::u16string_view kHan =
        u"的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说产"
        u"种面而方后多定行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从"
        u"业"
        u"本去把性好应开它合还因由其些然前外天政四日那社义事平形相全表间样与关各重新线内数正心反你明看原又么"
        u"利"
        u"比或但质气第向道命此变条只没结解问意建月公无系军很情者最立代想已通并提直题党程展五果料象员革位入常"
        u"文"
        u"总次品式活设及管特件长求老头基资边流路级少图山统接知较将组见计别她手角期根论运农指几九区强放决西被"
        u"干"
        u"做必战先回则任取据处队南给色光门即保治北造百规热领七海口东导器压志世金增争济阶油思术极交受联什认六"
        u"共"
        u"权收证改清己美再采转更单风切打白教速花带安场身车例真务具万每目至达走积示议声报斗完类八离华名确才科"
        u"张"
        u"信马节话米整空元况今集温传土许步群广石记需段研界拉林律叫且究观越织装影算低持音众书布复容儿须际商非"
        u"验"
        u"连断深难近矿千周委素技备半办青省列习响约支般史感劳便团往酸历市克何除消构府称太准精值号率族维划选标"
        u"写"
        u"存候毛亲快效斯院查江型眼王按格养易置派层片始却专状育厂京识适属圆包火住调满县局照参红细引听该铁价严";
    static constexpr std::u16string_view kParts[] = {u"n.",    u"v.",  u"adj.", u"adv.",
                                                     u"prep.", u"vt.", u"vi."};
    static constexpr std::u16string_view kPhonetic = u"@&AeiIuUoOVEaTDSZN:";
    static constexpr std::u16string_view kFixedWords[] = {u"look", u"study", u"the", u"walk", u"zoo"};
    static constexpr std::u16string_view kFixedPhrases[] = {u"look after", u"look out",   u"walk away",
                                                            u"the same",   u"zoo keeper", u"in front of"};

    std::mt19937 random(static_cast<unsigned>(fileBytes % 1000003));
    auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    auto word = [&] {
        rt::Text w;
        for (int n = pick(2, 11); n > 0; --n)
            w += static_cast<char16_t>(u'a' + pick(0, 25));
        return w;
    };
    auto phonetic = [&](const rt::Text& w) {
        rt::Text p;
        if (w.size() > 3) p += u'\'';
        for (char16_t c : w)
            p += pick(0, 3) == 0 ? kPhonetic[static_cast<size_t>(pick(0, kPhonetic.size() - 1))] : c;
        return p;
    };
    auto meaning = [&] {
        rt::Text m;
        for (int sense = pick(1, 3); sense > 0; --sense) {
            if (!m.empty()) m += u' ';
            m += kParts[pick(0, std::size(kParts) - 1)];
            for (int part = pick(1, 3); part > 0; --part) {
                if (part != 0 && m.back() != u'.') m += u'；';
                for (int n = pick(1, 4); n > 0; --n)
                    m += kHan[static_cast<size_t>(pick(0, kHan.size() - 1))];
            }
        }
        return m;
    };
    // The saved size of a text: 8 bytes for a Chinese character, 1 for an ASCII one.
    auto savedSize = [](rt::TextView t) {
        size_t n = 0;
        for (char16_t c : t)
            n += c < 0x80 ? 1 : 8;
        return n;
    };

    std::map<rt::Text, rt::Text> records; // headword -> the rest of its record, sorted as the file is
    size_t size = 200;                    // the header and trailer of the saved form
    auto add = [&](rt::Text headword) {
        if (records.count(headword) != 0) return;
        rt::Text rest = u"[" + phonetic(headword) + u"]" + meaning();
        size += savedSize(headword) + savedSize(rest) + 1;
        records.emplace(std::move(headword), std::move(rest));
    };
    for (size_t from = 0; from < base.size();) {
        size_t end = base.find(u'$', from);
        if (end == rt::TextView::npos) end = base.size();
        const rt::TextView record = base.substr(from, end - from);
        const size_t bracket = record.find(u'[');
        if (bracket != rt::TextView::npos && bracket > 0 &&
            records.count(rt::Text(record.substr(0, bracket))) == 0) {
            size += savedSize(record) + 1;
            records.emplace(rt::Text(record.substr(0, bracket)), rt::Text(record.substr(bracket)));
        }
        from = end + 1;
    }
    for (std::u16string_view w : kFixedWords)
        add(rt::Text(w));
    for (std::u16string_view p : kFixedPhrases)
        add(rt::Text(p));
    while (size < fileBytes) {
        const int kind = pick(0, 99);
        if (kind < 2) { // a name
            rt::Text name = word();
            name[0] = static_cast<char16_t>(name[0] - u'a' + u'A');
            add(std::move(name));
        } else if (kind < 10) { // a phrase of two or three words
            rt::Text phrase = word() + u" " + word();
            if (kind < 4) phrase += u" " + word();
            add(std::move(phrase));
        } else {
            add(word());
        }
    }
    rt::Text text = u"$";
    text.reserve(size);
    for (const auto& [headword, rest] : records) {
        text += headword;
        text += rest;
        text += u'$';
    }
    return text;
}

// Writes a generated dictionary of about `fileBytes` as the program saves dkl.ocb.
inline bool writeGeneratedDictionary(const std::filesystem::path& file, size_t fileBytes,
                                     rt::TextView base = {}) {
    common::TextHolder holder;
    holder.setText(generatedDictionary(fileBytes, base));
    return static_cast<bool>(holder.save(file));
}

} // namespace bench
