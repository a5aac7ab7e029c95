import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// Every shared control in its states, on the window background of the current appearance.
Window {
    id: gallery

    width: 1280
    height: 1560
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

    Flow {
        id: sheet

        anchors.fill: parent
        anchors.margins: 20
        spacing: 24
        flow: Flow.TopToBottom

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
    }
}
