// The emoji panel's first open and a search over the whole catalogue, each
// beside a bare GridView of the same count of Text items showing the same
// emojis, in one run (times to the next rendered frame, and their ratio).
//
//   bench_emoji_panel [rounds]     (QT_QPA_PLATFORM=offscreen by default)
#include "core/widgets/emoji/emoji_catalogue.h"
#include "core/widgets/emoji/emoji_panel_state.h"

#include "../support/frame_timer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using frame_timer::median;
using frame_timer::msSince;
using frame_timer::nextFrame;
using frame_timer::View;

namespace {

const QByteArray bareGrid = "import QtQuick\n"
                            "GridView {\n"
                            "    anchors.fill: parent\n"
                            "    cellWidth: 42; cellHeight: 44\n"
                            "    delegate: Text {\n"
                            "        required property string modelData\n"
                            "        width: 42; height: 44\n"
                            "        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter\n"
                            "        text: modelData\n"
                            "        font.family: \"Noto Color Emoji\"; font.pixelSize: 28\n"
                            "    }\n"
                            "}\n";

const QByteArray panelHost = "import QtQuick\n"
                             "import Tavelin\n"
                             "EmojiPanel { anchors.fill: parent; columns: 10; emojiSize: 28; showBackspace: true }\n";

QStringList emojisOf(const EmojiPanelState& panel)
{
    QStringList emojis;
    for (const EmojiCell& cell : panel.cells().rows())
        emojis << cell.emoji;
    return emojis;
}

// Creates the component into a new window; the milliseconds to its first frame.
double open(QQmlEngine& engine, const QByteArray& qml, const QVariantMap& initial, View& view)
{
    QElapsedTimer timer;
    timer.start();
    frame_timer::place(engine, qml, initial, view, QSize(420, 300));
    if (!nextFrame(view.window)) {
        std::fprintf(stderr, "no frame\n");
        std::exit(1);
    }
    return msSince(timer);
}

void row(const char* what, double panel, double bare)
{
    frame_timer::printRow("%-44s %9.2f ms %9.2f ms %7.2fx\n", what, panel, bare);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const int rounds = std::max(1, argc > 1 ? QByteArray(argv[1]).toInt() : 5);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    {
        // Warm the engine and the font for both sides alike.
        View warm;
        open(engine, bareGrid, {{QStringLiteral("model"), QStringList{QStringLiteral("\U0001F600")}}}, warm);
    }

    // First open: the panel (catalogue read, state, view) on the first
    // category, beside a bare grid of the same emojis.
    QElapsedTimer timer;
    timer.start();
    auto panel = std::make_unique<EmojiPanelState>(nullptr);
    panel->selectCategory(1);
    const double stateMs = msSince(timer);
    const QStringList firstTab = emojisOf(*panel);
    View bareView;
    const double bareOpen = open(engine, bareGrid, {{QStringLiteral("model"), firstTab}}, bareView);
    View panelView;
    const double panelOpen =
        stateMs + open(engine, panelHost, {{QStringLiteral("panel"), QVariant::fromValue<QObject*>(panel.get())}},
                       panelView);

    // Search over the whole catalogue: queries that match most or few
    // emojis, alternating, each to its next frame.
    const QStringList queries{QStringLiteral("e"), QStringLiteral("face"), QStringLiteral("a"), QStringLiteral("hand")};
    panel->openSearch();
    nextFrame(panelView.window);
    std::vector<double> panelSearch;
    std::vector<double> bareSearch;
    qsizetype shown = 0;
    for (int r = 0; r < rounds; ++r) {
        for (const QString& query : queries) {
            timer.restart();
            panel->setQuery(query);
            nextFrame(panelView.window);
            panelSearch.push_back(msSince(timer));
            const QStringList found = emojisOf(*panel);
            shown += found.size();
            panel->setQuery({});
            nextFrame(panelView.window);

            timer.restart();
            bareView.root->setProperty("model", found);
            nextFrame(bareView.window);
            bareSearch.push_back(msSince(timer));
            bareView.root->setProperty("model", QStringList{});
            nextFrame(bareView.window);
        }
    }

    std::printf("emoji panel (%lld emojis in the catalogue, %lld on the first tab, %lld per search on average)\n",
                static_cast<long long>(EmojiCatalogue::bundled().entries().size()),
                static_cast<long long>(firstTab.size()),
                static_cast<long long>(shown / qsizetype(panelSearch.size())));
    std::printf("%-44s %12s %12s %8s\n", "", "panel", "bare grid", "ratio");
    row("first open to first frame", panelOpen, bareOpen);
    std::printf("%-44s %9.2f ms\n", "  of which the state (catalogue, first tab)", stateMs);
    row("search to next frame (median)", median(panelSearch), median(bareSearch));
    return 0;
}
