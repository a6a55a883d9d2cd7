#pragma once
// The records screen: for one character and one difficulty at a time, the
// ten best scores, the play statistics, and page by page (ten cards a page)
// the spell cards of that pair with how often each was captured and tried.
// Left and right change the character, up and down the difficulty, Z or
// submit steps scores -> card pages -> scores; cancel reaches the screen
// through the selected close button. The on-screen buttons do the same on
// the touch scheme. It reads the save and the catalog and changes nothing.
// Fades and row slides run on scaled time.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/player_save_data.h"
#include "data/spell_card_catalog.h"
#include "engine/behaviour.h"
#include "engine/math_types.h"
#include "engine/object.h"
#include "engine/tween/tween.h"
#include "stg/game_types.h"

namespace eng {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace eng

namespace qv {

class MenuButton;
class PlayerSaveStore;

// The row date: the stored wall clock broken down as it stands, never
// shifted by the local zone ("yyyy/MM/dd  HH:mm").
std::string RecordDateText(std::int64_t timestamp);

class Qvn_PlayerData_PlaneNameBar : public eng::Behaviour {
 public:
  eng::Ref<eng::Image> img_name, img_rank;
  std::vector<std::shared_ptr<eng::Sprite>> nameSprites;  // PlayerCharacter order
  std::vector<std::shared_ptr<eng::Sprite>> rankSprites;  // Easy, Normal, Hard, Lunatic, Extra

  void SetCharacter(PlayerCharacter character);
  void SetDifficulty(GameRank rank);
};

class Qvn_PlayerData_PlayInfoBar : public eng::Behaviour {
 public:
  eng::Ref<eng::Text> lb_PlayCount, lb_PlayTime, lb_ClearCount, lb_ClearCount_NoContinue;

  // Null: a pair never played.
  void SetPlayInfo(const PlayInfoData* info);
};

class Qvn_PlayerData_ScoreItem : public eng::Behaviour {
 public:
  struct ScoreItemComponents {
    eng::Ref<eng::Text> lb_index, lb_playerName, lb_score, lb_date, lb_stageProgress;
  };
  struct SpellItemComponents {
    eng::Ref<eng::Text> lb_index, lb_spellName, lb_spellPlayInfo;
  };

  eng::Ref<eng::Transform> contentRoot;
  eng::Ref<eng::GameObject> scoreRoot, spellRoot;
  ScoreItemComponents scoreComponents;
  SpellItemComponents spellComponents;
  eng::Vec3 showStartPos{0.0f};

  static const eng::Color kCapturedColor;
  static const eng::Color kNotCapturedColor;

  void SetScore(int number, const ScoreRankData* record);
  // Null: a card never met, shown as question marks.
  void SetSpell(int number, const SpellPlayInfoData* record);
  void SetVisible(bool visible);
  void SetScoreColor(const eng::Color& color);

 private:
  // The content shown with the score layout or the spell card one.
  void ShowLayout(bool score);
};

class Qvn_PlayerData_ScoreList : public eng::Behaviour {
 public:
  static constexpr int kRowCount = 10;
  static constexpr float kSlideTime = 0.4f;

  // Makes one row under the holder.
  std::function<Qvn_PlayerData_ScoreItem*(eng::GameObject* holder)> itemPF;
  eng::Ref<eng::Transform> itemHolder;
  eng::Color topColor = eng::Color::White();
  eng::Color bottomColor = eng::Color::White();

  void InitOnce();
  int RowCount() const { return kRowCount; }
  Qvn_PlayerData_ScoreItem* Row(int index) const;
  // Highest first; rows past the end show dashes.
  void ShowScores(const std::vector<ScoreRankData>& records);
  // One record per card of the page (null: never met); the rows after them hide.
  void ShowSpells(const std::vector<const SpellPlayInfoData*>& records, int pageStart);
  bool IsSliding() const { return slide_.IsActive(); }

 protected:
  void OnDisable() override;

 private:
  void PlayRowAnimation();
  bool initialised_ = false;
  std::vector<eng::Ref<Qvn_PlayerData_ScoreItem>> rows_;
  eng::Tween slide_;
};

class Qvn_PlayerDataMenuCtrl : public eng::Behaviour {
 public:
  enum class ListMode { Score = 0, SpellCard = 1 };
  static constexpr float kFadeTime = 0.4f;

  eng::Ref<Qvn_PlayerData_PlaneNameBar> planeNameBar;
  eng::Ref<Qvn_PlayerData_ScoreList> scoreList;
  eng::Ref<Qvn_PlayerData_PlayInfoBar> playInfoBar;
  eng::Ref<eng::CanvasGroup> rootCanvasGroup;
  eng::Ref<MenuButton> btn_close;
  eng::Ref<eng::Button> btn_NameLeft, btn_NameRight, btn_RankLeft, btn_RankRight, btn_Switch;

  // The card keys of a pair; the catalog's unless a test puts its own list in.
  std::function<const SpellCardCatalog::KeyList&(GameRank, PlayerCharacter)> cardIds =
      [](GameRank r, PlayerCharacter c) -> const SpellCardCatalog::KeyList& {
    return SpellCardCatalog::GetSpellCardIds(r, c);
  };

  void Open(std::function<void()> back);
  void Close(bool animated);
  bool IsBusy() const { return isBusy_; }
  bool CanOperate() const { return !isBusy_; }

  void NextCharacter();
  void PreviousCharacter();
  void NextDifficulty();
  void PreviousDifficulty();
  void SwitchPage();
  void Refresh();
  void RefreshList();
  void OnCloseCancel();
  void ResetSelection();

  PlayerCharacter GetCharacter() const { return character_; }
  GameRank GetDifficulty() const { return difficulty_; }
  ListMode GetListMode() const { return listMode_; }
  int GetPageStart() const { return pageStart_; }

 protected:
  void Awake() override;
  void Update() override;
  // A screen closed mid-fade must not stay busy.
  void OnDisable() override;

 private:
  void Hook();
  void ChangeTo(PlayerCharacter c, GameRank r);
  void EndFade(bool hide);
  const PlayerSaveStore* Store() const;

  bool hooked_ = false;
  bool isBusy_ = false;
  PlayerCharacter character_ = PlayerCharacter::Velda;
  GameRank difficulty_ = GameRank::Normal;
  ListMode listMode_ = ListMode::Score;
  int pageStart_ = 0;
  std::function<void()> onBack_;
  eng::Tween fade_;
};

}  // namespace qv
