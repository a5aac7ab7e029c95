import QtQuick

// The one text item of the screens. Much of what they show comes from mail or the user (folder,
// label and account names, paths, engine and system messages), so it is drawn as written and
// never read as markup.
Text {
    textFormat: Text.PlainText
}
