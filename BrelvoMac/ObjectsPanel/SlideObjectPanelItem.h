#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "model/CanvasObjectReference.h"
#include "model/CanvasSelection.h"
#include "model/ProjectDocumentEditor.h"
#include "model/Slide.h"

// Line feeds become spaces, then the ends are trimmed; the form every object name is kept in.
QString cleanedObjectName(const QString& text);

// One layer row of the objects panel: one canvas object of a slide.
struct SlideObjectPanelItem
{
    QString id; // kind word, ":" and the object's id
    CanvasObjectReference reference;
    CanvasSelection selection;
    QString title;
    QString defaultTitle;
    // The kind's name a row without a name of its own is counted by ("Rounded Rectangle"), so
    // that the second one reads "Rounded Rectangle 2"; empty where the row shows its text.
    QString numberedName;
    std::optional<QString> objectName; // cleaned; none when blank
    QString detail;
    QString systemImage;
    bool isVisible = true;
    bool isLocked = false;
    bool canMoveForward = false;
    bool canMoveBackward = false;

    // The slide's rows, front-most object first.
    static QList<SlideObjectPanelItem> items(const Slide& slide);
    // None when the slide holds no object for the reference.
    static std::optional<SlideObjectPanelItem> item(const CanvasObjectReference& reference,
                                                    const Slide& slide, qsizetype globalIndex,
                                                    qsizetype globalCount);
    // Numbers the rows of one slide that share a kind's name, back to front: the back-most
    // keeps the plain name, the next reads "… 2". Rows given as front-most first.
    static void numberDefaultTitles(QList<SlideObjectPanelItem>& rows);
    static QString objectTitle(const std::optional<QString>& objectName,
                               const QString& fallbackValue, const QString& fallback);

    CanvasObjectDeletionTargets deletionTargets() const;

    bool operator==(const SlideObjectPanelItem&) const = default;
};
