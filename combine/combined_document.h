#pragma once
// The combined picture as a document: what the combined view shows, and the
// full-size composition the next save exports from. After a save the view
// shows the stored picture, reduced and stamped, but the composition stays:
// a second save (at another width, say) is made from it again, never from the
// stored picture. When only a stored picture is known (the program restarted,
// or "Bild neu laden" of a combined file the save wrote), it is exported as it
// is and never stamped again.
//
// The document also holds how the view is to show the picture: fitted into
// the view, or at its own size. The commands ask for a mode or a repaint
// (fitModeRequested(), repaintRequested()); the view carries them out and
// reports how it shows the picture, also after a zoom of its own
// (noteDisplay()).
//
// No widgets: the combined view observes the document (changed() and the
// requests) and paints its picture.

#include "core/scale.h"
#include "imaging/imaging.h"

#include <QObject>

namespace triptona::combine {

class CombinedDocument : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The picture shown (empty when none).
    const imaging::Picture& picture() const { return shown_; }
    // The full-size composition the next save exports from; empty when only a
    // stored picture is known.
    const imaging::Picture& composition() const { return composition_; }
    // The picture shown is one the save stored (reduced and stamped).
    bool showsStored() const { return showsStored_; }

    // What the next save exports: the composition, or else the picture shown;
    // stamp says whether the copyright is stamped onto it (not onto a
    // picture that was stored already).
    // scales: the composition's parts with their scales (none for a
    // stored picture, which never gets a bar).
    struct ExportSource {
        imaging::Picture picture;
        bool stamp = true;
        PartScales scales;
    };
    ExportSource exportSource() const;

    // A new composition (or a single picture to be exported): shown, and the
    // source of the next save.
    // scales: its parts' scales (core/scale.h), empty when no view is calibrated.
    void setComposition(const imaging::Picture& picture, const PartScales& scales = {});
    // A picture read from the combined file: a stored one (written by the
    // save's export) is shown and the composition stays; any other one
    // becomes the composition.
    // scales: what the file carries (imaging::readScales).
    void setRead(const imaging::Picture& picture, bool stored, const PartScales& scales = {});
    // The save stored picture: it is shown; the composition stays.
    void setStored(const imaging::Picture& picture);
    // A sharpened picture in place of the one the next save exports from
    // (see sharpenSource()); it is shown.
    void setSharpened(const imaging::Picture& picture);
    // The picture sharpening works on: the one the next save exports from.
    const imaging::Picture& sharpenSource() const;
    void clear();

    // Fit mode: the whole picture scaled into the view (the view starts in
    // it); off, the picture is shown at its own size or zoomed.
    bool fitMode() const { return fit_; }
    // Shown at its own size: one picture pixel per screen pixel, neither
    // fitted nor zoomed.
    bool atOwnSize() const { return ownSize_; }
    // Fit mode on, or off: the picture at its own size (the point under the
    // pointer staying where it is).
    void setFitMode(bool fit);
    void requestRepaint() { emit repaintRequested(); }
    // The view reports how it shows the picture now.
    void noteDisplay(bool fit, bool atOwnSize);

signals:
    void changed();
    void fitModeRequested(bool fit);
    void repaintRequested();

private:
    imaging::Picture shown_;
    imaging::Picture composition_;
    PartScales scales_;
    bool showsStored_ = false;
    bool fit_ = true;
    bool ownSize_ = false;
};

} // namespace triptona::combine
