import QtQuick
import Dovane.Ui

// The latest labeling runs of one folder, newest first: a title line (unless `title` is off),
// "No runs yet", or one line per run.
Column {
    id: list

    required property string fid
    required property string acc
    property int limit: 3
    property bool title: true

    spacing: 2

    RunsListState {
        id: runs
        model: Model
        fid: list.fid
        acc: list.acc
        limit: list.limit
    }

    PlainText {
        objectName: "title"
        visible: list.title
        topPadding: 4
        text: Model.t("adv.runs")
        font: Typo.sized(13, Font.DemiBold)
        color: Theme.mute
    }
    PlainText {
        objectName: "none"
        visible: runs.lines.length === 0
        text: Model.t("adv.run.none")
        font: Typo.sized(14, Font.Normal)
        color: Theme.mute
    }
    Repeater {
        model: runs.lines
        PlainText {
            required property string modelData
            text: modelData
            font: Typo.sized(14, Font.Normal)
            color: Theme.fg
        }
    }
}
