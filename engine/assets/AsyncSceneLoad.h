#pragma once
#include <memory>
#include <string>

namespace qv {

class GameObject;
class Template;
class TemplateBuilder;
class World;

/// A scene that builds in the background: each Step creates a fixed number of its objects
/// (inactive, so nothing of it runs yet), and once everything exists and activation is allowed,
/// the old scene is unloaded and the new one wakes (all its Awake/OnEnable run in that Step).
///
/// Progress follows the familiar convention: 0 → 0.9 while building, 0.9 while a fully built
/// scene waits for SetAllowSceneActivation(true), 1 once activated (IsDone). A scene file that
/// does not load ends the operation at once: IsDone and Failed are true, the old scene stays.
///
/// Usually made and stepped by SceneLoader::LoadSceneAsync; a caller may also make one and call
/// Step itself once per frame. Lifetime: the World must outlive every Step call. An operation
/// dropped before activation destroys what it had built.
class AsyncSceneLoad {
  public:
    /// Objects created per Step unless asked otherwise.
    static constexpr int kDefaultObjectsPerStep = 64;

    /// Prepares the load of the scene file `resourcePath` as scene `sceneId` of `world`. Nothing
    /// is read before the first Step. `objectsPerStep` below 1 counts as 1.
    AsyncSceneLoad(World& world, std::string resourcePath, int sceneId,
                   int objectsPerStep = kDefaultObjectsPerStep);
    ~AsyncSceneLoad();
    AsyncSceneLoad(const AsyncSceneLoad&) = delete;
    AsyncSceneLoad& operator=(const AsyncSceneLoad&) = delete;

    /// Does one frame's share: the first call reads and checks the file, each call creates up to
    /// objectsPerStep objects, the call after the last object resolves references, and a call
    /// with everything built and activation allowed activates the scene. No-op once done.
    void Step();

    /// 0..1, see the class comment.
    float Progress() const;
    /// True once the scene was activated, or the load failed.
    bool IsDone() const { return state == State::Done || state == State::Failed; }
    /// True when the scene file could not be loaded (one line was logged).
    bool Failed() const { return state == State::Failed; }

    /// Whether a fully built scene may activate. True by default; set it false to hold the
    /// finished scene back (Progress stays at 0.9) until the caller is ready.
    bool AllowSceneActivation() const { return allowActivation; }
    /// Changes the switch above; takes effect at the next Step.
    void SetAllowSceneActivation(bool allow) { allowActivation = allow; }

    /// The scene id the objects get.
    int SceneId() const { return sceneId; }
    /// The scene file's resource path.
    const std::string& ResourcePath() const { return path; }

  private:
    enum class State { NotStarted, Building, Built, Done, Failed };
    void Activate();

    World& world;
    std::string path;
    int sceneId = 0;
    int perStep = kDefaultObjectsPerStep;
    bool allowActivation = true;
    State state = State::NotStarted;
    std::shared_ptr<const Template> tmpl;
    std::unique_ptr<TemplateBuilder> builder;
};

}  // namespace qv
