#include "desktop_image_picker.h"

#include "core/utils/console.h"
#include "core/utils/signal_wait.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusMetaType>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QRandomGenerator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>

namespace {

const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString fileChooserInterface = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString pickerTitle = QStringLiteral("Pilih gambar");
// The portal waits for the user, not for the call: its answer to the call
// itself (the request's handle) comes at once, or there is no portal.
constexpr int portalCallTimeoutMs = 10000;

// One filter of the portal's file chooser: a name and (kind, pattern)
// pairs, kind 0 a glob and 1 a MIME type. D-Bus type (sa(us)).
struct PortalFilter
{
    QString name;
    QList<QPair<uint, QString>> patterns;
};

QDBusArgument& operator<<(QDBusArgument& argument, const PortalFilter& filter)
{
    argument.beginStructure();
    argument << filter.name;
    argument.beginArray(qMetaTypeId<QPair<uint, QString>>());
    for (const auto& [kind, pattern] : filter.patterns) {
        argument.beginStructure();
        argument << kind << pattern;
        argument.endStructure();
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFilter& filter)
{
    argument.beginStructure();
    argument >> filter.name;
    argument.beginArray();
    filter.patterns.clear();
    while (!argument.atEnd()) {
        QPair<uint, QString> pattern;
        argument.beginStructure();
        argument >> pattern.first >> pattern.second;
        argument.endStructure();
        filter.patterns << pattern;
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(PortalFilter)

namespace {

// The answer of one portal request (its Response signal): 0 chosen,
// 1 cancelled, 2 ended otherwise. Kept from the moment the call is sent, so
// an answer that comes before the wait begins is not lost.
class PortalAnswer : public QObject
{
    Q_OBJECT
public:
    bool answered = false;
    uint response = 2;
    QVariantMap results;

public slots:
    void onResponse(uint code, const QVariantMap& values)
    {
        if (answered)
            return;
        answered = true;
        response = code;
        results = values;
        emit done();
    }

signals:
    void done();
};

// The path the portal gives a request made with `token` by the
// connection `bus` (so the answer can be listened for before asking).
QString requestPath(const QDBusConnection& bus, const QString& token)
{
    QString sender = bus.baseService();
    if (sender.startsWith(u':'))
        sender.remove(0, 1);
    sender.replace(u'.', u'_');
    return portalPath + QStringLiteral("/request/") + sender + u'/' + token;
}

QVariantMap fileChooserOptions(bool multiple, const QString& token)
{
    qDBusRegisterMetaType<QPair<uint, QString>>();
    qDBusRegisterMetaType<PortalFilter>();
    qDBusRegisterMetaType<QList<PortalFilter>>();
    const QList<PortalFilter> filters{
        {QStringLiteral("Gambar"),
         {{1u, QStringLiteral("image/jpeg")}, {1u, QStringLiteral("image/png")}, {1u, QStringLiteral("image/webp")},
          {1u, QStringLiteral("image/bmp")}, {1u, QStringLiteral("image/gif")}}}};
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("multiple"), multiple);
    options.insert(QStringLiteral("modal"), true);
    options.insert(QStringLiteral("accept_label"), QStringLiteral("Pilih"));
    options.insert(QStringLiteral("filters"), QVariant::fromValue(filters));
    // A byte string with its terminating zero.
    QByteArray folder = DesktopImagePicker::startFolder().toLocalFile().toUtf8();
    folder.append('\0');
    options.insert(QStringLiteral("current_folder"), folder);
    return options;
}

// Turns the dialog's accepted and rejected signals into one awaitable.
// Qt's dialog looks for a typed name in its current folder only, so a full
// path typed or pasted into the name field found nothing and left the
// accept button disabled. A path to a file is chosen as soon as it is
// complete; one to a folder opens that folder when Enter is pressed.
class TypedPathFollower : public QObject
{
    Q_OBJECT
public:
    TypedPathFollower(QObject* dialog, QObject* field) : QObject(dialog), dialog_(dialog), field_(field)
    {
        connect(field, SIGNAL(textChanged()), this, SLOT(followFile()));
        connect(field, SIGNAL(accepted()), this, SLOT(followFolder()));
    }

public slots:
    void followFile()
    {
        const QFileInfo info = typed();
        if (dialog_ && info.isAbsolute() && info.isFile()) {
            dialog_->setProperty("currentFolder", QUrl::fromLocalFile(info.absolutePath()));
            dialog_->setProperty("selectedFile", QUrl::fromLocalFile(info.absoluteFilePath()));
        }
    }
    void followFolder()
    {
        const QFileInfo info = typed();
        if (dialog_ && info.isAbsolute() && info.isDir())
            dialog_->setProperty("currentFolder", QUrl::fromLocalFile(info.absoluteFilePath()));
    }

private:
    QFileInfo typed() const
    {
        QString text = field_ ? field_->property("text").toString().trimmed() : QString();
        if (text.startsWith(u'~'))
            text.replace(0, 1, QDir::homePath());
        return QFileInfo(text);
    }

    QPointer<QObject> dialog_;
    QPointer<QObject> field_;
};

QObject* openedDialogOf(QQuickWindow& window)
{
    for (QObject* object : window.findChildren<QObject*>()) {
        if (object->inherits("QQuickFileDialogImpl"))
            return object;
    }
    return nullptr;
}

class DialogOutcome : public QObject
{
    Q_OBJECT
public:
    bool accepted = false;

public slots:
    void accept() { finish(true); }
    void reject() { finish(false); }

signals:
    void done();

private:
    void finish(bool value)
    {
        accepted = value;
        emit done();
    }
};

QQuickWindow* appWindow()
{
    if (auto* window = qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow()))
        return window;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->isVisible())
            return quick;
    }
    return nullptr;
}

QQmlEngine* engineOf(QQuickWindow* window)
{
    for (QQuickItem* item : window->contentItem()->childItems()) {
        if (QQmlEngine* engine = qmlEngine(item))
            return engine;
    }
    return nullptr;
}

// Qt's own file dialog names its name field and its filter list in English;
// its two labels are given the app's words once it is open.
void nameTheFields(QQuickWindow& window)
{
    static const std::pair<QString, QString> names[] = {
        {QStringLiteral("File name"), QStringLiteral("Nama berkas")},
        {QStringLiteral("Filter"), QStringLiteral("Jenis berkas")},
    };
    for (QQuickItem* item : window.findChildren<QQuickItem*>()) {
        if (!item->inherits("QQuickLabel"))
            continue;
        const QString text = item->property("text").toString();
        for (const auto& [english, indonesian] : names) {
            if (text == english)
                item->setProperty("text", indonesian);
        }
    }
}

// Qt's dialog is laid in the window's overlay, beside the app's root item
// rather than under it, so it does not inherit the Material colours set on
// that item (it would draw in Material's pink, with a pale selected row);
// they are copied onto it.
void dressLikeTheApp(QQuickWindow& window, QObject* dialog)
{
    QQuickItem* appRoot = nullptr;
    for (QQuickItem* item : window.contentItem()->childItems()) {
        if (qmlContext(item)) {
            appRoot = item;
            break;
        }
    }
    if (!appRoot)
        return;
    // The Material colours are looked up through the item the dialog hangs
    // from, not through the dialog itself.
    auto* dialogParent = dialog->property("parent").value<QQuickItem*>();
    const auto copy = [appRoot](const char* name, QQmlProperty to) {
        const QVariant value = QQmlProperty(appRoot, QString::fromLatin1(name), qmlContext(appRoot)).read();
        if (value.isValid() && to.isValid())
            to.write(value);
    };
    for (const char* name : {"Material.theme", "Material.primary", "Material.accent", "Material.background",
                             "Material.foreground"})
        copy(name, QQmlProperty(dialogParent, QString::fromLatin1(name), qmlContext(dialog)));
    // Its rows draw the current one from the palette: white text on a pale
    // tint by default. The app's text on a tint of its primary colour.
    copy("Material.primary", QQmlProperty(dialog, QStringLiteral("palette.highlight")));
    copy("Material.foreground", QQmlProperty(dialog, QStringLiteral("palette.highlightedText")));
}

} // namespace

QByteArray DesktopImagePicker::dialogQml()
{
    return QByteArrayLiteral("import QtQuick\n"
                             "import QtQuick.Dialogs\n"
                             "FileDialog {\n"
                             "    title: \"Pilih gambar\"\n"
                             "    acceptLabel: \"Pilih\"\n"
                             "    rejectLabel: \"Batal\"\n"
                             "    nameFilters: [\"Gambar (*.jpg *.jpeg *.png *.webp *.bmp *.gif)\"]\n"
                             "}\n");
}

QUrl DesktopImagePicker::startFolder()
{
    // A folder that is not there would send the dialog to the program's
    // working folder: then the home folder.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return QUrl::fromLocalFile(pictures);
    return QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
}

DesktopImagePicker::DesktopImagePicker(std::optional<QDBusConnection> bus, QString portal)
    : bus_(bus ? *bus : QDBusConnection::sessionBus()), portal_(std::move(portal))
{
}

QCoro::Task<std::optional<QStringList>> DesktopImagePicker::pickWithPortal(bool multiple)
{
    if (!bus_.isConnected())
        co_return std::nullopt;
    const QString token = QStringLiteral("tavelin%1").arg(QRandomGenerator::global()->generate());
    PortalAnswer answer;
    const QString expectedPath = requestPath(bus_, token);
    bus_.connect(QString(), expectedPath, requestInterface, QStringLiteral("Response"), &answer,
                 SLOT(onResponse(uint, QVariantMap)));

    QString parentWindow;
    if (QQuickWindow* window = appWindow(); window && QGuiApplication::platformName() == QLatin1String("xcb"))
        parentWindow = QStringLiteral("x11:") + QString::number(window->winId(), 16);
    QDBusMessage call =
        QDBusMessage::createMethodCall(portal_, portalPath, fileChooserInterface, QStringLiteral("OpenFile"));
    call << parentWindow << pickerTitle << fileChooserOptions(multiple, token);
    QDBusPendingCallWatcher watcher(bus_.asyncCall(call, portalCallTimeoutMs));
    co_await nextEmission(&watcher, &QDBusPendingCallWatcher::finished);

    const QDBusPendingReply<QDBusObjectPath> reply = watcher;
    if (reply.isError()) {
        bus_.disconnect(QString(), expectedPath, requestInterface, QStringLiteral("Response"), &answer,
                        SLOT(onResponse(uint, QVariantMap)));
        co_return std::nullopt;
    }
    // An older portal may answer on a path of its own choosing.
    const QString handle = reply.value().path();
    if (handle != expectedPath)
        bus_.connect(QString(), handle, requestInterface, QStringLiteral("Response"), &answer,
                     SLOT(onResponse(uint, QVariantMap)));
    if (!answer.answered)
        co_await nextEmission(&answer, &PortalAnswer::done);
    for (const QString& path : {expectedPath, handle})
        bus_.disconnect(QString(), path, requestInterface, QStringLiteral("Response"), &answer,
                        SLOT(onResponse(uint, QVariantMap)));

    QStringList chosen;
    if (answer.response != 0)
        co_return chosen;
    for (const QString& uri : answer.results.value(QStringLiteral("uris")).toStringList()) {
        const QUrl url(uri);
        if (url.isLocalFile())
            chosen << url.toLocalFile();
    }
    co_return chosen;
}

QCoro::Task<QStringList> DesktopImagePicker::pickWithDialog(bool multiple)
{
    QQuickWindow* window = appWindow();
    QQmlEngine* engine = window ? engineOf(window) : nullptr;
    if (!engine) {
        console::line(QStringLiteral("[ImagePicker] no window to open the file dialog over"));
        co_return QStringList();
    }
    QQmlComponent component(engine);
    component.setData(dialogQml(), QUrl(QStringLiteral("qrc:/host/ImageFileDialog.qml")));
    QPointer<QObject> dialog = component.createWithInitialProperties({
        {QStringLiteral("parentWindow"), QVariant::fromValue<QObject*>(window)},
        {QStringLiteral("fileMode"), multiple ? 2 : 0},  // OpenFiles : OpenFile
        {QStringLiteral("currentFolder"), startFolder()},
    });
    if (!dialog) {
        console::line(QStringLiteral("[ImagePicker] file dialog: ") + component.errorString());
        co_return QStringList();
    }
    // Set once the dialog is made: given with the others it is taken before
    // the dialog knows its options and lost.
    DialogOutcome outcome;
    QObject::connect(dialog, SIGNAL(accepted()), &outcome, SLOT(accept()));
    QObject::connect(dialog, SIGNAL(rejected()), &outcome, SLOT(reject()));
    QObject::connect(dialog, &QObject::destroyed, &outcome, &DialogOutcome::reject);
    QMetaObject::invokeMethod(dialog, "open");
    if (QObject* opened = openedDialogOf(*window)) {
        dressLikeTheApp(*window, opened);
        nameTheFields(*window);
        if (QObject* field = opened->findChild<QObject*>(QStringLiteral("fileNameTextField")))
            new TypedPathFollower(opened, field);
    }
    co_await nextEmission(&outcome, &DialogOutcome::done);

    QStringList chosen;
    if (outcome.accepted && dialog) {
        for (const QUrl& url : dialog->property("selectedFiles").value<QList<QUrl>>())
            chosen << url.toLocalFile();
    }
    if (dialog)
        dialog->deleteLater();
    co_return chosen;
}

QCoro::Task<QStringList> DesktopImagePicker::pickImages(ImagePickOptions options)
{
    QStringList chosen;
    const std::optional<QStringList> fromPortal = co_await pickWithPortal(options.multiple);
    if (fromPortal)
        chosen = *fromPortal;
    else
        chosen = co_await pickWithDialog(options.multiple);

    const QString folder = image_picking::temporaryFolder();
    QStringList prepared;
    for (const QString& path : chosen) {
        if (const auto file = image_picking::prepare(path, options, folder))
            prepared << *file;
        else
            console::line(QStringLiteral("[ImagePicker] cannot read the chosen picture"));
    }
    co_return prepared;
}

#include "desktop_image_picker.moc"
