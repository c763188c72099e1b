/*
 * Passes trigger entries to the shared inlet routine, here with Arrow4 to hide.
 */
#include "steps/MachineCollider2.h"

#include "platform/Registry.h"
#include "steps/MachineInlet.h"

SW_COMPONENT(MachineCollider2) {}

void MachineCollider2::OnTriggerEnter(sw::Collider& other) {
    MachineInlet::Take(object(), other, "MachineCollider2", "Arrow4");
}
