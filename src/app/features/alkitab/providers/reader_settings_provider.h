#pragma once

#include "reader_settings.h"

#include "core/di/provider_container.h"

#include <QObject>

#include <QCoro/QCoroTask>

class PreferenceStore;

// The reader's display settings, kept in the preference
// "alkitab_reader_settings" as a JSON text. They start as the defaults and
// take the stored text at creation; a text that cannot be read (not JSON,
// not an object, a value of the wrong kind) is ignored as a whole. A session
// end leaves them as they are.
class ReaderSettingsNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ReaderSettings settings READ settings NOTIFY stateChanged)
public:
    static inline const QString preferenceKey = QStringLiteral("alkitab_reader_settings");

    // Without a preference store the settings stay the defaults and are not
    // stored.
    explicit ReaderSettingsNotifier(PreferenceStore* preferences, QObject* parent = nullptr);
    ~ReaderSettingsNotifier() override;

    const ReaderSettings& settings() const { return settings_; }
    const ReaderSettings& state() const { return settings_; }

    // Publishes the settings at once, then stores them; a failed write
    // leaves the published settings.
    QCoro::Task<> saveSettings(ReaderSettings settings);

signals:
    void stateChanged();

private:
    void loadSettings();

    PreferenceStore* preferences_;
    ReaderSettings settings_;
};

namespace reader_settings_provider {
extern const Provider<ReaderSettingsNotifier> readerSettingsProvider;
} // namespace reader_settings_provider
