#pragma once
#include "interaction/DraggedItem.h"

// A plain draggable item: it follows the finger and stays where it is let go.
class Drag : public DraggedItem<Drag> {};
