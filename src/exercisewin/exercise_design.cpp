/*
 * Sets up the design of pieces that both twin exercise windows share and that designTwin calls on:
 * the hidden word template with its underline, the blank marker, the text of a small box, the hint
 * row with its rule, labels and prompt, and the hidden templates of the score curve. Each function
 * only sets properties on the controls it is handed and keeps no state.
 */
#include "exercisewin/exercise_design.h"

namespace tavrimo::exercisewin {

using common::useFont;

void designWordTemplate(forms::Label& templ, forms::Line& underline) {
    templ.Move(2070, 2485);
    templ.setAutoSize(true);
    templ.setBackColor(kWhite);
    templ.setForeColor(kBlack);
    useFont(templ, u"Arial", 18);
    templ.setCaption(u"p");
    templ.setVisible(false);
    underline.setBorderColor(kBlack);
    underline.setVisible(false);
}

void designMarker(forms::PictureBox& marker) {
    marker.setBorderStyle(0);
    marker.setBackColor(0x408080);
}

void designBoxText(forms::Label& text, forms::Control& box, const char16_t* caption, rt::Color color) {
    text.setContainer(box);
    common::designCaption(text, 0, 30, caption);
    text.setForeColor(color);
}

void designHintRow(forms::PictureBox& row, forms::Frame& promptFrame, forms::Label& prompt,
                   forms::Label& rule, forms::ControlArray<forms::Label>& hints, const TwinPlaces& p) {
    row.setBorderStyle(0);
    row.setBackColor(kWhite);
    rule.setContainer(row);
    // A grey rule 30 twips high across the top of the row.
    rule.Move(75, 0, 6150, 30);
    rule.setBackColor(0xA0A0A0);
    rule.setCaption(u"");
    // One entry per hint label: its index, its place in the row, its font and its colour. The
    // first line (3 to 8) stands at top 70 or 100, and four of its lefts come from the twin. The
    // second line (10 to 12) stands at top 360 or 390 in the prompt's grey.
    const struct {
        int index;
        float left, top;
        const char16_t* font;
        float size;
        bool bold;
        rt::Color color;
    } labels[] = {
        {3, 105, 100, u"新宋体", 9, false, kBlack},
        {4, p.hintLefts[0], 100, u"新宋体", 9, false, kBlack},
        {5, p.hintLefts[1], 70, u"pron", 9.75f, true, kBlack},
        {7, p.hintLefts[2], 70, u"Arial", 9.75f, false, kBlack},
        {8, p.hintLefts[3], 70, u"Arial", 9.75f, false, kBlack},
        {10, 60, 390, u"新宋体", 9, false, kPromptGrey},
        {11, 690, 390, u"新宋体", 9, false, kPromptGrey},
        {12, 1110, 360, u"Arial", 9, false, kPromptGrey},
    };
    // Each label joins the row before its caption is placed, so its left and top count within the
    // row.
    for (const auto& l : labels) {
        forms::Label& label = hints.design(l.index);
        label.setContainer(row);
        common::designCaption(label, l.left, l.top, u"");
        useFont(label, l.font, l.size);
        label.setFontBold(l.bold);
        label.setForeColor(l.color);
    }
    // Label 6 gets no place in the row; it lies outside the window, unseen.
    common::designCaption(hints.design(6), kOutside, 2000, u"");
    promptFrame.setContainer(row);
    promptFrame.Move(0, 70, 5955, 285);
    promptFrame.setBorderStyle(0);
    promptFrame.setCaption(u"");
    promptFrame.setBackColor(kWhite);
    prompt.setContainer(promptFrame);
    common::designCaption(prompt, p.promptLeft, 45, u"(请按相应键提示)");
    prompt.setForeColor(kPromptGrey);
}

void designCurveTemplates(forms::PictureBox& plot, forms::ControlArray<forms::Shape>& points,
                          forms::ControlArray<forms::Line>& segments,
                          forms::ControlArray<forms::Label>& values) {
    plot.setBackColor(kWhite);
    forms::Shape& point = points.design(0);
    point.setContainer(plot);
    // The point template is a hidden shape, 75 twips square.
    point.Move(1110, 2760, 75, 75);
    point.setShapeKind(3);
    point.setFillStyle(0);
    point.setFillColor(0xDFF8FD);
    point.setBackColor(0xDFF8FD);
    point.setVisible(false);
    forms::Line& segment = segments.design(0);
    segment.setContainer(plot);
    segment.setBorderColor(kBlack);
    // Equal Y1 and Y2 make the segment template a horizontal line at 3000.
    segment.setY1(3000);
    segment.setY2(3000);
    forms::Label& value = values.design(0);
    value.setContainer(plot);
    value.Move(0, 0, 375, 225);
    value.setBackStyle(0);
    useFont(value);
    value.setForeColor(kBlack);
    value.setCaption(u"");
    value.setVisible(false);
}

} // namespace tavrimo::exercisewin
