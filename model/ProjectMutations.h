#pragma once

// The editing operations on a project envelope, one namespace over topic headers. Each takes its
// arguments and, last, the envelope to change in place; none touches files, the interface or the
// undo stack, and none reports an error.
#include "model/FrameworkCarouselComposer.h"
#include "model/FrameworkFallbackCopywriter.h"
#include "model/FrameworkSlideLayoutFactory.h"
#include "model/ProjectMutationsAssets.h"
#include "model/ProjectMutationsCanvas.h"
#include "model/ProjectMutationsComponents.h"
#include "model/ProjectMutationsGroups.h"
#include "model/ProjectMutationsIdentifiers.h"
#include "model/ProjectMutationsObjects.h"
#include "model/ProjectMutationsOverlays.h"
#include "model/ProjectMutationsSettings.h"
#include "model/ProjectMutationsSlideProperties.h"
#include "model/ProjectMutationsSlides.h"
#include "model/ProjectMutationsText.h"
