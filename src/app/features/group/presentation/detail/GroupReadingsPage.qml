import QtQuick
import QtQuick.Controls.Material
import Tavelin

// The group's readings: one card per due reading, the unattended first, or
// the empty text.
FocusScope {
    id: readings

    required property GroupReadingsTab readingsTab
    // Whether a card is there to take the keyboard focus.
    readonly property bool hasCards: list.count > 0

    Label {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        visible: readings.readingsTab.isEmpty
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: readings.readingsTab.emptyText
        color: Theme.onSurfaceVariant
        font.pixelSize: 14
    }

    ListView {
        id: list

        anchors.fill: parent
        visible: !readings.readingsTab.isEmpty
        clip: true
        topMargin: 20
        bottomMargin: 16
        spacing: LayoutRules.isTablet(width) ? 12 : 16
        model: readings.readingsTab.rows
        // The cards are the Tab stops and move among themselves with the
        // arrows; the list holds the focus when the tab opens, which gives
        // it to its current (first) card.
        keyNavigationEnabled: false
        focus: true
        onActiveFocusChanged: focusCurrent()
        onCountChanged: focusCurrent()
        onCurrentItemChanged: focusCurrent()

        // Only while the list itself holds the focus, not one of its
        // cards.
        function focusCurrent() {
            if (Window.activeFocusItem !== list)
                return
            if (currentIndex < 0 && count > 0)
                currentIndex = 0
            currentItem?.forceActiveFocus()
        }

        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        delegate: GroupReadingRow {
            width: ListView.view.width
            compact: !LayoutRules.isTablet(ListView.view.width)
            newReadingText: readings.readingsTab.newReadingText // qmllint disable unqualified
            newReadingTextColor: readings.readingsTab.textColorOn(Theme.success) // qmllint disable unqualified
            onActivated: readings.readingsTab.open(key) // qmllint disable unqualified
        }
    }
}
