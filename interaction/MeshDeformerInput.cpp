/*
 * On each frame with the pointer button held, one ray cast finds the nearest collider, and the
 * deformer on that same object receives the push.
 */
#include "interaction/MeshDeformerInput.h"

#include "interaction/MeshDeformer.h"
#include "platform/Api.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/components/Collider.h"

SW_COMPONENT(MeshDeformerInput) {
    t.field("force", &MeshDeformerInput::force).field("forceOffset", &MeshDeformerInput::forceOffset);
}

void MeshDeformerInput::Update() {
    if (!sw::Input::GetMouseButton()) return;
    sw::Ray ray = sw::MainCamera().ScreenPointToRay(sw::Input::mousePosition());
    sw::RaycastHit hit;
    if (!sw::Engine::Get().Raycast(ray, hit) || !hit.collider) return;
    // Only the nearest hit counts: anything in front shields the soft object behind it.
    auto* deformer = hit.collider->object().GetComponent<MeshDeformer>();
    if (!deformer) return;
    // With forceOffset 0.1, a hit at z = 2 on a face whose normal is (0, 0, -1) is pushed from z =
    // 1.9.
    deformer->AddDeformingForce(hit.point + hit.normal * forceOffset, force);
}
