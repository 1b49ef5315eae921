/*
 * Drives one command-string media device by text commands that name the open clip by its alias,
 * sent through the MciStrings device the constructor makes under a fresh name from the core.
 * MmediaAlias doubles as the open flag: mmOpen sets it to the file path and mmClose clears it.
 * Every command but mmSeek and the status query returns at once while the flag is empty. Opening
 * closes any earlier clip first, and so does destruction.
 */
#include "media/mci_strings.h"
#include "media/media_core.h"
#include "runtime/convert.h"

namespace media {

namespace {

using detail::MciStrings;

} // namespace

Mmedia::Mmedia(Media& media)
    : device_(std::make_unique<MciStrings>(media.core(), media.core().nextName("Mmedia"))) {}

Mmedia::~Mmedia() {
    mmClose();
}

void Mmedia::setName(std::string name) {
    device_->setName(std::move(name));
}

rt::Text Mmedia::send(const rt::Text& command) const {
    return device_->send(command).text;
}

void Mmedia::mmOpen(rt::TextView sTheFile, std::int32_t hWnd) {
    // An earlier clip is closed while its alias is still known, before the fields are overwritten
    // for the new file.
    if (!MmediaAlias.empty()) mmClose();
    const rt::Text file(sTheFile);
    // A missing file is only named in filename: nothing is sent.
    if (!device_->core().fileExists(file)) {
        MmediaFileText = u"文件" + file + u" 不存在！";
        return;
    }
    MmediaFileText = file;
    MmediaAlias = file;
    // The type comes from the last three characters, upper-cased: "lesson.wav" gives "WAV" and so
    // Waveaudio, while "clip.mpeg" gives "PEG" and no type.
    const rt::Text extension = rt::UCase(rt::Right(file, 3));
    rt::Text type;
    if (extension == u"WAV") {
        type = u"Waveaudio";
    } else if (extension == u"AVI") {
        type = u"AviVideo";
    } else if (extension == u"MID") {
        type = u"Sequencer";
    } else {
        return; // the names stay set; no device is open
    }
    const rt::Text quotedFile = MciStrings::quote(file);
    const rt::Text quotedAlias = MciStrings::quote(MmediaAlias);
    // A video gets a parent window only for a positive handle; with none it opens like the audio
    // types.
    if (type == u"AviVideo" && hWnd > 0) {
        send(u"open " + quotedFile + u" ALIAS " + quotedAlias + u" TYPE AVIVideo parent " + rt::CStr(hWnd) +
             u" style " + u"1073741824");
    } else {
        send(u"Open " + quotedFile + u" ALIAS " + quotedAlias + u" TYPE " + type);
    }
}

void Mmedia::mmClose() {
    if (MmediaAlias.empty()) return;
    send(u"Close " + MciStrings::quote(MmediaAlias));
    MmediaAlias.clear();
    MmediaFileText.clear();
}

void Mmedia::mmPause() {
    if (MmediaAlias.empty()) return;
    // Pause toggles: a clip that is already paused is resumed through mmPlay rather than paused
    // again.
    if (Status() == u"paused") {
        mmPlay();
    } else {
        send(u"Pause " + MciStrings::quote(MmediaAlias));
    }
}

void Mmedia::mmPlay() {
    if (MmediaAlias.empty()) return;
    // A clip that has played to its end restarts from the start: with length 5000 and position
    // 5000 it is first sought to 0.
    if (Position() == Length()) mmSeek(0);
    // With MmediaWait set, the command asks the device to return only once playback has finished.
    send(u"Play " + MciStrings::quote(MmediaAlias) + (MmediaWait ? u" wait" : u""));
}

void Mmedia::mmStop() {
    if (MmediaAlias.empty()) return;
    send(u"Stop " + MciStrings::quote(MmediaAlias));
    // Stopping also rewinds, so the next play starts at 0.
    mmSeek(0);
}

void Mmedia::mmSeek(float nPosition) {
    send(u"Seek " + MciStrings::quote(MmediaAlias) + u" to " + rt::CStrSingle(nPosition));
}

void Mmedia::mmRestart() {
    if (MmediaAlias.empty()) return;
    mmSeek(0);
    mmPlay();
}

rt::Text Mmedia::statusQuery(const char* what) const {
    return send(u"Status " + MciStrings::quote(MmediaAlias) + u" " + rt::fromUtf8(what));
}

float Mmedia::Length() const {
    if (MmediaAlias.empty()) return 0;
    // The status reply is text and is turned into a number here.
    return rt::CSng(rt::Val(statusQuery("length")));
}

float Mmedia::Position() const {
    if (MmediaAlias.empty()) return 0;
    return rt::CSng(rt::Val(statusQuery("position")));
}

rt::Text Mmedia::Status() const {
    if (MmediaAlias.empty()) return {};
    return statusQuery("mode");
}

} // namespace media
