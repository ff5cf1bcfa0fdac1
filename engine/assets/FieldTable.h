#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace qv {

/// What a settable field holds. One table per type serves the template loader (JSON values)
/// and the CSV loader (cell texts); see docs/templates.md.
enum class FieldKind {
    Int,            ///< int (32-bit)
    Float,          ///< float
    Bool,           ///< bool
    Text,           ///< std::string (empty when unset)
    OptionalText,   ///< std::optional<std::string>: "no text" is distinct from the empty text
    Enum,           ///< an enum registered with DescribeEnum
    Vec3,           ///< glm::vec3
    Color,          ///< glm::vec4 (r, g, b, a in 0..1)
    IntList,        ///< std::vector<int>
    FloatList,      ///< std::vector<float>
    TextList,       ///< std::vector<std::string>
    ObjectRef,      ///< Ref<GameObject> or Ref<SomeComponent>: resolved by the template loader
    ObjectRefList,  ///< std::vector<Ref<...>>
    Vec3List        ///< std::vector<glm::vec3> (authored point paths)
};

/// Human-readable kind name, for log lines ("int", "float", ...).
const char* FieldKindName(FieldKind kind);

/// Names and values of one enum type. Parse accepts a member name or a decimal number that is
/// one of the members' values.
struct EnumInfo {
    std::string typeName;
    std::vector<std::pair<std::string, int>> members;
    /// The value of a member name or number; nothing when neither matches.
    std::optional<int> Parse(std::string_view text) const;
    /// The member name of `value`, or nothing.
    const std::string* NameOf(int value) const;
};

/// A value on its way into or out of a field. Integers travel as int64 so that range checks
/// happen in the setter, not in the parser.
using FieldValue = std::variant<std::monostate, std::int64_t, double, bool, std::string, glm::vec3, glm::vec4,
                                std::vector<std::int64_t>, std::vector<double>, std::vector<std::string>,
                                std::vector<glm::vec3>>;

/// One settable field of a type.
struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    const EnumInfo* enumInfo = nullptr;  ///< for Enum
    std::string refType;                 ///< for refs: "GameObject" or the component's type name

    /// Puts the field back to the value a default-constructed object has.
    std::function<void(void* object)> reset;
    /// Stores `value`; false when the value does not fit the field (wrong kind, out of range,
    /// not finite, unknown enum number). The field is unchanged on false.
    std::function<bool(void* object, const FieldValue& value)> set;
    /// Reads the field (refs read as monostate).
    std::function<FieldValue(const void* object)> get;
    /// Refs only: points the field at `target` (for a component ref, the first component of the
    /// ref's type on `target`); false when `target` has no such component. Lists append.
    std::function<bool(void* object, GameObject* target)> setRef;

    /// Converts a text cell by the standard rules and stores it: text as is; int as decimal digits
    /// with an optional sign and surrounding white space, within 32 bits; float in C syntax, finite;
    /// bool as true/false/1/0; enum as a member name or number. False (field unchanged) on failure.
    bool SetFromText(void* object, std::string_view text) const;
};

/// The field table of one type: name lookup in declaration order.
class FieldTable {
  public:
    /// The table of T, built once from T::DescribeFields(FieldTableBuilder<T>&).
    template <class T>
    static const FieldTable& Of();

    /// The type name given by the builder.
    const std::string& TypeName() const { return typeName; }
    /// All fields, in declaration order.
    const std::vector<FieldInfo>& Fields() const { return fields; }
    /// The field named exactly `name` (case-sensitive), or null.
    const FieldInfo* Find(std::string_view name) const;

    std::string typeName;
    std::vector<FieldInfo> fields;
};

/// Parses an integer the way the tables write them: optional surrounding white space, optional
/// sign, decimal digits. Nothing on any other text or outside int64.
std::optional<std::int64_t> ParseInteger(std::string_view text);
/// Parses a finite float in C syntax (surrounding white space allowed). Nothing otherwise.
std::optional<double> ParseFloat(std::string_view text);

namespace detail {
template <class X>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
    using Target = U;
};
template <class X>
struct IsVector : std::false_type {};
template <class U>
struct IsVector<std::vector<U>> : std::true_type {
    using Elem = U;
};
template <class U>
GameObject* TargetFor(GameObject* target, U*& out) {
    if constexpr (std::is_same_v<U, GameObject>) {
        out = target;
    } else {
        out = target ? target->template GetComponent<U>() : nullptr;
    }
    return target;
}
template <class U>
std::string RefTypeName() {
    if constexpr (std::is_same_v<U, GameObject>)
        return "GameObject";
    else
        return U::StaticTypeName();
}
}  // namespace detail

/// Describes the fields of T. Used inside T::DescribeFields:
///   static void DescribeFields(qv::FieldTableBuilder<CharacterData>& b) {
///       b.Name("CharacterData").Field("ID", &CharacterData::ID).Field("m_Quality",
///       &CharacterData::m_Quality);
///   }
/// A derived component first calls its base's DescribeFields with the same builder.
template <class T>
class FieldTableBuilder {
  public:
    explicit FieldTableBuilder(FieldTable& table) : table(table) {}

    /// Sets the type name used in log lines.
    FieldTableBuilder& Name(std::string name) {
        table.typeName = std::move(name);
        return *this;
    }

    /// Adds a field; the kind follows from the member's type.
    template <class M, class C>
    FieldTableBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to T or one of its bases");
        FieldInfo f;
        f.name = std::move(name);
        f.reset = [member](void* o) {
            static const T fresh{};
            static_cast<T*>(o)->*member = fresh.*member;
        };
        Describe<M, C>(f, member);
        table.fields.push_back(std::move(f));
        return *this;
    }

  private:
    template <class M, class C>
    void Describe(FieldInfo& f, M C::*member);

    FieldTable& table;
};

template <class T>
const FieldTable& FieldTable::Of() {
    static const FieldTable table = [] {
        FieldTable t;
        FieldTableBuilder<T> b(t);
        T::DescribeFields(b);
        return t;
    }();
    return table;
}

template <class T>
template <class M, class C>
void FieldTableBuilder<T>::Describe(FieldInfo& f, M C::*member) {
    auto self = [member](void* o) -> M& { return static_cast<T*>(o)->*member; };
    auto cself = [member](const void* o) -> const M& { return static_cast<const T*>(o)->*member; };
    if constexpr (std::is_same_v<M, int>) {
        f.kind = FieldKind::Int;
        f.set = [self](void* o, const FieldValue& v) {
            const auto* i = std::get_if<std::int64_t>(&v);
            if (!i || *i < INT32_MIN || *i > INT32_MAX)
                return false;
            self(o) = static_cast<int>(*i);
            return true;
        };
        f.get = [cself](const void* o) { return FieldValue(std::int64_t(cself(o))); };
    } else if constexpr (std::is_same_v<M, float>) {
        f.kind = FieldKind::Float;
        f.set = [self](void* o, const FieldValue& v) {
            double d;
            if (const auto* x = std::get_if<double>(&v))
                d = *x;
            else if (const auto* i = std::get_if<std::int64_t>(&v))
                d = double(*i);
            else
                return false;
            if (!(d > -3.0e38 && d < 3.0e38))
                return false;  // rejects NaN, infinities and float overflow
            self(o) = static_cast<float>(d);
            return true;
        };
        f.get = [cself](const void* o) { return FieldValue(double(cself(o))); };
    } else if constexpr (std::is_same_v<M, bool>) {
        f.kind = FieldKind::Bool;
        f.set = [self](void* o, const FieldValue& v) {
            const auto* b = std::get_if<bool>(&v);
            if (!b)
                return false;
            self(o) = *b;
            return true;
        };
        f.get = [cself](const void* o) { return FieldValue(cself(o)); };
    } else if constexpr (std::is_same_v<M, std::string>) {
        f.kind = FieldKind::Text;
        f.set = [self](void* o, const FieldValue& v) {
            const auto* s = std::get_if<std::string>(&v);
            if (!s)
                return false;
            self(o) = *s;
            return true;
        };
        f.get = [cself](const void* o) { return FieldValue(cself(o)); };
    } else if constexpr (std::is_same_v<M, std::optional<std::string>>) {
        f.kind = FieldKind::OptionalText;
        f.set = [self](void* o, const FieldValue& v) {
            if (std::holds_alternative<std::monostate>(v)) {
                self(o).reset();
                return true;
            }
            const auto* s = std::get_if<std::string>(&v);
            if (!s)
                return false;
            self(o) = *s;
            return true;
        };
        f.get = [cself](const void* o) {
            const auto& s = cself(o);
            return s ? FieldValue(*s) : FieldValue(std::monostate{});
        };
    } else if constexpr (std::is_enum_v<M>) {
        f.kind = FieldKind::Enum;
        const EnumInfo* info = &DescribeEnum(static_cast<M*>(nullptr));
        f.enumInfo = info;
        f.set = [self, info](void* o, const FieldValue& v) {
            std::optional<int> value;
            if (const auto* i = std::get_if<std::int64_t>(&v)) {
                if (*i >= INT32_MIN && *i <= INT32_MAX && info->NameOf(int(*i)))
                    value = int(*i);
            } else if (const auto* s = std::get_if<std::string>(&v)) {
                value = info->Parse(*s);
            }
            if (!value)
                return false;
            self(o) = static_cast<M>(*value);
            return true;
        };
        f.get = [cself](const void* o) { return FieldValue(std::int64_t(cself(o))); };
    } else if constexpr (std::is_same_v<M, glm::vec3> || std::is_same_v<M, glm::vec4>) {
        f.kind = std::is_same_v<M, glm::vec3> ? FieldKind::Vec3 : FieldKind::Color;
        f.set = [self](void* o, const FieldValue& v) {
            const auto* x = std::get_if<M>(&v);
            if (!x)
                return false;
            for (int i = 0; i < M::length(); ++i)
                if (!((*x)[i] > -3.0e38f && (*x)[i] < 3.0e38f))
                    return false;
            self(o) = *x;
            return true;
        };
        f.get = [cself](const void* o) { return FieldValue(cself(o)); };
    } else if constexpr (std::is_same_v<M, std::vector<int>>) {
        f.kind = FieldKind::IntList;
        f.set = [self](void* o, const FieldValue& v) {
            const auto* x = std::get_if<std::vector<std::int64_t>>(&v);
            if (!x)
                return false;
            std::vector<int> out;
            for (auto i : *x) {
                if (i < INT32_MIN || i > INT32_MAX)
                    return false;
                out.push_back(int(i));
            }
            self(o) = std::move(out);
            return true;
        };
        f.get = [cself](const void* o) {
            std::vector<std::int64_t> out(cself(o).begin(), cself(o).end());
            return FieldValue(std::move(out));
        };
    } else if constexpr (std::is_same_v<M, std::vector<float>>) {
        f.kind = FieldKind::FloatList;
        f.set = [self](void* o, const FieldValue& v) {
            const auto* x = std::get_if<std::vector<double>>(&v);
            if (!x)
                return false;
            std::vector<float> out;
            for (double d : *x) {
                if (!(d > -3.0e38 && d < 3.0e38))
                    return false;
                out.push_back(float(d));
            }
            self(o) = std::move(out);
            return true;
        };
        f.get = [cself](const void* o) {
            std::vector<double> out(cself(o).begin(), cself(o).end());
            return FieldValue(std::move(out));
        };
    } else if constexpr (std::is_same_v<M, std::vector<glm::vec3>>) {
        f.kind = FieldKind::Vec3List;
        f.set = [self](void* o, const FieldValue& v) {
            const auto* x = std::get_if<std::vector<glm::vec3>>(&v);
            if (!x)
                return false;
            for (const glm::vec3& p : *x)
                for (int i = 0; i < 3; ++i)
                    if (!(p[i] > -3.0e38f && p[i] < 3.0e38f))
                        return false;
            self(o) = *x;
            return true;
        };
        f.get = [cself](const void* o) { return FieldValue(cself(o)); };
    } else if constexpr (std::is_same_v<M, std::vector<std::string>>) {
        f.kind = FieldKind::TextList;
        f.set = [self](void* o, const FieldValue& v) {
            const auto* x = std::get_if<std::vector<std::string>>(&v);
            if (!x)
                return false;
            self(o) = *x;
            return true;
        };
        f.get = [cself](const void* o) { return FieldValue(cself(o)); };
    } else if constexpr (detail::IsRef<M>::value) {
        using U = typename detail::IsRef<M>::Target;
        f.kind = FieldKind::ObjectRef;
        f.refType = detail::RefTypeName<U>();
        f.set = [self](void* o, const FieldValue& v) {
            if (!std::holds_alternative<std::monostate>(v))
                return false;
            self(o).Reset();
            return true;
        };
        f.get = [](const void*) { return FieldValue(std::monostate{}); };
        f.setRef = [self](void* o, GameObject* target) {
            U* found = nullptr;
            detail::TargetFor<U>(target, found);
            if (!found)
                return false;
            self(o) = Ref<U>(found);
            return true;
        };
    } else if constexpr (detail::IsVector<M>::value &&
                         detail::IsRef<typename detail::IsVector<M>::Elem>::value) {
        using U = typename detail::IsRef<typename detail::IsVector<M>::Elem>::Target;
        f.kind = FieldKind::ObjectRefList;
        f.refType = detail::RefTypeName<U>();
        f.set = [self](void* o, const FieldValue& v) {
            if (!std::holds_alternative<std::monostate>(v))
                return false;
            self(o).clear();
            return true;
        };
        f.get = [](const void*) { return FieldValue(std::monostate{}); };
        f.setRef = [self](void* o, GameObject* target) {
            U* found = nullptr;
            detail::TargetFor<U>(target, found);
            if (!found)
                return false;
            self(o).push_back(Ref<U>(found));
            return true;
        };
    } else {
        static_assert(sizeof(M) == 0, "field type not supported by FieldTable");
    }
}

}  // namespace qv
