// The list-model base: the rows and the model signals of each operation,
// checked by Qt's model tester, and what QML delegates read from it.
#include "core/models/list_model.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

namespace {

struct Row
{
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(int size READ size)
public:
    QString key;
    QString text;
    int size() const { return int(text.size()); }
};

using Rows = ListModel<Row>;

// "a=1 b=22" -> rows a and b.
QList<Row> parse(const QString& text)
{
    QList<Row> rows;
    for (const QString& part : text.split(u' ', Qt::SkipEmptyParts)) {
        const auto pair = part.split(u'=');
        rows << Row{pair.at(0), pair.value(1)};
    }
    return rows;
}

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
        QObject::connect(&model, &Rows::modelReset, &model, [this] { lines << QStringLiteral("reset"); });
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
        QTest::newRow("prepend to empty") << "" << "prepend" << "a=1" << true << L{"inserted 0..0", "count 1"} << "a=1";
        QTest::newRow("prepend goes on top") << "a=1 b=2" << "prepend" << "c=3" << true
                                             << L{"inserted 0..0", "count 3"} << "c=3 a=1 b=2";
        QTest::newRow("page at the end") << "a=1" << "append" << "b=2 c=3" << true
                                         << L{"inserted 1..2", "count 3"} << "a=1 b=2 c=3";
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
        QTest::newRow("reset, same count") << "a=1 b=2" << "reset" << "p=7 q=8" << true << L{"reset"} << "p=7 q=8";
        QTest::newRow("reset to empty") << "a=1" << "reset" << "" << true << L{"reset", "count 0"} << "";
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

        Rows model([](const Row& row) { return row.key; });
        model.reset(parse(start));
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        SignalLog log(model);

        bool result = true;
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
        QCOMPARE(model.count(), int(parse(after).size()));
    }

    // Roles are the gadget's properties (computed ones included); outside
    // the rows and for other roles there is nothing.
    void rolesAreTheRowProperties()
    {
        Rows model([](const Row& row) { return row.key; });
        model.reset(parse(QStringLiteral("a=xyz")));
        const QHash<int, QByteArray> names = model.roleNames();
        QCOMPARE(names.size(), 3);
        QCOMPARE(names.value(Qt::UserRole + 1), QByteArray("key"));
        QCOMPARE(model.roleOf("size"), Qt::UserRole + 3);
        QCOMPARE(model.roleOf("missing"), -1);
        QCOMPARE(model.index(0).data(model.roleOf("size")), QVariant(3));
        QVERIFY(!model.index(0).data(Qt::DisplayRole).isValid());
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
            QMetaObject::invokeMethod(root.get(), "names", Q_RETURN_ARG(QVariant, out));
            return out.toString();
        };
        QCOMPARE(names(), QStringLiteral("a:one:3@0 b:two:3@1"));
        QCOMPARE(root->property("second").toString(), QStringLiteral("two"));

        model.prepend(Row{QStringLiteral("c"), QStringLiteral("three")});
        model.update(Row{QStringLiteral("b"), QStringLiteral("2")});
        QCOMPARE(names(), QStringLiteral("c:three:5@0 a:one:3@1 b:2:1@2"));
        QCOMPARE(root->property("second").toString(), QStringLiteral("one"));
        model.remove(QStringLiteral("a"));
        QCOMPARE(names(), QStringLiteral("c:three:5@0 b:2:1@1"));
        QCOMPARE(root->property("second").toString(), QStringLiteral("2"));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }
};

QTEST_MAIN(ListModelTest)
#include "tst_list_model.moc"
