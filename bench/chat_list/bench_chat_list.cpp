// Scrolling the group chat through 10,000 messages of mixed kinds (own and
// others' bubbles, replies, mentions, member-joined and system notices, a
// day header every 24 entries) with the chat's own row delegate, beside a
// bare ListView whose delegate is a plain Text of the same text, in one run.
// Every message is created and laid out once on the way: the time per
// message is the scroll's time divided by the messages passed, printed for
// both lists with their ratio, against the goal of one frame (16 ms).
//
//   bench_chat_list [messages]     (QT_QPA_PLATFORM=offscreen by default)
#include "core/widgets/positioned_list.h"
#include "features/group/data/group_history.h"
#include "features/group/presentation/detail/group_history_model.h"

#include "../support/frame_timer.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStringListModel>

#include <cstdio>
#include <memory>

namespace {

// The second entry is two literals joined into one long message, which wraps over several lines,
// so row heights differ as they would in a real chat.
const char* const lines[] = {
    "Selamat pagi semuanya, sudah baca pasal hari ini?",
    "Sudah, ayat 5 sangat menguatkan. Bagian tentang pengampunan itu dalam sekali dan saya ingin membahasnya "
    "lebih jauh di persekutuan nanti malam bersama teman-teman.",
    "Amin 🙏",
    "Menurut saya itu tentang kesetiaan dalam hal kecil.",
};

// Derives the whole message from its id. Messages lie 1,500 seconds, or 25 minutes, apart; the
// multiplication is done in 64 bits so that large counts cannot overflow.
QJsonObject message(int id)
{
    const QDateTime when = QDateTime(QDate(2026, 1, 1), QTime(6, 0), Qt::UTC).addSecs(qint64(id) * 1500);
    QJsonObject item{{"id", id}, {"created_at", when.toString(Qt::ISODate)}, {"reactions", QJsonArray()}};
    const int author = id % 5;
    const QJsonObject user{{"name", QStringLiteral("Anggota %1").arg(author)}, {"profile_picture", QJsonValue()}};
    // This test comes before the one for 53, so an id divisible by both, such as 2173, becomes a
    // member-joined entry. Both notices return early and never get chat text, mentions or replies.
    if (id % 41 == 0) {
        item.insert("type", "member_joined");
        item.insert("user_id", author);
        item.insert("user", user);
        item.insert("content", QString());
        return item;
    }
    if (id % 53 == 0) {
        item.insert("type", "reading_opened");
        item.insert("content", "Bacaan hari ini sudah dibuka: Matius 5");
        return item;
    }
    item.insert("type", "chat");
    item.insert("user_id", author);
    item.insert("user", user);
    QString content = QString::fromUtf8(lines[id % 4]);
    // The mention is written into the text and also listed as data. Ids divisible by five always
    // have author 0, so member 3 is never mentioned by himself.
    if (id % 5 == 0) {
        content.prepend(QStringLiteral("@Anggota 3 "));
        item.insert("mentions", QJsonArray{QJsonObject{{"user_id", 3}, {"user", QJsonObject{{"name", "Anggota 3"}}}}});
    }
    // A reply points at the message just before it and quotes the first line whatever that message
    // says. Id 20 is both cases at once: it mentions member 3 and replies to 19. The lowest such
    // id is 2, so the target always exists.
    if (id % 6 == 2)
        item.insert("reply_to", QJsonObject{{"id", id - 1}, {"user", user}, {"content", QString::fromUtf8(lines[0])}});
    item.insert("content", content);
    return item;
}

// The controller and the model are not set here; main passes them in when it creates the object.
// The bubble width follows from the list's width through the app's own rules.
const QByteArray chatList = "import QtQuick\n"
                            "import Tavelin\n"
                            "PositionedList {\n"
                            "    id: list\n"
                            "    anchors.fill: parent\n"
                            "    reversed: true\n"
                            "    delegate: ChatRow { width: list.width; maxBubbleWidth: ChatRowRules.bubbleMaxWidth(list.width) }\n"
                            "}\n";

// Running bottom to top puts index 0, the newest text, at the bottom, in line with the reversed
// chat list. The delegate's display property is filled from the string list model's role of that
// name.
const QByteArray bareList = "import QtQuick\n"
                            "ListView {\n"
                            "    anchors.fill: parent\n"
                            "    verticalLayoutDirection: ListView.BottomToTop\n"
                            "    cacheBuffer: 400\n"
                            "    delegate: Text { required property string display; width: ListView.view.width; "
                            "padding: 8; text: display; wrapMode: Text.Wrap; font.pixelSize: 14 }\n"
                            "}\n";

// Scrolls from the newest message to the oldest, one screen at a time, one
// frame per step; the time per message passed.
double msPerMessage(QQuickWindow& window, QQuickItem* list, int rowsPerStep)
{
    // The count is read before the scroll and is the divisor at the end. An empty list divides by
    // 1 instead of 0.
    const int count = list->property("count").toInt();
    QElapsedTimer timer;
    timer.start();
    frame_timer::stepThrough(window, list, rowsPerStep);
    return frame_timer::msSince(timer) / std::max(1, count);
}

} // namespace

int main(int argc, char* argv[])
{
    // Has to happen before the application object is constructed, because that is when the
    // platform is chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication app(argc, argv);
    // Fewer than 100 messages, or an argument that is not a number, becomes 100.
    const int count = argc > 1 ? std::max(100, QByteArray(argv[1]).toInt()) : 10000;

    // The models are created before the engine and the lists, so they outlive the QML objects that
    // refer to them.
    auto model = std::make_unique<GroupHistoryModel>();
    model->setCurrentUserId(QStringLiteral("1"));
    model->setApiBaseUrl(QStringLiteral("http://127.0.0.1:9/api/v1"));
    QList<QJsonObject> items;
    QStringList texts;
    // Counts down so that index 0 holds the newest message, the order both lists expect.
    for (int id = count; id > 0; --id) {
        items << group_history::normalizeHistoryItem(message(id));
        // The plain list takes its text from the normalized item, so both lists show the same
        // content in the same order.
        texts << items.last().value("content").toString();
    }
    model->reset(items);
    // With 10,000 messages the divider sits at index 5,000, so the scroll passes it halfway.
    model->setDividerIndex(count / 2);
    model->setDividerCount(count / 2);
    auto plain = std::make_unique<QStringListModel>(texts);

    QQmlEngine engine;
    // Lets the engine find the app's own module, which the chat list imports, among the bundled
    // resources.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(900, 800);
    window.show();
    constexpr int rowsPerStep = 6;

    // Lives on the stack ahead of the chat list, which holds a pointer to it and is destroyed
    // earlier.
    PositionedListController controller;
    QQmlComponent chatComponent(&engine);
    chatComponent.setData(chatList, QUrl(QStringLiteral("qrc:/bench/ChatList.qml")));
    // Initial properties are set while the object is being created, so its bindings never run
    // without a controller or a model.
    std::unique_ptr<QObject> chat(chatComponent.createWithInitialProperties(
        {{QStringLiteral("listController"), QVariant::fromValue(&controller)},
         {QStringLiteral("model"), QVariant::fromValue(model.get())}}));
    if (!chat) {
        std::fprintf(stderr, "%s\n", qPrintable(chatComponent.errorString()));
        return 1;
    }
    auto* chatItem = qobject_cast<QQuickItem*>(chat.get());
    // The list fills its parent, so it gets its 900 x 800 size only here. This has to come before
    // the scroll, which needs visible rows.
    chatItem->setParentItem(window.contentItem());
    const double chatMs = msPerMessage(window, chatItem, rowsPerStep);
    // Removes the chat rows from the window before the baseline runs; otherwise they would still
    // be drawn in each of its frames.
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
    // The plain list goes into the same window at the same size, so both scrolls share one surface
    // and one step of six rows.
    bareItem->setParentItem(window.contentItem());
    const double bareMs = msPerMessage(window, bareItem, rowsPerStep);

    std::printf("messages: %d of mixed kinds, 900 x 800 view, %d rows per step, one frame per step\n", count,
                rowsPerStep);
    std::printf("  chat rows:   %.3f ms per message (creation, layout and its share of the frame)\n", chatMs);
    std::printf("  plain Text:  %.3f ms per message\n", bareMs);
    // The lower bound on the divisor keeps the ratio finite if the plain list's time comes out as
    // zero. The goal is checked against the chat rows alone.
    std::printf("  ratio (chat / plain): %.2f; goal: under 16 ms per message: %s\n", chatMs / std::max(1e-6, bareMs),
                chatMs < 16.0 ? "met" : "missed");
    return 0;
}
