// The tutorial cache against a fake server and a temporary folder: when a
// file is fetched, kept or replaced, how a failure leaves the cache, the
// progress values, and how synchronisation and requests share downloads.
#include "console_capture.h"
#include "fake_api_server.h"
#include "task_runner.h"
#include "test_certificates.h"
#include "test_platform.h"

#include "core/config/app_env.h"
#include "features/tutorial/data/tutorial_service.h"

#include <QFile>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// At 4096 bytes a chunk this body of 9 + 40960 = 40969 bytes takes eleven chunks, so a cut or a
// progress reading can fall inside it. The two bodies differ in prefix and filler, so a file
// stored under the wrong kind fails the comparison.
const QByteArray newPdf = QByteArray("%PDF-new ") + QByteArray(40 * 1024, 'p');
const QByteArray newVideo = QByteArray("mp4-new ") + QByteArray(40 * 1024, 'v');

enum class FileReply { Whole, NotFound, CutMidBody };

// A file that cannot be opened reads as empty bytes, so missing and empty look the same here.
// Tests that care about the difference ask QFile::exists as well.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QFile creates no folders, so the target folder must exist before the call. The content is
// flushed when the local QFile closes on return, and the service can read it right after.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // QVERIFY leaves this helper, not its caller: a failed open marks the test as failed, but the
    // calling test function still runs on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// An undefined version leaves the whole entry out, which is how a test says that a kind is not
// offered. Taking QJsonValue lets a version be text or a number: ("1", 3) gives a video version
// "1" and a pdf version 3.
QJsonObject manifestOf(const QJsonValue& videoVersion, const QJsonValue& pdfVersion)
{
    QJsonObject data;
    if (!videoVersion.isUndefined())
        data.insert(u"video"_s, QJsonObject{{u"version"_s, videoVersion}});
    if (!pdfVersion.isUndefined())
        data.insert(u"pdf"_s, QJsonObject{{u"version"_s, pdfVersion}});
    return QJsonObject{{u"data"_s, data}};
}

// The stream settings come by value, so the chunk size and the cut set here stay in this reply and
// do not leak into the caller's copy.
FakeResponse fileResponse(FileReply reply, const QByteArray& body, FakeStream how = {})
{
    how.chunkBytes = 4096;
    if (reply == FileReply::NotFound)
        return FakeResponse::json(404, QJsonObject{{u"message"_s, u"Not Found"_s}});
    // Half the body is enough to have bytes arrive before the failure: newPdf stops after 40969 /
    // 2 = 20484 bytes.
    if (reply == FileReply::CutMidBody)
        how.cutAfter = body.size() / 2;
    return FakeResponse::streamed(200, body, how);
}

// The service is built from the platform's stores and is declared last, so it is destroyed first,
// while the platform and the server still exist.
struct Fixture
{
    TestPlatform platform;
    FakeApiServer server;
    std::unique_ptr<TutorialService> service;

    // With start false the server stays down and no address is set. The test must then call useApi
    // itself before it asks the service for anything.
    explicit Fixture(bool start = true)
    {
        if (start) {
            server.start();
            useApi(server.baseUrl());
        }
        service = std::make_unique<TutorialService>(*platform.preferences, *platform.appSupport);
    }

    // The environment is shared by the whole process, hence a static method. The reset drops what
    // an earlier call loaded, so a pin from one set-up cannot stay in force in the next. Without
    // pins the PINNED_CERT_SHA256 line is left out, not written empty.
    static void useApi(const QString& base, const QString& pins = {})
    {
        AppEnv::reset();
        QByteArray text = "API_BASE_URL=" + (base + u"/api/v1"_s).toUtf8();
        if (!pins.isEmpty())
            text += "\nPINNED_CERT_SHA256=" + pins.toUtf8();
        AppEnv::loadFromText(text);
    }

    void serveManifest(const QJsonObject& manifest)
    {
        server.onJson("GET", u"/api/v1/tutorials"_s, 200, manifest);
    }
    void serveFile(const QString& name, FileReply reply, const QByteArray& body, FakeStream how = {})
    {
        // The handler runs later, when a request comes in, so it captures by copy; references to
        // the reply, body and stream settings would no longer be valid. Each request gets a
        // freshly built response.
        server.on("GET", u"/api/v1/tutorials/"_s + name + u"/file"_s,
                  [=](const RecordedRequest&) { return fileResponse(reply, body, how); });
    }
    int fileRequests(const QString& name) const
    {
        return server.countOf("GET", u"/api/v1/tutorials/"_s + name + u"/file"_s);
    }
    // Tests take the location from the service, so they write old files exactly where it looks for
    // them. The literal paths are checked separately, for the pdf in cacheFollowsTheManifest and
    // for the video in oneServicePerContainer.
    QString path(TutorialType type) const { return service->file(type); }
};

} // namespace

class TutorialServiceTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row, so the address and pins set by
    // useApi do not reach the next one.
    void cleanup() { AppEnv::reset(); }

    // Each row pairs what the server says with what the device already holds. A file request is
    // expected when the pdf is offered and either its version differs from the stored one or the
    // file is missing; a refused manifest or a missing entry gives none.
    void cacheFollowsTheManifest_data()
    {
        QTest::addColumn<int>("manifestStatus");
        QTest::addColumn<QJsonValue>("pdfVersion");      // Undefined: not offered
        QTest::addColumn<QString>("storedVersion");      // empty: none stored
        QTest::addColumn<bool>("cached");                // an old file lies in the cache
        QTest::addColumn<int>("fileReply");
        QTest::addColumn<QByteArray>("expectedContent"); // empty: no file
        QTest::addColumn<QString>("expectedVersion");
        QTest::addColumn<int>("expectedFileRequests");

        const QByteArray old("old pdf");
        const int whole = int(FileReply::Whole);
        QTest::newRow("same version, file present: no request") << 200 << QJsonValue(u"2"_s) << u"2"_s << true << whole << old << u"2"_s << 0;
        // Equal versions are not enough to skip the download: the file itself must be there, or a
        // cache emptied behind the service's back would never be filled again.
        QTest::newRow("same version, file missing: fetched again") << 200 << QJsonValue(u"2"_s) << u"2"_s << false << whole << newPdf << u"2"_s << 1;
        QTest::newRow("new version replaces the old file") << 200 << QJsonValue(u"2"_s) << u"1"_s << true << whole << newPdf << u"2"_s << 1;
        // The manifest may send the version as a number while preferences hold text, so 3 must
        // compare equal to "3". Otherwise the file would be fetched anew on each call.
        QTest::newRow("number 3 equals the stored text 3") << 200 << QJsonValue(3) << u"3"_s << true << whole << old << u"3"_s << 0;
        QTest::newRow("never downloaded") << 200 << QJsonValue(u"v1"_s) << QString() << false << whole << newPdf << u"v1"_s << 1;
        QTest::newRow("not offered, cached file kept") << 200 << QJsonValue(QJsonValue::Undefined) << u"1"_s << true << whole << old << u"1"_s << 0;
        QTest::newRow("not offered, nothing cached") << 200 << QJsonValue(QJsonValue::Undefined) << QString() << false << whole << QByteArray() << QString() << 0;
        // The version must stay at "1" along with the old bytes. Storing "2" after a failed
        // download would make the next call see equal versions and keep the old file for good.
        QTest::newRow("file 404: old file and version kept") << 200 << QJsonValue(u"2"_s) << u"1"_s << true << int(FileReply::NotFound) << old << u"1"_s << 1;
        QTest::newRow("file cut mid-body: old file and version kept") << 200 << QJsonValue(u"2"_s) << u"1"_s << true << int(FileReply::CutMidBody) << old << u"1"_s << 1;
        QTest::newRow("file cut mid-body, nothing cached: none") << 200 << QJsonValue(u"2"_s) << QString() << false << int(FileReply::CutMidBody) << QByteArray() << QString() << 1;
        // Versions "2" and "1" differ here, yet no file is requested: the status 500 makes the
        // manifest's body count for nothing, and the cache answers.
        QTest::newRow("manifest refused: cached file") << 500 << QJsonValue(u"2"_s) << u"1"_s << true << whole << old << u"1"_s << 0;
        QTest::newRow("manifest refused, nothing cached: none") << 503 << QJsonValue(u"2"_s) << QString() << false << whole << QByteArray() << QString() << 0;
    }

    void cacheFollowsTheManifest()
    {
        QFETCH(int, manifestStatus);
        QFETCH(QJsonValue, pdfVersion);
        QFETCH(QString, storedVersion);
        QFETCH(bool, cached);
        QFETCH(int, fileReply);
        QFETCH(QByteArray, expectedContent);
        QFETCH(QString, expectedVersion);
        QFETCH(int, expectedFileRequests);

        Fixture f;
        const QString pdf = f.path(TutorialType::Pdf);
        QCOMPARE(pdf, f.platform.appSupport->directory() + u"/tutorials/pdf.pdf"_s);
        if (cached)
            writeFile(pdf, "old pdf");
        // An empty column means that no version was ever stored, so the key is left unset instead
        // of being written with empty text.
        if (!storedVersion.isEmpty())
            f.platform.preferences->setValue(u"tutorial_version_pdf"_s, storedVersion);
        // The video is offered in every row and is never in the cache. The zero video requests
        // checked below therefore show that ensure for the pdf leaves the other kind alone.
        f.server.onJson("GET", u"/api/v1/tutorials"_s, manifestStatus, manifestOf(u"1"_s, pdfVersion));
        f.serveFile(u"pdf"_s, FileReply(fileReply), newPdf);

        const std::optional<QString> file = runTask(f.service->ensure(TutorialType::Pdf));

        QCOMPARE(f.server.countOf("GET", u"/api/v1/tutorials"_s), 1);
        QCOMPARE(f.fileRequests(u"pdf"_s), expectedFileRequests);
        QCOMPARE(f.fileRequests(u"video"_s), 0);
        // Empty expected content stands for no file at all: ensure must return no path, and
        // nothing may lie on disk under the final name.
        if (expectedContent.isEmpty()) {
            QVERIFY(!file);
            QVERIFY(!QFile::exists(pdf));
        } else {
            QCOMPARE(file.value_or(QString()), pdf);
            QCOMPARE(readAll(pdf), expectedContent);
        }
        QCOMPARE(f.platform.preferences->value(u"tutorial_version_pdf"_s).toString(), expectedVersion);
        // This holds for the failed rows too: a body cut halfway must leave no partial file beside
        // the real one, and the progress must return to inactive.
        QVERIFY(!QFile::exists(pdf + u".part"_s));
        QVERIFY(!f.service->progress(TutorialType::Pdf)->active());
        QVERIFY(!f.service->isDownloading(TutorialType::Pdf));
        // The calls are public: no token travels.
        for (const auto& request : f.server.requests())
            QVERIFY(request.header("authorization").isEmpty());
    }

    void progressFollowsTheBytes_data()
    {
        QTest::addColumn<bool>("announceLength");
        QTest::newRow("with a length: fractions up to 1") << true;
        QTest::newRow("without a length: stays 0 until the end") << false;
    }

    void progressFollowsTheBytes()
    {
        QFETCH(bool, announceLength);
        Fixture f;
        f.serveManifest(manifestOf(u"1"_s, u"1"_s));
        FakeStream how;
        // The pause spreads the chunks over time, so the client sees the body arrive in several
        // pieces and can report fractions between 0 and 1.
        how.pauseMs = 5;
        how.announceLength = announceLength;
        f.serveFile(u"video"_s, FileReply::Whole, newVideo, how);

        TutorialProgress* progress = f.service->progress(TutorialType::Video);
        QVERIFY(!progress->active());
        QList<std::optional<double>> seen;
        // Connected before the download starts, so the opening 0 is caught. An empty value in the
        // list means that no download is active, as at the end.
        connect(progress, &TutorialProgress::changed, this, [&] { seen << progress->value(); });

        const auto file = runTask(f.service->ensure(TutorialType::Video));
        QVERIFY(file);
        QCOMPARE(readAll(*file), newVideo);
        QVERIFY(seen.size() >= 2);
        QCOMPARE(seen.first(), std::optional<double>(0.0));
        QCOMPARE(seen.last(), std::optional<double>());
        if (announceLength) {
            QVERIFY2(seen.size() > 4, "several fractions while the body arrives");
            // The last entry is the empty one that ends the download, so the full 1.0 sits just
            // before it.
            QCOMPARE(seen.at(seen.size() - 2), std::optional<double>(1.0));
            // The loop stops before the last entry, which is empty and must not be dereferenced.
            // The comparison is strict, so a fraction signalled twice fails as well.
            for (int i = 1; i < seen.size() - 1; ++i)
                QVERIFY(*seen.at(i) > *seen.at(i - 1));
        } else {
            // Without a length no fraction can be worked out, so there are two signals: 0 at the
            // start and empty at the end.
            QCOMPARE(seen.size(), 2);
        }
    }

    void concurrentCallsShareOneDownloadPerKind()
    {
        Fixture f;
        f.serveManifest(manifestOf(u"1"_s, u"1"_s));
        FakeStream slow;
        // The pauses keep both downloads running long enough for the later calls to overlap them;
        // with an instant reply there would be nothing to join.
        slow.pauseMs = 10;
        f.serveFile(u"video"_s, FileReply::Whole, newVideo, slow);
        f.serveFile(u"pdf"_s, FileReply::Whole, newPdf, slow);

        auto first = startTask(f.service->sync());
        auto second = startTask(f.service->sync());
        QVERIFY(f.service->isSyncing());
        // The ensure call below has to meet a video download that is already running, so the test
        // waits for its progress to turn active first.
        QTRY_VERIFY(f.service->progress(TutorialType::Video)->active());
        // A user opening the video now joins the running download.
        auto opened = startTask(f.service->ensure(TutorialType::Video));
        auto third = startTask(f.service->sync());

        QTRY_VERIFY_WITH_TIMEOUT(first->done && second->done && third->done && opened->done, 15000);
        QVERIFY(!first->error && !second->error && !opened->error);
        QCOMPARE(opened->value->value_or(QString()), f.path(TutorialType::Video));
        // Three syncs and one ensure add up to a single manifest request and one request per file,
        // so latecomers wait for the running work instead of starting their own.
        QCOMPARE(f.server.countOf("GET", u"/api/v1/tutorials"_s), 1);
        QCOMPARE(f.fileRequests(u"video"_s), 1);
        QCOMPARE(f.fileRequests(u"pdf"_s), 1);
        QCOMPARE(readAll(f.path(TutorialType::Pdf)), newPdf);
        QVERIFY(!f.service->isSyncing());
        // Video first, pdf second.
        QStringList order;
        for (const auto& request : f.server.requests())
            order << request.path;
        // The full list is compared, so an extra request of any sort fails too. The parentheses
        // keep the commas inside the braces from being read as macro arguments.
        QCOMPARE(order, (QStringList{u"/api/v1/tutorials"_s, u"/api/v1/tutorials/video/file"_s,
                                     u"/api/v1/tutorials/pdf/file"_s}));
    }

    void syncGoesOnAfterAFailedKind()
    {
        Fixture f;
        ConsoleCapture console;
        // Both kinds are out of date, the video with a stored "1" and the pdf with nothing stored,
        // so sync has to try both. The video comes first and is cut, which puts the failure ahead
        // of the pdf.
        f.serveManifest(manifestOf(u"2"_s, u"2"_s));
        writeFile(f.path(TutorialType::Video), "old video");
        f.platform.preferences->setValue(u"tutorial_version_video"_s, u"1"_s);
        f.serveFile(u"video"_s, FileReply::CutMidBody, newVideo);
        f.serveFile(u"pdf"_s, FileReply::Whole, newPdf);

        runTask(f.service->sync());

        QCOMPARE(readAll(f.path(TutorialType::Video)), QByteArray("old video"));
        QCOMPARE(f.platform.preferences->value(u"tutorial_version_video"_s).toString(), u"1"_s);
        QVERIFY(!QFile::exists(f.path(TutorialType::Video) + u".part"_s));
        QCOMPARE(readAll(f.path(TutorialType::Pdf)), newPdf);
        QCOMPARE(f.platform.preferences->value(u"tutorial_version_pdf"_s).toString(), u"2"_s);
        // A failed file download stays silent on the console, unlike a refused manifest, which
        // writes a line in the next test.
        QVERIFY2(console.lines.isEmpty(), qPrintable(console.lines.join(u'\n')));
    }

    void syncWithARefusedManifestWritesOneLine()
    {
        Fixture f;
        ConsoleCapture console;
        writeFile(f.path(TutorialType::Pdf), "old pdf");
        f.server.onJson("GET", u"/api/v1/tutorials"_s, 500, QJsonObject{{u"message"_s, u"down"_s}});

        runTask(f.service->sync());

        QCOMPARE(console.lines.size(), 1);
        QVERIFY(console.lines.first().startsWith(u"Tutorial sync gagal: "_s));
        QCOMPARE(f.fileRequests(u"pdf"_s), 0);
        // The manifest is still refused at this point, so both answers come from the cache: the
        // pdf's path because its file exists, and nothing for the video, which was never stored.
        QCOMPARE(runTask(f.service->ensure(TutorialType::Pdf)).value_or(QString()), f.path(TutorialType::Pdf));
        QVERIFY(!runTask(f.service->ensure(TutorialType::Video)));
    }

    void noServerGivesTheCachedFile()
    {
        Fixture f(false);
        // The fixture's own server was not started and the address names a port where no server is
        // expected, so the request fails without any HTTP status. The result must match that of a
        // refused manifest.
        Fixture::useApi(u"http://127.0.0.1:1"_s);
        writeFile(f.path(TutorialType::Video), "old video");
        QCOMPARE(runTask(f.service->ensure(TutorialType::Video)).value_or(QString()), f.path(TutorialType::Video));
        QVERIFY(!runTask(f.service->ensure(TutorialType::Pdf)));
    }

    void aWrongPinGivesTheCachedFile()
    {
        const TestCertificate certificate = TestCertificate::generate();
        Fixture f(false);
        f.server.startTls(certificate.certificate, certificate.key);
        Fixture::useApi(f.server.baseUrl(), u"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="_s);
        // The server offers version "2" and a new body, so a connection that got past the pin
        // check would replace the old file. The unchanged content and the zero file requests show
        // that it did not.
        f.serveManifest(manifestOf(u"2"_s, u"2"_s));
        f.serveFile(u"pdf"_s, FileReply::Whole, newPdf);
        writeFile(f.path(TutorialType::Pdf), "old pdf");
        ConsoleCapture console;

        QCOMPARE(runTask(f.service->ensure(TutorialType::Pdf)).value_or(QString()), f.path(TutorialType::Pdf));
        QCOMPARE(readAll(f.path(TutorialType::Pdf)), QByteArray("old pdf"));
        QCOMPARE(f.fileRequests(u"pdf"_s), 0);
        QVERIFY(console.contains(u"[SSL] PINNING FAILED for "_s));

        // The right pin reaches the server.
        Fixture::useApi(f.server.baseUrl(), QString::fromLatin1(certificate.pin()));
        // The second service is built after the environment has changed, over the same stores. The
        // old pdf is still there but has no stored version, so this time the file is fetched and
        // replaced.
        TutorialService pinned(*f.platform.preferences, *f.platform.appSupport);
        QCOMPARE(runTask(pinned.ensure(TutorialType::Pdf)).value_or(QString()), f.path(TutorialType::Pdf));
        QCOMPARE(readAll(f.path(TutorialType::Pdf)), newPdf);
    }

    void oneServicePerContainer()
    {
        TestPlatform platform;
        TutorialService& service = TutorialService::instance(*platform.container);
        // Comparing addresses shows that the same object comes back, which running downloads need
        // in order to be shared between callers.
        QCOMPARE(&TutorialService::instance(*platform.container), &service);
        // The key and the file name outlive the process. A change to either would leave earlier
        // downloads unfound on devices that already hold them.
        QCOMPARE(TutorialService::prefKey(TutorialType::Video), u"tutorial_version_video"_s);
        QCOMPARE(service.file(TutorialType::Video), platform.appSupport->directory() + u"/tutorials/video.mp4"_s);
    }
};

// The guiless main creates a QCoreApplication, which gives the network code its event loop without
// needing a display.
QTEST_GUILESS_MAIN(TutorialServiceTest)
#include "tst_tutorial_service.moc"
