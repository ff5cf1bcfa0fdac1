#pragma once

namespace qv {

class Camera;
class World;

/// A small finished-looking scene for showing the renderer: ground and road, a few coloured
/// obstacles, a capsule rider on a bike, hills in the distance, sky, sun with soft shadows, fog
/// and a dust emitter. The camera sits where the race camera does (33 units in front, 6.5 above
/// the rider, looking along +z). Used by the render tests and the render benchmark.
class DemoScene {
  public:
    /// Extra load for benchmarks: `extraProps` more boxes and cylinders behind the track.
    struct Options {
        bool particles = true;
        int extraProps = 0;
    };
    /// Builds the scene in `world` (component types need no registration) and returns its camera.
    static Camera* Build(World& world, const Options& options);
    /// Builds it with default options.
    static Camera* Build(World& world) { return Build(world, Options{}); }
};

}  // namespace qv
