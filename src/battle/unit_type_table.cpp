/*
 * Fills gUnitTypes from the type table by giving LoadSimTable a row reader that is driven by a
 * list of columns, so the file's layout is data and not parsing code. Text words are resolved
 * later through gUnitTypeFile, so rows and file block must come from the same load.
 */
#include "battle/unit_type_table.h"

#include "base/error_message.h"

GrowArray<UnitType> gUnitTypes;
SimTableFile gUnitTypeFile;

namespace {

// ReadTypeRecord receives this row as its defaults and passes its words on to TableReadColumns.
UnitType gTypeDefaults;

// Columns 1..36 in file order.
const TableColumn kTypeColumns[] = {
    {kColumnText, kTypeName, nullptr},
    {kColumnText, kTypeSecondName, nullptr},
    {kColumnKeyword, kTypeClass, &gClassKeywords},
    {kColumnKeyword, kTypeElement, &kElementKeywords},
    {kColumnInt, kTypeHp, nullptr},
    {kColumnInt, kTypeAp, nullptr},
    {kColumnInt, kTypeMaxSp, nullptr},
    {kColumnInt, kTypeDex, nullptr},
    {kColumnInt, kTypeStrength, nullptr},
    {kColumnInt, kTypeDefence, nullptr},
    {kColumnInt, kTypeMagic, nullptr},
    {kColumnInt, kTypeWord12, nullptr},
    {kColumnInt, kTypeWord13, nullptr},
    {kColumnInt, kTypeArmourDefence, nullptr},
    {kColumnKeyword, kTypeTargetShape, &kTargetShapeKeywords},
    {kColumnInt, kTypeAttackRange, nullptr},
    {kColumnKeywordOrZero, kTypeAttackKind, &kAttackKindKeywords},
    {kColumnKeywordOrZero, kTypeAttackElement, &kElementKeywords},
    {kColumnInt, kTypeAttackWords + 0, nullptr},
    {kColumnInt, kTypeAttackWords + 1, nullptr},
    {kColumnInt, kTypeAttackWords + 2, nullptr},
    {kColumnInt, kTypeAttackWords + 3, nullptr},
    {kColumnInt, kTypeAttackWords + 4, nullptr},
    {kColumnInt, kTypeAttackWords + 5, nullptr},
    {kColumnText, kTypeAttackSound, nullptr},
    {kColumnText, kTypeHitSound, nullptr},
    {kColumnText, kTypeLoopSound, nullptr},
    {kColumnInt, kTypeUnitWords + 0, nullptr},
    {kColumnInt, kTypeUnitWords + 1, nullptr},
    {kColumnInt, kTypeUnitWords + 2, nullptr},
    {kColumnInt, kTypeUnitWords + 3, nullptr},
    {kColumnInt, kTypeUnitWords + 4, nullptr},
    {kColumnInt, kTypeSpecialWords + 0, nullptr},
    {kColumnInt, kTypeSpecialWords + 1, nullptr},
    {kColumnInt, kTypeSpecialWords + 2, nullptr},
    {kColumnInt, kTypeSpecialWords + 3, nullptr},
};

// Each column entry names its target word, so position and word may differ: the 14th column goes
// to word 15 and the 15th to word 16, which passes over word 14. The count follows from the
// array's size, so a new entry needs no other change here.
int ReadTypeRecord(char** cursor, const SimTableFile& file, UnitType* type, const UnitType& defaults) {
  return TableReadColumns(cursor, file, kTypeColumns, sizeof kTypeColumns / sizeof kTypeColumns[0], type->word,
                          defaults.word);
}

}  // namespace

int TypeDataLoad() {
  // The class column is looked up in gClassKeywords, so the keywords are refreshed before the
  // first row is read.
  ClassKeywordsRefresh();
  if (LoadSimTable("TYPE.CSV", &gUnitTypeFile, &gUnitTypes, &gTypeDefaults, ReadTypeRecord)) return 1;
  return ErrorMessage("TypeDataLoad", "キャラクターデータの読み込みに失敗しました。");
}

const char* UnitTypeText(const UnitType* type, int word) { return SimRecordText(gUnitTypeFile, type, word); }
