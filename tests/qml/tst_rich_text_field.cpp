// The rich-text field of the reading-menu pages offscreen: a real TextArea
// over the controller, its styles and what the highlighter paints checked
// after each step (typing at the start and after a red bold character, a
// paste over a selection, backspace, a toolbar toggle, a colour and the
// no-colour swatch from the dialog, a theme change); a stored prologue with
// "\r\n" and a no-break space loading with its styles in place and saving
// its no-break space; and the prologue, introduction and form pages in the
// app frame at 900 and 1300 in both themes without a warning. With
// TAVELIN_SHOT_DIR set it saves pictures of them.
#include "core/config/app_env.h"
#include "core/navigation/app_routes.h"
#include "features/menu_bacaan/presentation/screens/tambah_kata_pengantar_args.h"
#include "core/navigation/page_stack_view.h"
#include "core/theme/app_theme_object.h"
#include "core/theme/readable_html_styles.h"
#include "core/widgets/text_color_palette.h"
#include "features/menu_bacaan/presentation/widgets/html_text_editing_controller.h"
#include "features/menu_bacaan/presentation/widgets/rich_text_field_binding.h"
#include "main/app_root.h"
#include "qml_window.h"
#include "session_fixture.h"
#include "task_runner.h"
#include "test_platform.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// The page takes controller and picker as required properties, so it loads only when both are
// supplied. The pane follows Theme for its Material colours, and the dialog has no trigger of its
// own here: it is driven through the picker.
const QByteArray harnessQml = "import QtQuick\n"
                              "import QtQuick.Controls.Material\n"
                              "import Tavelin\n"
                              "Pane {\n"
                              "    id: root\n"
                              "    required property QtObject controller\n"
                              "    required property QtObject picker\n"
                              "    padding: 16\n"
                              "    Material.theme: Theme.dark ? Material.Dark : Material.Light\n"
                              "    Material.background: Theme.surface\n"
                              "    Column {\n"
                              "        width: parent.width\n"
                              "        spacing: 12\n"
                              "        HtmlFormatterToolbar { width: parent.width; controller: root.controller }\n"
                              "        RichTextField {\n"
                              "            objectName: \"field\"; width: parent.width; lines: 6\n"
                              "            label: \"Menu Bacaan Harian\"; controller: root.controller\n"
                              "        }\n"
                              "    }\n"
                              "    TextColorPickerDialog { host: root.picker }\n"
                              "}\n";

// One live field per test. Member order matters: app is built from platform.services, the
// references from view, and since destruction runs in reverse the view goes first, while the
// controller and picker its QML is bound to still exist.
struct Harness
{
    TestPlatform platform;
    AppRoot app{platform.services};
    HtmlTextEditingController controller;
    TextColorPickerHost picker;
    QmlTextWindow view;
    QStringList& warnings = view.warnings;
    QQuickWindow& window = view.window;
    QQuickItem* root = nullptr;
    QQuickItem* area = nullptr;
    RichTextFieldBinding* binding = nullptr;
    QTextDocument* document = nullptr;
    AppThemeObject* theme = nullptr;

    // The controller parses the markup before the page is loaded, so the field meets text and
    // styles that are already complete rather than an empty controller filled later.
    explicit Harness(const QString& html) : controller(html)
    {
        // The casts to QObject* give the variants the type that the QtObject properties accept.
        // Waiting for an active window matters because the tests send key presses to the window,
        // not to the text area.
        root = view.load(harnessQml, QUrl(QStringLiteral("qrc:/harness/RichTextHarness.qml")),
                         {{QStringLiteral("controller"), QVariant::fromValue(static_cast<QObject*>(&controller))},
                          {QStringLiteral("picker"), QVariant::fromValue(static_cast<QObject*>(&picker))}},
                         QSize(640, 520), QmlTextWindow::Wait::Active);
        // A constructor cannot report failure to the test, so a page that did not load ends the
        // run here with its QML messages, before the null root is used below.
        if (!root)
            qFatal("%s", qPrintable(warnings.join(u'\n')));
        area = root->findChild<QQuickItem*>(QStringLiteral("richTextArea"));
        binding = root->findChild<RichTextFieldBinding*>();
        // The text area owns its document; this is a borrowed pointer, valid only as long as the
        // page.
        document = area->property("textDocument").value<QQuickTextDocument*>()->textDocument();
        theme = view.theme;
        // Key clicks go to the window, which hands them to the focused item, so without this the
        // typing in the tests would not reach the text area.
        area->forceActiveFocus();
    }

    // The object tree under root is tried first. Items that are not its QObject descendants, as
    // may happen with popup content shown in the window's overlay, are then sought among the
    // visible items. Callers poll the result with QTRY_VERIFY until the item turns up.
    QQuickItem* find(const char* name) const
    {
        if (auto* item = root->findChild<QQuickItem*>(QLatin1String(name)))
            return item;
        return qml_items::findVisible(window.contentItem(), QLatin1String(name));
    }
    // Clicks the item's centre, mapped to scene coordinates as mouseClick expects: a 40 by 40 item
    // at (100, 20) is clicked at (120, 40). The item must not be null.
    void click(QQuickItem* item)
    {
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // Positions lie between characters and the end is exclusive: select(1, 4) in "aRbx" covers
    // "Rbx".
    void select(int start, int end)
    {
        QMetaObject::invokeMethod(area, "select", Q_ARG(int, start), Q_ARG(int, end));
    }
    void caret(int position) { area->setProperty("cursorPosition", position); }
    void shoot(const QString& name) { qml_items::saveShot(window, name); }

    // What the highlighter painted at `position`.
    QTextCharFormat paintedAt(int position) const
    {
        // A syntax highlighter leaves its formats on the block's layout, not in the document's
        // character formats, so they are read there. Ranges count from the block's start: position
        // 4 in a block starting at 3 is offset 1. If no range covers the offset, an empty format
        // is returned, which mismatch() reads as plain.
        const QTextBlock block = document->findBlock(position);
        const int offset = position - block.position();
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (offset >= range.start && offset < range.start + range.length)
                return range.format;
        }
        return {};
    }

    // The controller's text is the document's, one style per character, and
    // each character is painted as its style on the theme's surface.
    QString mismatch() const
    {
        // Returns the first difference as a sentence, or an empty string when all agree, so
        // comparing with QString() prints the reason for a failure. Text and style count come
        // first because the loop indexes both lists with the same i.
        const QString text = RichTextFieldBinding::textOf(*document);
        if (text != controller.text())
            return QStringLiteral("text: field '%1', controller '%2'").arg(text, controller.text());
        if (controller.styles().size() != text.size())
            return QStringLiteral("%1 styles for %2 characters").arg(controller.styles().size()).arg(text.size());
        const QColor surface = binding->surface();
        for (int i = 0; i < text.size(); ++i) {
            // A line break separates blocks and has no painted glyph, so its style is not
            // compared.
            if (text.at(i) == u'\n')
                continue;
            const CharStyle& style = controller.styles().at(i);
            const QTextCharFormat painted = paintedAt(i);
            // An unset weight counts as not bold, and an unset foreground below as no colour;
            // without the check an unset brush would read as black.
            const bool bold = painted.hasProperty(QTextFormat::FontWeight)
                && painted.fontWeight() == HtmlTextEditingController::kBoldWeight;
            const std::optional<QColor> color = painted.hasProperty(QTextFormat::ForegroundBrush)
                ? std::optional<QColor>(painted.foreground().color())
                : std::nullopt;
            // The style holds the colour as chosen, while the painting holds its readable variant
            // for the surface. Computing that from the current surface lets the same check serve
            // both themes.
            const std::optional<QColor> expected = style.color
                ? std::optional<QColor>(readable_html_styles::readableTextColor(QColor::fromRgba(*style.color), surface))
                : std::nullopt;
            if (bold != style.bold || painted.fontItalic() != style.italic
                || painted.fontUnderline() != style.underline || color != expected)
                return QStringLiteral("character %1 ('%2') painted unlike its style").arg(i).arg(text.at(i));
        }
        return {};
    }
};

// The style that "#F44336" inside a bold tag should yield, with the alpha byte fully opaque;
// italic and underline stay at their defaults.
CharStyle redBold()
{
    CharStyle style;
    style.bold = true;
    style.color = 0xFFF44336u;
    return style;
}

} // namespace

class RichTextFieldTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The style has to be chosen before any Controls QML is loaded, so it is set once here,
        // ahead of all tests.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        AppEnv::loadFromText("API_BASE_URL=http://127.0.0.1:9/api/v1\n");
    }

    // One session in which each step works on the text the previous one left: "Rx", "aRx", "aRbx",
    // "a12345", "a1345". Steps cannot be reordered without recomputing the expected indices.
    void editsKeepStylesInStepAndPainted()
    {
        Harness h(QStringLiteral("<b><span style=\"color:#F44336\">R</span></b>x"));
        QCOMPARE(h.mismatch(), QString());
        const CharStyle plain;

        // Typing at the very start: plain.
        h.caret(0);
        QTest::keyClick(&h.window, Qt::Key_A);
        QCOMPARE(h.controller.text(), QStringLiteral("aRx")); // in step before any frame
        // There is no character before position 0 to take a style from, and the red bold one after
        // it must not lend its own.
        QCOMPARE(h.controller.styles().at(0), plain);
        QCOMPARE(h.mismatch(), QString());

        // Typing after the red bold character: red and bold.
        h.caret(2);
        QTest::keyClick(&h.window, Qt::Key_B);
        QCOMPARE(h.controller.text(), QStringLiteral("aRbx"));
        QCOMPARE(h.controller.styles().at(2), redBold());
        QCOMPARE(h.mismatch(), QString());

        // Five characters pasted over three: the three old styles, then the
        // last replaced one's twice.
        QGuiApplication::clipboard()->setText(QStringLiteral("12345"));
        // The selection "Rbx" is styled red bold, red bold, plain. The pasted 1, 2 and 3 take
        // these in order, and 4 and 5 repeat the plain style of x, which gives the list expected
        // below.
        h.select(1, 4);
        QTest::keySequence(&h.window, QKeySequence::Paste);
        QCOMPARE(h.controller.text(), QStringLiteral("a12345"));
        QCOMPARE(h.controller.styles(), (QList<CharStyle>{plain, redBold(), redBold(), plain, plain, plain}));
        QCOMPARE(h.mismatch(), QString());

        // Backspace after the second character removes exactly its style.
        h.caret(3);
        // With the caret at 3 the deleted character is the "2" at index 2. One of the two red bold
        // entries must go with it, so "1" keeps the other and the plain ones move down by one.
        QTest::keyClick(&h.window, Qt::Key_Backspace);
        QCOMPARE(h.controller.text(), QStringLiteral("a1345"));
        QCOMPARE(h.controller.styles(), (QList<CharStyle>{plain, redBold(), plain, plain, plain}));
        QCOMPARE(h.mismatch(), QString());

        // The bold button on a mixed selection makes it all bold.
        h.select(0, 3);
        // The toolbar works on the controller, so the field's selection must have reached it
        // before the button is clicked.
        QCOMPARE(h.controller.selectionStart(), 0);
        QCOMPARE(h.controller.selectionEnd(), 3);
        h.click(h.find("boldButton"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(h.controller.styles().at(i).bold);
        // Index 3 is the first character past the selection, which shows that the end is
        // exclusive.
        QVERIFY(!h.controller.styles().at(3).bold);
        QCOMPARE(h.mismatch(), QString());
        h.click(h.find("italicButton"));
        h.click(h.find("underlineButton"));
        // Nothing is selected again between the three clicks, so this also shows that the
        // selection outlives a click on the toolbar.
        QVERIFY(h.controller.styles().at(2).italic && h.controller.styles().at(2).underline);
        QCOMPARE(h.mismatch(), QString());

        // A colour from the dialog, then the no-colour swatch.
        h.select(2, 5);
        // The dialog runs as a task while the test goes on. Its callback puts the chosen colour,
        // or no value for the no-colour swatch, on the controller's selection.
        auto dialog = startTask(text_color_palette::showTextColorPickerDialog(
            h.picker, [&h](std::optional<QColor> color) { h.controller.changeColor(color); }));
        QTRY_VERIFY(h.find("swatch6"));
        QTest::qWait(250); // the dialog's entry
        h.shoot(QStringLiteral("rich_field_color_dialog"));
        h.click(h.find("swatch6"));
        // The styles are read only once the task is done, as the choice need not have been applied
        // when the click returns.
        QTRY_VERIFY(dialog->done);
        // Index 4 lies in the selection from 2 to 5 and takes the new colour; index 1 lies outside
        // it and stays red.
        QCOMPARE(h.controller.styles().at(4).color, std::optional<QRgb>(0xFF2196F3u));
        QCOMPARE(h.controller.styles().at(1).color, std::optional<QRgb>(0xFFF44336u));
        QCOMPARE(h.mismatch(), QString());
        h.shoot(QStringLiteral("rich_field_styles_light"));

        // A theme change repaints with the other surface's readable colours.
        h.theme->setMode(2);
        QTRY_VERIFY(h.binding->surface() != QColor(Qt::white) || h.theme->property("dark").toBool());
        QTest::qWait(50);
        // The stored colours have not changed; only the surface, and with it the readable colour
        // expected for each character, has.
        QCOMPARE(h.mismatch(), QString());
        h.shoot(QStringLiteral("rich_field_styles_dark"));

        h.select(2, 5);
        dialog = startTask(text_color_palette::showTextColorPickerDialog(
            h.picker, [&h](std::optional<QColor> color) { h.controller.changeColor(color); }));
        QTRY_VERIFY(h.find("swatch0"));
        QTest::qWait(250);
        h.shoot(QStringLiteral("rich_field_color_dialog_dark"));
        h.click(h.find("swatch0"));
        QTRY_VERIFY(dialog->done);
        for (int i = 2; i < 5; ++i)
            QVERIFY(!h.controller.styles().at(i).color.has_value());
        QCOMPARE(h.mismatch(), QString());
        // Only index 1 still has a colour, so exactly one span may be written: characters whose
        // colour was removed must not leave one behind.
        QCOMPARE(h.controller.toHtml().count(QStringLiteral("<span")), 1);
        QVERIFY2(h.warnings.isEmpty(), qPrintable(h.warnings.join('\n')));
    }

    void aStoredPrologueWithCarriageReturnsAndNoBreakSpacesLoadsInPlace()
    {
        // Three kinds of line end: "\r\n", a lone "\r" and the paragraph separator U+2029. Each
        // must become a single "\n"; counting "\r\n" as two characters would shift all later
        // styles by one.
        const QString stored = QStringLiteral("<b>Sa</b>\r\n<i>lam\u00A0ya</i>\r<u>!</u>\u2029<b>ok</b>");
        Harness h(stored);
        QCOMPARE(h.controller.text(), QStringLiteral("Sa\nlam\u00A0ya\n!\nok"));
        QCOMPARE(h.mismatch(), QString());
        QVERIFY(h.controller.styles().at(1).bold);
        QVERIFY(!h.controller.styles().at(2).bold);
        // Indices 3 to 8 are "lam", the no-break space at 6 and "ya", so the space must be italic
        // as well.
        for (int i = 3; i < 9; ++i)
            QVERIFY2(h.controller.styles().at(i).italic, qPrintable(QString::number(i)));
        QVERIFY(h.controller.styles().at(10).underline);
        QVERIFY(h.controller.styles().at(12).bold && h.controller.styles().at(13).bold);
        // The field shows the no-break space as a space; the text keeps it.
        QVERIFY(!h.area->property("text").toString().contains(QChar(0x00A0)));
        // The caret goes after the bold "k", so the typed mark joins its run and the saved text
        // ends in "ok!" within one bold tag.
        h.caret(int(h.controller.text().size()));
        QTest::keyClick(&h.window, Qt::Key_Exclam);
        QCOMPARE(h.controller.toHtml(),
                 QStringLiteral("<b>Sa</b>\n<i>lam\u00A0ya</i>\n<u>!</u>\n<b>ok!</b>"));
        QCOMPARE(h.mismatch(), QString());
        QVERIFY2(h.warnings.isEmpty(), qPrintable(h.warnings.join('\n')));
    }

    // A prologue of many lines loads as the field's one starting state: every
    // line at the field's line height and painted, nothing to undo, and a
    // line added by Enter keeps the line height.
    void aLoadedPrologueIsTheFieldsStartingState()
    {
        QString stored;
        // Odd lines are bold throughout, even ones italic only in their word. Each line ends in a
        // newline, so 40 lines make 41 blocks, the last one empty.
        for (int line = 0; line < 40; ++line)
            stored += (line % 2 ? QStringLiteral("<b>baris %1</b>") : QStringLiteral("<i>baris</i> %1")).arg(line) + u'\n';
        Harness h(stored);
        QCOMPARE(h.mismatch(), QString());
        QCOMPARE(h.document->blockCount(), 41);
        // Lists the numbers of blocks whose line height is not the field's, so a failed comparison
        // names them. It is called again after Enter to cover the new block.
        const auto lineHeights = [&] {
            QList<int> odd;
            for (QTextBlock block = h.document->begin(); block.isValid(); block = block.next()) {
                const QTextBlockFormat format = block.blockFormat();
                if (format.lineHeightType() != QTextBlockFormat::ProportionalHeight
                    || format.lineHeight() != RichTextFieldBinding::kLineHeightPercent)
                    odd << block.blockNumber();
            }
            return odd;
        };
        QCOMPARE(lineHeights(), QList<int>{});
        QVERIFY(!h.document->isUndoAvailable());
        // Undo right after loading must change nothing; if loading were an undoable edit, this
        // would take the text out of the field while the controller kept it.
        QTest::keyClick(&h.window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(RichTextFieldBinding::textOf(*h.document), h.controller.text());
        // The 20 odd lines have an italic line between them, so their bold runs cannot merge and
        // each gives one tag.
        QCOMPARE(h.controller.toHtml().count(QStringLiteral("<b>")), 20);

        // Position 3 is inside the first "baris", so Enter splits it into "bar" and "is 0" rather
        // than adding an empty line at an edge.
        h.caret(3);
        QTest::keyClick(&h.window, Qt::Key_Return);
        QCOMPARE(h.document->blockCount(), 42);
        QCOMPARE(lineHeights(), QList<int>{});
        QCOMPARE(h.mismatch(), QString());
        QVERIFY2(h.warnings.isEmpty(), qPrintable(h.warnings.join('\n')));
    }

    // The three pages in the app frame over the fake server, at 900 and 1300
    // in both themes: they show, nothing warns.
    void thePagesShowAtEachWidthAndTheme()
    {
        // Declared first so that it outlives the app, which uses its platform services, and the
        // window opened on that app.
        SessionFixture session;
        QString longText;
        for (int i = 1; i <= 8; ++i)
            longText += QStringLiteral("Bagian %1: bacalah perikop hari ini dengan tenang dan catat satu ayat. ").arg(i);
        // The entries vary what the list has to lay out: an emoji icon with an escaped ampersand,
        // a blank title with an empty icon, and a very long title and text with no icon key.
        const QJsonArray items{
            QJsonObject{{"id", 1}, {"menu_id", 1}, {"title", "Selamat Datang"}, {"days_before", 7}, {"icon", "\U0001F44B"},
                        {"content", "<b>Selamat datang!</b> Seminggu lagi kita mulai &amp; berdoa."}},
            QJsonObject{{"id", 2}, {"menu_id", 1}, {"title", " "}, {"days_before", 3}, {"icon", ""},
                        {"content", "Besok mulai."}},
            QJsonObject{{"id", 3}, {"menu_id", 1},
                        {"title", "Panduan panjang untuk anggota baru yang ingin memahami cara membaca bersama, "
                                  "mencatat renungan, dan berbagi di ruang obrolan kelompok"},
                        {"days_before", 14}, {"content", longText}}};
        session.server.onJson("GET", "/api/v1/admin/kata-pengantars", 200, QJsonObject{{"data", items}});
        // Tags are nested both ways, bold inside a span and italic with underline inside one, and
        // the dark blue is hard to read on a dark surface unless it is adjusted.
        const QString prologue = QStringLiteral(
            "<b>Renungan</b>\n<i>Tuhan adalah gembalaku</i>, <u>takkan kekurangan</u> aku.\n"
            "<span style=\"color:#F44336\"><b>Merah tebal</b></span>, "
            "<span style=\"color:#1A2B4C\">biru tua</span>, <span style=\"color:#4CAF50\"><i><u>hijau</u></i></span>.");
        const QVariantMap reading{{"id", 12}, {"menu_id", 1}, {"day", 2}, {"menu_text", "Mazmur 23:1 - 6"},
                                  {"prologue_text", prologue}};

        AppRoot app(session.platform.services);
        RootViewWindow shown;
        QVERIFY2(shown.open(app, QSize(900, 900)), qPrintable(shown.error));
        QStringList& warnings = shown.warnings;
        QQuickWindow& window = shown.window;
        AppThemeObject* theme = shown.theme;
        const QString dir = qEnvironmentVariable("TAVELIN_SHOT_DIR");
        // The form appears twice, filled from the first entry and without one.
        const QList<std::pair<QString, Route>> pages{
            {QStringLiteral("prologue"), routes::to(PrologBacaanArgs{reading, true})},
            {QStringLiteral("introductions"), routes::to(KataPengantarArgs{})},
            {QStringLiteral("introduction_form"), routes::to(TambahKataPengantarArgs{items.at(0).toObject().toVariantMap()})},
            {QStringLiteral("introduction_form_new"), routes::to(TambahKataPengantarArgs{})}};
        for (const int width : {900, 1300}) {
            shown.resize(QSize(width, 900));
            for (const auto& [name, route] : pages) {
                // Replacing the whole stack keeps pages from piling up. The wait for busy() to
                // clear keeps the pictures from catching a transition.
                app.navigator()->replaceAll(route);
                PageStackView* view = shown.stackView();
                QVERIFY(view);
                QTRY_VERIFY(!view->busy());
                QTest::qWait(150);
                // The theme changes while the page is open, so bindings must follow it live. As
                // each page ends in dark, the next one opens in dark and is then switched to
                // light.
                for (const int mode : {1, 2}) {
                    theme->setMode(mode);
                    QTest::qWait(100);
                    // The window is grabbed even when no directory is set, so rendering is checked
                    // in each of the 16 combinations; only saving depends on the variable.
                    const QImage shot = window.grabWindow();
                    QVERIFY(!shot.isNull());
                    if (!dir.isEmpty()) {
                        QDir().mkpath(dir);
                        shot.save(QDir(dir).filePath(
                            QStringLiteral("%1_%2_%3.png").arg(name).arg(width).arg(mode == 1 ? "light" : "dark")));
                    }
                }
            }
        }
        // Leaves the dark mode of the last round before the warnings are read, so that those
        // raised during this change count too.
        theme->setMode(0);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }
};

QTEST_MAIN(RichTextFieldTest)
#include "tst_rich_text_field.moc"
