// The rich prologue field with a 20,000-character prologue of 2,000 styled
// runs: from creating the field to its first frame, and one keystroke in the
// middle of the text to the next frame (style bookkeeping and re-painting),
// each beside a plain TextArea holding the same text (ratios, one run by
// default).
//
//   bench_prologue_editor [rounds]     (QT_QPA_PLATFORM=offscreen by default)
#include "features/menu_bacaan/presentation/widgets/html_text_editing_controller.h"

#include "../support/frame_timer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using frame_timer::median;
using frame_timer::msSince;
using frame_timer::View;

namespace {

// The controller is a required property, so it must be among the initial properties when the field
// is created.
const QByteArray richField = "import QtQuick\n"
                             "import Tavelin\n"
                             "Item {\n"
                             "    id: root\n"
                             "    required property HtmlTextEditingController controller\n"
                             "    anchors.fill: parent\n"
                             "    RichTextField { objectName: \"field\"; width: parent.width; controller: root.controller }\n"
                             "}\n";

// The text area bears the object name that keystroke() looks up, so one function can drive both
// fields. Renaming it here would end the run there.
const QByteArray plainField = "import QtQuick\n"
                              "import QtQuick.Controls.Material\n"
                              "Item {\n"
                              "    id: root\n"
                              "    required property string content\n"
                              "    anchors.fill: parent\n"
                              "    ScrollView {\n"
                              "        width: parent.width; height: 600\n"
                              "        TextArea { objectName: \"richTextArea\"; textFormat: TextEdit.PlainText;\n"
                              "                   wrapMode: TextEdit.Wrap; text: root.content }\n"
                              "    }\n"
                              "}\n";

// 2,000 runs of ten characters: the styles cycle through bold, italic,
// underline, colours and plain; every tenth run ends its line.
QString prologue()
{
    // Opening and closing tags are paired by index, so the two arrays must keep the same length
    // and order. The last pair is empty and gives the plain run.
    static const char* const opens[] = {"<b>", "<i>", "<u>", "<span style=\"color:#F44336\">",
                                        "<span style=\"color:#2196F3\"><b>", ""};
    static const char* const closes[] = {"</b>", "</i>", "</u>", "</span>", "</b></span>", ""};
    QString html;
    for (int run = 0; run < 2000; ++run) {
        const int kind = run % 6;
        // Padding to three digits and the remainder by 1000 fix the length: "kasih 007 " is 5 + 1
        // + 3 + 1 = 10 characters, so 2,000 runs make 20,000.
        QString words = QStringLiteral("kasih %1 ").arg(run % 1000, 3, 10, QLatin1Char('0'));
        // The newline replaces the trailing space instead of being added, so the run still has ten
        // characters. Runs 9, 19, 29 and so on end a line, which gives 200 lines of 100
        // characters.
        if (run % 10 == 9)
            words[words.size() - 1] = u'\n';
        html += QLatin1String(opens[kind]) + words + QLatin1String(closes[kind]);
    }
    return html;
}

bool nextFrame(QQuickWindow& window)
{
    return frame_timer::nextFrame(window, 10000);
}

QQuickItem* place(QQmlEngine& engine, const QByteArray& qml, const QVariantMap& initial, View& view)
{
    return frame_timer::place(engine, qml, initial, view, QSize(760, 800));
}

// A keystroke in the middle of the field's text, to the next frame.
double keystroke(View& view)
{
    // The search goes through all descendants and yields null when no item has the name; without a
    // text area there is nothing to measure, so the program stops.
    auto* area = view.root->findChild<QQuickItem*>(QStringLiteral("richTextArea"));
    if (!area) {
        std::fprintf(stderr, "no text area\n");
        std::exit(1);
    }
    // Key events go to the item with active focus, so focus comes before the click. The frame
    // painted after moving the cursor keeps the cost of both steps out of the sample.
    area->forceActiveFocus();
    area->setProperty("cursorPosition", area->property("length").toInt() / 2);
    nextFrame(view.window);
    QElapsedTimer timer;
    timer.start();
    // Sent to the window, as a real key would be, and passed on to the focused text area.
    QTest::keyClick(&view.window, Qt::Key_X);
    nextFrame(view.window);
    return msSince(timer);
}

void row(const char* what, double rich, double bare)
{
    frame_timer::printRow("%-40s %9.3f ms %9.3f ms %8.2fx\n", what, rich, bare);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const int rounds = std::max(1, argc > 1 ? QByteArray(argv[1]).toInt() : 1);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    const QString html = prologue();
    // The plain field gets the text parsed from the same HTML, so both sides hold the same
    // characters and differ in styling only.
    const StyledText parsed = HtmlTextEditingController::parseHtml(html);
    {
        View warm; // the engine, the style and the fonts, for both sides
        place(engine, plainField, {{QStringLiteral("content"), QStringLiteral("warm")}}, warm);
        nextFrame(warm.window);
    }

    std::vector<double> richOpen, bareOpen, richKey, bareKey;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        View bare;
        place(engine, plainField, {{QStringLiteral("content"), parsed.text}}, bare);
        nextFrame(bare.window);
        bareOpen.push_back(msSince(timer));
        // Taken after the opening sample, as it changes the text. Each round builds new fields, so
        // the edit always meets the unedited prologue.
        bareKey.push_back(keystroke(bare));

        timer.restart();
        // Created inside the timed part, so the constructor's work on the HTML counts as loading.
        // Declared before its view, it is also destroyed after it.
        auto controller = std::make_unique<HtmlTextEditingController>(html);
        View rich;
        place(engine, richField, {{QStringLiteral("controller"), QVariant::fromValue(controller.get())}}, rich);
        nextFrame(rich.window);
        richOpen.push_back(msSince(timer));
        richKey.push_back(keystroke(rich));
        // The controller keeps one style for each character. The keystroke has just inserted one,
        // so a difference in size here means the styles did not follow the edit, and the timings
        // would not be worth printing.
        if (controller->styles().size() != controller->text().size()) {
            std::fprintf(stderr, "styles out of step\n");
            return 1;
        }
    }

    // The runs are counted on a new controller, which the keystrokes of the rounds have not
    // touched.
    std::printf("prologue: %lld characters, %lld runs, %d round(s)\n", qlonglong(parsed.text.size()),
                qlonglong(HtmlTextEditingController(html).buildTextSpan(Qt::white).size()), rounds);
    std::printf("%-40s %12s %12s %9s\n", "", "rich field", "TextArea", "ratio");
    row("load to first frame", median(richOpen), median(bareOpen));
    row("keystroke in the middle to next frame", median(richKey), median(bareKey));
    return 0;
}
