#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

#include "model/CanvasObjectReference.h"

class CanvasObjectLookup;
struct Slide;

// What is selected on a slide's canvas: nothing, one collage cell or one canvas object, always
// with the id of the slide it lies on. Ids are compared byte for byte, never trimmed.
struct CanvasSelection
{
    enum class Kind {
        none,
        collageCell,
        textBlock,
        richTextBlock,
        shapeOverlay,
        mediaOverlay,
        iconOverlay
    };

    Kind kind = Kind::none;
    QString slideId;
    QString objectId; // a cell id for collageCell

    static CanvasSelection none() { return {}; }
    static CanvasSelection collageCell(QString slideId, QString cellId);
    static CanvasSelection object(CanvasObjectReferenceKind kind, QString slideId,
                                  QString objectId);
    static CanvasSelection object(const CanvasObjectReference& reference, QString slideId);

    bool isNone() const { return kind == Kind::none; }
    // The five object kinds; not cells, not none.
    bool isObject() const;
    std::optional<CanvasObjectReferenceKind> objectKind() const;
    std::optional<CanvasObjectReference> objectReference() const;

    // "kind|slideId|objectId", absent for none. The ids are percent-encoded where they hold
    // "%", "|" or a control character, so no id can end a part or a line early; plain ids read
    // exactly as before.
    std::optional<QString> storageValue() const;
    // Anything that does not read as exactly three parts with a known kind word yields none.
    static CanvasSelection fromStorageValue(const std::optional<QString>& storageValue);

    // The object id when the selection has this accessor's kind and lies on the given slide.
    std::optional<QString> cellId(const std::optional<QString>& slideId) const;
    std::optional<QString> textBlockId(const std::optional<QString>& slideId) const;
    std::optional<QString> richTextBlockId(const std::optional<QString>& slideId) const;
    std::optional<QString> shapeOverlayId(const std::optional<QString>& slideId) const;
    std::optional<QString> mediaOverlayId(const std::optional<QString>& slideId) const;
    std::optional<QString> iconOverlayId(const std::optional<QString>& slideId) const;
    std::optional<QString> idOfKind(CanvasObjectReferenceKind kind,
                                    const std::optional<QString>& slideId) const;

    // The selected cell or object is on this slide, and the slide ids match.
    bool exists(const Slide& slide) const;

    bool operator==(const CanvasSelection& other) const;

private:
    std::optional<QString> idFor(Kind wanted, const std::optional<QString>& slideId) const;
};

QString rawValue(CanvasSelection::Kind kind);
std::optional<CanvasSelection::Kind> canvasSelectionKindFromRawValue(QStringView raw);
QList<CanvasSelection::Kind> allCanvasSelectionKinds();

size_t qHash(const CanvasSelection& selection, size_t seed = 0) noexcept;

// The ordered multi-selection of one slide's canvas objects; the first member is the primary
// one. A set made member-wise keeps its list as given; every operation that builds a set from
// outside data normalises it: objects only, each once, in order of first occurrence.
struct CanvasObjectSelectionSet
{
    QList<CanvasSelection> selections;

    bool isEmpty() const { return selections.isEmpty(); }
    qsizetype count() const { return selections.size(); }

    // The members' storage strings joined by line feeds; absent when none yields one.
    std::optional<QString> storageValue() const;
    static CanvasObjectSelectionSet fromStorageValue(const std::optional<QString>& storageValue);

    // The members that exist on the slide, normalised; empty without a slide.
    CanvasObjectSelectionSet removingInvalidSelections(const Slide* slide) const;
    // The object members lying on this slide, in order; no existence check, repeats kept.
    QList<CanvasObjectReference> objectReferences(const Slide& slide) const;

    // The group's members that exist on the slide, as a normalised set.
    static CanvasObjectSelectionSet objectGroup(const CanvasObjectGroup& group, const Slide& slide,
                                                const CanvasObjectLookup& lookup);
    static QList<CanvasSelection> uniqueObjectSelections(const QList<CanvasSelection>& selections);

    bool operator==(const CanvasObjectSelectionSet&) const = default;
};
