// The new-ticket form against the fake server: the room for screenshots,
// the required fields, the outcome notices, and a refused ticket keeping
// the form as it was.
#include "features/feedback/presentation/screens/feedback_form_screen.h"

#include "core/navigation/app_routes.h"
#include "multipart_reader.h"
#include "session_fixture.h"

#include <QImage>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString createPath = QStringLiteral("/api/v1/feedbacks");

// Members are destroyed in reverse order, so the temporary directory outlives the fixture that
// keeps the picker's folder in it.
struct Harness
{
    Harness()
    {
        // The picker's own folder lies apart from the source pictures, which pick() writes at the
        // top of the same temporary directory.
        f.platform.imagePicker->folder = dir.filePath(QStringLiteral("picked"));
        // The form is a page of its own on top of the list.
        f.platform.navigator.startWith(Route(routes::feedbackList));
        // startTask leaves the push running: formPage is done only once the form is popped, and
        // then holds the value the list would get back.
        formPage = startTask(f.platform.navigator.push(routes::to(FeedbackFormArgs{})));
        state = std::make_unique<FeedbackFormScreenState>(f.container(), f.platform.navigator, f.platform.notices);
        // The id can be taken only after the push, since currentPage() has to be the form and not
        // the list under it.
        state->setPageId(f.platform.navigator.currentPage());
        // Forgets the navigation done here, so that a test sees only what the form itself does: a
        // refused ticket expects no operation at all, a sent one a single pop.
        f.platform.navigator.operations.clear();
    }
    // The state goes first, while the container, navigator and notices it was built with still
    // exist.
    ~Harness() { state.reset(); }

    // The "user" chooses `count` pictures in the picker.
    void pick(int count)
    {
        QStringList sources;
        for (int index = 0; index < count; ++index) {
            QImage image(64, 48, QImage::Format_RGB32);
            // The hue must stay below 360, so this gives valid colours for up to nine pictures
            // (index 8 gives 320).
            image.fill(QColor::fromHsv(index * 40, 200, 200));
            // The pick's number is part of the name, so a second pick (source-1-0.png) does not
            // overwrite the files of the first (source-0-0.png).
            const QString path = dir.filePath(QStringLiteral("source-%1-%2.png").arg(picks).arg(index));
            if (!image.save(path))
                qFatal("cannot write a picture");
            sources << path;
        }
        ++picks;
        // The answer has to be queued before the state asks the picker. An empty list, from
        // pick(0), plays a cancelled picker.
        f.platform.imagePicker->answers << sources;
        runTask(state->pick());
    }
    void fill()
    {
        // The spaces around both texts tell two rules apart: what is sent is trimmed, while the
        // form keeps the text as it was typed.
        state->setTicketTitle(QStringLiteral("  Tombol absen  "));
        state->setDescription(QStringLiteral("  Tidak berfungsi.  "));
    }

    QTemporaryDir dir;
    SessionFixture f;
    std::shared_ptr<TaskOutcome<QVariant>> formPage;
    std::unique_ptr<FeedbackFormScreenState> state;
    int picks = 0;
};

} // namespace

class FeedbackFormScreenTest : public QObject
{
    Q_OBJECT
private slots:
    // 3 chosen, then 4 more: the first 2 of them join, the rest are dropped
    // with "Maksimal 5 gambar.", and the add tile goes; removing one brings
    // it back.
    void screenshotsStopAtFive()
    {
        Harness h;
        h.pick(3);
        QCOMPARE(h.state->imagePaths().size(), 3);
        QVERIFY(h.f.platform.notices.shown.empty());
        const ImagePickOptions asked = h.f.platform.imagePicker->requests.last();
        QVERIFY(asked.multiple);
        QCOMPARE(asked.maxWidth, std::optional<int>(1280));
        QCOMPARE(asked.quality, 75);

        // The first three paths are kept to show that a later pick appends after them and neither
        // reorders nor replaces them.
        const QStringList before = h.state->imagePaths();
        h.pick(4);
        QCOMPARE(h.state->imagePaths().size(), 5);
        QCOMPARE(h.state->imagePaths().mid(0, 3), before);
        QCOMPARE(h.f.platform.notices.texts(), QStringList{"Maksimal 5 gambar."});
        QVERIFY(!h.state->canAddImages());

        // No room: the picker is not even asked.
        const qsizetype asks = h.f.platform.imagePicker->requests.size();
        runTask(h.state->pick());
        QCOMPARE(h.f.platform.imagePicker->requests.size(), asks);

        h.state->removeImage(1);
        QCOMPARE(h.state->imagePaths().size(), 4);
        QVERIFY(h.state->canAddImages());
        // Cancelling the picker changes nothing.
        h.pick(0);
        QCOMPARE(h.state->imagePaths().size(), 4);
    }

    void titleAndDescriptionAreRequired_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        // Blank counts as missing: spaces and line breaks are refused just as an empty text is.
        QTest::newRow("title of spaces") << "   " << "Isi";
        QTest::newRow("no description") << "Judul" << "";
        QTest::newRow("description of line breaks") << "Judul" << "\n\n";
    }
    void titleAndDescriptionAreRequired()
    {
        QFETCH(QString, title);
        QFETCH(QString, description);
        Harness h;
        h.state->setTicketTitle(title);
        h.state->setDescription(description);
        runTask(h.state->send());
        QCOMPARE(h.f.platform.notices.texts(), QStringList{"Judul dan penjelasan wajib diisi."});
        // The fields are checked before anything is sent, which is why this test needs no route on
        // the server.
        QVERIFY(h.f.server.requests().isEmpty());
        QVERIFY(!h.state->submitting());
    }

    void theFieldsKeepToTheirLimits()
    {
        Harness h;
        // The setters cut a long text instead of refusing it: of 200 characters the first 150
        // stay, and 6000 become 5000 in the description.
        h.state->setTicketTitle(QString(200, QLatin1Char('a')));
        QCOMPARE(h.state->ticketTitle().size(), 150);
        h.state->setDescription(QString(6000, QLatin1Char('b')));
        QCOMPARE(h.state->description().size(), 5000);
    }

    void theOutcomeOfASend_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<QList<int>>("refused");  // upload numbers the server refuses
        QTest::addColumn<QString>("notice");
        QTest::newRow("everything went up") << 2 << QList<int>{} << "Terima kasih! Kritik & saran Anda sudah terkirim.";
        // Uploads are numbered from 1, so the second and fourth of five fail and the notice counts
        // 2.
        QTest::newRow("2 of 5 refused") << 5 << QList<int>{2, 4}
                                        << "Kritik & saran terkirim, tetapi 2 gambar gagal diunggah (ukuran terlalu besar).";
    }
    void theOutcomeOfASend()
    {
        QFETCH(int, pictures);
        QFETCH(QList<int>, refused);
        QFETCH(QString, notice);
        Harness h;
        // The id in this answer decides where the pictures go: 12 leads to the /12/images route
        // below.
        h.f.server.on("POST", createPath, [](const RecordedRequest&) {
            return FakeResponse::json(201, QJsonObject{{"data", QJsonObject{{"id", 12}}}});
        });
        // The counter is shared because the handler keeps its own copy of the captures, while the
        // test reads the final count at the end.
        auto uploads = std::make_shared<int>(0);
        h.f.server.on("POST", createPath + "/12/images", [refused, uploads](const RecordedRequest&) {
            const int number = ++*uploads;
            return FakeResponse::json(refused.contains(number) ? 422 : 201, QJsonObject{{"data", QJsonObject{}}});
        });
        h.pick(pictures);
        h.fill();
        runTask(h.state->send());

        QCOMPARE(h.f.platform.notices.texts(), QStringList{notice});
        // Refused pictures do not keep the form open: the ticket exists by then, so the page still
        // closes and hands back true.
        QCOMPARE(h.f.platform.navigator.kinds(), QStringList{"pop"});
        QTRY_VERIFY(h.formPage->done);
        QCOMPARE(h.formPage->value, std::optional<QVariant>(QVariant(true)));
        QCOMPARE(h.f.server.requestsTo(createPath).first().json().toObject(),
                 (QJsonObject{{"title", "Tombol absen"}, {"description", "Tidak berfungsi."}}));
        // A refused upload does not stop the ones after it: with 2 and 4 refused, all five still
        // reach the server.
        QCOMPARE(*uploads, pictures);
    }

    // A ticket refused (a 422) keeps the page with what was typed and
    // chosen; the button works again.
    void aRefusedTicketKeepsTheForm()
    {
        Harness h;
        h.f.server.onJson("POST", createPath, 422,
                          QJsonObject{{"meta", QJsonObject{{"message", "Judul sudah dipakai."}}}, {"errors", QJsonObject{}}});
        h.pick(2);
        h.fill();
        runTask(h.state->send());
        QCOMPARE(h.f.platform.notices.texts(), QStringList{"Judul sudah dipakai."});
        QVERIFY(h.f.platform.navigator.operations.isEmpty());
        QVERIFY(!h.state->submitting());
        QCOMPARE(h.state->ticketTitle(), QStringLiteral("  Tombol absen  "));
        QCOMPARE(h.state->imagePaths().size(), 2);
        // Only the ticket itself was sent. Without its id the two chosen pictures are not
        // uploaded.
        QCOMPARE(h.f.server.requests().size(), 1);
    }

    void aPageClosedDuringASendStaysClosed()
    {
        Harness h;
        h.f.server.on("POST", createPath, [](const RecordedRequest&) {
            // The reply stays with the server until releaseWithheld(), which holds the send
            // halfway while the page is closed.
            return FakeResponse::withheld(FakeResponse::json(201, QJsonObject{{"data", QJsonObject{{"id", 12}}}}));
        });
        h.fill();
        // submit() returns with the send still under way, unlike runTask(send()) in the other
        // tests, which waits for its end.
        h.state->submit();
        QTRY_COMPARE(h.f.server.withheldCount(), 1);
        QVERIFY(h.state->submitting());
        h.state->submit();  // disabled meanwhile
        h.state->goBack();
        h.state->dispose();  // as the page view does when the page goes
        QTRY_VERIFY(h.formPage->done);
        // Going back hands over an empty value and not true, which the list takes as nothing sent.
        QCOMPARE(h.formPage->value, std::optional<QVariant>(QVariant()));
        h.f.server.releaseWithheld();
        // That nothing happens cannot be polled for, so the late reply is given time to land
        // before the checks.
        QTest::qWait(200);
        QVERIFY(h.f.platform.notices.shown.empty());
        QCOMPARE(h.f.platform.navigator.operations.size(), 1);  // the back arrow's pop alone
        // One request in all, so the second submit() above sent nothing.
        QCOMPARE(h.f.server.countOf("POST", createPath), 1);
    }
};

QTEST_MAIN(FeedbackFormScreenTest)
#include "tst_feedback_form_screen.moc"
