#pragma once

#include "member_statistics_rules.h"

#include "core/models/list_model.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/screen_state.h"
#include "core/network/http_client.h"
#include "core/widgets/bottom_sheet_host.h"
#include "core/widgets/pull_to_refresh_controller.h"

#include <QJsonObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

class RouteTable;

// "Statistik Anggota": one member's reading record across their groups, from
// one request: the overall figures, a card per group with its totals and a
// calendar of weeks. A tap on a total or a day opens its sheet.
class MemberStatisticsScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(bool hasData READ hasData NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString pictureUrl READ pictureUrl NOTIFY changed)
    Q_PROPERTY(QString initial READ initial NOTIFY changed)
    Q_PROPERTY(QString headerLine READ headerLine NOTIFY changed)
    Q_PROPERTY(ListModelBase* figures READ figures CONSTANT)
    Q_PROPERTY(ListModelBase* cards READ cards CONSTANT)
    Q_PROPERTY(BottomSheetHost* sheets READ sheets CONSTANT)
    Q_PROPERTY(StatisticsSheet sheet READ sheet NOTIFY sheetChanged)
    Q_PROPERTY(PullToRefreshController* refresher READ refresher CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString retryLabel READ retryLabel CONSTANT)
    Q_PROPERTY(QString noDataText READ noDataText CONSTANT)
    Q_PROPERTY(QString noWeeksText READ noWeeksText CONSTANT)
    Q_PROPERTY(QString scheduleLabel READ scheduleLabel CONSTANT)
    Q_PROPERTY(QString attendanceLabel READ attendanceLabel CONSTANT)
    Q_PROPERTY(QString statusRowLabel READ statusRowLabel CONSTANT)
public:
    MemberStatisticsScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                                MemberStatisticsArgs args, QObject* parent = nullptr);
    ~MemberStatisticsScreenState() override;

    // Starts the first load.
    void initState();

    bool isLoading() const { return loading_; }
    QString error() const { return error_.value_or(QString()); }
    bool hasError() const { return error_.has_value(); }
    bool hasData() const { return data_.has_value(); }
    const std::optional<QJsonObject>& data() const { return data_; }
    QString name() const;
    QString pictureUrl() const;
    QString initial() const;
    QString headerLine() const;
    ListModelBase* figures() { return &figures_; }
    ListModelBase* cards() { return &cards_; }
    const ListModel<StatisticsGroupCard>& cardRows() const { return cards_; }
    const ListModel<StatisticsFigure>& figureRows() const { return figures_; }
    BottomSheetHost* sheets() { return &sheets_; }
    // What the open sheet shows.
    StatisticsSheet sheet() const { return sheet_; }
    PullToRefreshController* refresher() { return &refresher_; }
    QString title() const { return member_statistics::title; }
    QString retryLabel() const { return member_statistics::retryLabel; }
    QString noDataText() const { return member_statistics::noDataText; }
    QString noWeeksText() const { return member_statistics::noWeeksText; }
    QString scheduleLabel() const { return member_statistics::scheduleLabel; }
    QString attendanceLabel() const { return member_statistics::attendanceLabel; }
    QString statusRowLabel() const { return member_statistics::statusRowLabel; }

    // The layout of the list for a page `width` wide.
    Q_INVOKABLE StatisticsLayout layoutFor(double width) const { return member_statistics::layoutFor(width); }
    // "Coba Lagi".
    Q_INVOKABLE void retry();
    // The back arrow.
    Q_INVOKABLE void close();
    // A tap on summary tile `tile` of card `card`: its explanation sheet.
    Q_INVOKABLE void showStatInfo(int card, int tile);
    // A tap on day `day` of week `week` of card `card`: its detail sheet.
    Q_INVOKABLE void showDayDetail(int card, int week, int day);

    QCoro::Task<> loadStatistics();

signals:
    void changed();
    void sheetChanged();

private:
    QCoro::Task<> presentSheet(QString name, StatisticsSheet sheet);
    void show(QJsonObject data);
    void fail(QString text);

    MemberStatisticsArgs args_;
    HttpClient http_;
    BottomSheetHost sheets_;
    PullToRefreshController refresher_;
    ListModel<StatisticsFigure> figures_;
    ListModel<StatisticsGroupCard> cards_;
    QList<QJsonObject> entries_;
    bool loading_ = true;
    std::optional<QString> error_;
    std::optional<QJsonObject> data_;
    StatisticsSheet sheet_;
};

namespace member_statistics {
// MemberStatisticsScreen on its route.
void registerRoutes(RouteTable& table);
} // namespace member_statistics
