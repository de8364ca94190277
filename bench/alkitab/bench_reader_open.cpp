// The reader opening the 176-verse chapter in paragraph mode: the time from
// the verses arriving in the reader's holder to the first frame that shows
// them, and the memory the reader page adds, beside a bare QTextDocument that
// lays out and draws the same text at the same width into a window-sized
// image (ratio of the times and of the memory), in one run.
// The goal is one frame (16 ms). Uses the test tree's fake server.
//
//     bench_reader_open [runs=7]
#include "../support/frame_timer.h"
#include "qml_window.h"
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_fonts.h"
#include "features/alkitab/presentation/screens/alkitab_screen.h"
#include "features/alkitab/providers/alkitab_provider.h"
#include "main/app_root.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTextDocument>
#include <QTextStream>
#include <QUrlQuery>

#include <algorithm>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

using frame_timer::median;
using frame_timer::residentMb;

// Gives the waits here a default limit of ten seconds. Passing a condition that never holds turns
// the call into a fixed pause, which main uses to let the window settle.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 10000)
{
    return frame_timer::waitFor(done, timeoutMs);
}

constexpr int kWidth = 1300;
constexpr int kHeight = 800;

// Every third verse gets a second sentence, joined without a space, so line lengths vary. Verse 6
// is sentence 1 followed by sentence 3, while verse 7 is sentence 2 alone.
QString verseText(int v)
{
    static const char* sentences[] = {
        "Berbahagialah orang-orang yang hidupnya tidak bercela, yang hidup menurut Taurat TUHAN.",
        "Berbahagialah orang-orang yang memegang peringatan-peringatan-Nya, yang mencari Dia dengan segenap hati,",
        "yang juga tidak melakukan kejahatan, tetapi yang hidup menurut jalan-jalan yang ditunjukkan-Nya.",
        "Engkau sendiri telah menyampaikan titah-titah-Mu, supaya dipegang dengan sungguh-sungguh.",
        "Sekiranya hidupku tentu untuk berpegang pada ketetapan-Mu!"};
    return QString::fromUtf8(sentences[v % 5]) + (v % 3 == 0 ? QString::fromUtf8(sentences[(v + 2) % 5]) : QString());
}

// Wraps a payload in the envelope shared by the replies below: the payload under data, the status
// under meta.
QJsonObject ok(const QJsonValue& data)
{
    return QJsonObject{{"data", data}, {"meta", QJsonObject{{"status", 200}}}};
}

// Chapter 119 gets 176 verses and any other chapter 12, so a switch between the two is easy to
// tell by size. Ids are the chapter times 1000 plus the verse, such as 119009, and stay distinct
// across chapters because no chapter reaches 1000 verses.
QJsonArray versesOf(int chapter)
{
    QJsonArray verses;
    const int count = chapter == 119 ? 176 : 12;
    for (int v = 1; v <= count; ++v) {
        QJsonObject verse{{"id", chapter * 1000 + v},  {"scripture_book_id", 3},
                          {"abbr", "Mzm"},             {"chapter", QString::number(chapter)},
                          {"verse", QString::number(v)}, {"text", verseText(v)},
                          {"reference", QStringLiteral("Mzm %1:%2").arg(chapter).arg(v)}};
        // A titled section starts every eight verses: verse 1 is "Bagian 1", verse 9 "Bagian 2",
        // and verse 169 opens the 22nd and last. The other branch starts an untitled paragraph
        // halfway through each section, at verses 5, 13 and so on.
        if ((v - 1) % 8 == 0) {
            verse.insert("title", QStringLiteral("Bagian %1").arg((v - 1) / 8 + 1));
            verse.insert("is_new_paragraph", 1);
        } else {
            verse.insert("is_new_paragraph", (v - 1) % 8 == 4);
        }
        verses.append(verse);
    }
    return verses;
}

// Registers the replies the reader needs to open and change chapters. The last-read reply names
// chapter 118, so the reader starts on the short chapter, and main waits for exactly that before
// it measures anything.
void serveScripture(FakeApiServer& server)
{
    const QString api = QStringLiteral("/api/v1");
    server.onJson("GET", api + "/scriptures/types", 200, ok(QJsonArray{QJsonObject{{"id", 1}, {"name", "TB"}}}));
    server.onJson("GET", api + "/scriptures/books", 200,
                  ok(QJsonArray{QJsonObject{{"id", 3}, {"abbr", "Mzm"}, {"name", "Mazmur"}}}));
    server.onPattern("GET", api + "/scriptures/books/([0-9]+)/chapters",
                     [](const RecordedRequest&) { return FakeResponse::json(200, ok(QJsonArray{118, 119})); });
    server.on("GET", api + "/scriptures/verses", [](const RecordedRequest& r) {
        // The requested chapter decides the reply's length, so one handler serves both the short
        // and the long chapter. A missing or non-numeric chapter becomes 0 and yields 12 verses.
        return FakeResponse::json(200, ok(versesOf(r.query.queryItemValue("chapter").toInt())));
    });
    server.onJson("GET", api + "/user/last-read", 200,
                  ok(QJsonObject{{"scripture_type_id", 1}, {"book_id", 3}, {"chapter", "118"}}));
    // Sends the posted object back as the saved record, so the reply matches whichever chapter was
    // opened.
    server.on("POST", api + "/user/reading-history",
              [](const RecordedRequest& r) { return FakeResponse::json(200, ok(r.json().toObject())); });
    server.onJson("GET", api + "/user/archives", 200,
                  ok(QJsonObject{{"highlights", QJsonArray{}}, {"notes", QJsonArray{}}, {"history", QJsonArray{}}}));
}

// The baseline: the same verse texts as plain paragraphs under their titles,
// laid out at the reader's text width and drawn into a viewport-sized image.
double bareDocument(const QJsonArray& verses, QImage& target)
{
    QElapsedTimer timer;
    timer.start();
    QTextDocument document;
    document.setDefaultFont(QFont(app_fonts::readerFamily(), 16));
    QString text;
    for (const QJsonValue& value : verses) {
        const QJsonObject verse = value.toObject();
        if (verse.contains("title"))
            text += QLatin1Char('\n') + verse.value("title").toString() + QLatin1Char('\n');
        text += verse.value("verse").toString() + QLatin1Char(' ') + verse.value("text").toString() + QLatin1Char(' ');
    }
    document.setPlainText(text);
    // The text width is 1300 - 280 - 40 = 980 pixels. Changing it changes the line breaks, and
    // with them the layout work being compared.
    document.setTextWidth(kWidth - 280 - 40);
    // Asking for the size makes the layout of the whole document finish here, inside the measured
    // time, and not just the part that gets painted.
    document.documentLayout()->documentSize();
    // The image is reused from run to run, so it has to be cleared of the previous text. The
    // clearing counts as part of the frame.
    target.fill(Qt::white);
    QPainter painter(&target);
    // The rectangle limits painting to the image's area. The layout covers all the verses, the
    // drawing only those that fit the window.
    document.drawContents(&painter, QRectF(0, 0, target.width(), target.height()));
    // The clock is read before the painter and the document are destroyed, so their cleanup is not
    // in the result.
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The basic render loop draws on the GUI thread. The frame and state handlers below therefore
    // run on one thread and can share plain flags and a clock without locks. It has to be set
    // before the first window is created.
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication application(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // Registering fonts needs the application object, and has to come before the text is first
    // laid out, for both the reader and the baseline.
    app_fonts::registerBundledFonts();
    QTextStream out(stdout);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;

    // The declaration order matters at exit: the window goes first, then the app, then the session
    // whose services the app was given.
    SessionFixture session;
    serveScripture(session.server);
    AppRoot app(session.platform.services);
    RootViewWindow shell;
    if (!shell.open(app, QSize(kWidth, kHeight))) {
        out << "reader open: the root view did not load: " << shell.error << "\n";
        return 1;
    }
    QQuickWindow& window = shell.window;

    // The frame with the dashboard placeholder, settled: the memory before.
    app.navigator()->replaceAll(routes::to(DashboardArgs{QStringLiteral("Budi"), QStringLiteral("62812")}));
    // The condition never holds, so this is a pause of 800 ms that lets start-up work end before
    // the memory is read.
    waitFor([] { return false; }, 800);
    const double before = residentMb();

    auto& reader = app.container().read(alkitab_provider::alkitabProvider);
    app.navigator()->replaceAll(routes::to(AlkitabArgs{}));
    // The chapter is tested together with its verses, because a selected chapter alone does not
    // show that its text has arrived.
    if (!waitFor([&] { return reader.state().selectedChapter == QStringLiteral("118") && !reader.state().verses.isEmpty(); })) {
        out << "reader open: the first chapter did not load\n";
        return 1;
    }

    // Each run: another chapter, then the 176-verse one; the clock starts when
    // its verses reach the holder and stops at the next frame swapped.
    std::vector<double> opens;
    QElapsedTimer clock;
    bool arrived = false;
    bool shown = false;
    // Only the first state change that holds all 176 verses starts the clock. Later changes in the
    // same run find the flag set and leave the start time alone, and states of chapter 118 never
    // match.
    QObject::connect(&reader, &AlkitabNotifier::stateChanged, &window, [&] {
        if (!arrived && reader.state().selectedChapter == QStringLiteral("119") && reader.state().verses.size() == 176) {
            arrived = true;
            clock.start();
        }
    });
    // Frames swapped before the verses arrive are ignored, and so are those after the first that
    // follows, so each run adds exactly one time.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        if (arrived && !shown) {
            shown = true;
            opens.push_back(clock.nsecsElapsed() / 1e6);
        }
    });
    double after = 0;
    for (int run = 0; run < runs; ++run) {
        // Both flags must be cleared before the chapter is requested; with either still set from
        // the last run, the handlers would record nothing and the wait below would time out.
        arrived = shown = false;
        auto toChapter = reader.selectChapter(QStringLiteral("119"));
        if (!waitFor([&] { return shown; })) {
            out << "reader open: no frame showed the chapter\n";
            return 1;
        }
        waitFor([] { return false; }, 300);
        // Memory is read after the first opening alone, once the page has had 300 ms to settle.
        // Reading it later would add whatever the repeated openings leave behind.
        if (run == 0)
            after = residentMb();
        // Going back to the short chapter makes the next selection of 119 a real change, with its
        // verses arriving anew.
        auto back = reader.selectChapter(QStringLiteral("118"));
        waitFor([&] { return reader.state().selectedChapter == QStringLiteral("118") && !reader.state().verses.isEmpty(); });
        waitFor([] { return false; }, 100);
    }

    // The baseline in the same run. Its memory: the document and the
    // window-sized image it draws into, one frame of the same text.
    const QJsonArray verses = versesOf(119);
    // The verses are built before this reading and the image after it, so the JSON stays out of
    // the baseline's memory while the image counts. Its pixels alone take 1300 x 800 x 4 bytes,
    // about 4 MB.
    const double bareBefore = residentMb();
    QImage target(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> bare;
    for (int run = 0; run < runs; ++run)
        bare.push_back(bareDocument(verses, target));
    const double bareAfter = residentMb();

    const double open = median(opens);
    const double baseline = median(bare);
    out << "reader open, 176 verses in paragraph mode at " << kWidth << "x" << kHeight
        << " (QT_QPA_PLATFORM=" << qEnvironmentVariable("QT_QPA_PLATFORM") << "), " << runs << " runs:\n";
    out << "  verses arrived -> first frame showing them: median " << QString::number(open, 'f', 1) << " ms (all:";
    for (double t : opens)
        out << ' ' << QString::number(t, 'f', 1);
    out << "), goal 16 ms\n";
    out << "  bare QTextDocument layout + draw of the same text: median " << QString::number(baseline, 'f', 1)
        << " ms\n";
    out << "  ratio " << QString::number(baseline > 0 ? open / baseline : 0, 'f', 2) << "\n";
    // These are differences between resident sizes of the whole process, so they can be small or
    // even negative. The ratio is printed as 0 unless the baseline's growth is above zero.
    const double added = after - before;
    const double bareAdded = bareAfter - bareBefore;
    out << "  memory the reader page adds (resident): " << QString::number(added, 'f', 1)
        << " MB, goal 6 MB; the bare document with its frame image: " << QString::number(bareAdded, 'f', 1)
        << " MB; ratio " << QString::number(bareAdded > 0 ? added / bareAdded : 0, 'f', 2) << "\n";
    return 0;
}
