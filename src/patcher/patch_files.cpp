// The files the patcher carries and where each goes in the game folder, in the order written.
#include "patcher/patch_data.h"
#include "patcher/patch_files.h"

// Only declares the start and end labels that QK_PATCH_DATA defines; an id used in the table
// without that definition fails at link time. Id 103 is absent because its bytes are kReadmeText
// below.
QK_PATCH_SYMBOLS(102) QK_PATCH_SYMBOLS(104) QK_PATCH_SYMBOLS(105) QK_PATCH_SYMBOLS(106)
QK_PATCH_SYMBOLS(107) QK_PATCH_SYMBOLS(108) QK_PATCH_SYMBOLS(109) QK_PATCH_SYMBOLS(110)
QK_PATCH_SYMBOLS(111) QK_PATCH_SYMBOLS(112) QK_PATCH_SYMBOLS(113) QK_PATCH_SYMBOLS(114)
QK_PATCH_SYMBOLS(115) QK_PATCH_SYMBOLS(116) QK_PATCH_SYMBOLS(117) QK_PATCH_SYMBOLS(118)
QK_PATCH_SYMBOLS(119) QK_PATCH_SYMBOLS(120) QK_PATCH_SYMBOLS(121) QK_PATCH_SYMBOLS(122)
QK_PATCH_SYMBOLS(123) QK_PATCH_SYMBOLS(124) QK_PATCH_SYMBOLS(125) QK_PATCH_SYMBOLS(126)
QK_PATCH_SYMBOLS(127) QK_PATCH_SYMBOLS(128)

namespace {

// The player's note; the program text, so it is stored in Shift-JIS like every text of the game.
const char kReadmeText[] =
    "『クォルテラアークノクターン』アップデートパッチ  -1,0,1,0-\r\n"
    "\r\n"
    "このパッチは、インストールされている『クォルテラアークノクターン』の\r\n"
    "ゲームプログラムとデータファイルの一部を新しいものに置き換えます。\r\n"
    "\r\n"
    "パッチはゲームを終了してから実行してください。\r\n";

// The size is the distance between the two labels, so the zero byte placed after the end label is
// not counted. An empty staged file gives size 0, which CarriedFilesCheck refuses before anything
// is written. The id is pasted into the label names and must be a plain number.
#define QK_PATCH_ENTRY(id, identifier, path) \
  {id, identifier, path, qk_patch_##id, (uint32_t)(qk_patch_##id##_end - qk_patch_##id)}

}  // namespace

// PatcherRun writes the entries from the top and stops at the first failure, so the program itself
// is replaced first and a rerun reads its version from the new copy. Paths must stay relative,
// without a drive, a leading backslash or "..", or FileCopy refuses them. The readme's size leaves
// out the string's closing zero. Ids 102 to 128 make the 27 of kPatchFileCount, which must change
// with the table: a count too high leaves zeroed entries at the end.
const PatchFile gPatchFiles[kPatchFileCount] = {
    QK_PATCH_ENTRY(102, "IDR_QK_EXE", "QK"),
    {103, "IDR_README_TXT", "お読みください.txt", reinterpret_cast<const uint8_t*>(kReadmeText),
     sizeof kReadmeText - 1},
    QK_PATCH_ENTRY(104, "IDR_TITLEBACK2_TGA", "Data\\Graphic\\TitleBack2.tga"),
    QK_PATCH_ENTRY(105, "IDR_MAP_03_DAT", "Data\\Simulation\\MAP_03.DAT"),
    QK_PATCH_ENTRY(106, "IDR_MAP_52_DAT", "Data\\Simulation\\MAP_52.DAT"),
    QK_PATCH_ENTRY(107, "IDR_MAP_55_DAT", "Data\\Simulation\\MAP_55.DAT"),
    QK_PATCH_ENTRY(108, "IDR_MAP_58_DAT", "Data\\Simulation\\MAP_58.DAT"),
    QK_PATCH_ENTRY(109, "IDR_MAP_61_DAT", "Data\\Simulation\\MAP_61.DAT"),
    QK_PATCH_ENTRY(110, "IDR_MAP_64_DAT", "Data\\Simulation\\MAP_64.DAT"),
    QK_PATCH_ENTRY(111, "IDR_MAP_65_DAT", "Data\\Simulation\\MAP_65.DAT"),
    QK_PATCH_ENTRY(112, "IDR_MAP_67_DAT", "Data\\Simulation\\MAP_67.DAT"),
    QK_PATCH_ENTRY(113, "IDR_MAP_68_DAT", "Data\\Simulation\\MAP_68.DAT"),
    QK_PATCH_ENTRY(114, "IDR_MAP_69_DAT", "Data\\Simulation\\MAP_69.DAT"),
    QK_PATCH_ENTRY(115, "IDR_MAP_70_DAT", "Data\\Simulation\\MAP_70.DAT"),
    QK_PATCH_ENTRY(116, "IDR_QK_S_MP01_CS", "Data\\Script\\QK_S_MP01.cs"),
    QK_PATCH_ENTRY(117, "IDR_QK_S_MP03_CS", "Data\\Script\\QK_S_MP03.cs"),
    QK_PATCH_ENTRY(118, "IDR_QK_S_MP07_CS", "Data\\Script\\QK_S_MP07.cs"),
    QK_PATCH_ENTRY(119, "IDR_QK_S_MP19_CS", "Data\\Script\\QK_S_MP19.cs"),
    QK_PATCH_ENTRY(120, "IDR_QK_S_MP50_CS", "Data\\Script\\QK_S_MP50.cs"),
    QK_PATCH_ENTRY(121, "IDR_QK_S_MP60_CS", "Data\\Script\\QK_S_MP60.cs"),
    QK_PATCH_ENTRY(122, "IDR_CITYINFO_DAT", "SubFrame\\Data\\CityInfo.dat"),
    QK_PATCH_ENTRY(123, "IDR_POSE_DAT", "SubFrame\\Data\\Pose.dat"),
    QK_PATCH_ENTRY(124, "IDR_WEAPONBASE_DAT", "SubFrame\\Data\\WeaponBase.dat"),
    QK_PATCH_ENTRY(125, "IDR_WEAPONINFO_DAT", "SubFrame\\Data\\WeaponInfo.dat"),
    QK_PATCH_ENTRY(126, "IDR_WEAPONMATRIX_DAT", "SubFrame\\Data\\WeaponMatrix.dat"),
    QK_PATCH_ENTRY(127, "IDR_CITYPARTS02_TGA", "SubFrame\\Frame\\CityParts02.tga"),
    QK_PATCH_ENTRY(128, "IDR_STC10_DCN", "SubFrame\\Frame\\STC10.dcn"),
};
