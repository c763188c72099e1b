/*
 * Ties the ad's scene root to its AdOverlay, passing on the button's close and the root's
 * destruction for as long as the link is set.
 */
#include "platform/adnetworks/AdOverlayControl.h"

#include "platform/Registry.h"
#include "platform/adnetworks/AdOverlay.h"

namespace sw::ads {

void AdOverlayControl::Close() {
    if (overlay) overlay->Close();
}

void AdOverlayControl::OnDestroy() {
    if (overlay) overlay->ObjectsGone();
    overlay = nullptr;
}

}  // namespace sw::ads

using sw::ads::AdOverlayControl;

SW_COMPONENT(AdOverlayControl) {
    t.method("Close", &AdOverlayControl::Close);
}
