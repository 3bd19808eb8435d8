#pragma once

class AdNetwork;
class Analytics;
class CourtDressing;
class FlowControls;
class MatchProgress;

// What the managers of the economy and the services ask of the parts built after them (the flow
// controller, the court) and of the phone (ads, analytics). The composition root owns one, hands
// it to each manager it builds and fills it in as the rest is built. A null member means that
// part is not running: the managers then leave out what they would have asked of it.
struct ManagerPorts {
  FlowControls* flow = nullptr;
  CourtDressing* court = nullptr;
  const MatchProgress* match = nullptr;
  Analytics* analytics = nullptr;
  AdNetwork* ads = nullptr;
};
