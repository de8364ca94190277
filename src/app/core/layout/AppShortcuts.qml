import QtQuick
import Tavelin

// Wraps the root navigation stack: its shortcuts work on every page. Escape
// reaches it only when nothing inside (a dialog, a menu, a field) took it.
FocusScope {
    id: root

    default property alias content: holder.data

    Shortcut {
        sequences: AppShortcutsBus.searchSequences() // qmllint disable type
        autoRepeat: true
        onActivated: AppShortcutsBus.raiseSearch()
    }

    Keys.onEscapePressed: AppShortcutsBus.raiseDismiss()

    FocusScope {
        id: holder
        anchors.fill: parent
        focus: true
    }
}
