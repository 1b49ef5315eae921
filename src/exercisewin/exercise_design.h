// The design the twin exercise windows share: the same controls, under the same names, at places that
// differ by a few twips, and a few controls that each twin names apart (the mask of the Chinese line, the
// hint row, the box of the sentence hint, the completion message). designTwin lays them out for either
// window from its places and those controls.
#pragma once

#include "common/windowservices/window_design.h"
#include "forms/forms.h"

#include <array>

namespace tavrimo::exercisewin {

inline constexpr rt::Color kWhite = rt::RGB(0xFF, 0xFF, 0xFF);
inline constexpr rt::Color kBlack = rt::RGB(0, 0, 0);
inline constexpr rt::Color kPromptGrey = rt::RGB(0x80, 0x80, 0x80);
// Controls from here on lie right of the visible window: state holders nobody sees.
inline constexpr float kOutside = 14355;

using common::designCaption;

struct Place {
    float left, top;
};

// Where the twin puts what both have.
struct TwinPlaces {
    const char16_t* heading;
    Place headingAt;
    Place tipsButton;
    float marginLeft, marginWidth;
    Place marker;
    Place sentenceBox;
    float sentenceBoxWidth, sentenceBoxHeight, sentenceHintHeight;
    float hintLabelsTop;
    std::array<float, 7> hintLabelLefts;
    bool hintLabelsSizeThemselves;
    float chineseTop;
    Place hintRow;
    std::array<float, 4> hintLefts; // meaning, phonetic, letters, word
    float promptLeft;
    float counterTop;
    std::array<float, 6> counterLefts; // "第", the number, "句，", "共", the count, "句"
    float playsTop, pauseTop;          // the value labels; their buttons stand 120 above and 150 below
    Place typing;
    float typingWidth;
    Place continueTip, errorMark;
    float fillButtonLeft;
    Place shield;
    float shieldWidth, shieldHeight;
};

// The controls a twin names apart.
struct TwinControls {
    forms::Label& mask;         // over the Chinese line
    forms::Label& chineseLabel; // "中文："
    forms::Label& paragraphMark;
    forms::Label& shield;
    forms::PictureBox& hintRow;
    forms::PictureBox& sentenceBox;
    forms::Control& completion; // placed by its window
};

void designWordTemplate(forms::Label& templ, forms::Line& underline);
void designMarker(forms::PictureBox& marker);
// The text of a small box (the typing tip, the completion message).
void designBoxText(forms::Label& text, forms::Control& box, const char16_t* caption, rt::Color color);
// The hint labels of the row (3, 4, 5, 7, 8 on the first line; 10, 11, 12 on the second) and the prompt.
void designHintRow(forms::PictureBox& row, forms::Frame& promptFrame, forms::Label& prompt,
                   forms::Label& rule, forms::ControlArray<forms::Label>& hints, const TwinPlaces& p);
// The curve's templates in the plot box: the hidden point, segment and value label.
void designCurveTemplates(forms::PictureBox& plot, forms::ControlArray<forms::Shape>& points,
                          forms::ControlArray<forms::Line>& segments,
                          forms::ControlArray<forms::Label>& values);

// Lays out what both twins have, under the same names, at the twin's places.
template <class Window> void designTwin(Window& w, const TwinPlaces& p, const TwinControls& c) {
    using common::useFont;
    w.setCaption(u"Tavrimo");
    w.setKeyPreview(true);
    w.setBackColor(rt::RGB(0x80, 0x80, 0x80));
    w.setMaxButton(false);
    common::designSkinnedWindow(w, 12000, 9000);

    const float titleButtons[2][2] = {{11580, 80}, {11130, 80}};
    for (int i = 0; i < 2; ++i) {
        forms::CommandButton& button = w.Command7.design(i);
        button.Move(titleButtons[i][0], titleButtons[i][1], 285, 285);
        button.setCaption(u"");
        if (auto picture =
                w.LoadPicture(i == 0 ? u"\\skin\\buttons\\close.png" : u"\\skin\\buttons\\minimize.png"))
            button.setPicture(picture.value);
    }
    w.Command14.Move(10050, 1440, 255, 255);
    w.Command14.setCaption(u"");
    // The settings panel (fill-in) or the score menu (dictation): the settings cog, as in the other windows.
    if (auto picture = w.LoadPicture(u"\\skin\\buttons\\settings.png")) w.Command14.setPicture(picture.value);
    w.Command13.Move(p.tipsButton.left, p.tipsButton.top, 240, 240);
    w.Command13.setCaption(u"");
    if (auto picture = w.LoadPicture(u"\\skin\\buttons\\help.png")) w.Command13.setPicture(picture.value);
    designCaption(w.Label11.design(4), p.headingAt.left, p.headingAt.top, p.heading).setFontBold(true);

    // The sentence.
    w.Picture4.Move(p.marginLeft, 2400, p.marginWidth, 1935);
    w.Picture4.setBorderStyle(0);
    w.Picture4.setBackColor(kWhite);
    designWordTemplate(w.Label1.design(0), w.Line1.design(0));
    designMarker(w.Picture5);
    w.Picture5.Move(p.marker.left, p.marker.top, 75, 75);
    designCaption(c.paragraphMark, kOutside, 600, u"|");
    useFont(c.paragraphMark, u"Arial", 14.25f);
    c.paragraphMark.setVisible(false);

    // The box of the sentence hint.
    c.sentenceBox.Move(p.sentenceBox.left, p.sentenceBox.top, p.sentenceBoxWidth, p.sentenceBoxHeight);
    c.sentenceBox.setBackColor(kWhite);
    c.sentenceBox.setVisible(false);
    forms::Label& sentence = w.Label3.design(9);
    sentence.setContainer(c.sentenceBox);
    sentence.Move(120, 60, 8235, p.sentenceHintHeight);
    sentence.setBackStyle(0);
    sentence.setWordWrap(true);
    useFont(sentence, u"Arial", 9.75f);
    sentence.setForeColor(kBlack);
    sentence.setCaption(u"");

    // The hint labels.
    static constexpr const char16_t* kHintCaptions[] = {u"词长(F3)", u"解释(F4)", u"音标(F5)", u"读音(F6)",
                                                        u"字母(F7)", u"单词(F8)", u"整句(F9)"};
    for (int i = 0; i < 7; ++i) {
        forms::Label& hint = designCaption(w.Label14.design(i + 3), p.hintLabelLefts[static_cast<size_t>(i)],
                                           p.hintLabelsTop, kHintCaptions[i]);
        if (!p.hintLabelsSizeThemselves) {
            hint.setAutoSize(false);
            hint.Move(hint.Left(), hint.Top(), 780, 225);
        }
        hint.setMousePointer(forms::vbCustom);
    }

    // The Chinese line on its white ground, its mask, and the one-line height of its font.
    forms::Label& ground = w.Label11.design(7);
    ground.Move(1320, 5340, 6219, 1335);
    ground.setBackColor(kWhite);
    ground.setCaption(u"");
    ground.ZOrder(1); // behind the Chinese line and its mask
    designCaption(c.chineseLabel, 1455, 5460, u"中文：");
    designCaption(w.Label4, 2065, p.chineseTop, u"");
    c.mask.Move(2065, 5460, 540, 180);
    c.mask.setBackStyle(0);
    useFont(c.mask);
    c.mask.setForeColor(rt::RGB(0xE0, 0xE0, 0xE0));
    c.mask.setMousePointer(forms::vbCustom);
    c.mask.setCaption(u"已关闭");
    designCaption(w.Label10.design(3), kOutside, 1200, u"第").setVisible(false);

    designHintRow(c.hintRow, w.Frame4, w.Label11.design(10), w.Label10.design(2), w.Label3, p);
    c.hintRow.Move(p.hintRow.left, p.hintRow.top, 6045, 585);

    // The counter "第 N 句，共 M 句".
    forms::Label* counter[] = {&w.Label10.design(1),  &w.Label7, &w.Label10.design(18),
                               &w.Label10.design(19), &w.Label6, &w.Label10.design(20)};
    const char16_t* counterWords[] = {u"第", u"1", u"句，", u"共", u"1", u"句"};
    for (size_t i = 0; i < 6; ++i)
        designCaption(*counter[i], p.counterLefts[i], p.counterTop, counterWords[i]);

    // Typing: the box, the measure of the typed text, the tip behind it, the error mark, the completion.
    w.Text1.Move(p.typing.left, p.typing.top, p.typingWidth, 435);
    w.Text1.setBorderStyle(0);
    useFont(w.Text1, u"Arial", 14.25f);
    w.Text1.setText(u"");
    designCaption(w.Label19, kOutside, 1600, u"");
    useFont(w.Label19, u"宋体", 14.25f);
    w.Label19.setVisible(false);
    w.Picture10.Move(p.continueTip.left, p.continueTip.top, 1035, 255);
    w.Picture10.setBorderStyle(0);
    w.Picture10.setBackColor(kWhite);
    w.Picture10.setVisible(false);
    designBoxText(w.Label2.design(0), w.Picture10, u"按空格继续", kPromptGrey);
    w.Picture11.Move(p.errorMark.left, p.errorMark.top, 225, 225);
    w.Picture11.setBorderStyle(0);
    w.Picture11.setBackColor(rt::RGB(0xFF, 0, 0));
    w.Picture11.setVisible(false);
    c.completion.setVisible(false);
    designBoxText(w.Label2.design(1), c.completion, u"请按空格/回车进入下一句，或按F1重做", 0x008000);

    // The buttons, the spinners and the last-sentence tip.
    const common::ButtonDesign buttons[] = {
        {&w.Command5, 1230, 7600, 1365, 435, u"重做"},
        {&w.Command15, p.fillButtonLeft, 7600, 1365, 435, u"填写"},
        {&w.Command4, 5580, 7600, 1365, 435, u"朗读"},
        {&w.Command2, 7305, 7600, 1365, 435, u"上一句"},
        {&w.Command1, 9030, 7600, 1365, 435, u"下一句"},
        {&w.Command6, 9660, p.playsTop - 120, 270, 270, u"▲"},
        {&w.Command8, 9660, p.playsTop + 150, 270, 270, u"▼"},
        {&w.Command10, 9660, p.pauseTop - 120, 270, 270, u"▲"},
        {&w.Command9, 9660, p.pauseTop + 150, 270, 270, u"▼"},
    };
    common::designButtons(w, buttons);
    w.Command5.setToolTipText(u"重做当前句子(F1)");
    w.Command15.setToolTipText(u"自动填写当前单词(F2)");
    w.Command4.setToolTipText(u"朗读(F12)");
    w.Command2.setToolTipText(u"上一句(PageUp)");
    w.Command1.setToolTipText(u"下一句(PageDown)");
    designCaption(w.Label2.design(2), p.counterLefts[0], p.playsTop + 60, u"每句朗读");
    designCaption(w.Label2.design(3), 9420, p.playsTop + 60, u"次");
    designCaption(w.Label2.design(4), p.counterLefts[0], p.pauseTop + 60, u"间隔时间");
    designCaption(w.Label2.design(5), 9420, p.pauseTop + 60, u"秒");
    for (forms::Label* value : {&w.Label12, &w.Label13}) {
        value->setBorderStyle(1);
        value->setBackColor(kWhite);
        value->setForeColor(kBlack);
        value->setAlignment(2);
        useFont(*value);
        value->setCaption(u"");
    }
    w.Label12.Move(8970, p.playsTop, 345, 285);
    w.Label13.Move(8970, p.pauseTop, 345, 285);

    c.shield.Move(p.shield.left, p.shield.top, p.shieldWidth, p.shieldHeight);
    c.shield.setBackStyle(0);
    c.shield.setCaption(u"");
    w.SenTipPicture.Move(9075, 8115, 2835, 270);
    w.SenTipPicture.setBorderStyle(0);
    w.SenTipPicture.setBackColor(kWhite);
    w.SenTipPicture.setVisible(false);
    w.SenTipLabel.setContainer(w.SenTipPicture);
    designCaption(w.SenTipLabel, 60, 30, u"当前为最后一句，点    返回首句");
    w.ThisLabel.setContainer(w.SenTipPicture);
    designCaption(w.ThisLabel, 1680, 30, u"这里");
    w.ThisLabel.setForeColor(rt::RGB(0, 0, 192));
    w.ThisLabel.setMousePointer(forms::vbCustom);

    // The note of the sentence, held outside the window.
    w.Frame3.Move(kOutside, 8200, 1000, 600);
    w.Frame3.setCaption(u"");
    w.RichTextBox4.setContainer(w.Frame3);
    w.RichTextBox4.Move(60, 120, 800, 400);
    w.RichTextBox4.setText(u"");

    w.Timer1.setEnabled(false);
    w.Timer2.setEnabled(false);
    w.Timer2.setInterval(120);
    w.Timer3.setEnabled(false);
    w.Timer3.setInterval(30);
}

} // namespace tavrimo::exercisewin
