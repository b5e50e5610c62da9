#pragma once

#include "gl/TBGLDrawer.h"

// The drawer of the Central 10º maps.
class TBGLCentral10 : public TBGLDrawer {
public:
    explicit TBGLCentral10(TBGLCanvas& canvas) : TBGLDrawer(canvas, GLDrawerLayout::Central10()) {}
};
