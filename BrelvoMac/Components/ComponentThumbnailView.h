#pragma once

#include <QImage>
#include <QWidget>

#include "model/CanvasComponent.h"
#include "model/Project.h"
#include "model/ProjectPackage.h"

// A component drawn as a small 4:3 slide on a rounded well, or the stack symbol while its image
// renders or when it has no objects. The image comes from the shared thumbnail cache; a miss
// renders on a worker thread and repaints when it lands.
class ComponentThumbnailView : public QWidget
{
    Q_OBJECT

public:
    ComponentThumbnailView(bool isCompact, int cornerRadius, QWidget* parent = nullptr);

    void setComponent(const CanvasComponent& component, const Project& project,
                      const ManagedFileMap& managedFiles);
    bool hasImage() const { return !m_image.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void request();

    bool m_isCompact;
    int m_cornerRadius;
    CanvasComponent m_component;
    Project m_project;
    ManagedFileMap m_managedFiles;
    QImage m_image;
};
