#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "document/CanvasObject.h"
#include "document/CourseSettings.h"
#include "document/DrivingLine.h"
#include "document/MapSettings.h"

class QUndoStack;
class MapChange;
class MapEditCommand;
struct GroupMembers;

// What tells one editing gesture from the next. Edits that follow each other with equal keys
// of a kind other than 0 merge into one undo step: the steps of one slider drag, the keys of
// one caption typed.
struct MergeKey {
    int kind = 0;  // 0: the edit never merges
    const void* target = nullptr;
    quint64 gesture = 0;
    bool operator==(const MergeKey&) const = default;
};

// The map: its ordered objects, its background picture with the bytes it was read from, its
// settings, the selection and the history of its edits. Every change to a map goes through
// here, as an edit that the history can undo and redo, and is told through the signals.
//
// Edits: each changing operation records what it changed into the open edit, and an edit
// becomes one undo step when the outermost Edit closes. An operation called while no Edit is
// open is an edit of its own. The selection is not edited by itself, but every undo step
// puts back the selection it started from, and every redo the selection it ended with.
class MapDocument : public QObject {
    Q_OBJECT
public:
    // How many undo steps the history keeps.
    static constexpr int kHistorySteps = 1000;
    // How much memory the history keeps at most, roughly: past it the oldest steps go.
    static constexpr qint64 kHistoryBytes = qint64(512) * 1024 * 1024;

    explicit MapDocument(QObject* parent = nullptr);
    ~MapDocument() override;

    // The map that the program-wide settings (Globals) read and write: the document made
    // active last that still exists, or else one kept for that purpose.
    static MapDocument& active();
    void makeActive();

    // ---- What the map holds ----
    const std::vector<CanvasObjectRef>& objects() const { return mObjects; }
    qint64 lastIndex() const { return static_cast<qint64>(mObjects.size()) - 1; }
    // The position of this very object in the list, or -1.
    qint64 indexOf(const CanvasObject* object) const;
    // The site picture; null while a site's picture is still being decoded (sitePending()).
    const QImage& background() const { return mBackground; }
    // Whether the map has a site, decoded or being decoded.
    bool hasBackground() const { return !mBackground.isNull() || sitePending(); }
    // The site's size, also while its picture is being decoded (empty: no site).
    QSize siteSize() const { return mBackground.isNull() ? mPendingSize : mBackground.size(); }
    // A site whose picture is still being decoded elsewhere: the map has its size and a
    // reduced picture of it (sitePreview()) until its whole picture comes in (siteDecoded()).
    bool sitePending() const { return mBackground.isNull() && !mPendingSize.isEmpty(); }
    const QImage& sitePreview() const { return mSitePreview; }
    // The background picture's bytes as last read from a map file.
    const QByteArray& backgroundBytes() const { return mBackgroundBytes; }
    const MapSettings& settings() const { return mSettings; }
    // The site's scale and the course sheet's layout.
    const CourseSettings& course() const { return mCourse; }
    // The run along the driving line at the map's scale for its vehicle, worked out once after
    // each change of the course; none, with the reason in problem, when the map has no line,
    // no scale, or a line that gives none.
    const std::optional<DrivingLine::Run>& lineRun(QString* problem = nullptr) const;

    // ---- Editing ----
    // Keeps an edit open while it lives; the outermost one makes one undo step of everything
    // changed meanwhile (none when nothing changed).
    class Edit {
    public:
        Edit(MapDocument& document, const QString& text, MergeKey key = {});
        ~Edit();
        Edit(const Edit&) = delete;
        Edit& operator=(const Edit&) = delete;

    private:
        MapDocument& mDocument;
    };

    // A new gesture number for merge keys.
    static quint64 newGesture();

    // The objects.
    void insertObjects(qint64 at, const std::vector<CanvasObjectRef>& objects);
    void appendObject(const CanvasObjectRef& object);
    // Removes the objects at these positions (any order, each once).
    void removeObjectsAt(std::vector<qint64> positions);
    void removeAllObjects();
    void setPlace(const CanvasObjectRef& object, qint64 left, qint64 top);
    void setPlaces(const std::vector<CanvasObjectRef>& objects,
                   const std::vector<std::pair<qint64, qint64>>& places);
    // Moves every object by the same offset (each place held to the 64-bit range), as a drag
    // moves a group: the steps of one drag of the same objects make one change of their places.
    void moveBy(const std::vector<CanvasObjectRef>& objects, qint64 dx, qint64 dy);
    void setRotation(const CanvasObjectRef& object, double rotation);
    // Turns each object to its rotation; with places, each object also goes to its place
    // (a group turned about a point).
    void setRotations(const std::vector<CanvasObjectRef>& objects,
                      const std::vector<double>& rotations,
                      const std::vector<std::pair<qint64, qint64>>& places = {});
    void setCaption(const CanvasObjectRef& object, const QString& caption);
    // Every object of the group gets its kind's picture drawn at size percent. Changes
    // nothing else (not the group's size setting).
    void resizeGroup(SizeGroup group, qint64 size);
    // A picture of the source's own size with the source scaled to width x height in its middle.
    static QImage resizePicture(const QImage& source, qint64 width, qint64 height);
    // The kind's picture drawn at size percent of its own size, centred in a picture of its
    // own size (the same picture for every call with the same kind and size).
    static QImage pictureAtSize(const QImage& kindPicture, qint64 size);

    // A new object of a kind for a window, not yet in the map: placed at (10, 10) with the
    // kind's picture at the group's size setting; an unknown kind keeps the given picture. Null
    // for a null picture.
    CanvasObjectRef makeObject(const QImage& picture, const QString& caption, const QString& kind,
                               QObject* window = nullptr) const;

    // The background picture and the bytes it was read from (empty when it was not).
    void setBackground(QImage picture, QByteArray bytes = {});
    // A site whose picture is being decoded from bytes elsewhere, shown meanwhile from a reduced
    // picture of it, as an edit of the map as setBackground() is.
    void setPendingBackground(QSize size, QImage reduced, QByteArray bytes);
    void clearBackground();
    // The whole picture of the pending site read from these bytes is in: it takes the reduced
    // picture's place in the map and in every step of the history that keeps that site, with
    // `kept` as the bytes kept with it. No edit: the history and the map's changed state stay as
    // they are. Nothing happens when no site of these bytes is kept any longer.
    void siteDecoded(const QByteArray& bytes, QImage picture, const QByteArray& kept);
    // More of the pending site read from these bytes is in: this reduced picture (of the same
    // size) takes the last one's place in the map and the history, also without an edit.
    void sitePreviewGrew(const QByteArray& bytes, const QImage& reduced);
    // The pending site of these bytes cannot be decoded: the background `instead` (and its
    // bytes) takes its place in the map and in the history, also without an edit.
    void siteFailed(const QByteArray& bytes, const QImage& instead, const QByteArray& insteadBytes);

    // The settings. The setters of the four grid settings also tell whoever listens to
    // gridSizeSet() and the like (an open Grid palette); the others only store.
    void setGridSize(qint64 value);
    void setGridHorzontal(qint64 value);
    void setGridHorizMax(qint64 value);
    void setShowGrid(bool value);
    void setGateDivWidth(qint64 value);
    void setGateWidth(qint64 value);
    void setSlalomWidth(qint64 value);
    void setSize(SizeGroup group, qint64 value);
    void setGridSteps(qint64 value);
    void setGridHorizStartPos(qint64 value);
    // All settings at once, telling nobody but settingsChanged().
    void setSettings(const MapSettings& settings);

    // The site's scale (an unset one removes it) and the course sheet's layout.
    void setScale(const SiteScale& scale);
    void setSheet(const SheetSettings& sheet);
    // The driving line's waypoints (none: no line), as one undo step.
    // Steps with the same merge key (one drag of a waypoint) are one undo step.
    void setLine(const std::vector<QPointF>& line, MergeKey key = {});
    // The car the run is estimated for and the start interval, as one undo step.
    void setVehicle(const DrivingLine::Vehicle& vehicle, double startInterval);
    // The rules the course is checked against, as one undo step.
    void setRules(const CourseCheck::Rules& rules);
    // The hazards, stations, timing equipment and cable, as one undo step named `text`; steps
    // with the same merge key (one drag) are one.
    void setFeatures(const SiteFeatures::Features& features, const QString& text,
                     MergeKey key = {});
    void setCourse(const CourseSettings& course, const QString& text);

    // ---- Selection ----
    // The selected object (which may have lost its flag to a paste), or null.
    CanvasObjectRef selectedObject() const { return mSelectedObject; }
    // The objects whose Selected flag is set.
    const std::vector<CanvasObjectRef>& flagged() const { return mFlagged; }
    // Clears every Selected flag and the selected object.
    void deselectAll();
    // Makes the object the selected one, flagged when it is in the list.
    void setSelectedObject(const CanvasObjectRef& object);
    // Clears the flag of the object, leaving the selected object as it is.
    void unflag(const CanvasObjectRef& object);
    // Flags exactly these objects (those in the list, in this order) and makes `selected` the
    // selected object.
    void setSelection(const std::vector<CanvasObjectRef>& objects, const CanvasObjectRef& selected);
    // The flagged objects in list order (the order they are drawn in).
    std::vector<CanvasObjectRef> flaggedInOrder() const;
    // True when more than one object is flagged: the commands act on the group.
    bool groupSelected() const { return mFlagged.size() > 1; }

    // ---- History ----
    QUndoStack& history() { return *mHistory; }
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    // True while an undo or redo is putting the map back.
    bool replaying() const { return mReplaying; }
    // What the history keeps in memory, roughly: pictures and bytes that the map no longer
    // shows, and a little for each object and setting a step keeps.
    qint64 historyMemory() const;
    // Keeps the history within this much memory from now on (kHistoryBytes until then),
    // dropping its oldest steps; the newest step stays whatever it takes.
    void setHistoryBound(qint64 bytes);
    // A fresh history whose one state is the map as it is now, counted as saved.
    void clearHistory();
    // The map as it is now counts as saved.
    void markSaved();
    // Whether the map differs from what was last opened or saved: the history is away from
    // the state counted as saved. Undoing back to that state makes the map unchanged again.
    bool isModified() const;
    // Counts the map as changed (from then on only a save or a fresh history makes it
    // unchanged) or as saved.
    void setModified(bool modified);
    // Counts the map as changed where no edit changed it, unless the history already does (so
    // that undoing back to the saved state still makes it unchanged).
    void countAsChanged();

    // ---- Whole maps ----
    // Empties the map: no objects, no selection, no background, no scale or sheet layout (the
    // settings stay).
    void clear();
    // Every setting back to 0 and false, an empty map and a fresh history.
    void resetToStart();

    // Everything a map holds, as an opened map file brings it.
    struct Whole {
        std::vector<CanvasObjectRef> objects;
        QImage background;
        QByteArray backgroundBytes;  // what the background was read from
        // With no background picture: a site still being decoded from backgroundBytes, of this
        // size, shown meanwhile from this reduced picture.
        QSize siteSize;
        QImage sitePreview;
        MapSettings settings;
        CourseSettings course;
    };
    // Puts another map in place of this one in one step: its objects, background, settings and
    // course, no selection and a fresh history whose one state counts as saved. Only replaced()
    // is told. Not for use while an edit is open.
    void replace(Whole&& whole);

Q_SIGNALS:
    void objectsInserted(const std::vector<CanvasObjectRef>& objects);
    void objectsRemoved(const std::vector<CanvasObjectRef>& objects);
    // Place, rotation, caption or picture of objects changed.
    void objectsChanged(const std::vector<CanvasObjectRef>& objects);
    // Only the places of objects changed: each is drawn as before, elsewhere.
    void objectsMoved(const std::vector<CanvasObjectRef>& objects);
    // Only the pictures of objects changed, each to another of the same size (a size group
    // drawn at another size): each is drawn anew where it was, nothing else of it changed.
    void picturesChanged(const std::vector<CanvasObjectRef>& objects);
    void selectionChanged();
    void backgroundChanged();
    void settingsChanged(const MapSettings& before);
    // The scale or the sheet's layout changed.
    void courseChanged();
    // A grid setting was set through its setter (not by an undo or redo).
    void gridSizeSet(qint64 value);
    void gridHorzontalSet(qint64 value);
    void gridHorizMaxSet(qint64 value);
    void showGridSet(bool value);
    // An undo or redo has put the map back; views reload what they show of it.
    void replayed();
    // An edit changed the map: a new undo step, or more of the last one (a slider's drag).
    void edited();
    // The map became changed or unchanged since it was last opened or saved.
    void modifiedChanged(bool modified);
    // Another map took this one's place (a map file was opened); views show all of it anew.
    void replaced();

private:
    friend class MapEditCommand;
    friend class ObjectsInserted;
    friend class ObjectsRemoved;
    template <class State>
    friend class ObjectsChange;
    friend class GroupMoved;
    friend class SettingsChanged;
    friend class BackgroundChanged;
    friend class CourseChanged;

    // Records a change that has just been made.
    void record(std::unique_ptr<MapChange> change);
    void openEdit(const QString& text, MergeKey key);
    void closeEdit();

    struct Selection {
        std::vector<CanvasObjectRef> flagged;
        CanvasObjectRef selected;
    };
    Selection selectionNow() const { return {mFlagged, mSelectedObject}; }
    void restoreSelection(const Selection& selection);
    void replay(bool forward);
    const MapEditCommand& step(int index) const;
    // Steps give up the pictures that they can decode again from their bytes.
    void releaseDecodedPictures();
    void keepHistoryWithinBound();
    void dropOldestSteps(int dropped);

    // The primitive changes, applied without recording.
    void doInsert(const std::vector<std::pair<qint64, CanvasObjectRef>>& entries);
    void doRemove(const std::vector<std::pair<qint64, CanvasObjectRef>>& entries);
    void doSettings(const MapSettings& settings);
    void doBackground(QImage picture, QByteArray bytes, QSize pendingSize = {},
                      QImage reduced = {});
    // The steps that keep the site of these bytes keep the picture and bytes given instead.
    void replaceKeptSite(const QByteArray& bytes, const QImage& picture, const QByteArray& kept);
    void changeSettings(const QString& text, const MapSettings& settings);
    void doCourse(const CourseSettings& course);

    // The objects of each size group, kept from one resize of the group to the next until the
    // list changes.
    std::shared_ptr<const GroupMembers> groupMembers(
        SizeGroup group, const std::vector<const ObjectKind*>& kinds) const;
    void listChanged();

    std::vector<CanvasObjectRef> mObjects;
    mutable std::array<std::shared_ptr<const GroupMembers>,
                       static_cast<size_t>(SizeGroup::Directionals) + 1>
        mGroupMembers;
    QImage mBackground;
    QByteArray mBackgroundBytes;
    QSize mPendingSize;
    QImage mSitePreview;
    MapSettings mSettings;
    CourseSettings mCourse;
    // The line's run, kept until the course changes.
    mutable bool mRunKnown = false;
    mutable std::optional<DrivingLine::Run> mRun;
    // The line's curve in metres, sampled again only where the line changed.
    mutable DrivingLine::SampledCurve mRunCurve;
    mutable QString mRunProblem;
    CanvasObjectRef mSelectedObject;
    std::vector<CanvasObjectRef> mFlagged;

    QUndoStack* mHistory;
    std::unique_ptr<MapEditCommand> mOpen;  // the edit being recorded
    int mOpenDepth = 0;
    bool mCountChanged = false;  // the open edit counts as a change even if it changes nothing
    bool mReplaying = false;
    bool mRebuilding = false;  // the history is being built anew: its steps change nothing
    qint64 mHistoryBound = kHistoryBytes;
};
