// The script F words the strategy part keeps its state in (saved with the script state).
#pragma once

enum StrategyFlag : int {
  kFTrust = 40,            // 40..55: battle trust of person 0..15
  kFBonusFlag = 60,        // 60..75: level-point bonus enabled for person 0..15
  kFCity = 100,            // current city 1..9
  kFCityLevel = 101,       // 101..109: level of city 1..9 (0 = not visited)
  kFSortie = 110,          // 110..125: 0 absent, 1 available, 2 and 3 in the sortie
  kFResultState = 126,     // shared by the result screen and the battle set-up
  kFFirstVisit = 130,      // 130..148 and 150: cleared on the first visit of a city
  kFHotelA = 151,
  kFHotelB = 152,
  kFMoney = 153,           // 0..99,999,999
  kFPricePercent = 154,
  kFBattleMoney = 155,     // money won in the current battle
  kFOrganisation = 156,
  kFKeepBonus = 177,       // keep the bonus flags after a battle
  kFVictoryCondition = 178,
  kFLevelUpA = 182,
  kFLevelUpB = 183,        // cleared after every battle
  kFStatusExport = 200,    // 200..222: ExportPersonStatus
  kFGameStart = 230,
  kFRunningScreen = 250,
  kFReinitialise = 251,
};
