// The system-parameter page: value texts, where the time picker opens, the
// edits by type and what they send, loading failures, and a page closed
// while it waits.
#include "session_fixture.h"
#include "task_runner.h"

#include "core/navigation/app_routes.h"
#include "core/widgets/time_picker_state.h"
#include "features/admin/presentation/screens/system_parameter_screen.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

// The page loads its list here and saves one parameter at this path plus its key.
const QString listPath = QStringLiteral("/api/v1/developer/system-parameters");

QJsonObject parameter(const QString& key, const QString& type, const QJsonValue& value)
{
    QJsonObject record{{"key", key}, {"label", key.toUpper()}, {"value", value}};
    // An empty type leaves the field out of the record instead of storing an empty text, which is
    // how the "untyped" parameter comes about.
    if (!type.isEmpty())
        record.insert("type", type);
    return record;
}

// Six parameters, one for each way of editing, plus one with no type. The time is written "07:5"
// on purpose, so that saving it shows whether the minute gets its second digit.
QJsonArray parameters()
{
    QJsonObject withRange = parameter("days", "integer", 3);
    withRange.insert("min", 1);
    withRange.insert("max", 30);
    withRange.insert("unit", "hari");
    return QJsonArray{parameter("open", "boolean", true), parameter("reminder", "time", "07:5"), withRange,
                      parameter("welcome", "text", "Halo"), parameter("version", "version", "1.0.15"),
                      parameter("untyped", "", 60)};
}

// A page over its own fake server. The state is declared last, so it is gone before the session it
// was built from.
struct Page
{
    SessionFixture session;
    std::unique_ptr<SystemParameterScreenState> state;

    // With answer false no route is registered, and the test adds its own right after
    // construction. That is early enough, because the first request waits for the event loop.
    explicit Page(bool answer = true)
    {
        if (answer) {
            session.server.onJson("GET", listPath, 200, QJsonObject{{"data", parameters()}});
            // Any key can be saved, and the reply is the full unchanged list, so a save does not
            // alter the number of rows.
            session.server.onPattern("PUT", listPath + "/.*", [](const RecordedRequest&) {
                return FakeResponse::json(200, QJsonObject{{"data", parameters()}});
            });
        }
        const PageId page = session.platform.navigator.startWith(Route(routes::systemParameter));
        state = std::make_unique<SystemParameterScreenState>(session.container(), session.platform.navigator,
                                                             session.platform.notices);
        state->setPageId(page);
    }

    // Editing takes a position in the list rather than a key. An unknown key gives -1.
    int indexOf(const QString& key) const
    {
        for (qsizetype i = 0; i < state->records().size(); ++i) {
            if (state->records().at(i).value("key").toString() == key)
                return int(i);
        }
        return -1;
    }

    // Filters the recorded requests by method in the order they were sent, so the initial load
    // does not count as a save.
    QList<RecordedRequest> puts() const
    {
        QList<RecordedRequest> sent;
        for (const auto& request : session.server.requests()) {
            if (request.method == "PUT")
                sent << request;
        }
        return sent;
    }
};

} // namespace

class SystemParameterScreenTest : public QObject
{
    Q_OBJECT
private slots:
    void valueTexts_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("line");
        // A record without a type is treated as an integer, and the unit follows the value after
        // one space.
        QTest::newRow("integer with unit") << QJsonObject{{"value", 3}, {"unit", "U"}} << "3 U" << "";
        QTest::newRow("integer without unit: no trailing space") << QJsonObject{{"value", 3}} << "3" << "";
        QTest::newRow("time with unit") << QJsonObject{{"type", "time"}, {"value", "07:05"}, {"unit", "WIB"}}
                                        << "07:05 WIB" << "";
        QTest::newRow("version ignores the unit")
            << QJsonObject{{"type", "version"}, {"value", "1.0.15"}, {"unit", "x"}} << "1.0.15" << "";
        // Text is shown on a line of its own, with its outer spaces kept, and the short display
        // value is then empty.
        QTest::newRow("text with a value has its own line")
            << QJsonObject{{"type", "text"}, {"value", " Halo "}} << "" << " Halo ";
        // Text made of spaces alone counts as empty: the dash moves to the display value and the
        // line stays empty.
        QTest::newRow("blank text shows a dash") << QJsonObject{{"type", "text"}, {"value", "  "}} << "–" << "";
        QTest::newRow("unknown type like an integer")
            << QJsonObject{{"type", "colour"}, {"value", "red"}, {"unit", "u"}} << "red u" << "";
    }

    void valueTexts()
    {
        QFETCH(QJsonObject, record);
        QFETCH(QString, display);
        QFETCH(QString, line);
        QCOMPARE(system_parameter_screen::displayValue(record), display);
        QCOMPARE(system_parameter_screen::valueLine(record), line);
    }

    void labelFallsBackToKey()
    {
        QCOMPARE(system_parameter_screen::labelOf(QJsonObject{{"key", "k"}}), QStringLiteral("k"));
        QCOMPARE(system_parameter_screen::labelOf(QJsonObject{{"key", "k"}, {"label", "L"}}), QStringLiteral("L"));
        // A missing type reads as "integer", which is what lets untyped records be shown and
        // edited as numbers.
        QCOMPARE(system_parameter_screen::typeOf(QJsonObject{}), QStringLiteral("integer"));
    }

    void changedLineInIndonesian()
    {
        const QJsonObject record{{"updated_at", "2026-12-01T08:30:00.000000Z"}, {"updated_by", "Citra"}};
        const QString line = system_parameter_screen::changedLine(record);
        // The day and the time of day are left open; the fixed parts are the opening word, the
        // Indonesian month with its year, and the name at the end.
        QVERIFY2(line.startsWith(QStringLiteral("Diubah ")) && line.contains(QStringLiteral(" Des 2026 "))
                     && line.endsWith(QStringLiteral(" oleh Citra")),
                 qPrintable(line));
        // A date that cannot be read gives no line at all rather than one with a gap in it.
        QCOMPARE(system_parameter_screen::changedLine(QJsonObject{{"updated_at", "kemarin"}}), QString());
    }

    void timePickerOpensAt_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QTime>("time");
        // One digit is enough for the minute: "07:5" means 07:05, not 07:50.
        QTest::newRow("07:5") << QJsonValue("07:5") << QTime(7, 5);
        QTest::newRow("7") << QJsonValue("7") << QTime(7, 0);
        QTest::newRow("empty") << QJsonValue("") << QTime(9, 0);
        QTest::newRow("unreadable") << QJsonValue("pagi") << QTime(9, 0);
        // The two parts are read separately. An unreadable minute becomes 0 and the hour 18 is
        // kept, whereas an unreadable hour falls back to 09:00.
        QTest::newRow("unreadable minute") << QJsonValue("18:xx") << QTime(18, 0);
    }

    void timePickerOpensAt()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QTime, time);
        QCOMPARE(system_parameter_screen::initialTime(value), time);
    }

    void editorByType_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("below");
        QJsonObject ranged{{"key", "d"}, {"value", 3}, {"min", 1}, {"max", 30}, {"unit", "hari"}};
        QTest::newRow("integer with range") << ranged << int(ValueEditorHost::Kind::Digits) << 1 << ""
                                            << "Nilai 1 – 30 hari";
        // The line under the field needs both ends of the range; with min alone it stays empty.
        QTest::newRow("only min: no range line")
            << QJsonObject{{"key", "d"}, {"value", 3}, {"min", 1}} << int(ValueEditorHost::Kind::Digits) << 1 << ""
            << "";
        // Text gets a field of four lines, and its description serves as the hint.
        QTest::newRow("text") << QJsonObject{{"key", "t"}, {"type", "text"}, {"value", "a"}, {"description", "D"}}
                              << int(ValueEditorHost::Kind::Text) << 4 << "D" << "";
        QTest::newRow("version") << QJsonObject{{"key", "v"}, {"type", "version"}, {"value", "1.0.1"}}
                                 << int(ValueEditorHost::Kind::Version) << 1 << "1.0.15" << "";
    }

    void editorByType()
    {
        QFETCH(QJsonObject, record);
        QFETCH(int, kind);
        QFETCH(int, lines);
        QFETCH(QString, hint);
        QFETCH(QString, below);
        const auto request = system_parameter_screen::editorRequest(record);
        QCOMPARE(int(request.kind), kind);
        QCOMPARE(request.lines, lines);
        QCOMPARE(request.hint, hint);
        QCOMPARE(request.belowText, below);
        // The editor starts with the stored value as text, so the number 3 is compared as "3".
        QCOMPARE(request.text, record.value("value").toVariant().toString());
    }

    void digitsFieldKeepsDigitsOnly()
    {
        // Letters, the minus sign and the space are dropped and the digits close up, so "1a2-3 "
        // becomes "123". Negative numbers therefore cannot be typed.
        QCOMPARE(ValueEditorHost::filtered(QStringLiteral("1a2-3 "), ValueEditorHost::Kind::Digits),
                 QStringLiteral("123"));
        QCOMPARE(ValueEditorHost::filtered(QStringLiteral("1.0.15"), ValueEditorHost::Kind::Version),
                 QStringLiteral("1.0.15"));
    }

    void editsSendTheirTypedValue_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("answer");  // the editor's text; "-" cancels
        QTest::addColumn<QByteArray>("body"); // "" nothing sent
        // The stored value is true, so editing it sends the opposite, false, without asking.
        QTest::newRow("boolean on is saved off, no dialog") << "open" << "" << QByteArray("{\"value\":false}");
        QTest::newRow("integer") << "days" << "12" << QByteArray("{\"value\":12}");
        // The range is 1 to 30, yet 99 goes out as typed: the page shows the range but leaves
        // enforcing it to the server.
        QTest::newRow("integer outside the range is still sent") << "days" << "99" << QByteArray("{\"value\":99}");
        // An empty number field has no integer to send, so nothing leaves the page. Empty text and
        // empty version below are real values and are sent.
        QTest::newRow("empty integer sends nothing") << "days" << "" << QByteArray();
        QTest::newRow("type missing edits as integer") << "untyped" << "5" << QByteArray("{\"value\":5}");
        QTest::newRow("cancelled sends nothing") << "days" << "-" << QByteArray();
        QTest::newRow("empty text is sent") << "welcome" << "" << QByteArray("{\"value\":\"\"}");
        QTest::newRow("empty version is sent") << "version" << "" << QByteArray("{\"value\":\"\"}");
        QTest::newRow("version as text") << "version" << "1.2.0" << QByteArray("{\"value\":\"1.2.0\"}");
    }

    void editsSendTheirTypedValue()
    {
        QFETCH(QString, key);
        QFETCH(QString, answer);
        QFETCH(QByteArray, body);
        Page page;
        QTRY_VERIFY(!page.state->isLoading());
        page.state->edit(page.indexOf(key));
        // Lets calls queued by the edit run, because the editor is checked right afterwards
        // without polling.
        flushQueuedCalls();
        // The boolean has no editor to answer; it is saved by the edit call itself.
        if (key != "open") {
            QVERIFY(page.state->editor()->isOpen());
            if (answer == "-")
                page.state->editor()->cancel();
            else
                page.state->editor()->save(answer);
        }
        // Nothing is expected to happen, so there is no event to wait for. The 50 ms give an
        // unwanted request or notice time to appear.
        if (body.isEmpty()) {
            QTest::qWait(50);
            QVERIFY(page.puts().isEmpty());
            QVERIFY(page.session.platform.notices.texts().isEmpty());
            return;
        }
        // The notice comes after the server's answer, so once it is there the number of requests
        // can be compared directly.
        QTRY_COMPARE(page.session.platform.notices.texts(), QStringList{QStringLiteral("Parameter disimpan.")});
        QCOMPARE(page.puts().size(), 1);
        QCOMPARE(page.puts().first().path, listPath + "/" + key);
        QCOMPARE(page.puts().first().body, body);
    }

    void timeIsSavedWithTwoDigits()
    {
        Page page;
        QTRY_VERIFY(!page.state->isLoading());
        page.state->edit(page.indexOf("reminder"));
        // The picker exists just while it is open, so its pointer also tells whether one is
        // showing. It is fetched afresh for each edit.
        QTRY_VERIFY(page.state->timePicker());
        TimePickerState* picker = page.state->timePicker();
        QCOMPARE(picker->time(), QTime(7, 5));
        // The help text is the parameter's label, which the helper above makes by putting the key
        // in capitals.
        QCOMPARE(picker->helpText(), QStringLiteral("REMINDER"));
        picker->accept();
        QTRY_COMPARE(page.puts().size(), 1);
        // The time was accepted without a change, yet "07:5" goes out as "07:05": the text is
        // written anew from the picked time.
        QCOMPARE(page.puts().first().body, QByteArray("{\"value\":\"07:05\"}"));
        // Once the time is saved the page lets go of the picker, so the local pointer must not be
        // used past this point.
        QTRY_VERIFY(!page.state->timePicker());
    }

    void cancelledTimeSendsNothing()
    {
        Page page;
        QTRY_VERIFY(!page.state->isLoading());
        page.state->edit(page.indexOf("reminder"));
        QTRY_VERIFY(page.state->timePicker());
        page.state->timePicker()->cancel();
        QTest::qWait(50);
        // Closing the picker without a time ends the edit there, with no request sent.
        QVERIFY(page.puts().isEmpty());
    }

    void refusedSaveShowsTheFirstValidationMessage()
    {
        Page page;
        // Replaces the route that the page helper registered, so the load still succeeds and just
        // the save is refused.
        page.session.server.onPattern("PUT", listPath + "/.*", [](const RecordedRequest&) {
            return FakeResponse::text(422, "{\"errors\":{\"value\":[\"Format versi salah.\",\"Lain\"]},"
                                           "\"meta\":{\"message\":\"Data tidak valid.\"}}",
                                      "application/json");
        });
        QTRY_VERIFY(!page.state->isLoading());
        const int before = page.state->items()->count();
        page.state->edit(page.indexOf("version"));
        flushQueuedCalls();
        page.state->editor()->save(QStringLiteral("satu"));
        // The first entry under errors wins over the second one and over the meta message, and it
        // is shown without a prefix.
        QTRY_COMPARE(page.session.platform.notices.texts(), QStringList{QStringLiteral("Format versi salah.")});
        // A refused save leaves the list in place, so the row count is the same as before.
        QCOMPARE(page.state->items()->count(), before);
    }

    void failedLoadShowsItsText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("meta message") << 403 << QJsonObject{{"meta", QJsonObject{{"message", "Khusus developer."}}}}
                                      << "Khusus developer.";
        QTest::newRow("401 is refused like the rest") << 401 << QJsonObject{{"message", "Unauthenticated."}}
                                                      << "Unauthenticated.";
        QTest::newRow("wrong data") << 200 << QJsonObject{{"data", QJsonObject{}}} << "Terjadi kesalahan.";
    }

    void failedLoadShowsItsText()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(QString, error);
        // No route is set up by the helper, so the very first load already meets the failing reply
        // registered on the next line.
        Page page(false);
        page.session.server.onJson("GET", listPath, status, body);
        QTRY_VERIFY(!page.state->isLoading());
        QCOMPARE(page.state->error(), error);
        QCOMPARE(page.state->items()->count(), 0);
        // A refusal here never ends the session.
        QVERIFY(!page.session.sessionCleared());
        // Pulling down loads again.
        page.session.server.onJson("GET", listPath, 200, QJsonObject{{"data", parameters()}});
        // The result says whether the refresh was taken up; the loading itself goes on in the
        // event loop, which is why the next check polls.
        QVERIFY(page.state->refresher()->refresh());
        QTRY_COMPARE(page.state->items()->count(), 6);
        // A successful load also clears the error left by the failed one.
        QCOMPARE(page.state->error(), QString());
    }

    void closedPageShowsNothing()
    {
        Page page(false);
        page.session.server.on("GET", listPath, [](const RecordedRequest&) { return FakeResponse::withheld(); });
        page.session.server.onPattern("PUT", listPath + "/.*",
                                      [](const RecordedRequest&) { return FakeResponse::withheld(); });
        // The request must be waiting at the server before the page is closed, or there would be
        // no reply to arrive late.
        QTRY_COMPARE(page.session.server.withheldCount(), 1);
        page.state->dispose();
        page.session.server.releaseWithheld();
        QTest::qWait(50);
        // Still loading after the reply was let go: a closed page no longer changes its state,
        // whereas an open one would have stopped loading.
        QVERIFY(page.state->isLoading());
        QCOMPARE(page.state->items()->count(), 0);
        QVERIFY(page.session.platform.notices.texts().isEmpty());
    }
};

// The generated code for the Q_OBJECT class above comes in through the include that follows, which
// has to stay after the class definition.
QTEST_MAIN(SystemParameterScreenTest)
#include "tst_system_parameter_screen.moc"
