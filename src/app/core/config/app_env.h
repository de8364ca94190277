#pragma once

#include "core/utils/app_exception.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// The environment file was not loaded yet, or could not be loaded.
class AppEnvError : public AppException
{
public:
    using AppException::AppException;
};

// The app's configuration: the environment file shipped as an asset (".env"),
// read once at start. Keys the file leaves out take the built-in defaults of
// the defaults file shipped beside it (env_defaults.json).
class AppEnv
{
public:
    AppEnv() = delete;

    // Where the shipped files live in the app's resources.
    static QString assetPath();     // ":/config/.env"
    static QString defaultsPath();  // ":/config/env_defaults.json"

    // Reads the environment file. Throws AppEnvError when it is missing or
    // holds nothing but blanks: the app does not start without it.
    static void load(const QString& path = assetPath());
    // The same from text (also used by tests).
    static void loadFromText(const QByteArray& text);
    static bool isLoaded();
    // Forgets the loaded environment (tests only).
    static void reset();

    // Parses KEY=value lines: blank lines and "#" comments are skipped, an
    // optional "export " prefix is dropped, the first "=" splits key and
    // value, both are trimmed and one pair of matching quotes around the
    // value is removed. A later line wins.
    static QHash<QString, QString> parse(const QByteArray& text);

    // The text of a key, or none when the file leaves it out. Throws
    // AppEnvError before load().
    static std::optional<QString> get(const QString& key);

    // The key's text, or the built-in default.
    static QString webBaseUrl();
    static QString reverbHost();
    static QString reverbScheme();
    static QString reverbAppKey();
    // The key's text (or the default) as a decimal integer; the default port
    // when that is not a number.
    static int reverbPort();
    static QString pinnedCertSha256();

    // The built-in default of a key (empty when it has none).
    static QString defaultValue(const QString& key);
};
