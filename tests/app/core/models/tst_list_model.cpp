// The list-model base: the rows and the model signals of each operation,
// checked by Qt's model tester, and what QML delegates read from it.
#include "core/models/list_model.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

// The smallest row type the model can carry: two stored properties and one computed from them. The
// declaration order of the properties matters, as the role numbers checked further down follow it.
struct Row
{
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(int size READ size)
public:
    // Q_GADGET leaves the access at private, so the members need the public label above to be
    // usable from the tests.
    QString key;
    QString text;
    int size() const { return int(text.size()); }
    // Compares key and text. The size needs no comparison of its own because it follows from the
    // text.
    bool operator==(const Row&) const = default;
};

using Rows = ListModel<Row>;

// "a=1 b=22" -> rows a and b.
QList<Row> parse(const QString& text)
{
    // Empty text gives no rows, since empty parts are skipped; the tests use that for an empty
    // page or list. A part without an equals sign becomes a row with empty text, because value(1)
    // falls back to an empty string where at(1) would assert.
    QList<Row> rows;
    for (const QString& part : text.split(u' ', Qt::SkipEmptyParts)) {
        const auto pair = part.split(u'=');
        rows << Row{pair.at(0), pair.value(1)};
    }
    return rows;
}

// The reverse of parse, read through index() and data() as a view would, so a wrong role or row
// mapping shows up as well as wrong contents.
QString describe(const Rows& model)
{
    QStringList parts;
    for (int i = 0; i < model.rowCount(); ++i) {
        const QModelIndex index = model.index(i);
        parts << index.data(model.roleOf("key")).toString() + u'=' + index.data(model.roleOf("text")).toString();
    }
    return parts.join(u' ');
}

// Every change the model reports, in order.
struct SignalLog
{
    // Create the log after the model has its starting rows, or the first reset is logged too. The
    // lambdas hold a pointer to the log while the connections belong to the model, so the log must
    // stay alive for as long as the model may emit.
    explicit SignalLog(Rows& model)
    {
        QObject::connect(&model, &Rows::rowsInserted, &model, [this](const QModelIndex&, int first, int last) {
            lines << QStringLiteral("inserted %1..%2").arg(first).arg(last);
        });
        QObject::connect(&model, &Rows::rowsRemoved, &model, [this](const QModelIndex&, int first, int last) {
            lines << QStringLiteral("removed %1..%2").arg(first).arg(last);
        });
        QObject::connect(&model, &Rows::dataChanged, &model, [this](const QModelIndex& a, const QModelIndex& b) {
            lines << QStringLiteral("changed %1..%2").arg(a.row()).arg(b.row());
        });
        // The target row is counted as Qt counts it, in the numbering before the move: the run
        // goes in front of the row that had that number.
        QObject::connect(&model, &Rows::rowsMoved, &model,
                         [this](const QModelIndex&, int first, int last, const QModelIndex&, int to) {
                             lines << QStringLiteral("moved %1..%2 to %3").arg(first).arg(last).arg(to);
                         });
        QObject::connect(&model, &Rows::modelReset, &model, [this] { lines << QStringLiteral("reset"); });
        // Count changes go into the same list as the row signals, so a test also fixes that the
        // count is reported after the rows have changed.
        QObject::connect(&model, &Rows::countChanged, &model,
                         [this, &model] { lines << QStringLiteral("count %1").arg(model.count()); });
    }
    QStringList lines;
};

} // namespace

class ListModelTest : public QObject
{
    Q_OBJECT
private slots:
    void operations_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QStringList>("emitted");
        QTest::addColumn<QString>("after");
        using L = QStringList;
        // The columns are the starting rows, the operation and its argument, the returned result,
        // the expected signals and the rows afterwards. For remove the argument is a bare key,
        // otherwise it is row text.
        QTest::newRow("prepend to empty") << "" << "prepend" << "a=1" << true << L{"inserted 0..0", "count 1"} << "a=1";
        QTest::newRow("prepend goes on top") << "a=1 b=2" << "prepend" << "c=3" << true
                                             << L{"inserted 0..0", "count 3"} << "c=3 a=1 b=2";
        QTest::newRow("page at the end") << "a=1" << "append" << "b=2 c=3" << true
                                         << L{"inserted 1..2", "count 3"} << "a=1 b=2 c=3";
        // An empty page must not announce an insertion, as a range of zero rows has no valid last
        // row.
        QTest::newRow("empty page: nothing") << "a=1" << "append" << "" << true << L{} << "a=1";
        QTest::newRow("update reports its row only") << "a=1 b=2 c=3" << "update" << "b=9" << true
                                                     << L{"changed 1..1"} << "a=1 b=9 c=3";
        QTest::newRow("update of an unknown key") << "a=1 b=2" << "update" << "z=9" << false << L{} << "a=1 b=2";
        QTest::newRow("remove the middle") << "a=1 b=2 c=3" << "remove" << "b" << true
                                           << L{"removed 1..1", "count 2"} << "a=1 c=3";
        QTest::newRow("remove the last one") << "a=1" << "remove" << "a" << true << L{"removed 0..0", "count 0"} << "";
        QTest::newRow("remove an unknown key") << "a=1" << "remove" << "z" << false << L{} << "a=1";
        QTest::newRow("reset to other rows") << "a=1 b=2" << "reset" << "p=7 q=8 r=9" << true
                                             << L{"reset", "count 3"} << "p=7 q=8 r=9";
        // Two rows replace two, so the reset is reported but no count change.
        QTest::newRow("reset, same count") << "a=1 b=2" << "reset" << "p=7 q=8" << true << L{"reset"} << "p=7 q=8";
        QTest::newRow("reset to empty") << "a=1" << "reset" << "" << true << L{"reset", "count 0"} << "";
        // Keys aren't required to be unique here; the update stops at the first match and leaves
        // the second row alone.
        QTest::newRow("duplicate keys: the first") << "a=1 a=2" << "update" << "a=5" << true << L{"changed 0..0"}
                                                  << "a=5 a=2";
    }
    void operations()
    {
        QFETCH(QString, start);
        QFETCH(QString, operation);
        QFETCH(QString, argument);
        QFETCH(bool, done);
        QFETCH(QStringList, emitted);
        QFETCH(QString, after);

        // The model learns a row's key from this function, which is how update and remove find
        // their row.
        Rows model([](const Row& row) { return row.key; });
        model.reset(parse(start));
        // The tester listens to the model and turns any broken rule of the item model contract
        // into a test failure. It is attached after the starting rows are in, so it watches the
        // operation under test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        SignalLog log(model);

        // Only update and remove report whether they found the key; the other operations leave
        // this at true.
        bool result = true;
        // Prepend takes a single row, so its argument must parse to at least one; first() on an
        // empty list would assert.
        if (operation == u"prepend")
            model.prepend(parse(argument).first());
        else if (operation == u"append")
            model.appendPage(parse(argument));
        else if (operation == u"update")
            result = model.update(parse(argument).first());
        else if (operation == u"remove")
            result = model.remove(argument);
        else
            model.reset(parse(argument));

        QCOMPARE(result, done);
        QCOMPARE(log.lines, emitted);
        QCOMPARE(describe(model), after);
        // The count property is checked apart from describe, which goes by rowCount().
        QCOMPARE(model.count(), int(parse(after).size()));
    }

    // A keyed update keeps the rows that stay and reports each contiguous
    // run of removed, moved, inserted or changed rows once; only a key twice
    // in a list makes it a reset.
    void assignKeepsTheRowsThatStay_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QStringList>("emitted");
        using L = QStringList;
        QTest::newRow("same list: nothing") << "a=1 b=2 c=3" << "a=1 b=2 c=3" << L{};
        // The removals run from the end to the front, so taking out rows 4 and 5 doesn't shift the
        // numbers of the run 1..2 still to go.
        QTest::newRow("narrowing, runs removed") << "a=1 b=2 c=3 d=4 e=5 f=6" << "a=1 d=4"
                                                 << L{"removed 4..5", "removed 1..2", "count 2"};
        QTest::newRow("narrowing from the top") << "a=1 b=2 c=3 d=4" << "c=3 d=4" << L{"removed 0..1", "count 2"};
        // The insertions run from front to back, so their numbers are already the final positions:
        // a at 0, c and d at 2 and 3, f at 5.
        QTest::newRow("widening, runs inserted") << "b=2 e=5" << "a=1 b=2 c=3 d=4 e=5 f=6"
                                                 << L{"inserted 0..0", "inserted 2..3", "inserted 5..5", "count 6"};
        QTest::newRow("last one to the top") << "a=1 b=2 c=3 d=4" << "d=4 a=1 b=2 c=3" << L{"moved 3..3 to 0"};
        // The list is put in order from the front by pulling up the row that belongs there. For b
        // c d a that moves the run b c d up in one step rather than a down.
        QTest::newRow("first one to the end") << "a=1 b=2 c=3 d=4" << "b=2 c=3 d=4 a=1" << L{"moved 1..3 to 0"};
        QTest::newRow("two swapped") << "a=1 b=2 c=3 d=4" << "a=1 c=3 b=2 d=4" << L{"moved 2..2 to 1"};
        // After the first move the list is c a b. Now b stands at 2 and belongs at 1, which gives
        // c b a.
        QTest::newRow("reversed") << "a=1 b=2 c=3" << "c=3 b=2 a=1" << L{"moved 2..2 to 0", "moved 2..2 to 1"};
        QTest::newRow("values changed in place") << "a=1 b=2 c=3 d=4" << "a=1 b=7 c=8 d=4" << L{"changed 1..2"};
        QTest::newRow("all replaced") << "a=1 b=2" << "p=7 q=8 r=9"
                                      << L{"removed 0..1", "inserted 0..2", "count 3"};
        QTest::newRow("empty to full") << "" << "a=1 b=2" << L{"inserted 0..1", "count 2"};
        QTest::newRow("full to empty") << "a=1 b=2" << "" << L{"removed 0..1", "count 0"};
        // The order is removals, moves, insertions, then changes. Removing b and c leaves a d e,
        // the move gives d a e, the insertions give x d a y e, and d at row 1 then takes its new
        // value. Five rows before and after mean no count signal.
        QTest::newRow("everything at once") << "a=1 b=2 c=3 d=4 e=5" << "x=0 d=9 a=1 y=0 e=5"
                                            << L{"removed 1..2", "moved 1..1 to 0", "inserted 0..0",
                                                 "inserted 3..3", "changed 1..1"};
        // With a key twice the old and new rows can't be paired one to one. The count stays 2, so
        // only the reset is reported.
        QTest::newRow("a key twice: reset") << "a=1 b=2" << "a=1 a=2" << L{"reset"};
        QTest::newRow("a key twice before: reset") << "a=1 a=2 b=3" << "b=3" << L{"reset", "count 1"};
    }
    void assignKeepsTheRowsThatStay()
    {
        QFETCH(QString, start);
        QFETCH(QString, rows);
        QFETCH(QStringList, emitted);

        Rows model([](const Row& row) { return row.key; });
        model.reset(parse(start));
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Each kept row stays the same index through the update, as a
        // view's delegates follow it.
        QList<QPersistentModelIndex> held;
        for (int i = 0; i < model.rowCount(); ++i)
            held << QPersistentModelIndex(model.index(i));
        // Built after the persistent indexes are taken and just before the update, so the log
        // holds the signals of assign alone.
        SignalLog log(model);

        model.assign(parse(rows));

        QCOMPARE(log.lines, emitted);
        QCOMPARE(describe(model), parse(rows).isEmpty() ? QString() : rows);
        QCOMPARE(model.count(), int(parse(rows).size()));
        // A reset drops all persistent indexes, so there is nothing to follow afterwards.
        if (emitted.contains(u"reset"_qs))
            return;
        // The indexes were taken in starting order, so held.at(i) belongs to the key of the i-th
        // starting row. It must be valid exactly when that key is still in the model, and then
        // point at the key's new row.
        const QList<Row> started = parse(start);
        for (qsizetype i = 0; i < held.size(); ++i) {
            const int now = model.indexOf(started.at(i).key);
            QCOMPARE(held.at(i).isValid(), now >= 0);
            if (now >= 0)
                QCOMPARE(held.at(i).row(), now);
        }
    }

    // A view over the model keeps the delegates of the rows an update keeps
    // and makes new ones for the new rows alone.
    void viewKeepsTheDelegatesOfKeptRows()
    {
        Rows model([](const Row& row) { return row.key; });
        // Six rows of 20 take 120 of the list's 400 pixels, so every row gets a delegate and none
        // is missing merely for being out of sight.
        model.reset(parse(QStringLiteral("a=1 b=2 c=3 d=4 e=5 f=6")));
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
import QtQuick
Window {
    required property QtObject rows
    width: 100; height: 400
    ListView {
        objectName: "list"
        anchors.fill: parent
        model: rows
        delegate: Item {
            required property string key
            required property string text
            objectName: key
            width: 100; height: 20
        }
    }
}
)",
                          QUrl(QStringLiteral("qrc:/test/RowsView.qml")));
        // The model is passed at creation because a required property that is not set makes the
        // creation fail. The root is declared after the model and the engine, so it is destroyed
        // before them.
        std::unique_ptr<QObject> root(
            component.createWithInitialProperties({{QStringLiteral("rows"), QVariant::fromValue<QObject*>(&model)}}));
        QVERIFY2(root, qPrintable(component.errorString()));
        auto* list = root->findChild<QQuickItem*>(QStringLiteral("list"));
        QVERIFY(list);
        const auto delegates = [&] {
            // A ListView puts its layout off until the next polish. Forcing it here makes the
            // delegates match the model before they are looked up.
            QMetaObject::invokeMethod(list, "forceLayout");
            // QPointer turns null when its item is deleted, so a deleted delegate can't pass for a
            // kept one through a new item at the same address.
            QHash<QString, QPointer<QQuickItem>> byKey;
            for (int i = 0; i < model.rowCount(); ++i) {
                QQuickItem* item = nullptr;
                QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
                if (item)
                    byKey.insert(item->objectName(), item);
            }
            return byKey;
        };
        const QHash<QString, QPointer<QQuickItem>> before = delegates();
        QCOMPARE(before.size(), 6);

        // Drops a and e, adds x, moves d in front of c and changes its text, so one kept row is
        // both moved and changed.
        model.assign(parse(QStringLiteral("x=0 b=2 d=9 c=3 f=6")));
        const QHash<QString, QPointer<QQuickItem>> after = delegates();
        QCOMPARE(after.size(), 5);
        // The same item before and after means the delegate was kept; a reset would have built new
        // ones for these keys.
        for (const QString& key : {u"b"_qs, u"c"_qs, u"d"_qs, u"f"_qs})
            QVERIFY2(after.value(key) && after.value(key) == before.value(key), qPrintable(key));
        QVERIFY(after.value(u"x"_qs));
        QCOMPARE(after.value(u"d"_qs)->property("text").toString(), u"9"_qs);
        // Row 2 at 20 pixels a row: the kept delegate has also moved to its new place.
        QCOMPARE(after.value(u"d"_qs)->y(), 40.0);
    }

    // Roles are the gadget's properties (computed ones included); outside
    // the rows and for other roles there is nothing.
    void rolesAreTheRowProperties()
    {
        Rows model([](const Row& row) { return row.key; });
        model.reset(parse(QStringLiteral("a=xyz")));
        const QHash<int, QByteArray> names = model.roleNames();
        QCOMPARE(names.size(), 3);
        // Roles count up from UserRole + 1 in the order the properties are declared, which puts
        // key at 1, text at 2 and size at 3.
        QCOMPARE(names.value(Qt::UserRole + 1), QByteArray("key"));
        QCOMPARE(model.roleOf("size"), Qt::UserRole + 3);
        QCOMPARE(model.roleOf("missing"), -1);
        QCOMPARE(model.index(0).data(model.roleOf("size")), QVariant(3));
        QVERIFY(!model.index(0).data(Qt::DisplayRole).isValid());
        // One past the last role, to check the upper bound.
        QVERIFY(!model.index(0).data(Qt::UserRole + 4).isValid());
        QVERIFY(!model.get(1).isValid());
        QCOMPARE(model.get(0).value<Row>().text, QStringLiteral("xyz"));
    }

    // A delegate takes the roles as required properties, and get() gives the
    // row with its properties; both follow later changes.
    void qmlReadsRowsAndRoles()
    {
        Rows model([](const Row& row) { return row.key; });
        model.reset(parse(QStringLiteral("a=one b=two")));
        QQmlEngine engine;
        QStringList warnings;
        // Errors in bindings don't stop the engine, so they are gathered here and checked at the
        // end. The connection is made before the component is created in order to catch the first
        // ones too.
        connect(&engine, &QQmlEngine::warnings, this, [&](const QList<QQmlError>& list) {
            for (const auto& w : list)
                warnings << w.toString();
        });
        QQmlComponent component(&engine);
        component.setData(R"(
import QtQuick
Item {
    required property QtObject rows
    readonly property string second: rows.count > 1 ? rows.get(1).text : ""
    property var seen: []
    Repeater {
        id: repeater
        model: rows
        delegate: Item {
            required property int index
            required property string key
            required property string text
            required property int size
            objectName: key + ":" + text + ":" + size + "@" + index
        }
    }
    function names() {
        const out = []
        for (let i = 0; i < repeater.count; ++i)
            out.push(repeater.itemAt(i).objectName)
        return out.join(" ")
    }
}
)",
                          QUrl(QStringLiteral("qrc:/test/Rows.qml")));
        std::unique_ptr<QObject> root(
            component.createWithInitialProperties({{QStringLiteral("rows"), QVariant::fromValue<QObject*>(&model)}}));
        QVERIFY2(root, qPrintable(component.errorString()));
        const auto names = [&] {
            QVariant out;
            // An untyped QML function returns its value as a QVariant, so the return argument must
            // be one as well.
            QMetaObject::invokeMethod(root.get(), "names", Q_RETURN_ARG(QVariant, out));
            return out.toString();
        };
        QCOMPARE(names(), QStringLiteral("a:one:3@0 b:two:3@1"));
        QCOMPARE(root->property("second").toString(), QStringLiteral("two"));

        model.prepend(Row{QStringLiteral("c"), QStringLiteral("three")});
        model.update(Row{QStringLiteral("b"), QStringLiteral("2")});
        // The index in each name shows that the old delegates were renumbered by the prepend, and
        // b's computed size went from 3 to 1 with its new text.
        QCOMPARE(names(), QStringLiteral("c:three:5@0 a:one:3@1 b:2:1@2"));
        // The binding reads count, so the change from 2 to 3 runs it again and get(1) now finds a.
        QCOMPARE(root->property("second").toString(), QStringLiteral("one"));
        model.remove(QStringLiteral("a"));
        QCOMPARE(names(), QStringLiteral("c:three:5@0 b:2:1@1"));
        // Removing a brings b up to row 1, and the row read there already has the updated text.
        QCOMPARE(root->property("second").toString(), QStringLiteral("2"));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }
};

// Windows and Qt Quick items need a GUI application, so the guiless main would not do here.
QTEST_MAIN(ListModelTest)
#include "tst_list_model.moc"
