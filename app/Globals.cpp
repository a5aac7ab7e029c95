#include "app/Globals.h"

#include "foundation/Texts.h"

namespace {

// The palette's accent (blue in the light appearance, amber in the dark) and its ok dot.
const AppearanceColor kAccent{QColor(0x27, 0x67, 0xCC), QColor(0xF5, 0xA5, 0x24)};
const QColor kOkDot(0x1E, 0x9E, 0x5A);

} // namespace

EdgeGradient brandGradient;
QColor okGreen;
Model* gModel = nullptr;
double gWindowH = 0;
double navWidth = 0;

namespace Globals {

void init() {
    STR(); // built once here, before any other thread can read it
    brandGradient = EdgeGradient{{kAccent, kAccent}, Qt::TopEdge, Qt::BottomEdge};
    okGreen = kOkDot;
    gModel = nullptr;
    gWindowH = 720;
    navWidth = 150;
}

} // namespace Globals
