import QtQuick
import Tavelin

// A filter chip: a chip that shows a check mark while selected.
ChoiceChip {
    showCheck: true
}
