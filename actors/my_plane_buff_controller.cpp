/*
 * Runs one timed buff: a full gauge starts it, UpdateBuff counts its steps, and it ends through
 * ClearBuff, with AwardBuffBonus called first when it is to be paid. Ending a buff also resets the
 * star points. The buff's effects lie with the code that asks GetBuffType.
 */
#include "actors/my_plane_buff_controller.h"

#include "stg/game_context_plane.h"
#include "stg/my_plane_object.h"
#include "stg/player_status.h"
#include "stg/sound_effects.h"

namespace qv {

void MyPlaneBuffController::Awake() {
  gaugeHandler_ = GameEvents::StarGaugeFull.Add([this](const StarGaugeFullArgs&) {
    // Every controller hears the event; only the one on the current plane acts on it.
    MyPlaneObject* plane = GameContext::player.Get();
    if (plane && plane->buffController.Get() == this) StartBuff();
  });
}

// The handler holds a bare this, so it must not outlive the controller.
void MyPlaneBuffController::OnDestroy() { GameEvents::StarGaugeFull.Remove(gaugeHandler_); }

std::int32_t MyPlaneBuffController::DurationOf(StarBuffType type) {
  switch (type) {
    case StarBuffType::Red: return RedFrames;
    case StarBuffType::Green: return GreenFrames;
    case StarBuffType::Blue: return BlueFrames;
    default: return 0;
  }
}

void MyPlaneBuffController::StartBuff() {
  switch (PlayerStatus::starPointType) {
    case StarShardColor::Red: BeginBuff(StarBuffType::Red); break;
    case StarShardColor::Green: BeginBuff(StarBuffType::Green); break;
    case StarShardColor::Blue: BeginBuff(StarBuffType::Blue); break;
  }
  SoundEffects::QueueSE("se_focusrot");
  if (PlayerStatus::borderMax > 0) PlayerStatus::AddBorder();
}

void MyPlaneBuffController::BeginBuff(StarBuffType type) {
  // The same colour neither restarts nor extends the time; another colour replaces the running
  // buff without paying it.
  if (type == buffType_) return;
  elapsed_ = 0;
  buffType_ = type;
  duration_ = DurationOf(type);
}

void MyPlaneBuffController::UpdateBuff() {
  if (buffType_ == StarBuffType::None) return;
  if (++elapsed_ >= duration_) {
    // Paid before ClearBuff, which wipes the type the bonus depends on.
    AwardBuffBonus(buffType_);
    ClearBuff();
  }
}

void MyPlaneBuffController::AwardBuffBonus(StarBuffType type) {
  std::int64_t bonus = 0;
  switch (type) {
    case StarBuffType::Red: bonus = RedBonus; break;
    case StarBuffType::Green: bonus = GreenBonus; break;
    // A point value of 10000 pays 200000.
    case StarBuffType::Blue: bonus = std::int64_t(PlayerStatus::maxItemScore) * 20; break;
    default: return;
  }
  if (bonus <= 0) return;
  PlayerStatus::scoreRate += 0.1f;
  PlayerStatus::AddScore(bonus);
  SoundEffects::QueueSE("se_cardget");
}

void MyPlaneBuffController::ClearBuff() {
  if (buffType_ == StarBuffType::None) return;
  buffType_ = StarBuffType::None;
  PlayerStatus::ResetStarPoints();
  SoundEffects::QueueSE("ice005");
}

void MyPlaneBuffController::EndBuff(bool award) {
  if (buffType_ == StarBuffType::None) return;
  if (award) AwardBuffBonus(buffType_);
  ClearBuff();
}

void MyPlaneBuffController::AbsorbHit() {
  // Cleared first, so the hook already sees a controller without a buff.
  ClearBuff();
  if (onShieldSpent) onShieldSpent(this);
}

float MyPlaneBuffController::GetBuffProgress() const {
  return buffType_ == StarBuffType::None || duration_ <= 0 ? 0.0f : float(elapsed_) / float(duration_);
}

}  // namespace qv
