#include "economy/CollectionManager.h"

void CollectionManager::GrantStartingItems() {}
