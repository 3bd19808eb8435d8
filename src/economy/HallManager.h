#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Vec2.h"
#include "economy/TrophyInfo.h"
#include "game/HallRules.h"
#include "game/ManagerPorts.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Signal.h"
#include "services/HallTable.h"

class CloudManager;
class DataManager;
class HallCatalogue;
class Node;
class Sprite;
class Text;

// The hall table, the list of halls to play, the hall info screen, the waiting screen's hall
// picture, and the court dressing for the hall a match is played in. The court reads the table
// through HallRules, the statistics through HallTable; what it changes on the court goes
// through the court of the ports.
class HallManager : public Behaviour, public HallRules, public HallTable {
 public:
  // One hall; its hall number is its position in halls.
  struct Hall {
    std::string hallName;
    int32_t ballSpeed = 0;    // 0 starter, 1 normal, 2 expert
    int32_t hallRarity = 0;   // bag tier won here, item rarity of the bots met here
    int32_t unlockReq = 0;    // trophy record needed to enter
    int32_t trophyLimit = 0;  // wins raise trophies only below this (0: never)
    int32_t trophyWin = 0;
    int32_t trophyLoss = 0;  // its absolute value is used
    int32_t matchmakingGroup = 0;
    Color mapSlotColor = Color::White();
    std::string baseSlotSprite;
    std::string hallLogo;
  };

  // How one hall element of the play list is to be drawn, decided by UpdatePlaylistVisuals; the
  // menu draws it.
  struct HallView {
    int hallIndex = 0;
    int entryFee = 0;
    bool shown = false;         // fee 0 or more
    bool interactive = false;   // fee above 0
    float opacity = 1.0f;       // 0.2 while offline
    bool offline = false;       // the offline mark
    bool lockedView = false;    // the locked view with lockedLogo
    bool unlockedView = false;  // the unlocked view with logo at logoPosition
    std::string lockedLogo;
    std::string logo;
    Vec2 logoPosition{0.0f, -91.0f};
    bool newTag = false;
    bool ticketGuideHand = false;
    bool playGuideHand = false;
    bool selected = false;
    int bagTier = 0;  // the bag picture is that of this tier
    std::string baseSlot;
    std::string priceText;        // the entry fee as a coin price
    std::string prizeText;        // 2 x fee and the coin symbol
    std::string requirementText;  // unlockReq
    TrophyInfo trophyInfo;
    float sortKey = 0.0f;
  };

  // What the hall info screen shows.
  struct HallInfoView {
    bool shown = false;
    int hallIndex = 0;
    std::string titleText;
    std::string pointLimitText;
    std::string ballSpeedText;
    std::string logo;
    int bagTier = 0;
    std::string prizeText;
    TrophyInfo trophyInfo;
  };

  // What the waiting screen shows of the hall.
  struct WaitingScreenView {
    std::string logo;
    std::string cityBackground;
    std::string locationText;
    std::string overlay;
    Color shadowColor = Color::White();  // top and bottom shadows and the private joining panel
    Color globeColor = Color::White();
    Color globeGroundColor = Color::White();
    Vec2 globeMapPosition;
    Vec2 markerPosition;
    bool privateMatch = false;  // as asked by the last redraw
  };

  // The ports must outlive the manager.
  explicit HallManager(const ManagerPorts& ports);
  ~HallManager() override;

  // The one hall manager of the running game, or nullptr.
  static HallManager* instance;

  // Builds the hall list (one element per hall) when a list was bound.
  void Awake() override;
  // Follows the remote settings (online halls, the retry button) and the entry fees.
  void Subscribe(CloudManager& cloud, DataManager& data);

  // The hall table (authored data, from the game's assets).
  std::vector<Hall> halls;

  // Whether a trophy record (the player's or the opponent's) opens the hall.
  bool EntryTrophiesHasAccessToHall(int hallIndex, int32_t trophies) const override;
  // Number of halls in the table.
  int HallCount() const override;
  // A hall's ball speed class (0 for a hall outside the table).
  int HallBallSpeedClass(int hallIndex) const override;
  // A hall's range ring colour (white for a hall outside the colour list).
  Color HallRangeRingColor(int hallIndex) const override;
  // The logo of a hall; the first hall's logo for an index past the list.
  const std::string& GetHallLogo(int index) const;

  // Redraws every hall of the play list, then orders the list.
  void UpdatePlaylistVisuals();
  // Orders the play list: open halls first, highest entry fee first, then locked halls.
  void SortHalls();
  // Unselects every hall element.
  void UnselectAllMaps();
  // The play tab was shown: redraw and unselect all.
  void EnterPlay();
  // The remote settings were read (enable) or not found: shows the halls-disabled notice when
  // not, then redraws the list.
  void EnableOnlineHalls(bool enable);
  // Shows the info screen of a hall.
  void OpenHallInfo(int hallIndex);
  // Hides the hall info screen.
  void CloseHallInfo();
  // Dresses the waiting screen for the hall a match is about to be played in.
  void UpdateWaitingScreen(int entry, bool privateMatch);

  // Dresses the court for a match of a game mode ("Normal", "Tournament", "Tutorial", "Targets",
  // "BagHunt", "Robots") in a hall.
  void ActivateHall(std::string_view type, int hallIndex);
  // Hides the minigame worlds, the robots and every scenery group.
  void ResetWorld();
  // Hides every pooled spectator.
  void RemoveAudience();
  // Places the spectators of a hall on its stands.
  void GenerateAudience(int popularity, int hallIndex);
  // Finds the court's nodes below root by their names and adds the audience stands, the
  // spectator spots and the spectator pool when the court has none.
  void BindCourt(Node* root);

  // The ordering key of a hall in the play list (descending keys come first).
  static float HallSortKey(int hallIndex, int entryFee, bool unlocked);
  // The hall numbers in play-list order for the player's trophy record.
  std::vector<int> HallOrder(int32_t trophyRecord) const;
  // The globe map and marker positions for a location text picture; false when no city word
  // of the table is in its name.
  static bool GlobePlacement(std::string_view locationPicture, Vec2* mapPosition,
                             Vec2* markerPosition);

  // The halls the game ships with, used when the authored table cannot be read.
  static std::vector<Hall> DefaultHalls();
  // Takes the hall table and its picture and colour lists from a catalogue.
  void ApplyCatalogue(const HallCatalogue& catalogue);

  // ---- Per-hall pictures and colours, by hall number ----
  std::vector<std::string> hallLogos;
  std::vector<std::string> hallLockedLogos;
  std::vector<std::string> hallCityBackgrounds;
  std::vector<std::string> hallLocationTextSprites;
  std::vector<std::string> hallNewTileSprites;
  std::vector<std::string> tableSprites;
  std::vector<std::string> audienceSprites;
  std::vector<Color> playAreaColors;
  std::vector<Color> rangeRingColors;
  std::vector<Color> mapOverlayColors;
  std::vector<Color> mapOverlayShadowColors;
  std::vector<Color> mapGlobeColors;
  std::vector<Color> mapGlobeGroundColors;
  // Tournament matches use entry 0 of these.
  std::vector<std::string> tournamentHallTileSprites;
  std::vector<std::string> tournamentTableSprites;
  std::vector<std::string> tournamentAudienceSprites;
  std::vector<Color> tournamentPlayAreaColors;
  std::vector<Color> tournamentSideHexxaColors;
  std::vector<Color> tournamentRangeRingColors;
  // Pictures of single spectators.
  std::vector<std::string> audienceMemberSprites;
  // Authored spectator spots of each hall's top and bottom stand (court points), used to build
  // the spot groups when the court has none.
  std::vector<std::vector<Vec2>> topAudienceSpots;
  std::vector<std::vector<Vec2>> bottomAudienceSpots;

  // ---- Play list ----
  // The list whose children are the hall elements (the first is copied once per hall), or
  // nullptr while the menu is not built.
  Node* playlistContent = nullptr;
  // The hall elements, by hall number.
  std::vector<Node*> hallElements;
  // The drawing decisions of the last redraw, by hall number.
  std::vector<HallView> hallViews;
  // The hall numbers in list order after the last SortHalls.
  std::vector<int> playlistOrder;
  // Menu-wide decisions of the last redraw.
  bool targetsEntryShown = false;
  bool bagHuntEntryShown = false;
  bool practiceEntryShown = false;
  bool privateMatchOfferShown = false;
  bool privateMatchButtonShown = false;
  bool hallsDisabledNoticeShown = false;
  // The notice's retry button (the remote settings are fetched again), when the menu has one.
  Node* hallsDisabledRetryButton = nullptr;
  // Games played before the "Targets" minigame shows in the list.
  static constexpr int targetsGamesRequirement = 7;
  // The list's layout is to be recomputed (announced once at the end of a frame with redraws).
  Signal<> playlistLayoutChanged;

  // ---- Hall info and waiting screen ----
  HallInfoView hallInfo;
  WaitingScreenView waitingScreen;
  // The screens' elements, when the menu has them.
  Node* hallInfoScreen = nullptr;
  Text* hallInfoTitleText = nullptr;
  Text* hallInfoPointLimitText = nullptr;
  Text* hallInfoBallSpeedText = nullptr;
  Text* hallInfoPrizeText = nullptr;
  Sprite* hallInfoLogo = nullptr;
  Sprite* waitingScreenLogo = nullptr;
  Sprite* waitingScreenCityBackground = nullptr;
  Sprite* waitingScreenLocationText = nullptr;
  Sprite* waitingScreenOverlay = nullptr;
  std::vector<Sprite*> waitingScreenShadows;  // the top and both bottom shadows
  Sprite* waitingScreenPrivatePanel = nullptr;
  Sprite* waitingScreenGlobe = nullptr;
  Sprite* waitingScreenGlobeGround = nullptr;
  Node* waitingScreenGlobeMap = nullptr;
  Node* waitingScreenGlobeMarker = nullptr;

  // ---- Court ----
  Node* targetsWorld = nullptr;
  Node* bagHuntWorld = nullptr;
  Node* robots = nullptr;
  Node* sceneryGroups = nullptr;  // its children are named by hall number
  Node* yourSideGraphic = nullptr;
  Node* enemySideGraphic = nullptr;
  Node* yourPlayArea = nullptr;
  Node* enemyPlayArea = nullptr;
  Node* table = nullptr;
  Node* enemyArea = nullptr;
  Node* groundTile = nullptr;
  Node* topAudienceStand = nullptr;
  Node* bottomAudienceStand = nullptr;
  // Spot groups: child i of each holds the spots of hall i.
  Node* topAudiencePoints = nullptr;
  Node* bottomAudiencePoints = nullptr;
  // The pooled spectators; entry 0 is copied when more are needed.
  std::vector<Node*> audienceCharactersPool;
  // The range ring colour of the current match.
  Color currentRangeRingColor = Color::White();
  // The targets minigame starts over (the minigame listens once it is in the game).
  Signal<> targetsReset;

 private:
  int32_t TrophyRecord() const;
  static Node* CopyNode(const Node& source, Node* parent);
  void BuildHallList();
  void RefreshListLayout();
  void ApplyView(const HallView& view, Node* element) const;
  Sequence RefreshLayoutAtFrameEnd();

  const ManagerPorts& ports_;
  Connection settingsLoaded_;
  Connection settingsRetrying_;
  Connection feesChanged_;
};
