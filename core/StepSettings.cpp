/*
 * Keeps one constant row per step and hands out references to it, so all callers share the same
 * data.
 */
#include "core/StepSettings.h"

#include <array>
#include <stdexcept>

namespace {
using O = StepSettings::Order;
// Rows must stay in step order, because the lookup goes by position and not by the step field.
const std::array<StepSettings, 8> kSteps{{
    {1, O::CelebrationFirst, "TaskSound6", "EndP1", "GoodText", {5.4f, -2.45f, 0}, 1, "scene2"},
    {2, O::CelebrationFirst, "TaskSound3", "EndP1", "FuntasticText", {12, -0.85f, 0}, 2, "scene3"},
    {3, O::CelebrationFirst, "TaskSound9", "StarPP1", "GreatText", {5.25f, -3, 0}, 1, "scene4"},
    {4, O::JumpFirst, "TaskSound6", "EndP1", "GoodText", {5.25f, -1.25f, 0}, 2, "scene5"},
    {5, O::JumpFirst, "TaskSound3", "EndP1", "FuntasticText", {5.25f, -1.25f, 0}, 1, "scene6"},
    {6, O::JumpFirst, "TaskSound9", "StarPP1", "GreatText", {5.25f, -1.25f, 0}, 1, "scene7"},
    {7, O::JumpFirst, "TaskSound6", "StarPP1", "GoodText", {5.25f, -1.25f, 0}, 1, "scene8"},
    // Step 8 has no next button: its replay leads to the end screen.
    {8, O::None, "TaskSound14", "EndP2", "", {0, 0, 0}, 0, "Scene9"},
}};
}  // namespace

const StepSettings& StepSettings::ForStep(int step) {
    // Checked before the subtraction below: step 8 reads index 7, while step 0 would wrap to a
    // huge unsigned index.
    if (step < 1 || step > int(kSteps.size())) throw std::out_of_range("no step " + std::to_string(step));
    return kSteps[std::size_t(step - 1)];
}
