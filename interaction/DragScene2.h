#pragma once
#include "interaction/ReturningDrag.h"

// The opened bottle of step 2: while held, "Arrow2" points at the bowl.
class DragScene2 : public ReturningDrag<DragScene2> {
public:
    bool Matches() const;
    void OnLifted();
    void OnPutBack();
};
