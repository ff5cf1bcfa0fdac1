#include "engine/assets/TemplateBuilder.h"

#include <algorithm>

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace qv {
namespace {
void ReportOnce(const TemplateObject& o, const TemplateField& f, const std::string& what) {
    if (f.reported)
        return;
    f.reported = true;
    Log::Warning("Template '" + o.source + "', object '" + o.path + "': " + what);
}
}  // namespace

TemplateBuilder::TemplateBuilder(const Template& tmpl, World& world, GameObject* parent,
                                 bool holdRootsInactive)
    : tmpl(tmpl),
      world(world),
      parent(parent),
      hadParent(parent != nullptr),
      holdRoots(holdRootsInactive),
      total(tmpl.ObjectCount()),
      created(std::size_t(tmpl.ObjectCount())) {}

int TemplateBuilder::Build(int maxObjects) {
    const auto& objects = tmpl.Objects();
    int made_now = 0;
    while (next < total && made_now < maxObjects) {
        const int index = next++;
        const TemplateObject& o = objects[std::size_t(index)];
        GameObject* under = nullptr;
        if (o.parent >= 0) {
            under = created[std::size_t(o.parent)].Get();
            if (!under)
                continue;  // its parent went away while the build was spread over frames
        } else if (hadParent) {
            under = parent.Get();
            if (!under)
                continue;
        }
        // A parent that is being destroyed still takes children; they go with it at frame end.
        GameObject* go = world.CreateObject(o.name, under);
        created[std::size_t(index)] = Ref<GameObject>(go);
        ++made_now;
        go->SetLayer(o.layer);
        Transform& t = go->GetTransform();
        t.SetLocalPosition(o.position);
        t.SetLocalRotation(o.rotation);
        t.SetLocalScale(o.scale);
        // Inactive before any component arrives, so that none of them wakes.
        if ((holdRoots && o.parent < 0) || !o.active)
            go->SetActive(false);

        for (const TemplateComponent& tc : o.components) {
            std::unique_ptr<Component> c = tc.type->create();
            if (!c)
                continue;
            void* fieldObject = tc.type->fieldObject(c.get());
            bool hasRefs = false;
            for (const TemplateField& f : tc.fields) {
                if (f.isRef) {
                    hasRefs = true;
                    continue;
                }
                // The compiler checked the value against the same rules; a refusal here means the
                // table and the compiler disagree, which is worth one line, not one per instance.
                if (!f.field->set(fieldObject, f.value))
                    ReportOnce(o, f, "field '" + tc.type->name + "." + f.field->name + "' refused its value");
            }
            if (!tc.enabled)
                c->SetEnabled(false);
            Component* raw = go->AddComponent(std::move(c));
            if (hasRefs)
                made.push_back(Made{Ref<Component>(raw), fieldObject, &tc, index});
        }
    }
    return made_now;
}

void TemplateBuilder::ResolveReferences() {
    const auto& objects = tmpl.Objects();
    for (const Made& m : made) {
        Component* c = m.component.Get();
        if (!c)
            continue;
        const TemplateObject& owner = objects[std::size_t(m.objectIndex)];
        for (const TemplateField& f : m.source->fields) {
            if (!f.isRef)
                continue;
            const FieldInfo& info = *f.field;
            // Clearing first: a list appends, and a null reference is a choice the file made.
            info.set(m.fieldObject, FieldValue(std::monostate{}));
            for (int target : f.targets) {
                GameObject* go = (target >= 0 && target < int(created.size()))
                                     ? created[std::size_t(target)].Get()
                                     : nullptr;
                if (!go)
                    continue;  // the target was destroyed during a spread-out build
                if (!info.setRef(m.fieldObject, go))
                    ReportOnce(owner, f,
                               "field '" + m.source->type->name + "." + info.name + "': reference '" +
                                   f.refText + "' names object '" + go->Name() + "', which has no " +
                                   info.refType + " component");
            }
        }
    }
}

void TemplateBuilder::ActivateRoots() {
    if (!holdRoots)
        return;
    const auto& objects = tmpl.Objects();
    for (int i = 0; i < total; ++i) {
        const TemplateObject& o = objects[std::size_t(i)];
        if (o.parent >= 0 || !o.active)
            continue;
        if (GameObject* go = created[std::size_t(i)].Get())
            go->SetActive(true);
    }
}

std::vector<GameObject*> TemplateBuilder::Roots() const {
    std::vector<GameObject*> out;
    const auto& objects = tmpl.Objects();
    for (int i = 0; i < next; ++i)
        if (objects[std::size_t(i)].parent < 0)
            out.push_back(created[std::size_t(i)].Get());
    return out;
}

}  // namespace qv
