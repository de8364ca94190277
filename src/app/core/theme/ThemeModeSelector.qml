import QtQuick
import Tavelin

// The theme-mode choice: "Terang", "Gelap", "Sistem"; the current mode is
// selected and choosing a segment sets it.
SegmentedButton {
    segments: Theme.modeSegments.map(segment => ({ label: segment.label, icon: segment.icon, value: segment.mode })) // qmllint disable type
    selectedValue: Theme.mode
    onChosen: value => Theme.setMode(value)
}
