// The headless text metrics, auto-sized labels, picture headers and the natural size of images.

#include "forms_fixture.h"

#include <fstream>
#include <string>
#include <unistd.h>

namespace formstest {
namespace {

// Measures text through the headless backend with a default font at the given size; a wrap of 0
// means no wrapping.
TextExtent measure(const char* utf8, float size, float wrap = 0) {
    Font f;
    f.size = size;
    return headless::measureText(f, rt::T(utf8), wrap);
}

struct MetricCase {
    const char* text;
    float size;
    float wrap;
    float width;
    float height;
};

TEST(TextMetrics, HalfAndFullWidthCharactersAndLines) {
    const MetricCase cases[] = {
        {"Hello", 9, 0, 450, 180},
        {"你好", 9, 0, 360, 180},
        {"■■，■■！", 10.5f, 0, 6 * 210, 210},
        {"a☆", 10, 0, 100 + 200, 200},
        {"𝄞", 10, 0, 200, 200}, // one character outside the basic plane, counted once
        {"", 9, 0, 0, 180},
        {"ab\r\ncde", 10, 0, 300, 400},
        {"ab\ncde\r", 10, 0, 300, 600},
        {"one two three", 10, 700, 700, 400}, // "one two" is 700 wide: fits, then "three"
        {"one two three", 10, 699, 500, 600}, // "one" / "two" / "three"
        {"abcdefgh", 10, 300, 300, 600},      // a word longer than the line breaks between characters
        {"你好世界", 10, 500, 400, 400},      // full-width characters break anywhere
    };
    // Wrapping follows the same numbers: at size 10, "abcdefgh" wrapped at 300 fits three
    // characters a line, "abc" / "def" / "gh", so three lines of 200 give 600. A trailing "\r"
    // still ends a line, so "ab\ncde\r" has three lines.
    for (const MetricCase& c : cases) {
        const TextExtent e = measure(c.text, c.size, c.wrap);
        EXPECT_FLOAT_EQ(e.width, c.width) << c.text << " wrapped at " << c.wrap;
        EXPECT_FLOAT_EQ(e.height, c.height) << c.text << " wrapped at " << c.wrap;
    }
}

// A window whose design gives Word a 14.25-point font with AutoSize on, and gives Chinese a fixed
// box 600 wide holding six full-width characters.
class LabelWindow : public Form {
public:
    explicit LabelWindow(Application& app) : Form(app, u"Labels") {}
    Label Word{this, u"Word"};
    Label Chinese{this, u"Chinese"};
    Image Image1{this, u"Image1"};
    PictureBox Picture1{this, u"Picture1"};

private:
    void design() override {
        Word.setFontSize(14.25f);
        Word.setAutoSize(true);
        Chinese.Move(0, 0, 600, 100);
        Chinese.setCaption(u"你好世界朋友");
    }
};

using AutoSize = HeadlessTest;

TEST_F(AutoSize, AutoSizedLabelsTakeTheirSizeFromTheBackendsMeasure) {
    LabelWindow win(app);
    // At 14.25 points each half-width character is 142.5 twips wide and a line is 285 high.
    EXPECT_FLOAT_EQ(win.Word.Width(), 4 * 142.5f); // its name, "Word", until a caption is set
    win.Word.setCaption(u"don't");
    EXPECT_FLOAT_EQ(win.Word.Width(), 5 * 142.5f);
    EXPECT_FLOAT_EQ(win.Word.Height(), 285);
    win.Word.setFontSize(9);
    EXPECT_FLOAT_EQ(win.Word.Width(), 450);
    // Turning AutoSize off freezes the size, so the longer caption set afterwards keeps the width
    // of 450 set while it was on.
    win.Word.setAutoSize(false);
    win.Word.setCaption(u"a much longer caption");
    EXPECT_FLOAT_EQ(win.Word.Width(), 450); // no longer auto-sized

    // A wrapping auto-sized label keeps its width and grows in height.
    Label& c = win.Chinese;
    c.setFontSize(10);
    c.setWordWrap(true);
    c.setAutoSize(true);
    // Six full-width characters at 10 points are 200 each, so 600 holds three a line and two lines
    // give 400; at 1200 all six fit on one line of 200.
    EXPECT_FLOAT_EQ(c.Width(), 600);
    EXPECT_FLOAT_EQ(c.Height(), 400);
    c.setWidth(1200);
    EXPECT_FLOAT_EQ(c.Height(), 200);
}

// Writes the given bytes to the file exactly as listed, in binary mode, replacing any file already
// there.
void writeBytes(const std::filesystem::path& p, std::initializer_list<unsigned char> bytes) {
    std::ofstream out(p, std::ios::binary);
    for (unsigned char b : bytes)
        out.put(static_cast<char>(b));
}

struct PictureFiles : HeadlessTest {
    // The process's own: CTest runs the cases of this fixture in processes side by side.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tavrimo_forms_pictures-" + std::to_string(getpid()));
    PictureFiles() {
        std::filesystem::create_directories(dir);
        // 32 x 16 BMP (info header of 40 bytes), 10 x 7 GIF, 3 x 300 PNG, a text file.
        writeBytes(dir / "a.bmp", {'B', 'M', 0, 0,  0, 0, 0, 0,    0,    0,    54,   0, 0, 0,  40,
                                   0,   0,   0, 32, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0xFF, 1, 0, 24, 0});
        writeBytes(dir / "b.gif", {'G', 'I', 'F', '8', '9', 'a', 10, 0, 7, 0, 0, 0, 0});
        writeBytes(dir / "c.png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0,  0, 0, 13, 'I', 'H', 'D',
                                   'R',  0,   0,   0,   3,    0,    0,    1,    44, 8, 6, 0,  0,   0});
        writeBytes(dir / "d.txt", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '.', '.', '.',
                                   '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.', '.'});
    }
    // Removes the directory and every file in it when the case ends.
    ~PictureFiles() override { std::filesystem::remove_all(dir); }
    rt::Text path(const char* name) const { return rt::fromUtf8((dir / name).string()); }
};

TEST_F(PictureFiles, PictureHeadersGiveThePixelSize) {
    auto bmp = app.LoadPicture(path("a.bmp"));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp.value.widthPx(), 32);
    EXPECT_EQ(bmp.value.heightPx(), 16); // a top-down bitmap has a negative height
    auto gif = app.LoadPicture(path("b.gif"));
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif.value.widthPx(), 10);
    EXPECT_EQ(gif.value.heightPx(), 7);
    auto png = app.LoadPicture(path("c.png"));
    ASSERT_TRUE(png);
    EXPECT_EQ(png.value.widthPx(), 3);
    EXPECT_EQ(png.value.heightPx(), 300);
    // A file that exists but has no picture header gives InvalidPicture, a missing file gives
    // FileNotFound, and an empty path gives an empty picture value.
    EXPECT_EQ(app.LoadPicture(path("d.txt")).status.code(), ErrorCode::InvalidPicture);
    EXPECT_EQ(app.LoadPicture(path("none.bmp")).status.code(), ErrorCode::FileNotFound);
    EXPECT_TRUE(app.LoadPicture(u"").value.empty());
}

TEST_F(PictureFiles, AnImageWithoutStretchHasItsPicturesNaturalSizeAtTheScreensScale) {
    LabelWindow win(app);
    // Picture is set here through the generic property call with a file path; without Stretch the
    // image takes the picture's pixel size at 15 twips a pixel, 32 × 15 = 480 by 16 × 15 = 240.
    ASSERT_TRUE(win.Image1.set(u"Picture", Value(path("a.bmp"))));
    EXPECT_FLOAT_EQ(win.Image1.Width(), 32 * 15);
    EXPECT_FLOAT_EQ(win.Image1.Height(), 16 * 15);
    win.Image1.setStretch(true);
    win.Image1.Move(0, 0, 1000, 1000);
    EXPECT_FLOAT_EQ(win.Image1.Width(), 1000);
    // At 120 dpi a pixel is 1440 / 120 = 12 twips; turning Stretch off again works out the natural
    // size at the new scale, 384 by 192.
    backend.setDpi(120);
    win.Image1.setStretch(false);
    EXPECT_FLOAT_EQ(win.Image1.Width(), 32 * 12);
    EXPECT_FLOAT_EQ(win.Image1.Height(), 16 * 12);
    // The Picture property reads back as the path it was loaded from.
    EXPECT_EQ(win.Image1.get(u"Picture").value.toText(), path("a.bmp"));

    win.Picture1.setAutoSize(true);
    win.Picture1.setPicture(win.Image1.Picture());
    EXPECT_FLOAT_EQ(win.Picture1.Width(), 32 * 12 + 2 * 2 * 12); // the picture plus the 2-pixel border
    // ScaleWidth is the inside width: the picture alone, without the border.
    EXPECT_FLOAT_EQ(win.Picture1.ScaleWidth(), 32 * 12);
}

// The headless screen starts at 96 dpi and 1280 pixels wide. A pixel is 1440 / dpi twips, so 144
// dpi gives 10 twips and a scale of 96 / 144.
TEST_F(HeadlessTest, ScreenFactsFollowTheBackend) {
    EXPECT_EQ(app.screen().dpi(), 96);
    EXPECT_FLOAT_EQ(app.screen().TwipsPerPixelX(), 15);
    EXPECT_FLOAT_EQ(app.screen().Width(), 1280 * 15);
    EXPECT_FLOAT_EQ(app.screen().scale(), 1);
    backend.setDpi(144);
    backend.setScreenSize(1920, 1080);
    EXPECT_FLOAT_EQ(app.screen().scale(), 0.6666667f);
    EXPECT_FLOAT_EQ(app.screen().Height(), 1080 * 10);
    backend.setWorkArea(0, 0, 1920, 1040); // a 40-pixel taskbar at the bottom
    EXPECT_FLOAT_EQ(app.screen().workHeight(), 1040 * 10);
    // A dpi of 0 leaves the scale at 1.
    backend.setDpi(0);
    EXPECT_FLOAT_EQ(app.screen().scale(), 1);
    // The cursor is reported in twips at the dpi in force when it is read: 100 pixels at 96 dpi is
    // 1500.
    backend.setCursorPosition(100, 50);
    backend.setDpi(96);
    EXPECT_FLOAT_EQ(app.screen().cursorX(), 1500);
}

} // namespace
} // namespace formstest
