pragma Singleton
import QtQuick
import Dovane.Ui

// Text styles and the three families (Inter for text, DejaVu Sans Mono, Material Icons for
// symbols), loaded from the installed font files.
QtObject {
    readonly property FontLoader interRegular: FontLoader { source: Fonts.interRegular }
    readonly property FontLoader interMedium: FontLoader { source: Fonts.interMedium }
    readonly property FontLoader interSemiBold: FontLoader { source: Fonts.interSemiBold }
    readonly property FontLoader interBold: FontLoader { source: Fonts.interBold }
    readonly property FontLoader monoLoader: FontLoader { source: Fonts.mono }
    readonly property FontLoader symbolLoader: FontLoader { source: Fonts.symbols }

    readonly property string family: interRegular.status === FontLoader.Ready ? interRegular.name : "sans-serif"
    readonly property string monoFamily: monoLoader.status === FontLoader.Ready ? monoLoader.name : "monospace"
    readonly property string symbolFamily: symbolLoader.status === FontLoader.Ready ? symbolLoader.name : ""

    readonly property font headline: sized(13, Font.Bold)
    readonly property font body: sized(13, Font.Normal)
    readonly property font callout: sized(12, Font.Normal)
    readonly property font caption: sized(10, Font.Normal)

    // The text family at `pixelSize` and `weight`.
    function sized(pixelSize, weight) {
        return Qt.font({ family: family, pixelSize: pixelSize, weight: weight })
    }
    function mono(pixelSize) {
        return Qt.font({ family: monoFamily, pixelSize: pixelSize })
    }
}
