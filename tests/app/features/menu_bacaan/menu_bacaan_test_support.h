/*
 * Registers a canned listing on the session's fake server, builds the page state against it and
 * reduces the loaded readings to plain lists that tests can compare. MenuScreen registers the
 * answer before open() creates the state, so the load finds it in place. Calling open() again
 * replaces the state while the session and its server stay the same.
 */
#pragma once

// A reading-menu page over the fake server: the records it loads, the icon
// calls it makes, and the answers of its dialog and sheet.

#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "core/widgets/emoji/emoji_panel_state.h"
#include "features/menu_bacaan/presentation/screens/menu_bacaan_page.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace menu_bacaan_test {

inline const QString listPath = QStringLiteral("/api/v1/admin/menu-readings");
inline const QString reorderPath = QStringLiteral("/api/v1/admin/menu-readings/reorder");

inline QString iconPath(int id)
{
    return QStringLiteral("/api/v1/admin/menu-readings/%1/icon").arg(id);
}

// Days 1, 2, 3 with ids 11, 12, 13; the second has an icon of its own and a
// prologue, the third no menu text.
inline QJsonArray threeDays()
{
    return QJsonArray{
        QJsonObject{{"id", 11}, {"menu_id", 1}, {"day", 1}, {"menu_text", "Kejadian 1:1 - 10"}, {"icon", QJsonValue::Null},
                    {"has_prologue", false}},
        QJsonObject{{"id", 12}, {"menu_id", 1}, {"day", 2}, {"menu_text", "Kejadian 2:1 - 5"}, {"icon", "🐑"},
                    {"has_prologue", true}, {"prologue_text", "<b>Renungan</b>"}},
        QJsonObject{{"id", 13}, {"menu_id", 1}, {"day", 3}, {"icon", ""}},
    };
}

inline QList<QVariantMap> recordsOf(const QJsonArray& array)
{
    QList<QVariantMap> records;
    for (const QJsonValue& value : array)
        records << value.toObject().toVariantMap();
    return records;
}

struct MenuScreen
{
    SessionFixture session;
    // Declared after session, so it is destroyed first, while the container, navigator and notices
    // it was built with still exist.
    std::unique_ptr<MenuBacaanPageState> state;

    explicit MenuScreen(int status = 200, const QJsonValue& body = QJsonObject{{"data", threeDays()}},
                        bool wait = true)
    {
        session.server.onJson("GET", listPath, status, body);
        open(wait);
    }

    // With wait false this returns without running the event loop here, so a test can look at the
    // page before the answer is handled.
    void open(bool wait = true)
    {
        const PageId id = session.platform.navigator.startWith(Route(routes::menuBacaan));
        state = std::make_unique<MenuBacaanPageState>(session.container(), session.platform.navigator,
                                                      session.platform.notices);
        state->setPageId(id);
        // Loading gets up to ten seconds. A timeout ends the process through qFatal, because a
        // constructor has no result through which to report it.
        if (wait && !QTest::qWaitFor([&] { return !state->isLoading(); }, 10000))
            qFatal("the reading menu did not load");
    }

    QList<qint64> daysInOrder() const
    {
        QList<qint64> days;
        // A record without a day yields 0, so the list keeps one entry per reading.
        for (const QVariantMap& record : state->readings())
            days << record.value("day").toLongLong();
        return days;
    }
    QList<qint64> idsInOrder() const
    {
        QList<qint64> ids;
        for (const QVariantMap& record : state->readings())
            ids << record.value("id").toLongLong();
        return ids;
    }
    QString emojiAt(int index) const { return state->cards().at(index).emoji; }
};

} // namespace menu_bacaan_test
