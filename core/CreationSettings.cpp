/*
 * Forces windowed mode, a fixed camera aspect and one orientation through the platform API.
 */
#include "core/CreationSettings.h"

#include "platform/Api.h"

void CreationSettings::Apply() {
    sw::App::SetFullScreen(false);
    sw::MainCamera().setAspect(CameraAspect);
}

void CreationSettings::LockOrientation() {
    sw::App::SetOrientation(Orientation);
}
