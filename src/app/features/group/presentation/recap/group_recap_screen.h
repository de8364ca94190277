#pragma once

#include "group_recap_rules.h"

#include "core/models/list_model.h"
#include "core/navigation/route_arguments.h"
#include "core/navigation/screen_state.h"
#include "core/network/http_client.h"
#include "core/widgets/pull_to_refresh_controller.h"

#include <QJsonObject>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class GroupDetailScreenState;
class RouteTable;

namespace group_recap {
inline const QString routeName = QStringLiteral("GroupRecapScreen");
} // namespace group_recap

// GroupRecapScreen(groupId): the group page's recap, shown inside it.
struct GroupRecapArgs
{
    static const QString& routeName() { return group_recap::routeName; }
    QString groupId;

    QVariantMap toArguments() const { return {{QStringLiteral("groupId"), groupId}}; }
    static GroupRecapArgs fromArguments(const QVariantMap& arguments)
    {
        return {arguments.value(QStringLiteral("groupId")).toString()};
    }
    bool operator==(const GroupRecapArgs&) const = default;
};

// The recap: the group's members with the emojis of their current week,
// searchable by name; a tap opens the member's statistics.
class GroupRecapScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    Q_PROPERTY(bool hasSearchText READ hasSearchText NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(ListModelBase* items READ items CONSTANT)
    Q_PROPERTY(PullToRefreshController* refresher READ refresher CONSTANT)
    Q_PROPERTY(QString searchHint READ searchHint CONSTANT)
    Q_PROPERTY(QString retryLabel READ retryLabel CONSTANT)
public:
    GroupRecapScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                          GroupRecapArgs args, QObject* parent = nullptr);
    ~GroupRecapScreenState() override;

    // Starts the first load.
    void initState();

    bool isLoading() const { return loading_; }
    QString error() const { return error_.value_or(QString()); }
    bool hasError() const { return error_.has_value(); }
    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    bool hasSearchText() const { return !searchText_.isEmpty(); }
    QString emptyText() const { return group_recap::emptyText(shown_, searchText_); }
    ListModelBase* items() { return &items_; }
    const ListModel<RecapRow>& rows() const { return items_; }
    const QList<QJsonObject>& members() const { return members_; }
    PullToRefreshController* refresher() { return &refresher_; }
    QString searchHint() const { return group_recap::searchHint; }
    QString retryLabel() const { return group_recap::retryLabel; }

    // "Coba Lagi".
    Q_INVOKABLE void retry();
    // The search field's close icon.
    Q_INVOKABLE void clearSearch() { setSearchText(QString()); }
    // A tap on row `index` of the list shown.
    Q_INVOKABLE void openMemberStatistics(int index);

    QCoro::Task<> load();

signals:
    void changed();

private:
    void refilter();
    void finish(std::optional<QString> error);

    GroupRecapArgs args_;
    HttpClient http_;
    PullToRefreshController refresher_;
    ListModel<RecapRow> items_;
    QList<QJsonObject> members_;
    QList<QJsonObject> shown_;
    QString searchText_;
    bool loading_ = true;
    std::optional<QString> error_;
};

// The group page's recap slot: the recap's route for a group page.
class GroupRecapPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE static QVariant routeFor(GroupDetailScreenState* page);
};

namespace group_recap {
// GroupRecapScreen on its route (for the group page's pane).
void registerRoutes(RouteTable& table);
} // namespace group_recap
