/*
 * A press always asks for the click sound, but buys only when the element is available and has a
 * product.
 */
#include "economy/StoreElement.h"

#include "economy/StoreManager.h"
#include "game/AudioManager.h"

void StoreElement::BuyThisElement() {
  if (AudioManager* audio = AudioManager::instance) audio->ClickSound();
  if (available && product && StoreManager::instance) StoreManager::instance->BuyProduct(*product);
}
