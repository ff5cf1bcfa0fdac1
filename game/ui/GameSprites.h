#pragma once
#include <string>

#include <glm/vec4.hpp>

namespace quorvex {

/// The game's UI art: every sprite name the screens use (buttons, panels, titles, medals, marks,
/// switches and the icons — coin, key, lock, star, gear, cart, video, arrows, chest, crown, hand),
/// drawn as vector shapes in the look of the 3-D world (bright, chunky, a darker lower edge), and a
/// face icon for every character of the character table. Registered with the UI atlas once per
/// run (RegisterAll is cheap to call again). Main thread only.
class GameSprites {
  public:
    GameSprites() = delete;

    /// Registers every sprite (the character icons from the loaded character table).
    static void RegisterAll();

    // Palette shared by the screens' templates and code.
    static inline const glm::vec4 Ink{0.10f, 0.11f, 0.20f, 1.0f};     ///< outlines of text
    static inline const glm::vec4 Gold{1.00f, 0.80f, 0.16f, 1.0f};    ///< coins, crown, first
    static inline const glm::vec4 Sky{0.35f, 0.72f, 0.98f, 1.0f};     ///< menu backdrop
    static inline const glm::vec4 Cream{1.00f, 0.98f, 0.92f, 1.0f};   ///< panels
    static inline const glm::vec4 Red{0.95f, 0.30f, 0.26f, 1.0f};     ///< the main button
    static inline const glm::vec4 Green{0.30f, 0.80f, 0.30f, 1.0f};   ///< go on
    static inline const glm::vec4 Blue{0.22f, 0.56f, 0.95f, 1.0f};    ///< secondary
    static inline const glm::vec4 Purple{0.62f, 0.38f, 0.92f, 1.0f};  ///< video
    static inline const glm::vec4 Grey{0.62f, 0.64f, 0.68f, 1.0f};    ///< greyed

    /// A colour of its own for a name (the character icons), stable between runs.
    static glm::vec4 ColourFor(const std::string& name);

  private:
    static inline bool registered = false;
};

}  // namespace quorvex
