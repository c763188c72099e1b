#pragma once
#include "interaction/ReturningDrag.h"

// Step 7: the bottle on the belt (carried into the box, its lid drawn just above it) and
// the closed box (carried onto the bus).
class DragScene7 : public ReturningDrag<DragScene7> {
public:
    bool Matches() const { return Which() != Kind::Other; }
    void OnLifted();
    void OnPutBack();

private:
    enum class Kind { Other, Bottle, Box };
    Kind Which() const;
};
