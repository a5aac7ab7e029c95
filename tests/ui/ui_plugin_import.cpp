// The screens' QML module is linked in statically: every screen test program imports it once.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Dovane_UiPlugin)
