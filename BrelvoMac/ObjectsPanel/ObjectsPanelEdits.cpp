/*
 * Applies a row's rename, visibility and lock changes to the document through the project editor.
 * The three edits share one helper, which hands the object's three editable fields to a small
 * callback; each callback writes one field and leaves the other two alone.
 */
#include "BrelvoMac/ObjectsPanel/ObjectsPanelEdits.h"

#include "BrelvoMac/ObjectsPanel/ObjectsPanelRules.h"

namespace {

// Changes a copy of the row's object and writes it back with its kind's replace operation.
template <typename Change>
void editObject(const ProjectDocumentEditor& editor, const SlideObjectPanelItem& item,
                const Slide& slide, Change&& change)
{
    // The callback is generic because the object's type depends on its kind. Any type the editor
    // passes in needs these three fields, or this does not compile.
    editor.editObject(slide, item.reference.kind, item.reference.id, [&](auto& object) {
        change(object.objectName, object.isVisible, object.isLocked);
    });
}

} // namespace

void ObjectsPanelEdits::renameObject(const ProjectDocumentEditor& editor,
                                     const SlideObjectPanelItem& item, const QString& entered,
                                     const Slide& slide)
{
    const auto name = objectRenameValue(item, entered);
    if (!name)
        return;
    // `*name` is itself optional: when it is empty, this assignment removes the custom name.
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
