// The icon sheet's state: its three outcomes (dismissed, reset, emoji from
// the recommended row or the panel), the reset offered only for an item with
// an icon of its own, the marked cell, and the panel's search and recent
// emojis (28 kept in the preferences) with each opening on the recents.
#include "fakes.h"
#include "task_runner.h"

#include "core/widgets/emoji/emoji_panel_state.h"
#include "core/widgets/icon_picker_sheet.h"
#include "features/menu_bacaan/data/menu_reading.h"

#include <QTest>

namespace {

// One opened sheet for a test. The preferences are declared before the state because the state
// keeps working with the pointer it is given: members are built in this order and destroyed in
// reverse, so the store outlives its user.
struct Sheet
{
    MemoryPreferenceStore preferences;
    IconPickerSheetState state{&preferences, menu_reading::recommendedIcons()};

    // Starts the sheet's task and runs the event loop until the host reports it open, for at most
    // 5 seconds. The outcome it returns is polled through done, and value is read only after that.
    // QVERIFY cannot be used here, as it expands to a bare return and this function returns a
    // result, hence qFatal.
    auto open(const QString& current, const QString& fallback, bool custom)
    {
        auto outcome = startTask(icon_picker_sheet::showIconPickerSheet(state, current, fallback, custom));
        if (!QTest::qWaitFor([&] { return state.host()->isOpen(); }, 5000))
            qFatal("the sheet did not open");
        return outcome;
    }
};

// Flattens the two nested optionals into one text: no result at all is a dismissal, a result
// without an icon is a reset, and a result with an icon gives "icon " and the emoji. A reset
// therefore never passes for a dismissal in a comparison.
QString describe(const std::optional<IconPickResult>& result)
{
    if (!result)
        return QStringLiteral("dismissed");
    return result->icon ? QStringLiteral("icon ") + *result->icon : QStringLiteral("reset");
}

} // namespace

class IconPickerSheetTest : public QObject
{
    Q_OBJECT
private slots:
    void outcomes_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<QString>("outcome");
        const QString first = menu_reading::recommendedIcons().first();
        QTest::newRow("dismissed") << "dismiss" << true << "dismissed";
        QTest::newRow("Escape on the panel") << "escape" << true << "dismissed";
        QTest::newRow("dragged far enough down") << "drag" << false << "dismissed";
        QTest::newRow("reset with an icon of its own") << "reset" << true << "reset";
        QTest::newRow("recommended emoji") << "recommended" << false << QStringLiteral("icon ") + first;
        // The text after "icon" is not compared: the panel branch of outcomes() replaces it with
        // the emoji of the cell it picks.
        QTest::newRow("emoji of the panel") << "panel" << false << "icon PANEL";
    }

    void outcomes()
    {
        QFETCH(QString, action);
        QFETCH(bool, custom);
        QFETCH(QString, outcome);
        Sheet sheet;
        auto result = sheet.open(QStringLiteral("🐑"), QStringLiteral("🌱"), custom);
        QString expected = outcome;
        if (action == "dismiss") {
            sheet.state.host()->dismiss();
        } else if (action == "escape") {
            sheet.state.panel()->escape();
        } else if (action == "drag") {
            // A drag that ends at 20 of 600 must return false and leave the sheet open, so that
            // the second one, at 150 of 600, still has a sheet to close.
            QVERIFY(!sheet.state.host()->dragEnded(20, 600));
            QVERIFY(sheet.state.host()->dragEnded(150, 600));
        } else if (action == "reset") {
            sheet.state.resetToDefault();
        } else if (action == "recommended") {
            sheet.state.chooseRecommended(0);
        } else {
            // Category 0 holds the recents, which are empty with a new store, so the pick needs a
            // category that has cells.
            sheet.state.panel()->selectCategory(1);
            // Taking the expected emoji from the cell itself keeps the test independent of the
            // order of the emojis in the category.
            const QString emoji = sheet.state.panel()->cells().at(0).emoji;
            expected = QStringLiteral("icon ") + emoji;
            sheet.state.panel()->pick(0);
        }
        // The task finishes through the event loop, so done is polled; value may be dereferenced
        // only once it is true.
        QTRY_VERIFY(result->done);
        QCOMPARE(describe(*result->value), expected);
        QVERIFY(!sheet.state.host()->isOpen());
    }

    void resetIsOfferedOnlyForAnIconOfItsOwn()
    {
        Sheet sheet;
        auto result = sheet.open(QStringLiteral("🌱"), QStringLiteral("🌱"), false);
        QVERIFY(!sheet.state.canReset());
        sheet.state.resetToDefault();
        // Nothing can be polled for when nothing should happen. The event loop runs for 20 ms so
        // that a reset accepted by mistake would have time to finish the task.
        QTest::qWait(20);
        QVERIFY(!result->done);
        QVERIFY(sheet.state.host()->isOpen());
        // The first task is finished before the same state is opened again with other icons.
        sheet.state.host()->dismiss();
        QTRY_VERIFY(result->done);

        auto second = sheet.open(QStringLiteral("🐑"), QStringLiteral("🌱"), true);
        QVERIFY(sheet.state.canReset());
        QCOMPARE(sheet.state.resetLabel(), QStringLiteral("Kembalikan ke ikon default (🌱)"));
        QCOMPARE(sheet.state.currentLine(), QStringLiteral("Sekarang: 🐑"));
        sheet.state.host()->dismiss();
        QTRY_VERIFY(second->done);
    }

    void theCurrentEmojiIsMarked_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("marked");
        const QStringList row = menu_reading::recommendedIcons();
        // Finds the first recommended emoji that ends with the variation selector U+FE0F. The list
        // must contain one, since at() has no valid element past the end.
        int selector = 0;
        while (!row.at(selector).endsWith(QChar(0xFE0F)))
            ++selector;
        QTest::newRow("first of the row") << row.at(0) << 0;
        QTest::newRow("with its variation selector") << row.at(selector) << selector;
        // Qt Test matches each value to the type of its column, so the size is cast to int. With
        // 60 cells the last index is 59.
        QTest::newRow("last of the row") << row.last() << int(row.size() - 1);
        QTest::newRow("not in the row") << QStringLiteral("🦄") << -1;
        // Without U+FE0F the emoji may look the same but is a different string, and the mark needs
        // an exact match.
        QTest::newRow("selector missing marks nothing") << QString(row.at(selector)).remove(QChar(0xFE0F)) << -1;
    }

    void theCurrentEmojiIsMarked()
    {
        QFETCH(QString, current);
        QFETCH(int, marked);
        Sheet sheet;
        auto result = sheet.open(current, QStringLiteral("📖"), false);
        QCOMPARE(sheet.state.recommendedCells().rows().size(), 60);
        QCOMPARE(sheet.state.markedIndex(), marked);
        // Checks the flags of the cells against markedIndex(). With -1 expected, a marked cell
        // fails at once because i is never negative; otherwise the count also catches a cell that
        // was not marked.
        int markedCells = 0;
        for (int i = 0; i < sheet.state.recommendedCells().rows().size(); ++i) {
            if (sheet.state.recommendedCells().at(i).marked) {
                ++markedCells;
                QCOMPARE(i, marked);
            }
        }
        QCOMPARE(markedCells, marked < 0 ? 0 : 1);
        sheet.state.host()->dismiss();
        QTRY_VERIFY(result->done);
    }

    void panelSearchesAndRemembersRecents()
    {
        Sheet sheet;
        EmojiPanelState& panel = *sheet.state.panel();
        QStringList picked;
        // Thirty picks exceed the limit of 28 by two. Round 0 takes cell 0 of category 1, round 1
        // takes cell 1 of category 2, and so on, so the position in the category grows with each
        // round and no cell is picked twice.
        for (int round = 0; round < 30; ++round) {
            auto result = sheet.open(QStringLiteral("🐑"), QStringLiteral("🌱"), false);
            // Every opening starts on the recent emojis, out of any search.
            QVERIFY(!panel.searching());
            QCOMPARE(panel.currentCategory(), 0);
            panel.selectCategory(1 + round % 2);
            // Prepending keeps the newest pick first, which is the order expected of the recents.
            picked.prepend(panel.cells().at(round).emoji);
            panel.pick(round);
            QTRY_VERIFY(result->done);
        }
        // The newest 28 remain, from round 29 back to round 2; the picks of rounds 0 and 1 have
        // dropped out.
        QCOMPARE(panel.recents(), picked.mid(0, 28));
        // Read from the store and not from the panel, so this fails if the list is only kept in
        // memory.
        QCOMPARE(emoji_panel::recents(sheet.preferences).size(), 28);

        auto searching = sheet.open(QStringLiteral("🐑"), QStringLiteral("🌱"), false);
        panel.openSearch();
        panel.setQuery(QStringLiteral("sheep"));
        QVERIFY(!panel.cells().rows().isEmpty());
        bool found = false;
        for (const EmojiCell& cell : panel.cells().rows())
            found = found || cell.emoji == QStringLiteral("🐑");
        QVERIFY(found);
        // Escape leaves the search first, then closes the sheet.
        panel.escape();
        QVERIFY(sheet.state.host()->isOpen());
        panel.escape();
        QTRY_VERIFY(searching->done);
        // The outer value is there because the task has ended; the inner optional is empty because
        // Escape counts as a dismissal.
        QVERIFY(!searching->value->has_value());
    }

    void recommendedPicksAreNotRecents()
    {
        Sheet sheet;
        auto result = sheet.open(QStringLiteral("🐑"), QStringLiteral("🌱"), false);
        sheet.state.chooseRecommended(5);
        QTRY_VERIFY(result->done);
        QVERIFY(sheet.state.panel()->recents().isEmpty());
        // Outside the row: nothing.
        auto again = sheet.open(QStringLiteral("🐑"), QStringLiteral("🌱"), false);
        // The valid indexes are 0 to 59, so 60 is one past the end and -1 is before the start.
        // Neither may finish the task.
        sheet.state.chooseRecommended(60);
        sheet.state.chooseRecommended(-1);
        QTest::qWait(20);
        QVERIFY(!again->done);
        sheet.state.host()->dismiss();
        QTRY_VERIFY(again->done);
    }
};

// The class is declared in a .cpp file, so the .moc include below has to follow it for the code of
// its Q_OBJECT to be compiled.
QTEST_MAIN(IconPickerSheetTest)
#include "tst_icon_picker_sheet.moc"
