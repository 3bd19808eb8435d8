/*
 * Stamps the node's world position with time() for its Trail; a node without one is skipped.
 */
#include "app/TrailRecorder.h"

#include "platform/engine/Line.h"
#include "platform/engine/Node.h"

void TrailRecorder::Update() {
  if (auto* trail = node()->GetComponent<Trail>()) trail->Record(node()->WorldPosition(), time());
}
