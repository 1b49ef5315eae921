// A command-string sound device: the texts that the short-command sound class sends are read here.
//
// Words are separated by blanks; a word in double quotes may hold blanks, and "" inside it stands for one
// quote, so any path survives as one word. Commands (letter case does not matter):
//   open <file> alias <alias> type waveaudio|avivideo|sequencer [parent <n> style <n>]
//   close <alias> | play <alias> [wait] | pause <alias> | stop <alias> | seek <alias> to <ms>
//   status <alias> length|position|mode
// Only wave audio plays; video and MIDI devices fail to open (their errors are ignored by the callers).
// Positions are milliseconds. Play never blocks: " wait" is accepted and the sound plays on by itself.
#pragma once

#include "runtime/text.h"

#include <map>
#include <memory>
#include <string>

namespace media::detail {

struct MediaCore;
class VoiceControl;

class MciStrings {
public:
    static constexpr int kErrorNone = 0;
    static constexpr int kErrorUnknownCommand = 261;
    static constexpr int kErrorNotOpen = 263;
    static constexpr int kErrorCannotPlay = 266;
    static constexpr int kErrorBadParameter = 274;
    static constexpr int kErrorFileNotFound = 275;
    static constexpr int kErrorDuplicateAlias = 289;

    struct Reply {
        int error = kErrorNone;
        rt::Text text;
    };

    MciStrings(MediaCore& core, std::string name);
    ~MciStrings();
    MciStrings(const MciStrings&) = delete;
    MciStrings& operator=(const MciStrings&) = delete;

    // Runs one command and logs its text under this device's name.
    Reply send(rt::TextView command);

    MediaCore& core() const { return core_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // A path as one word of a command: in double quotes, an inner quote doubled.
    static rt::Text quote(rt::TextView text);

private:
    struct Device {
        rt::Text file;
        std::unique_ptr<VoiceControl> voice;
    };
    Reply open(const std::vector<rt::Text>& words);
    Device* find(const std::vector<rt::Text>& words);

    MediaCore& core_;
    std::string name_;
    std::map<rt::Text, Device> devices_; // by alias in lower case
};

} // namespace media::detail
