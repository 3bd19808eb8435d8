#include "match/BallScript.h"

#include <string_view>

#include "match/ScoreHandler.h"
#include "platform/engine/Line.h"
#include "platform/engine/Node.h"

// HandleEffects, which switches the special moves' looks, is in BallScriptEffects.cpp.

void BallScript::OnTableHit() {
  if (shurikenEffect) shurikenEffect->SetActive(false);
}
