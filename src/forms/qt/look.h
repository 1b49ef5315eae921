// Colours, pictures and pointers of the forms model in Qt terms.
#pragma once

#include "forms/types.h"

#include <QColor>
#include <QCursor>
#include <QPixmap>
#include <QStringView>

namespace forms::qt {

// An RGB colour as it is; a system colour as the classic desktop paints it (the model keeps system
// colours symbolic, so the look does not follow the Linux desktop's theme).
QColor toQColor(Color color);
// The model's colour value (R + 256 G + 65536 B) of a Qt colour.
Color fromQColor(const QColor& color);

// The pixels of a picture, decoded once per file and shared; a null pixmap for an empty picture or a
// file Qt cannot decode.
QPixmap pixmapOf(const Picture& picture);

// The pointer shape of a MousePointer value (99, the custom icon, shows a hand); nullopt for 0, which
// takes the container's pointer.
std::optional<QCursor> cursorOf(int mousePointer);

// Whether the window system behind a Qt platform plugin can show a window's opacity: X11 (translucent
// where a compositor runs, opaque without a word where none does), Windows and macOS. Other platforms
// (Wayland, offscreen, minimal) cannot: a layered window stays opaque there, and the plugin is never asked.
bool showsWindowOpacity(QStringView platformName);

} // namespace forms::qt
