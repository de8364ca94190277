/*
 * Checks that a container builds a provider's value on first read, hands back the same object
 * afterwards, and destroys its holders in reverse order of creation. Factories receive the
 * container and read other providers through it, so reading the derived provider creates the base
 * one as well. Counter objects append their value to destroyedOrder when they die, and
 * factoryCalls counts runs of the base factory. Both are globals shared by the tests, so init has
 * to reset them before each one.
 */
#include "core/di/provider_container.h"

#include <QTest>

namespace {
struct Counter
{
    explicit Counter(int v, std::vector<int>* destroyed = nullptr) : value(v), log(destroyed) {}
    ~Counter()
    {
        if (log)
            log->push_back(value);
    }
    int value;
    std::vector<int>* log;
};

int factoryCalls = 0;
std::vector<int> destroyedOrder;

const Provider<Counter> baseProvider{"base", [](ProviderContainer&) {
    ++factoryCalls;
    return std::make_shared<Counter>(1, &destroyedOrder);
}};
const Provider<Counter> derivedProvider{"derived", [](ProviderContainer& c) {
    return std::make_shared<Counter>(c.read(baseProvider).value + 10, &destroyedOrder);
}};
// A const at namespace scope needs extern to be declared without a value. This lets the cycleA
// lambda name cycleB before its definition; neither lambda runs until a container reads it.
extern const Provider<Counter> cycleB;
const Provider<Counter> cycleA{"cycleA", [](ProviderContainer& c) { return std::make_shared<Counter>(c.read(cycleB).value); }};
const Provider<Counter> cycleB{"cycleB", [](ProviderContainer& c) { return std::make_shared<Counter>(c.read(cycleA).value); }};
} // namespace

class ProviderContainerTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        factoryCalls = 0;
        destroyedOrder.clear();
    }

    void createsOnceAndSharesWithinOneContainer()
    {
        ProviderContainer container;
        auto& first = container.read(baseProvider);
        auto& second = container.read(baseProvider);
        QCOMPARE(&first, &second);
        QCOMPARE(factoryCalls, 1);
        QCOMPARE(container.read(derivedProvider).value, 11);
    }

    void containersDoNotShareState()
    {
        ProviderContainer a;
        ProviderContainer b;
        QVERIFY(&a.read(baseProvider) != &b.read(baseProvider));
        QCOMPARE(factoryCalls, 2);
    }

    void overridesReplaceValueOrFactoryAndReachDependants()
    {
        ProviderContainer container;
        // The replacement has no destruction log, and the base factory must not run: 5 + 10 gives
        // 15 with factoryCalls still 0.
        container.override(baseProvider, std::make_shared<Counter>(5));
        QCOMPARE(container.read(derivedProvider).value, 15);
        QCOMPARE(factoryCalls, 0);

        ProviderContainer other;
        other.overrideWith(derivedProvider, [](ProviderContainer&) { return std::make_shared<Counter>(42); });
        QCOMPARE(other.read(derivedProvider).value, 42);
    }

    void overrideAfterFirstReadIsAnError()
    {
        ProviderContainer container;
        container.read(baseProvider);
        QVERIFY_THROWS_EXCEPTION(ProviderError, container.override(baseProvider, std::make_shared<Counter>(2)));
    }

    void cyclesAreReportedInsteadOfRecursingForever()
    {
        ProviderContainer container;
        QVERIFY_THROWS_EXCEPTION(ProviderError, container.read(cycleA));
        // The failed read must leave no half-made holder behind.
        QVERIFY(!container.isCreated(cycleA));
    }

    void releasesHoldersNewestFirst()
    {
        {
            ProviderContainer container;
            container.read(derivedProvider);  // creates base, then derived
        }
        // The derived holder, value 11, goes before the base, value 1, that it was built from.
        QCOMPARE(destroyedOrder, (std::vector<int>{11, 1}));
    }

    void servicesMissingIsAnError()
    {
        ProviderContainer container;
        QVERIFY_THROWS_EXCEPTION(ProviderError, container.services());
    }
};

QTEST_GUILESS_MAIN(ProviderContainerTest)
#include "tst_provider_container.moc"
