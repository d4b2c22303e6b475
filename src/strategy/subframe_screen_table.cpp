// The screen table and the screens' release list. A screen registers here: its step function on
// its slot's line, its release function in the list.
#include "scenario/script_scene.h"
#include "strategy/city_data.h"
#include "strategy/city_mode.h"
#include "strategy/hotel_mode.h"
#include "strategy/level_mode.h"
#include "strategy/organise_mode.h"
#include "strategy/person_growth.h"
#include "strategy/result_mode.h"
#include "strategy/shop_mode.h"
#include "strategy/status_mode.h"
#include "strategy/story_page.h"
#include "strategy/strategy_pictures.h"
#include "strategy/subframe_func.h"
#include "strategy/subframe_save_block.h"

namespace {

int StatusExportScreen(int32_t person, int32_t) { return ExportPersonStatus(person); }

int GiveItemScreen(int32_t mode, int32_t item) { return GiveItem(mode, item); }

int CityDataScreen(int32_t, int32_t) { return InitCityData(); }

int ResultScreen(int32_t show, int32_t) { return ResultFunc(show); }

}  // namespace

int SubFrameNoScreen(int32_t, int32_t) {
  gScriptScene.V[0] = 0;
  return 1;
}

SubFrameScreenFunc gSubFrameTable[kSubFrameSlotCount] = {
    CityFunc,            // 0 city
    SubFrameNoScreen,    // 1
    SubFrameNoScreen,    // 2
    HotelFunc,           // 3 hotel
    SubFrameNoScreen,    // 4
    SubFrameNoScreen,    // 5
    ItemShopFunc,        // 6 item shop
    WpShopFunc,          // 7 weapon shop
    SubFrameNoScreen,    // 8
    SubFrameNoScreen,    // 9
    SubFrameNoScreen,    // 10
    SubFrameNoScreen,    // 11
    SubFrameNoScreen,    // 12
    SubFrameNoScreen,    // 13
    SubFrameNoScreen,    // 14
    SubFrameNoScreen,    // 15
    SubFrameNoScreen,    // 16
    SubFrameNoScreen,    // 17
    SubFrameNoScreen,    // 18
    SubFrameNoScreen,    // 19
    OrgFunc,             // 20 organisation
    StatusFunc,          // 21 status
    ResultScreen,        // 22 result
    AdvDconFunc,         // 23 story page
    StatusExportScreen,  // 24 person status export
    CityDataScreen,      // 25 first-visit city set-up
    LvModeFunc,          // 26 level mode
    GiveItemScreen,      // 27 give item
};

// City, shops, story page, result screen, hotel, organisation, status screen, face cells, item icons.
const SubFrameReleaseFunc kSubFrameScreenReleases[] = {
    ReleaseCity,
    ReleaseShop,
    ReleaseAdvDcon,
    ReleaseResult,
    ReleaseHotel,
    ReleaseOrg,
    ReleaseStatus,
    ReleaseFace,
    ReleaseItemCg,
    nullptr,
};
