import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// Every shared control in its states, on the window background of the current appearance.
Window {
    id: gallery

    width: 2080
    height: 1180
    visible: true
    color: Theme.bg
    title: "Dovane Gallery"

    component Heading: Text {
        color: Theme.mute
        font: Typo.headline
        topPadding: 6
    }
    component Caption: Text {
        color: Theme.mute
        font: Typo.caption
    }

    TopBar {
        id: topBar
        width: parent.width
    }
    Hairline {
        anchors.top: topBar.bottom
        width: parent.width
    }

    Row {
        id: sheet

        anchors.fill: parent
        anchors.margins: 20
        anchors.topMargin: topBar.height + 20
        spacing: 28

        ColumnLayout {
            spacing: 8

            Heading { text: "Colours (" + (Theme.dark ? "dark" : "light") + ")" }
            GridLayout {
                columns: 5
                columnSpacing: 8
                rowSpacing: 6
                Repeater {
                    model: ["bg", "fg", "mute", "line", "soft", "dash", "accent", "onacc", "okText",
                        "warnText", "errText", "on", "swon", "okDot", "warnDot"]
                    delegate: Column {
                        required property string modelData
                        spacing: 2
                        Rectangle {
                            width: 64
                            height: 30
                            radius: 6
                            color: Theme[modelData]
                            border.color: Theme.alpha(Theme.primary, 0.15)
                        }
                        Caption { text: modelData }
                    }
                }
            }

            Heading { text: "Label pills" }
            Flow {
                Layout.preferredWidth: 380
                spacing: 6
                Repeater {
                    model: ["", "abc", "A", "Work", "é", "e\u0301", "\uD83D\uDE00", "Inbox", "Receipts"]
                    delegate: Rectangle {
                        required property string modelData
                        PillColors {
                            id: pill
                            name: modelData
                        }
                        width: pillText.implicitWidth + 20
                        height: 24
                        radius: 12
                        color: pill.bg
                        border.color: pill.bd
                        Text {
                            id: pillText
                            anchors.centerIn: parent
                            text: (modelData === "" ? "(empty)" : modelData) + " · " + Theme.pillIndex(modelData)
                            color: pill.fg
                            font: Typo.callout
                        }
                    }
                }
            }

            Heading { text: "Type" }
            Text { text: "Headline 13 bold"; font: Typo.headline; color: Theme.fg }
            Text { text: "Body 13 — The quick brown fox"; font: Typo.body; color: Theme.fg }
            Text { text: "Callout 12 — secondary explanation"; font: Typo.callout; color: Theme.fg }
            Text { text: "Caption 10 — small print"; font: Typo.caption; color: Theme.mute }
            Text { text: "Mono 12 — 2024-03-05 14:07 · 0x2767CC"; font: Typo.mono(12); color: Theme.fg }

            Heading { text: "Symbols" }
            Flow {
                Layout.preferredWidth: 380
                spacing: 10
                Repeater {
                    model: Symbols.names()
                    delegate: Column {
                        required property string modelData
                        width: 60
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: Symbols.glyph(modelData)
                            font.family: Typo.symbolFamily
                            font.pixelSize: 22
                            color: Theme.accent
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: modelData
                            font: Typo.sized(8, Font.Normal)
                            color: Theme.mute
                            elide: Text.ElideMiddle
                        }
                    }
                }
            }
        }

        ColumnLayout {
            spacing: 8

            Heading { text: "Pointer and hover" }
            Row {
                spacing: 12
                Repeater {
                    model: [{ label: "grows", dim: false, on: true },
                        { label: "grows and dims", dim: true, on: true },
                        { label: "disabled", dim: true, on: false }]
                    delegate: Rectangle {
                        required property var modelData
                        width: 120
                        height: 40
                        radius: 10
                        enabled: modelData.on
                        color: Theme.soft
                        border.color: Theme.line
                        Text {
                            anchors.centerIn: parent
                            text: modelData.label
                            color: Theme.fg
                            font: Typo.body
                        }
                        ClickFeel { dim: modelData.dim }
                    }
                }
            }
            Rectangle {
                width: 380
                height: 3 * 36
                color: "transparent"
                border.color: Theme.line
                Column {
                    anchors.fill: parent
                    Repeater {
                        model: ["Row with a hover fill", "Another row", "A third row"]
                        delegate: Item {
                            required property string modelData
                            width: 380
                            height: 36
                            HoverFill {
                                base: "transparent"
                                hover: Theme.soft
                            }
                            Text {
                                x: 12
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData
                                color: Theme.fg
                                font: Typo.body
                            }
                        }
                    }
                }
            }

            Heading { text: "Date texts" }
            Repeater {
                model: ["2024-03-05 14:07", "2019-12-24 18:30:12", "2024-03-05", "not a date"]
                delegate: Text {
                    required property string modelData
                    text: modelData + "  →  " + Fmt.when(modelData) + "   (stamp: " + Fmt.stamp(modelData) + ")"
                    color: Theme.fg
                    font: Typo.callout
                }
            }

            Heading { text: "Content column (80 | 80, beside the pro panel 80 | 28)" }
            Repeater {
                model: [false, true]
                delegate: Rectangle {
                    required property bool modelData
                    width: 380
                    height: 34
                    color: Theme.alpha(Theme.accent, 0.12)
                    ContentColumn {
                        width: parent.width
                        height: parent.height
                        proSide: modelData
                        contentItem: Rectangle {
                            color: Theme.soft
                            border.color: Theme.dash
                            Text {
                                anchors.centerIn: parent
                                text: modelData ? "proSide" : "column"
                                color: Theme.fg
                                font: Typo.caption
                            }
                        }
                    }
                }
            }
        }
    
        ColumnLayout {
            spacing: 8
            width: 380
            implicitWidth: 380

            Heading { text: "Status dots (ok pulses; ok without pulse; warn, idle, info)" }
            Row {
                spacing: 18
                StatusDot { dotState: "ok" }
                StatusDot { dotState: "ok"; pulse: false }
                StatusDot { dotState: "warn" }
                StatusDot { dotState: "idle" }
                StatusDot { dotState: "info" }
            }

            Heading { text: "Banners" }
            ErrorBanner {
                Layout.fillWidth: true
                text: "A warning banner, the default tone."
            }
            ErrorBanner {
                Layout.fillWidth: true
                tone: Tone.Ok
                text: "An ok banner shows the same triangle in the ok colour."
            }
            ErrorBanner {
                Layout.fillWidth: true
                tone: Tone.Err
                text: "An error banner with a long text wraps onto further lines and grows in height, so nothing of the message is ever cut off."
            }

            Heading { text: "Tone discs and toast" }
            Row {
                spacing: 12
                ToneDisc { tone: Tone.Ok; symbol: "checkmark.circle.fill" }
                ToneDisc { tone: Tone.Warn; symbol: "pause.fill" }
                ToneDisc { tone: Tone.Err; symbol: "exclamationmark.triangle.fill" }
                ToastView { anchors.verticalCenter: parent.verticalCenter; text: "Copied to the clipboard" }
            }

            Heading { text: "Chips (normal, hovered, disabled, width 120, tinted)" }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                ChipButton { text: "Open" }
                ChipButton { text: "Hovered"; hoverFlag: true }
                ChipButton { text: "Disabled"; enabled: false }
                ChipButton { text: "Show in folder, a long title"; fixedWidth: 120 }
                ChipButton { text: "Remove"; tint: Theme.errText }
            }

            Heading { text: "Text links (normal, hovered, 13 pt)" }
            Row {
                spacing: 16
                TextLink { text: "Learn more" }
                TextLink { text: "Hovered link"; hoverFlag: true }
                TextLink { text: "Small link"; size: 13; color: Theme.mute }
            }

            Heading { text: "Card and hairline" }
            Card {
                Layout.fillWidth: true
                contentItem: Column {
                    spacing: 6
                    Text { text: "A card"; font: Typo.headline; color: Theme.fg }
                    Text { text: "16 of padding, soft fill, a faint border."; font: Typo.callout; color: Theme.mute }
                }
            }
            Hairline { Layout.fillWidth: true }
            Text { text: "Above: a hairline"; font: Typo.caption; color: Theme.mute }

            Heading { text: "Working mode: chip and row" }
            Row {
                spacing: 10
                ModeChip { visible: chipMode.mode !== "standard" }
            }
            WorkingModeRow {
                Layout.fillWidth: true
            }
            WorkingMode {
                id: chipMode
                model: Model
            }

            Heading { text: "Accounts: tabs with badges, pills (4), menu (5)" }
            AccountTabs {
                Layout.fillWidth: true
                Layout.preferredHeight: 40
                accounts: ["Work", "Home", "Archive"]
                active: "Work"
                badge: name => name === "Archive" ? 0 : name.length
            }
            AccountPills {
                accounts: ["Work", "Home", "Club", "Old"]
                active: "Home"
            }
            AccountPills {
                accounts: ["Work", "Home", "Club", "Old", "Shared"]
                active: "Shared"
            }
        }

        ColumnLayout {
            spacing: 6

            Heading { text: "Buttons: normal · hovered · pressed · disabled" }
            Repeater {
                model: [
                    { label: "BigButton primary", style: bigButton, kind: 0 },
                    { label: "BigButton secondary", style: bigButton, kind: 1 },
                    { label: "BigButton quiet", style: bigButton, kind: 2 },
                    { label: "HoverRedButton", style: hoverRedButton },
                    { label: "PillButton", style: pillButton },
                    { label: "TabPill", style: tabPill, selected: false },
                    { label: "TabPill selected", style: tabPill, selected: true },
                    { label: "WideButton", style: wideButton, primary: false },
                    { label: "WideButton primary", style: wideButton, primary: true },
                    { label: "OutlinePill", style: outlinePill, height: 36 },
                    { label: "OutlinePill 28", style: outlinePill, height: 28 },
                    { label: "PrimaryPill", style: primaryPill, compact: false, caution: false },
                    { label: "PrimaryPill compact", style: primaryPill, compact: true, caution: false },
                    { label: "compact caution", style: primaryPill, compact: true, caution: true }
                ]
                delegate: Row {
                    id: styleRow
                    required property var modelData
                    spacing: 10
                    Caption {
                        width: 110
                        height: 50
                        verticalAlignment: Text.AlignVCenter
                        text: styleRow.modelData.label
                    }
                    Repeater {
                        model: ["normal", "hovered", "pressed", "disabled"]
                        delegate: Item {
                            required property string modelData
                            width: 158
                            height: 54
                            Loader {
                                anchors.centerIn: parent
                                sourceComponent: styleRow.modelData.style
                                property var spec: styleRow.modelData
                                property string look: parent.modelData
                            }
                        }
                    }
                }
            }
        }
}

    // One button of each style; the Loader gives `spec` (the row) and `look` (the state).
    Component {
        id: bigButton
        BigButton {
            text: "Continue"
            kind: spec.kind
            hoverFlag: look === "hovered" || look === "pressed"
            down: look === "pressed"
            enabled: look !== "disabled"
        }
    }
    Component {
        id: hoverRedButton
        HoverRedButton {
            text: "Reset everything"
            hoverFlag: look === "hovered" || look === "pressed"
            down: look === "pressed"
            enabled: look !== "disabled"
        }
    }
    Component {
        id: pillButton
        PillButton {
            text: "Choose"
            hoverFlag: look === "hovered" || look === "pressed"
            down: look === "pressed"
            enabled: look !== "disabled"
        }
    }
    Component {
        id: tabPill
        TabPill {
            text: "Work"
            selected: spec.selected
            hoverFlag: look === "hovered" || look === "pressed"
            down: look === "pressed"
            enabled: look !== "disabled"
        }
    }
    Component {
        id: wideButton
        WideButton {
            width: 150
            text: "Copy report"
            primary: spec.primary
            hoverFlag: look === "hovered" || look === "pressed"
            down: look === "pressed"
            enabled: look !== "disabled"
        }
    }
    Component {
        id: outlinePill
        OutlinePill {
            text: "Later"
            pillHeight: spec.height
            hoverFlag: look === "hovered" || look === "pressed"
            down: look === "pressed"
            enabled: look !== "disabled"
        }
    }
    Component {
        id: primaryPill
        PrimaryPill {
            text: "Start"
            compact: spec.compact
            caution: spec.caution
            hoverFlag: look === "hovered" || look === "pressed"
            down: look === "pressed"
            enabled: look !== "disabled"
        }
    }
}
