#include "app/Globals.h"

#include "foundation/Texts.h"

Model* gModel = nullptr;
double gWindowH = 0;

namespace Globals {

void init() {
    STR(); // built once here, before any other thread can read it
    gModel = nullptr;
    gWindowH = 720;
}

} // namespace Globals
