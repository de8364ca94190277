// The reader settings dialog's state over the settings holder: it opens on
// the saved values (again after "Batal"), edits only its copy, and hands the
// copy over on "Simpan" alone; "Reset" restores the defaults without saving;
// exactly one swatch is marked for an offered colour, none for another; a
// saved size or family outside the offer keeps its value in the label and
// the drop-down while the slider stands at the nearer end.
#include "test_platform.h"
#include "task_runner.h"

#include "features/alkitab/widgets/reader_settings_dialog.h"
#include "features/alkitab/providers/reader_settings_provider.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One text for all four settings, with the colour in lower-case hexadecimal, so 0xFF1B5E20 reads
// "ff1b5e20" in the expectations.
QString describe(const ReaderSettings& s)
{
    return u"%1|%2|%3|%4"_s.arg(s.readingMode()).arg(s.fontSize()).arg(s.fontFamily()).arg(s.fontColor(), 0, 16);
}

// Each field differs from the defaults and from what editEverything() chooses. A comparison can
// therefore tell saved, edited and reset values apart.
const ReaderSettings saved(ReaderSettings::listMode, 20, u"Lora"_s, 0xFF5D4037);

// A dialog over its own settings holder and its own store. The members are destroyed in reverse
// order, so the dialog goes before the holder it was built on, and the holder before the platform
// that owns the store; keep the declarations in this order.
struct Dialog
{
    TestPlatform platform;
    std::unique_ptr<ReaderSettingsNotifier> settings;
    std::unique_ptr<ReaderSettingsDialogState> dialog;

    // The text is stored first because the holder reads it when it is created. The dialog comes
    // last because it needs the holder.
    explicit Dialog(const ReaderSettings& stored = saved)
    {
        platform.preferences->setValue(ReaderSettingsNotifier::preferenceKey, QString::fromUtf8(stored.toJsonText()));
        settings = std::make_unique<ReaderSettingsNotifier>(platform.preferences.get());
        dialog = std::make_unique<ReaderSettingsDialogState>(*settings);
    }

    // Reads the store itself instead of asking the holder, so a test can tell a value that was
    // only published from one that was also written.
    QString stored() const
    {
        const QByteArray text =
            platform.preferences->values.value(ReaderSettingsNotifier::preferenceKey).toString().toUtf8();
        return describe(ReaderSettings::fromJson(QJsonDocument::fromJson(text).object()));
    }

    // Changes all four fields of the open dialog. The colour is chosen by its place among the
    // swatches, and 4 is 0xFF1B5E20, so the copy then reads "paragraph|28|Roboto|ff1b5e20".
    void editEverything()
    {
        dialog->chooseMode(ReaderSettings::paragraphMode);
        dialog->setFontSize(28);
        dialog->chooseFamily(u"Roboto"_s);
        dialog->chooseColor(4);
    }

    // Lets the event loop turn for 20 ms, so that work still pending after save() can end before
    // the holder and the store are examined.
    void settle() { QTest::qWait(20); }
};

} // namespace

class ReaderSettingsDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void opensOnTheSavedValues()
    {
        Dialog d;
        d.dialog->open();
        QVERIFY(d.dialog->isOpen());
        QCOMPARE(describe(d.dialog->edited()), describe(saved));
        QCOMPARE(d.dialog->sizeText(), u"20 px"_s);
        // The family and the swatch are both given as positions counted from 0. Lora and
        // 0xFF5D4037 each stand third in their own list.
        QCOMPARE(d.dialog->familyIndex(), 2);
        QCOMPARE(d.dialog->markedSwatch(), 2);
    }

    // Every way out but "Simpan" drops the edits; "Reset" saves nothing by
    // itself.
    void onlySaveHandsTheEditsOver_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("expected");
        // The four rows combine both flags. The edits are made in every row, so a reset has
        // something to undo.
        QTest::newRow("edits, Batal") << false << false << describe(saved);
        QTest::newRow("edits, Simpan") << false << true << u"paragraph|28|Roboto|ff1b5e20"_s;
        QTest::newRow("Reset, Batal") << true << false << describe(saved);
        QTest::newRow("Reset, Simpan") << true << true << describe(ReaderSettings());
    }

    void onlySaveHandsTheEditsOver()
    {
        QFETCH(bool, reset);
        QFETCH(bool, save);
        QFETCH(QString, expected);
        Dialog d;
        // Created after the holder has loaded, so the count starts at zero for the dialog's own
        // actions.
        QSignalSpy published(d.settings.get(), &ReaderSettingsNotifier::stateChanged);
        d.dialog->open();
        d.editEverything();
        // The reset replaces the edited copy by the defaults and leaves the dialog open. Nothing
        // may be published until save() is called.
        if (reset) {
            d.dialog->reset();
            QVERIFY(d.dialog->isOpen());
            QCOMPARE(describe(d.dialog->edited()), describe(ReaderSettings()));
            QCOMPARE(published.count(), 0);
        }
        if (save)
            d.dialog->save();
        else
            d.dialog->cancel();
        d.settle();
        QVERIFY(!d.dialog->isOpen());
        QCOMPARE(describe(d.settings->settings()), expected);
        // The holder and the store are checked separately: a save must reach both, and a cancel
        // neither.
        QCOMPARE(d.stored(), expected);
        QCOMPARE(published.count(), save ? 1 : 0);
        // Opened again: the saved values, not the dropped edits.
        d.dialog->open();
        QCOMPARE(describe(d.dialog->edited()), expected);
    }

    // The holder moves on to 30 while the dialog is open, and the dialog still shows the 20 it
    // copied on opening. Otherwise a change from elsewhere would overwrite edits in progress.
    void aHolderChangeDoesNotReachAnOpenDialog()
    {
        Dialog d;
        d.dialog->open();
        runTask(d.settings->saveSettings(d.settings->settings().copyWith(30)));
        QCOMPARE(d.dialog->fontSize(), 20.0);
    }

    void theSizeLabelFollowsTheSlider_data()
    {
        QTest::addColumn<double>("slider");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("size");
        QTest::newRow("lowest") << 12.0 << u"12 px"_s << 12.0;
        QTest::newRow("highest") << 32.0 << u"32 px"_s << 32.0;
        QTest::newRow("a step") << 17.0 << u"17 px"_s << 17.0;
        // A size set in the dialog is held within 12 to 32, so 40 becomes 32 in the label, the
        // size and the slider alike. A saved size of 40 is treated differently, as
        // valuesOutsideTheOfferAreShownAsSaved() shows.
        QTest::newRow("beyond the end") << 40.0 << u"32 px"_s << 32.0;
    }

    void theSizeLabelFollowsTheSlider()
    {
        QFETCH(double, slider);
        QFETCH(QString, label);
        QFETCH(double, size);
        Dialog d;
        d.dialog->open();
        d.dialog->setFontSize(slider);
        QCOMPARE(d.dialog->sizeText(), label);
        QCOMPARE(d.dialog->fontSize(), size);
        QCOMPARE(d.dialog->sliderValue(), size);
    }

    void oneSwatchIsMarked_data()
    {
        QTest::addColumn<quint32>("color");
        QTest::addColumn<int>("marked");
        QTest::newRow("the default") << quint32(0xFF1A1A1A) << 0;
        QTest::newRow("the last") << quint32(0xFF1B5E20) << 4;
        // A colour that is not among the swatches gives -1, and no swatch is marked.
        QTest::newRow("another colour") << quint32(0xFF0000FF) << -1;
    }

    void oneSwatchIsMarked()
    {
        QFETCH(quint32, color);
        QFETCH(int, marked);
        Dialog d(ReaderSettings(ReaderSettings::paragraphMode, 16, u"Lato"_s, color));
        d.dialog->open();
        QCOMPARE(d.dialog->markedSwatch(), marked);
        const QVariantList swatches = d.dialog->swatches();
        QCOMPARE(swatches.size(), 5);
        // The marks in the swatch list are counted apart from markedSwatch(), since the two could
        // disagree. An index of -1 must go with no mark, any other index with exactly one.
        int count = 0;
        for (const QVariant& swatch : swatches)
            count += swatch.toMap().value(u"marked"_s).toBool() ? 1 : 0;
        QCOMPARE(count, marked < 0 ? 0 : 1);
        // Choosing the marked colour again keeps it marked.
        d.dialog->chooseColor(1);
        d.dialog->chooseColor(1);
        QCOMPARE(d.dialog->markedSwatch(), 1);
    }

    // The slider cannot go past 32, but its position must not flow back into the copy: the size
    // stays 40 through a save. The family likewise keeps its name while its index is -1.
    void valuesOutsideTheOfferAreShownAsSaved()
    {
        Dialog d(ReaderSettings(ReaderSettings::paragraphMode, 40, u"Comic Neue"_s, 0xFF1A1A1A));
        d.dialog->open();
        QCOMPARE(d.dialog->sizeText(), u"40 px"_s);
        QCOMPARE(d.dialog->sliderValue(), 32.0);
        QCOMPARE(d.dialog->fontFamily(), u"Comic Neue"_s);
        QCOMPARE(d.dialog->familyIndex(), -1);
        // Saved untouched, they stay as they were.
        d.dialog->save();
        d.settle();
        QCOMPARE(d.stored(), u"paragraph|40|Comic Neue|ff1a1a1a"_s);
    }

    // Both calls are dropped without touching the copy, so a selection that carries no family or
    // an unknown mode cannot end up in the saved settings.
    void ignoresAnEmptyFamilyAndAnUnknownMode()
    {
        Dialog d;
        d.dialog->open();
        d.dialog->chooseFamily(QString());
        d.dialog->chooseMode(u"grid"_s);
        QCOMPARE(describe(d.dialog->edited()), describe(saved));
    }
};

QTEST_MAIN(ReaderSettingsDialogTest)
#include "tst_reader_settings_dialog.moc"
