#pragma once

#include "game/TutorialHooks.h"

// The guided first match: started by the flow, told of the court's moments.
class Tutorial : public TutorialHooks {
 public:
  // Starts the guided tutorial match.
  virtual void StartTutorial() = 0;
};
