#pragma once
// One persistent manager component per type. The instance is found in the
// loaded scenes or made on a new object "[TypeName]"; it is initialised once
// and survives scene loads. Once any component of the type has been destroyed
// the type stays dead: GetInstance returns null for the rest of the process.
// Main thread only.

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/app.h"
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace qv {

namespace detail {
// "qv::GameSystem" -> "GameSystem".
inline std::string SimpleTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  if (auto lt = name.find('<'); lt != std::string::npos) name.erase(lt);
  if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}
}  // namespace detail

template <typename T>
class SceneSingleton : public eng::Behaviour {
 public:
  // The registered instance, found or made on demand; null once the type has
  // been destroyed.
  static T* GetInstance() {
    ForgetAtEngineShutdown();
    if (destroyed_) return nullptr;
    if (!Alive(instance_.Get())) {
      T* found = eng::FindObjectOfType<T>();
      instance_ = found;
      if (!found) {
        eng::GameObject* go = eng::GameObject::Create(fmt::format("[{0}]", TypeName()));
        T* added = go->AddComponent<T>();  // its Awake registers and initialises it
        instance_ = added;
        added->InitOnce();  // in case Awake was held back by an activation batch
      } else {
        found->InitOnce();
      }
    }
    return instance_.Get();
  }

  // The registered instance or null; never searches, never creates and does
  // not look at the destroyed mark.
  static T* PeekInstance() {
    T* p = instance_.Get();
    return Alive(p) ? p : nullptr;
  }

  // True once any component of T has been destroyed.
  static bool IsTypeDestroyed() { return destroyed_; }

  // Tests only: forget the instance and the destroyed mark, as in a fresh
  // process (the engine test scope destroys every object when it ends).
  static void ResetTypeForTesting() {
    destroyed_ = false;
    instance_.Reset();
  }

  static const std::string& TypeName() {
    static const std::string name = detail::SimpleTypeName(typeid(T));
    return name;
  }

  void InitOnce() {
    if (initialised_) return;
    initialised_ = true;
    if (IsPersistent()) eng::DontDestroyOnLoad(GetGameObject());
    OnInit();
  }

  bool IsInitialised() const { return initialised_; }
  virtual bool IsPersistent() const { return true; }

 protected:
  SceneSingleton() = default;

  // Managers that override these call the base version.
  void Awake() override {
    ForgetAtEngineShutdown();
    T* current = instance_.Get();
    if (Alive(current) && current != this) {
      eng::Log::Warn("SceneSingleton: a second {0} on '{1}' stays inert; the registered one is on '{2}'", TypeName(),
                     GetGameObject()->GetName(), current->GetGameObject()->GetName());
      return;
    }
    instance_ = static_cast<T*>(this);
    InitOnce();
  }

  // Any destroyed component of T, registered or inert, marks the type.
  void OnDestroy() override {
    destroyed_ = true;
    initialised_ = false;
    instance_.Reset();
  }

  virtual void OnInit() = 0;

 private:
  static bool Alive(const T* p) { return p && !p->IsDestroying(); }

  // The destroyed mark lasts for one engine run: after shutdown (the end of
  // the process, or of one test's engine) the type may be made again.
  static void ForgetAtEngineShutdown() {
    static const bool installed = [] {
      eng::FrameHooks::Add(eng::FramePhase::Shutdown, [] { ResetTypeForTesting(); });
      return true;
    }();
    (void)installed;
  }

  static inline eng::Ref<T> instance_;
  static inline bool destroyed_ = false;
  bool initialised_ = false;
};

}  // namespace qv
