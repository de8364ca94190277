// A light -> dark switch of the theme with the shell and five pages on the
// stack (signed in against the fake server), frame by frame. The animation
// clock is stepped by hand, 16 ms a frame: a frame's time is the animation
// step plus rendering the window (a grab, which also reads the pixels back,
// so the figures are upper bounds). Prints every frame time and the longest.
//
//     bench_theme_switch [frames=20]
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_theme_object.h"
#include "main/app_root.h"

#include <QAnimationDriver>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
constexpr qint64 kFrameMs = 16;

class SteppedAnimationDriver final : public QAnimationDriver
{
public:
    void step()
    {
        now_ += kFrameMs;
        advance();
    }
    qint64 elapsed() const override { return now_; }

private:
    qint64 now_ = 0;
};

// One frame: the animation step, then the window rendered; milliseconds.
double frame(SteppedAnimationDriver& driver, QQuickWindow& window, const std::function<void()>& before = {})
{
    QElapsedTimer timer;
    timer.start();
    if (before)
        before();
    driver.step();
    window.grabWindow();
    return timer.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication application(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QTextStream out(stdout);
    const int frames = argc > 1 ? std::max(2, atoi(argv[1])) : 20;

    SessionFixture session;
    AppRoot app(session.platform.services);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Tavelin/Main.qml")));
    app.attachTheme(engine);
    std::unique_ptr<QObject> root(component.createWithInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&app)}}));
    auto* rootItem = qobject_cast<QQuickItem*>(root.get());
    if (!rootItem) {
        out << "theme switch: the root view did not load: " << component.errorString() << "\n";
        return 1;
    }
    QQuickWindow window;
    window.resize(1300, 800);
    rootItem->setParentItem(window.contentItem());
    rootItem->setSize(QSizeF(1300, 800));
    window.show();

    SteppedAnimationDriver driver;
    driver.install();

    // The shell, then five pages above it; each settles before the next.
    app.navigator()->replaceAll(routes::to(DashboardArgs{QStringLiteral("Budi"), QStringLiteral("62812")}));
    std::vector<QCoro::Task<QVariant>> pushes;
    const QStringList pages{routes::groupList, routes::profile, routes::feedbackList, routes::joinGroup, routes::groupList};
    for (const auto& page : pages) {
        for (int i = 0; i < 30; ++i)
            frame(driver, window, [&] { QCoreApplication::processEvents(); });
        pushes.push_back(app.navigator()->push(Route(page)));
    }
    for (int i = 0; i < 60; ++i)
        frame(driver, window, [&] { QCoreApplication::processEvents(); });

    const int themeType = qmlTypeId("Tavelin", 1, 0, "Theme");
    auto* theme = engine.singletonInstance<AppThemeObject*>(themeType);
    if (!theme || theme->dark()) {
        out << "theme switch: no light theme to switch from\n";
        return 1;
    }

    // The same frames without a change, for comparison (the grab's own cost).
    std::vector<double> idle;
    for (int i = 0; i < 5; ++i)
        idle.push_back(frame(driver, window));

    std::vector<double> times;
    times.push_back(frame(driver, window, [theme] { theme->setMode(2); }));
    for (int i = 1; i < frames; ++i)
        times.push_back(frame(driver, window));
    if (!theme->dark()) {
        out << "theme switch: the theme did not turn dark\n";
        return 1;
    }

    out << "light -> dark with the shell and " << app.navigator()->depth() - 1 << " pages on the stack (QT_QPA_PLATFORM="
        << qEnvironmentVariable("QT_QPA_PLATFORM") << "), frame times in ms:\n ";
    for (double t : times)
        out << ' ' << QString::number(t, 'f', 1);
    out << "\n  longest " << QString::number(*std::max_element(times.begin(), times.end()), 'f', 1)
        << " ms (budget 16.7); unchanged frames before it:";
    for (double t : idle)
        out << ' ' << QString::number(t, 'f', 1);
    out << "\n";
    return 0;
}
