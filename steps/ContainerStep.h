#pragma once
// The container cycle that steps 4 and 5 share: the container rides in on the belt and
// stops, all six dials are offered together, each pressed dial fills its own compartment in
// its own chain, and 1.5 s after the sixth completed fill the container rides out, which
// brings the next button. A step adds what its dials do when pressed (GolButton), what
// greets the arrived container (Arrived) and the order of its effects once the container
// has left (Left).
#include <functional>
#include <vector>

#include "core/StepController.h"

class ContainerStep : public StepController {
public:
    static constexpr int kDials = 6;

    sw::SceneObject* Container = nullptr;
    std::vector<sw::SceneObject*> Numbers;     // entry n - 1 lights up when dial n is pressed
    std::vector<sw::SceneObject*> Lights;      // entry n - 1: the lamp of dial n
    std::vector<sw::SceneObject*> BaseLayers;  // entry n - 1: the contents of compartment n
    std::vector<sw::SceneObject*> Wheels;      // the belt's wheels, spun by content; may be empty
    int FillCounter = 0;                       // completed fills; back to 0 at the sixth

    // "Gol1" ... "Gol6" off until the container has arrived.
    void ButtonFalse() override;
    // The container rides in, 4 s, and the dials are offered.
    void ContainerIn();
    // Button handler of "Gol" + num: the step's own press, ending in Fill().
    virtual void GolButton(int num) = 0;
    // The container rides out to the right, 3 s; 1 s after it stops the next button comes.
    void ContainerOut();

protected:
    explicit ContainerStep(int step) : StepController(step) {}

    void StepStart() override;
    // Greets the container once it stands in the middle.
    virtual void Arrived() = 0;
    // Once the container has left: the belt stands and the random feedback plays, in the
    // step's own order.
    virtual void Left() = 0;
    // A dial number the content may wire: 1 ... 6; any other is a content error.
    bool IsDial(int num) const;
    // The dial's arrow hidden and its button off for good.
    static void Withdraw(int num);
    // Number and lamp of dial num on.
    void LightUp(int num);
    // Compartment num grows to full size in 2 s after `wait`. When it is full: the compartment
    // sound and hit particles, then `full` (the step's own), then the count that sends the
    // container out after the sixth.
    void Fill(int num, float wait, std::function<void()> full);
    // Random task sound and hit particles.
    void Feedback();

private:
    void CountFill();
};

// Registers the container cycle's handlers; a container step's SW_COMPONENT block calls it
// after DescribeStep and lists its fields in its own order.
template <class T>
void DescribeContainerStep(sw::TypeBuilder<T>& t) {
    t.method("ContainerIn", &ContainerStep::ContainerIn)
        .method("GolButton", &T::GolButton)
        .method("ContainerOut", &ContainerStep::ContainerOut);
}
