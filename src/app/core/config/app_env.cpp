/*
 * Turns environment text into a key-value table held in one process-wide state, and answers
 * lookups from that table first and from a JSON resource of defaults second. One of the load
 * functions has to run before the named getters, because they all go through get(), which throws
 * until the loaded flag is set. The defaults need no load: they are read on first use and kept
 * apart, so reset() leaves them in place.
 */
#include "app_env.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

struct EnvState
{
    bool loaded = false;
    QHash<QString, QString> values;
};

EnvState& state()
{
    static EnvState env;
    return env;
}

const QHash<QString, QString>& defaults()
{
    // Runs once per process. If the file can't be opened, the empty table is kept too, so every
    // default is then empty and no error is raised. A JSON value that is not a string is stored as
    // an empty string.
    static const QHash<QString, QString> values = [] {
        QHash<QString, QString> result;
        QFile file(AppEnv::defaultsPath());
        if (!file.open(QIODevice::ReadOnly))
            return result;
        const auto object = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = object.begin(); it != object.end(); ++it)
            result.insert(it.key(), it.value().toString());
        return result;
    }();
    return values;
}

QString keyOrDefault(const QString& key)
{
    // A key present with an empty value, such as "KEY=", counts as set and hides the default.
    return AppEnv::get(key).value_or(AppEnv::defaultValue(key));
}

} // namespace

QString AppEnv::assetPath()
{
    return u":/config/.env"_s;
}

QString AppEnv::defaultsPath()
{
    return u":/config/env_defaults.json"_s;
}

void AppEnv::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppEnvError(u"environment file not found: "_s + path);
    loadFromText(file.readAll());
}

void AppEnv::loadFromText(const QByteArray& text)
{
    // Text of nothing but "#" comments passes this test and loads as an empty table.
    if (text.trimmed().isEmpty())
        throw AppEnvError(u"environment file is empty"_s);
    state().values = parse(text);
    state().loaded = true;
}

bool AppEnv::isLoaded()
{
    return state().loaded;
}

void AppEnv::reset()
{
    state() = EnvState{};
}

QHash<QString, QString> AppEnv::parse(const QByteArray& text)
{
    QHash<QString, QString> result;
    const auto lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (const auto& rawLine : lines) {
        QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1String("export ")))
            line = line.mid(7).trimmed();
        const auto equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        QString value = line.mid(equals + 1).trimmed();
        // The length check keeps a lone quote as it is; it would otherwise match itself as both
        // ends.
        if (value.size() >= 2) {
            const QChar first = value.front();
            if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
                value = value.mid(1, value.size() - 2);
        }
        if (!key.isEmpty())
            result.insert(key, value);
    }
    return result;
}

std::optional<QString> AppEnv::get(const QString& key)
{
    const auto& env = state();
    if (!env.loaded)
        throw AppEnvError(u"environment not initialised"_s);
    if (auto it = env.values.constFind(key); it != env.values.constEnd())
        return *it;
    return std::nullopt;
}

QString AppEnv::defaultValue(const QString& key)
{
    return defaults().value(key);
}

QString AppEnv::webBaseUrl()
{
    return keyOrDefault(u"WEB_BASE_URL"_s);
}

QString AppEnv::reverbHost()
{
    return keyOrDefault(u"REVERB_HOST"_s);
}

QString AppEnv::reverbScheme()
{
    return keyOrDefault(u"REVERB_SCHEME"_s);
}

QString AppEnv::reverbAppKey()
{
    return keyOrDefault(u"REVERB_APP_KEY"_s);
}

int AppEnv::reverbPort()
{
    const QString key = u"REVERB_PORT"_s;
    bool ok = false;
    const int port = keyOrDefault(key).toInt(&ok, 10);
    if (ok)
        return port;
    // Gives 0 if the default is not a number either.
    return defaultValue(key).toInt();
}

QString AppEnv::pinnedCertSha256()
{
    return keyOrDefault(u"PINNED_CERT_SHA256"_s);
}
