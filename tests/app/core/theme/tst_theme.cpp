/*
 * Checks the theme from its colour values up to the object that serves them, together with the
 * saved mode and the bundled fonts. AppThemeObject combines two inputs: the mode held by
 * ThemeModeNotifier, which stores each change in the preferences, and the desktop's light or dark
 * setting, which counts while the mode is System. FakeAppearance plays the desktop so that tests
 * can switch it at will. Where a notifier is needed the test builds its own TestPlatform, so no
 * saved mode passes from one test to the next, and attach() comes before the colours are read.
 */
#include "core/platform/system_appearance.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_object.h"
#include "core/theme/theme_mode_provider.h"
#include "test_platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRawFont>
#include <QSignalSpy>
#include <QTest>

namespace {
// Stands in for the desktop setting. Writing the dark field directly sets a starting state without
// a signal, while setDark() behaves like a user changing the setting later.
class FakeAppearance final : public SystemAppearance
{
    Q_OBJECT
public:
    bool prefersDark() const override { return dark; }
    void setDark(bool value)
    {
        // The value is stored before the signal goes out, because a listener asks prefersDark()
        // while handling it. The signal is sent even if the value stays the same.
        dark = value;
        emit changed();
    }
    bool dark = false;
};

// Compares the four 8-bit channels, alpha included. QColor's own comparison also looks at the
// colour model, so equal-looking colours could differ.
QRgb argb(const QColor& color)
{
    return color.rgba();
}

// Runs a task that needs no more than the queued calls to finish. If it has not finished by then,
// the result is ThemeMode::System, the same value as for an unknown mode.
ThemeMode runMode(QCoro::Task<ThemeMode> task)
{
    std::optional<ThemeMode> result;
    // The task and the result are passed as parameters, not captured: a coroutine keeps its
    // parameters in its own frame, whereas captures would vanish with the temporary lambda at the
    // end of this statement.
    [](QCoro::Task<ThemeMode> t, std::optional<ThemeMode>& out) -> QCoro::Task<> { out = co_await std::move(t); }(
        std::move(task), result);
    flushQueuedCalls();
    return result.value_or(ThemeMode::System);
}
} // namespace

class ThemeTest : public QObject
{
    Q_OBJECT
private slots:
    void lightThemeUsesTheSeedAsPrimaryAndItsTextColours()
    {
        const ThemeData light = AppTheme::light();
        QCOMPARE(light.brightness(), Brightness::Light);
        // The light primary is the seed colour itself, put in place of the generated tone. The
        // dark theme keeps the generated one.
        QCOMPARE(argb(light.scheme.primary), 0xFF1A2B4Cu);
        QCOMPARE(argb(light.bodyTextColor), 0xDD000000u);
        QCOMPARE(argb(light.displayTextColor), 0xFF1A2B4Cu);
        QCOMPARE(light.dialogMinWidth, 280);
        QCOMPARE(light.dialogMaxWidth, 560);
        // The rest of the scheme is the generated tonal one.
        QCOMPARE(argb(light.scheme.surface), color_scheme_table::seedLight[19]);
        // A QColor that was never assigned is invalid, so this catches roles the scheme forgot to
        // fill.
        QVERIFY(light.scheme.surfaceContainerLowest.isValid() && light.scheme.scrim.isValid());
    }

    void darkThemeKeepsItsGeneratedPrimary()
    {
        const ThemeData dark = AppTheme::dark();
        QCOMPARE(dark.brightness(), Brightness::Dark);
        // Entry 0 of the generated table is the primary colour, and the dark theme must use it
        // unchanged.
        QCOMPARE(argb(dark.scheme.primary), color_scheme_table::seedDark[0]);
        QVERIFY(dark.scheme.primary != QColor::fromRgba(0xFF1A2B4C));
        QCOMPARE(dark.dialogMinWidth, 280);
        QCOMPARE(dark.dialogMaxWidth, 560);
        // A dark scheme: light text on dark surfaces.
        QVERIFY(dark.scheme.surface.lightnessF() < 0.2);
        QVERIFY(dark.scheme.onSurface.lightnessF() > 0.8);
    }

    void brandColorsFollowTheTable()
    {
        const ThemeData light = AppTheme::light();
        QCOMPARE(argb(light.brand.brand), 0xFF1A2B4Cu);
        QCOMPARE(argb(light.brand.gold), 0xFFD4AF37u);
        QCOMPARE(argb(light.brand.onBrand), 0xFFFFFFFFu);
        const ThemeData dark = AppTheme::dark();
        // In the dark theme the brand pair comes from the scheme's primary container and its text
        // colour, which keeps the two legible together. The gold is the same fixed value in both
        // themes.
        QCOMPARE(dark.brand.brand, dark.scheme.primaryContainer);
        QCOMPARE(argb(dark.brand.gold), 0xFFD4AF37u);
        QCOMPARE(dark.brand.onBrand, dark.scheme.onPrimaryContainer);
        QCOMPARE(BrandColorsX::brand(dark), dark.brand);
    }

    void brandColorsInterpolate()
    {
        const BrandColors a{QColor(0, 0, 0), QColor(100, 100, 100), QColor(255, 255, 255)};
        const BrandColors b{QColor(200, 100, 50), QColor(0, 0, 0), QColor(55, 55, 55)};
        // With no other end to move towards, the colours stay as they are, whatever the position.
        QCOMPARE(a.lerp(std::nullopt, 0.7), a);
        QCOMPARE(a.lerp(b, 0.0), a);
        QCOMPARE(a.lerp(b, 1.0), b);
        // Halfway is the mean of each channel, for example (0 + 200) / 2 = 100 and (255 + 55) / 2
        // = 155. The sums are even, so rounding plays no part.
        const BrandColors half = a.lerp(b, 0.5);
        QCOMPARE(half.brand, QColor(100, 50, 25));
        QCOMPARE(half.gold, QColor(50, 50, 50));
        QCOMPARE(half.onBrand, QColor(155, 155, 155));
    }

    void fixedColoursPerBrightness_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<uint>("success");
        QTest::addColumn<uint>("warning");
        QTest::addColumn<uint>("goldOnSurface");
        // The gold for text on a surface is darkened in the light theme. In the dark theme it is
        // the brand gold itself.
        QTest::newRow("light") << false << 0xFF1B5E20u << 0xFFBF360Cu << 0xFF7A6000u;
        QTest::newRow("dark") << true << 0xFF81C784u << 0xFFFFB74Du << 0xFFD4AF37u;
    }
    void fixedColoursPerBrightness()
    {
        QFETCH(bool, dark);
        QFETCH(uint, success);
        QFETCH(uint, warning);
        QFETCH(uint, goldOnSurface);
        const ThemeData theme = dark ? AppTheme::dark() : AppTheme::light();
        QCOMPARE(argb(app_theme::successColor(theme)), success);
        // The lookup by theme and the lookup by brightness have to agree.
        QCOMPARE(argb(app_theme::successColorFor(theme.brightness())), success);
        QCOMPARE(argb(app_theme::warningColorFor(theme.brightness())), warning);
        QCOMPARE(argb(app_theme::goldOnSurface(theme)), goldOnSurface);
    }

    void savedModeIsReadByName_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("light") << QVariant(QStringLiteral("light")) << int(ThemeMode::Light);
        QTest::newRow("dark") << QVariant(QStringLiteral("dark")) << int(ThemeMode::Dark);
        QTest::newRow("system") << QVariant(QStringLiteral("system")) << int(ThemeMode::System);
        // Names are matched with their case, so a capital letter already makes this one unknown.
        QTest::newRow("unknown name") << QVariant(QStringLiteral("Dark")) << int(ThemeMode::System);
        // A stored value of another type must fall back to System as well, not fail.
        QTest::newRow("not a name") << QVariant(true) << int(ThemeMode::System);
        QTest::newRow("nothing stored") << QVariant() << int(ThemeMode::System);
    }
    void savedModeIsReadByName()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, expected);
        MemoryPreferenceStore preferences;
        // An invalid QVariant marks the row with nothing stored. The key is then left out
        // altogether instead of being written with an empty value.
        if (stored.isValid())
            preferences.setValue(QStringLiteral("app_theme_mode"), stored);
        QCOMPARE(int(runMode(theme_mode_provider::loadSavedThemeMode(preferences))), expected);
    }

    void holderStartsFromTheOverriddenValueAndStoresChanges()
    {
        TestPlatform platform;
        QCOMPARE(platform.container->read(theme_mode_provider::themeModeProvider).mode(), ThemeMode::System);

        TestPlatform saved;
        // The override has to come before themeModeProvider is first read, because the notifier
        // takes its starting mode when it is created.
        saved.container->override(theme_mode_provider::initialThemeModeProvider, std::make_shared<ThemeMode>(ThemeMode::Dark));
        auto& notifier = saved.container->read(theme_mode_provider::themeModeProvider);
        QCOMPARE(notifier.mode(), ThemeMode::Dark);
        QSignalSpy changed(&notifier, &ThemeModeNotifier::modeChanged);
        // The task is kept but not awaited. The mode, the signal and the stored name must all be
        // in place as soon as set() returns, so the interface never waits for the storage.
        auto task = notifier.set(ThemeMode::Light);
        QCOMPARE(notifier.mode(), ThemeMode::Light);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(saved.preferences->values.value(QStringLiteral("app_theme_mode")).toString(), QStringLiteral("light"));
    }

    void cycleButtonShowsTheModeAndMovesOn_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<int>("next");
        // The icon and tooltip describe the current mode, and only the last column names the one
        // that follows. The cycle runs from system to light to dark and back.
        QTest::newRow("system") << int(ThemeMode::System) << "brightness_auto" << "Ikuti sistem" << int(ThemeMode::Light);
        QTest::newRow("light") << int(ThemeMode::Light) << "light_mode" << "Mode terang" << int(ThemeMode::Dark);
        QTest::newRow("dark") << int(ThemeMode::Dark) << "dark_mode" << "Mode gelap" << int(ThemeMode::System);
    }
    void cycleButtonShowsTheModeAndMovesOn()
    {
        QFETCH(int, mode);
        QFETCH(QString, icon);
        QFETCH(QString, tooltip);
        QFETCH(int, next);
        const auto step = theme_mode::cycleStep(ThemeMode(mode));
        QCOMPARE(step.icon, icon);
        QCOMPARE(step.tooltip, tooltip);
        QCOMPARE(int(step.next), next);
    }

    void cyclingThreeTimesFromSystemReturnsToSystemAndStoresIt()
    {
        TestPlatform platform;
        AppThemeObject theme(nullptr);
        // Without a desktop object the mode still works. What matters here is the notifier,
        // through which each step reaches the preferences.
        theme.attach(&platform.container->read(theme_mode_provider::themeModeProvider), nullptr);
        QStringList stored;
        for (int i = 0; i < 3; ++i) {
            theme.cycleMode();
            stored << platform.preferences->values.value(QStringLiteral("app_theme_mode")).toString();
        }
        // Returning to System stores its name like any other mode; the entry is not removed.
        QCOMPARE(stored, (QStringList{"light", "dark", "system"}));
        QCOMPARE(theme.mode(), int(ThemeMode::System));
        QCOMPARE(theme.modeTooltip(), QStringLiteral("Ikuti sistem"));
    }

    void selectorOffersTheThreeModesInOrder()
    {
        // Nothing is attached in this test, so the object has to keep a mode set on it by itself.
        AppThemeObject theme(nullptr);
        const auto segments = theme.modeSegments();
        QCOMPARE(segments.size(), 3);
        QStringList labels;
        QList<int> modes;
        for (const auto& segment : segments) {
            labels << segment.toMap().value(QStringLiteral("label")).toString();
            modes << segment.toMap().value(QStringLiteral("mode")).toInt();
        }
        QCOMPARE(labels, (QStringList{"Terang", "Gelap", "Sistem"}));
        // Light comes first and System last, unlike the cycle, which leaves System for light.
        QCOMPARE(modes, (QList<int>{int(ThemeMode::Light), int(ThemeMode::Dark), int(ThemeMode::System)}));
        theme.setMode(int(ThemeMode::Dark));
        QCOMPARE(theme.mode(), int(ThemeMode::Dark));
    }

    // "System" follows the desktop, including later changes; a change moves
    // every colour to the new theme.
    void systemModeFollowsTheDesktop()
    {
        TestPlatform platform;
        FakeAppearance desktop;
        // Set before attach() and without a signal, so the object has to ask for the starting
        // state itself.
        desktop.dark = true;
        AppThemeObject theme(nullptr);
        theme.attach(&platform.container->read(theme_mode_provider::themeModeProvider), &desktop);
        QVERIFY(theme.dark());
        QCOMPARE(theme.current(), AppTheme::dark());  // the first theme shows at once

        QSignalSpy brightness(&theme, &AppThemeObject::brightnessChanged);
        desktop.setDark(false);
        QCOMPARE(brightness.count(), 1);
        QVERIFY(!theme.dark());
        // target() names the new theme at once, while current() is given time to catch up in the
        // next check.
        QCOMPARE(theme.target(), AppTheme::light());
        QTRY_COMPARE(theme.current(), AppTheme::light());
        QCOMPARE(theme.primary(), QColor::fromRgba(0xFF1A2B4C));

        // An explicit mode wins over the desktop.
        theme.setMode(int(ThemeMode::Dark));
        // The desktop reports light again while the mode is dark. The report reaches the object,
        // but the colours must stay dark.
        desktop.setDark(false);
        QTRY_COMPARE(theme.current(), AppTheme::dark());
    }

    // Whatever starts a change, the colours switch at once with a single
    // `changed`: every colour binding is evaluated once per change.
    void aChangeSwitchesEveryColourAtOnceWithOneNotification_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<bool>("toDark");
        QTest::newRow("desktop turns dark") << QStringLiteral("desktop") << true;
        QTest::newRow("mode set to dark") << QStringLiteral("mode") << true;
        QTest::newRow("mode button from system") << QStringLiteral("cycle") << false;
    }

    void aChangeSwitchesEveryColourAtOnceWithOneNotification()
    {
        QFETCH(QString, cause);
        QFETCH(bool, toDark);
        TestPlatform platform;
        FakeAppearance desktop;
        desktop.dark = cause == QLatin1String("cycle");  // system shows dark; the button's next mode is light
        AppThemeObject theme(nullptr);
        theme.attach(&platform.container->read(theme_mode_provider::themeModeProvider), &desktop);
        // Each row starts from the opposite brightness. Otherwise the cause would change nothing
        // and no signal could be expected.
        QCOMPARE(theme.dark(), !toDark);

        // Connected after attach(), so showing the first theme is not counted.
        QSignalSpy changed(&theme, &AppThemeObject::changed);
        if (cause == QLatin1String("desktop"))
            desktop.setDark(true);
        else if (cause == QLatin1String("mode"))
            theme.setMode(int(ThemeMode::Dark));
        else
            theme.cycleMode();
        // Delivers notifications that were queued, so that a second one would be counted too.
        flushQueuedCalls();
        const ThemeData expected = toDark ? AppTheme::dark() : AppTheme::light();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(theme.current(), expected);
        QCOMPARE(argb(theme.surface()), argb(expected.scheme.surface));
        QCOMPARE(argb(theme.brand()), argb(expected.brand.brand));
        // Nothing follows later (no animation steps over the colours).
        QTest::qWait(2 * theme.changeDuration());
        // The wait before this lasts twice the change duration, long enough for a stepwise
        // transition to have shown itself through further signals.
        QCOMPARE(changed.count(), 1);
    }

    // With neither a notifier nor a desktop, the mode is System and there is nothing to follow, so
    // the light theme is the fallback.
    void withoutADesktopSettingSystemIsLight()
    {
        AppThemeObject theme(nullptr);
        theme.attach(nullptr, nullptr);
        QCOMPARE(theme.current(), AppTheme::light());
        QCOMPARE(theme.brand(), QColor::fromRgba(0xFF1A2B4C));
    }

    // Each bundled file is a face of the family it is registered for (the
    // system's faces are used first, the bundle fills in what is missing).
    void bundledFilesBelongToTheirFamily_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("files");
        QTest::newRow("display") << app_fonts::displayFamily() << 3;
        QTest::newRow("body") << app_fonts::bodyFamily() << 4;
        QTest::newRow("reader") << app_fonts::readerFamily() << 3;
        QTest::newRow("reader choice Lora") << QStringLiteral("Lora") << 2;
        QTest::newRow("reader choice Open Sans") << QStringLiteral("Open Sans") << 2;
        QTest::newRow("reader choice Roboto") << QStringLiteral("Roboto") << 2;
    }

    void bundledFilesBelongToTheirFamily()
    {
        QFETCH(QString, family);
        QFETCH(int, files);
        const QStringList bundled = app_fonts::bundledFilesOf(family);
        // Checked before the loop, which would pass without testing anything on an empty list.
        QCOMPARE(bundled.size(), files);
        for (const auto& path : bundled) {
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            // The face is built from the file's bytes and bypasses the font database, so an
            // installed font of the same name cannot take the place of a wrong or damaged file.
            const QRawFont face(file.readAll(), 12);
            QVERIFY2(face.isValid(), qPrintable(path));
            QCOMPARE(face.familyName(), family);
        }
        // The bundle is a folder of files beside the library, not resources.
        const QFileInfo first(app_fonts::bundledFilesOf(app_fonts::displayFamily()).value(0));
        // Paths into Qt resources begin with a colon. If the family had no files, value(0) would
        // give an empty path and the check would fail cleanly.
        QVERIFY2(first.isFile() && !first.filePath().startsWith(QLatin1Char(':')), qPrintable(first.filePath()));
        const QStringList all = first.dir().entryList({QStringLiteral("*.ttf")});
        qsizetype owned = app_fonts::bundledFilesOf(app_fonts::displayFamily()).size() +
                          app_fonts::bundledFilesOf(app_fonts::bodyFamily()).size() +
                          app_fonts::bundledFilesOf(app_fonts::readerFamily()).size();
        // The families a reader can choose are added to the three fixed ones. A family that
        // appeared in both would be counted twice and upset the total.
        for (const auto& choice : app_fonts::readerChoiceFamilies())
            owned += app_fonts::bundledFilesOf(choice).size();
        // The folder must hold exactly the files the families claim. A font file added without
        // being listed for a family fails here.
        QCOMPARE(all.size(), owned);
    }

    void everyTypefaceIsBundled()
    {
        // Registration comes first, because the families have to be known before the application
        // font can be compared with one of them.
        const QStringList families = app_fonts::registerBundledFonts();
        QVERIFY2(families.contains(app_fonts::displayFamily()), qPrintable(families.join(", ")));
        QVERIFY2(families.contains(app_fonts::bodyFamily()), qPrintable(families.join(", ")));
        QVERIFY2(families.contains(app_fonts::readerFamily()), qPrintable(families.join(", ")));
        QCOMPARE(app_fonts::displayFamily(), QStringLiteral("Playfair Display"));
        QCOMPARE(app_fonts::bodyFamily(), QStringLiteral("Lato"));
        // Dialogs over the overlay take the application's font.
        QCOMPARE(QGuiApplication::font().families().value(0), app_fonts::bodyFamily());
    }
};

// A GUI application is needed here for QRawFont and for the application font.
QTEST_MAIN(ThemeTest)
#include "tst_theme.moc"
