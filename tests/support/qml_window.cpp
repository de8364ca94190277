/*
 * Shows QML in a real window for tests and offers helpers to find items, read accessible names,
 * save screenshots and record log messages. RootViewWindow::open() loads the application's root
 * view, attaches the theme and waits for exposure; showOnly() then navigates within it.
 * QmlTextWindow::load() does the same for QML given as text. Both parent the created item to the
 * window by hand and size it explicitly.
 */
#include "qml_window.h"

#include "core/navigation/page_stack_view.h"
#include "core/navigation/qml_navigator.h"
#include "core/theme/app_theme_object.h"
#include "main/app_root.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QTest>

namespace {

// The message handler is a plain function without a context argument, so it reaches the active
// recorder through this pointer.
MessageRecorder* recording = nullptr;

void record(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Recorded messages are not passed on to the previous handler, so nothing is printed while a
    // recorder lives.
    if (recording && type != QtDebugMsg && type != QtInfoMsg && !isAnimationDriverNote(text))
        recording->messages << text;
}

AppThemeObject* themeSingleton(QQmlEngine& engine)
{
    return engine.singletonInstance<AppThemeObject*>(qmlTypeId("Tavelin", 1, 0, "Theme"));
}

} // namespace

bool isAnimationDriverNote(const QString& text)
{
    return text.startsWith(QLatin1String("QUnifiedTimer::stopAnimationDriver"));
}

MessageRecorder::MessageRecorder()
{
    // A second recorder would take over the pointer, and its end would leave the first one without
    // messages.
    if (recording)
        qFatal("one message recorder at a time");
    recording = this;
    previous_ = qInstallMessageHandler(record);
}

MessageRecorder::~MessageRecorder()
{
    // The earlier handler goes back in before the pointer is cleared.
    qInstallMessageHandler(previous_);
    recording = nullptr;
}

namespace qml_items {

QString accessibleName(QQuickItem* item)
{
    // An item without a QML context of its own borrows the nearest ancestor's, which the
    // expression needs to resolve the name Accessible. The item stays the scope object, so the
    // name read is its own.
    QQmlContext* context = nullptr;
    for (QQuickItem* at = item; at && !context; at = at->parentItem())
        context = qmlContext(at);
    if (!context)
        return {};
    QQmlExpression name(context, item, QStringLiteral("Accessible.name"));
    return name.evaluate().toString();
}

QQuickItem* findByText(QQuickItem* root, const QString& text)
{
    // Depth first, testing each child before its descendants; the root itself is not tested.
    for (QQuickItem* child : root->childItems()) {
        if (child->isVisible() && child->property("text").toString() == text)
            return child;
        if (QQuickItem* found = findByText(child, text))
            return found;
    }
    return nullptr;
}

QQuickItem* findByName(QQuickItem* root, const QString& name)
{
    for (QQuickItem* child : root->childItems()) {
        // Unlike findByText(), this also returns hidden items.
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = findByName(child, name))
            return found;
    }
    return nullptr;
}

QQuickItem* findVisible(QQuickItem* item, const QString& name)
{
    // Unlike the two searches above, this one tests the starting item too.
    if (item->objectName() == name && item->isVisible())
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findVisible(child, name))
            return found;
    }
    return nullptr;
}

void saveShot(QQuickWindow& window, const QString& name)
{
    // Without this variable no screenshot is taken, so calls can stay in tests at no cost.
    const QString dir = qEnvironmentVariable("TAVELIN_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    window.grabWindow().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace qml_items

QmlWindowBase::QmlWindowBase(bool printWarnings)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setOutputWarningsToStandardError(printWarnings);
    // Collected whether or not they are also printed.
    QObject::connect(&engine, &QQmlEngine::warnings, &engine, [this](const QList<QQmlError>& list) {
        for (const QQmlError& warning : list)
            warnings << warning.toString();
    });
}

QmlWindowBase::~QmlWindowBase()
{
    // setDark() leaves mode 1 or 2 behind, so mode 0 is put back. The pointer can be null when no
    // theme was found.
    if (theme)
        theme->setMode(0);
}

bool RootViewWindow::open(AppRoot& shown, QSize size)
{
    app = &shown;
    window.resize(size);
    QQmlComponent root(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Tavelin/Main.qml")));
    if (!root.isReady()) {
        error = root.errorString();
        return false;
    }
    // Passed as an initial property so that app is already set when the root's bindings are first
    // evaluated.
    object.reset(root.createWithInitialProperties({{QStringLiteral("app"), QVariant::fromValue(app)}}));
    rootItem = qobject_cast<QQuickItem*>(object.get());
    if (!rootItem) {
        error = QStringLiteral("the root view is no item: ") + root.errorString();
        return false;
    }
    app->attachTheme(engine);
    theme = themeSingleton(engine);
    if (!theme) {
        error = QStringLiteral("no Theme singleton");
        return false;
    }
    // An item is drawn only under a visual parent in the window. Its size does not follow the
    // window by itself, which is why resize() sets both.
    rootItem->setParentItem(window.contentItem());
    rootItem->setSize(QSizeF(size));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        error = QStringLiteral("the window was not exposed");
        return false;
    }
    return true;
}

void RootViewWindow::resize(QSize size)
{
    window.resize(size);
    rootItem->setSize(QSizeF(size));
}

void RootViewWindow::setDark(bool dark)
{
    // Needs a successful open() first, since theme is used unchecked.
    theme->setMode(dark ? 2 : 1);
}

PageStackView* RootViewWindow::stackView() const
{
    return rootItem ? rootItem->findChild<PageStackView*>() : nullptr;
}

QObject* RootViewWindow::showOnly(const Route& route)
{
    if (!app)
        return nullptr;
    app->navigator()->replaceAll(route);
    PageStackView* view = stackView();
    // Waits for the transition to end and a page to be current, so the state returned belongs to
    // the new page. A timeout gives null.
    if (!view || !QTest::qWaitFor([view] { return !view->busy() && view->currentItem(); }))
        return nullptr;
    return view->currentItem()->property("screenState").value<QObject*>();
}

QQuickItem* QmlTextWindow::load(const QByteArray& qml, const QUrl& url, const QVariantMap& properties, QSize size,
                                Wait wait)
{
    QQmlComponent component(&engine);
    // The URL is the base against which relative imports and file names in the text are resolved.
    component.setData(qml, url);
    if (!component.isReady()) {
        warnings << component.errorString();
        return nullptr;
    }
    object.reset(component.createWithInitialProperties(properties));
    root = qobject_cast<QQuickItem*>(object.get());
    if (!root) {
        warnings << component.errorString();
        return nullptr;
    }
    if (themeOf)
        themeOf->attachTheme(engine);
    theme = themeSingleton(engine);
    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(size));
    window.resize(size);
    window.show();
    // Activation matters for keyboard focus. Failing to get it only logs a warning and still
    // returns the root, whereas a window that is never exposed gives null.
    if (wait == Wait::Active) {
        window.requestActivate();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the window did not become active");
        return root;
    }
    return QTest::qWaitForWindowExposed(&window) ? root : nullptr;
}
