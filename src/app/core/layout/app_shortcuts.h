#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The intent the search shortcut raises (Control+F, Command+F).
struct SearchIntent
{
    Q_GADGET
};

// The keyboard shortcuts around every page of the root navigation stack.
// AppShortcuts.qml catches the keys and raises the intents here; a page that
// handles an intent listens to its signal, every other page ignores it.
class AppShortcutsBus : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AppShortcutsBus)
    QML_SINGLETON
public:
    explicit AppShortcutsBus(QObject* parent = nullptr);
    ~AppShortcutsBus() override;

    // The key sequences of the search intent.
    Q_INVOKABLE QStringList searchSequences() const;

    Q_INVOKABLE void raiseSearch();
    Q_INVOKABLE void raiseDismiss();

signals:
    void searchRequested(SearchIntent intent);
    void dismissRequested();
};
