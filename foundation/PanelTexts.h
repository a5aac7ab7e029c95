#pragma once
#include "platform/SavePanel.h"

// The words of the platform's panels, which cannot reach the texts table themselves.
namespace PanelTexts {

// The save panel's question before a taken name is replaced.
platform::SavePanel::ReplaceQuestion replaceQuestion();

} // namespace PanelTexts
