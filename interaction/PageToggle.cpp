/*
 * Flips the page's own active flag on each call and does nothing while no page is set.
 */
#include "interaction/PageToggle.h"

#include "platform/Registry.h"
#include "platform/SceneObject.h"

SW_COMPONENT(PageToggle) {
    t.field("page", &PageToggle::page).method("Toggle", &PageToggle::Toggle);
}

void PageToggle::Toggle() {
    if (page) page->SetActive(!page->activeSelf());
}
