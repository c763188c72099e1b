/*
 * Passes trigger entries to the shared inlet routine under this zone's name and arrow.
 */
#include "steps/MachineCollider1.h"

#include "platform/Registry.h"
#include "steps/MachineInlet.h"

SW_COMPONENT(MachineCollider1) {}

void MachineCollider1::OnTriggerEnter(sw::Collider& other) {
    MachineInlet::Take(object(), other, "MachineCollider1", "Arrow3");
}
