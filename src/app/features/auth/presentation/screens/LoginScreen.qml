import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The sign-in page: on a compact window a scrolling column, on a wider one
// the form-width card of TabletPage. The form's fields live in the screen
// state, so a layout change keeps what was typed.
Page {
    id: page

    required property LoginScreenState screenState
    readonly property bool wide: LayoutRules.isTablet(width)

    background: Rectangle {
        color: Theme.surface
    }

    // Compact: a scrolling column with 32 at the sides and 48 above and
    // below; a short form sits centred.
    Flickable {
        id: compact

        anchors.fill: parent
        visible: !page.wide
        clip: true
        contentWidth: width
        contentHeight: compactHolder.height + 96
        boundsBehavior: Flickable.StopAtBounds
        interactive: DesktopScrollBehavior.dragToScroll && contentHeight > height

        ScrollBar.vertical: ScrollBar {}

        Item {
            id: compactHolder

            x: 32
            y: 48
            width: Math.max(0, compact.width - 64)
            height: Math.max(compact.height - 96, compactForm.implicitHeight)

            // One form at a time: only the shown layout holds one.
            Loader {
                id: compactForm

                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                active: !page.wide
                sourceComponent: LoginForm {
                    screenState: page.screenState // qmllint disable unqualified
                }
            }
        }
    }

    TabletPage {
        anchors.fill: parent
        visible: page.wide
        pageWidth: LayoutRules.Form

        Loader {
            active: page.wide
            sourceComponent: LoginForm {
                screenState: page.screenState // qmllint disable unqualified
            }
        }
    }
}
