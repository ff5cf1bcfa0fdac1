#pragma once

namespace quorvex {

/// Base of an interface that one live object installs for the others to call, so that a lower
/// layer can reach a higher one without including it:
///   class IUIBlack : public InstalledService<IUIBlack> { ... virtual calls with defaults ... };
///   IUIBlack::SetCurrent(this);  // in the implementation's Awake
///   IUIBlack::Get().PlayBlack(done);
/// The slot is one static per interface, not owned: the implementation clears it
/// (SetCurrent(nullptr)) before it dies. Main thread only.
template <class I>
class InstalledService {
  public:
    /// The installed implementation, or a built-in one whose calls keep their harmless defaults.
    /// Never null. Only for an interface that can be default-constructed.
    static I& Get() {
        static I defaults;
        return current ? *current : defaults;
    }
    /// Installs `service` (null: back to the built-in one); the caller clears it before it dies.
    static void SetCurrent(I* service) { current = service; }
    /// The installed implementation, or null.
    static I* Current() { return current; }

  private:
    static inline I* current = nullptr;
};

}  // namespace quorvex
