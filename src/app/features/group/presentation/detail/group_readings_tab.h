#pragma once

#include "core/models/list_model.h"
#include "features/group/data/reading_item.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

class GroupDetailScreenState;

namespace group_readings_tab {
inline const QString noReadings = QStringLiteral("Belum ada bacaan.");
inline const QString newReading = QStringLiteral("Bacaan Baru");
inline const QString introduction = QStringLiteral("Kata Pengantar");
inline const QString dayPrefix = QStringLiteral("Hari ke-");

// The row's text: an introduction's trimmed title ("Kata Pengantar" when
// blank), a day's trimmed menu text.
QString rowText(const ReadingItem& item);
// The label over a row: "Kata Pengantar", or "Hari ke-" + day (1 when
// absent) followed, with a known start, by " : " and the day's date.
QString rowLabel(const ReadingItem& item, const std::optional<QDate>& start);

// What the reading detail is opened with, worked out from the group's
// "start_date" and today.
struct OpeningTitles
{
    QString title;
    QString dateLabel;
    bool isLate = false;
    bool operator==(const OpeningTitles&) const = default;
};
OpeningTitles openingTitles(const ReadingItem& item, const QVariant& startDate, QDate today);
} // namespace group_readings_tab

// One row of the readings list.
struct ReadingRowView
{
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString emoji MEMBER emoji)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(bool opened MEMBER opened)
    Q_PROPERTY(bool attended MEMBER attended)
    Q_PROPERTY(bool hasPrologue MEMBER hasPrologue)
public:
    QString key;
    QString emoji;
    QString text;
    QString label;
    bool opened = false;
    bool attended = false;
    bool hasPrologue = false;
    bool operator==(const ReadingRowView&) const = default;
};

// The group page's readings tab: the due readings as rows, the badge count
// of due readings not yet opened, and the opening of a reading in the
// reading detail with what its closing value asks for. The group page owns
// the items (`GroupDetailScreenState::readings`); this tab reads them.
class GroupReadingsTab : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the group page")
    Q_PROPERTY(ListModelBase* rows READ rows CONSTANT)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY rowsChanged)
    Q_PROPERTY(QString emptyText MEMBER emptyText_ CONSTANT)
    Q_PROPERTY(QString newReadingText MEMBER newReadingText_ CONSTANT)
public:
    explicit GroupReadingsTab(GroupDetailScreenState& screen);
    ~GroupReadingsTab() override;

    ListModelBase* rows() { return &rows_; }
    const QList<ReadingRowView>& rowViews() const { return rows_.rows(); }
    bool isEmpty() const { return rows_.count() == 0; }

    // Due readings not opened, by the day of leaving once the member left.
    int unopenedCount() const;
    // The readable text colour on a fill (the "new" chip's text).
    Q_INVOKABLE QColor textColorOn(const QColor& fill) const;
    // A tap on the row with this key.
    Q_INVOKABLE void open(const QString& key);
    // Marks the reading opened, pushes the reading detail and acts on its
    // closing value: reloads the group after an attendance, opens the
    // reading an "open_reading" names.
    QCoro::Task<> openReading(ReadingItem::Ptr item);
    // Builds the rows again from the group page's items.
    void refresh();

signals:
    void rowsChanged();

private:
    QCoro::Task<> openFromTap(ReadingItem::Ptr item);
    QDate today() const;
    std::optional<qint64> dayNumber(QDate reference) const;
    QVariant startDate() const;

    GroupDetailScreenState& screen_;
    ListModel<ReadingRowView> rows_{[](const ReadingRowView& row) { return row.key; }};
    QHash<QString, ReadingItem::Ptr> byKey_;
    QList<ReadingItem::Ptr> shownFrom_;
    QVariant shownStart_;
    const QString emptyText_ = group_readings_tab::noReadings;
    const QString newReadingText_ = group_readings_tab::newReading;
};
