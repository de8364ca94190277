#pragma once

// Windows for the QML tests: the app's root view (Main.qml over an AppRoot)
// or a QML text of the test's own, in a real window with the app's theme,
// and the warnings reported meanwhile.
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSize>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class AppRoot;
class AppThemeObject;
class PageStackView;
class QQuickItem;
struct Route;

// Qt's own note when an animation stops between two frames, which a loaded
// machine produces at random ("QUnifiedTimer::stopAnimationDriver: driver is
// not running"): not a fault of the page, so no recorder keeps it.
bool isAnimationDriverNote(const QString& text);

// Records what Qt reports above debug and info (QML's warnings among them)
// while it lives, but for the animation driver's note; the handler before
// it comes back when it goes. One at a time.
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QStringList messages;

    QString joined() const { return messages.join(u'\n'); }

private:
    QtMessageHandler previous_ = nullptr;
};

namespace qml_items {

// The first visible item below `root` whose `text` is `text`.
QQuickItem* findByText(QQuickItem* root, const QString& text);
// The first item below `root` named `name`, shown or not.
QQuickItem* findByName(QQuickItem* root, const QString& name);
// The first visible item named `name`: `item` itself or one below it
// (delegates of a view are not its QObject children).
QQuickItem* findVisible(QQuickItem* item, const QString& name);
// The `Accessible.name` an item declares (empty when it declares none),
// read in the QML context of the item or of its nearest ancestor.
QString accessibleName(QQuickItem* item);
// Saves the window's frame as <name>.png when TAVELIN_SHOT_DIR is set.
void saveShot(QQuickWindow& window, const QString& name);

} // namespace qml_items

// What both windows hold: the engine, the window and the object shown in
// it, the theme, and the engine's warnings.
class QmlWindowBase
{
public:
    ~QmlWindowBase();  // the theme back to the system's mode
    QmlWindowBase(const QmlWindowBase&) = delete;
    QmlWindowBase& operator=(const QmlWindowBase&) = delete;

    QStringList warnings;  // before the engine: it outlives the engine's last warning
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> object;
    AppThemeObject* theme = nullptr;

protected:
    explicit QmlWindowBase(bool printWarnings);
};

// The root view of an app in a window. The QML engine's warnings are kept in
// `warnings` and still reach the message handler.
class RootViewWindow : public QmlWindowBase
{
public:
    RootViewWindow() : QmlWindowBase(true) {}

    // Loads the root view over `app`, attaches the theme and shows the window
    // at `size`; false (and `error`) when it does not come up.
    bool open(AppRoot& app, QSize size);
    void resize(QSize size);
    void setDark(bool dark);
    PageStackView* stackView() const;
    // Replaces every page by `route` and waits until its page stands alone:
    // that page's state, or null (none, or no page).
    QObject* showOnly(const Route& route);

    AppRoot* app = nullptr;
    QQuickItem* rootItem = nullptr;
    QString error;
};

// A QML text of the test's own in a window. The QML engine's warnings (and
// a load failure) are kept in `warnings`, not printed. Given an app, the
// text is drawn in that app's theme.
class QmlTextWindow : public QmlWindowBase
{
public:
    enum class Wait { Exposed, Active };

    explicit QmlTextWindow(AppRoot* themeOf = nullptr) : QmlWindowBase(false), themeOf(themeOf) {}

    // Makes `qml`, named `url`, with `properties`, and shows it filling a
    // window of `size`; null when it cannot be made or shown.
    QQuickItem* load(const QByteArray& qml, const QUrl& url, const QVariantMap& properties, QSize size,
                     Wait wait = Wait::Exposed);

    AppRoot* themeOf = nullptr;
    QQuickItem* root = nullptr;
};
