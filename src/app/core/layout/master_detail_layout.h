#pragma once

#include "fold_state.h"

#include "core/navigation/navigator.h"
#include "core/navigation/route_arguments.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class PlatformServices;
#include <QQmlComponent>
#include <QWindow>

// The list-and-detail decisions, as pure functions of the measured sizes.
namespace master_detail {

inline constexpr qreal twoPaneMinWidth = 781;
inline constexpr qreal listPaneWidth = 360;
inline constexpr qreal dividerWidth = 1;
inline constexpr qreal hingeListMinWidth = 200;
inline constexpr qreal hingeDetailMinWidth = 420;

struct Input
{
    // The width the layout is given.
    qreal availableWidth = 0;
    // The window's width.
    qreal screenWidth = 0;
    // The hinge of a display half opened around a vertical hinge.
    std::optional<QRectF> verticalHinge;
    // The layout's left edge in the window, once measured.
    std::optional<qreal> measuredOriginX;
};

struct Decision
{
    // The part of the window's width outside the layout (rails, sidebars).
    qreal outsideWidth = 0;
    bool twoPane = false;
    // The panes sit on either side of the hinge.
    bool hingeSplit = false;
    // The list pane's width with two panes.
    qreal listWidth = 0;
    // What separates the panes: the divider, or a gap as wide as the hinge.
    qreal gapWidth = 0;

    bool operator==(const Decision&) const = default;
};

// The hinge that splits the panes: the bounds of a vertical hinge only.
std::optional<QRectF> splittingHinge(const FoldState& fold);

Decision decide(const Input& input);

// Whether the window has become wide enough for two panes while a detail
// page pushed on a narrow window is the active page (the outside width is
// the one of the last layout).
bool widened(bool pushedDetailActive, qreal screenWidth, qreal lastOutsideWidth);

} // namespace master_detail

// The selection shared between a list-and-detail layout and its owner, who
// can close the detail with clear(). The selected item is any value (a group
// id, a note id ...); none is an undefined or null value.
class MasterDetailController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant value READ value NOTIFY valueChanged)
    Q_PROPERTY(bool hasValue READ hasValue NOTIFY valueChanged)
public:
    explicit MasterDetailController(QObject* parent = nullptr);
    ~MasterDetailController() override;

    static bool isNone(const QVariant& value);

    QVariant value() const { return value_; }
    bool hasValue() const { return !isNone(value_); }

    // With an item selected: no selection, and the listeners hear of it.
    // Without one: nothing.
    Q_INVOKABLE void clear();

    // Sets the selection without telling the listeners (the layout does so
    // when the user selects, as it updates itself).
    void setValueSilently(const QVariant& value) { value_ = value; }

signals:
    void valueChanged();

private:
    QVariant value_;
};

// MasterDetailPage(item, detail): the selected item and the layout's detail
// view, as the page reads them (its `args`).
struct MasterDetailPageArgs
{
    Q_GADGET
    QML_VALUE_TYPE(masterDetailPageArgs)
    Q_PROPERTY(QVariant item MEMBER item)
    Q_PROPERTY(QQmlComponent* detail MEMBER detail)
public:
    static const QString& routeName();
    QVariant item;
    QQmlComponent* detail = nullptr;

    QVariantMap toArguments() const;
    static MasterDetailPageArgs fromArguments(const QVariantMap& arguments);
};

// The state of one MasterDetailLayout view: its selection, the last layout
// decision and the detail page it pushed on a narrow window. The view hands
// it the measured widths (layout()) and the user's selections (select()),
// and places its panes by the decision it reads back.
class MasterDetailLayoutState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MasterDetailController* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QObject* navigator READ navigatorObject WRITE setNavigatorObject NOTIFY navigatorChanged)
    Q_PROPERTY(QQmlComponent* detailComponent READ detailComponent WRITE setDetailComponent NOTIFY detailComponentChanged)
    Q_PROPERTY(QVariant selected READ selected NOTIFY selectedChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectedChanged)
    Q_PROPERTY(bool twoPane READ twoPane NOTIFY layoutChanged)
    Q_PROPERTY(bool hingeSplit READ hingeSplit NOTIFY layoutChanged)
    Q_PROPERTY(qreal listWidth READ listWidth NOTIFY layoutChanged)
    Q_PROPERTY(qreal gapWidth READ gapWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool hasPushedDetail READ hasPushedDetail NOTIFY pushedDetailChanged)
public:
    // The route of the page that shows a detail pushed on a narrow window.
    static const QString detailRoute;

    explicit MasterDetailLayoutState(QObject* parent = nullptr);
    ~MasterDetailLayoutState() override;

    MasterDetailController* controller() const { return controller_; }
    void setController(MasterDetailController* controller);
    Navigator* navigator() const { return navigator_; }
    void setNavigator(Navigator* navigator);
    QObject* navigatorObject() const { return navigator_; }
    void setNavigatorObject(QObject* navigator);
    QQmlComponent* detailComponent() const { return detailComponent_; }
    void setDetailComponent(QQmlComponent* component);
    // Where the display features come from; by default the services of the
    // navigator's container (none: every fold state is flat).
    void setPlatformServices(const PlatformServices* services);
    void setWindow(QWindow* window) { window_ = window; }

    QVariant selected() const { return selected_; }
    bool hasSelection() const { return !MasterDetailController::isNone(selected_); }
    bool twoPane() const { return decision_.twoPane; }
    bool hingeSplit() const { return decision_.hingeSplit; }
    qreal listWidth() const { return decision_.listWidth; }
    qreal gapWidth() const { return decision_.gapWidth; }
    qreal outsideWidth() const { return decision_.outsideWidth; }
    bool widenedFlag() const { return widened_; }
    bool hasPushedDetail() const { return pushedPage_ != 0; }
    PageId pushedPage() const { return pushedPage_; }
    std::optional<qreal> measuredOriginX() const { return measuredOriginX_; }

    // A build of the view with the width it is given and the window's width.
    Q_INVOKABLE void layout(qreal availableWidth, qreal screenWidth);
    // The user selected an item in the list pane.
    Q_INVOKABLE void select(const QVariant& item);
    // The view measured its left edge in the window after a frame.
    Q_INVOKABLE void setBodyOrigin(qreal x);
    // The view is no longer shown: results that arrive later are dropped.
    Q_INVOKABLE void dispose();

signals:
    void controllerChanged();
    void navigatorChanged();
    void detailComponentChanged();
    void selectedChanged();
    void layoutChanged();
    void pushedDetailChanged();
    // With a hinge: the view measures its origin after the frame and hands
    // it to setBodyOrigin().
    void bodyOriginWanted();
    // A detail page pushed on a narrow window closed with this result (none
    // when the layout removed it itself).
    void detailClosed(const QVariant& result);

private:
    void setSelected(const QVariant& value);
    void onController();
    void dismissPushedRouteIfNeeded();
    void relayout();
    const PlatformServices* services() const;

    QPointer<MasterDetailController> controller_;
    QPointer<Navigator> navigator_;
    QPointer<QQmlComponent> detailComponent_;
    const PlatformServices* services_ = nullptr;
    QPointer<QWindow> window_;

    QVariant selected_;
    master_detail::Decision decision_;
    std::optional<qreal> measuredOriginX_;
    bool widened_ = false;
    PageId pushedPage_ = 0;
    bool removalScheduled_ = false;
    bool mounted_ = true;
    std::optional<std::pair<qreal, qreal>> lastSizes_;
    QMetaObject::Connection featuresConnection_;
};
