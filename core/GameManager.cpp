#include "core/GameManager.h"

GameManager* GameManager::instance = nullptr;

GameManager& GameManager::Instance() {
    if (!instance) instance = new GameManager();  // lives for the whole process
    return *instance;
}
