#pragma once
#include "interaction/DragCarrier.h"
#include "platform/Component.h"

// The press, drag and release handlers of one draggable component. `Variant` is the
// component itself; it may hide these defaults (no filter, no actions):
//   bool Matches() const   - the filter that governs the press and release actions
//   void PressActions()    - run after the offset is taken, before the down notification
//   void ReleaseActions()  - run after the cursor is shown, before the up notification
// Each variant gets its own copy of this class, so the components share no base.
template <class Variant>
class DraggedItem : public sw::Component {
public:
    void OnPointerDown() override {
        carrier_.Press(object());
        if (self().Matches()) self().PressActions();
        carrier_.PressDone();
    }
    void OnPointerDrag() override { carrier_.Follow(object()); }
    void OnPointerUp() override {
        carrier_.Release();
        if (self().Matches()) self().ReleaseActions();
        carrier_.ReleaseDone();
    }
    DragCarrier& carrier() { return carrier_; }

    bool Matches() const { return true; }
    void PressActions() {}
    void ReleaseActions() {}

private:
    Variant& self() { return static_cast<Variant&>(*this); }
    DragCarrier carrier_;
};
