#pragma once

#include "model/Project.h"
#include "model/ProjectPackage.h"

// The slides the canvas benchmark draws and the screenshots check: a photo with a look, effect
// text (frosted glass too), shapes, an icon and stickers; a two-by-two collage; a split-focus
// slide over two panels.
struct CanvasReferenceProject
{
    Project project;
    ManagedFileMap managedFiles;

    static CanvasReferenceProject make();
};
