import QtQuick
import QtQuick.Controls.Material
import Tavelin

// A section heading of the home page.
Label {
    font.family: Theme.displayFont
    font.pixelSize: 20
    font.bold: true
    color: Theme.onSurface
    Accessible.role: Accessible.Heading
}
