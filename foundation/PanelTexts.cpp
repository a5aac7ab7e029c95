#include "foundation/PanelTexts.h"

#include "foundation/Texts.h"

namespace PanelTexts {

platform::SavePanel::ReplaceQuestion replaceQuestion() {
    // The panel fills in the file's and the folder's names.
    return {AT(QStringLiteral("save.replace.title")), AT(QStringLiteral("save.replace.text")),
            AT(QStringLiteral("save.replace.yes")), AT(QStringLiteral("nav.cancel"))};
}

} // namespace PanelTexts
