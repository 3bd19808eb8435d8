/*
 * Plays the logo sound, then loads the game scene while LogoAndLoading writes the progress and
 * FixedUpdate eases the bar toward it. The node outlives the scene change, so Closing can still
 * hide it afterwards.
 */
#include "flow/IntroScript.h"

#include "flow/SceneLoader.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Node.h"

void IntroScript::Awake() {
  loader_.DontDestroyOnLoad(node());
  StartSequence("Intro", LogoAndLoading());
}

Sequence IntroScript::LogoAndLoading() {
  co_await Wait(1.5f);
  if (logoSound) logoSound->Play();
  co_await Wait(0.5f);
  if (loadingLoop) loadingLoop->SetActive(true);
  co_await Wait(1.0f);
  if (loadingBar) loadingBar->localScale.x = 0.0f;
  if (loadingLoop) loadingLoop->SetActive(true);
  loader_.LoadSceneAsync(gameScene);
  while (loader_.isLoading()) {
    co_await EndOfFrame();
    progress = loader_.progress();
  }
  // Set exactly, because FixedUpdate compares with 1.0f before it starts Closing.
  progress = 1.0f;
}

void IntroScript::FixedUpdate() {
  // With progress at 1, the bar goes from 0 to 0.282, then to about 0.485.
  progressVisual += (progress - progressVisual) * barEasing;
  if (loadingBar) loadingBar->localScale = {progressVisual, 1.0f};
  if (!completed && progress == 1.0f) {
    completed = true;
    StartSequence("Closing", Closing());
  }
}

Sequence IntroScript::Closing() {
  co_await Wait(0.5f);
  co_await Wait(0.5f);
  node()->SetActive(false);
}
