#pragma once
// GameContext: the factories and the barrage compiler. Published once by the
// boot loader; they live for the whole process. Main thread only.

namespace qv {
class SharedEffectTemplates;
class BulletFactory;
class BarrageCompiler;
class EmitterFactory;
class EffectFactory;
class EnemyFactory;
class ItemFactory;
class MyPlaneFactory;
}  // namespace qv

namespace qv::GameContext {

inline SharedEffectTemplates* sharedEffectTemplates = nullptr;
inline BulletFactory* bulletFactory = nullptr;
inline BarrageCompiler* barrageCompiler = nullptr;
inline EmitterFactory* emitterFactory = nullptr;
inline EffectFactory* effectFactory = nullptr;
inline EnemyFactory* enemyFactory = nullptr;
inline ItemFactory* itemFactory = nullptr;
inline MyPlaneFactory* myPlaneFactory = nullptr;

}  // namespace qv::GameContext
