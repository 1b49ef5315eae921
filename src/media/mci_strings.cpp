/*
 * Reads command strings, splits them into words and acts on the first word: "open" binds a decoded
 * wave file to a new VoiceControl on the core's mixer, and every other verb finds that device by
 * its lower-cased alias in the second word. Each command is logged under this instance's name
 * before it is parsed. Commands other than open and close sync the core before they read or change
 * a voice. A Reply carries an error code, plus text for status.
 */
#include "media/mci_strings.h"

#include "media/media_core.h"
#include "runtime/convert.h"

namespace media::detail {

namespace {

// Splits a command into words; quoted words keep their blanks and lose their quotes.
std::vector<rt::Text> words(rt::TextView command) {
    std::vector<rt::Text> out;
    std::size_t i = 0;
    while (i < command.size()) {
        if (command[i] == u' ' || command[i] == u'\t') {
            ++i;
            continue;
        }
        rt::Text word;
        if (command[i] == u'"') {
            ++i;
            while (i < command.size()) {
                if (command[i] == u'"') {
                    // A doubled quote inside quotes stands for one quote: "a ""b"" c" becomes the
                    // word a "b" c.
                    if (i + 1 < command.size() && command[i + 1] == u'"') {
                        word += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // A quote that is never closed runs to the end of the command.
                word += command[i++];
            }
        } else {
            while (i < command.size() && command[i] != u' ' && command[i] != u'\t')
                word += command[i++];
        }
        // An empty quoted word ("") is still kept as a word.
        out.push_back(std::move(word));
    }
    return out;
}

bool is(const rt::Text& word, const char16_t* name) {
    return rt::StrComp(word, name, rt::Compare::Text) == 0;
}

} // namespace

MciStrings::MciStrings(MediaCore& core, std::string name) : core_(core), name_(std::move(name)) {}

MciStrings::~MciStrings() = default;

rt::Text MciStrings::quote(rt::TextView text) {
    // This is the inverse of words(): a"b becomes "a""b", which reads back as one word.
    return u"\"" + rt::Replace(text, u"\"", u"\"\"") + u"\"";
}

MciStrings::Device* MciStrings::find(const std::vector<rt::Text>& w) {
    // The alias is lower-cased to match the keys that open() stores.
    if (w.size() < 2) return nullptr;
    auto it = devices_.find(rt::LCase(w[1]));
    return it == devices_.end() ? nullptr : &it->second;
}

MciStrings::Reply MciStrings::send(rt::TextView command) {
    core_.logCall(name_, rt::toUtf8(command));
    const auto w = words(command);
    // An empty or all-blank command has no verb.
    if (w.empty()) return {kErrorUnknownCommand, {}};
    const rt::Text& verb = w[0];
    if (is(verb, u"open")) return open(w);

    Device* device = find(w);
    const bool known = is(verb, u"close") || is(verb, u"play") || is(verb, u"pause") || is(verb, u"stop") ||
                       is(verb, u"seek") || is(verb, u"status");
    // The verb is checked before the device, so an unknown verb on an unknown alias reports an
    // unknown command rather than not open.
    if (!known) return {kErrorUnknownCommand, {}};
    if (!device) return {kErrorNotOpen, {}};
    VoiceControl& voice = *device->voice;

    if (is(verb, u"close")) {
        devices_.erase(rt::LCase(w[1])); // its voice leaves the mix, a play fading out
        return {};
    }
    // Syncing first makes status read what has actually rendered, and makes seek or play act on
    // the current state.
    core_.sync();
    if (is(verb, u"status")) {
        if (w.size() < 3) return {kErrorBadParameter, {}};
        if (is(w[2], u"length"))
            return {kErrorNone, rt::CStr(framesToMs(double(voice.length()), voice.sourceRate()))};
        if (is(w[2], u"position"))
            return {kErrorNone, rt::CStr(framesToMs(voice.position(), voice.sourceRate()))};
        if (is(w[2], u"mode")) {
            switch (voice.state()) {
            case Voice::State::Playing:
                return {kErrorNone, u"playing"};
            case Voice::State::Paused:
                return {kErrorNone, u"paused"};
            case Voice::State::Stopped:
                break;
            }
            return {kErrorNone, u"stopped"};
        }
        return {kErrorBadParameter, {}};
    }
    if (is(verb, u"seek")) {
        // Only the form "seek <alias> to <x>" is accepted.
        if (w.size() < 4 || !is(w[2], u"to")) return {kErrorBadParameter, {}};
        double value = 0;
        int perSecond = 1000;
        if (is(w[3], u"end")) {
            value = static_cast<double>(voice.length());
            perSecond = 0;
        } else if (!is(w[3], u"start")) {
            if (!rt::IsNumeric(w[3])) return {kErrorBadParameter, {}};
            value = rt::Val(w[3]);
        }
        // After a seek the device stays stopped until the next play.
        voice.stop(); // a seek halts the device
        voice.seek(value, perSecond);
        return {};
    }
    if (is(verb, u"play")) {
        voice.play();
    } else if (is(verb, u"pause")) {
        voice.pause();
    } else { // stop
        voice.stop();
    }
    return {};
}

MciStrings::Reply MciStrings::open(const std::vector<rt::Text>& w) {
    if (w.size() < 2) return {kErrorBadParameter, {}};
    const rt::Text& file = w[1];
    rt::Text alias = file;
    rt::Text type;
    // Options are read in name/value pairs from the third word on, and a trailing unpaired word is
    // ignored.
    for (std::size_t i = 2; i + 1 < w.size(); i += 2) {
        if (is(w[i], u"alias")) {
            alias = w[i + 1];
        } else if (is(w[i], u"type")) {
            type = w[i + 1];
        } else if (!is(w[i], u"parent") && !is(w[i], u"style")) {
            return {kErrorBadParameter, {}};
        }
    }
    // The alias defaults to the file text, so opening the same file twice without an alias reports
    // a duplicate.
    if (devices_.count(rt::LCase(alias)) != 0) return {kErrorDuplicateAlias, {}};
    // A missing type is empty, so it fails here too.
    if (!is(type, u"waveaudio")) return {kErrorCannotPlay, {}}; // no video or MIDI device here
    if (!core_.fileExists(file)) return {kErrorFileNotFound, {}};
    auto pcm = core_.load(file);
    if (!pcm) return {kErrorCannotPlay, {}};
    core_.sync();
    auto voice = std::make_unique<VoiceControl>(core_.mixer);
    voice->setSource(std::move(pcm));
    devices_.emplace(rt::LCase(alias), Device{file, std::move(voice)});
    return {};
}

} // namespace media::detail
