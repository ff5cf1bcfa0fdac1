#pragma once
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"

namespace qv {

/// What the registry knows of one component type: how to make one and which fields it has.
struct ComponentTypeInfo {
    std::string name;                                    ///< T::StaticTypeName()
    std::function<std::unique_ptr<Component>()> create;  ///< a fresh, unattached component
    /// The object the field table's setters expect (the T inside the Component). Use it, never a
    /// plain cast of the Component pointer: the field setters cast from void* to T*.
    std::function<void*(Component*)> fieldObject;
    const FieldTable* fields = nullptr;   ///< never null (empty for field-less types)
    std::type_index type = typeid(void);  ///< the C++ type, to spot name clashes
};

/// The table of component types that templates can create by name. Main thread only.
///
/// Registration is explicit: each folder of the game has one registration function that calls
/// Register<T>() for its types, and start-up calls them all before the first template loads (see
/// docs/templates.md, "How to add a component type"). There is deliberately no self-registering
/// static object: the linker drops object files of a static library that nothing references,
/// and their registrations would silently vanish with them.
class ComponentRegistry {
  public:
    /// Registers T under T::StaticTypeName() with its field table (FieldTable::Of<T>() when T has
    /// `static void DescribeFields(FieldTableBuilder<T>&)`, else an empty table). Registering the
    /// same type again is a harmless no-op (returns true); another type under a taken name is
    /// refused with an error line and returns false (the first one stays).
    template <class T>
    static bool Register() {
        static_assert(std::is_base_of_v<Component, T>, "T must be a Component");
        static_assert(std::is_default_constructible_v<T>, "templates create components without arguments");
        ComponentTypeInfo info;
        info.name = T::StaticTypeName();
        info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        info.fieldObject = [](Component* c) -> void* { return static_cast<T*>(c); };
        if constexpr (requires(FieldTableBuilder<T> & b) { T::DescribeFields(b); }) {
            info.fields = &FieldTable::Of<T>();
        } else {
            static const FieldTable empty = [] {
                FieldTable t;
                t.typeName = T::StaticTypeName();
                return t;
            }();
            info.fields = &empty;
        }
        info.type = std::type_index(typeid(T));
        return Register(std::move(info));
    }

    /// Registers several types at once (a folder's registration function in one line):
    ///   qv::ComponentRegistry::RegisterAll<Ladder, Spinner, LevelFinish>();
    /// Every type is tried; true when all of them registered.
    template <class... Ts>
    static bool RegisterAll() {
        return (Register<Ts>() & ...);
    }

    /// Registers a type described by hand (tests, generated types). Same rules as Register<T>();
    /// `info.name`, `info.create`, `info.fieldObject` and `info.fields` must all be set, else the
    /// entry is refused with an error line.
    static bool Register(ComponentTypeInfo info);

    /// The type registered as `name` (exact, case-sensitive), or null. The pointer stays valid for
    /// the rest of the run (entries are never removed).
    static const ComponentTypeInfo* Find(std::string_view name);

    /// A new, unattached component of the type registered as `name`, or null (with a warning)
    /// when no such type is registered. Attach it with GameObject::AddComponent.
    static std::unique_ptr<Component> Create(std::string_view name);

    /// Every registered name, sorted (for the level checker and log hints).
    static std::vector<std::string> Names();

    /// Grows by one with every new registration. Template caches compare it to know that a
    /// template parsed earlier may have dropped a component type that exists now.
    static std::uint64_t Generation();
};

}  // namespace qv
