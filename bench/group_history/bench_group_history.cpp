// The group chat's history at scale: 10,000 messages loaded page by page
// into the history model, then scrolled end to end in the chat's positioned
// list, beside a bare ListView over a plain string model of the same count,
// in one run. Prints memory per message (heap growth while loading), the
// most delegates alive at once while scrolling (bounded by what is visible
// plus the cache), and the time per scroll step, with their ratios.
//
//   bench_group_history [messages]     (QT_QPA_PLATFORM=offscreen by default)
#include "core/widgets/positioned_list.h"
#include "features/group/data/group_history.h"
#include "features/group/presentation/detail/group_history_model.h"

#include "../support/frame_timer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStringListModel>

#include <malloc.h>

#include <cstdio>
#include <memory>

namespace {

// Messages per loaded page, and also the smallest message count the command line can set.
constexpr int pageSize = 30;

// Adds the bytes in use inside malloc's arenas to those in separately mapped blocks. Large
// allocations go to the second group, so leaving it out would miss big buffers.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The sender depends on the id alone: message 10 has user_id 3 and the name "Anggota 3". The plain
// list in main repeats this rule and the content's wording.
QJsonObject message(int id)
{
    return QJsonObject{{"id", id},
                       {"type", "chat"},
                       {"user_id", id % 7},
                       {"user", QJsonObject{{"name", QStringLiteral("Anggota %1").arg(id % 7)}, {"profile_picture", QJsonValue()}}},
                       {"content", QStringLiteral("Pesan nomor %1 tentang bacaan hari ini").arg(id)},
                       {"created_at", "2026-01-05T06:00:00Z"},
                       {"reactions", QJsonArray()},
                       {"mentions", QJsonArray()}};
}

// The delegate's required properties are filled from model roles of the same names, so the history
// model has to provide `userName` and `content`.
const QByteArray chatList = "import QtQuick\n"
                            "import QtQuick.Controls\n"
                            "import Tavelin\n"
                            "PositionedList {\n"
                            "    anchors.fill: parent\n"
                            "    reversed: true\n"
                            "    delegate: Label { required property string userName; required property string content\n"
                            "        width: ListView.view.width; padding: 8; text: userName + \": \" + content; wrapMode: Text.Wrap }\n"
                            "}\n";

// `display` is the role a QStringListModel offers. Row 0 sits at the bottom, so the newest line
// starts there, and the cache keeps delegates for 400 pixels beyond the view.
const QByteArray bareList = "import QtQuick\n"
                            "import QtQuick.Controls\n"
                            "ListView {\n"
                            "    anchors.fill: parent\n"
                            "    verticalLayoutDirection: ListView.BottomToTop\n"
                            "    cacheBuffer: 400\n"
                            "    delegate: Label { required property string display; width: ListView.view.width; "
                            "padding: 8; text: display; wrapMode: Text.Wrap }\n"
                            "}\n";

struct ScrollResult
{
    // Counted from the content item's children, so a helper item placed there by the view would be
    // included.
    int maxDelegates = 0;
    double msPerStep = 0;
    int steps = 0;
};

// Works on either list through its `contentItem` property, so the same measurement applies to
// both. The list must already be shown in `window`.
ScrollResult scrollThrough(QQuickWindow& window, QQuickItem* list)
{
    ScrollResult result;
    auto* content = list->property("contentItem").value<QQuickItem*>();
    QElapsedTimer timer;
    timer.start();
    // From the newest entry to the oldest, 25 rows per step.
    result.steps = frame_timer::stepThrough(window, list, 25, [&] {
        // Delegates come and go during the scroll, so the highest count seen is kept rather than
        // the last one.
        result.maxDelegates = std::max(result.maxDelegates, int(content->childItems().size()));
    });
    // An average over the whole scroll, delegate counting included; the floor of 1 avoids dividing
    // by zero when no step was made.
    result.msPerStep = double(timer.elapsed()) / std::max(1, result.steps);
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    // Has to come before the QGuiApplication, which picks its platform plugin on construction. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication app(argc, argv);
    // An argument that isn't a number reads as 0 and is raised to 30, so the model is never empty
    // and the divisions by `count` hold.
    const int count = argc > 1 ? std::max(pageSize, QByteArray(argv[1]).toInt()) : 10000;

    // Memory: the history model loaded page by page, newest page first.
    const size_t before = heapInUse();
    // Created after the first heap reading, so the model object itself counts towards its memory.
    auto model = std::make_unique<GroupHistoryModel>();
    // With 100 messages, `top` runs through 100, 70, 40 and 10. The last page holds ids 10 to 1,
    // because the lower bound stops at 0.
    for (int top = count; top > 0; top -= pageSize) {
        QList<QJsonObject> page;
        for (int id = top; id > std::max(0, top - pageSize); --id)
            page << group_history::normalizeHistoryItem(message(id));
        // The first page fills the empty model and the older ones are added to it, the same split
        // as opening a chat and then scrolling back.
        if (model->count() == 0)
            model->reset(page);
        else
            model->appendNew(page);
    }
    // The pages and their JSON have gone out of scope by now, so the growth is what stays
    // allocated after loading.
    const size_t afterModel = heapInUse();

    QStringList lines;
    // Same order and same text as the chat delegate's name, colon and content, so both views wrap
    // and lay out equal strings.
    for (int id = count; id > 0; --id)
        lines << QStringLiteral("Anggota %1: Pesan nomor %2 tentang bacaan hari ini").arg(id % 7).arg(id);
    auto plain = std::make_unique<QStringListModel>(lines);
    // The model shares the string data, so this drops only the local reference and the strings
    // stay alive for the reading below.
    lines.clear();
    const size_t afterPlain = heapInUse();

    const double perMessage = double(afterModel - before) / count;
    // The history model is still alive, so its level is the baseline for the plain one.
    const double perLine = double(afterPlain - afterModel) / count;
    std::printf("messages: %d (pages of %d)\n", model->count(), pageSize);
    std::printf("memory per message: history model %.0f B, plain string model %.0f B, ratio %.2f\n", perMessage,
                perLine, perLine > 0 ? perMessage / perLine : 0.0);

    // Delegates while scrolling, in a 400 x 800 window.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(400, 800);
    window.show();

    // Handed to the list as a bare pointer, so it is declared before `chat` and outlives it.
    PositionedListController controller;
    QQmlComponent chatComponent(&engine);
    chatComponent.setData(chatList, QUrl(QStringLiteral("qrc:/bench/ChatList.qml")));
    // The controller and model are set while the object is being created, so its bindings see them
    // from the start. The model stays owned by its unique_ptr.
    std::unique_ptr<QObject> chat(chatComponent.createWithInitialProperties(
        {{QStringLiteral("listController"), QVariant::fromValue(&controller)},
         {QStringLiteral("model"), QVariant::fromValue(model.get())}}));
    if (!chat) {
        std::fprintf(stderr, "%s\n", qPrintable(chatComponent.errorString()));
        return 1;
    }
    auto* chatItem = qobject_cast<QQuickItem*>(chat.get());
    // `anchors.fill: parent` takes its size from this visual parent; without it the list would
    // have no area and make no visible delegates.
    chatItem->setParentItem(window.contentItem());
    const ScrollResult chatResult = scrollThrough(window, chatItem);
    // Removes the chat list from the window before the bare one is measured, so its delegates
    // don't add to the second scroll's rendering time.
    chat.reset();

    QQmlComponent bareComponent(&engine);
    bareComponent.setData(bareList, QUrl());
    std::unique_ptr<QObject> bare(
        bareComponent.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue(plain.get())}}));
    if (!bare) {
        std::fprintf(stderr, "%s\n", qPrintable(bareComponent.errorString()));
        return 1;
    }
    auto* bareItem = qobject_cast<QQuickItem*>(bare.get());
    bareItem->setParentItem(window.contentItem());
    // Same window, step size and counting as the chat list, so the ratios below compare the two
    // lists alone.
    const ScrollResult bareResult = scrollThrough(window, bareItem);

    std::printf("scroll, 400 x 800 view, 25 rows per step:\n");
    std::printf("  chat list:  %d steps, at most %d delegates alive, %.2f ms per step\n", chatResult.steps,
                chatResult.maxDelegates, chatResult.msPerStep);
    std::printf("  bare list:  %d steps, at most %d delegates alive, %.2f ms per step\n", bareResult.steps,
                bareResult.maxDelegates, bareResult.msPerStep);
    // The floors keep the ratios finite when the bare list showed no delegate or its scroll took
    // under a millisecond in all.
    std::printf("  ratio (chat / bare): delegates %.2f, time per step %.2f\n",
                double(chatResult.maxDelegates) / std::max(1, bareResult.maxDelegates),
                chatResult.msPerStep / std::max(0.001, bareResult.msPerStep));
    return 0;
}
