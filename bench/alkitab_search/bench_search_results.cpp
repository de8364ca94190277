// The verse search page publishing 2,000 results: the time from the results
// reaching the search holder to the first frame that shows them, and the
// frame time while the list scrolls, beside a bare ListView of the same
// labels and texts in a window of the same size (ratio), in one run. Uses the
// test tree's fake server.
//
//     bench_search_results [runs=7]
#include "../support/frame_timer.h"
#include "qml_window.h"
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_fonts.h"
#include "features/alkitab/providers/alkitab_provider.h"
#include "features/alkitab/providers/search_provider.h"
#include "main/app_root.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using frame_timer::median;
using frame_timer::residentMb;

// Waits up to 20 seconds unless told otherwise. With a condition that never holds it serves as a
// pause of the given length.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 20000)
{
    return frame_timer::waitFor(done, timeoutMs);
}

constexpr int kWidth = 1300;
constexpr int kHeight = 800;
// The results handler in main compares against this count exactly, so the served list and the
// expected size must both come from it.
constexpr int kResults = 2000;
// A full scroll covers 120 x 90 = 10,800 pixels, in both the app's list and the bare one.
constexpr int kScrollFrames = 120;
constexpr double kScrollStep = 90;

// Builds the envelope that the replies below have in common, with the payload under data and a
// status of 200 under meta.
QJsonObject ok(const QJsonValue& data)
{
    return QJsonObject{{"data", data}, {"meta", QJsonObject{{"status", 200}}}};
}

QString verseText(int i)
{
    static const char* sentences[] = {
        "Karena begitu besar kasih Allah akan dunia ini, sehingga Ia telah mengaruniakan Anak-Nya.",
        "Kasih itu sabar; kasih itu murah hati; ia tidak cemburu.",
        "Demikianlah tinggal ketiga hal ini, yaitu iman, pengharapan dan kasih.",
        "Kasihilah sesamamu manusia seperti dirimu sendiri.",
        "Dan di atas semuanya itu: kenakanlah kasih, sebagai pengikat yang mempersatukan dan menyempurnakan."};
    return QString::fromUtf8(sentences[i % 5]);
}

// Result 67, for example, has id 100067, book 2, chapter 18 and verse 8. The combination of book,
// chapter and verse repeats after 1,650 rows, so rows from 1650 on share their labels with the
// first 350; the ids stay unique.
QJsonArray results()
{
    QJsonArray list;
    for (int i = 0; i < kResults; ++i) {
        const int book = 1 + i % 66;
        list.append(QJsonObject{{"id", 100000 + i},
                                {"scripture_book_id", book},
                                {"abbr", QStringLiteral("K%1").arg(book)},
                                {"chapter", QString::number(1 + i % 50)},
                                {"verse", QString::number(1 + i % 30)},
                                {"text", verseText(i)}});
    }
    return list;
}

// Registers one reply for each request the reader and the search page make. The 66 books carry the
// same ids and abbreviations that results() uses, so each result belongs to a known book. The
// reader itself gets a single verse, which keeps its own page light.
void serve(FakeApiServer& server)
{
    const QString api = QStringLiteral("/api/v1");
    QJsonArray books;
    for (int b = 1; b <= 66; ++b)
        books.append(QJsonObject{{"id", b}, {"abbr", QStringLiteral("K%1").arg(b)}, {"name", QStringLiteral("Kitab %1").arg(b)}});
    server.onJson("GET", api + "/scriptures/types", 200, ok(QJsonArray{QJsonObject{{"id", 1}, {"name", "TB"}}}));
    server.onJson("GET", api + "/scriptures/books", 200, ok(books));
    server.onPattern("GET", api + "/scriptures/books/([0-9]+)/chapters",
                     [](const RecordedRequest&) { return FakeResponse::json(200, ok(QJsonArray{1, 2})); });
    server.on("GET", api + "/scriptures/verses", [](const RecordedRequest&) {
        return FakeResponse::json(200, ok(QJsonArray{QJsonObject{{"id", 1}, {"scripture_book_id", 1}, {"abbr", "K1"},
                                                                 {"chapter", "1"}, {"verse", "1"}, {"text", "Ayat"}}}));
    });
    server.onJson("GET", api + "/user/last-read", 200,
                  ok(QJsonObject{{"scripture_type_id", 1}, {"book_id", 1}, {"chapter", "1"}}));
    server.on("POST", api + "/user/reading-history",
              [](const RecordedRequest& r) { return FakeResponse::json(200, ok(r.json().toObject())); });
    server.onJson("GET", api + "/user/archives", 200,
                  ok(QJsonObject{{"highlights", QJsonArray{}}, {"notes", QJsonArray{}}, {"history", QJsonArray{}}}));
    // The answer is built once and captured, so the handler does not rebuild 2,000 objects for
    // each search. It ignores the query, so any search text gets the full list.
    const QJsonObject answer = ok(results());
    server.on("GET", api + "/scriptures/search",
              [answer](const RecordedRequest&) { return FakeResponse::json(200, answer); });
}

// Scrolls `list` down by a fixed step per frame; the time from each step to
// the frame that shows it.
std::vector<double> scrollFrames(QQuickWindow& window, QQuickItem* list)
{
    std::vector<double> frames;
    QElapsedTimer clock;
    // Tells a frame that answers a step from one drawn for another reason; only the first frame
    // after a step is recorded.
    bool waiting = false;
    auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        if (waiting) {
            waiting = false;
            frames.push_back(clock.nsecsElapsed() / 1e6);
        }
    });
    // The list goes back to the top and gets 100 ms to draw, so the first step is not charged for
    // the jump.
    list->setProperty("contentY", 0);
    waitFor([] { return false; }, 100);
    for (int i = 0; i < kScrollFrames; ++i) {
        waiting = true;
        // The clock starts before the position changes, so the rows created by the move are part
        // of the frame's time.
        clock.start();
        // Each step starts from the position the list reports, so any correction the list makes
        // itself is kept.
        list->setProperty("contentY", list->property("contentY").toDouble() + kScrollStep);
        // Asks for a frame even if the step changed nothing on screen; without one the wait below
        // would run into its limit.
        window.update();
        // A step with no frame within two seconds ends the scroll, and the caller gets the times
        // collected so far.
        if (!waitFor([&] { return !waiting; }, 2000))
            break;
    }
    // The handler refers to locals of this function, so it has to be disconnected before they go
    // out of scope.
    QObject::disconnect(connection);
    return frames;
}

// The rows property feeds the model, so main can empty and refill the list by setting one
// property. The delegate shows the same two texts as a search result, and takes 32 off the text
// width for its padding of 16 on each side.
const char* const bareListQml = R"(
import QtQuick
import QtQuick.Controls.Material

ListView {
    property var rows: []
    clip: true
    model: rows
    delegate: Column {
        required property var modelData
        width: ListView.view.width
        padding: 16
        Label { text: parent.modelData.label; font.bold: true }
        Label { width: parent.width - 32; text: parent.modelData.text; wrapMode: Text.Wrap }
    }
}
)";

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // With the basic loop, rendering and the frameSwapped handlers run on the GUI thread, which
    // lets them share flags with main's code without locking.
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication application(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    app_fonts::registerBundledFonts();
    QTextStream out(stdout);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;

    SessionFixture session;
    serve(session.server);
    AppRoot app(session.platform.services);
    RootViewWindow shell;
    if (!shell.open(app, QSize(kWidth, kHeight))) {
        out << "search results: the root view did not load: " << shell.error << "\n";
        return 1;
    }
    QQuickWindow& window = shell.window;
    QQmlEngine& engine = shell.engine;
    QQuickItem* rootItem = shell.rootItem;

    // Both holders come from the app's own container, so the states watched here are those behind
    // its pages.
    auto& reader = app.container().read(alkitab_provider::alkitabProvider);
    auto& search = app.container().read(search_provider::searchProvider);
    app.navigator()->replaceAll(routes::to(AlkitabArgs{}));
    // Both the full book list and a chosen chapter are needed before the search page opens, which
    // shows that the reader has finished its own start.
    if (!waitFor([&] { return reader.state().books.size() == 66 && reader.state().selectedChapter.has_value(); })) {
        out << "search results: the reader did not load\n";
        return 1;
    }
    auto opening = app.navigator()->push(routes::to(SearchArgs{}));
    // A plain pause while the search page opens, so that its first frames do not run into the
    // first measurement.
    waitFor([] { return false; }, 600);

    // Each run: a new query empties the list, then the search publishes the
    // 2,000 results; the clock starts as they reach the holder and stops at
    // the next frame swapped.
    std::vector<double> publications;
    // This clock is used again for the bare list. The app's handlers no longer touch it by then,
    // because both of their flags stay set after the last run.
    QElapsedTimer clock;
    bool arrived = false;
    bool shown = false;
    QObject::connect(&search, &SearchNotifier::stateChanged, &window, [&] {
        // Only a state holding the complete list starts the clock; states with an empty list pass
        // by.
        if (!arrived && search.state().results.size() == kResults) {
            arrived = true;
            clock.start();
        }
    });
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        if (arrived && !shown) {
            shown = true;
            publications.push_back(clock.nsecsElapsed() / 1e6);
        }
    });
    for (int run = 0; run < runs; ++run) {
        // The text differs in each run, "kasih 0" and then "kasih 1", so every search follows a
        // changed query.
        search.updateQuery(QStringLiteral("kasih %1").arg(run));
        waitFor([] { return false; }, 100);
        // The flags are cleared after the pause, once the changes caused by the new query have
        // been drawn. Clearing them sooner could let one of those changes start the clock while
        // the old results were still held.
        arrived = shown = false;
        auto searching = search.executeSearch();
        if (!waitFor([&] { return shown; })) {
            out << "search results: no frame showed the results\n";
            return 1;
        }
        waitFor([] { return false; }, 150);
    }
    // The list is found by its object name. The lookup comes after the runs, so the last 2,000
    // results are in place for the scroll that follows.
    auto* list = rootItem->findChild<QQuickItem*>(QStringLiteral("searchResults"));
    if (!list) {
        out << "search results: the result list was not found\n";
        return 1;
    }
    const std::vector<double> scrolling = scrollFrames(window, list);

    // The baseline in the same run: a bare ListView of the same labels and
    // texts in a window of the same size.
    QVariantList rows;
    const QJsonArray verses = results();
    for (const QJsonValue& value : verses) {
        const QJsonObject verse = value.toObject();
        rows.append(QVariantMap{{QStringLiteral("label"), QStringLiteral("Kitab %1 %2:%3")
                                                              .arg(verse.value("scripture_book_id").toInt())
                                                              .arg(verse.value("chapter").toString(), verse.value("verse").toString())},
                                {QStringLiteral("text"), verse.value("text").toString()}});
    }
    QQuickWindow bareWindow;
    bareWindow.resize(kWidth, kHeight);
    QQmlComponent bareComponent(&engine);
    bareComponent.setData(bareListQml, QUrl(QStringLiteral("qrc:/bench/BareList.qml")));
    // Declared after the window and the engine, so the list is destroyed before them. Setting its
    // parent item below places it in the window but does not hand over ownership.
    std::unique_ptr<QObject> bare(bareComponent.create());
    auto* bareList = qobject_cast<QQuickItem*>(bare.get());
    // A failed creation gives null and the cast passes null on, so this one check covers both a
    // QML error and a root object that is not an item.
    if (!bareList) {
        out << "search results: the bare list did not load: " << bareComponent.errorString() << "\n";
        return 1;
    }
    bareList->setParentItem(bareWindow.contentItem());
    // The QML sets no size of its own, so the list would have no area to fill without this. It
    // gets 760 x 660 pixels.
    bareList->setSize(QSizeF(760, kHeight - 140));
    bareWindow.show();
    waitFor([] { return false; }, 300);
    std::vector<double> barePublications;
    bool bareArrived = false;
    bool bareShown = false;
    // The window's first frames pass unrecorded, because the flag is set only once a run hands
    // over its rows.
    QObject::connect(&bareWindow, &QQuickWindow::frameSwapped, &bareWindow, [&] {
        if (bareArrived && !bareShown) {
            bareShown = true;
            barePublications.push_back(clock.nsecsElapsed() / 1e6);
        }
    });
    for (int run = 0; run < runs; ++run) {
        // Emptying the list first forces every run to create its rows again instead of keeping
        // those already shown.
        bareList->setProperty("rows", QVariantList());
        waitFor([] { return false; }, 100);
        bareArrived = true;
        bareShown = false;
        // Here the clock starts just before the rows are set, so the time spent handing over the
        // model is included.
        clock.start();
        bareList->setProperty("rows", rows);
        bareWindow.update();
        if (!waitFor([&] { return bareShown; })) {
            out << "search results: no frame showed the bare list\n";
            return 1;
        }
        // Closes the run, so frames drawn during the pause are not taken for a new measurement.
        bareArrived = false;
        waitFor([] { return false; }, 150);
    }
    const std::vector<double> bareScrolling = scrollFrames(bareWindow, bareList);

    const double publish = median(publications);
    const double barePublish = median(barePublications);
    const double frame = median(scrolling);
    const double bareFrame = median(bareScrolling);
    out << "search results, " << kResults << " verses at " << kWidth << "x" << kHeight
        << " (QT_QPA_PLATFORM=" << qEnvironmentVariable("QT_QPA_PLATFORM") << "), " << runs << " runs:\n";
    out << "  results published -> first frame showing them: median " << QString::number(publish, 'f', 1)
        << " ms; bare ListView of the same texts: " << QString::number(barePublish, 'f', 1) << " ms; ratio "
        << QString::number(barePublish > 0 ? publish / barePublish : 0, 'f', 2) << "\n";
    // The printed frame count belongs to the app's list, and falls below 120 if its scroll stopped
    // early.
    out << "  scrolling (" << scrolling.size() << " frames of " << kScrollStep << " px): median frame "
        << QString::number(frame, 'f', 2) << " ms; bare ListView: " << QString::number(bareFrame, 'f', 2)
        << " ms; ratio " << QString::number(bareFrame > 0 ? frame / bareFrame : 0, 'f', 2) << "\n";
    return 0;
}
