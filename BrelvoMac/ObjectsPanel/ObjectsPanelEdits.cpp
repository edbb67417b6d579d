#include "BrelvoMac/ObjectsPanel/ObjectsPanelEdits.h"

#include "BrelvoMac/ObjectsPanel/ObjectsPanelRules.h"

namespace {

template <typename Object>
std::optional<Object> findObject(const QList<Object>& objects, const QString& id)
{
    for (const Object& object : objects) {
        if (object.id == id)
            return object;
    }
    return std::nullopt;
}

// Changes a copy of the row's object and writes it back with its kind's replace operation.
template <typename Change>
void editObject(const ProjectDocumentEditor& editor, const SlideObjectPanelItem& item,
                const Slide& slide, Change&& change)
{
    const QString& id = item.reference.id;
    switch (item.reference.kind) {
    case CanvasObjectReferenceKind::textBlock:
        if (auto object = findObject(slide.textBlocks, id)) {
            change(object->objectName, object->isVisible, object->isLocked);
            editor.setTextBlock(*object, id, slide.id);
        }
        break;
    case CanvasObjectReferenceKind::richTextBlock:
        if (auto object = findObject(slide.richTextBlocks, id)) {
            change(object->objectName, object->isVisible, object->isLocked);
            editor.setRichTextBlock(*object, id, slide.id);
        }
        break;
    case CanvasObjectReferenceKind::shapeOverlay:
        if (auto object = findObject(slide.shapeOverlays, id)) {
            change(object->objectName, object->isVisible, object->isLocked);
            editor.setShapeOverlay(*object, id, slide.id);
        }
        break;
    case CanvasObjectReferenceKind::mediaOverlay:
        if (auto object = findObject(slide.mediaOverlays, id)) {
            change(object->objectName, object->isVisible, object->isLocked);
            editor.setMediaOverlay(*object, id, slide.id);
        }
        break;
    case CanvasObjectReferenceKind::iconOverlay:
        if (auto object = findObject(slide.iconOverlays, id)) {
            change(object->objectName, object->isVisible, object->isLocked);
            editor.setIconOverlay(*object, id, slide.id);
        }
        break;
    }
}

} // namespace

void ObjectsPanelEdits::renameObject(const ProjectDocumentEditor& editor,
                                     const SlideObjectPanelItem& item, const QString& entered,
                                     const Slide& slide)
{
    const auto name = objectRenameValue(item, entered);
    if (!name)
        return;
    editObject(editor, item, slide,
               [&](std::optional<QString>& objectName, bool&, bool&) { objectName = *name; });
}

void ObjectsPanelEdits::setObjectVisibility(const ProjectDocumentEditor& editor, bool isVisible,
                                            const SlideObjectPanelItem& item, const Slide& slide)
{
    editObject(editor, item, slide,
               [&](std::optional<QString>&, bool& visible, bool&) { visible = isVisible; });
}

void ObjectsPanelEdits::setObjectLocked(const ProjectDocumentEditor& editor, bool isLocked,
                                        const SlideObjectPanelItem& item, const Slide& slide)
{
    editObject(editor, item, slide,
               [&](std::optional<QString>&, bool&, bool& locked) { locked = isLocked; });
}
