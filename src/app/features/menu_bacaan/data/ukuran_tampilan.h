#pragma once

#include "core/di/provider_container.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

class PreferenceStore;

// The three sizes of the reading-menu cards, in this order.
enum class UkuranTampilan { kecil = 0, sedang = 1, besar = 2 };

// The measures of one card (logical pixels).
struct CardMetrics
{
    Q_GADGET
    QML_VALUE_TYPE(cardMetrics)
    Q_PROPERTY(int horizontalPadding MEMBER horizontalPadding)
    Q_PROPERTY(int verticalPadding MEMBER verticalPadding)
    Q_PROPERTY(int textSize MEMBER textSize)
    Q_PROPERTY(int emojiSize MEMBER emojiSize)
    Q_PROPERTY(int handleSize MEMBER handleSize)
    Q_PROPERTY(int prologueMarkSize MEMBER prologueMarkSize)
    Q_PROPERTY(int dayLabelSize MEMBER dayLabelSize)
    Q_PROPERTY(int cardGap MEMBER cardGap)
public:
    int horizontalPadding = 12;
    int verticalPadding = 8;
    int textSize = 14;
    int emojiSize = 20;
    int handleSize = 20;
    int prologueMarkSize = 22;
    int dayLabelSize = 11;
    int cardGap = 16;          // below each card

    bool operator==(const CardMetrics&) const = default;
};

namespace ukuran_tampilan {
inline const QString preferenceKey = QStringLiteral("ukuran_tampilan_pref");

// The size of a stored index; none for anything but 0, 1 or 2.
std::optional<UkuranTampilan> fromIndex(const QVariant& stored);

// The card measures of `size`; on a tablet-sized window (at least 600 wide)
// the top and bottom padding is at most 10 and the gap below a card 14.
CardMetrics metricsFor(UkuranTampilan size, bool isTablet);
} // namespace ukuran_tampilan

// The process-wide card size. It starts at `kecil` and, in a queued call,
// takes the stored size; a choice is published at once and then stored.
class UkuranTampilanNotifier : public QObject
{
    Q_OBJECT
public:
    // Without a preference store the size is neither read nor stored.
    explicit UkuranTampilanNotifier(PreferenceStore* preferences, QObject* parent = nullptr);
    ~UkuranTampilanNotifier() override;

    UkuranTampilan state() const { return state_; }

    // Publishes `size`, then writes its index under "ukuran_tampilan_pref".
    // Reports no failure: a store that refuses leaves the published size.
    QCoro::Task<> setUkuran(UkuranTampilan size);

signals:
    void stateChanged();

private:
    void loadFromPrefs();
    void publish(UkuranTampilan size);

    PreferenceStore* preferences_;
    UkuranTampilan state_ = UkuranTampilan::kecil;
};

namespace ukuran_tampilan_provider {
extern const Provider<UkuranTampilanNotifier> ukuranTampilanProvider;
} // namespace ukuran_tampilan_provider
