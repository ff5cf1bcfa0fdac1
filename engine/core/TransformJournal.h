#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace qv {

class GameObject;
class Transform;

/// The transforms of one World that were set (pose, scale, parent) or whose object changed layer,
/// for systems that keep copies of many poses (the physics' static colliders, the renderer's
/// settled objects): they read what changed instead of visiting every object each frame. A noted
/// transform stands for its whole subtree, since every descendant's world pose moved with it.
///
/// Each system attaches a Reader and calls Read whenever it syncs. A transform set many times
/// between two reads is listed once. Nothing is noted while no reader is attached. A reader that
/// falls too far behind (or was just attached) is told it missed entries and must look at
/// everything once. Main thread only; owned by the World.
class TransformJournal {
  public:
    /// A system's place in the journal. Detaches itself when destroyed; outliving the journal is
    /// safe (it is then detached and every later Read reports missed entries).
    class Reader {
      public:
        Reader() = default;
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;
        ~Reader();
        /// True while attached to a journal.
        bool Attached() const { return journal != nullptr; }

      private:
        friend class TransformJournal;
        TransformJournal* journal = nullptr;
        std::uint64_t next = 0;  // absolute index of the first entry not read yet
        bool missed = true;
    };

    TransformJournal() = default;
    TransformJournal(const TransformJournal&) = delete;
    TransformJournal& operator=(const TransformJournal&) = delete;
    ~TransformJournal();

    /// Attaches `reader` (detaching it from any other journal). Its first Read reports missed
    /// entries, so that it starts from a full look.
    void Attach(Reader& reader);
    /// Detaches `reader`; a no-op when it is not attached here.
    void Detach(Reader& reader);

    /// Calls `fn(Transform&)` for each transform noted since `reader`'s last Read (some may come
    /// twice), then moves the reader to the end. Returns false when entries were missed: the
    /// caller must then treat everything as changed. `fn` must not destroy objects.
    template <class Fn>
    bool Read(Reader& reader, Fn fn) {
        if (reader.journal != this)
            return false;
        const bool complete = !reader.missed && reader.next >= base;
        for (std::size_t i = reader.next > base ? std::size_t(reader.next - base) : 0; i < entries.size();
             ++i)
            if (Transform* t = entries[i])
                fn(*t);
        reader.next = base + entries.size();
        reader.missed = false;
        if (reader.next > readMark)
            readMark = reader.next;
        Compact();
        return complete;
    }

    /// Lists `t` (unless it is listed and unread by every reader). Called by Transform and
    /// GameObject when they change.
    void Note(Transform& t);
    /// Drops the entries of objects about to be freed.
    void Forget(const std::unordered_set<const GameObject*>& dead);
    /// Entries held (for tests and the debug overlay).
    std::size_t Size() const { return entries.size(); }

  private:
    void Compact();

    std::vector<Transform*> entries;  // nulls: objects freed since they were noted
    std::uint64_t base = 0;           // absolute index of entries[0]
    std::uint64_t readMark = 0;       // the furthest any reader has read
    std::vector<Reader*> readers;
};

}  // namespace qv
