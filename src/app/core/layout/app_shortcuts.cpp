#include "app_shortcuts.h"

AppShortcutsBus::AppShortcutsBus(QObject* parent) : QObject(parent) {}

AppShortcutsBus::~AppShortcutsBus() = default;

QStringList AppShortcutsBus::searchSequences() const
{
    // Qt names the Command key "Ctrl" on macOS and the Control key "Meta"
    // there; elsewhere "Ctrl" is Control and "Meta" the Super/Command key.
    return {QStringLiteral("Ctrl+F"), QStringLiteral("Meta+F")};
}

void AppShortcutsBus::raiseSearch()
{
    emit searchRequested(SearchIntent{});
}

void AppShortcutsBus::raiseDismiss()
{
    emit dismissRequested();
}
