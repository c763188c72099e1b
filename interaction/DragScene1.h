#pragma once
#include "interaction/ReturningDrag.h"

// An ingredient of step 1: while held, the pointing arrow bobs below the belt.
class DragScene1 : public ReturningDrag<DragScene1> {
public:
    bool Matches() const;
    void OnLifted();
    void OnPutBack();
};
