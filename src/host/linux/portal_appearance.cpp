#include "portal_appearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusVariant>

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
constexpr int kReadTimeoutMs = 500;
} // namespace

PortalSystemAppearance::PortalSystemAppearance(QObject* parent) : SystemAppearance(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Light until the portal answers: the first frame never waits for it.
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    read << kGroup << kKey;
    auto* call = new QDBusPendingCallWatcher(bus.asyncCall(read, kReadTimeoutMs), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* answered) {
        answered->deleteLater();
        // A change signal that came first is newer than this answer.
        if (changeSeen_)
            return;
        const QDBusMessage reply = answered->reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            setDark(valuePrefersDark(reply.arguments().first()));
    });
}

PortalSystemAppearance::~PortalSystemAppearance() = default;

bool PortalSystemAppearance::valuePrefersDark(const QVariant& value)
{
    QVariant inner = value;
    // Read answers a variant holding a variant; the signal one variant.
    for (int depth = 0; depth < 4 && inner.canConvert<QDBusVariant>() && inner.userType() == qMetaTypeId<QDBusVariant>();
         ++depth)
        inner = inner.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = inner.toUInt(&ok);
    return ok && scheme == 1;
}

void PortalSystemAppearance::onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    if (group != kGroup || key != kKey)
        return;
    changeSeen_ = true;
    setDark(valuePrefersDark(value.variant()));
}

void PortalSystemAppearance::setDark(bool dark)
{
    if (dark_ == dark)
        return;
    dark_ = dark;
    emit changed();
}
