import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// The member statistics' two sheets: a total's explanation ("statInfo") and
// a day's detail ("dayDetail"), both on the state's sheet host.
Item {
    id: sheets

    required property MemberStatisticsScreenState screenState
    readonly property statisticsSheet info: screenState.sheet

    BottomSheet {
        id: statInfo

        objectName: "statInfoSheet"
        host: sheets.screenState.sheets
        name: "statInfo"
        accessibleName: sheets.info.title

        ColumnLayout {
            readonly property color toneColor: StatisticsTones.colors[sheets.info.tone]

            id: infoBody
            width: parent.width
            spacing: 8

            IconImage {
                Layout.topMargin: 8
                Layout.alignment: Qt.AlignHCenter
                source: Theme.iconSource(sheets.info.icon)
                sourceSize.width: 36
                sourceSize.height: 36
                color: infoBody.toneColor
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: sheets.info.title
                font.family: Theme.displayFont
                font.pixelSize: 20
                font.bold: true
                color: Theme.onSurface
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: sheets.info.value
                font.pixelSize: 40
                font.bold: true
                color: infoBody.toneColor
            }
            Label {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.bottomMargin: 24
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: sheets.info.explanation
                color: Theme.onSurfaceVariant
            }
        }
    }

    BottomSheet {
        id: dayDetail

        objectName: "dayDetailSheet"
        host: sheets.screenState.sheets
        name: "dayDetail"
        accessibleName: sheets.info.title

        ColumnLayout {
            width: parent.width
            spacing: 12

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                spacing: 16

                StatusEmoji {
                    size: 30
                    emoji: sheets.info.emoji
                    dayStyle: sheets.info.style
                    dotColor: StatisticsTones.colors[sheets.info.dotTone]
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2

                    Label {
                        Layout.fillWidth: true
                        text: sheets.info.title
                        font.family: Theme.displayFont
                        font.pixelSize: 20
                        font.bold: true
                        color: Theme.onSurface
                    }
                    Label {
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: sheets.info.menuText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.onSurfaceVariant
                    }
                }
            }

            GridLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.bottomMargin: 24
                columns: 2
                columnSpacing: 16
                rowSpacing: 8

                Label { text: sheets.screenState.scheduleLabel; color: Theme.onSurfaceVariant }
                Label {
                    Layout.fillWidth: true
                    text: sheets.info.schedule
                    wrapMode: Text.Wrap
                    color: Theme.onSurface
                }
                Label {
                    visible: dayAttendance.visible
                    text: sheets.screenState.attendanceLabel
                    color: Theme.onSurfaceVariant
                }
                Label {
                    id: dayAttendance

                    Layout.fillWidth: true
                    visible: text !== ""
                    text: sheets.info.attendance
                    wrapMode: Text.Wrap
                    color: Theme.onSurface
                }
                Label { text: sheets.screenState.statusRowLabel; color: Theme.onSurfaceVariant }
                Label {
                    objectName: "dayStatus"
                    Layout.fillWidth: true
                    text: sheets.info.statusLabel
                    wrapMode: Text.Wrap
                    font.bold: true
                    color: StatisticsTones.colors[sheets.info.statusTone]
                }
            }
        }
    }
}
