/*
 * Loads the reader settings from the preference store at construction, then publishes and stores
 * each set handed to saveSettings. The copy in memory leads: storing is a follow-up whose failure
 * does not change what is shown.
 */
#include "reader_settings_provider.h"

#include "core/platform/platform_services.h"
#include "core/platform/preference_store.h"

#include <QJsonDocument>
#include <QJsonParseError>

ReaderSettingsNotifier::ReaderSettingsNotifier(PreferenceStore* preferences, QObject* parent)
    : QObject(parent), preferences_(preferences)
{
    // No one can be connected during construction, so users read the loaded values through
    // settings() rather than wait for the signal.
    loadSettings();
}

ReaderSettingsNotifier::~ReaderSettingsNotifier() = default;

void ReaderSettingsNotifier::loadSettings()
{
    if (!preferences_)
        return;
    const QVariant stored = preferences_->value(preferenceKey);
    if (stored.typeId() != QMetaType::QString)
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(stored.toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return;
    try {
        // The assignment happens only after fromJson has returned, so an exception leaves
        // settings_ untouched.
        settings_ = ReaderSettings::fromJson(document.object());
    } catch (const std::exception&) {
        // A stored value of the wrong kind: the defaults stay, as a whole.
        return;
    }
    emit stateChanged();
}

QCoro::Task<> ReaderSettingsNotifier::saveSettings(ReaderSettings settings)
{
    settings_ = std::move(settings);
    emit stateChanged();
    if (!preferences_)
        co_return;
    try {
        // The text is made from settings_, because the parameter has been moved from. Nothing is
        // awaited, so the write is finished when the call returns.
        preferences_->setValue(preferenceKey, QString::fromUtf8(settings_.toJsonText()));
    } catch (const std::exception&) {
        // A store that refuses the write: the settings shown stay, they are
        // simply not kept.
    }
}

namespace reader_settings_provider {

const Provider<ReaderSettingsNotifier> readerSettingsProvider{
    "readerSettingsProvider", [](ProviderContainer& container) {
        // The store is passed as a pointer, and the notifier accepts null.
        return std::make_shared<ReaderSettingsNotifier>(container.services().find<PreferenceStore>());
    }};

} // namespace reader_settings_provider
