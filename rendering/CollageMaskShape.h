#pragma once

// The collage mask shape belongs to the collage layout values.
#include "rendering/CollageLayout.h"
