// Every route of the app, shown in the root view at a wide and a compact
// width, walked with Tab alone: every item with a tap action must be in the
// focus chain, every stop must show the focus ring, do something on Enter
// and carry an accessible name. Prints per page how many of its actionable
// items the chain reaches. One page: `tests_qml tst_keyboard_walk
// walk:DashboardScreen@1300`; TAVELIN_WALK_ROUTES=A,B walks only those
// routes and TAVELIN_WALK_VERBOSE=1 prints each page's chain and items.
#include "group_samples.h"
#include "qml_window.h"
#include "route_samples.h"
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/page_stack_view.h"
#include "core/widgets/keyboard_focus.h"
#include "main/app_root.h"

#include <QAccessible>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

namespace {

using group_samples::group;

// Pages whose keyboard work is not done yet: the walk is expected to fail
// there. Delete a page's line once it passes at both widths.
const QHash<QString, QString> knownIncomplete{
};

bool isButton(const QQuickItem* item)
{
    return item->inherits("QQuickAbstractButton");
}

bool isTextEditor(const QQuickItem* item)
{
    return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

// Controls that take Enter, Space or the arrows themselves.
bool isInput(const QQuickItem* item)
{
    return isTextEditor(item) || item->inherits("QQuickComboBox") || item->inherits("QQuickSpinBox")
           || item->inherits("QQuickSlider") || item->inherits("QQuickTumbler");
}

QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// A tap area whose name starts with "pointerOnly" does nothing a keyboard
// user needs (a tap beside the fields that ends the editing).
bool pointerOnly(const QObject* object)
{
    return object->objectName().startsWith(QLatin1String("pointerOnly"));
}

bool hasTapHandler(const QQuickItem* item)
{
    for (QObject* child : item->children()) {
        if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool() && !pointerOnly(child))
            return true;
    }
    return false;
}

bool takesTaps(const QQuickItem* item)
{
    if (!item->inherits("QQuickMouseArea") || pointerOnly(item))
        return false;
    return (item->property("acceptedButtons").toInt() & Qt::LeftButton) != 0;
}

// The items with a tap action below `item`: buttons (not what is inside
// them), mouse areas taking the left button, items with a tap handler.
void collectActionable(QQuickItem* item, QList<QPointer<QQuickItem>>& found)
{
    if (!item->isVisible() || !item->isEnabled() || item->opacity() <= 0)
        return;
    const bool sized = item->width() > 0 && item->height() > 0;
    if (isButton(item)) {
        if (sized)
            found << item;
        return;
    }
    if (isTextEditor(item))
        return;
    if (sized && (takesTaps(item) || hasTapHandler(item)))
        found << item;
    for (QQuickItem* child : item->childItems())
        collectActionable(child, found);
}

// Whether the chain reaches an actionable item: the item itself, or a stop
// that holds it and that it mostly covers (the card of a mouse area), or a
// stop inside it that fills most of it (the button of a tap area).
bool reaches(const QList<QQuickItem*>& chain, QQuickItem* actionable)
{
    const QRectF place = sceneRect(actionable);
    const qreal area = place.width() * place.height();
    for (QQuickItem* stop : chain) {
        if (stop == actionable)
            return true;
        const QRectF stopPlace = sceneRect(stop);
        const QRectF shared = stopPlace.intersected(place);
        const qreal sharedArea = shared.width() * shared.height();
        if (stop->isAncestorOf(actionable) && sharedArea >= 0.5 * stopPlace.width() * stopPlace.height())
            return true;
        if (actionable->isAncestorOf(stop) && sharedArea >= 0.5 * area)
            return true;
    }
    return false;
}

QString describe(QQuickItem* item)
{
    QString what = QString::fromLatin1(item->metaObject()->className()).section(u'_', 0, 0);
    if (!item->objectName().isEmpty())
        what += QStringLiteral(" \"") + item->objectName() + u'"';
    const QString text = item->property("text").toString();
    if (!text.isEmpty())
        what += QStringLiteral(" '") + text.left(40) + u'\'';
    // The nearest named ancestor says where it is.
    for (QQuickItem* at = item->parentItem(); at; at = at->parentItem()) {
        if (!at->objectName().isEmpty()) {
            what += QStringLiteral(" in \"") + at->objectName() + u'"';
            break;
        }
    }
    const QRectF place = sceneRect(item);
    return what + QStringLiteral(" at %1,%2").arg(qRound(place.x())).arg(qRound(place.y()));
}

// The name a screen reader hears: the item's accessible name, else what a
// control reports once a reader is active (its text).
QString accessibleName(QQuickItem* item)
{
    if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item)) {
        const QString name = face->text(QAccessible::Name).trimmed();
        if (!name.isEmpty())
            return name;
    }
    if (item->inherits("QQuickControl") || isTextEditor(item)) {
        for (const char* property : {"text", "placeholderText", "displayText"}) {
            const QString text = item->property(property).toString().trimmed();
            if (!text.isEmpty())
                return text;
        }
    }
    return {};
}

// Whether Enter does something on a stop.
bool actsOnEnter(QQuickItem* item)
{
    if (isButton(item) || isInput(item))
        return true;
    auto* attached = qobject_cast<KeyActivation*>(qmlAttachedPropertiesObject<KeyActivation>(item, false));
    return attached && attached->enabled() && attached->hasAction();
}

// A little data, so that lists show cards to walk through.
void seed(SessionFixture& session)
{
    const QDateTime now = session.platform.clock->now();
    session.server.onJson("POST", QStringLiteral("/api/v1/readings/opens"), 201, QJsonObject{{"message", "ok"}});
    session.server.onJson("GET", "/api/v1/groups", 200,
                          QJsonObject{{QStringLiteral("data"),
                                       QJsonArray{group(1, QStringLiteral("Grup Baca Pagi"), 3,
                                                        now.date().addDays(-2).toString(Qt::ISODate), true),
                                                  group(2, QStringLiteral("Pemuda Sion"), 0,
                                                        now.date().addDays(3).toString(Qt::ISODate), false)}}});
    session.server.onJson(
        "GET", "/api/v1/groups/invitations/pending", 200,
        QJsonObject{{QStringLiteral("data"),
                     QJsonArray{QJsonObject{{QStringLiteral("invite_id"), 9},
                                            {QStringLiteral("group_id"), 4},
                                            {QStringLiteral("invited_by_name"), QStringLiteral("Yohanes Pratama")},
                                            {QStringLiteral("group_name"), QStringLiteral("Doa Subuh")},
                                            {QStringLiteral("expires_at"),
                                             now.addDays(2).toUTC().toString(Qt::ISODate)}}}}});
    session.platform.preferences->setValue(QStringLiteral("onboarding_seen_62812"), true);
}

struct Findings
{
    int total = 0;
    int reached = 0;
    QStringList missing;
    QStringList noRing;
    QStringList noEnter;
    QStringList noName;
    QString stuck;

    bool clean() const
    {
        return missing.isEmpty() && noRing.isEmpty() && noEnter.isEmpty() && noName.isEmpty() && stuck.isEmpty();
    }
    QString report() const
    {
        QStringList lines;
        if (!stuck.isEmpty())
            lines << QStringLiteral("Tab stays on ") + stuck;
        for (const QString& line : missing)
            lines << QStringLiteral("not in the Tab chain: ") + line;
        for (const QString& line : noRing)
            lines << QStringLiteral("no focus ring: ") + line;
        for (const QString& line : noEnter)
            lines << QStringLiteral("Enter does nothing: ") + line;
        for (const QString& line : noName)
            lines << QStringLiteral("no accessible name: ") + line;
        return lines.join(u'\n');
    }
};

bool ringShownAround(KeyboardFocusLayer* layer, QQuickItem* item)
{
    if (!layer->shown() || layer->target() != item)
        return false;
    const QRectF ring = layer->mapRectToScene(layer->targetRect());
    const QRectF place = sceneRect(item);
    return qAbs(ring.x() - place.x()) < 1 && qAbs(ring.y() - place.y()) < 1 && qAbs(ring.width() - place.width()) < 1
           && qAbs(ring.height() - place.height()) < 1;
}

Findings walkChain(QQuickWindow& window, QQuickItem* rootItem)
{
    Findings findings;
    auto* layer = rootItem->findChild<KeyboardFocusLayer*>();
    if (!layer) {
        findings.stuck = QStringLiteral("(no focus ring in the window)");
        return findings;
    }
    QList<QPointer<QQuickItem>> actionable;
    collectActionable(window.contentItem(), actionable);

    QList<QQuickItem*> chain;
    QList<QPointer<QQuickItem>> guarded;
    auto stopAt = [&](QQuickItem* stop) {
        chain << stop;
        guarded << stop;
        if (!ringShownAround(layer, stop))
            findings.noRing << describe(stop);
        if (!actsOnEnter(stop))
            findings.noEnter << describe(stop);
        if (accessibleName(stop).isEmpty())
            findings.noName << describe(stop);
    };
    const int limit = 3 * int(actionable.size()) + 40;
    QQuickItem* before = window.activeFocusItem();
    for (int step = 0; step < limit; ++step) {
        QTest::keyClick(&window, Qt::Key_Tab);
        QQuickItem* now = window.activeFocusItem();
        if (!now)
            break;
        if (now == before) {
            // Nothing to stop at, or a page's only stop: the chain is done;
            // a field that keeps the focus took the Tab as text.
            if (isTextEditor(now) || (chain.size() > 1 && KeyboardFocusLayer::isTabStop(now)))
                findings.stuck = describe(now);
            else if (chain.isEmpty() && KeyboardFocusLayer::isTabStop(now))
                stopAt(now);
            break;
        }
        if (chain.contains(now))
            break;
        before = now;
        stopAt(now);
    }
    if (qEnvironmentVariableIsSet("TAVELIN_WALK_VERBOSE")) {
        for (const auto& item : guarded)
            qInfo().noquote() << (item ? QStringLiteral("  stop: ") + describe(item) + QStringLiteral(" = ") + accessibleName(item) : QStringLiteral("  stop: (gone)"));
        for (const auto& item : actionable)
            qInfo().noquote() << (item ? QStringLiteral("  actionable: ") + describe(item) : QStringLiteral("  actionable: (gone)"));
    }
    // Items that went while the walk scrolled are not counted.
    QList<QQuickItem*> alive;
    for (const auto& item : guarded) {
        if (item)
            alive << item;
    }
    for (const auto& item : actionable) {
        if (!item)
            continue;
        ++findings.total;
        if (reaches(alive, item))
            ++findings.reached;
        else
            findings.missing << describe(item);
    }
    return findings;
}

} // namespace

class KeyboardWalkTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void walk_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("width");
        QStringList names = route_samples::appRouteNames();
        QVERIFY(names.size() > 20);
        // A subset: TAVELIN_WALK_ROUTES="DashboardScreen,LoginScreen".
        const QString only = qEnvironmentVariable("TAVELIN_WALK_ROUTES");
        if (!only.isEmpty())
            names = only.split(u',', Qt::SkipEmptyParts);
        for (const QString& name : std::as_const(names)) {
            for (int width : {1300, 400})
                QTest::addRow("%s@%d", qPrintable(name), width) << name << width;
        }
    }

    void walk()
    {
        QFETCH(QString, route);
        QFETCH(int, width);

        SessionFixture session;
        seed(session);
        AppRoot app(session.platform.services);
        ConsoleCapture console;
        RootViewWindow shown;
        QVERIFY2(shown.open(app, QSize(width, 800)), qPrintable(shown.error));
        QObject* state = shown.showOnly(Route(route, route_samples::sampleArguments(route)));
        PageStackView* view = shown.stackView();
        QVERIFY(view && view->currentItem());
        Q_UNUSED(state);
        // Let the page's first requests answer and lay it out.
        QTest::qWait(150);
        QVERIFY(!shown.window.grabWindow().isNull());

        const Findings found = walkChain(shown.window, shown.rootItem);
        qInfo().noquote() << QStringLiteral("%1 @ %2: %3/%4 actionable items reached, %5")
                                 .arg(route)
                                 .arg(width)
                                 .arg(found.reached)
                                 .arg(found.total)
                                 .arg(found.clean() ? QStringLiteral("clean") : QStringLiteral("with faults"));
        if (knownIncomplete.contains(route))
            QEXPECT_FAIL("", qPrintable(knownIncomplete.value(route)), Continue);
        QVERIFY2(found.clean(), qPrintable(QStringLiteral("\n") + found.report()));
    }
};

QTEST_MAIN(KeyboardWalkTest)
#include "tst_keyboard_walk.moc"
