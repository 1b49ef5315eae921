/*
 * Shows the phonetic chart window. design lays element k of the Image1 array over chart cell k at
 * the place and size the playback table gives. A click on element k plays that cell's recording
 * through Form6's short-sound player. Pressing a cell moves the grey rounded frame onto it, and
 * releasing the button hides it. SoundPath, registered as the form variable of that name, keeps
 * the path of the last click.
 */
#include "playback/phonetic_chart.h"

#include "common/windowservices/scale_to_dpi.h"
#include "mainwindow/main_window.h"
#include "playback/lesson_audio.h"
#include "program/program.h"

namespace tavrimo {

Form19::Form19(Program& program) : Form(program.app(), u"Form19"), program_(program) {
    onLoad([this] { Form_Load(); });
    Image1.onClick([this](int index) { Image1_Click(index); });
    Image1.onMouseDown([this](int index, int, int, float, float) { Image1_MouseDown(index); });
    Image1.onMouseUp([this](int, int, int, float, float) { (void)Shape1.setVisible(false); });
    variable(u"SoundPath", SoundPath);
}

void Form19::design() {
    setCaption(u"音标");
    setBorderStyle(1);
    setControlBox(true);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(forms::vbStartUpScreen);
    setWidth(8085);
    setHeight(6690);
    if (auto picture = LoadPicture(u"\\skin\\Form19.png")) setPicture(picture.value);

    for (int k = 1; k <= playback::kPhonemeCells; ++k) {
        // k runs only from 1 to kPhonemeCells, where phonemeCell never returns null.
        const playback::PhonemeCell& cell = *playback::phonemeCell(k);
        forms::Image& image = Image1.design(k);
        image.Move(cell.left, cell.top, cell.width, cell.height);
        image.setMousePointer(forms::vbCustom);
    }

    Shape1.setShapeKind(4); // rounded rectangle
    // Starts on cell 1's place, 13 taller than a cell.
    Shape1.Move(2805, 1005, 570, 538);
    Shape1.setBorderColor(rt::RGB(0x80, 0x80, 0x80));
    Shape1.setBorderWidth(2);
    Shape1.setVisible(false);
}

void Form19::Form_Load() {
    (void)common::ScaleToDpi(*this);
}

void Form19::Image1_Click(int index) {
    SoundPath = playback::phonemeSoundPath(index);
    // Empty only for an index outside 1 to 48: nothing plays, and SoundPath stays empty.
    if (SoundPath.empty()) return;
    program_.form6().PlayShortSound(SoundPath);
}

// The frame moves to the pressed cell (its size stays) and shows until the button is released.
void Form19::Image1_MouseDown(int index) {
    // Index is the cell number, since element k was designed over cell k.
    forms::Image& cell = Image1(index);
    (void)Shape1.setLeft(cell.Left());
    (void)Shape1.setTop(cell.Top());
    (void)Shape1.setVisible(true);
}

} // namespace tavrimo
