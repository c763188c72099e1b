#include "interaction/Drag.h"

#include "platform/Registry.h"

SW_COMPONENT(Drag) {}

void Drag::OnPointerDown() {
    carrier_.Press(object());
    carrier_.PressDone();
}

void Drag::OnPointerDrag() { carrier_.Follow(object()); }

void Drag::OnPointerUp() {
    carrier_.Release();
    carrier_.ReleaseDone();
}
