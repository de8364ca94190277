#pragma once

#include "core/models/list_model.h"
#include "core/navigation/screen_state.h"

#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace kata_pengantar_page {
inline const QString title = QStringLiteral("Kata Pengantar");
inline const QString emptyText = QStringLiteral("Belum ada data Kata Pengantar.");
inline const QString untitled = QStringLiteral("Tanpa judul");
inline const QString addLabel = QStringLiteral("Tambah Kata Pengantar");
inline const QString backLabel = QStringLiteral("Kembali");
inline const QString loadFailedPrefix = QStringLiteral("Gagal memuat data: ");
inline const QString unreachablePrefix = QStringLiteral("Tidak dapat terhubung ke server.\nAPI: ");

// The preview text of a content: every tag and every entity (from "&" to the
// next ";") becomes one space, then the ends are trimmed.
QString stripHtmlTags(const QString& text);
// "H-<days_before as received> Sebelum Mulai".
QString daysLabel(const QVariantMap& item);
} // namespace kata_pengantar_page

// One introduction as its card shows it.
struct KataPengantarCardRow
{
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(int position MEMBER position)
    Q_PROPERTY(QString emoji MEMBER emoji)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(bool untitled MEMBER untitled)
    Q_PROPERTY(QString preview MEMBER preview)
    Q_PROPERTY(QString daysLabel MEMBER daysLabel)
public:
    QString key;
    int position = 0; // in the server's list
    QString emoji;
    QString title; // the trimmed title, or "Tanpa judul"
    bool untitled = false;
    QString preview;
    QString daysLabel;
    bool operator==(const KataPengantarCardRow&) const = default;

    static KataPengantarCardRow of(const QVariantMap& item, int position);
};

// "Kata Pengantar": the introductions of the reading menu, one card each in
// the server's order; a card opens the form on it, the add action an empty
// form, and the list reloads when a form closes with true.
class KataPengantarPageState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)
    Q_PROPERTY(ListModelBase* items READ items CONSTANT)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    // The family the card emojis are drawn in (the emoji panel's).
    Q_PROPERTY(QString emojiFont READ emojiFont CONSTANT)
public:
    KataPengantarPageState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                           QObject* parent = nullptr);
    ~KataPengantarPageState() override;

    bool isLoading() const { return loading_; }
    QString error() const { return error_.value_or(QString()); }
    bool isEmpty() const { return records_.isEmpty(); }
    ListModelBase* items() { return &items_; }
    const ListModel<KataPengantarCardRow>& cards() const { return items_; }
    const QList<QVariantMap>& records() const { return records_; }
    QVariantMap texts() const;
    static QString emojiFont() { return QStringLiteral("Noto Color Emoji"); }

    // The add action: an empty form.
    Q_INVOKABLE void add();
    // A card: the form on the introduction at `position`.
    Q_INVOKABLE void open(int position);
    // The back arrow and Escape.
    Q_INVOKABLE void back();

    QCoro::Task<> fetchKataPengantars();

signals:
    void changed();

private:
    QCoro::Task<> openForm(std::optional<QVariantMap> item);

    QList<QVariantMap> records_;
    ListModel<KataPengantarCardRow> items_{[](const KataPengantarCardRow& row) { return row.key; }};
    bool loading_ = true;
    std::optional<QString> error_;
};
