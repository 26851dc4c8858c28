#include "document/MapDocument.h"

#include <utility>

#include <QCache>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QUndoStack>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <type_traits>

#include "document/ObjectKinds.h"
#include "platform/Pictures.h"

// ---- Recorded changes ----

// What the history keeps in memory, counted roughly: each picture and each array of bytes
// once however many steps share it, and nothing for what the map itself holds.
class HistoryMemory {
public:
    explicit HistoryMemory(const MapDocument& document) {
        mPictures.insert(document.background().cacheKey());
        mBytes.insert(document.backgroundBytes().constData());
    }
    void add(qint64 bytes) { mTotal += bytes; }
    void add(const QImage& picture) {
        if (!picture.isNull() && !mPictures.contains(picture.cacheKey())) {
            mPictures.insert(picture.cacheKey());
            mTotal += picture.sizeInBytes();
        }
    }
    void add(const QByteArray& bytes) {
        if (!bytes.isEmpty() && !mBytes.contains(bytes.constData())) {
            mBytes.insert(bytes.constData());
            mTotal += bytes.size();
        }
    }
    qint64 total() const { return mTotal; }

private:
    QSet<qint64> mPictures;
    QSet<const char*> mBytes;
    qint64 mTotal = 0;
};

// One change made to the map, which can be taken back and made again. A change of the same
// things made right after it can be absorbed into it, keeping its first "before" and taking
// the later "after", so that one drag of a slider stays one change.
class MapChange {
public:
    virtual ~MapChange() = default;
    virtual void undo(MapDocument& document) = 0;
    virtual void redo(MapDocument& document) = 0;
    virtual bool canAbsorb(const MapChange&) const { return false; }
    virtual void absorb(const MapChange&) {}
    // True when undoing it would change nothing.
    virtual bool changesNothing() const { return false; }
    // Adds what keeping it takes in memory, roughly, to the count.
    virtual void countMemory(HistoryMemory& memory) const = 0;
    // Gives up what it can decode again when it is undone or redone.
    virtual void release(const MapDocument&) {}
    // Keeps this picture and these bytes in place of a pending site read from `bytes`.
    virtual void replaceSite(const QByteArray&, const QImage&, const QByteArray&) {}
    // Keeps this reduced picture of the pending site read from `bytes` in place of its last.
    virtual void replacePreview(const QByteArray&, const QImage&) {}
};

namespace {
// A place on the map, as objects keep it.
struct MapPlace {
    qint64 x = 0;
    qint64 y = 0;
    bool operator==(const MapPlace&) const = default;
    void put(CanvasObject& object) const {
        object.Left = x;
        object.Top = y;
    }
};

// What an edit can change about an object.
struct ObjectState {
    qint64 Left = 0;
    qint64 Top = 0;
    double rotation = 0.0;
    QString Caption;
    QImage picture;

    static ObjectState of(const CanvasObject& object) {
        return {object.Left, object.Top, object.rotation, object.Caption,
                object.pix ? object.pix->picture() : QImage()};
    }
    void put(CanvasObject& object) const {
        object.Left = Left;
        object.Top = Top;
        object.rotation = rotation;
        object.Caption = Caption;
        if (object.pix && object.pix->picture().cacheKey() != picture.cacheKey()) {
            object.pix->setPicture(picture);
        }
    }
    bool operator==(const ObjectState& other) const {
        return Left == other.Left && Top == other.Top &&
               (rotation == other.rotation ||
                (std::isnan(rotation) && std::isnan(other.rotation))) &&
               Caption == other.Caption && picture.cacheKey() == other.picture.cacheKey();
    }
};

using Entries = std::vector<std::pair<qint64, CanvasObjectRef>>;

std::atomic<quint64> gGestures{0};
// What an object kept by a step takes, roughly: its entry and its share of the object.
constexpr qint64 kObjectCost = 256;

// The picture in the format that the raster painter blits fastest.
QImage fastToDraw(QImage picture) {
    if (!picture.isNull()) {
        const QImage::Format fast =
            picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        if (picture.format() != fast) {
            picture = picture.convertToFormat(fast);
        }
    }
    return picture;
}

QPointer<MapDocument> gActive;
}  // namespace

class ObjectsInserted : public MapChange {
public:
    explicit ObjectsInserted(Entries entries) : mEntries(std::move(entries)) {}
    void undo(MapDocument& document) override {
        document.doRemove(Entries(mEntries.rbegin(), mEntries.rend()));
    }
    void redo(MapDocument& document) override { document.doInsert(mEntries); }
    void countMemory(HistoryMemory& memory) const override {
        memory.add(static_cast<qint64>(mEntries.size()) * kObjectCost);
    }

private:
    Entries mEntries;  // position at insertion, in insertion order
};

class ObjectsRemoved : public MapChange {
public:
    explicit ObjectsRemoved(Entries entries) : mEntries(std::move(entries)) {}
    void undo(MapDocument& document) override {
        document.doInsert(Entries(mEntries.rbegin(), mEntries.rend()));
    }
    void redo(MapDocument& document) override { document.doRemove(mEntries); }
    void countMemory(HistoryMemory& memory) const override {
        memory.add(static_cast<qint64>(mEntries.size()) * kObjectCost);
    }

private:
    Entries mEntries;  // position at removal, in removal order
};

// Objects changed in place, each from one state to another: the undo step of a change that
// keeps the objects where they are in the list. State is what is kept of each object; it
// gives put (applies itself to an object) and ==.
template <class State>
class ObjectsChange : public MapChange {
public:
    struct Entry {
        CanvasObjectRef object;
        State before;
        State after;
    };
    explicit ObjectsChange(std::vector<Entry> entries) : mEntries(std::move(entries)) {}
    // Records the changes just made to objects (none: nothing) and tells of them.
    static void commit(MapDocument& document, std::vector<Entry> entries) {
        if (entries.empty()) {
            return;
        }
        std::vector<CanvasObjectRef> changed;
        changed.reserve(entries.size());
        for (const Entry& e : entries) {
            changed.push_back(e.object);
        }
        document.record(std::make_unique<ObjectsChange>(std::move(entries)));
        tell(document, changed);
    }

    void undo(MapDocument& document) override { apply(document, false); }
    void redo(MapDocument& document) override { apply(document, true); }
    bool canAbsorb(const MapChange& later) const override {
        const auto* other = dynamic_cast<const ObjectsChange*>(&later);
        if (!other || other->mEntries.size() != mEntries.size()) {
            return false;
        }
        for (size_t i = 0; i < mEntries.size(); ++i) {
            if (mEntries[i].object != other->mEntries[i].object) {
                return false;
            }
        }
        return true;
    }
    void absorb(const MapChange& later) override {
        const auto& other = static_cast<const ObjectsChange&>(later);
        for (size_t i = 0; i < mEntries.size(); ++i) {
            mEntries[i].after = other.mEntries[i].after;
        }
    }
    bool changesNothing() const override {
        return std::all_of(mEntries.begin(), mEntries.end(),
                           [](const Entry& e) { return e.before == e.after; });
    }
    void countMemory(HistoryMemory& memory) const override {
        memory.add(static_cast<qint64>(mEntries.size()) * kObjectCost);
    }

private:
    void apply(MapDocument& document, bool forward) {
        std::vector<CanvasObjectRef> changed;
        changed.reserve(mEntries.size());
        // Backwards on undo: an object listed twice gets its first state back.
        const auto one = [&changed, forward](const Entry& e) {
            (forward ? e.after : e.before).put(*e.object);
            changed.push_back(e.object);
        };
        if (forward) {
            std::for_each(mEntries.begin(), mEntries.end(), one);
        } else {
            std::for_each(mEntries.rbegin(), mEntries.rend(), one);
        }
        tell(document, changed);
    }
    // A change of places alone is told as a move.
    static void tell(MapDocument& document, const std::vector<CanvasObjectRef>& changed) {
        if constexpr (std::is_same_v<State, MapPlace>) {
            Q_EMIT document.objectsMoved(changed);
        } else {
            Q_EMIT document.objectsChanged(changed);
        }
    }

    std::vector<Entry> mEntries;
};

// Any change to objects; and moves, which keep only the places, so that a group dragged step
// by step records little.
using ObjectsChanged = ObjectsChange<ObjectState>;
using PlacesMoved = ObjectsChange<MapPlace>;

// Every object of a group moved by one offset, step by step as a drag moves it: the group's
// objects and each one's place before and after, side by side. A step of the same group made
// while the edit is open moves the places kept here instead of making a change of its own.
class GroupMoved : public MapChange {
public:
    explicit GroupMoved(const std::vector<CanvasObjectRef>& objects) : mObjects(objects) {
        mBefore.reserve(objects.size());
        for (const CanvasObjectRef& object : objects) {
            mBefore.push_back(object ? MapPlace{object->Left, object->Top} : MapPlace{});
        }
        mAfter = mBefore;
    }
    bool moves(const std::vector<CanvasObjectRef>& objects) const { return objects == mObjects; }
    // Moves every object from where it is by the offset, each place held to the 64-bit range;
    // gives whether any moved.
    bool moveBy(qint64 dx, qint64 dy) {
        bool moved = false;
        for (size_t i = 0; i < mObjects.size(); ++i) {
            CanvasObject* object = mObjects[i].get();
            if (!object) {
                continue;
            }
            const MapPlace to{Saturating::add(object->Left, dx), Saturating::add(object->Top, dy)};
            moved = moved || to.x != object->Left || to.y != object->Top;
            to.put(*object);
            mAfter[i] = to;
        }
        return moved;
    }
    const std::vector<CanvasObjectRef>& objects() const { return mObjects; }

    void undo(MapDocument& document) override { apply(document, false); }
    void redo(MapDocument& document) override { apply(document, true); }
    bool canAbsorb(const MapChange& later) const override {
        const auto* other = dynamic_cast<const GroupMoved*>(&later);
        return other && other->mObjects == mObjects;
    }
    void absorb(const MapChange& later) override {
        mAfter = static_cast<const GroupMoved&>(later).mAfter;
    }
    bool changesNothing() const override { return mBefore == mAfter; }
    void countMemory(HistoryMemory& memory) const override {
        memory.add(static_cast<qint64>(mObjects.size()) * kObjectCost);
    }

private:
    void apply(MapDocument& document, bool forward) {
        // Backwards on undo: an object listed twice gets its first place back.
        const size_t count = mObjects.size();
        for (size_t n = 0; n < count; ++n) {
            const size_t i = forward ? n : count - 1 - n;
            if (mObjects[i]) {
                (forward ? mAfter : mBefore)[i].put(*mObjects[i]);
            }
        }
        Q_EMIT document.objectsMoved(mObjects);
    }

    std::vector<CanvasObjectRef> mObjects;
    std::vector<MapPlace> mBefore;
    std::vector<MapPlace> mAfter;
};

// The objects of a size group, in list order, each with its kind: the kind's place among the
// group's kinds (ObjectKinds::all() order). Made when the group is first resized after the
// list changed, and shared by every step that resizes the group meanwhile.
struct GroupMembers {
    std::vector<CanvasObjectRef> objects;
    std::vector<quint32> kinds;
    std::vector<bool> kindsShown;  // by kind: whether any member is of it
    bool operator==(const GroupMembers& other) const { return objects == other.objects; }
};

// Every object of a size group drawn at another size: the group's objects as they were then,
// and the pictures each showed before and after. The objects of a group at one size share one
// picture, so each side keeps its few distinct pictures once and a number per object; the steps
// of one slider drag fold into one change of the same objects.
class GroupResized : public MapChange {
public:
    // The group's objects go from the pictures they show to one picture for each kind (the
    // after side, put by the caller), by their kinds.
    GroupResized(std::shared_ptr<const GroupMembers> members, const std::vector<QImage>& after)
        : mMembers(std::move(members)) {
        for (const QImage& picture : after) {
            mAfter.pictures.push_back(picture);
            mAfter.keys.push_back(picture.cacheKey());
        }
        mAfter.shown = mMembers->kinds;
    }
    // The picture that the next object showed before (with its cache key).
    void addBefore(const QImage& picture, qint64 key) { mBefore.add(picture, key); }

    void undo(MapDocument& document) override { apply(document, mBefore); }
    void redo(MapDocument& document) override { apply(document, mAfter); }
    bool canAbsorb(const MapChange& later) const override {
        const auto* other = dynamic_cast<const GroupResized*>(&later);
        return other && (other->mMembers == mMembers || *other->mMembers == *mMembers);
    }
    void absorb(const MapChange& later) override {
        mAfter = static_cast<const GroupResized&>(later).mAfter;
    }
    bool changesNothing() const override {
        for (size_t i = 0; i < mBefore.shown.size(); ++i) {
            if (mBefore.key(i) != mAfter.key(i)) {
                return false;
            }
        }
        return true;
    }
    void countMemory(HistoryMemory& memory) const override {
        memory.add(static_cast<qint64>(mMembers->objects.size() *
                                       (sizeof(CanvasObjectRef) + 2 * sizeof(quint32))));
        mBefore.count(memory);
        mAfter.count(memory);
    }

    // Tells of objects whose pictures changed: those whose picture kept its size (drawn again
    // where they were) apart from the others.
    static void tell(MapDocument& document, const GroupMembers& members,
                     const std::vector<quint32>& sameSize,
                     const std::vector<CanvasObjectRef>& resized) {
        if (!resized.empty()) {
            Q_EMIT document.objectsChanged(resized);
        }
        if (sameSize.empty()) {
            return;
        }
        if (sameSize.size() == members.objects.size()) {
            Q_EMIT document.picturesChanged(members.objects);
            return;
        }
        std::vector<CanvasObjectRef> objects;
        objects.reserve(sameSize.size());
        for (const quint32 i : sameSize) {
            objects.push_back(members.objects[i]);
        }
        Q_EMIT document.picturesChanged(objects);
    }

private:
    // One side: the distinct pictures, and for each object which of them it shows.
    struct Pictures {
        std::vector<QImage> pictures;
        std::vector<qint64> keys;  // their cache keys
        std::vector<quint32> shown;
        void add(const QImage& picture, qint64 key) {
            // Objects come in list order, mostly one kind after another: the picture found last
            // is looked at first.
            if (mLast < keys.size() && keys[mLast] == key) {
                shown.push_back(static_cast<quint32>(mLast));
                return;
            }
            for (size_t i = 0; i < keys.size(); ++i) {
                if (keys[i] == key) {
                    mLast = i;
                    shown.push_back(static_cast<quint32>(i));
                    return;
                }
            }
            mLast = pictures.size();
            pictures.push_back(picture);
            keys.push_back(key);
            shown.push_back(static_cast<quint32>(mLast));
        }
        const QImage& at(size_t i) const { return pictures[shown[i]]; }
        qint64 key(size_t i) const { return keys[shown[i]]; }
        void count(HistoryMemory& memory) const {
            for (const QImage& picture : pictures) {
                memory.add(picture);
            }
        }
        size_t mLast = 0;
    };
    void apply(MapDocument& document, const Pictures& to) {
        const std::vector<CanvasObjectRef>& objects = mMembers->objects;
        std::vector<quint32> sameSize;
        std::vector<CanvasObjectRef> resized;
        for (size_t i = 0; i < objects.size(); ++i) {
            CanvasObject& object = *objects[i];
            if (!object.pix) {
                continue;
            }
            const QImage& now = object.pix->picture();
            if (now.cacheKey() != to.key(i)) {
                const QImage& picture = to.at(i);
                if (now.size() == picture.size()) {
                    sameSize.push_back(static_cast<quint32>(i));
                } else {
                    resized.push_back(objects[i]);
                }
                object.pix->setPicture(picture);
            }
        }
        tell(document, *mMembers, sameSize, resized);
    }

    std::shared_ptr<const GroupMembers> mMembers;
    Pictures mBefore;
    Pictures mAfter;
};

class SettingsChanged : public MapChange {
public:
    SettingsChanged(const MapSettings& before, const MapSettings& after)
        : mBefore(before), mAfter(after) {}
    void undo(MapDocument& document) override { document.doSettings(mBefore); }
    void redo(MapDocument& document) override { document.doSettings(mAfter); }
    bool canAbsorb(const MapChange& later) const override {
        return dynamic_cast<const SettingsChanged*>(&later) != nullptr;
    }
    void absorb(const MapChange& later) override {
        mAfter = static_cast<const SettingsChanged&>(later).mAfter;
    }
    bool changesNothing() const override { return mBefore == mAfter; }
    void countMemory(HistoryMemory& memory) const override {
        memory.add(static_cast<qint64>(sizeof(*this)));
    }

private:
    MapSettings mBefore;
    MapSettings mAfter;
};

class BackgroundChanged : public MapChange {
public:
    BackgroundChanged(QImage before, QByteArray beforeBytes, QImage after, QByteArray afterBytes)
        : mBefore{std::move(before), std::move(beforeBytes), {}, {}},
          mAfter{std::move(after), std::move(afterBytes), {}, {}} {}
    // A site still being decoded, before or after.
    void pendingBefore(QSize size, QImage reduced) {
        mBefore.pendingSize = size;
        mBefore.reduced = std::move(reduced);
    }
    void pendingAfter(QSize size, QImage reduced) {
        mAfter.pendingSize = size;
        mAfter.reduced = std::move(reduced);
    }
    void replaceSite(const QByteArray& bytes, const QImage& picture,
                     const QByteArray& kept) override {
        mBefore.replace(bytes, picture, kept);
        mAfter.replace(bytes, picture, kept);
    }
    void replacePreview(const QByteArray& bytes, const QImage& reduced) override {
        mBefore.grow(bytes, reduced);
        mAfter.grow(bytes, reduced);
    }
    void undo(MapDocument& document) override { mBefore.put(document); }
    void redo(MapDocument& document) override { mAfter.put(document); }
    void countMemory(HistoryMemory& memory) const override {
        mBefore.count(memory);
        mAfter.count(memory);
    }
    void release(const MapDocument& document) override {
        mBefore.release(document);
        mAfter.release(document);
    }

private:
    // A background as a step keeps it. Pictures share their pixels with the map's while it
    // shows them; once it shows another, a picture read from compressed bytes keeps only
    // those and is decoded again when it comes back.
    struct Kept {
        QImage picture;
        QByteArray bytes;
        // A site whose picture is still being decoded from the bytes: its size and reduced
        // picture.
        QSize pendingSize;
        QImage reduced;
        void put(MapDocument& document) const {
            if (picture.isNull() && !pendingSize.isEmpty()) {
                document.doBackground(QImage(), bytes, pendingSize, reduced);
                return;
            }
            QImage shown = picture;
            if (shown.isNull() && !bytes.isEmpty()) {
                shown = fastToDraw(Pictures::decode(bytes));
            }
            document.doBackground(std::move(shown), bytes);
        }
        void count(HistoryMemory& memory) const {
            memory.add(picture);
            memory.add(reduced);
            memory.add(bytes);
        }
        void replace(const QByteArray& pending, const QImage& with, const QByteArray& kept) {
            if (!pendingSize.isEmpty() && bytes.constData() == pending.constData()) {
                picture = with;
                bytes = kept;
                pendingSize = QSize();
                reduced = QImage();
            }
        }
        void grow(const QByteArray& pending, const QImage& with) {
            if (!pendingSize.isEmpty() && bytes.constData() == pending.constData()) {
                reduced = with;
            }
        }
        void release(const MapDocument& document) {
            if (!bytes.isEmpty() && Pictures::isJpegOrPng(bytes) &&
                picture.cacheKey() != document.background().cacheKey()) {
                picture = QImage();
            }
        }
    };
    Kept mBefore;
    Kept mAfter;
};

class CourseChanged : public MapChange {
public:
    CourseChanged(CourseSettings before, CourseSettings after)
        : mBefore(std::move(before)), mAfter(std::move(after)) {}
    void undo(MapDocument& document) override { document.doCourse(mBefore); }
    void redo(MapDocument& document) override { document.doCourse(mAfter); }
    bool changesNothing() const override { return mBefore == mAfter; }
    // The steps of one drag of a waypoint, told apart by the edit's merge key.
    bool canAbsorb(const MapChange& later) const override {
        return dynamic_cast<const CourseChanged*>(&later) != nullptr;
    }
    void absorb(const MapChange& later) override {
        mAfter = static_cast<const CourseChanged&>(later).mAfter;
    }
    void countMemory(HistoryMemory& memory) const override {
        // The lines' and the features' points are what can grow.
        const auto points = [](const CourseSettings& course) {
            std::size_t count = course.line.capacity() + course.features.cable.capacity() +
                                course.features.stations.size() + course.features.timing.size();
            for (const SiteFeatures::Hazard& hazard : course.features.hazards) {
                count += hazard.points.capacity() + 8;
            }
            return count;
        };
        memory.add(static_cast<qint64>(sizeof(*this) +
                                       (points(mBefore) + points(mAfter)) * sizeof(QPointF)));
    }

private:
    CourseSettings mBefore;
    CourseSettings mAfter;
};

// One undo step: the changes of one edit, with the selection it started from and ended with.
// What the step keeps is shared with its copies, so that a history rebuilt without its oldest
// steps takes the others over as they are.
class MapEditCommand : public QUndoCommand {
public:
    MapEditCommand(MapDocument& document, const QString& text, MergeKey key,
                   MapDocument::Selection before)
        : QUndoCommand(text), mDocument(document), mKept(std::make_shared<Kept>()) {
        mKept->key = key;
        mKept->before = std::move(before);
    }
    // The same step, to be pushed onto a rebuilt history.
    MapEditCommand(const MapEditCommand& other)
        : QUndoCommand(other.text()),
          mDocument(other.mDocument),
          mKept(other.mKept),
          mFresh(false) {}
    MapEditCommand& operator=(const MapEditCommand&) = delete;

    void add(std::unique_ptr<MapChange> change) {
        auto& changes = mKept->changes;
        // A change of the same things as the last one folds into it.
        if (!changes.empty() && changes.back()->canAbsorb(*change)) {
            changes.back()->absorb(*change);
            return;
        }
        changes.push_back(std::move(change));
    }
    bool empty() const { return mKept->changes.empty(); }
    // The change recorded last (null: none yet).
    MapChange* last() const {
        return mKept->changes.empty() ? nullptr : mKept->changes.back().get();
    }
    bool changesNothing() const {
        return std::all_of(mKept->changes.begin(), mKept->changes.end(),
                           [](const auto& change) { return change->changesNothing(); });
    }
    void finish(MapDocument::Selection after) { mKept->after = std::move(after); }
    void countMemory(HistoryMemory& memory) const {
        memory.add(static_cast<qint64>(sizeof(Kept)));
        for (const auto& change : mKept->changes) {
            change->countMemory(memory);
        }
    }
    void release() const {
        for (const auto& change : mKept->changes) {
            change->release(mDocument);
        }
    }
    void replaceSite(const QByteArray& bytes, const QImage& picture, const QByteArray& kept) const {
        for (const auto& change : mKept->changes) {
            change->replaceSite(bytes, picture, kept);
        }
    }
    void replacePreview(const QByteArray& bytes, const QImage& reduced) const {
        for (const auto& change : mKept->changes) {
            change->replacePreview(bytes, reduced);
        }
    }

    int id() const override {
        // A rebuilt history keeps its steps apart.
        return mKept->key.kind == 0 || mDocument.mRebuilding ? -1 : mKept->key.kind;
    }
    bool mergeWith(const QUndoCommand* command) override {
        const Kept& other = *static_cast<const MapEditCommand*>(command)->mKept;
        auto& changes = mKept->changes;
        if (!(other.key == mKept->key) || other.changes.size() != changes.size()) {
            return false;
        }
        for (size_t i = 0; i < changes.size(); ++i) {
            if (!changes[i]->canAbsorb(*other.changes[i])) {
                return false;
            }
        }
        for (size_t i = 0; i < changes.size(); ++i) {
            changes[i]->absorb(*other.changes[i]);
        }
        mKept->after = other.after;
        setObsolete(changesNothing());
        return true;
    }
    void undo() override {
        if (mDocument.mRebuilding) {
            return;  // the map is already as the step leaves it
        }
        mDocument.mReplaying = true;
        for (auto it = mKept->changes.rbegin(); it != mKept->changes.rend(); ++it) {
            (*it)->undo(mDocument);
        }
        mDocument.restoreSelection(mKept->before);
        mDocument.mReplaying = false;
        Q_EMIT mDocument.replayed();
    }
    void redo() override {
        if (std::exchange(mFresh, false) || mDocument.mRebuilding) {
            return;  // pushed right after it was made: the map is already changed
        }
        mDocument.mReplaying = true;
        for (const auto& change : mKept->changes) {
            change->redo(mDocument);
        }
        mDocument.restoreSelection(mKept->after);
        mDocument.mReplaying = false;
        Q_EMIT mDocument.replayed();
    }

private:
    struct Kept {
        MergeKey key;
        MapDocument::Selection before;
        MapDocument::Selection after;
        std::vector<std::unique_ptr<MapChange>> changes;
    };
    MapDocument& mDocument;
    std::shared_ptr<Kept> mKept;
    bool mFresh = true;
};

// ---- The document ----

MapDocument::MapDocument(QObject* parent) : QObject(parent), mHistory(new QUndoStack(this)) {
    mHistory->setUndoLimit(kHistorySteps);
    connect(mHistory, &QUndoStack::cleanChanged, this, [this](bool clean) {
        if (!mRebuilding) {
            Q_EMIT modifiedChanged(!clean);
        }
    });
}

MapDocument::~MapDocument() {
    // The history clears itself as it goes; nobody is to hear of that.
    mHistory->blockSignals(true);
}

MapDocument& MapDocument::active() {
    if (gActive) {
        return *gActive;
    }
    // Kept for the whole run (never deleted): the settings' home while no map is active.
    static MapDocument* const kept = new MapDocument;
    return *kept;
}

void MapDocument::makeActive() {
    gActive = this;
}

qint64 MapDocument::indexOf(const CanvasObject* object) const {
    const auto found =
        std::find_if(mObjects.begin(), mObjects.end(),
                     [object](const CanvasObjectRef& o) { return o.get() == object; });
    return found == mObjects.end() ? -1 : static_cast<qint64>(found - mObjects.begin());
}

quint64 MapDocument::newGesture() {
    return ++gGestures;
}

// ---- Edits ----

MapDocument::Edit::Edit(MapDocument& document, const QString& text, MergeKey key)
    : mDocument(document) {
    mDocument.openEdit(text, key);
}

MapDocument::Edit::~Edit() {
    mDocument.closeEdit();
}

void MapDocument::openEdit(const QString& text, MergeKey key) {
    if (mOpenDepth++ == 0) {
        mOpen = std::make_unique<MapEditCommand>(*this, text, key, selectionNow());
    }
}

void MapDocument::closeEdit() {
    if (--mOpenDepth > 0) {
        return;
    }
    std::unique_ptr<MapEditCommand> edit = std::move(mOpen);
    const bool countChanged = std::exchange(mCountChanged, false);
    if (edit->empty() || edit->changesNothing()) {
        if (countChanged) {
            countAsChanged();
        }
        return;
    }
    edit->finish(selectionNow());
    mHistory->push(edit.release());
    keepHistoryWithinBound();
    Q_EMIT edited();
}

void MapDocument::record(std::unique_ptr<MapChange> change) {
    if (mReplaying) {
        return;
    }
    if (mOpen) {
        mOpen->add(std::move(change));
        return;
    }
    // Every changing operation opens an edit; a change outside one is kept as a step of its own.
    Edit edit(*this, QString());
    mOpen->add(std::move(change));
}

// ---- Primitive changes ----

void MapDocument::doInsert(const Entries& entries) {
    std::vector<CanvasObjectRef> inserted;
    inserted.reserve(entries.size());
    for (const auto& [at, object] : entries) {
        const qint64 position = std::clamp<qint64>(at, 0, static_cast<qint64>(mObjects.size()));
        mObjects.insert(mObjects.begin() + position, object);
        inserted.push_back(object);
    }
    listChanged();
    Q_EMIT objectsInserted(inserted);
}

void MapDocument::doRemove(const Entries& entries) {
    std::vector<CanvasObjectRef> removed;
    removed.reserve(entries.size());
    bool unflagged = false;
    for (const auto& [at, object] : entries) {
        if (at >= 0 && at < static_cast<qint64>(mObjects.size()) && mObjects[at] == object) {
            mObjects.erase(mObjects.begin() + at);
            listChanged();
            removed.push_back(object);
            if (object->Selected) {
                // A removed object shows no selection; the selected object itself is the
                // caller's to move on.
                object->Selected = false;
                std::erase(mFlagged, object);
                unflagged = true;
            }
        }
    }
    Q_EMIT objectsRemoved(removed);
    if (unflagged) {
        Q_EMIT selectionChanged();
    }
}

void MapDocument::doSettings(const MapSettings& settings) {
    const MapSettings before = mSettings;
    mSettings = settings;
    Q_EMIT settingsChanged(before);
}

void MapDocument::doCourse(const CourseSettings& course) {
    // The run depends on the line, the scale and the car only.
    if (course.line != mCourse.line || !(course.scale == mCourse.scale) ||
        !(course.vehicle == mCourse.vehicle)) {
        mRunKnown = false;
    }
    mCourse = course;
    Q_EMIT courseChanged();
}

void MapDocument::doBackground(QImage picture, QByteArray bytes, QSize pendingSize,
                               QImage reduced) {
    mBackground = std::move(picture);
    mBackgroundBytes = std::move(bytes);
    mPendingSize = mBackground.isNull() ? pendingSize : QSize();
    mSitePreview = mBackground.isNull() ? std::move(reduced) : QImage();
    Q_EMIT backgroundChanged();
}

void MapDocument::replaceKeptSite(const QByteArray& bytes, const QImage& picture,
                                  const QByteArray& kept) {
    for (int i = 0; i < mHistory->count(); ++i) {
        step(i).replaceSite(bytes, picture, kept);
    }
    if (mOpen) {
        mOpen->replaceSite(bytes, picture, kept);
    }
}

void MapDocument::siteDecoded(const QByteArray& bytes, QImage picture, const QByteArray& kept) {
    picture = fastToDraw(std::move(picture));
    replaceKeptSite(bytes, picture, kept);
    if (sitePending() && mBackgroundBytes.constData() == bytes.constData()) {
        doBackground(std::move(picture), kept);
    }
}

void MapDocument::sitePreviewGrew(const QByteArray& bytes, const QImage& reduced) {
    for (int i = 0; i < mHistory->count(); ++i) {
        step(i).replacePreview(bytes, reduced);
    }
    if (mOpen) {
        mOpen->replacePreview(bytes, reduced);
    }
    if (sitePending() && mBackgroundBytes.constData() == bytes.constData()) {
        mSitePreview = reduced;
        Q_EMIT backgroundChanged();
    }
}

void MapDocument::siteFailed(const QByteArray& bytes, const QImage& instead,
                             const QByteArray& insteadBytes) {
    replaceKeptSite(bytes, instead, insteadBytes);
    if (sitePending() && mBackgroundBytes.constData() == bytes.constData()) {
        doBackground(instead, insteadBytes);
    }
}

// ---- Objects ----

void MapDocument::insertObjects(qint64 at, const std::vector<CanvasObjectRef>& objects) {
    if (objects.empty()) {
        return;
    }
    //: An undo step, as Edit > Undo names it: objects added to the map.
    Edit edit(*this, tr("Add"));
    at = std::clamp<qint64>(at, 0, static_cast<qint64>(mObjects.size()));
    Entries entries;
    entries.reserve(objects.size());
    for (const CanvasObjectRef& object : objects) {
        entries.emplace_back(at++, object);
    }
    doInsert(entries);
    record(std::make_unique<ObjectsInserted>(std::move(entries)));
}

void MapDocument::appendObject(const CanvasObjectRef& object) {
    insertObjects(static_cast<qint64>(mObjects.size()), {object});
}

void MapDocument::removeObjectsAt(std::vector<qint64> positions) {
    std::sort(positions.begin(), positions.end(), std::greater<>());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    std::erase_if(positions, [this](qint64 at) {
        return at < 0 || at >= static_cast<qint64>(mObjects.size());
    });
    if (positions.empty()) {
        return;
    }
    Edit edit(*this, tr("Delete"));
    // From the back, so that every position is still the object's own when it goes.
    Entries entries;
    entries.reserve(positions.size());
    for (const qint64 at : positions) {
        entries.emplace_back(at, mObjects[static_cast<size_t>(at)]);
    }
    doRemove(entries);
    record(std::make_unique<ObjectsRemoved>(std::move(entries)));
}

void MapDocument::removeAllObjects() {
    std::vector<qint64> all(mObjects.size());
    for (size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<qint64>(i);
    }
    removeObjectsAt(std::move(all));
}

namespace {
// Changes objects through a function and records each one's state before and after.
template <class Change>
void changeObjects(MapDocument& document, const std::vector<CanvasObjectRef>& objects,
                   Change change, std::vector<ObjectsChanged::Entry>& entries) {
    entries.reserve(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        const CanvasObjectRef& object = objects[i];
        if (!object) {
            continue;
        }
        ObjectState before = ObjectState::of(*object);
        change(*object, i);
        ObjectState after = ObjectState::of(*object);
        if (!(before == after)) {
            entries.push_back({object, std::move(before), std::move(after)});
        }
    }
    (void)document;
}
}  // namespace

void MapDocument::setPlaces(const std::vector<CanvasObjectRef>& objects,
                            const std::vector<std::pair<qint64, qint64>>& places) {
    Edit edit(*this, tr("Move"));
    std::vector<PlacesMoved::Entry> entries;
    entries.reserve(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        const CanvasObjectRef& object = objects[i];
        const MapPlace before{object ? object->Left : 0, object ? object->Top : 0};
        const MapPlace after{places[i].first, places[i].second};
        if (object && before != after) {
            object->Left = after.x;
            object->Top = after.y;
            entries.push_back({object, before, after});
        }
    }
    PlacesMoved::commit(*this, std::move(entries));
}

void MapDocument::moveBy(const std::vector<CanvasObjectRef>& objects, qint64 dx, qint64 dy) {
    if (objects.empty() || (dx == 0 && dy == 0)) {
        return;
    }
    Edit edit(*this, tr("Move"));
    // The next step of a drag of the same objects moves the places that its change keeps.
    MapChange* last = mOpen && !mReplaying ? mOpen->last() : nullptr;
    auto* open = last ? dynamic_cast<GroupMoved*>(last) : nullptr;
    if (open && open->moves(objects)) {
        if (!open->moveBy(dx, dy)) {
            return;
        }
    } else {
        auto change = std::make_unique<GroupMoved>(objects);
        if (!change->moveBy(dx, dy)) {
            return;
        }
        record(std::move(change));
    }
    Q_EMIT objectsMoved(objects);
}

void MapDocument::setPlace(const CanvasObjectRef& object, qint64 left, qint64 top) {
    setPlaces({object}, {{left, top}});
}

void MapDocument::setRotation(const CanvasObjectRef& object, double rotation) {
    if (!object) {
        return;
    }
    setRotations({object}, {rotation});
}

void MapDocument::setRotations(const std::vector<CanvasObjectRef>& objects,
                               const std::vector<double>& rotations,
                               const std::vector<std::pair<qint64, qint64>>& places) {
    //: An undo step: objects turned (rotated).
    Edit edit(*this, tr("Turn"));
    std::vector<ObjectsChanged::Entry> entries;
    changeObjects(
        *this, objects,
        [&rotations, &places](CanvasObject& o, size_t i) {
            o.rotation = rotations[i];
            if (i < places.size()) {
                o.Left = places[i].first;
                o.Top = places[i].second;
            }
        },
        entries);
    ObjectsChanged::commit(*this, std::move(entries));
}

void MapDocument::setCaption(const CanvasObjectRef& object, const QString& caption) {
    if (!object) {
        return;
    }
    //: An undo step: an object's caption changed.
    Edit edit(*this, tr("Caption"));
    std::vector<ObjectsChanged::Entry> entries;
    changeObjects(
        *this, {object}, [&caption](CanvasObject& o, size_t) { o.Caption = caption; }, entries);
    if (!entries.empty()) {
        record(std::make_unique<ObjectsChanged>(std::move(entries)));
        Q_EMIT objectsChanged({object});
    }
}

namespace {
struct SizedPicture {
    qint64 picture;  // the kind's picture, by its cache key
    qint64 size;
    bool operator==(const SizedPicture&) const = default;
};
size_t qHash(const SizedPicture& key, size_t seed = 0) {
    return qHashMulti(seed, key.picture, key.size);
}
}  // namespace

QImage MapDocument::resizePicture(const QImage& source, qint64 width, qint64 height) {
    QImage result = Pictures::blank(source.width(), source.height());
    QPainter painter(&result);
    if (width <= source.width() && height <= source.height()) {
        const QImage scaled = Pictures::scaled(source, width, height);
        painter.drawImage(QPointF(source.width() / 2.0 - scaled.width() / 2.0,
                                  source.height() / 2.0 - scaled.height() / 2.0),
                          scaled);
        return result;
    }
    // Larger than the picture itself: only the middle of the scaled drawing fits the box, so
    // draw that part straight into it rather than scaling the whole picture up first.
    const double w = static_cast<double>(std::clamp<qint64>(width, 1, Pictures::kMaxSide));
    const double h = static_cast<double>(std::clamp<qint64>(height, 1, Pictures::kMaxSide));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(source.width() / 2.0 - w / 2.0, source.height() / 2.0 - h / 2.0, w, h),
                      source);
    return result;
}

QImage MapDocument::pictureAtSize(const QImage& source, qint64 size) {
    // Every object of a kind at one size shares one picture, so it is scaled once, kept
    // once and turned once for drawing. A few sizes of each kind are kept.
    thread_local QCache<SizedPicture, QImage> kept(64);
    const SizedPicture key{source.cacheKey(), size};
    if (const QImage* found = kept.object(key)) {
        return *found;
    }
    // A size from a map file can be any number: the sides are held to a range that converts.
    const double f = static_cast<double>(size) / 100.0;
    const auto side = [f](int natural) {
        return static_cast<qint64>(std::clamp(natural * f, -1e12, 1e12));
    };
    const QImage picture = resizePicture(source, side(source.width()), side(source.height()));
    kept.insert(key, new QImage(picture));
    return picture;
}

std::shared_ptr<const GroupMembers> MapDocument::groupMembers(
    SizeGroup group, const std::vector<const ObjectKind*>& kinds) const {
    std::shared_ptr<const GroupMembers>& kept = mGroupMembers[static_cast<size_t>(group)];
    if (kept) {
        return kept;
    }
    auto members = std::make_shared<GroupMembers>();
    members->kindsShown.assign(kinds.size(), false);
    for (const CanvasObjectRef& object : mObjects) {
        if (!object->pix) {
            continue;
        }
        for (size_t k = 0; k < kinds.size(); ++k) {
            if (object->type == QLatin1String(kinds[k]->name)) {
                members->objects.push_back(object);
                members->kinds.push_back(static_cast<quint32>(k));
                members->kindsShown[k] = true;
                break;
            }
        }
    }
    kept = std::move(members);
    return kept;
}

void MapDocument::listChanged() {
    for (std::shared_ptr<const GroupMembers>& members : mGroupMembers) {
        members.reset();
    }
}

void MapDocument::resizeGroup(SizeGroup group, qint64 size) {
    Edit edit(*this, tr("Object Size"));
    std::vector<const ObjectKind*> kinds;
    for (const ObjectKind& kind : ObjectKinds::all()) {
        if (kind.group == group) {
            kinds.push_back(&kind);
        }
    }
    const std::shared_ptr<const GroupMembers> members = groupMembers(group, kinds);
    if (members->objects.empty()) {
        return;
    }
    // One picture for each kind of the group at this size, shared by all its objects.
    std::vector<QImage> sized(kinds.size());
    std::vector<qint64> keys(kinds.size(), 0);
    std::vector<QSize> sizes(kinds.size());
    for (size_t k = 0; k < kinds.size(); ++k) {
        if (members->kindsShown[k]) {
            sized[k] = pictureAtSize(kinds[k]->picture(), size);
            keys[k] = sized[k].cacheKey();
            sizes[k] = sized[k].size();
        }
    }
    // Every object of the group is kept, changed or not, so that each step of a slider's drag
    // keeps the same objects and folds into the step before.
    auto change = std::make_unique<GroupResized>(members, sized);
    std::vector<quint32> sameSize;
    std::vector<CanvasObjectRef> resized;
    const std::vector<CanvasObjectRef>& objects = members->objects;
    const QImage none;
    for (size_t i = 0; i < objects.size(); ++i) {
        CanvasObject& object = *objects[i];
        const QImage& now = object.pix ? object.pix->picture() : none;
        const qint64 key = object.pix ? object.pix->pictureKey() : 0;
        change->addBefore(now, key);
        const quint32 k = members->kinds[i];
        if (object.pix && key != keys[k]) {
            if (object.pix->width() == sizes[k].width() &&
                object.pix->height() == sizes[k].height()) {
                sameSize.push_back(static_cast<quint32>(i));
            } else {
                resized.push_back(objects[i]);
            }
            object.pix->setPicture(sized[k]);
        }
    }
    if (sameSize.empty() && resized.empty()) {
        return;
    }
    record(std::move(change));
    GroupResized::tell(*this, *members, sameSize, resized);
}

CanvasObjectRef MapDocument::makeObject(const QImage& picture, const QString& caption,
                                        const QString& kind, QObject* window) const {
    if (picture.isNull()) {
        return nullptr;  // an object must have a picture
    }
    auto object = std::make_shared<CanvasObject>(window, picture.width(), picture.height());
    object->pix->setPicture(picture);
    object->Left = 10;
    object->Top = 10;
    object->Caption = caption;
    object->type = kind;
    if (const ObjectKind* known = ObjectKinds::find(kind)) {
        object->pix->setPicture(pictureAtSize(known->picture(), mSettings.sizeOf(known->group)));
    }
    return object;
}

// ---- Background ----

void MapDocument::setBackground(QImage picture, QByteArray bytes) {
    picture = fastToDraw(std::move(picture));
    Edit edit(*this, tr("Background Image"));
    auto change =
        std::make_unique<BackgroundChanged>(mBackground, mBackgroundBytes, picture, bytes);
    if (sitePending()) {
        change->pendingBefore(mPendingSize, mSitePreview);
    }
    doBackground(std::move(picture), std::move(bytes));
    record(std::move(change));
}

void MapDocument::setPendingBackground(QSize size, QImage reduced, QByteArray bytes) {
    Edit edit(*this, tr("Background Image"));
    auto change =
        std::make_unique<BackgroundChanged>(mBackground, mBackgroundBytes, QImage(), bytes);
    if (sitePending()) {
        change->pendingBefore(mPendingSize, mSitePreview);
    }
    change->pendingAfter(size, reduced);
    doBackground(QImage(), std::move(bytes), size, std::move(reduced));
    record(std::move(change));
}

void MapDocument::clearBackground() {
    if (!mBackground.isNull() || !mBackgroundBytes.isNull() || sitePending()) {
        setBackground(QImage(), QByteArray());
    }
}

// ---- Settings ----

void MapDocument::changeSettings(const QString& text, const MapSettings& settings) {
    if (settings == mSettings) {
        return;
    }
    Edit edit(*this, text);
    const MapSettings before = mSettings;
    doSettings(settings);
    record(std::make_unique<SettingsChanged>(before, settings));
}

void MapDocument::setSettings(const MapSettings& settings) {
    //: An undo step: the map's grid and size settings changed at once.
    changeSettings(tr("Settings"), settings);
}

namespace {
template <class T>
MapSettings with(MapSettings settings, T MapSettings::*field, T value) {
    settings.*field = value;
    return settings;
}
}  // namespace

void MapDocument::setGridSize(qint64 value) {
    Edit edit(*this, tr("Grid Size"));
    changeSettings(tr("Grid Size"), with(mSettings, &MapSettings::GridSize, value));
    Q_EMIT gridSizeSet(value);
}

void MapDocument::setGridHorzontal(qint64 value) {
    Edit edit(*this, tr("Grid Position"));
    changeSettings(tr("Grid Position"), with(mSettings, &MapSettings::GridHorzontal, value));
    Q_EMIT gridHorzontalSet(value);
}

void MapDocument::setGridHorizMax(qint64 value) {
    Edit edit(*this, tr("Grid Position"));
    changeSettings(tr("Grid Position"), with(mSettings, &MapSettings::GridHorizMax, value));
    Q_EMIT gridHorizMaxSet(value);
}

void MapDocument::setShowGrid(bool value) {
    Edit edit(*this, tr("Show Grid"));
    changeSettings(tr("Show Grid"), with(mSettings, &MapSettings::ShowGrid, value));
    Q_EMIT showGridSet(value);
}

void MapDocument::setGateDivWidth(qint64 value) {
    changeSettings(tr("Grid Division Width"), with(mSettings, &MapSettings::GateDivWidth, value));
}

void MapDocument::setGateWidth(qint64 value) {
    changeSettings(tr("Gate Width"), with(mSettings, &MapSettings::GateWidth, value));
}

void MapDocument::setSlalomWidth(qint64 value) {
    changeSettings(tr("Slalom Width"), with(mSettings, &MapSettings::SlalomWidth, value));
}

void MapDocument::setSize(SizeGroup group, qint64 value) {
    MapSettings settings = mSettings;
    settings.sizeOf(group) = value;
    changeSettings(tr("Object Size"), settings);
}

void MapDocument::setGridSteps(qint64 value) {
    changeSettings(tr("Grid Size"), with(mSettings, &MapSettings::gridSteps, value));
}

void MapDocument::setGridHorizStartPos(qint64 value) {
    changeSettings(tr("Grid Position"), with(mSettings, &MapSettings::gridHorizStartPos, value));
}

// ---- The scale and the course sheet ----

void MapDocument::setCourse(const CourseSettings& course, const QString& text) {
    if (course == mCourse) {
        return;
    }
    Edit edit(*this, text);
    auto change = std::make_unique<CourseChanged>(mCourse, course);
    doCourse(course);
    record(std::move(change));
}

void MapDocument::setScale(const SiteScale& scale) {
    CourseSettings course = mCourse;
    course.scale = scale.isSet() ? scale : SiteScale();
    setCourse(course, tr("Set Scale"));
}

void MapDocument::setLine(const std::vector<QPointF>& line, MergeKey key) {
    CourseSettings course = mCourse;
    course.line = line;
    const QString text = tr("Driving Line");
    Edit edit(*this, text, key);
    setCourse(course, text);
}

void MapDocument::setVehicle(const DrivingLine::Vehicle& vehicle, double startInterval) {
    CourseSettings course = mCourse;
    course.vehicle = vehicle;
    course.startInterval = startInterval;
    setCourse(course, tr("Vehicle"));
}

void MapDocument::setRules(const CourseCheck::Rules& rules) {
    CourseSettings course = mCourse;
    course.rules = rules;
    setCourse(course, tr("Course Rules"));
}

void MapDocument::setFeatures(const SiteFeatures::Features& features, const QString& text,
                              MergeKey key) {
    CourseSettings course = mCourse;
    course.features = features;
    Edit edit(*this, text, key);
    setCourse(course, text);
}

const std::optional<DrivingLine::Run>& MapDocument::lineRun(QString* problem) const {
    if (!mRunKnown) {
        mRunProblem.clear();
        mRun = DrivingLine::estimate(mCourse.line, mCourse.scale, mCourse.vehicle, &mRunProblem,
                                     &mRunCurve);
        mRunKnown = true;
    }
    if (problem) {
        *problem = mRunProblem;
    }
    return mRun;
}

void MapDocument::setSheet(const SheetSettings& sheet) {
    CourseSettings course = mCourse;
    course.sheet = sheet;
    //: An undo step: the course sheet's title, page and scale changed.
    setCourse(course, tr("Sheet Setup"));
}

// ---- Selection ----

void MapDocument::deselectAll() {
    const bool had = mSelectedObject || !mFlagged.empty();
    for (const CanvasObjectRef& object : mFlagged) {
        object->Selected = false;
    }
    mFlagged.clear();
    mSelectedObject.reset();
    if (had) {
        Q_EMIT selectionChanged();
    }
}

void MapDocument::setSelectedObject(const CanvasObjectRef& object) {
    for (const CanvasObjectRef& flagged : mFlagged) {
        flagged->Selected = false;
    }
    mFlagged.clear();
    // An object outside the list becomes the selection all the same, with no object marked.
    if (object && indexOf(object.get()) >= 0) {
        object->Selected = true;
        mFlagged.push_back(object);
    }
    mSelectedObject = object;
    Q_EMIT selectionChanged();
}

void MapDocument::unflag(const CanvasObjectRef& object) {
    if (object && object->Selected) {
        object->Selected = false;
        std::erase(mFlagged, object);
        Q_EMIT selectionChanged();
    }
}

void MapDocument::setSelection(const std::vector<CanvasObjectRef>& chosen,
                               const CanvasObjectRef& selected) {
    // The list given may be the flagged list itself.
    const std::vector<CanvasObjectRef> objects = chosen;
    for (const CanvasObjectRef& flagged : mFlagged) {
        flagged->Selected = false;
    }
    mFlagged.clear();
    // Only objects of the map show a selection; each once.
    QSet<const CanvasObject*> inMap;
    inMap.reserve(static_cast<qsizetype>(mObjects.size()));
    for (const CanvasObjectRef& object : mObjects) {
        inMap.insert(object.get());
    }
    mFlagged.reserve(objects.size());
    for (const CanvasObjectRef& object : objects) {
        if (object && !object->Selected && inMap.contains(object.get())) {
            object->Selected = true;
            mFlagged.push_back(object);
        }
    }
    mSelectedObject = selected;
    Q_EMIT selectionChanged();
}

std::vector<CanvasObjectRef> MapDocument::flaggedInOrder() const {
    std::vector<CanvasObjectRef> inOrder;
    inOrder.reserve(mFlagged.size());
    for (const CanvasObjectRef& object : mObjects) {
        if (object->Selected) {
            inOrder.push_back(object);
        }
    }
    return inOrder;
}

void MapDocument::restoreSelection(const Selection& selection) {
    for (const CanvasObjectRef& flagged : mFlagged) {
        flagged->Selected = false;
    }
    mFlagged = selection.flagged;
    for (const CanvasObjectRef& flagged : mFlagged) {
        flagged->Selected = true;
    }
    mSelectedObject = selection.selected;
    Q_EMIT selectionChanged();
}

// ---- History ----

bool MapDocument::canUndo() const {
    return mHistory->canUndo();
}

bool MapDocument::canRedo() const {
    return mHistory->canRedo();
}

void MapDocument::undo() {
    if (mOpenDepth == 0) {
        mHistory->undo();
        releaseDecodedPictures();
    }
}

void MapDocument::redo() {
    if (mOpenDepth == 0) {
        mHistory->redo();
        releaseDecodedPictures();
    }
}

const MapEditCommand& MapDocument::step(int index) const {
    return *static_cast<const MapEditCommand*>(mHistory->command(index));
}

void MapDocument::releaseDecodedPictures() {
    for (int i = 0; i < mHistory->count(); ++i) {
        step(i).release();
    }
}

qint64 MapDocument::historyMemory() const {
    HistoryMemory memory(*this);
    for (int i = 0; i < mHistory->count(); ++i) {
        step(i).countMemory(memory);
    }
    return memory.total();
}

void MapDocument::setHistoryBound(qint64 bytes) {
    mHistoryBound = bytes;
    keepHistoryWithinBound();
}

void MapDocument::keepHistoryWithinBound() {
    releaseDecodedPictures();
    // The newest steps that fit, and always the newest one.
    HistoryMemory memory(*this);
    const int count = mHistory->count();
    int kept = 0;
    for (int i = count - 1; i >= 0; --i) {
        step(i).countMemory(memory);
        if (kept > 0 && memory.total() > mHistoryBound) {
            break;
        }
        ++kept;
    }
    if (kept < count) {
        dropOldestSteps(count - kept);
    }
}

void MapDocument::dropOldestSteps(int dropped) {
    // The stack drops its oldest steps only by itself, past its step limit: it is built anew
    // with copies of the steps kept, which change nothing while they are pushed and put back in
    // place.
    const int index = std::max(0, mHistory->index() - dropped);
    const int clean = mHistory->cleanIndex() - dropped;
    const bool wasModified = isModified();
    std::vector<std::unique_ptr<MapEditCommand>> kept;
    for (int i = dropped; i < mHistory->count(); ++i) {
        kept.push_back(std::make_unique<MapEditCommand>(step(i)));
    }
    mRebuilding = true;
    mHistory->clear();
    const int keptCount = static_cast<int>(kept.size());
    for (int i = 0; i < keptCount; ++i) {
        if (i == clean) {
            mHistory->setClean();
        }
        mHistory->push(kept[i].release());
    }
    if (clean == keptCount) {
        mHistory->setClean();
    }
    mHistory->setIndex(index);
    if (clean < 0) {
        // The saved state is no longer in the history: the map stays changed.
        mHistory->resetClean();
    }
    mRebuilding = false;
    if (isModified() != wasModified) {
        Q_EMIT modifiedChanged(isModified());
    }
}

void MapDocument::clearHistory() {
    mHistory->clear();
    mHistory->setClean();
}

void MapDocument::markSaved() {
    mHistory->setClean();
}

bool MapDocument::isModified() const {
    return !mHistory->isClean();
}

void MapDocument::setModified(bool modified) {
    if (modified) {
        mHistory->resetClean();
    } else {
        mHistory->setClean();
    }
}

void MapDocument::countAsChanged() {
    if (mOpenDepth > 0) {
        // Whether the open edit changes the map is known when it closes.
        mCountChanged = true;
    } else if (!isModified()) {
        mHistory->resetClean();
    }
}

// ---- Whole maps ----

void MapDocument::clear() {
    Edit edit(*this, tr("New Map"));
    deselectAll();
    removeAllObjects();
    clearBackground();
    setCourse(CourseSettings(), tr("New Map"));
}

void MapDocument::resetToStart() {
    clear();
    setSettings(MapSettings());
    clearHistory();
}

void MapDocument::replace(Whole&& whole) {
    for (const CanvasObjectRef& flagged : mFlagged) {
        flagged->Selected = false;
    }
    mFlagged.clear();
    mSelectedObject.reset();
    mObjects = std::move(whole.objects);
    listChanged();
    mBackground = fastToDraw(std::move(whole.background));
    mBackgroundBytes = std::move(whole.backgroundBytes);
    mPendingSize = mBackground.isNull() ? whole.siteSize : QSize();
    mSitePreview = mBackground.isNull() ? std::move(whole.sitePreview) : QImage();
    mSettings = whole.settings;
    mCourse = std::move(whole.course);
    mRunKnown = false;
    // The history of the map replaced cannot undo into this one.
    clearHistory();
    Q_EMIT replaced();
}
