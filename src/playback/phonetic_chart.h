// Form19: the phonetic chart. One picture of the English phonemes with 48 invisible click cells over
// its symbols; a click plays the phoneme's recording on the selected engine's short-sound player, so the
// lesson audio is never disturbed. A frame marks the cell while the button is held.
#pragma once

#include "forms/forms.h"

namespace tavrimo {

class Program;

class Form19 : public forms::Form {
public:
    explicit Form19(Program& program);

    forms::ControlArray<forms::Image> Image1{this, u"Image1"}; // the cells, 1 to 48
    forms::Shape Shape1{this, u"Shape1"};                      // the frame of the pressed cell

    // The last chosen recording, relative to the program folder.
    rt::Text SoundPath;

private:
    void design() override;
    void Form_Load();
    void Image1_Click(int index);
    void Image1_MouseDown(int index);
    Program& program_;
};

} // namespace tavrimo
