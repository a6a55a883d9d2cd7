#pragma once
// Turns a BarrageProfile into a BarrageTemplate once and caches it. Compiling
// only parses and links: it evaluates no number and draws no random value.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "barrage/barrage_profile.h"
#include "barrage/barrage_template.h"

namespace qv {

// A profile that cannot be compiled: the field path and what was wrong.
class BarrageCompileError : public std::runtime_error {
 public:
  BarrageCompileError(std::string path, std::string problem)
      : std::runtime_error(path + ": " + problem), path_(std::move(path)) {}
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

class BarrageCompiler {
 public:
  using TemplatePtr = std::shared_ptr<const BarrageTemplate>;

  // CompileEx(profile, true).
  TemplatePtr Compile(const std::shared_ptr<const BarrageProfile>& profile);
  // The template, or null for an absent profile or one that does not compile
  // (logged with the field path; nothing is cached for it). With useCache the
  // same loaded profile gives the same template back.
  TemplatePtr CompileEx(const std::shared_ptr<const BarrageProfile>& profile, bool useCache);
  void ClearCache();
  std::size_t CacheSize() const { return compiledCache_.size(); }

  // The steps, public for the tools and tests. They throw BarrageCompileError.
  static std::shared_ptr<BarrageTemplate> CompileProfile(const BarrageProfile& profile);
  static std::vector<EmitterEventGroupTemplate> CompileEmitterEventGroups(
      const std::vector<EmitterEventGroupData>& groups, const std::string& path);
  static BulletTemplate CompileBullet(const BulletData& data, const std::string& path);
  static void ParseRandomBulletStr(const std::optional<std::string>& text, StyleList& styles, ColorList& colors,
                                   const std::string& path);
  static std::vector<DropItemTemplate> CompileDropItems(const std::vector<DropItemData>& items,
                                                        const std::string& path);
  static std::vector<EnemyDeadEventTemplate> CompileDeadEvents(const std::vector<EnemyDeadEventData>& events);
  static std::vector<BulletEventGroupTemplate> CompileBulletEventGroups(const std::vector<BulletEventGroupData>& groups,
                                                                        const std::string& path);

 private:
  struct Entry {
    std::weak_ptr<const BarrageProfile> source;
    TemplatePtr compiled;
  };
  // Keyed by asset name and the loaded object's identity; the weak source
  // guards against a new profile that happens to reuse a freed address.
  std::map<std::string, Entry> compiledCache_;
};

}  // namespace qv
