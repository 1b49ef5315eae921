#include "program/program.h"

#include "common/text_holder.h"
#include "drill/drill_window.h"
#include "exercisewin/dictation_window.h"
#include "exercisewin/fillin_window.h"
#include "fulltext/fulltext_window.h"
#include "lessonchoice/review_window.h"
#include "lessonchoice/selection_window.h"
#include "login/login_window.h"
#include "mainwindow/dialog_host.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_session.h"
#include "mainwindow/menu_host.h"
#include "mini/mini_player.h"
#include "mini/play_settings_dialog.h"
#include "playback/media_player_host.h"
#include "playback/phonetic_chart.h"
#include "playback/playback.h"
#include "playback/real_player_host.h"
#include "sentence/sentence_window.h"
#include "tips/tips_window.h"
#include "translation/translation_window.h"

#include <algorithm>

namespace tavrimo {
namespace {

// Maps a path as the windows write it onto the program folder. A window may name a file with the
// folder's own path in front (the folder & "\sound\..."): that part is taken off first. A path the
// folder refuses (one that would leave it) maps to nothing.
std::optional<std::filesystem::path> resolveInFolder(const sys::ProgramFolder& folder, rt::TextView path) {
    rt::Text t(path);
    std::replace(t.begin(), t.end(), u'/', u'\\');
    rt::Text root = rt::fromUtf8(folder.root().string());
    std::replace(root.begin(), root.end(), u'/', u'\\');
    if (!root.empty() && t.size() >= root.size() && t.compare(0, root.size(), root) == 0)
        t.erase(0, root.size());
    auto resolved = folder.resolve(t);
    if (!resolved) return std::nullopt;
    return *resolved;
}

} // namespace

Program::Program(forms::Backend& backend, media::Media& media, sys::ProgramFolder folder)
    : app_(backend), media_(media), folder_(std::move(folder)) {
    app_.setTitle(u"Tavrimo");
    media::install(&media_);

    // Windows name files as the design does ("\bitmap\checked.bmp"); the program folder maps them. A
    // path the folder refuses becomes an empty path, which no file has.
    app_.setPathResolver([this](forms::TextView path) {
        return resolveInFolder(folder_, path).value_or(std::filesystem::path());
    });
    // The media map paths on their decoding thread as well: the mapping holds its own copy of the folder.
    media_.setPathResolver([folder = folder_](rt::TextView path) { return resolveInFolder(folder, path); });

    // Rich-text boxes read and write the program's data-file form.
    app_.setRichTextFiles({
        [](const std::filesystem::path& path) -> std::optional<rt::Text> {
            common::TextHolder holder;
            if (!holder.load(path)) return std::nullopt;
            return holder.text();
        },
        [](const std::filesystem::path& path, const rt::Text& text) {
            common::TextHolder holder;
            holder.setText(text);
            return holder.save(path).ok();
        },
    });

    session_ = std::make_unique<MainWindowSession>(*this);

    // Every window of the program, the login window first. The hosts of the menus and the common
    // dialog come before the study windows, which wire the menu items they pop as they are made.
    form4_ = std::make_unique<Form4>(*this);
    form6_ = std::make_unique<Form6>(*this);
    form17_ = std::make_unique<Form17>(*this);
    form18_ = std::make_unique<Form18>(*this);
    form1_ = std::make_unique<Form1>(*this);
    form2_ = std::make_unique<Form2>(*this);
    form3_ = std::make_unique<Form3>(*this);
    form7_ = std::make_unique<Form7>(*this);
    form8_ = std::make_unique<Form8>(*this);
    form9_ = std::make_unique<Form9>(*this);
    form10_ = std::make_unique<Form10>(*this);
    form11_ = std::make_unique<Form11>(*this);
    form12_ = std::make_unique<Form12>(*this);
    form13_ = std::make_unique<Form13>(*this);
    form14_ = std::make_unique<Form14>(*this);
    form15_ = std::make_unique<Form15>(*this);
    form16_ = std::make_unique<Form16>(*this);
    form19_ = std::make_unique<Form19>(*this);

    // The lesson-audio engines as the main window reaches them, and the speed menu items.
    installPlayback(*this);
}

Program::~Program() {
    media::install(nullptr);
}

void Program::start() {
    app_.invoke([this] {
        form4_->Load();
        // A login made by the window's own load (the automatic login) has opened the main window, whose
        // load hid the login window for the rest of the run.
        if (!form6_->isLoaded()) form4_->Show();
    });
}

} // namespace tavrimo
