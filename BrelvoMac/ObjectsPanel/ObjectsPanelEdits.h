#pragma once

#include <QString>

#include "BrelvoMac/ObjectsPanel/SlideObjectPanelItem.h"
#include "model/ProjectDocumentEditor.h"
#include "model/Slide.h"

// The document edits of the objects panel's rows, each one editor transaction under the object
// kind's own "Edit ..." name. A row whose object has left the slide changes nothing.
namespace ObjectsPanelEdits {

void renameObject(const ProjectDocumentEditor& editor, const SlideObjectPanelItem& item,
                  const QString& entered, const Slide& slide);
void setObjectVisibility(const ProjectDocumentEditor& editor, bool isVisible,
                         const SlideObjectPanelItem& item, const Slide& slide);
void setObjectLocked(const ProjectDocumentEditor& editor, bool isLocked,
                     const SlideObjectPanelItem& item, const Slide& slide);

} // namespace ObjectsPanelEdits
