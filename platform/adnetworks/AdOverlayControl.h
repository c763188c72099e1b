#pragma once
// Sits on the root of a simulated full-screen ad: its close button calls "Close" here.
#include "platform/Component.h"

namespace sw::ads {

class AdOverlay;

class AdOverlayControl : public Component {
public:
    AdOverlay* overlay = nullptr;
    void Close();
    void OnDestroy() override;
};

}  // namespace sw::ads
