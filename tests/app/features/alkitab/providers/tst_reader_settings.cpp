// The reader settings: the stored text read at creation (unreadable texts
// ignored as a whole), saving, the JSON form, and the colour verse text is
// drawn in.
#include "test_platform.h"
#include "task_runner.h"

#include "core/theme/app_theme.h"
#include "core/theme/color_scheme.h"
#include "features/alkitab/providers/reader_settings_provider.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

// Joins the four settings into one text so that a row can state its whole expectation as a string.
// The size goes through the default number format, which drops trailing zeros: 16.0 becomes "16"
// and 18.5 stays "18.5". The colour is written in decimal, as it stands in the stored JSON.
QString describe(const ReaderSettings& s)
{
    return QStringLiteral("%1|%2|%3|%4").arg(s.readingMode()).arg(s.fontSize()).arg(s.fontFamily()).arg(s.fontColor());
}

// What a reader gets without a usable stored text. 4279900698 is 0xFF1A1A1A in decimal.
const QString defaults = QStringLiteral("paragraph|16|Merriweather|4279900698");

} // namespace

class ReaderSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void storedText_data()
    {
        // A QVariant column lets a row hold no value at all, a text, or a value of another type.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("expected");

        QTest::newRow("nothing stored") << QVariant() << defaults;
        QTest::newRow("every field")
            << QVariant(R"({"reading_mode":"list","font_size":18.5,"font_family":"Lora","font_color":4280953386})")
            << "list|18.5|Lora|4280953386";
        QTest::newRow("whole font size") << QVariant(R"({"font_size":18})") << "paragraph|18|Merriweather|4279900698";
        // A key that is present but null counts as a missing key, so it does not spoil the text.
        QTest::newRow("null keys keep defaults")
            << QVariant(R"({"reading_mode":null,"font_size":null,"font_family":null,"font_color":null})") << defaults;
        // The mode in this row is valid, yet "paragraph" is expected: one value of the wrong type
        // discards the good ones beside it.
        QTest::newRow("colour as text: all defaults")
            << QVariant(R"({"reading_mode":"list","font_color":"4280953386"})") << defaults;
        QTest::newRow("fractional colour") << QVariant(R"({"font_color":1.5})") << defaults;
        // 4294967296 is 2^32, one more than 0xFFFFFFFF, the largest 32-bit colour.
        QTest::newRow("colour beyond 32 bits") << QVariant(R"({"font_color":4294967296})") << defaults;
        QTest::newRow("size as text") << QVariant(R"({"reading_mode":"list","font_size":"18"})") << defaults;
        QTest::newRow("not JSON") << QVariant("{reading_mode") << defaults;
        QTest::newRow("a list") << QVariant("[1]") << defaults;
        QTest::newRow("not a text") << QVariant(42) << defaults;
    }

    void storedText()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, expected);

        TestPlatform platform;
        // An invalid QVariant stands for a key that was never written. The value has to be in the
        // store before the notifier is first read below, because later writes to the store are not
        // what this test looks at.
        if (stored.isValid())
            platform.preferences->setValue(ReaderSettingsNotifier::preferenceKey, stored);
        auto& notifier = platform.container->read(reader_settings_provider::readerSettingsProvider);
        QCOMPARE(describe(notifier.settings()), expected);
    }

    // Saving publishes at once and stores the JSON text, which reads back as
    // saved; the size keeps a fractional part.
    void save()
    {
        TestPlatform platform;
        auto& notifier = platform.container->read(reader_settings_provider::readerSettingsProvider);
        // The spy is attached after creation, so it counts only what the save publishes.
        QSignalSpy published(&notifier, &ReaderSettingsNotifier::stateChanged);
        const ReaderSettings chosen = ReaderSettings(ReaderSettings::listMode, 16, "Open Sans", 0xFF5D4037);
        runTask(notifier.saveSettings(chosen));
        QCOMPARE(published.size(), 1);
        QCOMPARE(notifier.settings(), chosen);
        const QString text = platform.preferences->values.value(ReaderSettingsNotifier::preferenceKey).toString();
        // The text is compared character by character, so the order of the keys and the "16.0" of
        // a whole size both count. 0xFF5D4037 appears as 4284301367.
        QCOMPARE(text, QStringLiteral(R"({"reading_mode":"list","font_size":16.0,"font_family":"Open Sans","font_color":4284301367})"));

        // A second notifier over the same store has only the stored text to go by, so equality
        // here shows that the text alone carries all four fields.
        ReaderSettingsNotifier reread(platform.preferences.get());
        QCOMPARE(reread.settings(), chosen);
        QCOMPARE(ReaderSettings::fromJson(chosen.toJson()), chosen);
        // The first argument of copyWith replaces the size; the family, not passed, is taken over
        // from the original.
        QCOMPARE(chosen.copyWith(20.5).fontSize(), 20.5);
        QCOMPARE(chosen.copyWith(20.5).fontFamily(), QStringLiteral("Open Sans"));

        // Without a preference store the settings are shown, not kept.
        ReaderSettingsNotifier unstored(nullptr);
        runTask(unstored.saveSettings(chosen));
        QCOMPARE(unstored.settings(), chosen);
    }

    // The default colour follows the scheme; a chosen colour is used while it
    // stays readable on the surface (contrast 4.5).
    void effectiveFontColor()
    {
        const ColorScheme light = AppTheme::light().scheme;
        const ColorScheme dark = AppTheme::dark().scheme;
        QCOMPARE(ReaderSettings().effectiveFontColor(light), light.onSurface);
        QCOMPARE(ReaderSettings().effectiveFontColor(dark), dark.onSurface);

        // Both schemes get a fixed surface, so the contrasts below do not move when the theme's
        // own surfaces change. The onSurface colours stay those of the theme.
        ColorScheme white = light;
        white.surface = QColor(Qt::white);
        ColorScheme nearBlack = dark;
        nearBlack.surface = QColor(0x12, 0x12, 0x12);
        // All four colours are dark, so each is kept on white and replaced by onSurface on
        // near-black. By the WCAG formula 0xFF1B5E20 has a contrast of about 7.9 on white but only
        // about 2.4 on 0x121212, below the 4.5 needed.
        for (const QRgb offered : {0xFF424242u, 0xFF5D4037u, 0xFF1A2B4Cu, 0xFF1B5E20u}) {
            const ReaderSettings s(ReaderSettings::paragraphMode, 16, "Lato", offered);
            QCOMPARE(s.effectiveFontColor(white), QColor::fromRgba(offered));
            QCOMPARE(s.effectiveFontColor(nearBlack), nearBlack.onSurface);
        }
    }
};

// A core application is enough here, since QColor works without a GUI application.
QTEST_GUILESS_MAIN(ReaderSettingsTest)
#include "tst_reader_settings.moc"
