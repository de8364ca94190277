/*
 * Loads the host's names and window settings from JSON resources built into the program. Each
 * get() parses its file at the first call and hands out the same object afterwards, so callers may
 * keep the reference.
 */
#include "host_identity.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
QJsonObject readJson(const QString& path)
{
    QFile file(path);
    // qFatal ends the program, so callers need no check; text that is not a JSON object instead
    // yields an empty object.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing host resource %s", qPrintable(path));
    return QJsonDocument::fromJson(file.readAll()).object();
}
} // namespace

const HostIdentity& HostIdentity::get()
{
    // Initialised once, even when threads call at the same time.
    static const HostIdentity identity = [] {
        const auto json = readJson(QStringLiteral(":/host/identity.json"));
        HostIdentity id;
        // A missing or non-string key becomes an empty string without any message.
        id.organizationName = json.value(QStringLiteral("organization_name")).toString();
        id.organizationDomain = json.value(QStringLiteral("organization_domain")).toString();
        id.applicationName = json.value(QStringLiteral("application_name")).toString();
        id.bundleIdentifier = json.value(QStringLiteral("bundle_identifier")).toString();
        id.keychainService = json.value(QStringLiteral("keychain_service")).toString();
        id.singleInstanceSocket = json.value(QStringLiteral("single_instance_socket")).toString();
        id.urlScheme = json.value(QStringLiteral("url_scheme")).toString();
        return id;
    }();
    return identity;
}

const MainInterface& MainInterface::get()
{
    static const MainInterface ui = [] {
        const auto json = readJson(QStringLiteral(":/host/main_interface.json"));
        const auto frame = json.value(QStringLiteral("frame")).toObject();
        MainInterface result;
        result.windowTitle = json.value(QStringLiteral("window_title")).toString();
        // Missing numbers read as 0, so an absent frame gives a rectangle of zero size.
        result.frame = QRect(frame.value(QStringLiteral("x")).toInt(), frame.value(QStringLiteral("y")).toInt(),
                             frame.value(QStringLiteral("width")).toInt(), frame.value(QStringLiteral("height")).toInt());
        return result;
    }();
    return ui;
}
