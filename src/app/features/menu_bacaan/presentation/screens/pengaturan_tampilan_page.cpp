/*
 * Shows and changes the card size held by the shared notifier. The page keeps no copy: ukuran()
 * reads the notifier's state, choose() hands it a new size, and its stateChanged comes back to the
 * view as ukuranChanged.
 */
#include "pengaturan_tampilan_page.h"

#include "core/di/provider_container.h"
#include "features/menu_bacaan/data/ukuran_tampilan.h"

using namespace Qt::StringLiterals;

PengaturanTampilanPageState::PengaturanTampilanPageState(ProviderContainer& container, Navigator& navigator,
                                                         NoticeArea& notices, QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      size_(container.read(ukuran_tampilan_provider::ukuranTampilanProvider))
{
    connect(&size_, &UkuranTampilanNotifier::stateChanged, this, &PengaturanTampilanPageState::ukuranChanged);
}

PengaturanTampilanPageState::~PengaturanTampilanPageState() = default;

int PengaturanTampilanPageState::ukuran() const
{
    return int(size_.state());
}

QVariantList PengaturanTampilanPageState::options() const
{
    using namespace pengaturan_tampilan_page;
    // The value is the same number that ukuran() returns and choose() accepts, so a row is the
    // selected one when its value equals ukuran().
    return {QVariantMap{{u"label"_s, kecilLabel}, {u"value"_s, int(UkuranTampilan::kecil)}},
            QVariantMap{{u"label"_s, sedangLabel}, {u"value"_s, int(UkuranTampilan::sedang)}},
            QVariantMap{{u"label"_s, besarLabel}, {u"value"_s, int(UkuranTampilan::besar)}}};
}

void PengaturanTampilanPageState::choose(int ukuran)
{
    // An index that matches no size is ignored and the current one stays.
    if (const auto size = ukuran_tampilan::fromIndex(ukuran))
        launch(size_.setUkuran(*size));
}

void PengaturanTampilanPageState::back()
{
    if (navigator().currentPage() == pageId())
        navigator().pop();
}
