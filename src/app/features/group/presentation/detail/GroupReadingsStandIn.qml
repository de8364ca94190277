import QtQuick
import QtQuick.Controls.Material
import Tavelin

// The readings page until it is built: the readings' titles, or the empty
// text.
Item {
    id: readings

    required property GroupDetailScreenState groupPage

    GroupStandInPage {
        anchors.fill: parent
        visible: readings.groupPage.readingTitles.length === 0
        text: readings.groupPage.noReadingsText
    }

    ListView {
        anchors.fill: parent
        anchors.margins: 16
        clip: true
        spacing: 8
        model: readings.groupPage.readingTitles

        delegate: ItemDelegate {
            required property string modelData

            width: ListView.view.width
            text: modelData
        }
    }
}
