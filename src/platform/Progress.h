#pragma once

#include <QtGlobal>

// What long work (opening, saving, exporting a large map) tells as it goes, and how it learns
// that the user cancelled it. The work calls step() every few milliseconds; a null Progress
// means nobody watches.
class Progress {
public:
    virtual ~Progress() = default;
    // done of total units are finished. False when the work is to stop: it then leaves
    // everything as it found it and says it was cancelled.
    virtual bool step(qint64 done, qint64 total) = 0;

    // Tells the progress, if any; true when the work may go on.
    static bool tell(Progress* progress, qint64 done, qint64 total) {
        return !progress || progress->step(done, total);
    }
};
