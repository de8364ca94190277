#pragma once

#include "core/platform/secure_store.h"
#include "task_runner.h"

#include <QString>
#include <QtGlobal>

// The tests against the session's real keyring. scripts/run-tests.sh runs
// them in a private D-Bus session with an unlocked gnome-keyring and sets
// TAVELIN_TEST_KEYRING=1: then a keyring that is missing or refuses entries
// fails them. Without that variable they are skipped when no usable keyring
// is there.
namespace real_keyring {

// Whether the test command started a keyring of the tests' own.
inline bool started()
{
    return qEnvironmentVariable("TAVELIN_TEST_KEYRING") == QLatin1String("1");
}

// Why the keyring cannot be tested through `store`; empty when it takes an
// entry and gives it back.
inline QString problemWith(SecureStore& store)
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return QStringLiteral("no D-Bus session");
    const QString key = QStringLiteral("keyring_probe");
    try {
        runTask(store.write(key, QStringLiteral("probe")));
        const auto back = runTask(store.read(key));
        runTask(store.remove(key));
        if (back == QStringLiteral("probe"))
            return {};
        return QStringLiteral("the keyring did not give the entry back");
    } catch (const SecureStoreError& error) {
        return QStringLiteral("the keyring refused: ") + error.message();
    }
}

// What a test that needs the keyring reports when `problem` stands in its way.
inline QString reportOf(const QString& problem)
{
    if (started())
        return QStringLiteral("the test command started a keyring, but ") + problem;
    return problem + QStringLiteral(": run through scripts/run-tests.sh for the real keyring");
}

} // namespace real_keyring
