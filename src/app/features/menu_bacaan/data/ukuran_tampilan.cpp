/*
 * Keeps the chosen size of the reading-menu cards and gives the measures for it. The notifier
 * starts with its default, loads the stored index in a queued call, and sends both loaded and
 * chosen sizes through publish, the one place that changes the state and signals it. metricsFor is
 * a pure function of size and window kind.
 */
#include "ukuran_tampilan.h"

#include "core/platform/preference_store.h"
#include "core/platform/platform_services.h"
#include "core/utils/console.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <exception>

namespace ukuran_tampilan {

std::optional<UkuranTampilan> fromIndex(const QVariant& stored)
{
    if (!stored.isValid() || stored.isNull())
        return std::nullopt;
    bool ok = false;
    // Text that parses as a number, such as "1", is accepted too. The range check must come before
    // the cast, which would take any int.
    const int index = stored.toInt(&ok);
    if (!ok || index < 0 || index > 2)
        return std::nullopt;
    return UkuranTampilan(index);
}

CardMetrics metricsFor(UkuranTampilan size, bool isTablet)
{
    CardMetrics metrics;
    switch (size) {
    case UkuranTampilan::kecil:
        // Values follow the field order of CardMetrics. The 0 is emojiSize, filled in below the
        // switch.
        metrics = {12, 8, 14, 0, 20, 22, 11, 16};
        break;
    case UkuranTampilan::sedang:
        metrics = {16, 12, 16, 0, 24, 26, 12, 16};
        break;
    case UkuranTampilan::besar:
        metrics = {20, 16, 18, 0, 28, 30, 13, 16};
        break;
    }
    // Gives 20, 22 and 24 for text sizes 14, 16 and 18.
    metrics.emojiSize = metrics.textSize + 6;
    if (isTablet) {
        // A cap, not a fixed value: kecil keeps its 8, while 12 and 16 become 10.
        metrics.verticalPadding = std::min(metrics.verticalPadding, 10);
        metrics.cardGap = 14;
    }
    return metrics;
}

} // namespace ukuran_tampilan

UkuranTampilanNotifier::UkuranTampilanNotifier(PreferenceStore* preferences, QObject* parent)
    : QObject(parent), preferences_(preferences)
{
    // Queued so that the creator can connect to stateChanged before a stored size is published. It
    // needs a running event loop in this object's thread.
    QMetaObject::invokeMethod(this, &UkuranTampilanNotifier::loadFromPrefs, Qt::QueuedConnection);
}

UkuranTampilanNotifier::~UkuranTampilanNotifier() = default;

void UkuranTampilanNotifier::loadFromPrefs()
{
    if (!preferences_)
        return;
    if (const auto stored = ukuran_tampilan::fromIndex(preferences_->value(ukuran_tampilan::preferenceKey)))
        publish(*stored);
}

void UkuranTampilanNotifier::publish(UkuranTampilan size)
{
    if (state_ == size)
        return;
    // Set before the signal, so that a slot calling state() sees the new size.
    state_ = size;
    emit stateChanged();
}

QCoro::Task<> UkuranTampilanNotifier::setUkuran(UkuranTampilan size)
{
    publish(size);
    if (!preferences_)
        co_return;
    try {
        preferences_->setValue(ukuran_tampilan::preferenceKey, int(size));
    } catch (const std::exception& e) {
        // The size still holds for this run.
        console::line(QStringLiteral("[UkuranTampilan] could not store the card size: ") + QString::fromUtf8(e.what()));
    }
}

namespace ukuran_tampilan_provider {

const Provider<UkuranTampilanNotifier> ukuranTampilanProvider{
    "ukuranTampilanProvider", [](ProviderContainer& container) {
        // The notifier holds a plain pointer and doesn't own the store, which must outlive it. A
        // null pointer is allowed.
        return std::make_shared<UkuranTampilanNotifier>(container.services().find<PreferenceStore>());
    }};

} // namespace ukuran_tampilan_provider
