/*
 * Registers the component; the press, drag and release handling comes from DraggedItem.
 */
#include "interaction/Drag.h"

#include "platform/Registry.h"

SW_COMPONENT(Drag) {}
