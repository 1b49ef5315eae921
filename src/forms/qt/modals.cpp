// Modals (message boxes, popup menus, the colour and font dialogs) and moving windows and panels with
// the mouse. Each runs a nested event loop: the clock's callbacks go on meanwhile (the model holds its
// timers), and the end of the program inside the loop unwinds past it (QtBackend::afterNestedLoop).

#include "forms/qt/look.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/views.h"

#include <QApplication>
#include <QColorDialog>
#include <QEventLoop>
#include <QFontDialog>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyleHints>
#include <QTranslator>
#include <QWindow>
#include <unordered_map>

namespace forms::qt {

namespace {

QString qs(const Text& t) {
    return QString::fromStdU16String(t);
}

// The program's line breaks (CR LF) as Qt shows them.
QString plainLines(const Text& t) {
    QString s = qs(t);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

struct BoxButton {
    int answer;
    const char16_t* caption;
    QMessageBox::ButtonRole role;
};

// The buttons of a message box style, in order, with the captions of the Chinese desktop.
std::vector<BoxButton> buttonsOf(int style) {
    const BoxButton ok{vbOK, u"确定", QMessageBox::AcceptRole};
    const BoxButton cancel{vbCancel, u"取消", QMessageBox::RejectRole};
    const BoxButton abort{vbAbort, u"中止(&A)", QMessageBox::RejectRole};
    const BoxButton retry{vbRetry, u"重试(&R)", QMessageBox::AcceptRole};
    const BoxButton ignore{vbIgnore, u"忽略(&I)", QMessageBox::AcceptRole};
    const BoxButton yes{vbYes, u"是(&Y)", QMessageBox::YesRole};
    const BoxButton no{vbNo, u"否(&N)", QMessageBox::NoRole};
    switch (style & 7) {
    case vbOKCancel:
        return {ok, cancel};
    case vbAbortRetryIgnore:
        return {abort, retry, ignore};
    case vbYesNoCancel:
        return {yes, no, cancel};
    case vbYesNo:
        return {yes, no};
    case vbRetryCancel:
        return {retry, cancel};
    default:
        return {ok};
    }
}

QMessageBox::Icon iconOf(int style) {
    switch (style & 0x70) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// Adds the visible items of a menu to a Qt menu, remembering which action stands for which item.
void fillMenu(QMenu& qmenu, Menu& menu, std::unordered_map<QAction*, Menu*>& items) {
    for (Menu* item : menu.items()) {
        if (!item->alive() || !item->rawVisible()) continue;
        if (item->isSeparator()) {
            qmenu.addSeparator();
            continue;
        }
        const QString caption = qs(item->Caption());
        if (!item->items().empty()) {
            QMenu* sub = qmenu.addMenu(caption);
            sub->setEnabled(item->rawEnabled());
            fillMenu(*sub, *item, items);
            continue;
        }
        QAction* action = qmenu.addAction(caption);
        action->setEnabled(item->rawEnabled());
        if (item->Checked()) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        items.emplace(action, item);
    }
}

} // namespace

std::unique_ptr<QTranslator> QtBackend::translateQtTexts(const QLocale& locale) {
    auto translator = std::make_unique<QTranslator>();
    // "qtbase_zh_CN.qm", or the language's general file when there is none for the country.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    if (!QCoreApplication::installTranslator(translator.get())) return nullptr;
    return translator;
}

QWidget* QtBackend::dialogParent(Form* owner) const {
    if (owner && owner->isLoaded()) {
        if (QWidget* w = widgetOf(*owner); w && w->isVisible()) return w;
    }
    QWidget* active = QApplication::activeWindow();
    return active && viewOf(active) ? active : nullptr;
}

int QtBackend::messageBox(const MessageBoxRequest& request) {
    const std::vector<BoxButton> buttons = buttonsOf(request.style);
    QPointer<QMessageBox> box = new QMessageBox(dialogParent(request.owner));
    box->setWindowTitle(qs(request.title));
    box->setTextFormat(Qt::PlainText);
    box->setText(plainLines(request.prompt));
    box->setIcon(iconOf(request.style));
    std::vector<std::pair<QAbstractButton*, int>> map;
    int escape = vbOK;
    for (const BoxButton& b : buttons) {
        QPushButton* qb = box->addButton(QString::fromStdU16String(b.caption), b.role);
        map.emplace_back(qb, b.answer);
        if (b.answer == vbCancel) {
            box->setEscapeButton(qb);
            escape = vbCancel;
        }
    }
    if (buttons.size() == 1) box->setEscapeButton(map.front().first);
    const size_t def = static_cast<size_t>((request.style >> 8) & 3);
    box->setDefaultButton(static_cast<QPushButton*>(map[def < map.size() ? def : 0].first));

    box->exec();
    int answer = escape; // closed without a choice
    if (box) {
        for (const auto& [button, value] : map)
            if (box->clickedButton() == button) answer = value;
        delete box;
    }
    afterNestedLoop();
    return answer;
}

Menu* QtBackend::popupMenu(const PopupMenuRequest& request) {
    if (!request.menu) return nullptr;
    std::unordered_map<QAction*, Menu*> items;
    QPointer<QMenu> menu = new QMenu(dialogParent(request.owner));
    fillMenu(*menu, *request.menu, items);
    QAction* chosen = menu->isEmpty() ? nullptr : menu->exec(QPoint(request.xPx, request.yPx));
    Menu* item = nullptr;
    if (chosen) {
        const auto it = items.find(chosen);
        if (it != items.end()) item = it->second;
    }
    delete menu;
    afterNestedLoop();
    return item;
}

std::optional<Color> QtBackend::colorDialog(Color initial) {
    const QColor chosen = QColorDialog::getColor(toQColor(initial), dialogParent(nullptr));
    afterNestedLoop();
    if (!chosen.isValid()) return std::nullopt;
    return fromQColor(chosen);
}

std::optional<FontChoice> QtBackend::fontDialog(const FontChoice& initial) {
    QFont start;
    start.setFamilies(FontBook::familiesFor(qs(initial.name)));
    start.setPointSizeF(initial.size > 0 ? initial.size : 9);
    start.setBold(initial.bold);
    start.setItalic(initial.italic);
    start.setUnderline(initial.underline);
    start.setStrikeOut(initial.strikethrough);
    // The dialog lists the installed faces by their own family and style names and takes the first
    // style of the list when the font names none it has: preset it with the face that draws the font.
    const QFontInfo drawn(start);
    start.setFamilies({drawn.family()});
    start.setStyleName(drawn.styleName());
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, start, dialogParent(nullptr));
    afterNestedLoop();
    if (!ok) return std::nullopt;
    FontChoice out;
    out.name = chosen.family().toStdU16String();
    out.size = static_cast<float>(chosen.pointSizeF() > 0 ? chosen.pointSizeF() : initial.size);
    out.bold = chosen.bold();
    out.italic = chosen.italic();
    out.underline = chosen.underline();
    out.strikethrough = chosen.strikeOut();
    return out;
}

// ---- Moves with the mouse

namespace {

// Whether the program may move its windows itself (on Wayland only the compositor moves a window).
bool programPlacesWindows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Follows the pointer until the button is released. Nothing moves until the pointer has travelled the
// platform's drag distance from the press with the button held; from then on every move shifts the
// target by the whole travel since the press. The moves and the release are the loop's own (the program
// sees neither), so a release can never be lost to anyone else: a click ends the loop having moved
// nothing. `start` may hand the move over instead (it returns false): the loop then ends at once.
class MoveLoop final : public QObject {
public:
    MoveLoop(QPoint press, std::function<bool()> start, std::function<void(QPoint)> move)
        : start_(std::move(start)), move_(std::move(move)), press_(press) {}
    void run() {
        qApp->installEventFilter(this);
        loop_.exec();
        qApp->removeEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->buttons() == Qt::NoButton) { // a release that never came here
                loop_.quit();
                return true;
            }
            const QPoint travel = e->globalPosition().toPoint() - press_;
            if (!moving_ && travel.manhattanLength() >= QGuiApplication::styleHints()->startDragDistance()) {
                moving_ = true;
                if (!start_()) {
                    loop_.quit();
                    return true;
                }
            }
            if (moving_) move_(travel);
            return true;
        }
        case QEvent::MouseButtonRelease:
            loop_.quit();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        default:
            return false;
        }
    }

private:
    std::function<bool()> start_;
    std::function<void(QPoint)> move_;
    QPoint press_;
    bool moving_ = false;
    QEventLoop loop_;
};

} // namespace

// The program follows the pointer itself and holds it until the release: a release can then never be
// lost to a window manager that takes the pointer late, which would leave the window glued to it.
void QtBackend::moveWithMouse(Control& target) {
    QWidget* w = widgetOf(target);
    if (!w || ended_) return;
    if (target.kind() != ControlKind::Form && target.kind() != ControlKind::PictureBox) return;
    if (QGuiApplication::mouseButtons() == Qt::NoButton) return; // no press to follow
    QPointer<QWidget> guard(w);
    w->grabMouse();
    if (target.kind() == ControlKind::Form) {
        const QPoint origin = w->pos();
        // Where only the window system moves windows, it takes the move over once it is a drag.
        auto start = [&] {
            if (programPlacesWindows()) return true;
            QWindow* window = guard ? guard->windowHandle() : nullptr;
            return !(window && window->startSystemMove());
        };
        MoveLoop loop(lastPressGlobal_, start, [&](QPoint travel) {
            if (guard) guard->move(origin + travel);
        });
        loop.run();
    } else {
        auto& panel = static_cast<PictureBox&>(target);
        const float left = panel.rawLeft();
        const float top = panel.rawTop();
        MoveLoop loop(
            lastPressGlobal_, [] { return true; },
            [&, left, top](QPoint travel) {
                if (!panel.alive() || !panel.form().isLoaded()) return;
                deliver([&] {
                    panel.Move(static_cast<float>(left + travel.x() * tppX_),
                               static_cast<float>(top + travel.y() * tppY_));
                });
            });
        loop.run();
    }
    if (guard) guard->releaseMouse();
    afterNestedLoop();
}

} // namespace forms::qt
