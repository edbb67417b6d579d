#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>

#include "model/Asset.h"
#include "model/Project.h"
#include "model/ProjectEnvelope.h"
#include "model/ProjectMutationsIdentifiers.h"
#include "model/Slide.h"

// Operations on the list of slides. Like every operation of the namespace they change only the
// envelope they are given and never fail: an id that names no slide changes nothing.
namespace ProjectMutations {

// The position of the first slide with the id, or -1. Reads without detaching the list.
qsizetype slideIndex(const Project& project, QStringView slideId);

// A new, empty slide: white background, neutral look, layout `singleImage`, no objects.
Slide newSlide(const QString& id, const QString& title);

// An absent id clears the selection; an id that names no slide changes nothing.
void selectSlide(const std::optional<QString>& id, ProjectEnvelope& envelope);
// Inserts a new slide after the named one (at the end when it names none) and selects it. The
// title is "Slide " and the slide count after the insertion.
void appendSlide(const std::optional<QString>& after, ProjectEnvelope& envelope);
// Inserts a copy right after the slide and selects it. The copy keeps every object id.
std::optional<QString> duplicateSlide(const QString& id, ProjectEnvelope& envelope);
// Never deletes the last slide. A selection of the deleted slide moves to the slide that takes
// its place, or to the new last slide.
void deleteSlide(const QString& id, ProjectEnvelope& envelope);
// The same deletion for a window whose own choice of slide is `selectedSlideId`: that choice
// becomes the stored selection first (as selectSlide takes it), so the stored selection that
// comes out names the slide the window then shows. A deletion that cannot happen changes
// nothing, the selection included.
void deleteSlide(const QString& id, const std::optional<QString>& selectedSlideId,
                 ProjectEnvelope& envelope);
// Moves the slides at the positions, as one block in their order, before `toOffset` (a position
// in the list before the move). Positions out of range are ignored; the selection stays.
void moveSlides(const QSet<qint64>& fromOffsets, qint64 toOffset, ProjectEnvelope& envelope);

// The title of a slide made from an asset: its file name (else stock photo id, else asset id)
// without the extension, trimmed; "Untitled Slide" when nothing is left.
QString slideTitle(const Asset& asset);
// The title of a copy: the title with " Copy" appended, or " Copy 2", " Copy 3" and so on, the
// first that no title of `takenTitles` (trimmed) has. The copy of a copy counts on from the
// original title ("Intro Copy" gives "Intro Copy 2", never "Intro Copy Copy"); a blank title
// stands for "Untitled Slide".
QString duplicatedTitle(const QString& title, const QSet<QString>& takenTitles);

} // namespace ProjectMutations
