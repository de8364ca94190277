#pragma once

#include "core/navigation/screen_state.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class UkuranTampilanNotifier;

namespace pengaturan_tampilan_page {
inline const QString title = QStringLiteral("Pengaturan Tampilan");
inline const QString heading = QStringLiteral("Ukuran Kartu Menu Bacaan");
inline const QString kecilLabel = QStringLiteral("Kecil (Default)");
inline const QString sedangLabel = QStringLiteral("Sedang");
inline const QString besarLabel = QStringLiteral("Besar");
inline const QString backLabel = QStringLiteral("Kembali");
} // namespace pengaturan_tampilan_page

// "Pengaturan Tampilan": the card size of the reading menu, one radio row
// per size; a choice is the process-wide size at once (the reading-menu page
// below redraws) and is stored for later runs.
class PengaturanTampilanPageState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(int ukuran READ ukuran NOTIFY ukuranChanged)
    Q_PROPERTY(QVariantList options READ options CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString backLabel READ backLabel CONSTANT)
public:
    PengaturanTampilanPageState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                                QObject* parent = nullptr);
    ~PengaturanTampilanPageState() override;

    int ukuran() const;
    // {label, value} per size, in order.
    QVariantList options() const;
    QString title() const { return pengaturan_tampilan_page::title; }
    QString heading() const { return pengaturan_tampilan_page::heading; }
    QString backLabel() const { return pengaturan_tampilan_page::backLabel; }

    // The row of the size with index `ukuran`.
    Q_INVOKABLE void choose(int ukuran);
    // The back button.
    Q_INVOKABLE void back();

signals:
    void ukuranChanged();

private:
    UkuranTampilanNotifier& size_;
};
