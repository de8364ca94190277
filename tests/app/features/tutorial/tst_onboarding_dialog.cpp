// The welcome dialog's logic with a scripted presenter: the first-run key,
// the options' requests and what they open, against a fake server.
#include "fake_api_server.h"
#include "task_runner.h"
#include "test_platform.h"

#include "core/config/app_env.h"
#include "core/navigation/screen_state.h"
#include "features/tutorial/presentation/onboarding_dialog.h"
#include "features/tutorial/presentation/tutorial_routes.h"

#include <QFile>
#include <QJsonObject>
#include <QPointer>
#include <QTest>

#include <QCoro/QCoroSignal>

using namespace Qt::StringLiterals;

namespace {

// Records every dialog it is asked to show and keeps it open until the test
// (or the dialog itself) closes it.
class ScriptedPresenter final : public onboarding_dialog::Presenter
{
public:
    // Stands in for the visible dialog: the task it returns finishes only when the dialog closes,
    // so callers of showOnboardingDialog stay suspended as they would with a real one.
    QCoro::Task<> present(ScreenState&, OnboardingDialogState& dialog) override
    {
        QPointer<OnboardingDialogState> shown(&dialog);
        // Recorded before the first suspension, so a test finds the dialog as soon as startTask
        // returns.
        dialogs << shown;
        // A dialog that is already closed will not emit closed again, and waiting for it would
        // leave the task suspended forever.
        if (dialog.isOpen())
            co_await qCoro(shown.data(), &OnboardingDialogState::closed);
    }
    QList<QPointer<OnboardingDialogState>> dialogs;
};

// The presenter is shared between this struct and the container, so the tests can inspect the
// dialogs that the code under test opened through the provider. Each test builds its own instance.
struct Fixture
{
    TestPlatform platform;
    FakeApiServer server;
    std::shared_ptr<ScriptedPresenter> presenter = std::make_shared<ScriptedPresenter>();
    ScreenState* screen = nullptr;

    Fixture()
    {
        // The server must be running before its base URL is read. The environment is reset first
        // so that nothing from an earlier test remains.
        server.start();
        AppEnv::reset();
        AppEnv::loadFromText("API_BASE_URL=" + (server.baseUrl() + u"/api/v1"_s).toUtf8());
        platform.container->override(onboarding_dialog::presenterProvider,
                                     std::static_pointer_cast<onboarding_dialog::Presenter>(presenter));
        // Sets the starting route without adding to the operations log, which is why tests can
        // later expect zero operations.
        platform.navigator.startWith(Route(u"DashboardScreen"_s, {}));
        screen = new ScreenState(*platform.container, platform.navigator, platform.notices);
    }
    ~Fixture()
    {
        // The screen was built from the platform's container, navigator and notices, so it has to
        // go before the members are destroyed.
        delete screen;
        AppEnv::reset();
    }

    // Lists version 1 of both tutorials but serves only the PDF file, 100 KiB long. The parameter
    // paces the download; by default it is not slowed for the test.
    void serveTutorials(FakeStream how = {})
    {
        server.onJson("GET", u"/api/v1/tutorials"_s, 200,
                      QJsonObject{{u"data"_s, QJsonObject{{u"pdf"_s, QJsonObject{{u"version"_s, 1}}},
                                                          {u"video"_s, QJsonObject{{u"version"_s, 1}}}}}});
        server.on("GET", u"/api/v1/tutorials/pdf/file"_s, [how](const RecordedRequest&) {
            return FakeResponse::streamed(200, QByteArray(100 * 1024, 'p'), how);
        });
    }

    // Drops the task handle and returns the dialog just recorded, or null if none was presented.
    // The dialog stays open until the test or one of its options closes it.
    OnboardingDialogState* showOnRequest()
    {
        startTask(onboarding_dialog::showOnboardingDialog(*screen));
        return presenter->dialogs.isEmpty() ? nullptr : presenter->dialogs.last().data();
    }
};

} // namespace

class OnboardingDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void firstRunKeys_data()
    {
        QTest::addColumn<std::optional<QString>>("phone");
        QTest::addColumn<QString>("key");
        QTest::newRow("a phone") << std::optional<QString>(u"6281100000001"_s) << u"onboarding_seen_6281100000001"_s;
        QTest::newRow("none") << std::optional<QString>() << u"onboarding_seen_anon"_s;
        // An empty text is not the same as no phone: the optional has a value, so the key ends
        // after the underscore instead of in "anon".
        QTest::newRow("empty text") << std::optional<QString>(QString()) << u"onboarding_seen_"_s;
    }

    void firstRunKeys()
    {
        QFETCH(std::optional<QString>, phone);
        QFETCH(QString, key);
        QCOMPARE(onboarding_dialog::seenKey(phone), key);

        Fixture f;
        auto first = startTask(onboarding_dialog::showOnboardingIfFirstTime(*f.screen, phone));
        // Stored before the dialog shows.
        QCOMPARE(f.platform.preferences->value(key), QVariant(true));
        QCOMPARE(f.presenter->dialogs.size(), 1);
        // The call must stay pending while the dialog is open, and finish only after the close on
        // the next line.
        QVERIFY(!first->done);
        f.presenter->dialogs.first()->close();
        QTRY_VERIFY(first->done);

        // Once per key: the next call returns at once.
        auto second = startTask(onboarding_dialog::showOnboardingIfFirstTime(*f.screen, phone));
        QTRY_VERIFY(second->done);
        QCOMPARE(f.presenter->dialogs.size(), 1);
        QCOMPARE(f.platform.preferences->values.size(), 1);
    }

    // The key is written even though the page is gone, so this first run is used up and the dialog
    // will not appear on the next visit.
    void aClosedPageGetsNoDialogButTheKey()
    {
        Fixture f;
        f.screen->dispose();
        auto run = startTask(onboarding_dialog::showOnboardingIfFirstTime(*f.screen, u"62812"_s));
        QTRY_VERIFY(run->done);
        QVERIFY(f.presenter->dialogs.isEmpty());
        QCOMPARE(f.platform.preferences->value(u"onboarding_seen_62812"_s), QVariant(true));
    }

    void theDialogOnRequestLeavesTheKeyAlone()
    {
        Fixture f;
        // Marks the first run as seen, to show that opening on request ignores the key. The final
        // size of 1 proves that no other key was added.
        f.platform.preferences->setValue(u"onboarding_seen_anon"_s, true);
        auto run = startTask(onboarding_dialog::showOnboardingDialog(*f.screen));
        QCOMPARE(f.presenter->dialogs.size(), 1);
        OnboardingDialogState* dialog = f.presenter->dialogs.first();
        QCOMPARE(dialog->title(), u"Selamat datang di TVL"_s);
        QCOMPARE(dialog->textOption()->title(), u"Tutorial teks"_s);
        QCOMPARE(dialog->textOption()->detailText(), u"Panduan langkah demi langkah"_s);
        QCOMPARE(dialog->videoOption()->title(), u"Tutorial video"_s);
        QCOMPARE(dialog->videoOption()->detailText(), u"Tonton cara pakai aplikasi"_s);
        QCOMPARE(dialog->laterLabel(), u"Nanti saja"_s);
        dialog->close();
        QTRY_VERIFY(run->done);
        QCOMPARE(f.platform.preferences->values.size(), 1);
    }

    void anOptionShowsTheDownloadAndOpensTheViewer()
    {
        Fixture f;
        FakeStream paced;
        // 100 KiB in chunks of 1 KiB makes 100 chunks, so each one moves the progress by one
        // percent. The pause of 5 ms keeps them apart, so that "Mengunduh 42%" can be seen on the
        // way.
        paced.chunkBytes = 1024;
        paced.pauseMs = 5;
        f.serveTutorials(paced);
        const QPointer<OnboardingDialogState> dialog = f.showOnRequest();
        OnboardingOptionState* option = dialog->textOption();

        QStringList texts;
        // Gathers each distinct text once while the download runs, because a percentage is visible
        // only for a moment and cannot be read afterwards.
        connect(option, &OnboardingOptionState::changed, this, [&] {
            if (!texts.contains(option->detailText()))
                texts << option->detailText();
        });
        option->open();
        option->open();  // a double tap asks once
        QVERIFY(option->busy());
        QTRY_VERIFY(!dialog || !dialog->isOpen());  // a closed dialog may already be gone

        QCOMPARE(f.server.countOf("GET", u"/api/v1/tutorials"_s), 1);
        QCOMPARE(f.server.countOf("GET", u"/api/v1/tutorials/pdf/file"_s), 1);
        QVERIFY2(texts.contains(u"Mengunduh 42%"_s), qPrintable(texts.join(u", "_s)));
        QVERIFY(texts.contains(u"Mengunduh 0%"_s));
        // Only the last operation is checked. The viewer must be pushed with the same path that
        // the service gives for the PDF.
        const auto& last = f.platform.navigator.operations.last();
        QCOMPARE(last.kind, u"push"_s);
        QCOMPARE(last.route.name, tutorial_routes::pdf);
        QCOMPARE(TutorialPdfArgs::fromArguments(last.route.arguments).file,
                 TutorialService::instance(*f.platform.container).file(TutorialType::Pdf));
        QVERIFY(f.platform.notices.shown.empty());
    }

    void aCachedTutorialOpensWithoutPercentage()
    {
        Fixture f;
        f.serveTutorials();
        TutorialService& service = TutorialService::instance(*f.platform.container);
        // Downloads the file beforehand. The count of 1 further down then shows that opening the
        // option fetched no second copy.
        QVERIFY(runTask(service.ensure(TutorialType::Pdf)));
        const QPointer<OnboardingDialogState> dialog = f.showOnRequest();
        OnboardingOptionState* option = dialog->textOption();
        bool percentageShown = false;
        // Accumulates with |= so that even a brief percentage is remembered, although the option
        // may have stopped showing it by the end.
        connect(option, &OnboardingOptionState::changed, this, [&] { percentageShown |= option->showsProgress(); });
        option->open();
        QTRY_VERIFY(!dialog || !dialog->isOpen());  // a closed dialog may already be gone
        QVERIFY(!percentageShown);
        QCOMPARE(f.server.countOf("GET", u"/api/v1/tutorials/pdf/file"_s), 1);
        QCOMPARE(f.platform.navigator.operations.last().route.name, tutorial_routes::pdf);
    }

    void noFileShowsTheNoticeAndTheDialogStays()
    {
        Fixture f;
        f.server.onJson("GET", u"/api/v1/tutorials"_s, 500, QJsonObject());
        const QPointer<OnboardingDialogState> dialog = f.showOnRequest();
        OnboardingOptionState* option = dialog->videoOption();
        option->open();
        QTRY_VERIFY(!option->busy());
        QVERIFY(dialog->isOpen());
        QCOMPARE(f.platform.notices.texts(),
                 QStringList{u"Tutorial belum bisa diunduh. Periksa koneksi internet Anda."_s});
        QCOMPARE(f.platform.notices.shown.front().duration, std::chrono::milliseconds(4000));
        QCOMPARE(f.platform.navigator.operations.size(), 0);
        // The user can try again from the same dialog.
        option->open();
        QVERIFY(option->busy());
        QTRY_VERIFY(!option->busy());
        QCOMPARE(f.server.countOf("GET", u"/api/v1/tutorials"_s), 2);
        // Releases the presenter's wait, which would otherwise still be pending when the fixture
        // goes.
        dialog->close();
    }

    void aDialogClosedDuringTheRequestOpensNothing()
    {
        Fixture f;
        // A current cached file: the request would open it at once.
        TutorialService& service = TutorialService::instance(*f.platform.container);
        QFile cached(service.file(TutorialType::Pdf));
        QVERIFY(cached.open(QIODevice::WriteOnly));
        cached.write("%PDF");
        cached.close();
        // The stored version is the text "1" and the manifest carries the number 1. They count as
        // equal, so the cached file is current and no download is needed.
        f.platform.preferences->setValue(u"tutorial_version_pdf"_s, u"1"_s);
        const QJsonObject manifest{{u"data"_s, QJsonObject{{u"pdf"_s, QJsonObject{{u"version"_s, 1}}}}}};
        f.server.on("GET", u"/api/v1/tutorials"_s, [manifest](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(200, manifest));
        });
        const QPointer<OnboardingDialogState> dialog = f.showOnRequest();
        QPointer<OnboardingOptionState> option = dialog->textOption();
        option->open();
        // Waits until the manifest request is held by the server, so the close that follows falls
        // while the option is still working.
        QTRY_COMPARE(f.server.withheldCount(), 1);
        dialog->close();  // "Nanti saja"
        f.server.releaseWithheld();
        // Nothing is expected to happen, so the released reply gets 300 ms in which a wrong
        // navigation or notice could appear.
        QTest::qWait(300);
        QCOMPARE(f.platform.navigator.operations.size(), 0);
        QVERIFY(f.platform.notices.shown.empty());
    }
};

// No window is ever created, since the presenter is scripted, so a core application without a GUI
// is enough.
QTEST_GUILESS_MAIN(OnboardingDialogTest)
#include "tst_onboarding_dialog.moc"
