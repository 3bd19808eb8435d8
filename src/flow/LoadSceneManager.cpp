/*
 * Protects its node in Awake, before Start replaces the scene with the intro.
 */
#include "flow/LoadSceneManager.h"

#include "flow/SceneLoader.h"

void LoadSceneManager::Awake() {
  loader_.DontDestroyOnLoad(node());
}

void LoadSceneManager::Start() {
  loader_.LoadScene(introScene);
}
