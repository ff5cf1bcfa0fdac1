#include "engine/core/TransformJournal.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace qv {

namespace {
// A reader that stopped reading (a renderer nobody draws with) must not make the journal grow
// without end: past this many entries the laggards are cut loose and look at everything once.
constexpr std::size_t kMaxEntries = std::size_t(1) << 18;
}  // namespace

TransformJournal::Reader::~Reader() {
    if (journal)
        journal->Detach(*this);
}

TransformJournal::~TransformJournal() {
    for (Reader* r : readers) {
        r->journal = nullptr;
        r->missed = true;
    }
}

void TransformJournal::Attach(Reader& reader) {
    if (reader.journal == this)
        return;
    if (reader.journal)
        reader.journal->Detach(reader);
    reader.journal = this;
    reader.next = base + entries.size();
    reader.missed = true;
    readers.push_back(&reader);
}

void TransformJournal::Detach(Reader& reader) {
    if (reader.journal != this)
        return;
    readers.erase(std::remove(readers.begin(), readers.end(), &reader), readers.end());
    reader.journal = nullptr;
    reader.missed = true;
    if (readers.empty()) {
        base += entries.size();
        entries.clear();
    } else {
        Compact();
    }
}

void TransformJournal::Note(Transform& t) {
    if (readers.empty())
        return;
    // Listed at an index no reader has reached yet: every reader will see it there.
    if (t.journalIndex > readMark)
        return;
    entries.push_back(&t);
    t.journalIndex = base + entries.size();
    if (entries.size() > kMaxEntries) {
        base += entries.size();
        entries.clear();
    }
}

void TransformJournal::Forget(const std::unordered_set<const GameObject*>& dead) {
    if (dead.empty())
        return;
    for (Transform*& t : entries)
        if (t && dead.count(&t->GetGameObject()))
            t = nullptr;
}

void TransformJournal::Compact() {
    const std::uint64_t end = base + entries.size();
    for (const Reader* r : readers)
        if (r->next < end)
            return;
    base = end;
    entries.clear();
}

}  // namespace qv
