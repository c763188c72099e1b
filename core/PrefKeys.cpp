/*
 * Reads a colour's unlock state from the preferences, colour 1 excepted.
 */
#include "core/PrefKeys.h"

#include "platform/Api.h"

bool PrefKeys::IsColourUnlocked(int colour) {
    if (colour == 1) return true;
    return sw::App::GetPref(Unlock(colour)) == UnlockedValue;
}
