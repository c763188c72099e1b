#pragma once
#include <string>

#include "interaction/ReturningDrag.h"

// The chosen colour bottle of step 3: while held, the arrow of the current pour's inlet
// replaces "Arrow2".
class DragScene3 : public ReturningDrag<DragScene3> {
public:
    bool Matches() const;
    void OnLifted();
    void OnPutBack();

private:
    // "Arrow3" for the first pour, "Arrow4" for the second, none otherwise.
    static std::string ZoneArrow();
};
