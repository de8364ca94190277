#include "desktop_image_picker.h"

#include "core/utils/console.h"
#include "core/utils/signal_wait.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>

namespace {

// Turns the dialog's accepted and rejected signals into one awaitable.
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

} // namespace

QByteArray DesktopImagePicker::dialogQml()
{
    return QByteArrayLiteral("import QtQuick\n"
                             "import QtQuick.Dialogs\n"
                             "FileDialog {\n"
                             "    title: \"Pilih gambar\"\n"
                             "    nameFilters: [\"Gambar (*.jpg *.jpeg *.png *.webp *.bmp *.gif)\"]\n"
                             "}\n");
}

QUrl DesktopImagePicker::startFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QUrl::fromLocalFile(pictures.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::HomeLocation)
                                                  : pictures);
}

QCoro::Task<QStringList> DesktopImagePicker::pickImages(ImagePickOptions options)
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
        {QStringLiteral("currentFolder"), startFolder()},
        {QStringLiteral("fileMode"), options.multiple ? 2 : 0},  // OpenFiles : OpenFile
    });
    if (!dialog) {
        console::line(QStringLiteral("[ImagePicker] file dialog: ") + component.errorString());
        co_return QStringList();
    }
    DialogOutcome outcome;
    QObject::connect(dialog, SIGNAL(accepted()), &outcome, SLOT(accept()));
    QObject::connect(dialog, SIGNAL(rejected()), &outcome, SLOT(reject()));
    QObject::connect(dialog, &QObject::destroyed, &outcome, &DialogOutcome::reject);
    QMetaObject::invokeMethod(dialog, "open");
    co_await nextEmission(&outcome, &DialogOutcome::done);

    QStringList chosen;
    if (outcome.accepted && dialog) {
        for (const QUrl& url : dialog->property("selectedFiles").value<QList<QUrl>>())
            chosen << url.toLocalFile();
    }
    if (dialog)
        dialog->deleteLater();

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
