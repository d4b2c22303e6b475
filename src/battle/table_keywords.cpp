/*
 * Builds the keyword tables that turn words in the game's data tables into numbers. A table is one
 * string of equally wide entries, so a name's position in its list is its number: adding, removing
 * or reordering names changes the meaning of stored values. MakeTable lays the entries out and
 * KeywordEntry cuts one out again without its padding.
 */
#include "battle/table_keywords.h"

#include <cstring>
#include <initializer_list>

#include "base/format_keys.h"

namespace {

constexpr char kWideSpace[] = "　";  // two bytes in Shift-JIS

// Lays the names end to end, each padded to width: an odd remainder takes one ASCII space first,
// the rest full-width spaces. A name longer than width would break every later boundary, which the
// tests catch by the table's size.
KeywordTable MakeTable(std::initializer_list<const char*> names, int width) {
  KeywordTable table{std::string(), width, static_cast<int>(names.size())};
  for (const char* name : names) {
    // Widths count bytes. In a 30-byte entry "-" leaves 29, so one ASCII space comes first and 14
    // full-width spaces fill the rest; without it the two-byte steps would end at 31.
    std::string entry(name);
    if (entry.size() < static_cast<size_t>(width) && (width - entry.size()) % 2) entry += ' ';
    while (entry.size() < static_cast<size_t>(width)) entry += kWideSpace;
    table.text += entry;
  }
  return table;
}

// The class table with the names of classes 49, 50 and 60 from name(class).
KeywordTable ClassTable(const char* (*name)(int)) {
  return MakeTable(
    {"-", "パラディン", "セリスター", "ソーサラー", "ヒーラー", "ファイター", "サモナー", "バード", "賢者",
     "アーチャー", "ドラゴン", "獣人", "盗賊", "マスコット", "ワイルドボア", "ワイルドボアリーダー", "オーク",
     "オークチーフテン", "コボルド", "コボルドリーダー", "下級衛兵（剣）", "下級衛兵（槍）", "下級衛兵（弓）",
     "下級衛兵（魔法）", "近衛兵（剣）", "近衛兵（槍）", "近衛兵（魔法）", "傭兵（トロール）", "節制の神の代行者",
     "デスストーカー", "ゴライアスピンクフット", "サンドワーム", "イフリート", "山賊", "ウルフ", "トロル",
     "ブリッジトロル", "狂信徒", "神官", "神官（代行者）", "衛兵", "マグマ人間（仮名）", "ウィルオーウィプス",
     "炎面イフリート", "正義の神の代行者", "アイスウルフ", "アイス人間（仮名）", "アイスコボルド",
     "賢明の神の代行者",
     name(49), name(50), "天界の衛兵", "巨人族（ザコ）", "巨人族", "子鬼", "リーダー", "天使",
     "植物のツタ", "中ボス", "ラスボス", name(60), "村人", "宝箱", "中ボス２", "中ボス３", "中ボス４"},
    30);
}

}  // namespace

// Not const, unlike the other tables, because ClassKeywordsRefresh replaces it whole. Both
// versions have the same width and count, so class numbers hold across the change.
KeywordTable gClassKeywords = ClassTable(WithheldClassStandIn);

void ClassKeywordsRefresh() { gClassKeywords = ClassTable(WithheldClassName); }

const KeywordTable kElementKeywords = MakeTable({"無", "土", "風", "火", "水", "雷", "全", "宝", "人"}, 2);

const KeywordTable kTargetShapeKeywords =
    MakeTable({"無指定", "隣接敵一", "範囲上敵一", "四方中一", "射程上敵一", "味方中一", "隣接倒味方一", "隣接宝一",
               "四方中空一", "全面範囲", "音射程上敵一", "範囲上味方一"},
              12);

const KeywordTable kAttackKindKeywords = MakeTable({"無", "歌", "神力", "魔法"}, 4);

// The status window indexes its own list, kSkillKindNames, with these numbers, so the two must
// keep the same order.
const KeywordTable kSkillKindKeywords =
    MakeTable({"無指定", "攻撃", "支援攻撃", "支援補助", "回復", "召喚", "罠", "支援罠"}, 8);

// The width must hold the longest name: "クリムゾンスラッシュ例外" has twelve two-byte characters and fills
// the 24 bytes exactly.
const KeywordTable kSkillSpecialKeywords = MakeTable(
    {"無指定", "防御無効", "攻撃移動", "音波攻撃", "条件付混乱", "魅了", "睡眠", "混乱", "毒", "盲目", "麻痺",
     "グラヴィス例外", "スキュービ例外", "プロヴォーグ例外", "レクイーエ例外", "プレーリュ例外", "ベールク例外",
     "エコーズ例外", "プロテク例外", "ホスピル例外", "スピーロ例外", "ヘルサラ例外", "リザレク例外",
     "アニマート例外", "召喚Ａ", "召喚Ｅ", "足止め", "落とし穴", "宝罠解除", "罠解除", "自己ダメージ",
     "クリムゾンスラッシュ例外", "スキル回復例外"},
    24);

const KeywordTable kSkillAreaKeywords =
    MakeTable({"無指定", "指定", "一方向上敵", "一方向射上敵", "前方三箇所上敵", "四方上敵", "範囲上敵",
               "音範囲上自以外", "範囲上全", "自分", "範囲上味方", "隣接上味方", "罠", "全面範囲", "音範囲上味方",
               "音範囲上敵"},
              14);

const KeywordTable kSkillUserKeywords = MakeTable(
    {"無", "戦士", "弓", "罠", "詩人", "召１", "召２", "支援", "回復", "魔火", "魔風", "魔土", "魔雷", "魔水", "魔全"}, 4);

// An index outside the table gives an empty string. Otherwise entry 2 of a 4-byte table is bytes 8
// to 11, returned as a copy that outlives a refresh.
std::string KeywordEntry(const KeywordTable& table, int index) {
  if (index < 0 || index >= table.count) return std::string();
  std::string entry = table.text.substr(static_cast<size_t>(index) * table.width, table.width);
  // Padding comes off in the reverse of the order MakeTable added it: full-width spaces first,
  // then the ASCII space they would otherwise hide.
  const size_t wide = std::strlen(kWideSpace);
  while (entry.size() >= wide && entry.compare(entry.size() - wide, wide, kWideSpace) == 0) entry.resize(entry.size() - wide);
  while (!entry.empty() && entry.back() == ' ') entry.pop_back();
  return entry;
}
