// The emoji panel's state over a small fixture catalogue: search by label
// and tags, categories, skin tones, the recent emojis kept in the preference
// store, Escape and type-to-search; and the catalogue built into the app.
#include "core/widgets/emoji/emoji_catalogue.h"
#include "core/widgets/emoji/emoji_panel_state.h"
#include "test_platform.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Tab-separated lines. A G line holds a category key and its label. An E line holds an emoji, the
// zero-based index of its G line, a label, comma-separated tags and space-separated skin variants,
// lightest first. Cat face is filed under index 1, so it lands in "people & body". Of the eight E
// lines the last two must be dropped: one lacks its fields, the other names category 7 where only
// 0 to 2 exist.
const QByteArray fixture = QByteArray(
    "G\tsmileys-emotion\tsmileys & emotion\n"
    "G\tpeople-body\tpeople & body\n"
    "G\tempty\tno emojis here\n"
    "E\t\xF0\x9F\x98\x80\t0\tgrinning face\thappy,smile\t\n"                                  // 😀
    "E\t\xF0\x9F\x98\xBA\t0\tgrinning cat\tcat,happy\t\n"                                     // 😺
    "E\t\xF0\x9F\x91\x8B\t1\twaving hand\thello,wave\t"                                       // 👋
    "\xF0\x9F\x91\x8B\xF0\x9F\x8F\xBB \xF0\x9F\x91\x8B\xF0\x9F\x8F\xBC \xF0\x9F\x91\x8B\xF0\x9F\x8F\xBD "
    "\xF0\x9F\x91\x8B\xF0\x9F\x8F\xBE \xF0\x9F\x91\x8B\xF0\x9F\x8F\xBF\n"
    "E\t\xF0\x9F\x90\xB1\t1\tcat face\tcat,pet\t\n"                                           // 🐱
    "E\t\xF0\x9F\x8F\x83\t1\tperson running\tathlete,run\t\n"                                 // 🏃
    "E\t\xE2\x9C\x8B\t1\traised hand\thigh 5,stop\t"                                          // ✋
    "\xE2\x9C\x8B\xF0\x9F\x8F\xBB \xE2\x9C\x8B\xF0\x9F\x8F\xBC \xE2\x9C\x8B\xF0\x9F\x8F\xBD "
    "\xE2\x9C\x8B\xF0\x9F\x8F\xBE \xE2\x9C\x8B\xF0\x9F\x8F\xBF\n"
    "E\tbroken line\n"
    "E\t\xF0\x9F\x99\x83\t7\tupside-down face\t\t\n"); // 🙃: unknown category, skipped

const QString grinning = QStringLiteral("\U0001F600");
const QString grinningCat = QStringLiteral("\U0001F63A");
const QString waving = QStringLiteral("\U0001F44B");
const QString catFace = QStringLiteral("\U0001F431");
const QString running = QStringLiteral("\U0001F3C3");
const QString raised = QStringLiteral("\u270B");
// The third of the five skin tone modifiers. Appending it to waving or raised gives exactly the
// third variant listed in the fixture, which is why the tests pair it with setSkinTone(3).
const QString medium = QStringLiteral("\U0001F3FD");

// Reads the cells in row order, so comparing the result with a list checks the order of the emojis
// as well as which ones are there.
QStringList shown(const EmojiPanelState& panel)
{
    QStringList emojis;
    for (const EmojiCell& cell : panel.cells().rows())
        emojis << cell.emoji;
    return emojis;
}

// Looks up the emoji as it is displayed: with a tone set, the toned string has to be passed. An
// emoji that is not on show yields no valid row, and picking it would then leave the count of
// picked signals short.
int rowOf(const EmojiPanelState& panel, const QString& emoji)
{
    return panel.cells().indexOf(emoji);
}

} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows for the slot it is
// named after. Panels given nullptr for the preferences have no stored recents; only the recents
// test passes a real store.
class EmojiPanelTest : public QObject
{
    Q_OBJECT
private slots:
    void searchMatchesLabelAndTags_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("a tag") << "cat" << QStringList{grinningCat, catFace};
        QTest::newRow("any case") << "  CaT " << QStringList{grinningCat, catFace};
        QTest::newRow("a label word") << "face" << QStringList{grinning, catFace};
        // Words may match in different places: "hand" is in the label of the waving hand and
        // "wave" is one of its tags. The raised hand has only the first, so it is left out.
        QTest::newRow("every word must match") << "hand wave" << QStringList{waving};
        QTest::newRow("a tag of two words") << "high 5" << QStringList{raised};
        // "at" begins the tag "athlete" of the running person, while in "cat" it sits inside the
        // word. So running comes before both cats although the catalogue lists it after them;
        // equal matches keep catalogue order.
        QTest::newRow("word starts come first") << "at" << QStringList{running, grinningCat, catFace};
        QTest::newRow("inside words") << "ing" << QStringList{grinning, grinningCat, waving, running};
        QTest::newRow("nothing") << "zebra" << QStringList{};
        // A query of spaces also shows no cells, but unlike "zebra" it must not raise the "No
        // Emoji Found" text.
        QTest::newRow("blank") << "   " << QStringList{};
    }

    void searchMatchesLabelAndTags()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        const EmojiCatalogue catalogue = EmojiCatalogue::parse(fixture);
        EmojiPanelState panel(catalogue, nullptr, {});
        panel.openSearch();
        panel.setQuery(query);
        QCOMPARE(shown(panel), expected);
        QCOMPARE(panel.emptyText(), expected.isEmpty() && !query.trimmed().isEmpty() ? u"No Emoji Found"_qs : QString());
        // Leaving the search clears the query and shows the tab again.
        panel.closeSearch();
        QCOMPARE(panel.query(), QString());
        // The panel falls back to its first tab, the recents, which are empty here because there
        // is no preference store.
        QCOMPARE(panel.emptyText(), u"No Recents"_qs);
    }

    void categoriesAndSkinTones()
    {
        const EmojiCatalogue catalogue = EmojiCatalogue::parse(fixture);
        QCOMPARE(catalogue.entries().size(), 6); // the broken line and the unknown category are left out
        EmojiPanelState panel(catalogue, nullptr, {});

        // The recent emojis first, then each category that has emojis.
        QStringList names;
        // Categories are read back as EmojiCell values. The fixture's "empty" category gets no
        // tab, and the labels come out with a capital first letter.
        for (int i = 0; i < panel.categories()->count(); ++i)
            names << panel.categories()->get(i).value<EmojiCell>().label;
        QCOMPARE(names, (QStringList{u"Recents"_qs, u"Smileys & emotion"_qs, u"People & body"_qs}));
        QCOMPARE(panel.currentCategory(), 0);

        // The recents occupy tab 0, so tab numbers are one above the fixture's indexes here: tab 2
        // is category index 1.
        panel.selectCategory(2);
        QCOMPARE(shown(panel), (QStringList{waving, catFace, running, raised}));
        panel.selectCategory(9); // no such tab: nothing changes
        QCOMPARE(panel.currentCategory(), 2);

        // A tone changes the emojis that have tones and leaves the others.
        QCOMPARE(panel.skinToneChoices()->count(), 6);
        panel.setSkinTone(3);
        QCOMPARE(shown(panel), (QStringList{waving + medium, catFace, running, raised + medium}));
        panel.openSearch();
        panel.setQuery(u"hand"_qs);
        // The tone set before the search applies to its results too, while the query still matches
        // the untoned entry.
        QCOMPARE(shown(panel), (QStringList{waving + medium, raised + medium}));
        panel.setSkinTone(0);
        // Changing the tone rebuilds the cells on show at once; the query is not entered again.
        QCOMPARE(shown(panel), (QStringList{waving, raised}));

        // Without the tone choice there is nothing to choose.
        EmojiPanelState plain(catalogue, nullptr, {.skinTones = false});
        plain.setSkinTone(3);
        QCOMPARE(plain.skinTone(), 0);
        QCOMPARE(plain.skinToneChoices()->count(), 0);
    }

    void recentsAreKeptNewestFirstUpToTheLimit()
    {
        const EmojiCatalogue catalogue = EmojiCatalogue::parse(fixture);
        TestPlatform platform;
        EmojiPanelOptions options{.recentLimit = 3, .noRecentsText = u"Belum ada"_qs};
        {
            // The panel lives only in this block, so the recents compared after it come from the
            // preference store and not from the panel.
            EmojiPanelState panel(catalogue, platform.preferences.get(), options);
            QCOMPARE(panel.emptyText(), u"Belum ada"_qs);
            QSignalSpy picked(&panel, &EmojiPanelState::picked);
            panel.selectCategory(2);
            panel.setSkinTone(3);
            // With a limit of 3 the list grows to waving, then cat face before waving. The second
            // waving moves to the front instead of being added twice, running makes three, and
            // raised hand pushes out cat face. Raised hand, running and waving remain, newest
            // first. Picking does not leave the tab, so rowOf keeps finding the rows.
            for (const QString& emoji : {waving + medium, catFace, waving + medium, running, raised + medium})
                panel.pick(rowOf(panel, emoji));
            // Rows outside the grid are ignored: they emit no signal and add nothing to the
            // recents, so the spy stays at five.
            panel.pick(-1);
            panel.pick(99);
            QCOMPARE(picked.size(), 5);
            QCOMPARE(picked.last().first().toString(), raised + medium);
        }
        QCOMPARE(emoji_panel::recents(*platform.preferences), (QStringList{raised + medium, running, waving + medium}));

        // A new panel opens on them; an emoji the catalogue no longer has is
        // not shown.
        platform.preferences->setValue(QString::fromLatin1(emoji_panel::recentsKey),
                                       QStringList{raised + medium, QStringLiteral("\U0001FAE9"), grinning});
        EmojiPanelState again(catalogue, platform.preferences.get(), options);
        QCOMPARE(again.currentCategory(), 0);
        QCOMPARE(shown(again), (QStringList{raised + medium, grinning}));
        // The stored emoji carries a tone, yet its cell gets the label of the untoned entry.
        QCOMPARE(again.cells().at(0).label, u"raised hand"_qs);
        QCOMPARE(again.emptyText(), QString());
        // Picking from the recents moves the emoji to the front.
        again.pick(1);
        QCOMPARE(emoji_panel::recents(*platform.preferences).first(), grinning);
    }

    void keyboardSearchAndEscape()
    {
        const EmojiCatalogue catalogue = EmojiCatalogue::parse(fixture);
        EmojiPanelState panel(catalogue, nullptr, {});
        QSignalSpy close(&panel, &EmojiPanelState::closeRequested);

        // Keys that type nothing stay with the grid.
        for (const QString& key : {QString(), u"\r"_qs, u"\x1b"_qs, u" "_qs})
            QVERIFY(!panel.typeToSearch(key));
        QVERIFY(!panel.searching());

        // The first letter opens the search and becomes the query; the next one is appended to it.
        QVERIFY(panel.typeToSearch(u"c"_qs));
        QVERIFY(panel.typeToSearch(u"a"_qs));
        QVERIFY(panel.searching());
        QCOMPARE(panel.query(), u"ca"_qs);
        QCOMPARE(shown(panel), (QStringList{grinningCat, catFace}));

        panel.escape(); // leaves the search
        QVERIFY(!panel.searching());
        QCOMPARE(close.size(), 0);
        panel.escape(); // asks to close
        QCOMPARE(close.size(), 1);
        // A search typed after a closed one starts afresh.
        panel.typeToSearch(u"h"_qs);
        // Had the earlier query survived Escape, this would read "cah".
        QCOMPARE(panel.query(), u"h"_qs);
    }

    void bundledCatalogue()
    {
        const EmojiCatalogue& catalogue = EmojiCatalogue::bundled();
        QVERIFY(catalogue.entries().size() > 1500);
        QStringList keys;
        for (const EmojiCategory& c : catalogue.categories())
            keys << c.key;
        QCOMPARE(keys, (QStringList{u"smileys-emotion"_qs, u"people-body"_qs, u"animals-nature"_qs, u"food-drink"_qs,
                                    u"travel-places"_qs, u"activities"_qs, u"objects"_qs, u"symbols"_qs,
                                    u"flags"_qs}));
        QCOMPARE(catalogue.entries().first().emoji, grinning);
        const int thumbsUp = catalogue.find(QStringLiteral("\U0001F44D"));
        // QVERIFY leaves the test when the emoji is missing, so the lookups below never index with
        // -1.
        QVERIFY(thumbsUp >= 0);
        QCOMPARE(catalogue.entries().at(thumbsUp).skins.size(), 5);
        // Looking up a toned variant gives the index of its base entry.
        QCOMPARE(catalogue.find(catalogue.entries().at(thumbsUp).skins.at(2)), thumbsUp);
        QVERIFY(catalogue.search(u"thumbs up"_qs).contains(thumbsUp));
        // Emojis newer than the bundled font (face with bags under eyes) are left out.
        QCOMPARE(catalogue.find(QStringLiteral("\U0001FAE9")), -1);
    }
};

// The class with Q_OBJECT is declared in this .cpp file, so the moc output has to be included at
// its end for the test to link.
QTEST_MAIN(EmojiPanelTest)
#include "tst_emoji_panel.moc"
