#pragma once

#include <string_view>

// The game's small fixed vocabularies. They are texts compared by equality; an unrecognised word
// does nothing.
namespace words {
// Players and sides.
inline constexpr std::string_view kYou = "You";
inline constexpr std::string_view kOpponent = "Opponent";
inline constexpr std::string_view kBot = "Bot";
inline constexpr std::string_view kRobot = "Robot";
inline constexpr std::string_view kTarget = "Target";
// Device roles on the wire.
inline constexpr std::string_view kMaster = "Master";
inline constexpr std::string_view kGuest = "Guest";

// Player information asked of the flow controller.
inline constexpr std::string_view kInfoName = "Name";
inline constexpr std::string_view kInfoTrophy = "Trophy";
inline constexpr std::string_view kInfoTrophyMax = "TrophyMax";
inline constexpr std::string_view kInfoAvatarIndex = "AvatarIndex";
inline constexpr std::string_view kInfoStats = "Stats";

// Game modes.
inline constexpr std::string_view kModeNormal = "Normal";
inline constexpr std::string_view kModeTournament = "Tournament";
inline constexpr std::string_view kModeTargets = "Targets";
inline constexpr std::string_view kModeRobots = "Robots";
inline constexpr std::string_view kModeBagHunt = "BagHunt";
inline constexpr std::string_view kModeTutorial = "Tutorial";

// Item types.
inline constexpr std::string_view kItemRacket = "Racket";
inline constexpr std::string_view kItemSkin = "Skin";
inline constexpr std::string_view kItemShoe = "Shoe";
inline constexpr std::string_view kItemTraining = "Training";
inline constexpr std::string_view kItemBall = "Ball";
inline constexpr std::string_view kItemMove = "Move";
inline constexpr std::string_view kItemAvatar = "Avatar";
inline constexpr std::string_view kItemChat = "Chat";

// Amount types.
inline constexpr std::string_view kAmountCurrency = "Currency";
inline constexpr std::string_view kAmountSpecialCurrency = "SpecialCurrency";
inline constexpr std::string_view kAmountTrophy = "Trophy";
inline constexpr std::string_view kAmountTrophyMax = "TrophyMax";
inline constexpr std::string_view kAmountPrize = "Prize";

// Unlock entry kinds ("Hall_3").
inline constexpr std::string_view kUnlockHall = "Hall";
inline constexpr std::string_view kUnlockRank = "Rank";
inline constexpr std::string_view kUnlockAvatar = "Avatar";
}  // namespace words

// Stat numbers of items and figures.
namespace stats {
inline constexpr int kStrength = 0;  // shot speed
inline constexpr int kCurve = 1;     // bend
inline constexpr int kAgility = 2;   // movement speed
inline constexpr int kReach = 3;     // reach
}  // namespace stats
