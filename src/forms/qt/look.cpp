/*
 * Converts the forms model's colours, pictures and pointer values to Qt objects, and tells which
 * Qt platforms can show window opacity. Colours and cursors are pure lookups; pixmapOf alone keeps
 * state, a cache of decoded files that lives for the whole run.
 */
#include "forms/qt/look.h"

#include <QHash>
#include <QString>

namespace forms::qt {

QColor toQColor(Color c) {
    // A system colour is chosen by its low byte; an index not listed falls back to the button-face
    // grey (240, 240, 240).
    if (rt::isSystemColor(c)) {
        switch (c & 0xFFu) {
        case 0x00:
            return {200, 200, 200}; // scroll bars
        case 0x01:
            return {0, 0, 0}; // desktop
        case 0x05:
            return {255, 255, 255}; // window background
        case 0x06:
            return {100, 100, 100}; // window frame
        case 0x08:
            return {0, 0, 0}; // window text
        case 0x0D:
            return {51, 153, 255}; // highlight
        case 0x0E:
            return {255, 255, 255}; // highlight text
        case 0x0F:
            return {240, 240, 240}; // button face
        case 0x10:
            return {160, 160, 160}; // button shadow
        case 0x11:
            return {109, 109, 109}; // grey text
        case 0x12:
            return {0, 0, 0}; // button text
        case 0x14:
            return {255, 255, 255}; // button highlight
        case 0x15:
            return {105, 105, 105}; // 3D dark shadow
        case 0x16:
            return {227, 227, 227}; // 3D light
        case 0x17:
            return {0, 0, 0}; // tooltip text
        case 0x18:
            return {255, 255, 225}; // tooltip background
        default:
            return {240, 240, 240};
        }
    }
    // Red sits in the low byte, so the value 0x0000FF gives (255, 0, 0).
    return {rt::redOf(c), rt::greenOf(c), rt::blueOf(c)};
}

Color fromQColor(const QColor& color) {
    // Alpha is dropped, since the model's colour has no transparency.
    return rt::RGB(color.red(), color.green(), color.blue());
}

QPixmap pixmapOf(const Picture& picture) {
    if (picture.empty()) return {};
    // Keyed by file path. Entries are never removed, and a file Qt cannot decode is cached as a
    // null pixmap too, so each path is read from disk at most once per run. QPixmap shares its
    // pixel data, so returning copies costs little.
    static QHash<QString, QPixmap> cache;
    const QString file = QString::fromStdU16String(picture.file().u16string());
    const auto it = cache.constFind(file);
    if (it != cache.constEnd()) return *it;
    QPixmap pixmap(file);
    cache.insert(file, pixmap);
    return pixmap;
}

std::optional<QCursor> cursorOf(int pointer) {
    // The unnamed values map straight to Qt shapes; 5 and vbSizeAll both give the four-way size
    // pointer. Any value not listed yields nullopt, and the caller then keeps the container's
    // pointer.
    switch (pointer) {
    case vbArrow:
        return QCursor(Qt::ArrowCursor);
    case vbCrosshair:
        return QCursor(Qt::CrossCursor);
    case vbIbeam:
        return QCursor(Qt::IBeamCursor);
    case 4:
        return QCursor(Qt::ArrowCursor); // icon
    case 5:
        return QCursor(Qt::SizeAllCursor);
    case 6:
        return QCursor(Qt::SizeBDiagCursor);
    case 7:
        return QCursor(Qt::SizeVerCursor);
    case 8:
        return QCursor(Qt::SizeFDiagCursor);
    case 9:
        return QCursor(Qt::SizeHorCursor);
    case 10:
        return QCursor(Qt::UpArrowCursor);
    case vbHourglass:
        return QCursor(Qt::WaitCursor);
    case vbNoDrop:
        return QCursor(Qt::ForbiddenCursor);
    case 13:
        return QCursor(Qt::BusyCursor);
    case vbArrowQuestion:
        return QCursor(Qt::WhatsThisCursor);
    case vbSizeAll:
        return QCursor(Qt::SizeAllCursor);
    case vbCustom:
        return QCursor(Qt::PointingHandCursor);
    default:
        return std::nullopt;
    }
}

bool showsWindowOpacity(QStringView platformName) {
    // The names are compared exactly and case-sensitively, so a plugin such as "wayland" or
    // "offscreen" gets false.
    return platformName == u"xcb" || platformName == u"windows" || platformName == u"cocoa";
}

} // namespace forms::qt
